#pragma once
// A scripted HTTP/HTTPS server for the tests, on its own thread on 127.0.0.1 with a free
// port. Every request gets the next scripted answer (or the standard answer once the script
// is used up) and is recorded for the test to inspect.
//
//   Testhilfe::TestServer server;                          // plain HTTP
//   server.Antworten({Testhilfe::Antwort::Mit(500, "kaputt")});
//   server.Antworten({Testhilfe::Antwort::Stille()});     // accepts, reads, never answers
//   ... client posts to server.Url("/live") ...
//   QVERIFY(server.WarteAufAnfragen(1));                   // spins the event loop meanwhile
//   const Testhilfe::Anfrage a = server.Anfragen().at(0);
//   QCOMPARE(a.Methode, "POST"); QCOMPARE(a.Kopfwert("Content-Type"), "application/xml");
//
//   Testhilfe::TestServer tls(Testhilfe::TestServer::Art::Https); // self-signed certificate,
//   // made at start; tls.Zertifikat() is its PEM file for the client's CA setting
//   // (libcurl: CURLOPT_CAINFO), tls.Url() starts with "https://127.0.0.1:".
//
// Refused connections: Testhilfe::FreierPort() (testhilfe.h) is a port nobody listens on.
// Redirects: Antwort::Umleitung(302, server.Url("/ziel")) and a further answer for "/ziel";
// Antwort::Umleitung(301, ort, "<html>...</html>") carries a small page as real servers do.
// Slow and large bodies: Antwort::Tropfen(ms, rumpf) sends the headers at once and then the
// body one byte every ms; Antwort::Stuecke(n, ms, rumpf) the body in n pieces of nearly equal
// size, one every ms (LueckeVorStueck/LueckeMs make one wait longer); Antwort::Masse(bytes)
// sends a generated body of that size without holding it in memory (stops when the client
// hangs up).
// Each connection answers one request and is closed afterwards ("Connection: close").
// The destructor wakes silent and delayed connections and joins every thread.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace Testhilfe {

using Kopfzeilen = QList<QPair<QByteArray, QByteArray>>;

// One scripted answer.
struct Antwort {
    int Status = 200;
    QByteArray Grund;            // reason phrase; empty: the usual one for Status ("OK" ...)
    Kopfzeilen Kopf;             // extra header lines (Content-Length is added unless given)
    QByteArray Rumpf;            // body
    int VerzoegerungMs = 0;      // wait after the whole request was read, before answering
    bool Stumm = false;          // never answer; the connection stays open until the server ends
    bool Abbrechen = false;      // close the connection without any answer
    int TropfenMs = 0;           // > 0: the body goes out one byte (or piece) every TropfenMs ms
    int TropfenStuecke = 0;      // > 0: dripped in this many pieces of nearly equal size, not bytes
    int LueckeVorStueck = -1;    // this dripped byte or piece (from 0) waits LueckeMs instead
    int LueckeMs = 0;
    qint64 MasseBytes = 0;       // > 0: a generated body of this many bytes instead of Rumpf
    bool OhneLaenge = false;     // no Content-Length: the body ends when the connection closes

    static Antwort Mit(int status, const QByteArray& rumpf = {}, const Kopfzeilen& kopf = {});
    static Antwort Verzoegert(int ms, int status = 200, const QByteArray& rumpf = {});
    static Antwort Stille();
    static Antwort Abbruch();
    // Status 301/302/303/307/308; a body makes it an HTML page (Content-Type text/html).
    static Antwort Umleitung(int status, const QByteArray& ort, const QByteArray& rumpf = {});
    static Antwort Tropfen(int ms, const QByteArray& rumpf, int status = 200);
    static Antwort Stuecke(int stuecke, int ms, const QByteArray& rumpf, int status = 200);
    static Antwort Masse(qint64 bytes, int status = 200);
};

// One request as it arrived.
struct Anfrage {
    QByteArray Methode;          // "GET", "POST", "HEAD" ...
    QByteArray Pfad;             // target as sent, with query ("/live?x=1")
    QByteArray Version;          // "HTTP/1.1"
    Kopfzeilen Kopf;             // header lines in order, names as sent
    QByteArray Rumpf;            // body (Content-Length or chunked)
    QByteArray TlsVersion;       // "TLSv1.3" on HTTPS, empty on HTTP
    qint64 EingangMs = 0;        // when the request was complete, ms since the server started

    QByteArray Kopfwert(const QByteArray& name) const; // first header of that name (any case)
};

class TestServer {
public:
    enum class Art { Http, Https };
    explicit TestServer(Art art = Art::Http);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool Ok() const;             // listening (and, on HTTPS, certificate made)
    int Port() const;
    QString Url(const QString& pfad = "/") const; // "http(s)://127.0.0.1:<port>" + pfad
    QString Zertifikat() const;  // PEM file of the self-signed certificate (HTTPS only)

    // Appends answers to the script; requests take them in order of arrival.
    void Antworten(const QList<Antwort>& antworten);
    // The answer once the script is used up (initially: 200 with an empty body).
    void StandardAntwort(const Antwort& antwort);

    QList<Anfrage> Anfragen() const;   // completed requests, in order of arrival
    int Verbindungen() const;          // accepted connections (also those without a request)
    // Waits (processing Qt events) until at least `anzahl` requests were recorded.
    bool WarteAufAnfragen(int anzahl, int ms = 5000) const;
    void Vergessen();                  // clears the recorded requests and the script

private:
    struct Innen;
    std::unique_ptr<Innen> d;
};

} // namespace Testhilfe
