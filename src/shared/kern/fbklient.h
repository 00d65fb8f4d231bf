#pragma once
// The Firebird client library used directly, beside Qt's driver, where the driver offers
// no way: statements kept prepared across transactions (the display channel, the kept
// reads of TIBQuery) and transactions whose parameters the driver cannot set (read-only
// reads, a limit on the wait for a row lock).
#include "fbstatus.h"
#include "fehler.h"

#include <ibase.h>

#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QSqlDatabase;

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
// when the server does not answer, EDatenbankFehler for any other failure. With
// verbindungsfristSekunden > 0 a server that accepts the connection but does not answer
// is given up after that many seconds.
void Verbinden(isc_db_handle& db, const QString& adresse, const QString& benutzer, const QString& passwort,
               int verbindungsfristSekunden = 0);
// Detaches; a broken attachment is let go all the same.
void Trennen(isc_db_handle& db) noexcept;
// The attachment of an open connection of Qt's driver: the handle the driver hands out is
// that of the client library. 0 when the connection is not open or gives none.
isc_db_handle TreiberAnbindung(const QSqlDatabase& verbindung);

// The parameters of a read-committed write transaction (every statement sees what other
// transactions committed) that waits for a row lock held by another one: without limit, or
// with sperrfristSekunden > 0 at most that long.
QByteArray SchreibTpb(int sperrfristSekunden = 0);
// The parameters of a read-only snapshot transaction: all its statements see the database
// as it was when it started, and it writes nothing.
QByteArray LeseTpb();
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

// A blob of the transaction with the bytes; its id. Raises as Pruefen.
ISC_QUAD BlobSchreiben(isc_db_handle& db, isc_tr_handle& tr, const QByteArray& bytes);
// The bytes of a blob, read in the transaction as Qt's driver reads them (no conversion
// asked for); the status tells how it went.
QByteArray BlobLesen(ISC_STATUS* status, isc_db_handle& db, isc_tr_handle& tr, const ISC_QUAD& id);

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

    // ---- Values as Qt's Firebird driver takes and gives them ----
    // The kind of statement (isc_info_sql_stmt_select, ...), asked of the server once.
    int Art();
    // Whether the driver's way fits every parameter and column: none of them an array, no
    // parameter a blob (which the driver writes first), and the statement a select.
    bool AlsAuswahlLesbar();
    // The i-th parameter in a buffer of its own type, set from the value as the driver
    // binds it: NULL for a null value (also a null text, byte array, date or time);
    // otherwise converted by QVariant's own conversions to the parameter's type (a text
    // that is no number becomes 0), a text cut to the parameter's length in bytes.
    void Wert(int i, const QVariant& wert);
    // The result's columns as the driver describes them (name, type, table, length, scale,
    // nullability), all values NULL.
    QSqlRecord Felder();
    // The next row of the cursor that Ausfuehren opened into the values of `zeile` (a copy
    // of Felder()), converted as the driver converts them; blobs are read in the
    // transaction. False after the last row, or on a failure, which the status tells.
    bool Holen(ISC_STATUS* status, isc_db_handle& db, isc_tr_handle& tr, QSqlRecord& zeile);
    // Closes the cursor; the statement stays prepared.
    void Schliessen() noexcept;
    // Forgets the statement without a call to the server: its attachment has gone and took
    // it along.
    void Loslassen() noexcept { m_griff.stmt = 0; }

private:
    void ausgabeBeschreiben();

    struct TGriff {
        isc_stmt_handle stmt = 0;
        ~TGriff();
    } m_griff; // first: dropped also when the constructor fails after allocating it
    std::vector<QString> m_namen;
    std::unique_ptr<XSQLDA, void (*)(void*)> m_ein;
    std::vector<std::vector<char>> m_puffer;
    std::vector<short> m_anzeiger;
    std::vector<ISC_QUAD> m_blobs;
    int m_art = -1;
    std::unique_ptr<XSQLDA, void (*)(void*)> m_aus;
    bool m_ausBeschrieben = false;
    std::vector<std::vector<char>> m_ausPuffer;
    std::vector<short> m_ausAnzeiger;
};

} // namespace FbDirekt
