/*
 * Runs single statements through the Firebird client API in a write transaction whose lock wait is
 * bounded, so a statement meeting a locked row fails with ESperreBelegt instead of blocking
 * without end. TSperrfristTransaktion starts the transaction on the driver's handle, binds
 * parameters by lower-cased name, and rolls back on destruction unless it was committed; each
 * client call runs under a guard that carries the attachment's address and a time limit.
 * MitSperrfristAusfuehren repeats with a fresh transaction until the statement gets its lock or
 * the overall lock time is used up.
 */
#include "fbdirekt.h"

#include "datenbank.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>

using namespace FbDirekt;

namespace {

// The errors of a row lock that was not granted: the wait ran out, or the row was changed
// by a transaction that ended meanwhile.
bool sperreBelegt(const ISC_STATUS* status)
{
    // Any one of these codes counts as a busy lock; other failures are reported through Pruefen.
    return Enthaelt(status, isc_lock_timeout) || Enthaelt(status, isc_update_conflict) ||
           Enthaelt(status, isc_lock_conflict) || Enthaelt(status, isc_deadlock);
}

} // namespace

TSperrfristTransaktion::TSperrfristTransaktion(TIBDatabase& db, int sperrfristSekunden)
{
    db.Bereitstellen();
    const QSqlDatabase verbindung = db.Db();
    if (!verbindung.isOpen())
        throw EDatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    m_db = TreiberAnbindung(verbindung);
    if (!m_db)
        throw EDatenbankFehler(QStringLiteral("Die Verbindung gibt ihren Datenbankzugang nicht heraus."));
    // A statement may wait for the row lock as long as allowed, and then for its answer.
    m_adresse = db.DatabaseName;
    // Lock waits below one second count as one. With AntwortfristMs 5000 and 3 seconds of lock
    // wait, the guard allows 8000 ms.
    m_fristMs = db.AntwortfristMs + std::max(1, sperrfristSekunden) * 1000;

    ISC_STATUS_ARRAY status;
    {
        const auto w = wache();
        Starten(status, m_db, m_tr, SchreibTpb(std::max(1, sperrfristSekunden)));
    }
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
    // The keys are lower-cased for lookup by anweisung.Name(i); a parameter without an entry gets
    // a null QVariant and is bound as NULL.
    QMap<QString, QVariant> werte;
    for (auto it = parameter.cbegin(); it != parameter.cend(); ++it)
        werte.insert(it.key().toLower(), it.value());

    const auto w = wache();
    TAnweisung anweisung(m_db, m_tr, sql);
    for (int i = 0; i < anweisung.Parameterzahl(); ++i) {
        const QVariant wert = werte.value(anweisung.Name(i));
        if (wert.isNull()) {
            anweisung.Null(i);
        } else if (anweisung.IstBlob(i)) {
            anweisung.Blob(i, BlobSchreiben(m_db, m_tr,
                                            wert.metaType().id() == QMetaType::QByteArray ? wert.toByteArray()
                                                                                           : wert.toString().toUtf8()));
        } else {
            const QByteArray t = wert.metaType().id() == QMetaType::QDateTime
                                     ? wert.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8()
                                     : wert.toString().toUtf8();
            // Each non-blob value is bound as text, its declared length capped at 32765 bytes;
            // date-times are formatted with milliseconds beforehand.
            anweisung.AlsText(i, int(std::min<qsizetype>(t.size(), 32765)));
            anweisung.Text(i, t);
        }
    }

    ISC_STATUS_ARRAY status;
    anweisung.Ausfuehren(status, m_tr);
    if (Fehlgeschlagen(status)) {
        if (sperreBelegt(status))
            throw ESperreBelegt(Fehlertext(status));
        Pruefen(status);
    }
    return anweisung.GeaenderteZeilen();
}

void TSperrfristTransaktion::Commit()
{
    if (!m_tr)
        return;
    ISC_STATUS_ARRAY status;
    {
        const auto w = wache();
        Festschreiben(status, m_tr);
    }
    if (Fehlgeschlagen(status)) {
        // A failed commit is rolled back before FestschreibenPruefen reports it.
        zuruecknehmen();
        FestschreibenPruefen(status);
    }
}

void TSperrfristTransaktion::zuruecknehmen() noexcept
{
    // A transaction whose attachment is gone ended with it.
    if (!m_tr)
        return;
    const auto w = wache();
    Zuruecknehmen(m_tr);
}

Aufrufwache::TWache TSperrfristTransaktion::wache() const
{
    return Aufrufwache::TWache(m_db, m_adresse, m_fristMs);
}

int MitSperrfristAusfuehren(TIBDatabase& db, int sperrfristSekunden, const QString& sql,
                            const QMap<QString, QVariant>& parameter, const std::function<bool(int)>& annehmen)
{
    const qint64 fristMs = qint64(std::max(1, sperrfristSekunden)) * 1000;
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        const qint64 rest = fristMs - uhr.elapsed();
        // Each attempt gets the remaining time rounded up to whole seconds, at least 1: a 3000 ms
        // budget with 1200 ms spent leaves 1800 ms, giving 2 seconds.
        TSperrfristTransaktion tr(db, int(std::max<qint64>(1, (rest + 999) / 1000)));
        try {
            const int zeilen = tr.Ausfuehren(sql, parameter);
            // When annehmen rejects the row count, Commit is skipped and tr's destructor rolls the
            // statement back; the count is returned either way.
            if (annehmen(zeilen))
                tr.Commit();
            return zeilen;
        } catch (const ESperreBelegt&) {
            // A busy lock within the budget ends this transaction and loops to a new one; any
            // other error leaves at once.
            if (uhr.elapsed() >= fristMs)
                throw;
        }
    }
}
