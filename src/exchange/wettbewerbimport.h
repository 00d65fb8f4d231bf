#pragma once
// Import of a competition exchange file into the local database: the competition with
// its hall and class, teams with clubs and players, games, officials and match days.
// Halls, clubs and persons already stored are reused (exact match of their natural key);
// everything else is inserted. The whole import is one transaction: a refusal writes
// nothing, and an error part-way leaves the database as it was before. A competition is
// imported once: with one of that name stored, nothing is written again.
#include "fehler.h"
#include "wettbewerbsdatei.h"

#include <QString>

#include <functional>

class TIBDatabase;

namespace WettbewerbImportTexte {
inline constexpr const char* Caption = "Wettbewerb Importieren - Meldung";
inline constexpr const char* KeineWettbewerbsdatei = "Keine Wettbewerbsdatei";
inline constexpr const char* KeineSpielklasse =
    "Spielklasse ist NICHT in den Stammdaten vorhanden - Kein Import möglich!";
inline constexpr const char* TurnierImportiert = "Turnier wurde erfolgreich importiert !";
inline constexpr const char* SpieltagImportiert = "Spieltag wurde erfolgreich importiert !";
inline constexpr const char* Vorhanden =
    "Der Wettbewerb ist bereits gespeichert und wurde nicht noch einmal importiert.";
// The answer to the commit was lost with the server, and the server has not answered since.
inline QString Ungewiss()
{
    return Fehlertexte::NochNichtBekannt(QStringLiteral("der Wettbewerb gespeichert ist"));
}
} // namespace WettbewerbImportTexte

struct TImportErgebnis {
    enum class Ausgang {
        Importiert,            // everything stored
        DateiFehler,           // file missing, unreadable, not well-formed, DOCTYPE
        KeineWettbewerbsdatei, // root is not TarvelWettbewerb
        KeineSpielklasse,      // the class is not in disziplin
        Abgewiesen,            // contents that cannot be stored faithfully
        DatenbankFehler,       // the database refused a step; rolled back
        Vorhanden,             // a competition of that name was stored already; nothing written
        Ungewiss               // the commit's answer was lost, and whether it is stored is not known yet
    };
    Ausgang ausgang = Ausgang::DateiFehler;
    // The text for the message dialog (success message included).
    QString Meldung;
    // Wettbewerbsdaten/Art as read (decides the success message).
    QString Art;
    // Key of the new competition, or of the one stored already (empty otherwise).
    QString WettbewerbId;

    bool Ok() const { return ausgang == Ausgang::Importiert; }
    // The competition is stored: by this import, or by an earlier one.
    bool Gespeichert() const { return ausgang == Ausgang::Importiert || ausgang == Ausgang::Vorhanden; }
};

class TWettbewerbImport {
public:
    // Works on an open connection; its statements run in a transaction of their own
    // that is started and ended here.
    explicit TWettbewerbImport(TIBDatabase& db);

    // Reads the file Dateiname and stores its competition under Wettbewerbsname (the
    // file's own competition name is not used), unless a competition of that name is
    // stored (Ausgang::Vorhanden). When the connection is lost while the import commits,
    // the stored competition tells whether it went in; while the server does not answer,
    // that is not known (Ausgang::Ungewiss), and GespeicherterWettbewerb tells it later.
    TImportErgebnis Importieren(const QString& Dateiname, const QString& Wettbewerbsname);
    // The same for a document already read.
    TImportErgebnis Importieren(const Wettbewerbsdatei::TDokument& dokument, const QString& Wettbewerbsname);

    // Runs on the same connection after the last row of the competition, inside the
    // import's transaction: what it writes is committed together with the competition,
    // and an error it raises leaves the database as it was, like any failed step.
    std::function<void()> Abschluss;

    // Key of the stored competition of that name; empty when there is none. Raises
    // EVerbindungVerloren while the server is away.
    static QString GespeicherterWettbewerb(TIBDatabase& db, const QString& Wettbewerbsname);

private:
    TIBDatabase& m_db;
};
