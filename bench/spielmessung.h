#pragma once
// What the measurements of the game screen share: the data module on the program
// folder's database, and game 3 of the sample match day opened in a game screen.
#include "dmtarvelspiel.h"
#include "fehler.h"
#include "formspielen.h"

namespace Messung {

// `dm` as the data module of game area 0 without sound, its database opened.
inline void DatenmodulOeffnen(TDMTarvelSpiel& dm)
{
    DMTarvelSpiel = &dm;
    Spielflaeche = QStringLiteral("0");
    SoundVorhanden = false;
    dm.IBDBTarvel.Open();
}

// Game 3 of competition 1 shown and opened in `f`; throws when it does not open.
inline void SpielOeffnen(TFormSpielen& f)
{
    f.Wettbew = QStringLiteral("1");
    f.Spiel = QStringLiteral("3");
    f.show();
    f.FormActivate();
    if (!f.windowTitle().startsWith(QLatin1String("Spiel   ---")))
        throw TFehler(QStringLiteral("Das Spiel öffnet nicht."));
}

} // namespace Messung
