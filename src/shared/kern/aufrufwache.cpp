#include "aufrufwache.h"

#include "fbklient.h"
#include "plattform.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Aufrufwache {

namespace {

using Uhr = std::chrono::steady_clock;

std::int64_t jetzt()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Uhr::now().time_since_epoch()).count();
}

std::int64_t inMs(int ms)
{
    return std::int64_t(std::max(ms, 1)) * 1000000;
}

struct TServer {
    bool markiert = false;
    bool probeLaeuft = false;
    QString benutzer;
    QString passwort;
    int fristMs = StandardFristMs;
};

// The connections of the attachments made on the callers' threads, by handle (the client
// library never hands out a handle number twice in a process).
class TVerbindungen {
public:
    static TVerbindungen& Sie()
    {
        static TVerbindungen* v = new TVerbindungen; // never destroyed, like the watchdog
        return *v;
    }
    void Merken(isc_db_handle db, const Plattform::TSocket& s)
    {
        std::lock_guard<std::mutex> l(m_m);
        m_sockets[db] = s;
    }
    void Vergessen(isc_db_handle db)
    {
        std::lock_guard<std::mutex> l(m_m);
        m_sockets.erase(db);
    }
    Plattform::TSocket Socket(isc_db_handle db)
    {
        std::lock_guard<std::mutex> l(m_m);
        const auto it = m_sockets.find(db);
        return it == m_sockets.end() ? Plattform::TSocket{} : it->second;
    }
    // Ends the connection of the attachment; false when it is not known. Known, it is never
    // closed from here: ended already (a second guard of the same call) or closed by its
    // owner meanwhile, nothing waits on it any more.
    bool Beenden(isc_db_handle db)
    {
        std::lock_guard<std::mutex> l(m_m);
        const auto it = m_sockets.find(db);
        if (it == m_sockets.end())
            return false;
        Plattform::SocketBeenden(it->second);
        return true;
    }

private:
    std::mutex m_m;
    std::map<isc_db_handle, Plattform::TSocket> m_sockets;
};

// One attachment that only tries whether the server answers, let go at once; the reason of
// a failure into `fehler`. A server that accepts but does not answer is given up after
// fristMs (rounded up to whole seconds).
bool probeAnmelden(const QString& adresse, const QString& benutzer, const QString& passwort, int fristMs,
                   QString* fehler)
{
    isc_db_handle db = 0;
    bool ok = false;
    try {
        FbDirekt::Verbinden(db, adresse, benutzer, passwort, std::max(1, (fristMs + 999) / 1000));
        ok = true;
    } catch (const TFehler& e) {
        if (fehler)
            *fehler = e.Text();
    }
    // The client library takes over SIGTERM and SIGINT when it attaches.
    Plattform::BeendenSignaleZurueckholen();
    FbDirekt::Trennen(db);
    return ok;
}

} // namespace

struct TWache::TEintrag {
    isc_db_handle db = 0;
    std::string adresse;
    std::int64_t fristNs = 0;
    std::atomic<std::int64_t> ende{0}; // when the call is cut, unless there is progress
    std::atomic<bool> abgebrochen{false};
    bool angehalten = false; // under the watchdog's lock: never cut meanwhile
};

namespace {

// The watchdog: one thread for the process, started with the first guard. It is never
// stopped (it waits while no call runs) and lives as long as the process.
class TWaechter {
public:
    static TWaechter& Er()
    {
        static TWaechter* w = new TWaechter; // never destroyed: its thread may be waiting
        return *w;
    }

    void Eintragen(TWache::TEintrag* e)
    {
        std::lock_guard<std::mutex> l(m_m);
        if (istMarkiert(e->adresse))
            e->ende = 0; // cut at once: the server does not answer
        m_eintraege.push_back(e);
        if (!m_faden.joinable())
            m_faden = std::thread([this] { laufen(); });
        // The watchdog is woken only when it would wake too late: most calls end long before
        // the time it waits for already.
        if (e->ende < m_warteBis)
            m_cv.notify_one();
    }

    void Austragen(TWache::TEintrag* e)
    {
        std::lock_guard<std::mutex> l(m_m);
        m_eintraege.erase(std::remove(m_eintraege.begin(), m_eintraege.end(), e), m_eintraege.end());
    }

    bool Markiert(const std::string& adresse)
    {
        std::lock_guard<std::mutex> l(m_m);
        return istMarkiert(adresse);
    }

    // Keeps the credentials of the address; false (and the reason) while it is marked.
    bool Vormerken(const std::string& adresse, const QString& benutzer, const QString& passwort, int fristMs)
    {
        std::lock_guard<std::mutex> l(m_m);
        TServer& s = m_server[adresse];
        s.benutzer = benutzer;
        s.passwort = passwort;
        s.fristMs = fristMs;
        return !s.markiert;
    }

    void Markieren(const std::string& adresse)
    {
        std::lock_guard<std::mutex> l(m_m);
        markieren(adresse);
    }

    // Stops or restarts the time of a guard, under the lock, so that no mark comes between.
    void Anhalten(TWache::TEintrag* e, bool an)
    {
        std::lock_guard<std::mutex> l(m_m);
        e->angehalten = an;
        if (e->abgebrochen)
            return;
        if (an)
            e->ende = INT64_MAX;
        else if (istMarkiert(e->adresse))
            e->ende = 0;
        else
            e->ende = jetzt() + e->fristNs;
        if (e->ende < m_warteBis)
            m_cv.notify_one();
    }

    int Abbrueche()
    {
        std::lock_guard<std::mutex> l(m_m);
        return m_abbrueche;
    }

private:
    bool istMarkiert(const std::string& adresse) const
    {
        const auto it = m_server.find(adresse);
        return it != m_server.end() && it->second.markiert;
    }

    // Under the lock.
    void markieren(const std::string& adresse)
    {
        TServer& s = m_server[adresse];
        s.markiert = true;
        // Calls to it that run now get no answer either.
        for (TWache::TEintrag* e : m_eintraege)
            if (e->adresse == adresse && !e->angehalten)
                e->ende = 0;
        m_cv.notify_one();
        if (s.probeLaeuft || s.benutzer.isEmpty())
            return;
        s.probeLaeuft = true;
        std::thread([this, adresse, benutzer = s.benutzer, passwort = s.passwort, frist = s.fristMs] {
            proben(adresse, benutzer, passwort, frist);
        }).detach();
    }

    // Attaches until the server answers; then the mark goes.
    void proben(const std::string& adresse, const QString& benutzer, const QString& passwort, int fristMs)
    {
        for (;;) {
            const bool ok = probeAnmelden(QString::fromStdString(adresse), benutzer, passwort, fristMs, nullptr);
            {
                std::lock_guard<std::mutex> l(m_m);
                TServer& s = m_server[adresse];
                if (ok || !s.markiert) {
                    s.markiert = false;
                    s.probeLaeuft = false;
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(ProbeAbstandMs));
        }
    }

    void laufen()
    {
        std::unique_lock<std::mutex> l(m_m);
        for (;;) {
            const std::int64_t nun = jetzt();
            std::int64_t naechstes = INT64_MAX;
            for (TWache::TEintrag* e : m_eintraege) {
                if (e->abgebrochen)
                    continue;
                const std::int64_t ende = e->ende;
                if (ende > nun || e->angehalten) {
                    naechstes = std::min(naechstes, ende);
                    continue;
                }
                // No answer in time: the connection is ended under the call, which then
                // returns with a network error. The guard's owner is inside the call, so
                // the handle stands while this runs under the lock.
                if (!TVerbindungen::Sie().Beenden(e->db)) {
                    ISC_STATUS_ARRAY status;
                    isc_db_handle db = e->db;
                    fb_cancel_operation(status, &db, fb_cancel_abort);
                }
                e->abgebrochen = true;
                ++m_abbrueche;
                markieren(e->adresse);
            }
            m_warteBis = naechstes;
            if (naechstes == INT64_MAX)
                m_cv.wait(l);
            else
                m_cv.wait_for(l, std::chrono::nanoseconds(naechstes - nun));
            m_warteBis = 0; // awake: every new guard is seen at the next round
        }
    }

    std::mutex m_m;
    std::condition_variable m_cv;
    std::vector<TWache::TEintrag*> m_eintraege;
    std::map<std::string, TServer> m_server;
    std::thread m_faden;
    std::int64_t m_warteBis = 0; // the time the watchdog waits until; 0 while it is awake
    int m_abbrueche = 0;
};

} // namespace

TWache::TWache(isc_db_handle db, const QString& adresse, int fristMs)
{
    if (!db)
        return;
    m_eintrag = std::make_unique<TEintrag>();
    m_eintrag->db = db;
    m_eintrag->adresse = adresse.toStdString();
    m_eintrag->fristNs = inMs(fristMs);
    m_eintrag->ende = jetzt() + m_eintrag->fristNs;
    TWaechter::Er().Eintragen(m_eintrag.get());
}

TWache::~TWache()
{
    if (m_eintrag)
        TWaechter::Er().Austragen(m_eintrag.get());
}

void TWache::Weiter()
{
    if (!m_eintrag)
        return;
    if (m_eintrag->angehalten) {
        TWaechter::Er().Anhalten(m_eintrag.get(), false);
        return;
    }
    // A cut stays cut; a mark that came meanwhile keeps its "at once".
    const std::int64_t ende = m_eintrag->ende;
    if (ende != 0)
        m_eintrag->ende = jetzt() + m_eintrag->fristNs;
}

void TWache::Anhalten()
{
    if (m_eintrag)
        TWaechter::Er().Anhalten(m_eintrag.get(), true);
}

bool TWache::Abgebrochen() const
{
    return m_eintrag && m_eintrag->abgebrochen;
}

bool Antwortet(const QString& adresse)
{
    return !TWaechter::Er().Markiert(adresse.toStdString());
}

namespace {

// One probe attachment, shared with its thread, which may outlive the wait for it.
struct TProbe {
    std::mutex m;
    std::condition_variable cv;
    bool fertig = false;
    bool ok = false;
    QString fehler;
};

} // namespace

bool AnmeldungMoeglich(const QString& adresse, const QString& benutzer, const QString& passwort, int fristMs,
                       QString* fehler)
{
    const std::string a = adresse.toStdString();
    if (!TWaechter::Er().Vormerken(a, benutzer, passwort, fristMs)) {
        if (fehler)
            *fehler = Texte::AntwortetNicht;
        return false;
    }
    auto probe = std::make_shared<TProbe>();
    std::thread([probe, adresse, benutzer, passwort, fristMs] {
        QString text;
        const bool ok = probeAnmelden(adresse, benutzer, passwort, fristMs, &text);
        std::lock_guard<std::mutex> l(probe->m);
        probe->fertig = true;
        probe->ok = ok;
        probe->fehler = text;
        probe->cv.notify_one();
    }).detach();

    std::unique_lock<std::mutex> l(probe->m);
    if (!probe->cv.wait_for(l, std::chrono::milliseconds(std::max(fristMs, 1)), [&] { return probe->fertig; })) {
        l.unlock();
        TWaechter::Er().Markieren(a);
        if (fehler)
            *fehler = Texte::AntwortetNicht;
        return false;
    }
    if (!probe->ok && fehler)
        *fehler = probe->fehler;
    return probe->ok;
}

namespace {

// The port of the server in an address as given to attach ("host/port:file",
// "host:file", "inet://host:port/file"); -1 when it does not name one plainly.
int serverPort(const QString& adresse)
{
    static const QRegularExpression url(QStringLiteral("^inet[46]?://(\\[[^\\]]*\\]|[^/:]+)(?::(\\d+))?/"));
    static const QRegularExpression klassisch(QStringLiteral("^(\\[[^\\]]*\\]|[^/:\\[]{2,})(?:/(\\d+))?:"));
    for (const QRegularExpression* form : {&url, &klassisch}) {
        const QRegularExpressionMatch m = form->match(adresse);
        if (m.hasMatch())
            return m.captured(2).isEmpty() ? 3050 : m.captured(2).toInt();
    }
    return -1;
}

// Runs `sql` on the attachment in a transaction of its own (parameters `tpb`) under a guard
// and commits it; the first row into `zeile`, when one is asked for. False when anything
// failed, or the call was cut.
bool einmalAusfuehren(isc_db_handle db, const QString& adresse, int fristMs, const QByteArray& tpb,
                      const QString& sql, QSqlRecord* zeile)
{
    const TWache wache(db, adresse, fristMs);
    isc_tr_handle tr = 0;
    ISC_STATUS_ARRAY status;
    FbDirekt::Starten(status, db, tr, tpb);
    if (FbDirekt::Fehlgeschlagen(status))
        return false;
    bool ok = false;
    try {
        FbDirekt::TAnweisung anweisung(db, tr, sql);
        anweisung.Ausfuehren(status, tr);
        ok = !FbDirekt::Fehlgeschlagen(status);
        if (ok && zeile) {
            *zeile = anweisung.Felder();
            ok = anweisung.Holen(status, db, tr, *zeile);
            anweisung.Schliessen();
        }
    } catch (const TFehler&) {
        ok = false;
    }
    if (ok) {
        FbDirekt::Festschreiben(status, tr);
        ok = !FbDirekt::Fehlgeschlagen(status);
    }
    if (tr)
        FbDirekt::Zuruecknehmen(tr);
    return ok && !wache.Abgebrochen();
}

} // namespace

qint64 Angemeldet(isc_db_handle db, const QString& adresse, int fristMs)
{
    if (!db)
        return 0;
    TVerbindungen::Sie().Vergessen(db);
    QSqlRecord zeile;
    if (!einmalAusfuehren(db, adresse, fristMs, FbDirekt::LeseTpb(),
                          QStringLiteral("select rdb$get_context('SYSTEM', 'CLIENT_ADDRESS'), current_connection "
                                         "from rdb$database"),
                          &zeile))
        return 0;
    const qint64 nummer = zeile.value(1).toLongLong();
    // "127.0.0.1/54321": the client end of the connection as the server sees it.
    const QString ende = zeile.value(0).toString();
    const int trenner = ende.lastIndexOf(QLatin1Char('/'));
    bool zahl = false;
    const int port = trenner > 0 ? ende.mid(trenner + 1).toInt(&zahl) : 0;
    if (zahl && port > 0) {
        const Plattform::TSocket s = Plattform::VerbundenerSocket(ende.left(trenner), port, serverPort(adresse));
        if (s.fd >= 0)
            TVerbindungen::Sie().Merken(db, s);
    }
    return nummer;
}

bool AnbindungBeendet(isc_db_handle db, const QString& adresse, qint64 nummer, int fristMs)
{
    const QString n = QString::number(nummer);
    const QString zaehlen = QStringLiteral("select count(*) from mon$attachments where mon$attachment_id = ") + n;
    for (int runde = 0; runde < 2; ++runde) {
        const auto ende = Uhr::now() + std::chrono::milliseconds(std::max(fristMs, 1));
        for (;;) {
            QSqlRecord zeile;
            if (!einmalAusfuehren(db, adresse, fristMs, FbDirekt::LeseTpb(), zaehlen, &zeile))
                return false;
            if (zeile.value(0).toInt() == 0)
                return true;
            if (Uhr::now() >= ende)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Still at work on the server: ended there, which rolls back what it has not
        // committed yet.
        if (runde == 0 &&
            !einmalAusfuehren(db, adresse, fristMs, FbDirekt::SchreibTpb(),
                              QStringLiteral("delete from mon$attachments where mon$attachment_id = ") + n, nullptr))
            return false;
    }
    return false;
}

Plattform::TSocket Verbindung(isc_db_handle db)
{
    return TVerbindungen::Sie().Socket(db);
}

bool VorDemTrennen(isc_db_handle db, const QString& adresse, int fristMs, bool verloren)
{
    if (!db)
        return true;
    bool antwortet = false;
    if (!verloren && Antwortet(adresse)) {
        const TWache wache(db, adresse, fristMs);
        const char frage[] = {isc_info_attachment_id, isc_info_end};
        char antwort[32];
        ISC_STATUS_ARRAY status;
        isc_database_info(status, &db, short(sizeof frage), frage, short(sizeof antwort), antwort);
        antwortet = !FbDirekt::Fehlgeschlagen(status) && !wache.Abgebrochen();
    }
    if (!antwortet)
        Kappen(db); // forgets its connection too
    else
        TVerbindungen::Sie().Vergessen(db);
    return antwortet;
}

void Kappen(isc_db_handle db)
{
    if (!db)
        return;
    // On the thread that uses the attachment, nothing else works on it: safe.
    TVerbindungen::Sie().Vergessen(db);
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &db, fb_cancel_abort);
}

int Abbrueche()
{
    return TWaechter::Er().Abbrueche();
}

} // namespace Aufrufwache
