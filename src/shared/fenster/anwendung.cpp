#include "anwendung.h"

#include "fehler.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
QStringList* g_protokoll = nullptr;
}

TAnwendung::TAnwendung(int& argc, char** argv) : QApplication(argc, argv)
{
    installEventFilter(new TFokusRueckgabe(this));
}

bool TFokusRueckgabe::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() != QEvent::Hide || !objekt->isWidgetType())
        return false;
    auto* dialog = static_cast<QWidget*>(objekt);
    if (!dialog->isWindow() || !dialog->isModal() || !dialog->parentWidget())
        return false;
    // Once the dialog is gone: when no window holds the keyboard, the one below it gets it.
    QPointer<QWidget> darunter = dialog->parentWidget()->window();
    QTimer::singleShot(0, darunter, [darunter] {
        if (darunter && darunter->isVisible() && !QApplication::activeWindow()) {
            QWidget* modal = QApplication::activeModalWidget();
            (modal && modal->isVisible() ? modal : darunter.data())->activateWindow();
        }
    });
    return false;
}

bool TAnwendung::notify(QObject* empfaenger, QEvent* ereignis)
{
    // Its own handlers, not FehlerAbfangen: this runs for every event.
    try {
        return QApplication::notify(empfaenger, ereignis);
    } catch (const TFehler& e) {
        FehlerZeigen(e.Text());
    } catch (const std::exception& e) {
        FehlerZeigen(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void TAnwendung::FehlerAbfangen(const std::function<void()>& arbeit)
{
    try {
        arbeit();
    } catch (const TFehler& e) {
        FehlerZeigen(e.Text());
    } catch (const std::exception& e) {
        FehlerZeigen(QString::fromLocal8Bit(e.what()));
    }
}

void TAnwendung::FehlerZeigen(const QString& text)
{
    if (g_protokoll) {
        g_protokoll->append(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void TAnwendung::SetzeFehlerProtokoll(QStringList* protokoll)
{
    g_protokoll = protokoll;
}
