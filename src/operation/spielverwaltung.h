#pragma once
// The changes of the game list that the main window offers: inserting a game on site,
// changing the teams and name of such a game, deleting it, and resetting a result.
// Each change is one transaction on the local database: it stands or falls as a whole.
#include "datenbank.h"

// A team as a game row names it: key, full name and display name.
struct TSpielMannschaft {
    QString Id;
    QString Name;
    QString Anzeige;
};

class TSpielVerwaltung {
public:
    explicit TSpielVerwaltung(TIBDatabase& db);

    TIBQuery IBQHoechsteNummer;
    TIBQuery IBQSpielEinfuegen;
    TIBQuery IBQSpielAendern;
    TIBQuery IBQSpielLoeschen;
    TIBQuery IBQKartenLoeschen;
    TIBQuery IBQErgebnisLoeschen;

    // Inserts a game of kind "e", not played, at playing place "1", behind the highest
    // running number of the competition; returns the new game's running number.
    int SpielEinfuegen(const QString& wettbewerb, const TSpielMannschaft& m1, const TSpielMannschaft& m2,
                       const QString& spielname);
    // Writes teams and name of a game; false when no such game exists.
    bool SpielAendern(const QString& spiel, const TSpielMannschaft& m1, const TSpielMannschaft& m2,
                      const QString& spielname);
    // Deletes the game row (its cards and 4 m rows stay); false when there was none.
    bool SpielLoeschen(const QString& spiel);
    // The game back to unplayed: no scores, referees, end, kick-off or remark, both teams
    // present; its cards are deleted with it.
    void ErgebnisLoeschen(const QString& spiel);
    // The game's row is as ErgebnisLoeschen leaves it, and it has no cards: for a reset
    // whose commit's answer was lost. EVerbindungVerloren while the server is away.
    bool ErgebnisGeloescht(const QString& spiel);

private:
    TIBDatabase& m_db;
};
