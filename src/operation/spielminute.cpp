/*
 * Turns the clock's remaining minutes and the half label into a running minute of play.
 */
#include "spielminute.h"

#include <algorithm>

namespace Spielminute {

int Abschnitt(const QString& halbzeitLabel)
{
    if (halbzeitLabel == QLatin1String("2"))
        return 2;
    if (halbzeitLabel.startsWith(QLatin1Char('V')))
        return 3;
    return 1;
}

int Berechnen(int minutenProHalbzeit, int restMinuten, const QString& halbzeitLabel)
{
    const int h = Abschnitt(halbzeitLabel);
    // Example: 10-minute halves, 3 minutes left in the second half: (10 - 3) + 10 = 17, and the
    // cap is 2 * 10 = 20.
    const int minute = (minutenProHalbzeit - restMinuten) + (h - 1) * minutenProHalbzeit;
    return std::min(minute, h * minutenProHalbzeit);
}

} // namespace Spielminute
