#pragma once
// The minute of play stored with a goal or shot: the minutes begun in the current
// period, the periods (first half, second half, extra time) following each other.
#include <QString>

namespace Spielminute {

// The period of the half label of the game screen: 1 for "1", 2 for "2", 3 for extra
// time (a label beginning with "V"); any other text counts as the first half.
int Abschnitt(const QString& halbzeitLabel);

// minutenProHalbzeit: the competition's minutes per half; restMinuten: the whole
// minutes remaining on the game clock. The result never passes the end of the period
// (first half at most one half's minutes, second half two, extra time three).
int Berechnen(int minutenProHalbzeit, int restMinuten, const QString& halbzeitLabel);

} // namespace Spielminute
