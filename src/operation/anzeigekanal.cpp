#include "anzeigekanal.h"

#include "aufrufwache.h"
#include "datenbank.h"
#include "fbdirekt.h"
#include "fehler.h"
#include "plattform.h"

#include <ibase.h>

#include <algorithm>

using namespace FbDirekt;

struct TAnzeigeKanal::TVerbindung {
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
};

TAnzeigeKanal::TAnzeigeKanal(const TIBDatabase& db, const QString& loeschen, const QString& einfuegen)
    : m_db(db), m_loeschen(loeschen), m_einfuegen(einfuegen)
{
}

TAnzeigeKanal::~TAnzeigeKanal()
{
    zuruecknehmen();
    trennen(false);
}

void TAnzeigeKanal::trennen(bool verloren) noexcept
{
    if (!m_verbindung)
        return;
    {
        const auto w = wache();
        m_anweisungen.clear();
    }
    // A detach is never cut: it is made sure first that it needs no answer that may not come.
    Aufrufwache::VorDemTrennen(m_verbindung->db, m_db.DatabaseName, m_db.AntwortfristMs, verloren);
    Trennen(m_verbindung->db);
    m_verbindung.reset();
}

Aufrufwache::TWache TAnzeigeKanal::wache() const
{
    return Aufrufwache::TWache(m_verbindung ? m_verbindung->db : 0, m_db.DatabaseName, m_db.AntwortfristMs);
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
    // Attached on the caller's thread only when the server answers.
    QString fehler;
    if (!Aufrufwache::AnmeldungMoeglich(m_db.DatabaseName, m_db.UserName, m_db.Password, m_db.AntwortfristMs,
                                        &fehler) &&
        !Aufrufwache::Antwortet(m_db.DatabaseName))
        throw EVerbindungVerloren(fehler);
    auto verbindung = std::make_unique<TVerbindung>();
    Verbinden(verbindung->db, m_db.DatabaseName, m_db.UserName, m_db.Password,
              std::max(1, (m_db.AntwortfristMs + 999) / 1000));
    // The client library takes over SIGTERM and SIGINT when it attaches.
    Plattform::BeendenSignaleZurueckholen();
    Aufrufwache::Angemeldet(verbindung->db, m_db.DatabaseName, m_db.AntwortfristMs);
    m_anweisungen.clear();
    m_verbindung = std::move(verbindung);
    ++m_anmeldungen;
}

void TAnzeigeKanal::Beginnen()
{
    if (Offen())
        return;
    // Read committed: every step sees what the program's other connection committed.
    static const QByteArray tpb = SchreibTpb();
    for (int versuch = 0;; ++versuch) {
        const bool bestand = m_verbindung && m_verbindung->db;
        verbinden();
        ISC_STATUS_ARRAY status;
        bool abgebrochen = false;
        {
            const auto w = wache();
            Starten(status, m_verbindung->db, m_verbindung->tr, tpb);
            if (!Fehlgeschlagen(status))
                return;
            abgebrochen = w.Abgebrochen();
        }
        // A broken attachment (the server was restarted) is let go.
        trennen(abgebrochen || VerbindungVerloren(status));
        // Nothing of the change has run yet: when the attachment was an old one, the
        // change begins once more on a new one.
        if (versuch > 0 || !bestand || !VerbindungVerloren(status))
            Pruefen(status);
    }
}

TAnweisung& TAnzeigeKanal::anweisung(const QString& sql)
{
    auto it = m_anweisungen.find(sql);
    if (it != m_anweisungen.end())
        return *it->second;
    // Every parameter a text, in a buffer of its own kept with the statement.
    const auto w = wache();
    auto a = std::make_unique<TAnweisung>(m_verbindung->db, m_verbindung->tr, sql);
    for (int i = 0; i < a->Parameterzahl(); ++i)
        a->AlsText(i);
    ++m_vorbereitungen;
    return *m_anweisungen.emplace(sql, std::move(a)).first->second;
}

void TAnzeigeKanal::ausfuehren(TAnweisung& a, const std::map<QString, QString>& parameter)
{
    for (int i = 0; i < a.Parameterzahl(); ++i) {
        const auto it = parameter.find(a.Name(i));
        a.Text(i, it == parameter.end() ? QByteArray() : it->second.toUtf8());
    }
    ISC_STATUS_ARRAY status;
    {
        const auto w = wache();
        a.Ausfuehren(status, m_verbindung->tr);
    }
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
    {
        const auto w = wache();
        isc_dsql_execute_immediate(status, &m_verbindung->db, &m_verbindung->tr, 0, sql.constData(), SQL_DIALECT_V6,
                                   nullptr);
    }
    Pruefen(status);
}

void TAnzeigeKanal::Festschreiben()
{
    if (!Offen())
        return;
    ISC_STATUS_ARRAY status;
    {
        const auto w = wache();
        FbDirekt::Festschreiben(status, m_verbindung->tr);
    }
    if (Fehlgeschlagen(status)) {
        zuruecknehmen();
        FestschreibenPruefen(status);
    }
}

void TAnzeigeKanal::zuruecknehmen() noexcept
{
    if (!Offen())
        return;
    {
        const auto w = wache();
        if (FbDirekt::Zuruecknehmen(m_verbindung->tr))
            return;
    }
    // The attachment is gone; the next change connects anew.
    trennen(true);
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
