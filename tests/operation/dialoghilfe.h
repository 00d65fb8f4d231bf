#pragma once
// Driving modal dialogs from a test: act on the next dialog of a class when it opens, and
// answer every message and yes/no question while recording caption and text.
#include "formfehler.h"
#include "formloeschabfrage.h"
#include "testhilfe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace DialogHilfe {

// Runs `aktion` once on the next modal dialog of class T that becomes the active modal
// window (within about five seconds).
template <class T>
void Bei(std::function<void(T*)> aktion)
{
    auto* timer = new QTimer(qApp);
    auto versuche = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, versuche, aktion] {
        T* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) {
            if (++*versuche > 500) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        aktion(w);
    });
    timer->start(10);
}

// While it lives, answers every message dialog with its button and every yes/no question
// with the next of Antworten ("&Ja", "&Nein", "<Esc>"; "&Nein" when none is left).
class TAntworter : public QObject {
public:
    TAntworter()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { pruefen(); });
        m_timer.start();
    }
    QList<Testhilfe::Dialog> Dialoge;
    QStringList Knoepfe; // the button of each message dialog
    QStringList Antworten;
    QStringList Texte() const
    {
        QStringList t;
        for (const Testhilfe::Dialog& d : Dialoge)
            t << d.Caption + " | " + d.Text;
        return t;
    }

private:
    void pruefen()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* f = qobject_cast<TFormFehler*>(w)) {
            m_timer.stop();
            Dialoge.append({f->windowTitle(), f->LFehler->text(), QStringLiteral("TFormFehler")});
            Knoepfe << f->BitBtnAbbrechen->text();
            f->BitBtnAbbrechen->click();
            m_timer.start();
        } else if (auto* a = qobject_cast<TFormLoeschAbfrage*>(w)) {
            m_timer.stop();
            Dialoge.append({a->windowTitle(), a->LLoeschAbfrage->text(), QStringLiteral("TFormLoeschAbfrage")});
            const QString antwort = Antworten.isEmpty() ? QStringLiteral("&Nein") : Antworten.takeFirst();
            if (antwort == QLatin1String("&Ja"))
                a->BitBtnJa->click();
            else if (antwort == QLatin1String("<Esc>")) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(a, &esc);
            }
            else if (antwort == QLatin1String("<Schliessen>"))
                a->close();
            else
                a->BitBtnNein->click();
            m_timer.start();
        }
    }
    QTimer m_timer;
};

} // namespace DialogHilfe
