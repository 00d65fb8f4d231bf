#include "anwendung.h"

#include "fehler.h"

#include <QMessageBox>

namespace {
QStringList* g_protokoll = nullptr;
}

TAnwendung::TAnwendung(int& argc, char** argv) : QApplication(argc, argv) {}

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
