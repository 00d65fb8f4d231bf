#pragma once
// The arithmetic of the game screen that needs no window: the countdown of the three
// clocks on the 32-bit millisecond tick counter, the time texts, the left/right
// orientation of the scoreboard row and the mapping of the shown score to the game
// row's team 1 and team 2.
#include <QString>
#include <QTime>

#include <cstdint>

namespace Spieluhr {

// "7:00", "7:05", "0:05": minutes without leading zeros, a colon, two-digit seconds.
QString Zeittext(int M, int S);

// Length in milliseconds of a countdown from M minutes and S seconds.
uint32_t Laenge(int M, int S);

// The milliseconds left of a countdown of `laenge` ms started at tick `startzeit`, at
// tick `jetzt`. Elapsed time is taken modulo 2^32, so a countdown that spans the wrap
// of the tick counter counts on; a tick at or after the end leaves 0 (never a wrapped,
// huge remainder).
uint32_t Rest(uint32_t startzeit, uint32_t laenge, uint32_t jetzt);

// One step of a clock whose fields are M and S: when either is above 0, M and S become
// the remaining time of the countdown rounded down to whole seconds (minutes below one
// hour); when both are 0 nothing is computed. Returns the time text of M and S.
QString Abwaerts(int& M, int& S, uint32_t startzeit, uint32_t laenge, uint32_t jetzt);

// The second a start adds to the last shown time; 5:59 becomes 6:00, not 5:60.
void SekundeZugeben(int& M, int& S);

// A whole number in a text field, blanks around it allowed; anything else raises
// EKonvertierungsFehler with the text "'<text>' ist kein gültiger Integerwert".
int Ganzzahl(const QString& text);

// Goals of the game row: empty text and "*" (team absent) count 0, otherwise a whole
// number (else EKonvertierungsFehler).
int Tore(const QString& text);

// Which of the game's teams is on the scoreboard row's left, and from which side of
// the game screen the row's goals come. gedreht: the area's options column (not 0 =
// the scoreboard is mirrored against the game screen); seitenTausch: team 2 is shown
// on the game screen's left.
struct TOrientierung {
    bool Mannschaft1Links; // team 1 on the row's left
    bool ToreGetauscht;    // torelinks from the screen's right goals, torerechts from its left
};
TOrientierung Orientierung(int gedreht, bool seitenTausch);

// The score written to the game row from the two goal labels of the screen.
struct TErgebnis {
    QString Tore1;
    QString Tore2;
};
TErgebnis ToreNachMannschaft(const QString& links, const QString& rechts, bool seitenTausch);

// The half as the scoreboard row carries it: the first character of the label.
QString HalbzeitKennung(const QString& halbzeitLabel);

// The time of day as the game's end time: the regional long time format, without a
// time zone.
QString Uhrzeit(const QTime& zeit);

} // namespace Spieluhr
