#pragma once
// The writing side of the display channel: the playing area's anzeigetore row and the
// display procedures whose events tell the scoreboard what to read again.
//
// One change of the channel (the row's delete, its insert, the change's procedure) runs
// in one transaction and is committed once, so the procedure's event reaches the
// scoreboard together with the new row and no reader ever finds the area without one.
// The channel has an attachment of its own to the local database and keeps the row's
// statements prepared from the first change on; the procedures run as they stand in the
// database at that moment. A commit is still a forced write.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <memory>

class TIBDatabase;
namespace FbDirekt {
class TAnweisung;
}
namespace Aufrufwache {
class TWache;
}

class TAnzeigeKanal {
public:
    // Statements of the row: the delete with the parameter Flaeche and the insert with
    // named text parameters. The connection's address, user and password are taken from
    // db when the first change begins.
    TAnzeigeKanal(const TIBDatabase& db, const QString& loeschen, const QString& einfuegen);
    ~TAnzeigeKanal(); // rolls back a change left open and detaches
    TAnzeigeKanal(const TAnzeigeKanal&) = delete;
    TAnzeigeKanal& operator=(const TAnzeigeKanal&) = delete;

    // Starts a change: connects and prepares on first use, starts the transaction.
    void Beginnen();
    // The steps of the change, in the order they are called. A failed step raises
    // EDatenbankFehler and is undone by the server; the steps before it stay in the change.
    void ZeileLoeschen(const QString& flaeche);
    // A parameter of the insert, by name without regard to case; unset ones are empty.
    void ParamText(const QString& name, const QString& wert);
    void ZeileEinfuegen();
    // Another statement of the change, with named text parameters (name without regard to
    // case, unset ones empty); kept prepared like the row's.
    void Schreiben(const QString& sql, const std::map<QString, QString>& parameter);
    void Prozedur(const QString& name);
    // Commits the change.
    void Festschreiben();
    // Rolls the change back, all of its steps.
    void Zuruecknehmen() noexcept { zuruecknehmen(); }
    bool Offen() const;

    // A change that commits what its steps did also when one of them fails: the steps
    // before an error stay committed, the rest does not happen (the failure rule of every
    // game-screen action).
    class TAenderung {
    public:
        explicit TAenderung(TAnzeigeKanal& kanal) : m_kanal(kanal) { m_kanal.Beginnen(); }
        ~TAenderung();
        void Festschreiben() { m_kanal.Festschreiben(); }

    private:
        TAnzeigeKanal& m_kanal;
    };

    // For measurements: statements prepared so far (each once per channel).
    int Vorbereitungen() const { return m_vorbereitungen; }
    // Attachments made so far: the first change makes one, and so does every change that
    // finds the last one gone (the server was away).
    quint64 Anmeldungen() const { return m_anmeldungen; }

private:
    struct TVerbindung;
    FbDirekt::TAnweisung& anweisung(const QString& sql);
    void ausfuehren(FbDirekt::TAnweisung& a, const std::map<QString, QString>& parameter);
    void verbinden();
    void zuruecknehmen() noexcept;
    // The guard of calls on the channel's attachment.
    Aufrufwache::TWache wache() const;
    // The attachment let go, never waiting for a server that does not answer.
    void trennen(bool verloren) noexcept;

    const TIBDatabase& m_db;
    QString m_loeschen;
    QString m_einfuegen;
    std::map<QString, QString> m_parameter;
    std::unique_ptr<TVerbindung> m_verbindung;
    std::map<QString, std::unique_ptr<FbDirekt::TAnweisung>> m_anweisungen;
    int m_vorbereitungen = 0;
    quint64 m_anmeldungen = 0;
};
