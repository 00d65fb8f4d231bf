#pragma once
// Empties the local database of the match day's data before the next download: the
// competition with its match days, games, teams, clubs, rosters, persons and officials,
// and the program-state row. Halls, cards, 4 m rows, options, layouts, the display
// channel and the master tables keep their rows.
#include <QStringList>

class TDMTarvelSpiel;

// The tables emptied, in the order they are emptied.
QStringList DatenLoeschenTabellen();

// Empties them in one transaction: a failure leaves every table as it was and raises
// the database's error.
void DatenLoeschen(TDMTarvelSpiel& dm);

// Every one of those tables is empty: for a deletion whose commit's answer was lost (the
// deletion is one transaction, so they are all empty or all as before).
// EVerbindungVerloren while the server is away.
bool DatenGeloescht(TDMTarvelSpiel& dm);
