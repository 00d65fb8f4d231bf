#pragma once
// Thin database components over Qt's Firebird driver, in the way the programs use them:
// every query and procedure runs in a transaction of its own that is committed at once,
// values are set and read as text, failures raise EDatenbankFehler with the driver's text.
#include "aufrufwache.h"
#include "fehler.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class QSqlError;

// The fixed one-letter password of the local database's user "sysdba".
inline constexpr const char* LokalesPasswort = "t";

// Port of the private server, from the configuration in <programmordner>firebird/.
int PrivaterServerPort(const QString& programmordner);
// Address of a local database file through the program folder's private server.
QString LokaleDatenbankAdresse(const QString& programmordner, const QString& datei);
// The connect rule of both programs: "tarvelspiel.gdb" in the program folder, through
// that folder's private server.
QString LokaleDatenbankRegel();
// The text of a driver error: the database's message, led by the driver's where it adds
// something.
QString DatenbankFehlertext(const QSqlError& e);

class QTimer;

// A connection to a database of a Firebird server.
//
// Recovery: the server may be away for a moment (stopped, restarted, the database shut
// down). A statement that fails finds out whether the attachment is gone (Firebird's
// network and shutdown errors, asked of the server; any other error leaves it as it is).
// With Wiederherstellen set the connection then attaches anew as soon as the server
// answers: at once, at every later statement, and every WiederverbindenMs meanwhile; a
// statement whose own transaction never committed runs once more on the new attachment,
// others report EVerbindungVerloren. Without Wiederherstellen a lost attachment is
// reported as EVerbindungVerloren and the owner decides (the scoreboard attaches anew
// itself). Statements kept prepared on the attachment and a read transaction on it
// (TIBQuery::VorbereitetBehalten, TLeseTransaktion) go with it: the next attachment
// counts one more (Anmeldungen), and they are made anew on it.
class TIBDatabase : public QObject {
    Q_OBJECT
public:
    explicit TIBDatabase(const QString& verbindungsname);
    ~TIBDatabase() override;
    TIBDatabase(const TIBDatabase&) = delete;
    TIBDatabase& operator=(const TIBDatabase&) = delete;

    // Full address: "host[/port]:path" or a path.
    QString DatabaseName;
    QString UserName;
    QString Password;
    std::function<void(TIBDatabase&)> BeforeConnect;

    bool Wiederherstellen = false;
    int WiederverbindenMs = 500;
    // The time a single call on the connection gets for its answer; a call without one is
    // cut and counts as a lost attachment (aufrufwache.h).
    int AntwortfristMs = Aufrufwache::StandardFristMs;
    // The time a server gets to answer when the owner opens the connection (Open): longer,
    // so that a slow start is not taken for a server that hangs.
    int AnmeldefristMs = Aufrufwache::AnmeldefristMs;

    void Open();  // runs BeforeConnect, then connects; raises EDatenbankFehler
    void Close();
    // Opened and not closed since (also while the attachment is lost).
    bool Connected() const;
    // The attachment was found gone and is not made anew yet.
    bool Verloren() const { return m_verloren; }
    QSqlDatabase Db() const;
    const QString& Verbindungsname() const { return m_name; }

    // Before the driver's connection is used: when the attachment is known lost, one
    // attempt to attach anew; EVerbindungVerloren when there is none.
    void Bereitstellen();
    // After a failed call on the connection: whether its attachment is gone (`sicher`: the
    // failure itself says so, nothing is asked). With Wiederherstellen it is then let go,
    // and the attempts to attach anew begin.
    bool VerlustPruefen(bool sicher = false);
    // The guard of the calls made on the driver's attachment while it lives.
    Aufrufwache::TWache Wache() const;
    // One attempt to attach anew (after a loss); true when the connection stands again.
    bool Wiederverbinden();

    // A transaction around several statements (TDbTransaktion): the statements run
    // meanwhile start none of their own and are not repeated after a loss.
    void TransaktionBeginnen();
    void TransaktionFestschreiben();
    void TransaktionZuruecknehmen() noexcept;
    bool InTransaktion() const { return m_transaktion; }
    // For tests: runs after TransaktionFestschreiben has committed; see
    // TIBQuery::NachDemFestschreiben.
    static std::function<void(TIBDatabase&)> NachDemFestschreiben;

    // Attachments made so far: every Open and every attaching anew after a loss counts one.
    // A statement kept prepared on the driver's attachment (TIBQuery::VorbereitetBehalten)
    // belongs to the attachment it was prepared on and is prepared anew on the next.
    quint64 Anmeldungen() const { return m_anmeldungen; }

    // The reads of one moment (TLeseTransaktion): the kept selects run meanwhile read in one
    // read-only snapshot transaction of the client library on the driver's attachment,
    // begun by the first of them; the outermost end commits it. Other statements run as
    // without it, each in a transaction of its own.
    void LesenBeginnen() { ++m_leseTiefe; }
    void LesenBeenden() noexcept;
    bool InLesetransaktion() const { return m_leseTiefe > 0; }

signals:
    // The attachment was found gone.
    void Verbindungsverlust();
    // It stands again; sent from the event loop, never inside a statement, so that the
    // windows can read again what they show.
    void Wiederverbunden();

private:
    friend class TIBQuery;
    struct TLesen;
    void verlorenSetzen(const QString& text);
    // Attaches anew; the server gets wartenMs to answer a probe first (aufrufwache.h).
    bool anmelden(QString* fehler, int wartenMs);
    // Before the driver lets its attachment go: the read transaction on it is rolled back
    // (an attachment with an open transaction would not detach).
    void leseTransaktionLoslassen() noexcept;
    // The driver's attachment let go, never waiting for a server that does not answer. The
    // server is asked first unless the attachment is known lost; `fragen`: also then (it is
    // new and stands).
    void treiberTrennen(bool fragen = false) noexcept;

    QString m_name;
    bool m_geoeffnet = false;
    bool m_verloren = false;
    bool m_weg = false; // the attachment is known gone (also without Wiederherstellen)
    bool m_transaktion = false;
    QString m_verlustText;
    QTimer* m_wiederholung = nullptr;
    quint64 m_anmeldungen = 0;
    qint64 m_nummer = 0; // the server's number of the attachment (0: not known)
    // Attachments let go without the server's word, by address: until they have ended on the
    // server, nothing read on a new one tells what they leave.
    QList<QPair<QString, qint64>> m_ungeklaert;
    int m_leseTiefe = 0;
    std::unique_ptr<TLesen> m_lesen;
};

// The reads of one moment, for example all that one database event makes a window read:
// every kept select (TIBQuery::VorbereitetBehalten) run on the connection while the object
// lives reads in one read-only snapshot transaction, so that they all see the database as
// one state, the one of their first read; the transaction ends with the object (nothing to
// keep, so whether it commits is of no account). Without it each kept select has a read
// transaction of its own.
class TLeseTransaktion {
public:
    explicit TLeseTransaktion(TIBDatabase& db) : m_db(db) { m_db.LesenBeginnen(); }
    ~TLeseTransaktion() { m_db.LesenBeenden(); }
    TLeseTransaktion(const TLeseTransaktion&) = delete;
    TLeseTransaktion& operator=(const TLeseTransaktion&) = delete;

private:
    TIBDatabase& m_db;
};

// Several statements of one connection that stand or fall together: every statement run
// on the connection while the object lives belongs to one transaction, which Commit()
// ends; leaving the scope without Commit() (an error on the way) rolls it back.
class TDbTransaktion {
public:
    explicit TDbTransaktion(TIBDatabase& db) : m_db(db)
    {
        m_db.TransaktionBeginnen();
        m_offen = true;
    }
    ~TDbTransaktion()
    {
        if (m_offen)
            m_db.TransaktionZuruecknehmen();
    }
    TDbTransaktion(const TDbTransaktion&) = delete;
    TDbTransaktion& operator=(const TDbTransaktion&) = delete;

    void Commit()
    {
        m_offen = false;
        m_db.TransaktionFestschreiben();
    }

private:
    TIBDatabase& m_db;
    bool m_offen = false;
};

// Sets the address and the log-in of the local server's user "sysdba"; the caller opens.
void LokalAnmelden(TIBDatabase& db, const QString& adresse);

class TIBQuery {
public:
    explicit TIBQuery(TIBDatabase& db, const QString& sql = {});
    ~TIBQuery();
    TIBQuery(const TIBQuery&) = delete;
    TIBQuery& operator=(const TIBQuery&) = delete;

    // Keeps the select of Open prepared on the connection's attachment from its first run
    // on and reads its rows through the client library (fbklient.h), instead of preparing
    // it anew and starting and committing a transaction through the driver each time. The
    // rows are those the driver gives: the same values and types, NULLs, CHAR texts with
    // their filling blanks, blobs as bytes. Runs in the TLeseTransaktion that is open,
    // else in a read-only transaction of its own; after a new attachment the statement is
    // prepared anew. Recovery after a lost attachment is the same as without. ExecSQL,
    // Open inside a TDbTransaktion, and a statement the driver's way cannot be kept for
    // (no select, a blob or array parameter, an array column) run as without.
    bool VorbereitetBehalten = false;
    // Statements prepared so far: one per run without VorbereitetBehalten, one per
    // attachment with it.
    int Vorbereitungen() const { return m_vorbereitungen; }

    void SetSQL(const QString& sql);
    const QString& SQL() const { return m_sql; }

    // Parameters by name (":Name" in the statement), names without regard to case.
    // A named parameter that is not set is bound as NULL.
    void ParamText(const QString& name, const QString& wert);
    void ParamInt(const QString& name, qint64 wert);
    // A key carried as text: a whole decimal number, or empty for NULL. Anything else
    // raises EKonvertierungsFehler instead of silently becoming key 0.
    void ParamSchluessel(const QString& name, const QString& wert);
    void ParamNull(const QString& name);
    void ParamDatumZeit(const QString& name, const QDateTime& wert);
    void ParamBlob(const QString& name, const QByteArray& wert);
    void ClearParams();

    // Runs a select and keeps all its rows; the transaction is committed. When the server
    // is away (EVerbindungVerloren) the rows of the last reading stay.
    void Open();
    void ExecSQL(); // runs any other statement and commits
    void Close();
    // Close, Open, Last, First: the list read again, standing on its first row (Open closes
    // first, and keeps the last rows while the server is away).
    void NeuOeffnen()
    {
        Open();
        Last();
        First();
    }
    bool Active() const { return m_aktiv; }

    int RecordCount() const { return m_zeilen.size(); }
    bool Eof() const { return m_pos >= m_zeilen.size(); }
    bool IsEmpty() const { return m_zeilen.isEmpty(); }
    void First() { m_pos = 0; }
    void Last() { m_pos = m_zeilen.isEmpty() ? 0 : m_zeilen.size() - 1; }
    void Next() { ++m_pos; }
    int RecNo() const { return m_pos; }
    void SetRecNo(int pos) { m_pos = pos; }
    // Exact, case-sensitive match of a field's text; moves to the row found.
    bool Locate(const QString& feld, const QString& wert);

    // Values of the current row. NULL reads as the empty string.
    QString Text(const QString& feld) const;
    qint64 Int(const QString& feld) const;
    QByteArray Blob(const QString& feld) const;
    QVariant Wert(const QString& feld) const;
    bool IstNull(const QString& feld) const;
    const QVector<QSqlRecord>& Zeilen() const { return m_zeilen; }
    int RowsAffected() const { return m_betroffen; }

    // For tests: runs before each statement (each attempt of it) goes to the server.
    static std::function<void(TIBQuery&)> VorDemAusfuehren;
    // For tests: runs after a statement has run and before its own transaction commits.
    static std::function<void(TIBQuery&)> VorDemFestschreiben;
    // For tests: runs after its own transaction has committed. Raising
    // EVerbindungVerloren(..., true) there stands for a commit whose answer was lost with
    // the connection: stored, but the caller cannot know it.
    static std::function<void(TIBQuery&)> NachDemFestschreiben;

private:
    struct TBehalten;
    void ausfuehren(bool auswahl);
    enum class TStufe { Bereit, Ausfuehren, Festschreiben };
    void einmal(bool auswahl, bool eigeneTransaktion, TStufe& stufe);
    bool behaltenLesen(TStufe& stufe);
    void behaltenFreigeben() noexcept;
    const QSqlRecord& zeile() const;

    TIBDatabase& m_db;
    QString m_sql;
    QMap<QString, QVariant> m_parameter;
    QMap<QString, QVariant> m_parameterGelesen; // those of the rows held
    QVector<QSqlRecord> m_zeilen;
    QSqlRecord m_felder; // the result's fields, all NULL: read where there is no row
    int m_pos = 0;
    bool m_aktiv = false;
    int m_betroffen = 0;
    int m_vorbereitungen = 0;
    std::unique_ptr<TBehalten> m_behalten;
};

// The text of `feld` in the query's current row, as Text reads it; without a current row
// (no rows, or walked past the last) empty text.
QString Feld(const TIBQuery& q, const QString& feld);

// The queries a window creates once its data module exists, owned for the window's life.
class TIBQueryListe {
public:
    TIBQuery* Neu(TIBDatabase& db, const char* sql)
    {
        m_abfragen.push_back(std::make_unique<TIBQuery>(db, QString::fromUtf8(sql)));
        return m_abfragen.back().get();
    }

private:
    std::vector<std::unique_ptr<TIBQuery>> m_abfragen;
};

class TIBStoredProc {
public:
    TIBStoredProc(TIBDatabase& db, const QString& name) : m_db(db), m_name(name) {}
    void ExecProc(); // "execute procedure NAME" and commit
    const QString& Name() const { return m_name; }

private:
    TIBDatabase& m_db;
    QString m_name;
};

// Named parameters of a statement in order of appearance (outside string literals). With
// `positionell`, also the statement with "?" in place of each of them.
QStringList ParameterNamen(const QString& sql, QString* positionell = nullptr);
