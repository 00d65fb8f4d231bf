#pragma once
// Drives a modal dialog of a given class from inside a test: as soon as it is shown (and
// its queued activation has run) the test's action runs on it; a dialog the action left
// open is closed afterwards, so that a failed check never hangs the test.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace Testhilfe {

template <class T>
void ImDialog(std::function<void(T*)> aktion, bool* gefunden = nullptr)
{
    auto* timer = new QTimer(qApp);
    auto versuche = std::make_shared<int>(0);
    if (gefunden)
        *gefunden = false;
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        T* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d) {
            if (++*versuche > 500)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (gefunden)
            *gefunden = true;
        QPointer<T> dialog(d);
        QApplication::processEvents();
        if (dialog)
            aktion(dialog);
        if (dialog && dialog->isVisible())
            dialog->done(0);
    });
    timer->start(10);
}

} // namespace Testhilfe
