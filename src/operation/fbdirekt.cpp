#include "fbdirekt.h"

#include "datenbank.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDriver>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace FbDirekt {

QString Fehlertext(const ISC_STATUS* status)
{
    QStringList teile;
    char puffer[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(puffer, sizeof puffer, &p) > 0)
        teile << QString::fromUtf8(puffer);
    return teile.join(QLatin1Char('\n'));
}

bool Fehlgeschlagen(const ISC_STATUS* status)
{
    return status[0] == 1 && status[1] != 0;
}

void Pruefen(const ISC_STATUS* status)
{
    if (Fehlgeschlagen(status))
        throw EDatenbankFehler(Fehlertext(status));
}

bool Enthaelt(const ISC_STATUS* status, ISC_STATUS code)
{
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end;) {
        const ISC_STATUS art = status[i];
        if (art == isc_arg_gds && status[i + 1] == code)
            return true;
        i += art == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

} // namespace FbDirekt

using namespace FbDirekt;

namespace {

// The errors of a row lock that was not granted: the wait ran out, or the row was changed
// by a transaction that ended meanwhile.
bool sperreBelegt(const ISC_STATUS* status)
{
    return Enthaelt(status, isc_lock_timeout) || Enthaelt(status, isc_update_conflict) ||
           Enthaelt(status, isc_lock_conflict) || Enthaelt(status, isc_deadlock);
}

// The number of rows a statement just executed changed.
int geaenderteZeilen(isc_stmt_handle& stmt)
{
    ISC_STATUS_ARRAY status;
    const char frage[] = {isc_info_sql_records};
    char antwort[128] = {};
    isc_dsql_sql_info(status, &stmt, sizeof frage, frage, sizeof antwort, antwort);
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

} // namespace

TSperrfristTransaktion::TSperrfristTransaktion(TIBDatabase& db, int sperrfristSekunden)
{
    const QSqlDatabase verbindung = db.Db();
    if (!verbindung.isOpen())
        throw EDatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    // The driver's attachment: the handle it hands out is that of the client library.
    const QVariant griff = verbindung.driver()->handle();
    if (griff.metaType() != QMetaType::fromType<isc_db_handle>())
        throw EDatenbankFehler(QStringLiteral("Die Verbindung gibt ihren Datenbankzugang nicht heraus."));
    m_db = *static_cast<const isc_db_handle*>(griff.constData());

    const ISC_LONG sekunden = std::max(1, sperrfristSekunden);
    const char tpb[] = {isc_tpb_version3,
                        isc_tpb_write,
                        isc_tpb_read_committed,
                        isc_tpb_rec_version,
                        isc_tpb_wait,
                        isc_tpb_lock_timeout,
                        char(sizeof sekunden),
                        char(sekunden & 0xFF),
                        char((sekunden >> 8) & 0xFF),
                        char((sekunden >> 16) & 0xFF),
                        char((sekunden >> 24) & 0xFF)};
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &m_tr, 1, &m_db, short(sizeof tpb), tpb);
    Pruefen(status);
}

TSperrfristTransaktion::~TSperrfristTransaktion()
{
    zuruecknehmen();
}

int TSperrfristTransaktion::Ausfuehren(const QString& sql, const QMap<QString, QVariant>& parameter)
{
    if (!m_tr)
        throw EDatenbankFehler(QStringLiteral("Die Transaktion ist bereits beendet."));
    QMap<QString, QVariant> werte;
    for (auto it = parameter.cbegin(); it != parameter.cend(); ++it)
        werte.insert(it.key().toLower(), it.value());

    ISC_STATUS_ARRAY status;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(status, &m_db, &stmt);
    Pruefen(status);
    struct Freigeben {
        isc_stmt_handle& stmt;
        ~Freigeben()
        {
            ISC_STATUS_ARRAY s;
            isc_dsql_free_statement(s, &stmt, DSQL_drop);
        }
    } freigeben{stmt};

    QString positionell;
    const QStringList namen = ParameterNamen(sql, &positionell);
    const QByteArray text = positionell.toUtf8();
    isc_dsql_prepare(status, &m_tr, &stmt, 0, text.constData(), SQL_DIALECT_V6, nullptr);
    Pruefen(status);

    XSQLDA kopf{};
    kopf.version = SQLDA_VERSION1;
    kopf.sqln = 1;
    isc_dsql_describe_bind(status, &stmt, SQLDA_VERSION1, &kopf);
    Pruefen(status);
    const int n = kopf.sqld;
    std::unique_ptr<XSQLDA, void (*)(void*)> ein(nullptr, &std::free);
    std::vector<QByteArray> puffer(size_t(std::max(n, 0)));
    std::vector<short> anzeiger(size_t(std::max(n, 0)), 0);
    std::vector<ISC_QUAD> blobs(size_t(std::max(n, 0)));
    if (n > 0) {
        ein.reset(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n))));
        ein->version = SQLDA_VERSION1;
        ein->sqln = short(n);
        isc_dsql_describe_bind(status, &stmt, SQLDA_VERSION1, ein.get());
        Pruefen(status);
        for (int i = 0; i < n; ++i) {
            XSQLVAR& v = ein->sqlvar[i];
            const QVariant wert = werte.value(namen.value(i).toLower());
            const int typ = v.sqltype & ~1;
            v.sqlind = &anzeiger[size_t(i)];
            if (wert.isNull()) {
                anzeiger[size_t(i)] = -1;
                v.sqltype = short(typ + 1);
                puffer[size_t(i)] = QByteArray(v.sqllen + int(sizeof(short)), '\0');
                v.sqldata = puffer[size_t(i)].data();
                continue;
            }
            if (typ == SQL_BLOB) {
                const QByteArray bytes =
                    wert.metaType().id() == QMetaType::QByteArray ? wert.toByteArray() : wert.toString().toUtf8();
                isc_blob_handle blob = 0;
                isc_create_blob2(status, &m_db, &m_tr, &blob, &blobs[size_t(i)], 0, nullptr);
                Pruefen(status);
                for (qsizetype pos = 0; pos < bytes.size();) {
                    const unsigned short stueck = static_cast<unsigned short>(std::min<qsizetype>(bytes.size() - pos, 32768));
                    isc_put_segment(status, &blob, stueck, bytes.constData() + pos);
                    if (Fehlgeschlagen(status)) {
                        const QString meldung = Fehlertext(status);
                        isc_cancel_blob(status, &blob);
                        throw EDatenbankFehler(meldung);
                    }
                    pos += stueck;
                }
                isc_close_blob(status, &blob);
                Pruefen(status);
                v.sqltype = SQL_BLOB + 1;
                v.sqldata = reinterpret_cast<char*>(&blobs[size_t(i)]);
                continue;
            }
            const QByteArray t = wert.metaType().id() == QMetaType::QDateTime
                                     ? wert.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8()
                                     : wert.toString().toUtf8();
            if (typ != SQL_TEXT && typ != SQL_VARYING) {
                // A parameter of another type gets its value as text; the server converts it.
                v.sqlsubtype = 0;
                v.sqlscale = 0;
            }
            v.sqltype = SQL_VARYING + 1;
            v.sqllen = short(std::min<qsizetype>(t.size(), 32765));
            puffer[size_t(i)] = QByteArray(int(sizeof(short)) + v.sqllen, '\0');
            const short laenge = v.sqllen;
            std::memcpy(puffer[size_t(i)].data(), &laenge, sizeof laenge);
            std::memcpy(puffer[size_t(i)].data() + sizeof laenge, t.constData(), size_t(laenge));
            v.sqldata = puffer[size_t(i)].data();
        }
    }

    isc_dsql_execute(status, &m_tr, &stmt, SQL_DIALECT_V6, ein.get());
    if (Fehlgeschlagen(status)) {
        if (sperreBelegt(status))
            throw ESperreBelegt(Fehlertext(status));
        throw EDatenbankFehler(Fehlertext(status));
    }
    return geaenderteZeilen(stmt);
}

void TSperrfristTransaktion::Commit()
{
    if (!m_tr)
        return;
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_tr);
    if (Fehlgeschlagen(status)) {
        const QString text = Fehlertext(status);
        zuruecknehmen();
        throw EDatenbankFehler(text);
    }
}

void TSperrfristTransaktion::zuruecknehmen() noexcept
{
    if (!m_tr)
        return;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_tr);
    // A transaction whose attachment is gone ended with it.
    m_tr = 0;
}

int MitSperrfristAusfuehren(TIBDatabase& db, int sperrfristSekunden, const QString& sql,
                            const QMap<QString, QVariant>& parameter, const std::function<bool(int)>& annehmen)
{
    const qint64 fristMs = qint64(std::max(1, sperrfristSekunden)) * 1000;
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        const qint64 rest = fristMs - uhr.elapsed();
        TSperrfristTransaktion tr(db, int(std::max<qint64>(1, (rest + 999) / 1000)));
        try {
            const int zeilen = tr.Ausfuehren(sql, parameter);
            if (annehmen(zeilen))
                tr.Commit();
            return zeilen;
        } catch (const ESperreBelegt&) {
            if (uhr.elapsed() >= fristMs)
                throw;
        }
    }
}
