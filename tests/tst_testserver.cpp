// The scripted test server itself: what the other tests rely on.
#include "testhilfe.h"
#include "testserver.h"

#include <QElapsedTimer>
#include <QTest>

#include <curl/curl.h>

#include <atomic>
#include <csignal>

using namespace Testhilfe;

namespace {
// What one transfer left behind: the curl result code, the HTTP status (0 when no response
// arrived), the raw body and header lines, and how long curl_easy_perform took in ms.
struct Ergebnis {
    CURLcode Code = CURLE_OK;
    long Status = 0;
    QByteArray Rumpf;
    QByteArray Kopf;
    qint64 Dauer = 0;
    // Each arrival of body data: ms since the request began, bytes of the body so far.
    QList<QPair<qint64, qint64>> Eingaenge;
    // Started just before curl_easy_perform, so both Dauer and every Eingaenge timestamp count
    // from the start of the transfer.
    QElapsedTimer Uhr;
};

// Header callback: appends the g*n bytes to the QByteArray passed as user pointer and reports them
// all consumed, because returning fewer would make curl abort the transfer.
size_t Sammeln(char* p, size_t g, size_t n, void* ziel)
{
    static_cast<QByteArray*>(ziel)->append(p, static_cast<qsizetype>(g * n));
    return g * n;
}

// A plain libcurl transfer with short time-outs.
Ergebnis Abrufen(const QString& url, const QByteArray& methode = "GET", const QByteArray& rumpf = {},
                 const QString& ca = {}, bool folgen = false, long zeitMs = 2000)
{
    Ergebnis e;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.toUtf8().constData());
    // Keeps curl from using signals for its time-outs, since the server runs threads of its own in
    // the same process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 1000L);
    // Bounds the whole transfer; tests pass short values to provoke CURLE_OPERATION_TIMEDOUT, e.g.
    // 400 ms against a silent answer or 30 ms against a large body.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, zeitMs);
    // The unary + turns the captureless lambda into a plain function pointer, which the variadic
    // curl_easy_setopt needs. Each call appends a pair (ms elapsed, body bytes so far) for tropfen
    // to check against the schedule.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char* p, size_t g, size_t n, void* u) -> size_t {
        auto* e = static_cast<Ergebnis*>(u);
        e->Rumpf.append(p, static_cast<qsizetype>(g * n));
        e->Eingaenge.append({e->Uhr.elapsed(), e->Rumpf.size()});
        return g * n;
    });
    // e lives in this frame until curl_easy_perform returns, so the callbacks may write into it.
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &e);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, Sammeln);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &e.Kopf);
    curl_slist* kopf = nullptr;
    // Only POST and HEAD are special; any other methode value leaves curl's default GET. The
    // explicit size lets the body hold any bytes, and the Content-Type is what antwortetWieGeplant
    // expects to see recorded.
    if (methode == "POST") {
        kopf = curl_slist_append(kopf, "Content-Type: application/xml");
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, kopf);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, rumpf.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(rumpf.size()));
    } else if (methode == "HEAD") {
        // Makes curl send HEAD and read no body, even when Content-Length announces one.
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    }
    // With no ca, curl keeps its default store and refuses the self-signed certificate, as
    // fremdesZertifikatWirdAbgelehnt relies on.
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.toLocal8Bit().constData());
    if (folgen)
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    e.Uhr.start();
    e.Code = curl_easy_perform(c);
    e.Dauer = e.Uhr.elapsed();
    // Read even after a failed transfer; the status stays 0 when nothing came back.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &e.Status);
    curl_easy_cleanup(c);
    // Freed only after cleanup, because the handle refers to the header list until then.
    curl_slist_free_all(kopf);
    return e;
}
} // namespace

class TstTestServer : public QObject {
    Q_OBJECT
private slots:
    // Global curl setup once, before any test makes a handle.
    void initTestCase() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    void antwortetWieGeplant_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("rumpf");
        QTest::newRow("http 200") << false << 200 << QByteArray("hallo");
        QTest::newRow("http 201") << false << 201 << QByteArray();
        QTest::newRow("http 204") << false << 204 << QByteArray();
        QTest::newRow("http 500") << false << 500 << QByteArray("kaputt");
        QTest::newRow("https 200") << true << 200 << QByteArray("sicher");
        QTest::newRow("https 404") << true << 404 << QByteArray();
    }
    // Each row gets a fresh server. The sent body mixes an XML entity with UTF-8 bytes to show
    // that it is recorded byte for byte, and X-Probe shows that extra header lines are passed on.
    void antwortetWieGeplant()
    {
        QFETCH(bool, tls);
        QFETCH(int, status);
        QFETCH(QByteArray, rumpf);
        TestServer s(tls ? TestServer::Art::Https : TestServer::Art::Http);
        QVERIFY(s.Ok());
        s.Antworten({Antwort::Mit(status, rumpf, {{"X-Probe", "1"}})});
        const QByteArray gesendet = "<a>&amp; \xc3\xa4</a>";
        const Ergebnis e = Abrufen(s.Url("/live?x=1"), "POST", gesendet, s.Zertifikat());
        QCOMPARE(e.Code, CURLE_OK);
        QCOMPARE(e.Status, long(status));
        QCOMPARE(e.Rumpf, rumpf);
        QVERIFY(e.Kopf.contains("X-Probe: 1"));
        QVERIFY(s.WarteAufAnfragen(1));
        const Anfrage a = s.Anfragen().at(0);
        QCOMPARE(a.Methode, QByteArray("POST"));
        QCOMPARE(a.Pfad, QByteArray("/live?x=1"));
        QCOMPARE(a.Version, QByteArray("HTTP/1.1"));
        QCOMPARE(a.Kopfwert("content-type"), QByteArray("application/xml"));
        QCOMPARE(a.Rumpf, gesendet);
        QCOMPARE(a.TlsVersion.isEmpty(), !tls);
    }

    // Bodies beyond curl's "Expect: 100-continue" limit and chunked uploads arrive whole.
    void grosseUndGestueckelteRuempfe()
    {
        TestServer s;
        // An odd size, so a lost or doubled block would change the recorded length.
        const QByteArray gross(3 * 1024 * 1024 + 17, 'x');
        QCOMPARE(Abrufen(s.Url(), "POST", gross).Status, 200L);
        QVERIFY(s.WarteAufAnfragen(1));
        QCOMPARE(s.Anfragen().at(0).Rumpf.size(), gross.size());

        CURL* c = curl_easy_init();
        // This header, together with UPLOAD and no size given, makes curl send a chunked body.
        curl_slist* kopf = curl_slist_append(nullptr, "Transfer-Encoding: chunked");
        QByteArray quelle = "teil eins, teil zwei";
        struct Leser { QByteArray* d; int pos; } leser{&quelle, 0};
        curl_easy_setopt(c, CURLOPT_URL, s.Url("/stueck").toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        // UPLOAD alone would send PUT; the custom request keeps the method POST.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "POST");
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, kopf);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, +[](char* p, size_t g, size_t n, void* u) -> size_t {
            auto* l = static_cast<Leser*>(u);
            // Hands out at most 5 bytes per call, so the 20-byte source takes four calls, and the
            // fifth returns 0, which ends the upload.
            const size_t k = std::min<size_t>(std::min<size_t>(g * n, 5), l->d->size() - l->pos);
            memcpy(p, l->d->constData() + l->pos, k);
            l->pos += static_cast<int>(k);
            return k;
        });
        curl_easy_setopt(c, CURLOPT_READDATA, &leser);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 2000L);
        QCOMPARE(curl_easy_perform(c), CURLE_OK);
        curl_easy_cleanup(c);
        curl_slist_free_all(kopf);
        // The large POST was request 0, so the chunked one is at index 1.
        QVERIFY(s.WarteAufAnfragen(2));
        QCOMPARE(s.Anfragen().at(1).Rumpf, quelle);
    }

    void headOhneRumpf()
    {
        TestServer s;
        s.Antworten({Antwort::Mit(200, "nicht senden")});
        const Ergebnis e = Abrufen(s.Url(), "HEAD");
        QCOMPARE(e.Code, CURLE_OK);
        QVERIFY(e.Rumpf.isEmpty());
        // 12 is the length of "nicht senden": the server announces the body's length, but no body
        // arrives.
        QVERIFY(e.Kopf.contains("Content-Length: 12"));
        QCOMPARE(s.Anfragen().at(0).Methode, QByteArray("HEAD"));
    }

    void skriptDannStandard()
    {
        TestServer s;
        s.StandardAntwort(Antwort::Mit(503));
        // Two scripted answers are used in order; every later request gets the 503 set as
        // standard, so four requests are recorded.
        s.Antworten({Antwort::Mit(201), Antwort::Mit(500)});
        QCOMPARE(Abrufen(s.Url()).Status, 201L);
        QCOMPARE(Abrufen(s.Url()).Status, 500L);
        QCOMPARE(Abrufen(s.Url()).Status, 503L);
        QCOMPARE(Abrufen(s.Url()).Status, 503L);
        QCOMPARE(s.Anfragen().size(), 4);
    }

    void umleitungenWerdenVerfolgt()
    {
        for (bool tls : {false, true}) {
            TestServer s(tls ? TestServer::Art::Https : TestServer::Art::Http);
            // Three hops: an absolute Location, then a relative one, then the target. The paths
            // are checked in order of arrival, over both HTTP and HTTPS.
            s.Antworten({Antwort::Umleitung(302, s.Url("/zwei").toUtf8()),
                         Antwort::Umleitung(301, "/drei"), Antwort::Mit(200, "ziel")});
            const Ergebnis e = Abrufen(s.Url("/eins"), "GET", {}, s.Zertifikat(), true);
            QCOMPARE(e.Status, 200L);
            QCOMPARE(e.Rumpf, QByteArray("ziel"));
            QStringList pfade;
            for (const Anfrage& a : s.Anfragen())
                pfade << QString::fromUtf8(a.Pfad);
            QCOMPARE(pfade, QStringList({"/eins", "/zwei", "/drei"}));
        }
    }

    // A redirect may carry its own small page; a client that does not follow sees it.
    void umleitungMitSeite()
    {
        TestServer s;
        const QByteArray seite = "<html><body>Moved <a href=\"/ziel\">here</a></body></html>";
        // The second redirect has no body, so it must come without Content-Type; folgen stays
        // false, so each call sees the redirect itself.
        s.Antworten({Antwort::Umleitung(301, s.Url("/ziel").toUtf8(), seite), Antwort::Umleitung(302, "/ziel")});
        Ergebnis e = Abrufen(s.Url("/alt"));
        QCOMPARE(e.Code, CURLE_OK);
        QCOMPARE(e.Status, 301L);
        QCOMPARE(e.Rumpf, seite);
        QVERIFY(e.Kopf.contains("Location: " + s.Url("/ziel").toUtf8()));
        QVERIFY(e.Kopf.contains("Content-Type: text/html"));
        QVERIFY(e.Kopf.contains("Content-Length: " + QByteArray::number(seite.size())));
        e = Abrufen(s.Url("/alt"));
        QCOMPARE(e.Status, 302L);
        QVERIFY(e.Rumpf.isEmpty());
        QVERIFY(!e.Kopf.contains("Content-Type"));
    }

    // The headers come at once, the body one byte or one piece per interval, with one longer
    // wait where asked: no byte arrives before its time, and the whole body arrives.
    void tropfen_data()
    {
        QTest::addColumn<Antwort>("antwort");
        QTest::addColumn<QList<int>>("pausen");   // wait before each piece, ms
        QTest::addColumn<QList<int>>("groessen"); // bytes of each piece
        QTest::newRow("byteweise") << Antwort::Tropfen(40, "abcde") << QList<int>{40, 40, 40, 40, 40}
                                   << QList<int>{1, 1, 1, 1, 1};
        // Byte by byte this body would take 16 s, beyond the client's 2 s.
        const QByteArray lang = QByteArray("0123456789abcdefghijklmnopqrstuvwxyz").repeated(12).left(400);
        QTest::newRow("in Stuecken") << Antwort::Stuecke(4, 40, lang) << QList<int>{40, 40, 40, 40}
                                     << QList<int>{100, 100, 100, 100};
        // 10 bytes in 3 pieces: per the expected sizes, the extra byte goes into the last piece
        // (3, 3, 4).
        QTest::newRow("ungleich geteilt") << Antwort::Stuecke(3, 40, "abcdefghij") << QList<int>{40, 40, 40}
                                          << QList<int>{3, 3, 4};
        Antwort luecke = Antwort::Stuecke(4, 40, lang);
        // Piece 2, the third one, waits 250 ms instead of 40, hence the waits 40, 40, 250, 40.
        luecke.LueckeVorStueck = 2;
        luecke.LueckeMs = 250;
        QTest::newRow("Stuecke mit Luecke") << luecke << QList<int>{40, 40, 250, 40} << QList<int>{100, 100, 100, 100};
        Antwort byteLuecke = Antwort::Tropfen(40, "abcde");
        // The fifth and last byte waits 250 ms.
        byteLuecke.LueckeVorStueck = 4;
        byteLuecke.LueckeMs = 250;
        QTest::newRow("Bytes mit Luecke") << byteLuecke << QList<int>{40, 40, 40, 40, 250} << QList<int>{1, 1, 1, 1, 1};
    }
    void tropfen()
    {
        QFETCH(Antwort, antwort);
        QFETCH(QList<int>, pausen);
        QFETCH(QList<int>, groessen);
        for (bool tls : {false, true}) {
            TestServer s(tls ? TestServer::Art::Https : TestServer::Art::Http);
            s.Antworten({antwort});
            const Ergebnis e = Abrufen(s.Url(), "GET", {}, s.Zertifikat());
            QCOMPARE(e.Code, CURLE_OK);
            QCOMPARE(e.Rumpf, antwort.Rumpf);
            // The full length is announced in the headers even though the body trickles in
            // afterwards.
            QVERIFY(e.Kopf.contains("Content-Length: " + QByteArray::number(antwort.Rumpf.size())));
            // The bytes the server may have sent by a time: the pieces whose waits have passed
            // (a few ms of slack for the clocks' rounding).
            auto erlaubt = [&](qint64 ms) {
                qint64 zeit = 0, bytes = 0;
                for (int i = 0; i < pausen.size(); ++i) {
                    zeit += pausen[i];
                    if (zeit > ms + 5)
                        break;
                    bytes += groessen[i];
                }
                return bytes;
            };
            for (const auto& [ms, bytes] : e.Eingaenge)
                QVERIFY2(bytes <= erlaubt(ms), qPrintable(QString("%1 Bytes nach %2 ms").arg(bytes).arg(ms)));
            qint64 summe = 0;
            for (int p : pausen)
                summe += p;
            // The whole transfer cannot be shorter than the sum of the waits, less 10 ms of slack:
            // 370 ms for "Stuecke mit Luecke", so at least 360.
            QVERIFY2(e.Dauer >= summe - 10, qPrintable(QString::number(e.Dauer)));
        }
    }

    // A client that hangs up while the body is still being sent raises no SIGPIPE in the
    // test program (QtTest's own handler would stop it for a stack trace).
    void aufgelegtOhneSigpipe()
    {
        // Static and atomic because the handler is a captureless lambda that runs in signal
        // context and can only reach globals.
        static std::atomic<int> signale{0};
        struct sigaction neu {}, alt{};
        neu.sa_handler = [](int) { ++signale; };
        sigemptyset(&neu.sa_mask);
        {
            TestServer s(TestServer::Art::Https); // sets SIGPIPE to ignored: counted from here
            // Installing the counter after the server was built replaces whatever disposition it
            // set, so a count of 0 shows that its writes raise no SIGPIPE at all, not merely that
            // one is ignored.
            QCOMPARE(sigaction(SIGPIPE, &neu, &alt), 0);
            s.Antworten({Antwort::Tropfen(10, QByteArray(200, 'x')), Antwort::Masse(64 << 20)});
            // 200 bytes at 10 ms each would take 2 s, but the client gives up after 100 ms; the 64
            // MiB body is cut off after 30 ms. Both hang-ups happen mid-body.
            QCOMPARE(Abrufen(s.Url(), "GET", {}, s.Zertifikat(), false, 100).Code, CURLE_OPERATION_TIMEDOUT);
            QCOMPARE(Abrufen(s.Url(), "GET", {}, s.Zertifikat(), false, 30).Code, CURLE_OPERATION_TIMEDOUT);
            QTest::qWait(300); // the server writes on into the closed connections meanwhile
        }
        // Puts the earlier handler back before checking the count.
        sigaction(SIGPIPE, &alt, nullptr);
        QCOMPARE(signale.load(), 0);
    }

    // A generated body of a given size, with or without Content-Length; a client that
    // hangs up early does not keep the server busy.
    void masse()
    {
        TestServer s;
        const qint64 groesse = 5 * 1024 * 1024 + 3;
        Antwort ohneLaenge = Antwort::Masse(groesse);
        ohneLaenge.OhneLaenge = true;
        s.Antworten({Antwort::Masse(groesse), ohneLaenge, Antwort::Masse(groesse)});
        Ergebnis e = Abrufen(s.Url());
        QCOMPARE(e.Code, CURLE_OK);
        QCOMPARE(e.Rumpf.size(), groesse);
        // The start of the generated body's repeating pattern.
        QVERIFY(e.Rumpf.startsWith("0123456789abcdef0123"));
        QVERIFY(e.Kopf.contains("Content-Length: " + QByteArray::number(groesse)));
        e = Abrufen(s.Url());
        QCOMPARE(e.Code, CURLE_OK);
        QCOMPARE(e.Rumpf.size(), groesse);
        // Without a length, curl reads until the server closes and still reports success with the
        // full size.
        QVERIFY(!e.Kopf.contains("Content-Length"));

        CURL* c = curl_easy_init();
        qint64 empfangen = 0;
        curl_easy_setopt(c, CURLOPT_URL, s.Url().toUtf8().constData());
        // Returning 0 once more than 100000 bytes have come in makes curl abort with
        // CURLE_WRITE_ERROR, hanging up in the middle of the body.
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char*, size_t g, size_t n, void* u) -> size_t {
            *static_cast<qint64*>(u) += qint64(g * n);
            return *static_cast<qint64*>(u) > 100000 ? 0 : g * n;
        });
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &empfangen);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 2000L);
        QCOMPARE(curl_easy_perform(c), CURLE_WRITE_ERROR);
        curl_easy_cleanup(c);
        QVERIFY(empfangen < groesse);
    }

    void verzoegertStummAbgebrochenAbgewiesen()
    {
        TestServer s;
        s.Antworten({Antwort::Verzoegert(300, 200, "spaet"), Antwort::Stille(), Antwort::Abbruch()});
        Ergebnis e = Abrufen(s.Url());
        QCOMPARE(e.Status, 200L);
        // 10 ms of slack against the 300 ms delay.
        QVERIFY2(e.Dauer >= 290, qPrintable(QString::number(e.Dauer)));

        // The silent answer: the client's 400 ms time-out ends the call well before a second has
        // passed.
        e = Abrufen(s.Url(), "GET", {}, {}, false, 400);
        QCOMPARE(e.Code, CURLE_OPERATION_TIMEDOUT);
        QVERIFY(e.Dauer < 1000);

        e = Abrufen(s.Url());
        // The connection is closed without any answer, yet the request is still recorded, so there
        // are three.
        QCOMPARE(e.Code, CURLE_GOT_NOTHING);
        QCOMPARE(s.Anfragen().size(), 3);

        // A port nobody listens on, so the connection is refused.
        e = Abrufen(QString("http://127.0.0.1:%1/").arg(FreierPort()));
        QCOMPARE(e.Code, CURLE_COULDNT_CONNECT);
    }

    // Without the certificate the client refuses the server; the connection was made.
    void fremdesZertifikatWirdAbgelehnt()
    {
        TestServer s(TestServer::Art::Https);
        const Ergebnis e = Abrufen(s.Url());
        // Any of three codes is accepted, since which one appears depends on curl's TLS backend.
        QVERIFY2(e.Code == CURLE_PEER_FAILED_VERIFICATION || e.Code == CURLE_SSL_CACERT_BADFILE ||
                 e.Code == CURLE_SSL_CONNECT_ERROR, curl_easy_strerror(e.Code));
        // Waits because the server thread may count the connection only after the client has
        // already failed.
        QVERIFY(QTest::qWaitFor([&] { return s.Verbindungen() == 1; }, 2000));
        QVERIFY(s.Anfragen().isEmpty());
    }

    // A server holding a silent connection still ends at once.
    void endetTrotzStillerVerbindung()
    {
        // Timed from after the silent request was recorded; leaving the block runs the destructor,
        // which must wake that connection and return within 500 ms.
        QElapsedTimer t;
        {
            TestServer s;
            s.Antworten({Antwort::Stille()});
            // The result is ignored; the client gives up after 200 ms while the server still holds
            // the connection.
            Abrufen(s.Url(), "GET", {}, {}, false, 200);
            QVERIFY(s.WarteAufAnfragen(1));
            t.start();
        }
        QVERIFY(t.elapsed() < 500);
    }
};

// Builds main with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstTestServer)
#include "tst_testserver.moc"
