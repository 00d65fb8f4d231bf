/*
 * Runs a scripted HTTP or HTTPS server on loopback for tests. The constructor binds a
 * kernel-chosen port and, for HTTPS, writes a fresh self-signed certificate to a temporary PEM
 * file; then it starts an accepting thread. Each connection gets its own worker thread, which
 * reads one request, records it, takes the next scripted Antwort (or the default one) and writes
 * it, possibly delayed, silent, aborted, trickled in pieces or as generated bulk. The script, the
 * default, the recorded requests and the connection count share one mutex. A pipe written once in
 * the destructor wakes every poll, so all threads end and can be joined.
 */
#include "testserver.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Testhilfe {

// The base factory that the other factories build on.
Antwort Antwort::Mit(int status, const QByteArray& rumpf, const Kopfzeilen& kopf)
{
    Antwort a;
    a.Status = status;
    a.Rumpf = rumpf;
    a.Kopf = kopf;
    return a;
}

// The worker waits ms before it writes the status line.
Antwort Antwort::Verzoegert(int ms, int status, const QByteArray& rumpf)
{
    Antwort a = Mit(status, rumpf);
    a.VerzoegerungMs = ms;
    return a;
}

// The request is read and recorded, but nothing is ever sent; the worker sleeps until the server
// ends.
Antwort Antwort::Stille()
{
    Antwort a;
    a.Stumm = true;
    return a;
}

// The connection is shut down right after the request is read, with no response bytes at all.
Antwort Antwort::Abbruch()
{
    Antwort a;
    a.Abbrechen = true;
    return a;
}

// A Content-Type is added only when a body is given.
Antwort Antwort::Umleitung(int status, const QByteArray& ort, const QByteArray& rumpf)
{
    Kopfzeilen kopf{{"Location", ort}};
    if (!rumpf.isEmpty())
        kopf.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=iso-8859-1")));
    return Mit(status, rumpf, kopf);
}

// Waits ms before each piece; with TropfenStuecke unset, each byte is its own piece.
Antwort Antwort::Tropfen(int ms, const QByteArray& rumpf, int status)
{
    Antwort a = Mit(status, rumpf);
    a.TropfenMs = ms;
    return a;
}

// Example: stuecke 3 on a 10-byte body sends pieces of 3, 3 and 4 bytes, with ms before each.
Antwort Antwort::Stuecke(int stuecke, int ms, const QByteArray& rumpf, int status)
{
    Antwort a = Tropfen(ms, rumpf, status);
    a.TropfenStuecke = stuecke;
    return a;
}

// Sends `bytes` of generated pattern instead of Rumpf, and the declared Content-Length equals
// `bytes`.
Antwort Antwort::Masse(qint64 bytes, int status)
{
    Antwort a = Mit(status);
    a.MasseBytes = bytes;
    return a;
}

// Case-insensitive lookup that returns the first match; a missing header and an empty header both
// give an empty value.
QByteArray Anfrage::Kopfwert(const QByteArray& name) const
{
    for (const auto& k : Kopf)
        if (k.first.compare(name, Qt::CaseInsensitive) == 0)
            return k.second;
    return {};
}

namespace {

// Used only when Antwort::Grund is empty; an unlisted code gets "Status".
QByteArray UeblicherGrund(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// A self-signed certificate for 127.0.0.1 and localhost; key and certificate owned by the caller.
bool ZertifikatMachen(EVP_PKEY** schluessel, X509** zert)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key)
        return false;
    X509* x = X509_new();
    X509_set_version(x, 2);
    // The serial comes from the process id and the current second, so certificates made in
    // different processes or seconds differ.
    ASN1_INTEGER_set(X509_get_serialNumber(x), static_cast<long>(::getpid()) * 1000 + (::time(nullptr) % 1000));
    // Valid from one hour ago until two days from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 2 * 86400);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate stands as both issuer and subject in the context, which the "hash" subject
    // key identifier needs.
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    const std::pair<int, const char*> erweiterungen[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_subject_key_identifier, "hash"},
        {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
    };
    bool ok = true;
    for (const auto& [nid, wert] : erweiterungen) {
        X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, wert);
        // X509_add_ext stores a copy, so each extension is freed here; freeing null is harmless.
        ok = ok && e && X509_add_ext(x, e, -1);
        X509_EXTENSION_free(e);
    }
    ok = ok && X509_sign(x, key, EVP_sha256()) > 0;
    if (!ok) {
        X509_free(x);
        EVP_PKEY_free(key);
        return false;
    }
    *schluessel = key;
    *zert = x;
    return true;
}

} // namespace

struct TestServer::Innen {
    Art art = Art::Http;
    int lauscher = -1;
    int port = 0;
    int weck[2] = {-1, -1};     // written once at the end: wakes every waiting thread
    std::atomic<bool> ende{false};
    SSL_CTX* ctx = nullptr;
    QTemporaryDir ordner;
    QString zertifikat;
    QElapsedTimer uhr;

    mutable std::mutex m;
    std::deque<Antwort> skript;
    Antwort standard;
    QList<Anfrage> anfragen;
    // Counts accepted connections, including those that never deliver a complete request.
    int verbindungen = 0;

    std::thread annahme;
    std::vector<std::thread> arbeiter; // touched by the accepting thread, then the destructor

    // Waits until fd is ready for `ereignis` (or ms passed, -1: no limit). False when
    // the server ends or the time ran out.
    bool Warte(int fd, short ereignis, int ms) const
    {
        // The second entry is the wake pipe; with fd < 0, only the pipe is polled, which serves as
        // an interruptible wait.
        pollfd p[2] = {{fd, ereignis, 0}, {weck[0], POLLIN, 0}};
        for (;;) {
            const int n = ::poll(p, fd >= 0 ? 2 : 1, ms);
            if (n < 0 && errno == EINTR)
                continue;
            // ende is checked before anything else, because the pipe stays readable once written
            // and every later poll returns at once; a timeout (n == 0) also gives false.
            if (ende || n <= 0)
                return false;
            // Hang-up and error count as ready, so the caller's next read or write sees the
            // failure itself.
            return (p[0].revents & (ereignis | POLLHUP | POLLERR)) != 0;
        }
    }

    // Sleeps ms unless the server ends first; false when it ends.
    bool Schlafe(int ms) const
    {
        // Loops on the remaining time because poll can return before it is over; only the wake
        // pipe is watched.
        pollfd p{weck[0], POLLIN, 0};
        QElapsedTimer t;
        t.start();
        while (!ende && t.elapsed() < ms) {
            const int rest = ms - static_cast<int>(t.elapsed());
            ::poll(&p, 1, rest > 0 ? rest : 0);
        }
        return !ende;
    }

    void Annehmen();
    void Bedienen(int fd);
};

namespace {

// One accepted connection, plain or TLS, on a non-blocking socket.
class Verbindung {
public:
    // The warte callback is Innen::Warte, so every blocking wait in a connection also ends when
    // the server ends.
    Verbindung(const TestServer::Art art, int fd, SSL_CTX* ctx,
               const std::function<bool(int, short, int)>& warte)
        : m_fd(fd), m_warte(warte)
    {
        if (art == TestServer::Art::Https) {
            m_ssl = SSL_new(ctx);
            SSL_set_fd(m_ssl, fd);
        }
    }
    ~Verbindung()
    {
        if (m_ssl)
            SSL_free(m_ssl);
        ::close(m_fd);
    }

    bool Handschlag()
    {
        if (!m_ssl)
            return true;
        for (;;) {
            ERR_clear_error();
            // On a non-blocking socket SSL_accept reports WANT_READ or WANT_WRITE until the
            // handshake completes; each such result waits and then retries.
            const int r = SSL_accept(m_ssl);
            if (r == 1)
                return true;
            if (!WarteAufSsl(r))
                return false;
        }
    }

    // For example "TLSv1.3"; empty on a plain connection.
    QByteArray TlsVersion() const { return m_ssl ? QByteArray(SSL_get_version(m_ssl)) : QByteArray(); }

    // Up to n bytes; 0 at the end of the stream, an error or the server's end.
    int Lesen(char* puffer, int n)
    {
        for (;;) {
            if (m_ssl) {
                ERR_clear_error();
                const int r = SSL_read(m_ssl, puffer, n);
                if (r > 0)
                    return r;
                if (!WarteAufSsl(r))
                    return 0;
            } else {
                const ssize_t r = ::recv(m_fd, puffer, n, 0);
                if (r > 0)
                    return static_cast<int>(r);
                // r == 0 means the peer closed its side; any error other than EAGAIN or EINTR also
                // ends reading.
                if (r == 0 || (errno != EAGAIN && errno != EINTR))
                    return 0;
                // Reads wait without limit; only data, hang-up or the server's end ends the wait.
                if (!m_warte(m_fd, POLLIN, -1))
                    return 0;
            }
        }
    }

    bool Schreiben(const QByteArray& daten)
    {
        int gesendet = 0;
        while (gesendet < daten.size()) {
            if (m_ssl) {
                ERR_clear_error();
                const int r = SSL_write(m_ssl, daten.constData() + gesendet, daten.size() - gesendet);
                if (r > 0)
                    gesendet += r;
                else if (!WarteAufSsl(r))
                    return false;
            } else {
                const ssize_t r = ::send(m_fd, daten.constData() + gesendet,
                                         daten.size() - gesendet, MSG_NOSIGNAL);
                if (r > 0)
                    gesendet += static_cast<int>(r);
                else if (r < 0 && errno != EAGAIN && errno != EINTR)
                    return false;
                else if (!m_warte(m_fd, POLLOUT, 5000))
                    return false;
            }
        }
        return true;
    }

    void Beenden()
    {
        // SSL_shutdown sends the TLS close alert; shutting down both directions then shows the
        // client the end of the stream.
        if (m_ssl)
            SSL_shutdown(m_ssl);
        ::shutdown(m_fd, SHUT_RDWR);
    }

private:
    bool WarteAufSsl(int r)
    {
        // Want-read and want-write become polls; every other result, including the peer's close,
        // ends the operation.
        switch (SSL_get_error(m_ssl, r)) {
        case SSL_ERROR_WANT_READ: return m_warte(m_fd, POLLIN, -1);
        case SSL_ERROR_WANT_WRITE: return m_warte(m_fd, POLLOUT, 5000);
        default: return false;
        }
    }

    int m_fd;
    SSL* m_ssl = nullptr;
    std::function<bool(int, short, int)> m_warte;
};

// Reads one request from the connection; false when it breaks off.
bool AnfrageLesen(Verbindung& v, Anfrage* a)
{
    QByteArray puffer;
    char block[16384];
    int kopfEnde = -1;
    // Headers may arrive in several reads, so bytes collect until the blank line appears.
    while ((kopfEnde = puffer.indexOf("\r\n\r\n")) < 0) {
        const int n = v.Lesen(block, sizeof block);
        if (n <= 0)
            return false;
        puffer.append(block, n);
    }
    const QList<QByteArray> zeilen = puffer.left(kopfEnde).split('\n');
    // The request line must split into exactly three parts, such as "GET /a HTTP/1.1"; anything
    // else drops the request.
    const QList<QByteArray> erste = zeilen.value(0).trimmed().split(' ');
    if (erste.size() != 3)
        return false;
    a->Methode = erste[0];
    a->Pfad = erste[1];
    a->Version = erste[2];
    // Each header splits at its first colon, and trimming removes the trailing \r; lines without a
    // colon, or that start with one, are skipped.
    for (int i = 1; i < zeilen.size(); ++i) {
        const QByteArray z = zeilen[i].trimmed();
        const int doppelpunkt = z.indexOf(':');
        if (doppelpunkt > 0)
            a->Kopf.append({z.left(doppelpunkt).trimmed(), z.mid(doppelpunkt + 1).trimmed()});
    }
    // Body bytes that came in the same reads as the headers.
    QByteArray rest = puffer.mid(kopfEnde + 4);
    // The interim 100 Continue goes out before the body is read, because a client that sent Expect
    // waits for it.
    if (a->Kopfwert("Expect").compare("100-continue", Qt::CaseInsensitive) == 0 &&
        !v.Schreiben("HTTP/1.1 100 Continue\r\n\r\n"))
        return false;

    auto mehr = [&]() {
        const int n = v.Lesen(block, sizeof block);
        if (n <= 0)
            return false;
        rest.append(block, n);
        return true;
    };
    if (a->Kopfwert("Transfer-Encoding").toLower().contains("chunked")) {
        for (;;) {
            int zeilenEnde;
            while ((zeilenEnde = rest.indexOf("\r\n")) < 0)
                if (!mehr())
                    return false;
            bool ok = false;
            // The size is hexadecimal and extensions after ';' are dropped; for example "1a;x=y"
            // gives 26.
            const qint64 groesse = rest.left(zeilenEnde).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok)
                return false;
            rest.remove(0, zeilenEnde + 2);
            if (groesse == 0) {
                while (rest.indexOf("\r\n") < 0) // trailer ends with an empty line
                    if (!mehr())
                        return false;
                return true;
            }
            // Chunk data plus its CRLF must be present: a 26-byte chunk needs 28 bytes.
            while (rest.size() < groesse + 2)
                if (!mehr())
                    return false;
            a->Rumpf.append(rest.left(groesse));
            rest.remove(0, groesse + 2);
        }
    }
    // With no Content-Length header the length is 0 and the body stays empty.
    const qint64 laenge = a->Kopfwert("Content-Length").toLongLong();
    while (rest.size() < laenge)
        if (!mehr())
            return false;
    // Bytes beyond the declared length are dropped, since only one request is served per
    // connection.
    a->Rumpf = rest.left(laenge);
    return true;
}

} // namespace

void TestServer::Innen::Annehmen()
{
    // Ends once Warte returns false, which means the server is ending.
    while (Warte(lauscher, POLLIN, -1)) {
        const int fd = ::accept(lauscher, nullptr, nullptr);
        if (fd < 0)
            continue;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        {
            std::lock_guard<std::mutex> sperre(m);
            // Counted at accept, before any TLS handshake or request.
            ++verbindungen;
        }
        // One thread per connection; they are joined only in the destructor.
        arbeiter.emplace_back([this, fd] {
            // A TLS write to a client that hung up raises SIGPIPE in this thread; QtTest
            // replaces the ignoring handler set below with its own, which stops the whole
            // process for a stack trace. Blocked here, the signal dies with the thread.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            Bedienen(fd);
        });
    }
}

void TestServer::Innen::Bedienen(int fd)
{
    Verbindung v(art, fd, ctx, [this](int f, short e, int ms) { return Warte(f, e, ms); });
    if (!v.Handschlag())
        return;
    Anfrage a;
    // A failed handshake or an incomplete request is neither recorded nor uses up a scripted
    // answer.
    if (!AnfrageLesen(v, &a))
        return;
    a.TlsVersion = v.TlsVersion();
    Antwort antwort;
    {
        std::lock_guard<std::mutex> sperre(m);
        // Milliseconds since construction at the moment the request was complete.
        a.EingangMs = uhr.elapsed();
        anfragen.append(a);
        // Scripted answers are used in the order requests complete, not the order connections
        // arrive; the default serves every request after the script is empty.
        if (!skript.empty()) {
            antwort = skript.front();
            skript.pop_front();
        } else {
            antwort = standard;
        }
    }
    // No status line at all; the Verbindung destructor then closes the socket.
    if (antwort.Abbrechen) {
        ::shutdown(fd, SHUT_RDWR);
        return;
    }
    if (antwort.Stumm) {
        Schlafe(INT_MAX);
        return;
    }
    // A delay cut short by the server's end sends nothing.
    if (antwort.VerzoegerungMs > 0 && !Schlafe(antwort.VerzoegerungMs))
        return;
    QByteArray text = "HTTP/1.1 " + QByteArray::number(antwort.Status) + ' ' +
                      (antwort.Grund.isEmpty() ? UeblicherGrund(antwort.Status) : antwort.Grund) + "\r\n";
    // OhneLaenge or an explicit Content-Length header suppresses the automatic one.
    bool laengeGesetzt = antwort.OhneLaenge;
    for (const auto& k : antwort.Kopf) {
        text += k.first + ": " + k.second + "\r\n";
        laengeGesetzt = laengeGesetzt || k.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
    }
    // 1xx, 204 and 304 responses carry neither a body nor a Content-Length.
    const bool ohneRumpf = antwort.Status == 204 || antwort.Status == 304 || (antwort.Status >= 100 && antwort.Status < 200);
    const qint64 laenge = antwort.MasseBytes > 0 ? antwort.MasseBytes : antwort.Rumpf.size();
    if (!laengeGesetzt && !ohneRumpf)
        text += "Content-Length: " + QByteArray::number(laenge) + "\r\n";
    text += "Connection: close\r\n\r\n";
    // HEAD gets the headers, including the length of the body it would have had, but no body.
    const bool mitRumpf = a.Methode != "HEAD" && !ohneRumpf;
    // The plain case: headers and body go out in one write.
    if (mitRumpf && antwort.TropfenMs <= 0 && antwort.MasseBytes <= 0)
        text += antwort.Rumpf;
    if (!v.Schreiben(text))
        return;
    if (mitRumpf && antwort.MasseBytes > 0) {
        // A repeating pattern in blocks; a client that stops reading ends the sending.
        QByteArray block(64 * 1024, Qt::Uninitialized);
        for (int i = 0; i < block.size(); ++i)
            block[i] = "0123456789abcdef"[i % 16];
        // Stops when the server ends or a write fails, for example after the 5 s write wait on a
        // client that stopped reading.
        for (qint64 gesendet = 0; gesendet < antwort.MasseBytes && !ende;) {
            const qint64 n = std::min<qint64>(block.size(), antwort.MasseBytes - gesendet);
            if (!v.Schreiben(block.left(n)))
                return;
            gesendet += n;
        }
    } else if (mitRumpf && antwort.TropfenMs > 0) {
        // Piece i is bytes [i*n/k, (i+1)*n/k): k pieces that differ by at most a byte.
        const qint64 n = antwort.Rumpf.size();
        // k is capped at n so no piece is empty. Example: n 10, k 3 gives [0,3), [3,6), [6,10). An
        // empty body gives k 0 and sends nothing.
        const qint64 k = antwort.TropfenStuecke > 0 ? std::min<qint64>(antwort.TropfenStuecke, n) : n;
        for (qint64 i = 0; i < k; ++i) {
            const qint64 von = i * n / k;
            // A wait comes before every piece, the first included; the piece numbered
            // LueckeVorStueck waits LueckeMs instead.
            const int warten = i == antwort.LueckeVorStueck ? antwort.LueckeMs : antwort.TropfenMs;
            if (!Schlafe(warten) || !v.Schreiben(antwort.Rumpf.mid(von, (i + 1) * n / k - von)))
                return;
        }
    }
    // The early returns skip this step; the destructor still closes the socket.
    v.Beenden();
}

// Any failed step returns early with port 0, so Ok() reports false.
TestServer::TestServer(Art art) : d(std::make_unique<Innen>())
{
    ::signal(SIGPIPE, SIG_IGN); // a client that hangs up must not end the test
    d->art = art;
    d->uhr.start();
    // The wake pipe comes first because every Warte and Schlafe polls it.
    if (::pipe(d->weck) != 0)
        return;
    if (art == Art::Https) {
        EVP_PKEY* key = nullptr;
        X509* x = nullptr;
        if (!ZertifikatMachen(&key, &x))
            return;
        // Only the certificate is written for clients to trust; the private key stays in memory.
        d->zertifikat = d->ordner.filePath("testserver.pem");
        FILE* f = std::fopen(d->zertifikat.toLocal8Bit().constData(), "w");
        if (f) {
            PEM_write_X509(f, x);
            std::fclose(f);
        }
        d->ctx = SSL_CTX_new(TLS_server_method());
        const bool ok = f && d->ctx && SSL_CTX_use_certificate(d->ctx, x) == 1 &&
                        SSL_CTX_use_PrivateKey(d->ctx, key) == 1;
        // The context holds its own references, so the local certificate and key are freed here.
        X509_free(x);
        EVP_PKEY_free(key);
        if (!ok)
            return;
    }
    d->lauscher = ::socket(AF_INET, SOCK_STREAM, 0);
    const int ja = 1;
    ::setsockopt(d->lauscher, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
    sockaddr_in adr{};
    adr.sin_family = AF_INET;
    adr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel choose the port, which getsockname then reads back.
    socklen_t laenge = sizeof adr;
    if (::bind(d->lauscher, reinterpret_cast<sockaddr*>(&adr), sizeof adr) != 0 ||
        ::listen(d->lauscher, 64) != 0 ||
        ::getsockname(d->lauscher, reinterpret_cast<sockaddr*>(&adr), &laenge) != 0)
        return;
    d->port = ntohs(adr.sin_port);
    // The thread captures this; d lives on the heap until the destructor has joined every thread.
    d->annahme = std::thread([this] { d->Annehmen(); });
}

TestServer::~TestServer()
{
    // ende is set before the byte is written, so every thread woken by the pipe already sees it;
    // the empty block only consumes write's result.
    d->ende = true;
    if (d->weck[1] >= 0 && ::write(d->weck[1], "x", 1) < 0) {
    }
    // The accepting thread is joined first, because it alone appends to arbeiter.
    if (d->annahme.joinable())
        d->annahme.join();
    for (auto& t : d->arbeiter)
        t.join();
    if (d->lauscher >= 0)
        ::close(d->lauscher);
    for (int fd : d->weck)
        if (fd >= 0)
            ::close(fd);
    if (d->ctx)
        SSL_CTX_free(d->ctx);
}

// The port is set only after bind, listen and getsockname all succeeded.
bool TestServer::Ok() const { return d->port > 0; }
int TestServer::Port() const { return d->port; }

QString TestServer::Url(const QString& pfad) const
{
    return QString("%1://127.0.0.1:%2%3")
        .arg(d->art == Art::Https ? "https" : "http")
        .arg(d->port)
        .arg(pfad);
}

QString TestServer::Zertifikat() const { return d->zertifikat; }

// Appended after any answers still queued.
void TestServer::Antworten(const QList<Antwort>& antworten)
{
    std::lock_guard<std::mutex> sperre(d->m);
    for (const Antwort& a : antworten)
        d->skript.push_back(a);
}

void TestServer::StandardAntwort(const Antwort& antwort)
{
    std::lock_guard<std::mutex> sperre(d->m);
    d->standard = antwort;
}

QList<Anfrage> TestServer::Anfragen() const
{
    std::lock_guard<std::mutex> sperre(d->m);
    return d->anfragen;
}

int TestServer::Verbindungen() const
{
    std::lock_guard<std::mutex> sperre(d->m);
    return d->verbindungen;
}

bool TestServer::WarteAufAnfragen(int anzahl, int ms) const
{
    // qWaitFor keeps the event loop running while it polls the recorded requests.
    return QTest::qWaitFor([&] { return Anfragen().size() >= anzahl; }, ms);
}

void TestServer::Vergessen()
{
    // Clears the recorded requests and any unused scripted answers; the default answer and the
    // connection count stay.
    std::lock_guard<std::mutex> sperre(d->m);
    d->anfragen.clear();
    d->skript.clear();
}

} // namespace Testhilfe
