/*
 * Wraps the Firebird client C API in several pieces: attaching with a connection parameter block,
 * building transaction parameter blocks, starting, committing and rolling back transactions,
 * writing and reading blobs in segments, and the prepared statement TAnweisung. TAnweisung
 * prepares the statement once and describes its parameters into m_ein, where each parameter gets
 * its own buffer in m_puffer and NULL indicator in m_anzeiger. AlsText, Text, Null, Blob or Wert
 * fill these before Ausfuehren runs the statement. Output columns are described lazily into m_aus.
 * Felder gives the record shape, and Holen converts each fetched row into it the way Qt's driver
 * would. Functions that take an ISC_STATUS* leave the checking to the caller; the others raise
 * through Pruefen.
 */
#include "fbklient.h"

#include "datenbank.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace FbDirekt {

void Verbinden(isc_db_handle& db, const QString& adresse, const QString& benutzer, const QString& passwort,
               int verbindungsfristSekunden)
{
    // The block starts with its version byte. Each entry then is a type byte, a single length byte
    // and the value bytes.
    std::string dpb(1, char(isc_dpb_version1));
    const auto eintrag = [&dpb](char art, const QByteArray& wert) {
        dpb += art;
        dpb += char(wert.size());
        dpb.append(wert.constData(), size_t(wert.size()));
    };
    eintrag(char(isc_dpb_user_name), benutzer.toUtf8());
    eintrag(char(isc_dpb_password), passwort.toUtf8());
    eintrag(char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8"));
    // The timeout goes in as four bytes, least significant first: 10 seconds becomes 0A 00 00 00.
    if (verbindungsfristSekunden > 0) {
        QByteArray sekunden(4, 0);
        for (int i = 0; i < 4; ++i)
            sekunden[i] = char((verbindungsfristSekunden >> (8 * i)) & 0xFF);
        eintrag(char(isc_dpb_connect_timeout), sekunden);
    }
    ISC_STATUS_ARRAY status;
    const QByteArray ziel = adresse.toUtf8();
    // The result lands in status; Pruefen then raises on any failure, so a failed attach never
    // returns normally.
    isc_attach_database(status, 0, ziel.constData(), &db, short(dpb.size()), dpb.data());
    Pruefen(status);
}

void Trennen(isc_db_handle& db) noexcept
{
    // A zero handle means nothing is attached. The detach status is never checked, so a failing
    // detach cannot raise out of this noexcept function.
    if (!db)
        return;
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &db);
}

isc_db_handle TreiberAnbindung(const QSqlDatabase& verbindung)
{
    if (!verbindung.isOpen() || !verbindung.driver())
        return 0;
    const QVariant griff = verbindung.driver()->handle();
    // The driver's variant holds the attachment only when its metatype is exactly isc_db_handle.
    // Any other content gives 0 instead of having its bytes read as a handle.
    if (griff.metaType() != QMetaType::fromType<isc_db_handle>())
        return 0;
    return *static_cast<const isc_db_handle*>(griff.constData());
}

QByteArray SchreibTpb(int sperrfristSekunden)
{
    QByteArray tpb;
    // Version byte first, then the access mode, the isolation level with rec_version, and waiting
    // on locks.
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(isc_tpb_write));
    tpb.append(char(isc_tpb_read_committed));
    tpb.append(char(isc_tpb_rec_version));
    tpb.append(char(isc_tpb_wait));
    // The lock timeout entry is a type byte, a length byte (sizeof ISC_LONG) and the value least
    // significant byte first. For example, 5 seconds gives 05 00 00 00 after the length.
    if (sperrfristSekunden > 0) {
        const ISC_LONG sekunden = sperrfristSekunden;
        tpb.append(char(isc_tpb_lock_timeout));
        tpb.append(char(sizeof sekunden));
        for (size_t i = 0; i < sizeof sekunden; ++i)
            tpb.append(char((sekunden >> (8 * i)) & 0xFF));
    }
    return tpb;
}

QByteArray LeseTpb()
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(isc_tpb_read));
    tpb.append(char(isc_tpb_concurrency));
    // nowait: a lock conflict fails at once instead of blocking the read-only snapshot.
    tpb.append(char(isc_tpb_nowait));
    return tpb;
}

void Starten(ISC_STATUS* status, isc_db_handle& db, isc_tr_handle& tr, const QByteArray& tpb)
{
    isc_start_transaction(status, &tr, 1, &db, short(tpb.size()), tpb.constData());
}

void Festschreiben(ISC_STATUS* status, isc_tr_handle& tr)
{
    isc_commit_transaction(status, &tr);
}

bool Zuruecknehmen(isc_tr_handle& tr) noexcept
{
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &tr);
    // The handle is cleared whatever the server answered, so no caller reuses a handle the library
    // may already have released.
    tr = 0;
    return !Fehlgeschlagen(status);
}

QByteArray Gekuerzt(QByteArray text, int n)
{
    // Texts no longer than n bytes come back whole, including n equal to the size, where text[n]
    // would be out of range.
    if (text.size() <= n)
        return text;
    int ende = n;
    // text[ende] is the first byte that would be cut off; while it is a continuation byte
    // (10xxxxxx), the character straddles the cut, so the cut moves left. For "aé" (61 C3 A9) with
    // n = 2, text[2] is A9, so ende becomes 1 and the result is "a".
    while (ende > 0 && (static_cast<unsigned char>(text[ende]) & 0xC0) == 0x80)
        --ende;
    text.truncate(ende);
    return text;
}

ISC_QUAD BlobSchreiben(isc_db_handle& db, isc_tr_handle& tr, const QByteArray& bytes)
{
    ISC_STATUS_ARRAY status;
    ISC_QUAD id{};
    isc_blob_handle blob = 0;
    isc_create_blob2(status, &db, &tr, &blob, &id, 0, nullptr);
    Pruefen(status);
    // Writes segments of at most 32768 bytes, which fits the unsigned short length. 70000 bytes go
    // as 32768, 32768 and 4464. Empty input writes no segment but still creates and closes an
    // empty blob.
    for (qsizetype pos = 0; pos < bytes.size();) {
        const unsigned short stueck = static_cast<unsigned short>(std::min<qsizetype>(bytes.size() - pos, 32768));
        isc_put_segment(status, &blob, stueck, bytes.constData() + pos);
        if (Fehlgeschlagen(status)) {
            ISC_STATUS_ARRAY fehler;
            // The failure is copied before isc_cancel_blob overwrites status, so Pruefen raises
            // with the write error, not the cancel result.
            std::copy(status, status + ISC_STATUS_LENGTH, fehler);
            isc_cancel_blob(status, &blob);
            Pruefen(fehler);
        }
        pos += stueck;
    }
    isc_close_blob(status, &blob);
    Pruefen(status);
    return id;
}

QByteArray BlobLesen(ISC_STATUS* status, isc_db_handle& db, isc_tr_handle& tr, const ISC_QUAD& id)
{
    isc_blob_handle blob = 0;
    ISC_QUAD kennung = id;
    isc_open_blob2(status, &db, &tr, &blob, &kennung, 0, nullptr);
    if (Fehlgeschlagen(status))
        return {};
    // Segments of the largest length one call can take: the client library asks the
    // server for as much at a time.
    constexpr unsigned short stueck = 65535;
    QByteArray bytes;
    qsizetype gelesen = 0;
    for (;;) {
        // The buffer grows by a full segment before each read, and laenge tells how much of it was
        // filled. A nonzero return with isc_segment means only part of a longer segment fit, and
        // reading goes on. Any other nonzero return (end of blob or an error) ends the loop.
        bytes.resize(gelesen + stueck);
        unsigned short laenge = 0;
        if (isc_get_segment(status, &blob, &laenge, stueck, bytes.data() + gelesen) != 0 && status[1] != isc_segment)
            break;
        gelesen += laenge;
    }
    // Drops the unused tail left by the last resize.
    bytes.resize(gelesen);
    ISC_STATUS_ARRAY schliessen;
    // On a normal end of the blob, the close reports into the caller's status. On any other stop,
    // the close uses its own vector, so status keeps the read error and the result is empty.
    if (status[1] == isc_segstr_eof) {
        isc_close_blob(status, &blob);
        return bytes;
    }
    isc_close_blob(schliessen, &blob);
    return {};
}

namespace {

// The type of a value as Qt's driver gives it for a column or parameter type.
QMetaType treiberTyp(short sqltype, bool skaliert)
{
    // The lowest bit of sqltype only marks nullability and is masked off. Integer types with a
    // negative scale are given as Double, as the driver does.
    switch (sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT:
        return QMetaType(QMetaType::QString);
    case SQL_LONG:
    case SQL_SHORT:
        return QMetaType(skaliert ? QMetaType::Double : QMetaType::Int);
    case SQL_INT64:
        return QMetaType(skaliert ? QMetaType::Double : QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType(QMetaType::Double);
    case SQL_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_ARRAY:
        return QMetaType(QMetaType::QVariantList);
    case SQL_BLOB:
        return QMetaType(QMetaType::QByteArray);
    case SQL_BOOLEAN:
        return QMetaType(QMetaType::Bool);
    default:
        return QMetaType();
    }
}

// The bytes a value of the type takes in a buffer.
size_t pufferGroesse(const XSQLVAR& v)
{
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
        // VARYING values carry a two-byte length before their bytes, and arrays keep only their id
        // in the row buffer.
        return size_t(v.sqllen) + sizeof(short);
    case SQL_ARRAY:
        return sizeof(ISC_QUAD);
    default:
        // At least one byte, so a zero sqllen still gets a buffer to point at.
        return size_t(std::max<short>(v.sqllen, 1));
    }
}

// The day numbers of the client library count from this day.
const QDate Basisdatum(1858, 11, 17);

// A value the driver binds as NULL: a null variant, or a null text, byte array, date or
// time, or an invalid date-time.
bool nullWert(const QVariant& wert)
{
    if (wert.isNull())
        return true;
    switch (wert.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(wert.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(wert.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(wert.constData())->isValid();
    case QMetaType::QDate:
        return static_cast<const QDate*>(wert.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(wert.constData())->isValid();
    default:
        return false;
    }
}

template <typename T>
void ablegen(char* ziel, T wert)
{
    std::memcpy(ziel, &wert, sizeof wert);
}

template <typename T>
T lesen(const char* quelle)
{
    T wert;
    std::memcpy(&wert, quelle, sizeof wert);
    return wert;
}

// A scaled number as the driver binds it: rounded to the column's decimals.
double skaliert(const QVariant& wert, short skala)
{
    // Rounds half up to an integer in the column's smallest unit. For 12.345 at scale -2: 1234.5 +
    // 0.5 = 1235, stored as 12.35.
    return std::floor(0.5 + wert.toDouble() * std::pow(10.0, -skala));
}

} // namespace

TAnweisung::TGriff::~TGriff()
{
    // A zero handle was never allocated or was given up by Loslassen, so there is nothing to drop.
    if (!stmt)
        return;
    ISC_STATUS_ARRAY status;
    // DSQL_drop frees the statement on the server, not just its cursor.
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
}

TAnweisung::TAnweisung(isc_db_handle& db, isc_tr_handle& tr, const QString& sql)
    : m_ein(nullptr, &std::free), m_aus(nullptr, &std::free)
{
    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, &db, &m_griff.stmt);
    Pruefen(status);
    QString positionell;
    // The server gets the text ParameterNamen writes into positionell; the returned names are
    // taken in parameter order.
    const QStringList namen = ParameterNamen(sql, &positionell);
    const QByteArray text = positionell.toUtf8();
    isc_dsql_prepare(status, &tr, &m_griff.stmt, 0, text.constData(), SQL_DIALECT_V6, nullptr);
    Pruefen(status);

    // A first describe with room for one variable only learns the count in sqld. The descriptor is
    // then allocated for all n and described again.
    XSQLDA kopf{};
    kopf.version = SQLDA_VERSION1;
    kopf.sqln = 1;
    isc_dsql_describe_bind(status, &m_griff.stmt, SQLDA_VERSION1, &kopf);
    Pruefen(status);
    const int n = kopf.sqld;
    // With no parameters, m_ein stays null and every per-parameter vector stays empty, so
    // Parameterzahl is 0.
    if (n <= 0)
        return;
    m_ein.reset(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n))));
    m_ein->version = SQLDA_VERSION1;
    m_ein->sqln = short(n);
    isc_dsql_describe_bind(status, &m_griff.stmt, SQLDA_VERSION1, m_ein.get());
    Pruefen(status);
    m_namen.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        m_namen.push_back(namen.value(i).toLower());
    m_puffer.resize(size_t(n));
    m_anzeiger.assign(size_t(n), 0);
    m_blobs.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_ein->sqlvar[i].sqlind = &m_anzeiger[size_t(i)];
}

TAnweisung::~TAnweisung() = default;

void TAnweisung::AlsText(int i, int laenge)
{
    XSQLVAR& v = m_ein->sqlvar[i];
    const int typ = v.sqltype & ~1;
    // A parameter that was not text loses its subtype and scale, so the server takes the new
    // VARYING bytes as plain text to convert.
    if (typ != SQL_TEXT && typ != SQL_VARYING) {
        v.sqlsubtype = 0;
        v.sqlscale = 0;
    }
    // Type VARYING with the nullable bit set, so a later Null can still use the indicator.
    v.sqltype = SQL_VARYING + 1;
    v.sqllen = short(laenge);
    // The buffer holds the two-byte length prefix plus laenge bytes. Text writes into it and must
    // follow AlsText.
    m_puffer[size_t(i)].assign(size_t(laenge) + sizeof(short), 0);
    v.sqldata = m_puffer[size_t(i)].data();
    m_anzeiger[size_t(i)] = 0;
}

void TAnweisung::AlsText(int i)
{
    const XSQLVAR& v = m_ein->sqlvar[i];
    const int typ = v.sqltype & ~1;
    AlsText(i, typ == SQL_TEXT || typ == SQL_VARYING ? v.sqllen : 64);
}

void TAnweisung::Text(int i, const QByteArray& utf8)
{
    XSQLVAR& v = m_ein->sqlvar[i];
    // The cut stays at a character boundary. With sqllen 2, "aé" binds as "a" with length 1.
    const QByteArray wert = Gekuerzt(utf8, v.sqllen);
    const short laenge = short(wert.size());
    std::memcpy(v.sqldata, &laenge, sizeof laenge);
    std::memcpy(v.sqldata + sizeof laenge, wert.constData(), size_t(wert.size()));
    *v.sqlind = 0;
}

void TAnweisung::Null(int i)
{
    XSQLVAR& v = m_ein->sqlvar[i];
    // Sets the nullable bit on the masked type so the -1 indicator is honoured. The buffer is
    // sized for even a VARYING value so sqldata always points at storage.
    v.sqltype = short((v.sqltype & ~1) + 1);
    m_puffer[size_t(i)].assign(size_t(v.sqllen) + sizeof(short), 0);
    v.sqldata = m_puffer[size_t(i)].data();
    m_anzeiger[size_t(i)] = -1;
}

void TAnweisung::Blob(int i, const ISC_QUAD& id)
{
    XSQLVAR& v = m_ein->sqlvar[i];
    // The id is kept in m_blobs so sqldata points at storage that lives as long as the statement.
    m_blobs[size_t(i)] = id;
    v.sqltype = SQL_BLOB + 1;
    v.sqldata = reinterpret_cast<char*>(&m_blobs[size_t(i)]);
    m_anzeiger[size_t(i)] = 0;
}

void TAnweisung::Ausfuehren(ISC_STATUS* status, isc_tr_handle& tr)
{
    // m_ein is null for a statement without parameters.
    isc_dsql_execute(status, &tr, &m_griff.stmt, SQL_DIALECT_V6, m_ein.get());
}

int TAnweisung::Art()
{
    // -1 means the server has not been asked yet; afterwards the cached kind is returned.
    if (m_art >= 0)
        return m_art;
    ISC_STATUS_ARRAY status;
    const char frage[] = {isc_info_sql_stmt_type};
    char antwort[16] = {};
    isc_dsql_sql_info(status, &m_griff.stmt, sizeof frage, frage, sizeof antwort, antwort);
    Pruefen(status);
    if (antwort[0] != isc_info_sql_stmt_type)
        throw EDatenbankFehler(QStringLiteral("Die Art der Anweisung ist unbekannt."));
    // The reply is the item byte, a two-byte little-endian length, then the value in that many
    // bytes.
    const short laenge = short(isc_vax_integer(antwort + 1, 2));
    m_art = int(isc_vax_integer(antwort + 3, laenge));
    return m_art;
}

bool TAnweisung::AlsAuswahlLesbar()
{
    if (Art() != isc_info_sql_stmt_select)
        return false;
    for (int i = 0; i < Parameterzahl(); ++i) {
        const int typ = m_ein->sqlvar[i].sqltype & ~1;
        // Parameter types treiberTyp cannot map are refused, as are blobs and arrays.
        if (typ == SQL_BLOB || typ == SQL_ARRAY || !treiberTyp(m_ein->sqlvar[i].sqltype, false).isValid())
            return false;
    }
    // Describing the output can raise; it happens only after the statement is known to be a
    // select.
    ausgabeBeschreiben();
    for (int i = 0; m_aus && i < m_aus->sqld; ++i) {
        const int typ = m_aus->sqlvar[i].sqltype & ~1;
        if (typ == SQL_ARRAY || !treiberTyp(m_aus->sqlvar[i].sqltype, false).isValid())
            return false;
    }
    return true;
}

void TAnweisung::Wert(int i, const QVariant& wert)
{
    XSQLVAR& v = m_ein->sqlvar[i];
    std::vector<char>& puffer = m_puffer[size_t(i)];
    // Replaces the buffer when its size does not fit the current type, or when an earlier AlsText,
    // Null or Blob left sqldata pointing elsewhere (Blob points it into m_blobs).
    if (puffer.size() != pufferGroesse(v) || v.sqldata != puffer.data()) {
        puffer.assign(pufferGroesse(v), 0);
        v.sqldata = puffer.data();
    }
    // Only a nullable parameter can be bound as NULL. Otherwise a null value goes through the
    // conversions below, such as an empty text or 0.
    if (v.sqltype & 1) {
        if (nullWert(wert)) {
            m_anzeiger[size_t(i)] = -1;
            return;
        }
        m_anzeiger[size_t(i)] = 0;
    }
    char* ziel = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_INT64:
        ablegen<qint64>(ziel, v.sqlscale < 0 ? qint64(skaliert(wert, v.sqlscale)) : wert.toLongLong());
        break;
    case SQL_LONG:
        // A four-byte SQL_LONG is written as 32 bits; any other length is written as 64 bits
        // without scaling.
        if (v.sqllen == 4)
            ablegen<qint32>(ziel, v.sqlscale < 0 ? qint32(skaliert(wert, v.sqlscale)) : qint32(wert.toInt()));
        else
            ablegen<qint64>(ziel, wert.toLongLong());
        break;
    case SQL_SHORT:
        ablegen<short>(ziel, v.sqlscale < 0 ? short(skaliert(wert, v.sqlscale)) : short(wert.toInt()));
        break;
    case SQL_FLOAT:
        ablegen<float>(ziel, float(wert.toDouble()));
        break;
    case SQL_DOUBLE:
        ablegen<double>(ziel, wert.toDouble());
        break;
    case SQL_TIMESTAMP: {
        const QDateTime zeitpunkt = wert.toDateTime();
        ISC_TIMESTAMP ts;
        // Milliseconds since midnight times ten give the client library's time unit. 12:00 is
        // 43,200,000 ms, stored as 432,000,000.
        ts.timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(zeitpunkt.time()) * 10);
        // Days since Basisdatum: 2000-01-01 is day 51544.
        ts.timestamp_date = ISC_DATE(Basisdatum.daysTo(zeitpunkt.date()));
        ablegen(ziel, ts);
        break;
    }
    case SQL_TYPE_TIME:
        ablegen<ISC_TIME>(ziel, ISC_TIME(QTime(0, 0).msecsTo(wert.toTime()) * 10));
        break;
    case SQL_TYPE_DATE:
        ablegen<ISC_DATE>(ziel, ISC_DATE(Basisdatum.daysTo(wert.toDate())));
        break;
    case SQL_VARYING: {
        // Cut to the length in bytes, as the driver does.
        const QByteArray text = wert.toString().toUtf8();
        // The byte count is limited to sqllen: "abcdef" with sqllen 4 binds "abcd" with length 4.
        const short laenge = short(std::min<qsizetype>(text.size(), v.sqllen));
        ablegen(ziel, laenge);
        std::memcpy(ziel + sizeof laenge, text.constData(), size_t(laenge));
        break;
    }
    case SQL_TEXT: {
        // A CHAR value is exactly sqllen bytes, padded with blanks or truncated.
        const QByteArray text = wert.toString().toUtf8().leftJustified(v.sqllen, ' ', true);
        std::memcpy(ziel, text.constData(), size_t(v.sqllen));
        break;
    }
    case SQL_BOOLEAN:
        ablegen<FB_BOOLEAN>(ziel, wert.toBool() ? FB_TRUE : FB_FALSE);
        break;
    default:
        // Blobs, arrays and unknown types have no conversion here.
        throw EDatenbankFehler(QStringLiteral("Parameter %1: Typ %2 wird nicht unterstützt.").arg(i + 1).arg(v.sqltype));
    }
}

void TAnweisung::ausgabeBeschreiben()
{
    // The output is described once. A failed second describe clears the flag so a later call tries
    // again.
    if (m_ausBeschrieben)
        return;
    ISC_STATUS_ARRAY status;
    XSQLDA kopf{};
    kopf.version = SQLDA_VERSION1;
    kopf.sqln = 1;
    isc_dsql_describe(status, &m_griff.stmt, SQLDA_VERSION1, &kopf);
    Pruefen(status);
    const int n = kopf.sqld;
    m_ausBeschrieben = true;
    // A statement without columns leaves m_aus null; every loop over it checks for that.
    if (n <= 0)
        return;
    m_aus.reset(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n))));
    m_aus->version = SQLDA_VERSION1;
    m_aus->sqln = short(n);
    isc_dsql_describe(status, &m_griff.stmt, SQLDA_VERSION1, m_aus.get());
    if (Fehlgeschlagen(status)) {
        m_aus.reset();
        m_ausBeschrieben = false;
        Pruefen(status);
    }
    m_ausPuffer.resize(size_t(n));
    m_ausAnzeiger.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = m_aus->sqlvar[i];
        m_ausPuffer[size_t(i)].assign(pufferGroesse(v), 0);
        v.sqldata = m_ausPuffer[size_t(i)].data();
        // As with the parameters, the buffers and indicators are not resized after this, so the
        // pointers stay valid.
        v.sqlind = &m_ausAnzeiger[size_t(i)];
    }
}

QSqlRecord TAnweisung::Felder()
{
    ausgabeBeschreiben();
    QSqlRecord felder;
    for (int i = 0; m_aus && i < m_aus->sqld; ++i) {
        const XSQLVAR& v = m_aus->sqlvar[i];
        // The alias name is trimmed of its padding blanks, and the type follows the driver's rule
        // for scaled numbers.
        QSqlField f(QString::fromLatin1(v.aliasname, v.aliasname_length).simplified(),
                    treiberTyp(v.sqltype, v.sqlscale < 0), QString::fromLatin1(v.relname, v.relname_length));
        f.setLength(v.sqllen);
        // The precision is the count of decimals, taken from the negative scale.
        f.setPrecision(std::abs(v.sqlscale));
        f.setRequiredStatus((v.sqltype & 1) == 0 ? QSqlField::Required : QSqlField::Optional);
        f.setSqlType(v.sqltype);
        felder.append(f);
    }
    return felder;
}

bool TAnweisung::Holen(ISC_STATUS* status, isc_db_handle& db, isc_tr_handle& tr, QSqlRecord& zeile)
{
    ausgabeBeschreiben();
    // m_aus is null for a statement without columns; 100 from the fetch means no row is left.
    const ISC_STATUS ergebnis = isc_dsql_fetch(status, &m_griff.stmt, SQL_DIALECT_V6, m_aus.get());
    if (ergebnis == 100 || Fehlgeschlagen(status))
        return false;
    for (int i = 0; m_aus && i < m_aus->sqld; ++i) {
        const XSQLVAR& v = m_aus->sqlvar[i];
        const char* p = v.sqldata;
        const bool skala = v.sqlscale < 0;
        const double faktor = skala ? std::pow(10.0, v.sqlscale) : 1.0;
        // A NULL column becomes a null variant of the column's own type.
        if ((v.sqltype & 1) && *v.sqlind) {
            zeile.setValue(i, QVariant(treiberTyp(v.sqltype, skala)));
            continue;
        }
        QVariant wert;
        switch (v.sqltype & ~1) {
        case SQL_VARYING:
            // The first two bytes hold the length of the text that follows.
            wert = QString::fromUtf8(p + sizeof(short), lesen<short>(p));
            break;
        case SQL_TEXT:
            // A CHAR column with the blanks that fill it to its length in bytes.
            wert = QString::fromUtf8(p, v.sqllen);
            break;
        case SQL_INT64:
            // A scaled value is the stored integer times 10^scale: 12345 at scale -2 gives 123.45.
            wert = skala ? QVariant(double(lesen<qint64>(p)) * faktor) : QVariant(lesen<qint64>(p));
            break;
        case SQL_LONG:
            if (v.sqllen == 4)
                wert = skala ? QVariant(lesen<qint32>(p) * faktor) : QVariant(lesen<qint32>(p));
            else
                wert = QVariant(lesen<qint64>(p));
            break;
        case SQL_SHORT:
            wert = skala ? QVariant(double(long(lesen<short>(p))) * faktor) : QVariant(int(lesen<short>(p)));
            break;
        case SQL_FLOAT:
            wert = QVariant(double(lesen<float>(p)));
            break;
        case SQL_DOUBLE:
            wert = QVariant(lesen<double>(p));
            break;
        case SQL_TIMESTAMP: {
            const auto ts = lesen<ISC_TIMESTAMP>(p);
            wert = QDateTime(Basisdatum.addDays(int(ts.timestamp_date)), QTime(0, 0).addMSecs(int(ts.timestamp_time / 10)));
            break;
        }
        case SQL_TYPE_TIME:
            wert = QTime(0, 0).addMSecs(int(lesen<ISC_TIME>(p) / 10));
            break;
        case SQL_TYPE_DATE:
            wert = Basisdatum.addDays(int(lesen<ISC_DATE>(p)));
            break;
        case SQL_BLOB: {
            // The blob is read with the same status. On a failure Holen stops at once, leaving
            // zeile partly filled.
            const QByteArray bytes = BlobLesen(status, db, tr, lesen<ISC_QUAD>(p));
            if (Fehlgeschlagen(status))
                return false;
            wert = bytes;
            break;
        }
        case SQL_BOOLEAN:
            wert = QVariant(lesen<FB_BOOLEAN>(p) != FB_FALSE);
            break;
        default:
            break;
        }
        zeile.setValue(i, wert);
    }
    return true;
}

void TAnweisung::Schliessen() noexcept
{
    if (!m_griff.stmt)
        return;
    ISC_STATUS_ARRAY status;
    // DSQL_close closes only the open cursor, so Ausfuehren can run the prepared statement again.
    isc_dsql_free_statement(status, &m_griff.stmt, DSQL_close);
}

int TAnweisung::GeaenderteZeilen()
{
    ISC_STATUS_ARRAY status;
    const char frage[] = {isc_info_sql_records};
    char antwort[128] = {};
    isc_dsql_sql_info(status, &m_griff.stmt, sizeof frage, frage, sizeof antwort, antwort);
    Pruefen(status);
    if (antwort[0] != isc_info_sql_records)
        return 0;
    // The reply is the item byte and a two-byte total length, followed by sub-items (type byte,
    // two-byte length, value) up to isc_info_end. The loop also stays inside antwort.
    const char* p = antwort + 3;
    const char* ende = antwort + 3 + isc_vax_integer(antwort + 1, 2);
    int anzahl = 0;
    while (p < ende && p + 3 <= antwort + sizeof antwort && *p != isc_info_end) {
        const char art = *p;
        const short laenge = short(isc_vax_integer(p + 1, 2));
        const int wert = int(isc_vax_integer(p + 3, laenge));
        // Updated, inserted and deleted rows are added up; the select count and other items are
        // skipped.
        if (art == isc_info_req_update_count || art == isc_info_req_insert_count ||
            art == isc_info_req_delete_count)
            anzahl += wert;
        p += 3 + laenge;
    }
    return anzahl;
}

} // namespace FbDirekt
