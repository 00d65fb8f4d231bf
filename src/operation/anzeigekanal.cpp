#include "anzeigekanal.h"

#include "datenbank.h"
#include "fbdirekt.h"
#include "fehler.h"
#include "plattform.h"

#include <ibase.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace FbDirekt;

namespace {

// A UTF-8 text cut to at most n bytes, never inside a character.
QByteArray gekuerzt(QByteArray text, int n)
{
    if (text.size() <= n)
        return text;
    int ende = n;
    while (ende > 0 && (static_cast<unsigned char>(text[ende]) & 0xC0) == 0x80)
        --ende;
    text.truncate(ende);
    return text;
}

} // namespace

struct TAnzeigeKanal::TVerbindung {
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
};

struct TAnzeigeKanal::TAnweisung {
    isc_stmt_handle stmt = 0;
    QStringList namen; // the parameters' names, in order
    XSQLDA* ein = nullptr; // the parameters, all bound as text
    std::vector<std::vector<char>> puffer;
    std::vector<short> anzeiger;
    ~TAnweisung() { std::free(ein); }
};

TAnzeigeKanal::TAnzeigeKanal(const TIBDatabase& db, const QString& loeschen, const QString& einfuegen)
    : m_db(db), m_loeschen(loeschen), m_einfuegen(einfuegen)
{
}

TAnzeigeKanal::~TAnzeigeKanal()
{
    zuruecknehmen();
    m_anweisungen.clear();
    if (m_verbindung && m_verbindung->db) {
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &m_verbindung->db);
    }
}

bool TAnzeigeKanal::Offen() const
{
    return m_verbindung && m_verbindung->tr != 0;
}

void TAnzeigeKanal::verbinden()
{
    if (m_verbindung && m_verbindung->db)
        return;
    if (!m_db.Connected())
        throw EDatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    std::string dpb(1, char(isc_dpb_version1));
    const auto eintrag = [&dpb](char art, const QByteArray& wert) {
        dpb += art;
        dpb += char(wert.size());
        dpb.append(wert.constData(), size_t(wert.size()));
    };
    eintrag(char(isc_dpb_user_name), m_db.UserName.toUtf8());
    eintrag(char(isc_dpb_password), m_db.Password.toUtf8());
    eintrag(char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8"));
    auto verbindung = std::make_unique<TVerbindung>();
    ISC_STATUS_ARRAY status;
    const QByteArray adresse = m_db.DatabaseName.toUtf8();
    isc_attach_database(status, 0, adresse.constData(), &verbindung->db, short(dpb.size()), dpb.data());
    Pruefen(status);
    // The client library takes over SIGTERM and SIGINT when it attaches.
    Plattform::BeendenSignaleZurueckholen();
    m_anweisungen.clear();
    m_verbindung = std::move(verbindung);
}

void TAnzeigeKanal::Beginnen()
{
    if (Offen())
        return;
    verbinden();
    ISC_STATUS_ARRAY status;
    // Read committed: every step sees what the program's other connection committed.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_wait};
    isc_start_transaction(status, &m_verbindung->tr, 1, &m_verbindung->db, short(sizeof tpb), tpb);
    if (Fehlgeschlagen(status)) {
        // A broken attachment (the server was restarted): the next change connects anew.
        const QString text = Fehlertext(status);
        m_anweisungen.clear();
        isc_detach_database(status, &m_verbindung->db);
        m_verbindung.reset();
        throw EDatenbankFehler(text);
    }
}

TAnzeigeKanal::TAnweisung& TAnzeigeKanal::anweisung(const QString& sql)
{
    auto it = m_anweisungen.find(sql);
    if (it != m_anweisungen.end())
        return *it->second;
    auto a = std::make_unique<TAnweisung>();
    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, &m_verbindung->db, &a->stmt);
    Pruefen(status);
    QString positionell;
    a->namen = ParameterNamen(sql, &positionell);
    const QByteArray text = positionell.toUtf8();
    isc_dsql_prepare(status, &m_verbindung->tr, &a->stmt, 0, text.constData(), SQL_DIALECT_V6, nullptr);
    if (Fehlgeschlagen(status)) {
        const QString meldung = Fehlertext(status);
        isc_dsql_free_statement(status, &a->stmt, DSQL_drop);
        throw EDatenbankFehler(meldung);
    }
    XSQLDA kopf{};
    kopf.version = SQLDA_VERSION1;
    kopf.sqln = 1;
    isc_dsql_describe_bind(status, &a->stmt, SQLDA_VERSION1, &kopf);
    Pruefen(status);
    const int n = kopf.sqld;
    if (n > 0) {
        a->ein = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
        a->ein->version = SQLDA_VERSION1;
        a->ein->sqln = short(n);
        isc_dsql_describe_bind(status, &a->stmt, SQLDA_VERSION1, a->ein);
        Pruefen(status);
        a->puffer.resize(size_t(n));
        a->anzeiger.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            XSQLVAR& v = a->ein->sqlvar[i];
            const int typ = v.sqltype & ~1;
            if (typ != SQL_TEXT && typ != SQL_VARYING) {
                // A parameter of another type gets its value as text; the server converts it.
                v.sqllen = 64;
                v.sqlsubtype = 0;
            }
            v.sqltype = SQL_VARYING + 1;
            a->puffer[size_t(i)].assign(size_t(v.sqllen) + sizeof(short), 0);
            v.sqldata = a->puffer[size_t(i)].data();
            v.sqlind = &a->anzeiger[size_t(i)];
        }
    }
    ++m_vorbereitungen;
    return *m_anweisungen.emplace(sql, std::move(a)).first->second;
}

void TAnzeigeKanal::ausfuehren(TAnweisung& a, const std::map<QString, QString>& parameter)
{
    if (a.ein) {
        for (int i = 0; i < a.ein->sqld; ++i) {
            XSQLVAR& v = a.ein->sqlvar[i];
            const auto it = parameter.find(a.namen.value(i).toLower());
            const QString text = it == parameter.end() ? QString() : it->second;
            const QByteArray wert = gekuerzt(text.toUtf8(), v.sqllen);
            const short laenge = short(wert.size());
            std::memcpy(v.sqldata, &laenge, sizeof laenge);
            std::memcpy(v.sqldata + sizeof laenge, wert.constData(), size_t(wert.size()));
            *v.sqlind = 0;
        }
    }
    ISC_STATUS_ARRAY status;
    isc_dsql_execute(status, &m_verbindung->tr, &a.stmt, SQL_DIALECT_V6, a.ein);
    Pruefen(status);
}

void TAnzeigeKanal::ZeileLoeschen(const QString& flaeche)
{
    if (!Offen())
        throw EDatenbankFehler(QStringLiteral("Keine Änderung der Anzeige begonnen."));
    ausfuehren(anweisung(m_loeschen), {{QStringLiteral("flaeche"), flaeche}});
}

void TAnzeigeKanal::ParamText(const QString& name, const QString& wert)
{
    m_parameter[name.toLower()] = wert;
}

void TAnzeigeKanal::ZeileEinfuegen()
{
    if (!Offen())
        throw EDatenbankFehler(QStringLiteral("Keine Änderung der Anzeige begonnen."));
    ausfuehren(anweisung(m_einfuegen), m_parameter);
}

void TAnzeigeKanal::Schreiben(const QString& sql, const std::map<QString, QString>& parameter)
{
    if (!Offen())
        throw EDatenbankFehler(QStringLiteral("Keine Änderung der Anzeige begonnen."));
    std::map<QString, QString> klein;
    for (const auto& [name, wert] : parameter)
        klein[name.toLower()] = wert;
    ausfuehren(anweisung(sql), klein);
}

void TAnzeigeKanal::Prozedur(const QString& name)
{
    if (!Offen())
        throw EDatenbankFehler(QStringLiteral("Keine Änderung der Anzeige begonnen."));
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
            throw EDatenbankFehler(QStringLiteral("Ungültiger Prozedurname: %1").arg(name));
    // Run as it stands in the database now: a procedure changed or dropped while the
    // game screen is open takes effect at its next run (one round trip, as a prepared one).
    const QByteArray sql = (QStringLiteral("execute procedure ") + name).toUtf8();
    ISC_STATUS_ARRAY status;
    isc_dsql_execute_immediate(status, &m_verbindung->db, &m_verbindung->tr, 0, sql.constData(), SQL_DIALECT_V6,
                               nullptr);
    Pruefen(status);
}

void TAnzeigeKanal::Festschreiben()
{
    if (!Offen())
        return;
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_verbindung->tr);
    if (Fehlgeschlagen(status)) {
        const QString text = Fehlertext(status);
        zuruecknehmen();
        throw EDatenbankFehler(text);
    }
}

void TAnzeigeKanal::zuruecknehmen() noexcept
{
    if (!Offen())
        return;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_verbindung->tr);
    if (Fehlgeschlagen(status)) {
        // The attachment is gone; the next change connects anew.
        m_verbindung->tr = 0;
        m_anweisungen.clear();
        isc_detach_database(status, &m_verbindung->db);
        m_verbindung.reset();
    }
}

TAnzeigeKanal::TAenderung::~TAenderung()
{
    if (!m_kanal.Offen())
        return;
    try {
        m_kanal.Festschreiben();
    } catch (...) {
        m_kanal.zuruecknehmen();
    }
}
