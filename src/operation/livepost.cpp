/*
 * Posts live documents with libcurl on one worker thread per poster and routes each outcome to the
 * game screen's status line or to a window. Senden stores the newest job under the mutex and wakes
 * the worker. The worker copies the job and the settings, checks reachability, posts, and then
 * queues the outcome to the poster's thread. Beenden stops this chain in a fixed order: it waits,
 * marks the end, breaks the transfer off and joins the worker. The `LiveMeldung` functions keep a
 * session number for the open screen in main-thread globals, so that a late outcome can tell
 * whether its screen is still there.
 */
#include "livepost.h"

#include "adressen.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"
#include "livedokument.h"
#include "ping.h"
#include "plattform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Takes the answer's body and throws it away. Returning the full size tells libcurl that
// everything was taken; a smaller count would end the transfer with a write error.
size_t verwerfen(char*, size_t groesse, size_t anzahl, void*)
{
    return groesse * anzahl;
}

// Made by Programm and deleted by its post routine; the program has no other owner for it.
TLivePost* g_programm = nullptr;

void programmPostEnden()
{
    delete g_programm;
    g_programm = nullptr;
}

} // namespace

// The worker and the callers share this state. All plain fields are read and written only under
// `m`. The two atomics are read without the lock: `abbrechen` by the transfer's poll, `posts` by
// Posts.
struct TLivePost::Innen {
    struct Auftrag {
        QString Url;
        QByteArray Dokument;
        Fertig Meldung;
    };

    mutable std::mutex m;
    std::condition_variable cv;
    // Holds at most one job. A newer Senden overwrites it, and the older job's Fertig is dropped
    // without a call.
    std::optional<Auftrag> wartend;
    bool laeuft = false;
    // Raised before an outcome is queued and lowered when it runs or is dropped, so Frei stays
    // false until every outcome has been handed over.
    int ausstehend = 0;     // outcomes queued to the main thread, not yet delivered
    bool ende = false;
    bool beendet = false;
    std::atomic<bool> abbrechen{false};
    std::atomic<int> posts{0};
    TLiveZeiten zeiten;
    std::function<bool()> erreichbar;
    std::thread arbeiter;
};

// The global libcurl set-up runs before any easy or multi handle is made. The default reachability
// test is set here, and SetzeErreichbar can replace it.
TLivePost::TLivePost(QObject* parent) : QObject(parent), d(std::make_unique<Innen>())
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    d->erreichbar = [] {
        // As the data module's reachability test: the reachability server, one echo.
        return Ping::EchoName(Adressen::PingServerName(), 1000) > 0;
    };
}

TLivePost::~TLivePost()
{
    Beenden(0);
}

TLivePost& TLivePost::Programm()
{
    if (!g_programm) {
        g_programm = new TLivePost;
        // Ends with the application object, after its event loop: a last post gets two
        // seconds to arrive.
        qAddPostRoutine([] {
            // Beenden(2000) joins the worker, so the destructor's own Beenden(0), run by the
            // delete, finds no thread left to join.
            if (g_programm)
                g_programm->Beenden(2000);
            programmPostEnden();
        });
    }
    return *g_programm;
}

QString TLivePost::Adresse(const QString& url)
{
    QString a = url.trimmed();
    if (a.isEmpty())
        return a;
    if (!a.contains(QLatin1String("://")))
        a.prepend(QLatin1String("http://"));
    if (a.endsWith(QLatin1Char('/')))
        a.chop(1);
    return a;
}

namespace {

// How a transfer ended.
struct TLauf {
    CURLcode Code = CURLE_OK;
    bool Abgebrochen = false;
    QString Zeitfehler; // the answer did not come in time after connecting
};

// Runs the transfer of `c` to its end: the connection must stand within VerbindenMs, and
// from then on the whole answer must come within LesenMs. libcurl's own time-out counts
// from the start of the transfer, so that the two would add up; it stays only as an outer
// bound. `abbrechen` (may be null) is polled and breaks the transfer off.
TLauf laufen(CURL* c, const TLiveZeiten& zeiten, const std::function<bool()>& abbrechen)
{
    // The connect limit applies as set. The total limit is only an outer bound, 3000 + 30000 =
    // 33000 ms with the defaults, because the read limit is enforced by the loop below.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(zeiten.VerbindenMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(zeiten.VerbindenMs) + zeiten.LesenMs);
    TLauf lauf;
    // The multi interface lets this loop call `abbrechen` and check its own read deadline between
    // short waits, which a blocking easy perform would not allow.
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, c);
    QElapsedTimer uhr;
    uhr.start();
    // Stays -1 until the connection stands. From then on the read deadline is `verbunden` +
    // LesenMs, measured from the start of this loop.
    qint64 verbunden = -1; // ms from the start until the request could go out
    for (;;) {
        int laufend = 0;
        curl_multi_perform(multi, &laufend);
        if (laufend == 0)
            break;
        if (abbrechen && abbrechen()) {
            lauf.Abgebrochen = true;
            break;
        }
        if (verbunden < 0) {
            curl_off_t vorher = 0;
            // The pre-transfer time is in microseconds and stays 0 while the connection is not yet
            // up. Example: 120000 µs gives 120 ms, so with LesenMs 30000 the answer must be
            // complete 30120 ms after the start.
            if (curl_easy_getinfo(c, CURLINFO_PRETRANSFER_TIME_T, &vorher) == CURLE_OK && vorher > 0)
                verbunden = std::min<qint64>(vorher / 1000, uhr.elapsed());
        }
        // Waits at most 20 ms per round, so an abort request is noticed within about that long.
        // Close to the deadline the wait shrinks to the remaining time, for example 7 ms when 7
        // are left.
        int warten = 20;
        if (verbunden >= 0) {
            const qint64 rest = verbunden + zeiten.LesenMs - uhr.elapsed();
            if (rest <= 0) {
                lauf.Zeitfehler = QStringLiteral("Operation timed out after %1 milliseconds without an answer")
                                      .arg(uhr.elapsed());
                break;
            }
            warten = static_cast<int>(std::min<qint64>(warten, rest));
        }
        curl_multi_poll(multi, nullptr, 0, warten, nullptr);
    }
    // The result is read only when the transfer ended by itself. After an abort or the loop's own
    // time-out, the handle is taken out while the transfer is still unfinished, and `Code` keeps
    // CURLE_OK.
    if (!lauf.Abgebrochen && lauf.Zeitfehler.isEmpty()) {
        int rest = 0;
        while (CURLMsg* nachricht = curl_multi_info_read(multi, &rest))
            if (nachricht->msg == CURLMSG_DONE)
                lauf.Code = nachricht->data.result;
    }
    curl_multi_remove_handle(multi, c);
    curl_multi_cleanup(multi);
    return lauf;
}

} // namespace

// Builds one easy handle for a POST, runs it through `laufen` and maps the end to an Art. The
// checks go in this order: abort, the loop's own time-out, a libcurl failure, and last the status,
// where only 200 counts as sent.
TLiveErgebnis TLivePost::Uebertragen(const QString& url, const QByteArray& dokument, const TLiveZeiten& zeiten,
                                     const std::function<bool()>& abbrechen)
{
    TLiveErgebnis e;
    const QByteArray adresse = Adresse(url).toUtf8();
    const QByteArray ca = zeiten.CaDatei.toLocal8Bit();
    // libcurl writes its detailed message into this buffer. It lives on the stack until after the
    // handle's cleanup, so it outlasts every write into it.
    char fehler[CURL_ERROR_SIZE] = {};

    CURL* c = curl_easy_init();
    curl_slist* kopf = curl_slist_append(nullptr, "Content-Type: application/xml");
    // The whole document at once, without waiting for a "100 Continue".
    kopf = curl_slist_append(kopf, "Expect:");
    curl_easy_setopt(c, CURLOPT_URL, adresse.constData());
    // Any other scheme in the address fails the transfer instead of being used.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps only this pointer and does not copy the data. The document therefore has to
    // stay alive until `laufen` returns, and the const reference parameter makes sure it does.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, dokument.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(dokument.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, kopf);
    // This sets TLS 1.2 as the lowest version the handshake may use.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // Keeps libcurl from using signals for its time-outs, which is needed when transfers run on a
    // worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, verwerfen);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehler);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());

    const TLauf lauf = laufen(c, zeiten, abbrechen);
    long status = 0;
    // The status is read before cleanup and stays 0 when no answer arrived.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);
    // The header list is freed only after the handle that refers to it is gone.
    curl_slist_free_all(kopf);

    if (lauf.Abgebrochen) {
        e.Ergebnis = TLiveErgebnis::Art::Abgebrochen;
    } else if (!lauf.Zeitfehler.isEmpty()) {
        e.Ergebnis = TLiveErgebnis::Art::Fehler;
        e.Fehlertext = lauf.Zeitfehler;
    } else if (lauf.Code != CURLE_OK) {
        e.Ergebnis = TLiveErgebnis::Art::Fehler;
        // libcurl's detailed message is used when it wrote one, else the generic text for the
        // code.
        e.Fehlertext = QString::fromUtf8(fehler[0] ? fehler : curl_easy_strerror(lauf.Code));
    } else {
        e.Status = status;
        // Example: an answer of 201 becomes Status with Status 201; only 200 gives Gesendet.
        e.Ergebnis = status == 200 ? TLiveErgebnis::Art::Gesendet : TLiveErgebnis::Art::Status;
    }
    return e;
}

namespace {
// Runs once for each header line. With an interim "100 Continue" or a redirect, several status
// lines arrive, and each overwrites the last. Example: "HTTP/1.1 404 Not Found\r\n" leaves "Not
// Found".
size_t statuszeile(char* p, size_t groesse, size_t anzahl, void* ziel)
{
    const QByteArray zeile(p, static_cast<qsizetype>(groesse * anzahl));
    // "HTTP/1.1 200 OK": the text after the code; the last status line counts.
    if (zeile.startsWith("HTTP/")) {
        const QList<QByteArray> teile = zeile.trimmed().split(' ');
        *static_cast<QByteArray*>(ziel) = teile.mid(2).join(' ');
    }
    return groesse * anzahl;
}
} // namespace

// Unlike Uebertragen, it does not run the address through Adresse, and it cannot be broken off.
QString TLivePost::Pruefen(const QString& url, const TLiveZeiten& zeiten)
{
    const QByteArray adresse = url.toUtf8();
    const QByteArray ca = zeiten.CaDatei.toLocal8Bit();
    char fehler[CURL_ERROR_SIZE] = {};
    QByteArray grund;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, adresse.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // No body makes the request a HEAD.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    // Forces HTTP/1.1 because its status line carries a reason phrase for `statuszeile` to keep.
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, statuszeile);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &grund);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehler);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    const TLauf lauf = laufen(c, zeiten, {});
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);
    // Abgebrochen cannot occur here, because no abort function is passed in.
    if (!lauf.Zeitfehler.isEmpty())
        return lauf.Zeitfehler;
    if (lauf.Code != CURLE_OK)
        return QString::fromUtf8(fehler[0] ? fehler : curl_easy_strerror(lauf.Code));
    // Example: "404  Not Found", with two blanks between the code and the text.
    return QString::number(status) + QStringLiteral("  ") + QString::fromUtf8(grund);
}

// After Beenden, a document is dropped without a call to `fertig`. The worker starts at the first
// Senden and serves every later one.
void TLivePost::Senden(const QString& url, const QByteArray& dokument, Fertig fertig)
{
    std::lock_guard<std::mutex> sperre(d->m);
    if (d->ende)
        return;
    d->wartend = Innen::Auftrag{url, dokument, std::move(fertig)};
    if (!d->arbeiter.joinable()) {
        // The thread captures `this`. Beenden joins it, which must happen before `d` is destroyed.
        d->arbeiter = std::thread([this] {
            Plattform::FadenBenennen(Fadenname);
            for (;;) {
                Innen::Auftrag auftrag;
                TLiveZeiten zeiten;
                std::function<bool()> erreichbar;
                {
                    std::unique_lock<std::mutex> sperre(d->m);
                    d->cv.wait(sperre, [this] { return d->ende || d->wartend.has_value(); });
                    if (d->ende)
                        return;
                    // The settings are copied under the lock, so a SetzeZeiten during a transfer
                    // takes effect only with the next job.
                    auftrag = std::move(*d->wartend);
                    d->wartend.reset();
                    d->laeuft = true;
                    zeiten = d->zeiten;
                    erreichbar = d->erreichbar;
                }
                TLiveErgebnis e;
                // The reachability test runs outside the lock, so a slow ping does not block
                // Senden or Frei on the main thread.
                if (erreichbar && !erreichbar()) {
                    e.Ergebnis = TLiveErgebnis::Art::KeinNetz;
                } else if (Adresse(auftrag.Url).isEmpty()) {
                    e.Ergebnis = TLiveErgebnis::Art::KeineAdresse;
                } else {
                    ++d->posts;
                    e = Uebertragen(auftrag.Url, auftrag.Dokument, zeiten, [this] { return d->abbrechen.load(); });
                }
                {
                    std::lock_guard<std::mutex> sperre(d->m);
                    d->laeuft = false;
                    // `ausstehend` goes up in the same lock that clears `laeuft`, so Frei never
                    // sees a moment with neither set while an outcome is still on its way.
                    ++d->ausstehend;
                }
                Fertig meldung = std::move(auftrag.Meldung);
                // With the poster as the context object, the lambda runs queued on the thread the
                // poster lives in, not on the worker.
                QMetaObject::invokeMethod(
                    this,
                    [this, e, meldung] {
                        {
                            // The count is lowered even when the outcome is dropped, so that Frei
                            // and WarteBisFrei can still finish after Beenden.
                            std::lock_guard<std::mutex> sperre(d->m);
                            --d->ausstehend;
                            if (d->beendet)
                                return;
                        }
                        if (meldung)
                            meldung(e);
                    },
                    Qt::QueuedConnection);
                // Wakes Beenden's grace wait, which is waiting for `laeuft` and `wartend` to
                // clear.
                d->cv.notify_all();
            }
        });
    }
    d->cv.notify_all();
}

void TLivePost::SetzeZeiten(const TLiveZeiten& zeiten)
{
    std::lock_guard<std::mutex> sperre(d->m);
    d->zeiten = zeiten;
}

TLiveZeiten TLivePost::Zeiten() const
{
    std::lock_guard<std::mutex> sperre(d->m);
    return d->zeiten;
}

void TLivePost::SetzeErreichbar(std::function<bool()> erreichbar)
{
    std::lock_guard<std::mutex> sperre(d->m);
    d->erreichbar = std::move(erreichbar);
}

bool TLivePost::Frei() const
{
    std::lock_guard<std::mutex> sperre(d->m);
    return !d->laeuft && !d->wartend && d->ausstehend == 0;
}

// Processes events while it waits. On the poster's own thread, queued outcomes would never run
// otherwise, and `ausstehend` would never drop.
bool TLivePost::WarteBisFrei(int ms)
{
    QElapsedTimer t;
    t.start();
    while (!Frei()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int TLivePost::Posts() const
{
    return d->posts;
}

// With gnadeMs 0 there is no wait: a running transfer breaks off at its next poll, within about 20
// ms, and the waiting job is dropped.
void TLivePost::Beenden(int gnadeMs)
{
    {
        std::unique_lock<std::mutex> sperre(d->m);
        if (gnadeMs > 0)
            d->cv.wait_for(sperre, std::chrono::milliseconds(gnadeMs),
                           [this] { return !d->laeuft && !d->wartend; });
        d->ende = true;
        // Outcomes queued earlier find this flag set and return without calling their Fertig.
        d->beendet = true;
        d->wartend.reset();
    }
    d->abbrechen = true;
    d->cv.notify_all();
    if (d->arbeiter.joinable())
        d->arbeiter.join();
}

void StandardMeldung(QWidget* besitzer, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, besitzer);
    box.exec();
}

QString LiveMeldungText(const TLiveErgebnis& ergebnis)
{
    switch (ergebnis.Ergebnis) {
    case TLiveErgebnis::Art::KeinNetz:
        return QStringLiteral("Bitte Internetverbindung aufbauen !!!");
    case TLiveErgebnis::Art::Fehler:
        return QStringLiteral("Live-Upload kann NICHT durchgeführt werden werden, Server antwortet NICHT!");
    case TLiveErgebnis::Art::Status:
        return QStringLiteral("API Fehler --- ") + QString::number(ergebnis.Status);
    case TLiveErgebnis::Art::Gesendet:
    case TLiveErgebnis::Art::KeineAdresse:
    case TLiveErgebnis::Art::Abgebrochen:
        break;
    }
    return {};
}

namespace {
// These globals are touched only from the code that shows outcomes. Session numbers only grow, so
// a closed screen's number never matches a later screen's.
bool g_meldungOffen = false;       // a message window of an outcome is open
QPointer<QLabel> g_statuszeile;    // the status line of the open game screen
int g_sitzung = 0;                 // that screen's session (0: none open)
int g_letzteSitzung = 0;
} // namespace

void LiveErgebnisZeigen(QWidget* besitzer, const TLiveErgebnis& ergebnis)
{
    const QString text = LiveMeldungText(ergebnis);
    // The box's exec runs a nested event loop, so another queued outcome can arrive while it is
    // open; the flag makes that outcome return here.
    if (text.isEmpty() || g_meldungOffen)
        return;
    g_meldungOffen = true;
    // The guard clears the flag when the window closes, even if showing it throws.
    struct Zu {
        ~Zu() { g_meldungOffen = false; }
    } zu;
    QWidget* owner = besitzer ? besitzer : QApplication::activeWindow();
    if (ergebnis.Ergebnis == TLiveErgebnis::Art::Status)
        StandardMeldung(owner, text);
    else
        TFormFehler::Zeigen(owner, QStringLiteral("Live - Meldung"), text);
}

// Example: the first screen gets 1 and the next gets 2. Opening a screen replaces the line and the
// session of any screen still registered.
int LiveMeldung::Oeffnen(QLabel* zeile)
{
    g_statuszeile = zeile;
    g_sitzung = ++g_letzteSitzung;
    if (zeile)
        zeile->clear();
    return g_sitzung;
}

void LiveMeldung::Schliessen(int sitzung)
{
    // A stale session is ignored, for example 1 closing after 2 has opened, so the newer screen
    // keeps its line.
    if (sitzung == 0 || sitzung != g_sitzung)
        return;
    g_sitzung = 0;
    g_statuszeile = nullptr;
}

void LiveMeldung::Zeigen(int sitzung, QWidget* besitzer, const TLiveErgebnis& ergebnis)
{
    // The QPointer turns null when the label is destroyed, so a label that is gone counts as no
    // open screen.
    const bool offen = g_sitzung != 0 && g_statuszeile;
    // A screen closed since its post: what it would say has no game to belong to.
    if (sitzung != 0 && (!offen || sitzung != g_sitzung))
        return;
    if (offen) {
        // On the game screen: a line, never a window; the keyboard stays with the game.
        if (ergebnis.Ergebnis == TLiveErgebnis::Art::Gesendet)
            g_statuszeile->clear();
        else if (const QString text = LiveMeldungText(ergebnis); !text.isEmpty())
            g_statuszeile->setText(text);
        return;
    }
    LiveErgebnisZeigen(besitzer, ergebnis);
}

void LiveMeldung::Senden(int sitzung, QWidget* besitzer, const QString& url, const QByteArray& dokument)
{
    // Guarded, so an owner deleted before the answer arrives reaches Zeigen as null, and
    // LiveErgebnisZeigen then uses the active window.
    QPointer<QWidget> wer(besitzer);
    TLivePost::Programm().Senden(url, dokument,
                                 [sitzung, wer](const TLiveErgebnis& e) { LiveMeldung::Zeigen(sitzung, wer, e); });
}

QByteArray LiveMeldung::StandDokument(const QString& wettbewerb)
{
    // Without the data module, this throws instead of building a document.
    if (!DMTarvelSpiel)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    return LiveDokument::Standard(DMTarvelSpiel->IBDBTarvel, wettbewerb,
                                  Feld(DMTarvelSpiel->IBQTarvelSpiel, QStringLiteral("LiveUpload")),
                                  QDateTime::currentDateTime());
}

QString LiveMeldung::ApiLink()
{
    // Empty when there is no data module; Senden then ends in KeineAdresse, unless the
    // reachability test fails first.
    return DMTarvelSpiel ? Feld(DMTarvelSpiel->IBQTarvelSpiel, QStringLiteral("apilink")) : QString();
}

void LiveMeldung::StandSenden(int sitzung, QWidget* besitzer, const QString& wettbewerb)
{
    const QByteArray text = StandDokument(wettbewerb);
    Senden(sitzung, besitzer, ApiLink(), text);
}
