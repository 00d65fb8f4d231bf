/*
 * Performs one GET with libcurl, driven through a multi handle so that the loop in Holen can check
 * its own idle and total limits between short waits. The two callbacks share an Empfang with that
 * loop. The body callback stores bytes up to the size bound, the header callback restarts the body
 * at each status line, and both stamp the time of the last data. When the transfer ends or a limit
 * is hit, the outcome becomes one Antwort whose error text follows a fixed priority.
 */
#include "httpsabruf.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

using Uhr = std::chrono::steady_clock;

// State shared by both callbacks and the polling loop: Ziel points at the Antwort's body, and
// LetzteDaten starts at the moment Holen began.
struct Empfang {
    QByteArray* Ziel;
    Uhr::time_point LetzteDaten;
    qint64 HoechstBytes;
    bool ZuGross = false;
};

size_t datenEmpfangen(char* daten, size_t groesse, size_t anzahl, void* ctx)
{
    auto* e = static_cast<Empfang*>(ctx);
    const size_t n = groesse * anzahl;
    // A body beyond the largest size is refused before it is kept (a short count ends the
    // transfer with a write error).
    if (e->Ziel->size() + static_cast<qint64>(n) > e->HoechstBytes) {
        // With the default bound of 1048576 bytes, 1040000 already held and a chunk of 16384
        // arriving, the sum 1056384 exceeds it, so the chunk is dropped, ZuGross is set and the
        // transfer stops.
        e->ZuGross = true;
        return 0;
    }
    e->Ziel->append(daten, static_cast<qsizetype>(n));
    e->LetzteDaten = Uhr::now();
    return n;
}

// Returns the full count, so headers never stop the transfer. Clearing Ziel on a status line also
// restarts the size count of datenEmpfangen, so the bound applies to each response's body on its
// own.
size_t kopfEmpfangen(char* daten, size_t groesse, size_t anzahl, void* ctx)
{
    auto* e = static_cast<Empfang*>(ctx);
    const size_t n = groesse * anzahl;
    // Headers are data too: a server that answers slowly but steadily is not idle.
    e->LetzteDaten = Uhr::now();
    // Each response of a redirect chain begins with its status line; only the body of the
    // last response is the file.
    if (n >= 5 && std::memcmp(daten, "HTTP/", 5) == 0)
        e->Ziel->clear();
    return n;
}

void globalEinrichten()
{
    // The function-local static runs its initializer once per process, even when first calls come
    // at the same time, so curl_global_init is never repeated.
    static const bool einmal = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)einmal;
}

struct EasyFrei {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiFrei {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct ListeFrei {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

HttpsAbruf::Antwort HttpsAbruf::Holen(const QString& adresse, const Grenzen& grenzen)
{
    // The total time counts from here, setup included; the same instant seeds the idle clock.
    const auto anfang = Uhr::now();
    globalEinrichten();
    Antwort a;
    std::unique_ptr<CURL, EasyFrei> c(curl_easy_init());
    std::unique_ptr<CURLM, MultiFrei> m(curl_multi_init());
    if (!c || !m) {
        a.Fehler = true;
        a.Fehlertext = QStringLiteral("libcurl nicht verfügbar");
        return a;
    }
    Empfang empfang{&a.Inhalt, anfang, grenzen.HoechstBytes};
    std::unique_ptr<curl_slist, ListeFrei> kopf(
        curl_slist_append(nullptr, "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*"));

    const QByteArray url = adresse.toUtf8();
    CURL* h = c.get();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(h, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    // An empty proxy name together with the no-proxy list keeps any proxy from the environment out
    // of the request.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Mozilla/4.0");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, kopf.get());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, MaxWeiterleitungen);
    // Web addresses only, also after a redirect (never file: or other schemes).
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_DEFAULT));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, datenEmpfangen);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &empfang);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, kopfEmpfangen);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &empfang);
    // Zero-filled so that an empty buffer can be told apart from a detail message libcurl wrote
    // into it.
    char fehlerpuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, fehlerpuffer);

    curl_multi_add_handle(m.get(), h);
    CURLcode ergebnis = CURLE_OK;
    bool fertig = false;
    bool zeitUm = false;
    bool gesamtzeitUm = false;
    while (!fertig) {
        int laufend = 0;
        if (curl_multi_perform(m.get(), &laufend) != CURLM_OK) {
            ergebnis = CURLE_FAILED_INIT;
            break;
        }
        int n = 0;
        while (CURLMsg* msg = curl_multi_info_read(m.get(), &n)) {
            if (msg->msg == CURLMSG_DONE) {
                ergebnis = msg->data.result;
                fertig = true;
            }
        }
        if (fertig || laufend == 0)
            break;
        const auto jetzt = Uhr::now();
        const auto still = std::chrono::duration_cast<std::chrono::milliseconds>(jetzt - empfang.LetzteDaten);
        const auto gesamt = std::chrono::duration_cast<std::chrono::milliseconds>(jetzt - anfang);
        if (still.count() >= grenzen.OhneDatenMs) {
            zeitUm = true;
            break;
        }
        if (gesamt.count() >= grenzen.GesamtMs) {
            gesamtzeitUm = true;
            break;
        }
        // The wait is at most 50 ms, never runs past either limit and is at least 1 ms. With an
        // idle limit of 30000 and 29980 ms silent, and 59990 of 60000 total ms used, it is min(50,
        // 20, 10) = 10 ms.
        const int warten = std::max(1, std::min({50, grenzen.OhneDatenMs - static_cast<int>(still.count()),
                                                 grenzen.GesamtMs - static_cast<int>(gesamt.count())}));
        curl_multi_poll(m.get(), nullptr, 0, warten, nullptr);
    }
    // Holds the status of the last response that arrived, or 0 when none came; the handle leaves
    // the multi handle before either is freed.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &a.Status);
    curl_multi_remove_handle(m.get(), h);

    // The limits take precedence over libcurl's own result, so an aborted oversized body reports
    // its size rather than a write error. 401 and 407 pass without error, and SchemaHolen then
    // treats them as a status other than 200.
    if (zeitUm) {
        a.Fehler = true;
        a.Fehlertext = QStringLiteral("Zeitüberschreitung: %1 ms ohne Daten").arg(grenzen.OhneDatenMs);
    } else if (gesamtzeitUm) {
        a.Fehler = true;
        a.Fehlertext = QStringLiteral("Zeitüberschreitung: Abruf länger als %1 ms").arg(grenzen.GesamtMs);
    } else if (empfang.ZuGross) {
        a.Fehler = true;
        a.Fehlertext = QStringLiteral("Die Antwort ist größer als %1 Bytes").arg(grenzen.HoechstBytes);
    } else if (ergebnis != CURLE_OK) {
        a.Fehler = true;
        a.Fehlertext = QString::fromUtf8(fehlerpuffer[0] ? fehlerpuffer : curl_easy_strerror(ergebnis));
    } else if (a.Status >= 400 && a.Status != 401 && a.Status != 407) {
        a.Fehler = true;
        a.Fehlertext = QStringLiteral("HTTP-Status %1").arg(a.Status);
    }
    return a;
}
