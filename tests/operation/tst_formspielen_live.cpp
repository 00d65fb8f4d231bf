// The game screen's live upload against the scripted server: what each occasion writes
// into the game row and posts, the messages of failures, the screen the main window never
// shows, and the clock that never waits for the network.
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
#include <QPushButton>
#include <QTest>
#include <QToolButton>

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

    bool frei() { return TLivePost::Programm().WarteBisFrei(5000); }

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
        DatenbankAnlegen();
        Spielflaeche = "0";
        TLivePost::Programm().SetzeZeiten({300, 1200, {}});
    }

    void cleanupTestCase() { DatenbankSchliessen(); }

    void init()
    {
        m_db->Sql({
            "delete from kartevergeben",
            "delete from anzeigetore",
            "delete from anzeige",
            "update spiele set tore1 = '', tore2 = '', gespielt = 'N', spieltag2 = '1', spielende = null "
            "where spiel_id <> '1' and spiel_id <> '2'",
            "update optionen set blitztabelle = '0', protokolltore = '0', gedreht1 = 0",
            "update mannschaften set aktiv = '1'",
            "delete from protokoll",
        });
        m_server = std::make_unique<TestServer>();
        modus("2", m_server->Url("/live"));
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
        if (seitenTausch)
            f->SeiteClick();
        for (const QChar t : tore) {
            if (t == 'L')
                f->TorLinksClick();
            else if (t == 'R')
                f->TorRechtsClick();
            else if (t == 'l')
                f->TorLinksZurueckClick();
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
        f->TorRechtsClick();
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
        f->TorLinksClick();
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
        else if (fall == "stumm")
            m_server->StandardAntwort(Antwort::Stille());
        if (fall == "abgewiesen")
            modus("2", QString("http://127.0.0.1:%1/live").arg(Testhilfe::FreierPort()));
        if (fall.startsWith("leer"))
            modus("2", "");
        if (fall.endsWith("offline"))
            qputenv("TARVEL_PING_HOST", "name.die.es.nicht.gibt.invalid");
        QList<Testhilfe::Dialog> dialoge;
        if (!text.isEmpty())
            Testhilfe::DialogBeantworten(&dialoge, "<Schliessen>");
        auto f = oeffnen();
        const bool ok = frei();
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
        auto f = oeffnen();
        f->SBStarten->click();
        m_db->ProtokollLeeren();
        QElapsedTimer t;
        t.start();
        f->TorLinks->trigger();
        QVERIFY2(t.elapsed() < 200, qPrintable(QString::number(t.elapsed())));
        QVERIFY(m_server->WarteAufAnfragen(1));
        // Near the end of the half; the timer's own ticks do the rest.
        AufZeit(*f, 419'000);
        QVERIFY(!TLivePost::Programm().Frei());
        QTRY_COMPARE_WITH_TIMEOUT(f->STSpielzeit->text(), QString("0:00"), 1500);
        QVERIFY(!TLivePost::Programm().Frei());
        QVERIFY(m_db->Protokoll().contains("STOPZEIT1"));
        QVERIFY(m_db->Protokoll().contains("anzeigetore+ 1 0:0 5-1 1:0"));
        QCOMPARE(m_ton.Anzahl("Abspielen"), 1);
        QVERIFY(f->SBAnhalten->isChecked());
        // Both posts (opening, goal) fail in turn; each says so.
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "<Schliessen>");
        QTRY_COMPARE_WITH_TIMEOUT(dialoge.size(), 1, 4000);
        Testhilfe::DialogBeantworten(&dialoge, "<Schliessen>");
        QTRY_COMPARE_WITH_TIMEOUT(dialoge.size(), 2, 4000);
        for (const Testhilfe::Dialog& d : dialoge)
            QCOMPARE(d.Caption, QString("Live - Meldung"));
        QCOMPARE(m_server->Anfragen().size(), 2);
    }
};

QTEST_MAIN(TstFormSpielenLive)
#include "tst_formspielen_live.moc"
