// The live post against the scripted server: status codes, transport failures, the
// wait for the answer counted from the standing connection, the worker beside the main
// thread (one in flight, the newest waiting), its end, the API test and where outcomes are
// shown (a game screen's status line, else at most one window).
#include "formfehler.h"
#include "livepost.h"
#include "plattform.h"
#include "testhilfe.h"
#include "testserver.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>

using Testhilfe::Antwort;
using Testhilfe::TestServer;
using Art = TLiveErgebnis::Art;

// Checks TLivePost and the display of its outcomes against Testhilfe::TestServer, a scripted
// HTTP(S) server that records each request. Static Uebertragen and Pruefen post or send HEAD at
// once and return a TLiveErgebnis or a text. A TLivePost object hands documents to a worker
// thread, keeps one request in flight and only the newest waiting, and delivers each outcome
// through a TLivePost::Fertig callback. Beenden ends the worker after a grace. LiveErgebnisZeigen
// and LiveMeldung decide whether an outcome goes to a game screen's label or to a single window.
// This registration lets Art serve as a data column.
Q_DECLARE_METATYPE(TLiveErgebnis::Art)

namespace {

// Short waits for most tests; antwortzeitAbVerbindung shows that the second value bounds the wait
// for the answer. The empty third value is the CA file.
const TLiveZeiten Kurz{300, 400, {}};

// The poster's workers; other threads the libraries may start are not counted.
int threads()
{
    // Counts threads by the worker's name, so beendenBrichtAb can see the worker go without
    // counting threads started by libraries.
    return Plattform::FaedenMitNamen(TLivePost::Fadenname);
}

// Outcomes as their calls arrive, with the thread they arrived on.
struct TAufnahme {
    // Filled by the callbacks from Fuer; all three lists grow together, one entry per delivered
    // outcome.
    QList<TLiveErgebnis> Ergebnisse;
    QList<QByteArray> Dokumente;
    // Stays true only if every callback so far ran on the application's main thread.
    bool Hauptthread = true;
    // Captures this by pointer, so the recorder must outlive every call of the returned callback;
    // the tag is recorded with each outcome, so a test sees which hand-over produced it.
    TLivePost::Fertig Fuer(const QByteArray& dokument)
    {
        return [this, dokument](const TLiveErgebnis& e) {
            Ergebnisse << e;
            Dokumente << dokument;
            Hauptthread = Hauptthread && QThread::currentThread() == qApp->thread();
        };
    }
};

} // namespace

class TstLivePost : public QObject {
    Q_OBJECT
private slots:
    // Points the reachability check at this machine, so posts are not refused as lacking a
    // network; reihenfolge changes it and sets it back.
    void initTestCase() { qputenv("TARVEL_PING_HOST", "127.0.0.1"); }

    void adresse_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("adresse");
        // Empty or blank input yields an empty address, which Senden reports as KeineAdresse.
        QTest::newRow("leer") << "" << "";
        QTest::newRow("nur Blanks") << "   " << "";
        QTest::newRow("vollständig") << "https://live.example.org/api" << "https://live.example.org/api";
        QTest::newRow("Blanks außen") << "  http://a.example/x  " << "http://a.example/x";
        QTest::newRow("ohne Schema") << "a.example/live" << "http://a.example/live";
        QTest::newRow("ohne Schema, Blanks, Schrägstrich") << " a.example/live/ " << "http://a.example/live";
        // Only one trailing slash is removed: "//" leaves "/".
        QTest::newRow("ein Schrägstrich weg") << "http://a.example//" << "http://a.example/";
        QTest::newRow("Port") << "127.0.0.1:8080" << "http://127.0.0.1:8080";
    }
    void adresse()
    {
        QFETCH(QString, url);
        QFETCH(QString, adresse);
        QCOMPARE(TLivePost::Adresse(url), adresse);
    }

    void status_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Art>("art");
        // Only 200 counts as sent; any other status, even 201 or 204, is a Status outcome that
        // carries the code.
        QTest::newRow("200") << 200 << Art::Gesendet;
        QTest::newRow("201") << 201 << Art::Status;
        QTest::newRow("204") << 204 << Art::Status;
        QTest::newRow("302") << 302 << Art::Status;
        QTest::newRow("404") << 404 << Art::Status;
        QTest::newRow("500") << 500 << Art::Status;
    }
    void status()
    {
        QFETCH(int, status);
        QFETCH(Art, art);
        TestServer s;
        // For 302 the server sends a redirect to another path, which must not be followed.
        s.Antworten({status == 302 ? Antwort::Umleitung(302, s.Url("/anders").toUtf8()) : Antwort::Mit(status, "x")});
        const QByteArray dokument = "<?xml version=\"1.0\"?><TarvelSpiel>\xc3\xb6</TarvelSpiel>";
        // Blanks and the trailing slash go through Adresse, so the request arrives at path /live.
        const TLiveErgebnis e = TLivePost::Uebertragen(" " + s.Url("/live/") + " ", dokument, Kurz);
        QCOMPARE(e.Ergebnis, art);
        QCOMPARE(e.Status, long(status));
        QCOMPARE(s.Anfragen().size(), 1); // no redirect followed
        const Testhilfe::Anfrage a = s.Anfragen().at(0);
        QCOMPARE(a.Methode, QByteArray("POST"));
        QCOMPARE(a.Pfad, QByteArray("/live"));
        QCOMPARE(a.Kopfwert("Content-Type"), QByteArray("application/xml"));
        // No Expect header is sent; the body goes with the request.
        QCOMPARE(a.Kopfwert("Expect"), QByteArray());
        // The body arrives byte for byte, including the non-ASCII bytes.
        QCOMPARE(a.Rumpf, dokument);
    }

    void ohneSchema()
    {
        TestServer s;
        // Only host, port and path; the scheme is added as in adresse.
        const TLiveErgebnis e = TLivePost::Uebertragen(QString("127.0.0.1:%1/api").arg(s.Port()), "<a/>", Kurz);
        QCOMPARE(e.Ergebnis, Art::Gesendet);
        QCOMPARE(s.Anfragen().at(0).Pfad, QByteArray("/api"));
    }

    // Every failure of the transfer itself, each within the injected time-outs.
    void transportfehler_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("antwortet nie") << "stumm";
        QTest::newRow("antwortet zu spät") << "spaet";
        QTest::newRow("schließt ohne Antwort") << "abbruch";
        QTest::newRow("Verbindung abgewiesen") << "abgewiesen";
        QTest::newRow("ungültige Adresse") << "ungueltig";
        QTest::newRow("anderes Protokoll") << "ftp";
        QTest::newRow("unbekannter Name") << "name";
    }
    void transportfehler()
    {
        QFETCH(QString, fall);
        TestServer s;
        // The first three cases are server behaviours; the other four use the default 200 answer
        // but an address that fails before it is reached.
        s.StandardAntwort(fall == "stumm"     ? Antwort::Stille()
                          : fall == "spaet"   ? Antwort::Verzoegert(1500)
                          : fall == "abbruch" ? Antwort::Abbruch()
                                              : Antwort::Mit(200));
        QString url = s.Url("/live");
        if (fall == "abgewiesen")
            url = QString("http://127.0.0.1:%1/live").arg(Testhilfe::FreierPort());
        else if (fall == "ungueltig")
            url = "http://[::1/live";
        else if (fall == "ftp")
            url = QString("ftp://127.0.0.1:%1/live").arg(s.Port());
        else if (fall == "name")
            url = "http://name.die.es.nicht.gibt.invalid/live";
        QElapsedTimer t;
        t.start();
        // Each failure must come back as Fehler with a text, well within one second.
        const TLiveErgebnis e = TLivePost::Uebertragen(url, "<a/>", Kurz);
        QCOMPARE(e.Ergebnis, Art::Fehler);
        QVERIFY(!e.Fehlertext.isEmpty());
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    }

    void tls()
    {
        // A TLS server with its own certificate, which Zertifikat returns as a file.
        TestServer s(TestServer::Art::Https);
        TLiveZeiten mitCa = Kurz;
        // Trusting the server's certificate through CaDatei lets the handshake succeed.
        mitCa.CaDatei = s.Zertifikat();
        QCOMPARE(TLivePost::Uebertragen(s.Url("/live"), "<a/>", mitCa).Ergebnis, Art::Gesendet);
        const QByteArray version = s.Anfragen().at(0).TlsVersion;
        QVERIFY2(version == "TLSv1.2" || version == "TLSv1.3", version.constData());
        // A certificate nobody vouches for is a failure of the transfer.
        QCOMPARE(TLivePost::Uebertragen(s.Url("/live"), "<a/>", Kurz).Ergebnis, Art::Fehler);
        // The failed handshake records no request, so the count stays at the first one.
        QCOMPARE(s.Anfragen().size(), 1);
    }

    // Reachability first (also for an empty address), then the empty address, then the post.
    void reihenfolge_data()
    {
        QTest::addColumn<bool>("adresse");
        QTest::addColumn<QString>("pingHost");
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("anfragen");
        // With an empty address the reachability check still comes first: reachable gives
        // KeineAdresse, unreachable gives KeinNetz, and neither makes a request.
        QTest::newRow("leer, erreichbar") << false << "127.0.0.1" << Art::KeineAdresse << 0;
        QTest::newRow("leer, kein Netz") << false << "name.die.es.nicht.gibt.invalid" << Art::KeinNetz << 0;
        QTest::newRow("Adresse, kein Netz") << true << "name.die.es.nicht.gibt.invalid" << Art::KeinNetz << 0;
        QTest::newRow("Adresse, erreichbar") << true << "127.0.0.1" << Art::Gesendet << 1;
    }
    void reihenfolge()
    {
        QFETCH(bool, adresse);
        QFETCH(QString, pingHost);
        QFETCH(Art, art);
        QFETCH(int, anfragen);
        // Set before the post so the worker's reachability check uses this host; set back right
        // after, before any check can fail and skip the reset.
        qputenv("TARVEL_PING_HOST", pingHost.toUtf8());
        TestServer s;
        TLivePost post;
        post.SetzeZeiten(Kurz);
        TAufnahme aufnahme;
        post.Senden(adresse ? s.Url("/live") : QString("  "), "<a/>", aufnahme.Fuer("a"));
        // Waits until the worker is idle; true means it became free within 3000 ms.
        QVERIFY(post.WarteBisFrei(3000));
        qputenv("TARVEL_PING_HOST", "127.0.0.1");
        QCOMPARE(aufnahme.Ergebnisse.size(), 1);
        QCOMPARE(aufnahme.Ergebnisse[0].Ergebnis, art);
        QCOMPARE(s.Anfragen().size(), anfragen);
        // Posts counts only requests really sent, not outcomes without a request.
        QCOMPARE(post.Posts(), anfragen);
    }

    // Handing over returns at once; the outcome arrives later, on the main thread.
    void nebenDemHauptthread()
    {
        TestServer s;
        // Delayed 500 ms and answered with status 500, as the checks below expect.
        s.StandardAntwort(Antwort::Verzoegert(500, 500));
        TLivePost post;
        post.SetzeZeiten({1000, 2000, {}});
        TAufnahme aufnahme;
        QElapsedTimer t;
        t.start();
        post.Senden(s.Url("/live"), "<a/>", aufnahme.Fuer("a"));
        // Senden only hands the document over, so it returns long before the 500 ms answer.
        QVERIFY2(t.elapsed() < 300, qPrintable(QString::number(t.elapsed()))); // the answer takes 500 ms
        QVERIFY(!post.Frei());
        QVERIFY(post.WarteBisFrei(3000));
        // At least the server's delay has passed by the time the worker is free, allowing a little
        // timer slack.
        QVERIFY(t.elapsed() >= 450);
        QCOMPARE(aufnahme.Ergebnisse.size(), 1);
        QCOMPARE(aufnahme.Ergebnisse[0].Ergebnis, Art::Status);
        QCOMPARE(aufnahme.Ergebnisse[0].Status, 500L);
        QVERIFY(aufnahme.Hauptthread);
    }

    // One in flight; of the documents handed over meanwhile only the newest is sent, whole.
    void neuesterErsetztWartenden()
    {
        TestServer s;
        // Only the first answer is delayed, which keeps the first post in flight while the next
        // three are handed over.
        s.Antworten({Antwort::Verzoegert(400)});
        TLivePost post;
        post.SetzeZeiten({1000, 2000, {}});
        TAufnahme aufnahme;
        post.Senden(s.Url("/live"), "<eins/>", aufnahme.Fuer("eins"));
        // Waits until the first request has reached the server, so the three documents after it
        // all arrive while it is in flight.
        QVERIFY(s.WarteAufAnfragen(1));
        for (const QByteArray& d : {QByteArray("<zwei/>"), QByteArray("<drei/>"), QByteArray("<vier/>")})
            post.Senden(s.Url("/live"), d, aufnahme.Fuer(d));
        QVERIFY(post.WarteBisFrei(3000));
        QStringList bei;
        for (const Testhilfe::Anfrage& a : s.Anfragen())
            bei << QString::fromUtf8(a.Rumpf);
        QCOMPARE(bei, (QStringList{"<eins/>", "<vier/>"}));
        // The callbacks of the replaced documents never run: only the first tag and the newest one
        // are recorded.
        QCOMPARE(aufnahme.Dokumente, (QList<QByteArray>{"eins", "<vier/>"}));
        QCOMPARE(post.Posts(), 2);
        // Later posts: each its own whole document.
        post.Senden(s.Url("/live"), "<fuenf/>", aufnahme.Fuer("5"));
        QVERIFY(post.WarteBisFrei(3000));
        post.Senden(s.Url("/live"), "<sechs/>", aufnahme.Fuer("6"));
        QVERIFY(post.WarteBisFrei(3000));
        QCOMPARE(s.Anfragen().size(), 4);
        QCOMPARE(s.Anfragen().at(2).Rumpf, QByteArray("<fuenf/>"));
        QCOMPARE(s.Anfragen().at(3).Rumpf, QByteArray("<sechs/>"));
    }

    // The end breaks a post off that waits for a silent server, after its grace; the
    // worker is gone and no outcome arrives any more.
    void beendenBrichtAb()
    {
        TestServer s;
        s.StandardAntwort(Antwort::Stille());
        TAufnahme aufnahme;
        {
            TLivePost post;
            // A 30 s answer wait, so only Beenden can end this post early.
            post.SetzeZeiten({3000, 30000, {}});
            post.Senden(s.Url("/live"), "<a/>", aufnahme.Fuer("a"));
            QVERIFY(s.WarteAufAnfragen(1));
            const int mitPost = threads();
            QElapsedTimer t;
            t.start();
            // Waits 200 ms of grace, then breaks the post off; the checks below allow 190 ms to
            // one second.
            post.Beenden(200);
            QVERIFY2(t.elapsed() >= 190 && t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
            QCOMPARE(threads(), mitPost - 1); // the worker
            // Senden after Beenden neither sends nor calls back, as the counts below show.
            post.Senden(s.Url("/live"), "<b/>", aufnahme.Fuer("b")); // ignored after the end
            // Gives a late callback time to arrive before the recorder is checked.
            QTest::qWait(100);
        }
        // The broken-off post delivers no outcome either.
        QCOMPARE(aufnahme.Ergebnisse.size(), 0);
        QCOMPARE(s.Anfragen().size(), 1);
    }

    // Posts that finish within the grace are not broken off: the one in flight and the
    // one waiting behind it both reach the server.
    void beendenWartetGnade()
    {
        TestServer s;
        s.StandardAntwort(Antwort::Verzoegert(300));
        TLivePost post;
        post.SetzeZeiten({1000, 2000, {}});
        // An empty callback: this test counts requests only.
        post.Senden(s.Url("/eins"), "<a/>", {});
        QVERIFY(s.WarteAufAnfragen(1));
        post.Senden(s.Url("/zwei"), "<b/>", {});
        QElapsedTimer t;
        t.start();
        // With 3000 ms of grace both posts can finish; two answers of 300 ms each, one after the
        // other, make the lower bound of 500 ms.
        post.Beenden(3000);
        QVERIFY2(t.elapsed() >= 500 && t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(s.Anfragen().size(), 2);
        QCOMPARE(s.Anfragen().at(1).Pfad, QByteArray("/zwei"));
    }

    void apiTest_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("grund");
        QTest::addColumn<QString>("text");
        // Text is status, two blanks and the reason phrase; with no reason of its own the server
        // sends the standard one.
        QTest::newRow("200") << 200 << QByteArray() << "200  OK";
        QTest::newRow("204") << 204 << QByteArray() << "204  No Content";
        QTest::newRow("404") << 404 << QByteArray() << "404  Not Found";
        // A server's own reason phrase is passed through as sent.
        QTest::newRow("eigener Text") << 503 << QByteArray("Wartung heute") << "503  Wartung heute";
    }
    void apiTest()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, grund);
        QFETCH(QString, text);
        TestServer s;
        Antwort a = Antwort::Mit(status, "rumpf");
        a.Grund = grund;
        s.Antworten({a});
        // Pruefen sends HEAD to the address as given, query string included, and returns the text.
        QCOMPARE(TLivePost::Pruefen(s.Url("/api/test?x=1"), Kurz), text);
        QCOMPARE(s.Anfragen().size(), 1);
        QCOMPARE(s.Anfragen().at(0).Methode, QByteArray("HEAD"));
        QCOMPARE(s.Anfragen().at(0).Pfad, QByteArray("/api/test?x=1"));
    }

    void apiTestFehler_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("enthaelt");
        // Fragments of the error text without their first letter, so either capitalisation
        // matches.
        QTest::newRow("antwortet nie") << "stumm" << "imed out";
        QTest::newRow("abgewiesen") << "abgewiesen" << "onnect";
        QTest::newRow("unbekannter Name") << "name" << "resolve";
    }
    void apiTestFehler()
    {
        QFETCH(QString, fall);
        QFETCH(QString, enthaelt);
        TestServer s;
        s.StandardAntwort(Antwort::Stille());
        QString url = s.Url("/");
        if (fall == "abgewiesen")
            url = QString("http://127.0.0.1:%1/").arg(Testhilfe::FreierPort());
        else if (fall == "name")
            url = "http://name.die.es.nicht.gibt.invalid/";
        QElapsedTimer t;
        t.start();
        // Even on failure Pruefen returns a text, not an outcome; it must come within one second.
        const QString meldung = TLivePost::Pruefen(url, Kurz);
        QVERIFY2(meldung.contains(enthaelt), qPrintable(meldung));
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    }

    void zeigen_data()
    {
        QTest::addColumn<Art>("art");
        QTest::addColumn<long>("status");
        QTest::addColumn<QString>("klasse");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Sent, no address and broken off show nothing at all.
        QTest::newRow("gesendet") << Art::Gesendet << 200L << "" << "" << "";
        QTest::newRow("keine Adresse") << Art::KeineAdresse << 0L << "" << "" << "";
        QTest::newRow("abgebrochen") << Art::Abgebrochen << 0L << "" << "" << "";
        // No network and transfer failures open a TFormFehler with the fixed caption and text.
        QTest::newRow("kein Netz") << Art::KeinNetz << 0L << "TFormFehler" << "Live - Meldung"
                                   << "Bitte Internetverbindung aufbauen !!!";
        QTest::newRow("Übertragung") << Art::Fehler << 0L << "TFormFehler" << "Live - Meldung"
                                     << "Live-Upload kann NICHT durchgeführt werden werden, Server antwortet NICHT!";
        // Any status other than 200 opens a message box titled with the application's display name
        // and showing the code.
        QTest::newRow("201") << Art::Status << 201L << "QMessageBox" << qApp->applicationDisplayName()
                             << "API Fehler --- 201";
        QTest::newRow("500") << Art::Status << 500L << "QMessageBox" << qApp->applicationDisplayName()
                             << "API Fehler --- 500";
    }
    void zeigen()
    {
        QFETCH(Art, art);
        QFETCH(long, status);
        QFETCH(QString, klasse);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QWidget besitzer;
        besitzer.show();
        QList<Testhilfe::Dialog> dialoge;
        if (!klasse.isEmpty())
            Testhilfe::DialogBeantworten(&dialoge, "<Schliessen>");
        TLiveErgebnis e;
        e.Ergebnis = art;
        e.Status = status;
        LiveErgebnisZeigen(&besitzer, e);
        if (klasse.isEmpty()) {
            // No window expected: nothing modal may be open after the call.
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            return;
        }
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Klasse, klasse);
        QCOMPARE(dialoge[0].Caption, caption);
        QCOMPARE(dialoge[0].Text, text);
    }
    // The answer must come within LesenMs of the standing connection, in the post and in the
    // API test alike; the connection's own time-out does not lengthen that wait.
    void antwortzeitAbVerbindung_data()
    {
        QTest::addColumn<bool>("apiTest");
        QTest::addColumn<bool>("stumm");
        for (const bool api : {false, true}) {
            const char* weg = api ? "API-Test" : "Post";
            QTest::addRow("%s, antwortet nie", weg) << api << true;
            QTest::addRow("%s, antwortet knapp in der Zeit", weg) << api << false;
        }
    }
    void antwortzeitAbVerbindung()
    {
        QFETCH(bool, apiTest);
        QFETCH(bool, stumm);
        // A 2000 ms connection time-out but only 500 ms for the answer.
        const TLiveZeiten zeiten{2000, 500, {}};
        TestServer s;
        // A silent server makes the answer wait run out; 250 ms stays within it.
        s.StandardAntwort(stumm ? Antwort::Stille() : Antwort::Verzoegert(250));
        QElapsedTimer t;
        t.start();
        QString text;
        if (apiTest) {
            text = TLivePost::Pruefen(s.Url("/"), zeiten);
        } else {
            const TLiveErgebnis e = TLivePost::Uebertragen(s.Url("/live"), "<a/>", zeiten);
            // The post's outcome is turned into the same text as the API test, so both ways are
            // compared alike.
            text = e.Ergebnis == Art::Gesendet ? QString("200  OK") : e.Fehlertext;
        }
        const qint64 dauer = t.elapsed();
        QCOMPARE(s.Anfragen().size(), 1);
        if (!stumm) {
            QCOMPARE(text, QString("200  OK"));
            return;
        }
        QVERIFY2(text.contains("imed out"), qPrintable(text));
        // Connecting to this machine takes no time: the wait is the answer's time alone.
        QVERIFY2(dauer >= 480 && dauer < 1300, qPrintable(QString::number(dauer)));
    }

    // Where an outcome goes: the status line of the game screen open now (a failure stays
    // until the next successful post), nothing for a screen that has closed since its post,
    // a window only when no game screen is open.
    void meldungsweg_data()
    {
        QTest::addColumn<QString>("fall");
        // Each entry is the text of both labels together after one outcome.
        QTest::addColumn<QStringList>("zeilen");  // the line after each outcome
        QTest::addColumn<QStringList>("fenster"); // the windows that opened
        // The text of a transfer failure, used as the expected line and in the window.
        const QString stumm = "Live-Upload kann NICHT durchgeführt werden werden, Server antwortet NICHT!";
        QTest::newRow("Spiel offen: Fehler, Status, gesendet, keine Adresse")
            << "offen" << QStringList{stumm, "API Fehler --- 500", "", ""} << QStringList{};
        QTest::newRow("Spiel offen: kein Netz, keine Adresse, abgebrochen")
            << "offen kein Netz" << QStringList{"Bitte Internetverbindung aufbauen !!!",
                                                "Bitte Internetverbindung aufbauen !!!",
                                                "Bitte Internetverbindung aufbauen !!!"}
            << QStringList{};
        // Sent from session 0 while a game screen is open, the outcome still goes to that screen's
        // line.
        QTest::newRow("Hauptfenster, Spiel offen") << "hauptfenster offen" << QStringList{stumm} << QStringList{};
        // Closed before the outcome: nothing on the line, no window.
        QTest::newRow("Spiel geschlossen") << "geschlossen" << QStringList{""} << QStringList{};
        // The outcome of a closed session shows on neither label, even though another screen has
        // opened since.
        QTest::newRow("Spiel geschlossen, nächstes offen") << "anderes" << QStringList{""} << QStringList{};
        QTest::newRow("Hauptfenster, kein Spiel offen")
            << "hauptfenster" << QStringList{""} << QStringList{"Live - Meldung|" + stumm};
    }
    void meldungsweg()
    {
        QFETCH(QString, fall);
        QFETCH(QStringList, zeilen);
        QFETCH(QStringList, fenster);
        QWidget spiel;
        auto* zeile = new QLabel(&spiel);
        spiel.show();
        QList<Testhilfe::Dialog> dialoge;
        // Records and closes every window that opens, so none blocks the test.
        Testhilfe::TJederDialog antworten([&](QWidget* w) {
            dialoge << Testhilfe::Aufnehmen(w);
            w->close();
        });
        const auto ergebnis = [](Art art, long status = 0) {
            TLiveErgebnis e;
            e.Ergebnis = art;
            e.Status = status;
            return e;
        };
        QList<TLiveErgebnis> folge{ergebnis(Art::Fehler)};
        if (fall == "offen")
            folge = {ergebnis(Art::Fehler), ergebnis(Art::Status, 500), ergebnis(Art::Gesendet),
                     ergebnis(Art::KeineAdresse)};
        else if (fall == "offen kein Netz")
            folge = {ergebnis(Art::KeinNetz), ergebnis(Art::KeineAdresse), ergebnis(Art::Abgebrochen)};
        // A second label, used only as the line of a newer session.
        auto* andere = new QLabel(&spiel);
        // Oeffnen registers the label as a game screen's status line and returns the session
        // number that outcomes are shown for.
        const int sitzung = fall == "hauptfenster" ? 0 : LiveMeldung::Oeffnen(zeile);
        if (fall == "geschlossen" || fall == "anderes")
            LiveMeldung::Schliessen(sitzung);
        const int neu = fall == "anderes" ? LiveMeldung::Oeffnen(andere) : 0;
        // Session 0 stands for the main window, which has no line of its own.
        const int von = fall.startsWith("hauptfenster") ? 0 : sitzung;
        QStringList gesehen;
        for (const TLiveErgebnis& e : folge) {
            LiveMeldung::Zeigen(von, &spiel, e);
            gesehen << zeile->text() + andere->text();
        }
        LiveMeldung::Schliessen(neu);
        LiveMeldung::Schliessen(sitzung);
        // Lets pending events run, so any window opened by the outcomes is recorded before the
        // comparison.
        QTest::qWait(50);
        QCOMPARE(gesehen, zeilen);
        QStringList offen;
        for (const Testhilfe::Dialog& d : dialoge)
            offen << d.Caption + '|' + d.Text;
        QCOMPARE(offen, fenster);
    }

    // Without a game screen, one window at a time: outcomes that come while it is open are
    // dropped, of either kind.
    void eineMeldungZurZeit_data()
    {
        QTest::addColumn<long>("erster");
        QTest::addColumn<long>("zweiter"); // 0: no answer, else the status
        QTest::newRow("Dialog, dann Status") << 0L << 500L;
        QTest::newRow("Status, dann Dialog") << 404L << 0L;
        QTest::newRow("zweimal Dialog") << 0L << 0L;
    }
    void eineMeldungZurZeit()
    {
        QFETCH(long, erster);
        QFETCH(long, zweiter);
        const auto ergebnis = [](long status) {
            TLiveErgebnis e;
            // Zero gives a failure, which opens a TFormFehler; any other value gives a Status,
            // which opens a message box.
            e.Ergebnis = status ? Art::Status : Art::Fehler;
            e.Status = status;
            return e;
        };
        QWidget besitzer;
        besitzer.show();
        QList<Testhilfe::Dialog> dialoge;
        int hoechstens = 0;
        bool zweiterDa = false;
        Testhilfe::TJederDialog antworten([&](QWidget* w) {
            // Marked on the window itself: a later window may take a closed one's address.
            if (!w->property("gesehen").isValid()) {
                w->setProperty("gesehen", true);
                dialoge << Testhilfe::Aufnehmen(w);
                int offen = 0;
                // Counts visible windows of either kind, so hoechstens records the most that were
                // ever open at once.
                for (QWidget* t : QApplication::topLevelWidgets())
                    offen += t->isVisible() && (t->inherits("TFormFehler") || t->inherits("QMessageBox"));
                hoechstens = std::max(hoechstens, offen);
                if (dialoge.size() == 1) {
                    // A further outcome while this one is open.
                    QTimer::singleShot(0, [&] {
                        LiveErgebnisZeigen(&besitzer, ergebnis(zweiter));
                        zweiterDa = true;
                    });
                    return;
                }
            }
            // The first window is closed only after the second outcome has been handed over, so
            // that outcome meets it open.
            if (dialoge.size() == 1 && !zweiterDa)
                return;
            w->close();
        });
        // The first outcome opens its window; by the time this call returns, the second outcome
        // has come and been dropped.
        LiveErgebnisZeigen(&besitzer, ergebnis(erster));
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(hoechstens, 1);
        // LiveMeldungText gives the text a window shows for an outcome.
        QCOMPARE(dialoge[0].Text, LiveMeldungText(ergebnis(erster)));
        // Closed, the next one shows again.
        LiveErgebnisZeigen(&besitzer, ergebnis(zweiter));
        QCOMPARE(dialoge.size(), 2);
        QCOMPARE(dialoge[1].Text, LiveMeldungText(ergebnis(zweiter)));
    }
};

QTEST_MAIN(TstLivePost)
#include "tst_livepost.moc"
