/*
 * Starts the display program from the program folder unless a process of that image name already
 * runs, in which case only a message appears; ending kills every such process and says nothing.
 */
#include "anzeigesteuerung.h"

#include "formfehler.h"
#include "plattform.h"
#include "prozesshelfer.h"

namespace {
const QString Anzeigeprogramm = QStringLiteral("glimmtafel");
}

void AnzeigeStarten(QWidget* owner)
{
    if (Plattform::processExists(Anzeigeprogramm)) {
        TFormFehler::Zeigen(owner, QStringLiteral("Anzeige Starten   ---   Meldung"),
                            QStringLiteral("Die Anzeige ist bereits gestartet !"), true);
        return;
    }
    const QString ordner = Plattform::ProgrammOrdner();
    ExecuteFile(ordner + Anzeigeprogramm, QString(), ordner);
}

void AnzeigeBeenden()
{
    if (Plattform::processExists(Anzeigeprogramm))
        Plattform::KillTask(Anzeigeprogramm);
}
