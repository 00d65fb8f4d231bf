/*
 * Wraps event delivery so that an exception escaping any handler becomes an error message and the
 * event counts as unhandled, and routes every error message through FehlerZeigen. The caption
 * comes from the explicit title, else from the nearest window carrying the Meldungstitel property,
 * else from the title given to the constructor. Tests can redirect messages into string lists
 * instead of boxes. An application-wide event filter hands keyboard activation back after a modal
 * dialog hides.
 */
#include "anwendung.h"

#include "fehler.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
QStringList* g_protokoll = nullptr;
QStringList* g_titel = nullptr;
QString g_programmtitel = QString::fromUtf8(TAnwendung::TarvelSpielMeldung);
} // namespace

TAnwendung::TAnwendung(int& argc, char** argv, const QString& meldungstitel) : QApplication(argc, argv)
{
    g_programmtitel = meldungstitel;
    // Installed on the application object, the filter sees the events of every object in the
    // program.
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
    // Deferred to the event loop so it runs after the hide has been processed; the QPointer and
    // the context object keep it from touching a window destroyed meanwhile, and a still-visible
    // modal dialog is preferred over the window below.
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
    // Reached only after a caught exception, so the event counts as unhandled.
    return false;
}

void TAnwendung::FehlerAbfangen(const std::function<void()>& arbeit, const QString& was, const QString& titel)
{
    try {
        arbeit();
    } catch (const TFehler& e) {
        FehlerZeigen(e, was, titel);
    } catch (const std::exception& e) {
        FehlerZeigen({was.isEmpty() ? Fehlertexte::BefehlNichtAusgefuehrt : was, QString::fromLocal8Bit(e.what())},
                     titel);
    }
}

void TAnwendung::FehlerZeigen(const TFehler& fehler, const QString& was, const QString& titel)
{
    FehlerZeigen(Fehlermeldung(fehler, was), titel);
}

QString TAnwendung::Meldungstitel()
{
    QWidget* fenster = QApplication::activeModalWidget();
    if (!fenster)
        fenster = QApplication::activeWindow();
    // E.g. a dialog without the property inside a main window that carries it yields the main
    // window's caption.
    for (QWidget* w = fenster; w; w = w->parentWidget()) {
        const QString titel = w->property(MeldungstitelEigenschaft).toString();
        if (!titel.isEmpty())
            return titel;
    }
    return g_programmtitel;
}

void TAnwendung::FehlerZeigen(const TFehlermeldung& meldung, const QString& titel)
{
    const QString caption = titel.isEmpty() ? Meldungstitel() : titel;
    if (g_protokoll) {
        g_protokoll->append(meldung.Text());
        if (g_titel)
            g_titel->append(caption);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, meldung.Satz, QMessageBox::Ok, QApplication::activeWindow());
    // The engine's words below the sentence, in the box itself: nothing to unfold.
    box.setInformativeText(meldung.Detail);
    box.exec();
}

void TAnwendung::SetzeFehlerProtokoll(QStringList* protokoll, QStringList* titel)
{
    g_protokoll = protokoll;
    g_titel = protokoll ? titel : nullptr;
}
