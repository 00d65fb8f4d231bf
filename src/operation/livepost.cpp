#include "livepost.h"

#include "adressen.h"
#include "formfehler.h"
#include "ping.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

size_t verwerfen(char*, size_t groesse, size_t anzahl, void*)
{
    return groesse * anzahl;
}

TLivePost* g_programm = nullptr;

void programmPostEnden()
{
    delete g_programm;
    g_programm = nullptr;
}

} // namespace

struct TLivePost::Innen {
    struct Auftrag {
        QString Url;
        QByteArray Dokument;
        Fertig Meldung;
    };

    mutable std::mutex m;
    std::condition_variable cv;
    std::optional<Auftrag> wartend;
    bool laeuft = false;
    int ausstehend = 0;     // outcomes queued to the main thread, not yet delivered
    bool ende = false;
    bool beendet = false;
    std::atomic<bool> abbrechen{false};
    std::atomic<int> posts{0};
    TLiveZeiten zeiten;
    std::function<bool()> erreichbar;
    std::thread arbeiter;
};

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

TLiveErgebnis TLivePost::Uebertragen(const QString& url, const QByteArray& dokument, const TLiveZeiten& zeiten,
                                     const std::function<bool()>& abbrechen)
{
    TLiveErgebnis e;
    const QByteArray adresse = Adresse(url).toUtf8();
    const QByteArray ca = zeiten.CaDatei.toLocal8Bit();
    char fehler[CURL_ERROR_SIZE] = {};

    CURL* c = curl_easy_init();
    curl_slist* kopf = curl_slist_append(nullptr, "Content-Type: application/xml");
    // The whole document at once, without waiting for a "100 Continue".
    kopf = curl_slist_append(kopf, "Expect:");
    curl_easy_setopt(c, CURLOPT_URL, adresse.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, dokument.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(dokument.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, kopf);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(zeiten.VerbindenMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(zeiten.VerbindenMs) + zeiten.LesenMs);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, verwerfen);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehler);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());

    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, c);
    CURLcode code = CURLE_OK;
    bool abgebrochen = false;
    for (;;) {
        int laufend = 0;
        curl_multi_perform(multi, &laufend);
        if (laufend == 0)
            break;
        if (abbrechen && abbrechen()) {
            abgebrochen = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    }
    if (!abgebrochen) {
        int rest = 0;
        while (CURLMsg* nachricht = curl_multi_info_read(multi, &rest))
            if (nachricht->msg == CURLMSG_DONE)
                code = nachricht->data.result;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, c);
    curl_multi_cleanup(multi);
    curl_easy_cleanup(c);
    curl_slist_free_all(kopf);

    if (abgebrochen) {
        e.Ergebnis = TLiveErgebnis::Art::Abgebrochen;
    } else if (code != CURLE_OK) {
        e.Ergebnis = TLiveErgebnis::Art::Fehler;
        e.Fehlertext = QString::fromUtf8(fehler[0] ? fehler : curl_easy_strerror(code));
    } else {
        e.Status = status;
        e.Ergebnis = status == 200 ? TLiveErgebnis::Art::Gesendet : TLiveErgebnis::Art::Status;
    }
    return e;
}

namespace {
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

QString TLivePost::Pruefen(const QString& url, const TLiveZeiten& zeiten)
{
    const QByteArray adresse = url.toUtf8();
    const QByteArray ca = zeiten.CaDatei.toLocal8Bit();
    char fehler[CURL_ERROR_SIZE] = {};
    QByteArray grund;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, adresse.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(zeiten.VerbindenMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(zeiten.VerbindenMs) + zeiten.LesenMs);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, statuszeile);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &grund);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehler);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);
    if (code != CURLE_OK)
        return QString::fromUtf8(fehler[0] ? fehler : curl_easy_strerror(code));
    return QString::number(status) + QStringLiteral("  ") + QString::fromUtf8(grund);
}

void TLivePost::Senden(const QString& url, const QByteArray& dokument, Fertig fertig)
{
    std::lock_guard<std::mutex> sperre(d->m);
    if (d->ende)
        return;
    d->wartend = Innen::Auftrag{url, dokument, std::move(fertig)};
    if (!d->arbeiter.joinable()) {
        d->arbeiter = std::thread([this] {
            for (;;) {
                Innen::Auftrag auftrag;
                TLiveZeiten zeiten;
                std::function<bool()> erreichbar;
                {
                    std::unique_lock<std::mutex> sperre(d->m);
                    d->cv.wait(sperre, [this] { return d->ende || d->wartend.has_value(); });
                    if (d->ende)
                        return;
                    auftrag = std::move(*d->wartend);
                    d->wartend.reset();
                    d->laeuft = true;
                    zeiten = d->zeiten;
                    erreichbar = d->erreichbar;
                }
                TLiveErgebnis e;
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
                    ++d->ausstehend;
                }
                Fertig meldung = std::move(auftrag.Meldung);
                QMetaObject::invokeMethod(
                    this,
                    [this, e, meldung] {
                        {
                            std::lock_guard<std::mutex> sperre(d->m);
                            --d->ausstehend;
                            if (d->beendet)
                                return;
                        }
                        if (meldung)
                            meldung(e);
                    },
                    Qt::QueuedConnection);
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

void TLivePost::Beenden(int gnadeMs)
{
    {
        std::unique_lock<std::mutex> sperre(d->m);
        if (gnadeMs > 0)
            d->cv.wait_for(sperre, std::chrono::milliseconds(gnadeMs),
                           [this] { return !d->laeuft && !d->wartend; });
        d->ende = true;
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

void LiveErgebnisZeigen(QWidget* besitzer, const TLiveErgebnis& ergebnis)
{
    QWidget* owner = besitzer ? besitzer : QApplication::activeWindow();
    switch (ergebnis.Ergebnis) {
    case TLiveErgebnis::Art::KeinNetz:
        TFormFehler::Zeigen(owner, QStringLiteral("Live - Meldung"), QStringLiteral("Bitte Internetverbindung aufbauen !!!"));
        break;
    case TLiveErgebnis::Art::Fehler:
        TFormFehler::Zeigen(owner, QStringLiteral("Live - Meldung"),
                            QStringLiteral("Live-Upload kann NICHT durchgeführt werden werden, Server antwortet NICHT!"));
        break;
    case TLiveErgebnis::Art::Status:
        StandardMeldung(owner, QStringLiteral("API Fehler --- ") + QString::number(ergebnis.Status));
        break;
    case TLiveErgebnis::Art::Gesendet:
    case TLiveErgebnis::Art::KeineAdresse:
    case TLiveErgebnis::Art::Abgebrochen:
        break;
    }
}
