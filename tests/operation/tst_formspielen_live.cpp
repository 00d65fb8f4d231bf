// The game screen's live upload against the scripted server: what each occasion writes
// into the game row and posts, where failures are told (the screen's status line while it
// is open, one window after it closed), the screen the main window never shows, the clock
// and the keys that never wait for the network nor lose a key to a failure, and the line
// after the database server was away (a server of the test's own, which it stops).
//
// Game 3 of the sample match day: Großweier (team 1) against Möhringen 1 (team 2),
// unplayed, playing place (spieltag2) "1"; 7 minutes per half.
#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "livepost.h"
#include "livexml.h"
#include "mythreadtimer.h"
#include "tick.h"
#include "testserver.h"
#include "tst_formspielen_hilfe.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QElapsedTimer>

using namespace SpielTest;
using LiveXml::TKnoten;
using Testhilfe::Antwort;
using Testhilfe::TestServer;

namespace {

TKnoten dokument(const Testhilfe::Anfrage& a)
{
    bool ok = false;
    const TKnoten k = LiveXml::Lesen(a.Rumpf, &ok);
    if (!ok)
        qWarning("not well-formed: %s", a.Rumpf.constData());
    return k;
}

// The children's texts of the game with that order value.
QStringList spielIm(const TKnoten& doc, const QString& reihenfolge)
{
    for (const TKnoten& s : doc.Kind("Spiele")->Kinder)
        if (s.Kind("Reihenfolge")->Text == reihenfolge)
            return s.KinderTexte();
    return {};
}

// "Name=Aktiv" of the teams with a mark other than "0".
QStringList markiert(const TKnoten& doc)
{
    QStringList m;
    for (const TKnoten& l : doc.Kind("Mannschaften")->Kinder)
        if (l.Attribut("Aktiv") != "0")
            m << l.Attribut("Mannschaft") + '=' + l.Attribut("Aktiv");
    m.sort();
    return m;
}

QStringList spiel3(const QString& tore1, const QString& tore2, const QString& gespielt)
{
    return {"3", "Großweier", "Möhringen 1", tore1, tore2, "0", "0", gespielt, "r", "Spiel 3"};
}

const QString Stumm = QStringLiteral("Live-Upload kann NICHT durchgeführt werden werden, Server antwortet NICHT!");
const QString DatenbankStoerung =
    QStringLiteral("Die Datenbank antwortet nicht - alle Eingaben bleiben erhalten und werden nachgetragen.");

// The bounds of a post to a server that answers: far beyond what even a loaded machine needs
// to connect to the test server and hear it, so that a late answer is never taken for
// silence. A post ends as soon as its answer is in.
const TLiveZeiten Geduldig{10000, 10000, {}};
// The bounds for a silent server, whose post fails the same way after any bound.
const TLiveZeiten Kurz{300, 1200, {}};

// Watches the message windows of the whole program: how many came, and most at a time.
// Each is closed after a while, as a scorer would, so that a test on a window never hangs.
class TFensterZaehler {
public:
    int Gesehen = 0;
    int Hoechstens = 0;
    QStringList Texte;

    TFensterZaehler()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            int offen = 0;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || !(w->inherits("TFormFehler") || w->inherits("QMessageBox")))
                    continue;
                ++offen;
                // Marked on the window itself: a later window may take a closed one's address.
                const QVariant seit = w->property("gezaehltSeit");
                if (!seit.isValid()) {
                    w->setProperty("gezaehltSeit", m_uhr.elapsed());
                    ++Gesehen;
                    const Testhilfe::Dialog d = Testhilfe::Aufnehmen(w);
                    Texte << d.Caption + '|' + d.Text;
                } else if (m_uhr.elapsed() - seit.toLongLong() > 400) {
                    w->close();
                }
            }
            Hoechstens = std::max(Hoechstens, offen);
        });
        m_uhr.start();
        m_timer.start(5);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_uhr;
};

// Where the score, the clocks and the buttons stand in the window, and its size.
QList<QRect> lage(const TFormSpielen& f)
{
    QList<QRect> l{f.rect()};
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             f.STSpielstandlinks, f.STSpielstandrechts, f.STMannschaftLinks, f.STSpielzeit, f.STVLZeitrechts,
             f.STPausenZeit, f.STHalbzeit, f.SBStarten, f.SBAnhalten, f.BitBtnOK, f.BitBtnAbbrechen})
        l << QRect(w->mapTo(&f, QPoint(0, 0)), w->size());
    return l;
}

// Where a key of the scorer goes: the focused control of the active window.
QWidget* tastenziel(QWidget* sonst)
{
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return QApplication::activeWindow() ? QApplication::activeWindow() : sonst;
}

} // namespace

class TstFormSpielenLive : public TSpielTestBasis {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;

    void sql(const QString& s) { m_db->Sql({s}); }

    void modus(const QString& modus, const QString& link)
    {
        TIBQuery q(m_db->Db(), "update tarvelspiel set liveupload = :M, apilink = :L");
        q.ParamText("M", modus);
        q.ParamText("L", link);
        q.ExecSQL();
    }

    std::unique_ptr<TFormSpielen> oeffnen()
    {
        return SpielOeffnen<TFormSpielen>(QStringLiteral("3"));
    }

    // Waits until every post is done and its outcome delivered (a silent server's posts
    // end by their bounds).
    bool frei() { return TLivePost::Programm().WarteBisFrei(20000); }

    // Waits until `anzahl` documents have reached the server: the next one handed in then
    // waits for its turn and cannot replace an earlier one, however slowly the poster runs.
    bool angekommen(int anzahl) { return m_server->WarteAufAnfragen(anzahl, 20000); }

    // The posted documents, in order.
    QList<TKnoten> posts()
    {
        QList<TKnoten> d;
        for (const Testhilfe::Anfrage& a : m_server->Anfragen()) {
            if (a.Methode != "POST" || a.Kopfwert("Content-Type") != "application/xml")
                qWarning("unexpected request %s %s", a.Methode.constData(), a.Kopfwert("Content-Type").constData());
            d << dokument(a);
        }
        return d;
    }

private slots:
    void initTestCase()
    {
        qputenv("TARVEL_PING_HOST", "127.0.0.1");
        SpielDatenbankAnlegen(Testhilfe::Server::Eigener);
        m_dm->IBDBTarvel.WiederverbindenMs = 100;
        TLivePost::Programm().SetzeZeiten(Geduldig);
    }

    void cleanupTestCase() { DatenbankSchliessen(); }

    void init()
    {
        QVERIFY(m_ordner->ServerStarten());
        SpielZuruecksetzen({
            "update spiele set tore1 = '', tore2 = '', gespielt = 'N', spieltag2 = '1', spielende = null "
            "where spiel_id <> '1' and spiel_id <> '2'",
            "update optionen set blitztabelle = '0', protokolltore = '0', gedreht1 = 0",
            "update mannschaften set aktiv = '1'",
            "delete from protokoll",
        });
        m_server = std::make_unique<TestServer>();
        modus("2", m_server->Url("/live"));
        TLivePost::Programm().SetzeZeiten(Geduldig);
        SoundGesetzt = false;
        TestVorbereiten();
    }

    void cleanup()
    {
        QVERIFY(frei());
        m_server.reset();
        TestAbschliessen();
        QCOMPARE(m_fehler, QStringList());
    }

    // The game row the running mark and the score leave: team 1's goals always in tore1.
    void spielzeile_data()
    {
        QTest::addColumn<QString>("platz");
        QTest::addColumn<bool>("seitenTausch");
        QTest::addColumn<QString>("tore");   // keys in order: L left, R right, l/r taken back
        QTest::addColumn<QString>("zeile");  // tore1:tore2 gespielt
        QTest::newRow("geöffnet") << "1" << false << "" << "0:0 1";
        QTest::newRow("Platz 2, links") << "2" << false << "L" << "1:0 2";
        QTest::newRow("rechts zweimal, links zurück") << "1" << false << "RRLl" << "0:2 1";
        QTest::newRow("Seiten getauscht: links ist Mannschaft 2") << "1" << true << "LLR" << "1:2 1";
        QTest::newRow("Platz 3 als Marke") << "3" << false << "R" << "0:1 3";
    }
    void spielzeile()
    {
        QFETCH(QString, platz);
        QFETCH(bool, seitenTausch);
        QFETCH(QString, tore);
        QFETCH(QString, zeile);
        sql("update spiele set spieltag2 = '" + platz + "' where spiel_id = '3'");
        auto f = oeffnen();
        QVERIFY(angekommen(1));
        if (seitenTausch)
            f->SeiteClick();
        int gesendet = 1;
        for (const QChar t : tore) {
            if (t == 'L')
                f->TorLinksClick();
            else if (t == 'R')
                f->TorRechtsClick();
            else if (t == 'l')
                f->TorLinksZurueckClick();
            QVERIFY(angekommen(++gesendet));
        }
        QCOMPARE(m_db->Wert("select tore1 || ':' || tore2 || ' ' || gespielt from spiele where spiel_id = '3'"), zeile);
        QVERIFY(frei());
        // Opening and every goal key post; the last document shows the row.
        const QList<TKnoten> d = posts();
        QCOMPARE(d.size(), 1 + tore.size());
        const QStringList t = zeile.split(QRegularExpression("[: ]"));
        QCOMPARE(spielIm(d.last(), "3"), spiel3(t[0], t[1], t[2]));
        const QStringList marken = platz == "3" ? QStringList{}
                                                : QStringList{"Großweier=" + platz, "Möhringen 1=" + platz};
        QCOMPARE(markiert(d.last()), marken);
    }

    // A match day in mode "2": opening, a goal, OK; each a whole document.
    void modusZwei()
    {
        auto f = oeffnen();
        QVERIFY(angekommen(1));
        f->TorRechtsClick();
        QVERIFY(angekommen(2));
        f->BitBtnOKClick();
        QVERIFY(frei());
        const QList<TKnoten> d = posts();
        QCOMPARE(d.size(), 3);
        QCOMPARE(spielIm(d[0], "3"), spiel3("0", "0", "1"));
        QCOMPARE(markiert(d[0]), (QStringList{"Großweier=1", "Möhringen 1=1"}));
        QCOMPARE(spielIm(d[1], "3"), spiel3("0", "1", "1"));
        QCOMPARE(spielIm(d[2], "3"), spiel3("0", "1", "J"));
        QCOMPARE(markiert(d[2]), QStringList{});
        for (const TKnoten& k : d) {
            QCOMPARE(k.Kind("Spiele")->Kinder.size(), 10);
            QCOMPARE(k.Kind("Mannschaften")->Kinder.size(), 5);
            QCOMPARE(k.Kind("Wettbewerbsname")->Text, QString("2. Bundesliga Süd Radball"));
            QCOMPARE(spielIm(k, "1"), (QStringList{"1", "Möhringen 1", "Ehrenberg", "4", "3", "0", "0", "J", "r", "Spiel 1"}));
        }
    }

    // Mode "1": nothing while the game runs, OK posts the finished game; nobody is marked,
    // not even by a running mark another game kept.
    void modusEins()
    {
        modus("1", m_server->Url("/live"));
        sql("update spiele set gespielt = '2' where spiel_id = '5'");
        auto f = oeffnen();
        f->TorLinksClick();
        QVERIFY(frei());
        QCOMPARE(m_server->Anfragen().size(), 0);
        QCOMPARE(m_db->Wert("select gespielt from spiele where spiel_id = '3'"), QString("N"));
        f->BitBtnOKClick();
        QVERIFY(frei());
        const QList<TKnoten> d = posts();
        QCOMPARE(d.size(), 1);
        QCOMPARE(spielIm(d[0], "3"), spiel3("1", "0", "J"));
        QCOMPARE(spielIm(d[0], "5").value(7), QString("2"));
        QCOMPARE(markiert(d[0]), QStringList{});
    }

    void modusNull()
    {
        modus("0", m_server->Url("/live"));
        auto f = oeffnen();
        f->TorLinksClick();
        f->BitBtnOKClick();
        QVERIFY(frei());
        QCOMPARE(m_server->Anfragen().size(), 0);
    }

    // A confirmed Cancel posts the game as it was before.
    void abbrechen()
    {
        auto f = oeffnen();
        QVERIFY(angekommen(1));
        f->TorLinksClick();
        QVERIFY(angekommen(2));
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "&Ja");
        f->BitBtnAbbrechen->click();
        QVERIFY(frei());
        const QList<TKnoten> d = posts();
        QCOMPARE(d.size(), 3);
        QCOMPARE(spielIm(d[2], "3"), spiel3("", "", "N"));
        QCOMPARE(markiert(d[2]), QStringList{});
    }

    // The main window's screen that is never shown: only Wettbew set, released at once;
    // the outcome still arrives and is shown.
    void nieGezeigt()
    {
        m_server->Antworten({Antwort::Mit(200), Antwort::Mit(500)});
        sql("update spiele set gespielt = '2' where spiel_id = '5'");
        TIBQuery& q = m_dm->IBQTarvelSpiel;
        q.Close();
        q.Open();
        for (int i = 0; i < 2; ++i) {
            auto f = std::make_unique<TFormSpielen>();
            f->Wettbew = "1";
            f->XMLLiveStandard();
            if (i == 0)
                QVERIFY(angekommen(1)); // so that the second document cannot replace it
        }
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        QVERIFY(frei());
        const QList<TKnoten> d = posts();
        QCOMPARE(d.size(), 2);
        QCOMPARE(markiert(d[0]), (QStringList{"Großweier=2", "Lützelbach=2"}));
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Text, QString("API Fehler --- 500"));
    }

    // What the scorer sees after a post, shown when the answer has come.
    void meldungen_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("200") << "200" << "" << "";
        QTest::newRow("201") << "201" << qApp->applicationDisplayName() << "API Fehler --- 201";
        QTest::newRow("204") << "204" << qApp->applicationDisplayName() << "API Fehler --- 204";
        QTest::newRow("500") << "500" << qApp->applicationDisplayName() << "API Fehler --- 500";
        QTest::newRow("antwortet nie") << "stumm" << "Live - Meldung"
                                       << "Live-Upload kann NICHT durchgeführt werden werden, Server antwortet NICHT!";
        QTest::newRow("abgewiesen") << "abgewiesen" << "Live - Meldung"
                                    << "Live-Upload kann NICHT durchgeführt werden werden, Server antwortet NICHT!";
        QTest::newRow("kein Netz") << "offline" << "Live - Meldung" << "Bitte Internetverbindung aufbauen !!!";
        QTest::newRow("leere Adresse") << "leer" << "" << "";
        QTest::newRow("leere Adresse, kein Netz") << "leer offline" << "Live - Meldung"
                                                  << "Bitte Internetverbindung aufbauen !!!";
    }
    void meldungen()
    {
        QFETCH(QString, fall);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        bool zahl = false;
        const int status = fall.toInt(&zahl);
        if (zahl)
            m_server->StandardAntwort(Antwort::Mit(status));
        else if (fall == "stumm") {
            m_server->StandardAntwort(Antwort::Stille());
            TLivePost::Programm().SetzeZeiten(Kurz);
        }
        if (fall == "abgewiesen")
            modus("2", QString("http://127.0.0.1:%1/live").arg(Testhilfe::FreierPort()));
        if (fall.startsWith("leer"))
            modus("2", "");
        if (fall.endsWith("offline"))
            qputenv("TARVEL_PING_HOST", "name.die.es.nicht.gibt.invalid");
        // The opening's post: told on the screen's status line, no window over the game.
        auto f = oeffnen();
        bool ok = frei();
        QVERIFY(ok);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(f->StLiveMeldung->text(), text);
        // OK's post comes when the screen is gone: its outcome in a window.
        QList<Testhilfe::Dialog> dialoge;
        if (!text.isEmpty())
            Testhilfe::DialogBeantworten(&dialoge, "<Schliessen>");
        f->BitBtnOK->click();
        QVERIFY(!f->isVisible());
        ok = frei();
        qputenv("TARVEL_PING_HOST", "127.0.0.1");
        QVERIFY(ok);
        if (text.isEmpty()) {
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            return;
        }
        QTRY_COMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Caption, caption);
        QCOMPARE(dialoge[0].Text, text);
    }

    // A server that never answers: the goal key returns at once, the clock's own ticks
    // reach 0:00 on time while the post still waits, the scoreboard row and STOPZEIT1 are
    // written and the end sound plays; the failure is reported afterwards.
    void uhrWartetNicht()
    {
        SoundVorhanden = true;
        m_server->StandardAntwort(Antwort::Stille());
        // The opening's post fails after 4 s, and only then the goal's post starts: both still
        // wait at the end of the half, however slowly this machine runs the steps up to it.
        TLivePost::Programm().SetzeZeiten({4000, 4000, {}});
        auto f = oeffnen();
        f->SBStarten->click();
        m_db->ProtokollLeeren();
        QElapsedTimer t;
        t.start();
        f->TorLinks->trigger();
        // A key that waited for its post would take the 4 s of silence; half of that leaves
        // the goal's own commits room on a loaded machine.
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(angekommen(1));
        // Near the end of the half; the timer's own ticks do the rest: one second, where a
        // clock held by a post would need the post's 4 s more.
        AufZeit(*f, 419'000);
        QVERIFY(!TLivePost::Programm().Frei());
        QTRY_COMPARE_WITH_TIMEOUT(f->STSpielzeit->text(), QString("0:00"), 3000);
        QVERIFY(!TLivePost::Programm().Frei());
        QVERIFY(m_db->Protokoll().contains("STOPZEIT1"));
        QVERIFY(m_db->Protokoll().contains("anzeigetore+ 1 0:0 5-1 1:0"));
        QCOMPARE(m_ton.Anzahl("Abspielen"), 1);
        QVERIFY(f->SBAnhalten->isChecked());
        // Both posts (opening, goal) fail in turn; the status line says so, no window opens.
        // The goal's post, unless it is running already, fails sooner.
        TLivePost::Programm().SetzeZeiten(Kurz);
        TFensterZaehler fenster;
        QTRY_COMPARE_WITH_TIMEOUT(f->StLiveMeldung->text(), Stumm, 15000);
        QVERIFY(frei());
        QCOMPARE(f->StLiveMeldung->text(), Stumm);
        QCOMPARE(fenster.Gesehen, 0);
        QCOMPARE(m_server->Anfragen().size(), 2);
    }

    // Posts failing while the scorer plays: ten goal keys, pressed while the failures come
    // in, each reach the count, the scoreboard row and TOR1. The status line tells the
    // failure without a window, without taking the focus and without moving the score or the
    // clocks; the clock keys and OK work with it showing. After OK, with no game screen
    // open, the closing post's failure opens one window.
    void tastenBleibenBeimSpiel_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fenster"); // the window after OK
        QTest::newRow("antwortet nie") << "stumm" << Stumm << "Live - Meldung|" + Stumm;
        QTest::newRow("abgewiesen") << "abgewiesen" << Stumm << "Live - Meldung|" + Stumm;
        QTest::newRow("API Fehler") << "500" << "API Fehler --- 500"
                                    << qApp->applicationDisplayName() + "|API Fehler --- 500";
    }
    void tastenBleibenBeimSpiel()
    {
        QFETCH(QString, fall);
        QFETCH(QString, text);
        QFETCH(QString, fenster);
        // Failures come every few tenths of a second, also from the silent server (the server
        // that answers 500 keeps the patient bounds: its answer must not be taken for silence).
        if (fall == "stumm") {
            TLivePost::Programm().SetzeZeiten({200, 150, {}});
            m_server->StandardAntwort(Antwort::Stille());
        } else if (fall == "500") {
            m_server->StandardAntwort(Antwort::Mit(500));
        } else {
            modus("2", QString("http://127.0.0.1:%1/live").arg(Testhilfe::FreierPort()));
        }
        TFensterZaehler zaehler;
        auto f = oeffnen();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        const QList<QRect> vorher = lage(*f);
        QWidget* fokus = QApplication::focusWidget();
        m_db->ProtokollLeeren();
        int gedrueckt = 0;
        QTimer tasten;
        connect(&tasten, &QTimer::timeout, [&] {
            if (gedrueckt == 10)
                return;
            ++gedrueckt;
            QTest::keyClick(tastenziel(f.get()), Qt::Key_F9);
        });
        tasten.start(60);
        QTRY_COMPARE_WITH_TIMEOUT(gedrueckt, 10, 20000);
        tasten.stop();
        QVERIFY(frei());
        QCOMPARE(zaehler.Texte, QStringList());
        QCOMPARE(f->TRechts, 10);
        QCOMPARE(f->STSpielstandrechts->text(), QString("10"));
        QCOMPARE(m_db->Arten().count("TOR1"), 10);
        QVERIFY2(m_db->Protokoll().filter("anzeigetore+").last().endsWith(" 0:10"),
                 qPrintable(m_db->Protokoll().join(", ")));
        QCOMPARE(f->StLiveMeldung->text(), text);
        QCOMPARE(f->StLiveMeldung->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QApplication::focusWidget(), fokus);
        QCOMPARE(lage(*f), vorher);

        // The clock keys and OK with the line showing.
        QTest::keyClick(tastenziel(f.get()), Qt::Key_F8, Qt::ControlModifier);
        QVERIFY(f->SBStarten->isChecked());
        QTest::keyClick(tastenziel(f.get()), Qt::Key_F6, Qt::ControlModifier);
        QVERIFY(f->SBAnhalten->isChecked());
        f->BitBtnOK->setFocus();
        QTest::keyClick(tastenziel(f.get()), Qt::Key_Return);
        QVERIFY(!f->isVisible());
        QCOMPARE(m_db->Wert("select tore1 || ':' || tore2 || ' ' || gespielt from spiele where spiel_id = '3'"),
                 QString("0:10 J"));
        QVERIFY(frei());
        QTRY_COMPARE(zaehler.Texte, QStringList{fenster});
        QCOMPARE(zaehler.Hoechstens, 1);
        QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The line shows a failure until the next post gets through.
    void zeileBisZumNaechstenPost()
    {
        m_server->Antworten({Antwort::Mit(500), Antwort::Mit(503), Antwort::Mit(200), Antwort::Mit(404)});
        auto f = oeffnen();
        QVERIFY(frei());
        QCOMPARE(f->StLiveMeldung->text(), QString("API Fehler --- 500"));
        f->TorLinksClick();
        QVERIFY(frei());
        QCOMPARE(f->StLiveMeldung->text(), QString("API Fehler --- 503"));
        f->TorLinksClick();
        QVERIFY(frei());
        QCOMPARE(f->StLiveMeldung->text(), QString());
        f->TorLinksClick();
        QVERIFY(frei());
        QCOMPARE(f->StLiveMeldung->text(), QString("API Fehler --- 404"));
    }

    // A failure that only a read saw: the live document's read while the database server is
    // away, no write left out. The line says so; once the server answers it clears by
    // itself, no key pressed, and the document follows.
    void zeileNachLesefehler()
    {
        auto f = oeffnen();
        QVERIFY(angekommen(1));
        QVERIFY(frei());
        f->Ablauf().NachholenMs = 100;
        QVERIFY(m_ordner->ServerAnhalten());
        f->XMLLiveStandard(); // as after a goal
        QCOMPARE(f->StLiveMeldung->text(), DatenbankStoerung);
        QTest::qWait(300);
        QCOMPARE(f->StLiveMeldung->text(), DatenbankStoerung);
        QCOMPARE(m_server->Anfragen().size(), 1);

        QVERIFY(m_ordner->ServerStarten());
        QTRY_COMPARE_WITH_TIMEOUT(f->StLiveMeldung->text(), QString(), 10000);
        QVERIFY(angekommen(2));
        QVERIFY(frei());
        QCOMPARE(f->StLiveMeldung->text(), QString());
        QCOMPARE(spielIm(posts().last(), "3"), spiel3("0", "0", "1"));
    }

    // Outcomes that come after their game screen closed: of its posts while the game ran,
    // none is shown anywhere; the post of OK or Abbrechen reports as the main window's
    // posts do: on the next game's status line while one is open, else in one window.
    void nachDemSchliessen_data()
    {
        QTest::addColumn<QString>("ende");    // how the first screen closes
        QTest::addColumn<bool>("naechstes");  // the next game opens at once
        QTest::addColumn<QStringList>("fenster");
        QTest::newRow("geschlossen ohne Post") << "done" << false << QStringList{};
        QTest::newRow("geschlossen ohne Post, nächstes Spiel") << "done" << true << QStringList{};
        QTest::newRow("OK") << "OK" << false << QStringList{"Live - Meldung|" + Stumm};
        QTest::newRow("OK, nächstes Spiel") << "OK" << true << QStringList{};
        QTest::newRow("Abbrechen") << "Abbrechen" << false << QStringList{"Live - Meldung|" + Stumm};
    }
    void nachDemSchliessen()
    {
        QFETCH(QString, ende);
        QFETCH(bool, naechstes);
        QFETCH(QStringList, fenster);
        m_server->StandardAntwort(Antwort::Stille());
        // Abbrechen's question runs an event loop of its own, in which an outcome that has come
        // already shows on the still open screen's line: in that row the opening's post fails
        // only after 5 s, long after the screen has closed. Posts that start later fail quickly.
        const TLiveZeiten schnell{200, 500, {}};
        TLivePost::Programm().SetzeZeiten(ende == "Abbrechen" ? TLiveZeiten{5000, 5000, {}} : schnell);
        TFensterZaehler zaehler;
        auto f = oeffnen();
        f->TorLinksClick();
        f->TorRechtsClick();
        if (ende == "OK") {
            f->BitBtnOK->click();
        } else if (ende == "Abbrechen") {
            Testhilfe::DialogBeantworten(nullptr, "&Ja");
            f->BitBtnAbbrechen->click();
        } else {
            f->done(TFormSpielen::mrCancel);
        }
        QVERIFY(!f->isVisible());
        TLivePost::Programm().SetzeZeiten(schnell);
        std::unique_ptr<TFormSpielen> zweites;
        if (naechstes)
            zweites = SpielOeffnen<TFormSpielen>(QStringLiteral("4"));
        QVERIFY(frei());
        QTest::qWait(20);
        QCOMPARE(zaehler.Texte, fenster);
        QCOMPARE(zaehler.Hoechstens, fenster.size());
        // The first screen's line shows nothing of what came after it closed.
        QCOMPARE(f->StLiveMeldung->text(), QString());
        if (zweites) {
            // Its own opening post failed: said on its line.
            QCOMPARE(zweites->StLiveMeldung->text(), Stumm);
            zweites->done(TFormSpielen::mrCancel);
        }
        QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(TstFormSpielenLive)
#include "tst_formspielen_live.moc"
