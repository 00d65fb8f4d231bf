#pragma once
// Database events that both programs use besides those of the display procedures: one
// program posts them, the other listens. The digit at the end is the playing area plus one,
// as in the display procedures' events ("Tor1" for area "0").
#include <QString>

namespace Anzeigeereignisse {

// The scoreboard of a playing area has attached anew and registered its events again. What
// was committed while it could not hear is lost to it, and the rows alone do not tell whether
// the clock runs: the game screen of that area answers with the whole game as it stands
// (its row, "Spielstart1", then "StartZeit1" or "StopZeit1").
inline QString Bereit(const QString& flaeche)
{
    return QStringLiteral("AnzeigeBereit") + QString::number(flaeche.toInt() + 1);
}

// The statement that posts it; the event goes out when its transaction commits.
inline QString BereitMelden(const QString& flaeche)
{
    return QStringLiteral("execute block as begin post_event '%1'; end").arg(Bereit(flaeche));
}

} // namespace Anzeigeereignisse
