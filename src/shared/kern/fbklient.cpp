#include "fbklient.h"

#include "datenbank.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace FbDirekt {

void Verbinden(isc_db_handle& db, const QString& adresse, const QString& benutzer, const QString& passwort)
{
    std::string dpb(1, char(isc_dpb_version1));
    const auto eintrag = [&dpb](char art, const QByteArray& wert) {
        dpb += art;
        dpb += char(wert.size());
        dpb.append(wert.constData(), size_t(wert.size()));
    };
    eintrag(char(isc_dpb_user_name), benutzer.toUtf8());
    eintrag(char(isc_dpb_password), passwort.toUtf8());
    eintrag(char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8"));
    ISC_STATUS_ARRAY status;
    const QByteArray ziel = adresse.toUtf8();
    isc_attach_database(status, 0, ziel.constData(), &db, short(dpb.size()), dpb.data());
    Pruefen(status);
}

void Trennen(isc_db_handle& db) noexcept
{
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
    if (griff.metaType() != QMetaType::fromType<isc_db_handle>())
        return 0;
    return *static_cast<const isc_db_handle*>(griff.constData());
}

QByteArray SchreibTpb(int sperrfristSekunden)
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(isc_tpb_write));
    tpb.append(char(isc_tpb_read_committed));
    tpb.append(char(isc_tpb_rec_version));
    tpb.append(char(isc_tpb_wait));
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
    tr = 0;
    return !Fehlgeschlagen(status);
}

QByteArray Gekuerzt(QByteArray text, int n)
{
    if (text.size() <= n)
        return text;
    int ende = n;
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
    for (qsizetype pos = 0; pos < bytes.size();) {
        const unsigned short stueck = static_cast<unsigned short>(std::min<qsizetype>(bytes.size() - pos, 32768));
        isc_put_segment(status, &blob, stueck, bytes.constData() + pos);
        if (Fehlgeschlagen(status)) {
            ISC_STATUS_ARRAY fehler;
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

TAnweisung::TGriff::~TGriff()
{
    if (!stmt)
        return;
    ISC_STATUS_ARRAY status;
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
}

TAnweisung::TAnweisung(isc_db_handle& db, isc_tr_handle& tr, const QString& sql) : m_ein(nullptr, &std::free)
{
    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, &db, &m_griff.stmt);
    Pruefen(status);
    QString positionell;
    const QStringList namen = ParameterNamen(sql, &positionell);
    const QByteArray text = positionell.toUtf8();
    isc_dsql_prepare(status, &tr, &m_griff.stmt, 0, text.constData(), SQL_DIALECT_V6, nullptr);
    Pruefen(status);

    XSQLDA kopf{};
    kopf.version = SQLDA_VERSION1;
    kopf.sqln = 1;
    isc_dsql_describe_bind(status, &m_griff.stmt, SQLDA_VERSION1, &kopf);
    Pruefen(status);
    const int n = kopf.sqld;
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
    if (typ != SQL_TEXT && typ != SQL_VARYING) {
        v.sqlsubtype = 0;
        v.sqlscale = 0;
    }
    v.sqltype = SQL_VARYING + 1;
    v.sqllen = short(laenge);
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
    const QByteArray wert = Gekuerzt(utf8, v.sqllen);
    const short laenge = short(wert.size());
    std::memcpy(v.sqldata, &laenge, sizeof laenge);
    std::memcpy(v.sqldata + sizeof laenge, wert.constData(), size_t(wert.size()));
    *v.sqlind = 0;
}

void TAnweisung::Null(int i)
{
    XSQLVAR& v = m_ein->sqlvar[i];
    v.sqltype = short((v.sqltype & ~1) + 1);
    m_puffer[size_t(i)].assign(size_t(v.sqllen) + sizeof(short), 0);
    v.sqldata = m_puffer[size_t(i)].data();
    m_anzeiger[size_t(i)] = -1;
}

void TAnweisung::Blob(int i, const ISC_QUAD& id)
{
    XSQLVAR& v = m_ein->sqlvar[i];
    m_blobs[size_t(i)] = id;
    v.sqltype = SQL_BLOB + 1;
    v.sqldata = reinterpret_cast<char*>(&m_blobs[size_t(i)]);
    m_anzeiger[size_t(i)] = 0;
}

void TAnweisung::Ausfuehren(ISC_STATUS* status, isc_tr_handle& tr)
{
    isc_dsql_execute(status, &tr, &m_griff.stmt, SQL_DIALECT_V6, m_ein.get());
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
    const char* p = antwort + 3;
    const char* ende = antwort + 3 + isc_vax_integer(antwort + 1, 2);
    int anzahl = 0;
    while (p < ende && p + 3 <= antwort + sizeof antwort && *p != isc_info_end) {
        const char art = *p;
        const short laenge = short(isc_vax_integer(p + 1, 2));
        const int wert = int(isc_vax_integer(p + 3, laenge));
        if (art == isc_info_req_update_count || art == isc_info_req_insert_count ||
            art == isc_info_req_delete_count)
            anzahl += wert;
        p += 3 + laenge;
    }
    return anzahl;
}

} // namespace FbDirekt
