#pragma once
// The Firebird client library used directly, beside Qt's driver, where the driver offers
// no way: statements kept prepared (the display channel) and transactions whose
// parameters the driver cannot set (a limit on the wait for a row lock).
#include "fbstatus.h"
#include "fehler.h"

#include <ibase.h>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TIBDatabase;

namespace FbDirekt {

// The status vectors' text and checks (fbstatus.h): Pruefen raises EVerbindungVerloren
// when the attachment is gone, EDatenbankFehler for any other failure.
inline QString Fehlertext(const ISC_STATUS* status)
{
    return FbStatus::Text(status);
}
using FbStatus::Enthaelt;
using FbStatus::FestschreibenPruefen;
using FbStatus::Fehlgeschlagen;
using FbStatus::Pruefen;
using FbStatus::VerbindungVerloren;

// An attachment of its own with the connection's character set UTF8; EVerbindungVerloren
// when the server does not answer, EDatenbankFehler for any other failure.
void Verbinden(isc_db_handle& db, const QString& adresse, const QString& benutzer, const QString& passwort);
// Detaches; a broken attachment is let go all the same.
void Trennen(isc_db_handle& db) noexcept;

// The parameters of a read-committed write transaction (every statement sees what other
// transactions committed) that waits for a row lock held by another one: without limit, or
// with sperrfristSekunden > 0 at most that long.
QByteArray SchreibTpb(int sperrfristSekunden = 0);
// Starts a transaction with the parameters on the attachment; the status tells how it went.
void Starten(ISC_STATUS* status, isc_db_handle& db, isc_tr_handle& tr, const QByteArray& tpb);
// Commits; the status tells how it went (after a failure the transaction is still there,
// for the caller to roll back).
void Festschreiben(ISC_STATUS* status, isc_tr_handle& tr);
// Rolls back; the handle is let go also when the server did not confirm it (false: the
// attachment is gone, and the transaction with it).
bool Zuruecknehmen(isc_tr_handle& tr) noexcept;

// A UTF-8 text cut to at most n bytes, never inside a character.
QByteArray Gekuerzt(QByteArray text, int n);

// A statement prepared on an attachment, its named parameters (":Name") bound by position,
// with the buffers of their values. Kept, it runs again with new values and without being
// prepared anew. Dropped with the object.
class TAnweisung {
public:
    // Prepares the statement in the transaction and describes its parameters;
    // EDatenbankFehler when that fails.
    TAnweisung(isc_db_handle& db, isc_tr_handle& tr, const QString& sql);
    ~TAnweisung();
    TAnweisung(const TAnweisung&) = delete;
    TAnweisung& operator=(const TAnweisung&) = delete;

    int Parameterzahl() const { return int(m_namen.size()); }
    // The name of the i-th parameter, in lower case.
    const QString& Name(int i) const { return m_namen[size_t(i)]; }
    bool IstBlob(int i) const { return (m_ein->sqlvar[i].sqltype & ~1) == SQL_BLOB; }

    // The i-th parameter is given as a text of at most `laenge` bytes; a parameter of
    // another type than text gets its value as text, and the server converts it. Without
    // a length a text parameter keeps the length of its column, another one gets 64 bytes.
    void AlsText(int i, int laenge);
    void AlsText(int i);
    // The value of a parameter given as text, cut to its length at a character boundary.
    void Text(int i, const QByteArray& utf8);
    // The i-th parameter NULL, of its own type.
    void Null(int i);
    // The i-th parameter the blob with the id.
    void Blob(int i, const ISC_QUAD& id);

    // Runs the statement in the transaction with the values set; the status tells how it went.
    void Ausfuehren(ISC_STATUS* status, isc_tr_handle& tr);
    // The number of rows the statement changed in its last run.
    int GeaenderteZeilen();

private:
    struct TGriff {
        isc_stmt_handle stmt = 0;
        ~TGriff();
    } m_griff; // first: dropped also when the constructor fails after allocating it
    std::vector<QString> m_namen;
    std::unique_ptr<XSQLDA, void (*)(void*)> m_ein;
    std::vector<std::vector<char>> m_puffer;
    std::vector<short> m_anzeiger;
    std::vector<ISC_QUAD> m_blobs;
};

} // namespace FbDirekt

// Another transaction held the row lock longer than the transaction would wait.
class ESperreBelegt : public EDatenbankFehler {
public:
    using EDatenbankFehler::EDatenbankFehler;
};

// A read-committed write transaction of its own on an open connection of Qt's driver
// (the same attachment, beside the driver's transactions) that waits for a row lock held
// by another transaction at most a given number of seconds; the driver's transactions
// wait without limit. Rolled back unless committed.
class TSperrfristTransaktion {
public:
    TSperrfristTransaktion(TIBDatabase& db, int sperrfristSekunden);
    ~TSperrfristTransaktion();
    TSperrfristTransaktion(const TSperrfristTransaktion&) = delete;
    TSperrfristTransaktion& operator=(const TSperrfristTransaktion&) = delete;

    // Runs a statement with named parameters (":Name", without regard to case; unset ones
    // NULL). A blob parameter takes the bytes of its value (a text as UTF-8), every other
    // one its value as text, a date-time as "yyyy-MM-dd hh:mm:ss.zzz". Returns the number
    // of rows the statement changed. A lock not granted in time raises ESperreBelegt, as
    // does a conflict with a change committed meanwhile; any other failure
    // EDatenbankFehler.
    int Ausfuehren(const QString& sql, const QMap<QString, QVariant>& parameter);
    void Commit();

private:
    void zuruecknehmen() noexcept;

    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
};

// One statement in a TSperrfristTransaktion, committed when `annehmen` accepts the number
// of rows it changed and rolled back otherwise; returns that number. A row held by another
// transaction is waited for at most sperrfristSekunden in all: when that transaction ends
// within the time, the engine reports the row as changed meanwhile (also after a rollback),
// and the statement runs again in a new transaction. ESperreBelegt when the time is spent.
int MitSperrfristAusfuehren(TIBDatabase& db, int sperrfristSekunden, const QString& sql,
                            const QMap<QString, QVariant>& parameter, const std::function<bool(int)>& annehmen);
