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
        FehlerZeigen(e, {});
    } catch (const std::exception& e) {
        FehlerZeigen({Fehlertexte::BefehlNichtAusgefuehrt, QString::fromLocal8Bit(e.what())});
    }
    return false;
}

void TAnwendung::FehlerAbfangen(const std::function<void()>& arbeit, const QString& was)
{
    try {
        arbeit();
    } catch (const TFehler& e) {
        FehlerZeigen(e, was);
    } catch (const std::exception& e) {
        FehlerZeigen({was.isEmpty() ? Fehlertexte::BefehlNichtAusgefuehrt : was, QString::fromLocal8Bit(e.what())});
    }
}

void TAnwendung::FehlerZeigen(const TFehler& fehler, const QString& was)
{
    FehlerZeigen(Fehlermeldung(fehler, was));
}

void TAnwendung::FehlerZeigen(const TFehlermeldung& meldung)
{
    if (g_protokoll) {
        g_protokoll->append(meldung.Text());
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), meldung.Satz, QMessageBox::Ok,
                    QApplication::activeWindow());
    // The engine's words below the sentence, in the box itself: nothing to unfold.
    box.setInformativeText(meldung.Detail);
    box.exec();
}

void TAnwendung::SetzeFehlerProtokoll(QStringList* protokoll)
{
    g_protokoll = protokoll;
}
