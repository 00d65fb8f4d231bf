// The running game without its window: goals and sides, the halves, the three clocks,
// and against the sample match day the team keys of a side change, the half-time score,
// and the answer to the scoreboard's call after it attached anew.
#include "anzeigeereignisse.h"
#include "dmtarvelspiel.h"
#include "ibevents.h"
#include "spielablauf.h"
#include "testhilfe.h"

#include <QSignalSpy>
#include <QTest>

class TstSpielAblauf : public QObject {
    Q_OBJECT

    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    std::unique_ptr<TDMTarvelSpiel> m_dm;

    // Game 3 of competition 1 (Großweier, key 5, against Möhringen 1, key 1; 7 minutes a
    // half, 2 minutes injury time) read and set up as an opening does.
    void oeffnen(TSpielAblauf& a)
    {
        TSpielUmgebung u;
        u.Db = &m_dm->IBDBTarvel;
        u.Spielzeit = &m_dm->IBQSpielzeit;
        u.Ergebnis = &m_dm->IBQSpielErgebnis;
        u.Flaeche = [] { return QStringLiteral("0"); };
        a.Verbinden(u);
        a.Schluessel = {QStringLiteral("1"), QStringLiteral("3")};
        a.SpielLesen();
        a.Aufstellen();
    }
    QString spiel(const QString& spalten)
    {
        return Testhilfe::Werte(m_dm->IBDBTarvel, "select " + spalten + " from spiele where spiel_id = '3'").value(0);
    }

    // Runs the goal keys and side changes of `folge`: L/R a goal left/right, l/r one back,
    // S the sides changed.
    static void spielen(TSpielAblauf& a, const QString& folge)
    {
        for (const QChar c : folge) {
            if (c == 'L' || c == 'R')
                a.Tor(c == 'L');
            else if (c == 'l' || c == 'r')
                a.TorZurueck(c == 'l');
            else if (c == 'S')
                a.SeitenTauschen();
        }
    }

private slots:
    void initTestCase()
    {
        m_ordner = std::make_unique<Testhilfe::TestOrdner>(Testhilfe::Inhalt::Beispiel);
        QVERIFY(m_ordner->Ok());
        m_dm = std::make_unique<TDMTarvelSpiel>();
        DMTarvelSpiel = m_dm.get();
        m_dm->IBDBTarvel.Open();
    }
    void cleanupTestCase()
    {
        m_dm.reset();
        DMTarvelSpiel = nullptr;
        m_ordner.reset();
    }

    // The score shown left and right, and what the game row stores as team 1 and team 2;
    // a side without goals has none to take back and shows nothing anew.
    void tore_data()
    {
        QTest::addColumn<QString>("folge");
        QTest::addColumn<QString>("gezeigt");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<bool>("getauscht");
        QTest::addColumn<int>("anzeigen");
        QTest::newRow("Tor links") << "L" << "1:0" << "1:0" << false << 1;
        QTest::newRow("zurück bei 0") << "lr" << "0:0" << "0:0" << false << 0;
        QTest::newRow("zurück nach Tor") << "RRr" << "0:1" << "0:1" << false << 3;
        QTest::newRow("Seiten getauscht") << "LLRS" << "1:2" << "2:1" << true << 4;
        QTest::newRow("Tor nach dem Tausch") << "LLSR" << "0:3" << "3:0" << true << 4;
        QTest::newRow("zweimal getauscht") << "LSS" << "1:0" << "1:0" << false << 3;
    }
    void tore()
    {
        QFETCH(QString, folge);
        QFETCH(QString, gezeigt);
        QFETCH(QString, gespeichert);
        QFETCH(bool, getauscht);
        QFETCH(int, anzeigen);
        TSpielAblauf a;
        QSignalSpy gezeigtSpy(&a, &TSpielAblauf::Gezeigt);
        spielen(a, folge);
        QCOMPARE(QString("%1:%2").arg(a.TLinks).arg(a.TRechts), gezeigt);
        const Spieluhr::TErgebnis e = a.Ergebnis();
        QCOMPARE(e.Tore1 + ":" + e.Tore2, gespeichert);
        QCOMPARE(a.SeitenTausch, getauscht);
        QCOMPARE(gezeigtSpy.size(), anzeigen);
    }

    // The half label: the double-click turns "1" into "2" and anything else into "1"; the
    // scoreboard row carries its first character.
    void halbzeit_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("nachher");
        QTest::addColumn<QString>("kennung");
        QTest::newRow("1") << "1" << "2" << "1";
        QTest::newRow("2") << "2" << "1" << "2";
        QTest::newRow("Verlängerung") << "Verlängerung" << "1" << "V";
    }
    void halbzeit()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, nachher);
        QFETCH(QString, kennung);
        TSpielAblauf a;
        a.HalbzeitSetzen(vorher);
        QCOMPARE(a.HalbzeitKennung(), kennung);
        a.HalbzeitUmschalten();
        QCOMPARE(a.HalbzeitText, nachher);
    }

    // The clocks: a start adds a second and resets the injury clock; a tick counts the
    // running clock down; the injury and break clocks stop themselves at 0:00, the game
    // clock's end is left to the caller.
    void uhren()
    {
        TSpielAblauf a;
        a.Verletzungszeit = 2;
        a.MVLRechts = 0;
        a.SVLRechts = 40;
        a.MRest = 5;
        a.SRest = 31;
        a.UhrSetzen(TSpielAblauf::TUhr::Spiel);
        a.UhrStarten(1000);
        QCOMPARE(QString("%1:%2 %3:%4").arg(a.MRest).arg(a.SRest).arg(a.MVLRechts).arg(a.SVLRechts),
                 QString("5:32 2:0"));
        QCOMPARE(a.Radballzeit, 332000u);
        QVERIFY(!a.Takt(1000 + 1500));
        QCOMPARE(Spieluhr::Zeittext(a.MRest, a.SRest), QString("5:30"));
        QVERIFY(a.Takt(1000 + 332000));
        QCOMPARE(Spieluhr::Zeittext(a.MRest, a.SRest), QString("0:00"));
        QVERIFY(a.UhrLaeuft());

        a.VerletzungStarten(5000);
        QCOMPARE(a.Uhr, TSpielAblauf::TUhr::Verletzung);
        QVERIFY(!a.Takt(5000 + 60000));
        QCOMPARE(Spieluhr::Zeittext(a.MVLRechts, a.SVLRechts), QString("1:00"));
        QVERIFY(!a.Takt(5000 + 120000));
        QCOMPARE(a.Uhr, TSpielAblauf::TUhr::Steht);

        a.MPausenZeit = 1;
        a.SPausenZeit = 0;
        a.PauseStarten(9000);
        QCOMPARE(a.Radballzeit, 61000u);
        QCOMPARE(a.Uhr, TSpielAblauf::TUhr::Pause);
        QVERIFY(!a.Takt(9000 + 61000));
        QCOMPARE(a.Uhr, TSpielAblauf::TUhr::Steht);
    }

    // The side change against the game row: the team keys follow their teams.
    void seitenMitSchluesseln()
    {
        TSpielAblauf a;
        oeffnen(a);
        QCOMPARE(a.MLinksId + "-" + a.MRechtsId + " " + a.NameLinks, QString("5-1 Großweier"));
        QCOMPARE(a.Uhr, TSpielAblauf::TUhr::Steht);
        a.SeitenTauschen();
        QCOMPARE(a.MLinksId + "-" + a.MRechtsId + " " + a.NameLinks, QString("1-5 Möhringen 1"));
        a.SeitenTauschen();
        QCOMPARE(a.MLinksId + "-" + a.MRechtsId, QString("5-1"));
    }

    // The second half: half "2", the full time, the sides changed, and the half-time score
    // with team 1's goals in halbzeittore1 whichever side team 1 played on; the final
    // result afterwards likewise.
    void zweiteHalbzeit_data()
    {
        QTest::addColumn<bool>("vorherGetauscht");
        QTest::addColumn<QString>("halbzeit");
        QTest::addColumn<bool>("nachherGetauscht");
        QTest::newRow("Mannschaft 1 links") << false << "3|2" << true;
        QTest::newRow("Mannschaft 1 rechts") << true << "2|3" << false;
    }
    void zweiteHalbzeit()
    {
        QFETCH(bool, vorherGetauscht);
        QFETCH(QString, halbzeit);
        QFETCH(bool, nachherGetauscht);
        TSpielAblauf a;
        oeffnen(a);
        if (vorherGetauscht)
            a.SeitenTauschen();
        a.ToreSetzen(3, 2);
        a.MRest = 1;
        a.ZweiteHalbzeit();
        QCOMPARE(a.HalbzeitText, QString("2"));
        QCOMPARE(Spieluhr::Zeittext(a.MRest, a.SRest), QString("7:00"));
        QCOMPARE(QString("%1:%2").arg(a.TLinks).arg(a.TRechts), QString("2:3"));
        QCOMPARE(a.SeitenTausch, nachherGetauscht);
        QCOMPARE(spiel("halbzeittore1 || '|' || halbzeittore2"), halbzeit);
        a.ErgebnisSchreiben(QStringLiteral("12:00:00"));
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt"), halbzeit + "|J");
        QVERIFY(a.Bereitsgespielt);
    }

    // Entries of the goal-scorer log left out while the server was away: the catch-up
    // numbers them after the highest stored number, in the order they were made; one that
    // a write with an unanswered commit numbered is looked for under that number first and
    // not written again when it is there. Each entry is "number person" (the person's team
    // follows from the person: 9 and 10 play for team 5, 1 and 2 for team 1).
    void protokollNachholen_data()
    {
        QTest::addColumn<QStringList>("gespeichert");
        QTest::addColumn<QStringList>("ausstehend");
        QTest::addColumn<QStringList>("danach");
        QTest::newRow("nicht gespeichert") << QStringList{"1 9", "2 1"} << QStringList{"0 10", "0 2"}
                                           << QStringList{"1 9", "2 1", "3 10", "4 2"};
        QTest::newRow("ohne Einträge vorher") << QStringList{} << QStringList{"0 9", "0 1"}
                                              << QStringList{"1 9", "2 1"};
        QTest::newRow("nach der höchsten Nummer") << QStringList{"2 9", "5 1"} << QStringList{"0 10"}
                                                  << QStringList{"2 9", "5 1", "6 10"};
        // The commit of entry 3 went unanswered.
        QTest::newRow("ungewiss, gespeichert") << QStringList{"1 9", "2 1", "3 10"} << QStringList{"3 10", "0 2"}
                                               << QStringList{"1 9", "2 1", "3 10", "4 2"};
        QTest::newRow("ungewiss, nicht gespeichert") << QStringList{"1 9", "2 1"} << QStringList{"3 10", "0 2"}
                                                     << QStringList{"1 9", "2 1", "3 10", "4 2"};
        QTest::newRow("ungewiss, Nummer von einem anderen belegt")
            << QStringList{"1 9", "2 1", "3 9"} << QStringList{"3 10"} << QStringList{"1 9", "2 1", "3 9", "4 10"};
    }
    void protokollNachholen()
    {
        QFETCH(QStringList, gespeichert);
        QFETCH(QStringList, ausstehend);
        QFETCH(QStringList, danach);
        const auto mannschaft = [](const QString& person) { return person == "9" || person == "10" ? "5" : "1"; };
        Testhilfe::Ausfuehren(m_dm->IBDBTarvel, "delete from viermeter");
        for (const QString& e : gespeichert)
            Testhilfe::Ausfuehren(m_dm->IBDBTarvel,
                                  QStringLiteral("insert into viermeter (spiel_id, reihenfolge, person_id, getroffen, "
                                                 "mannschaften_id, zeit, art) values ('3', %1, '%2', 'ja', '%3', '4', "
                                                 "'t')")
                                      .arg(e.section(' ', 0, 0), e.section(' ', 1, 1),
                                           mannschaft(e.section(' ', 1, 1))));
        TSpielAblauf a;
        a.NachholenMs = 0;
        oeffnen(a);
        for (const QString& e : ausstehend) {
            TProtokollEintrag eintrag;
            eintrag.Nummer = e.section(' ', 0, 0).toInt();
            eintrag.Person = e.section(' ', 1, 1);
            eintrag.Getroffen = QStringLiteral("ja");
            eintrag.Mannschaft = mannschaft(eintrag.Person);
            eintrag.Zeit = QStringLiteral("4");
            eintrag.Art = QStringLiteral("t");
            a.ProtokollNachtragen(eintrag);
        }
        QVERIFY(a.Ausstehend());
        QVERIFY(a.Nachholen());
        QVERIFY(!a.Ausstehend());
        QVERIFY(a.Nachholen()); // nothing left: nothing written again
        QCOMPARE(Testhilfe::Werte(m_dm->IBDBTarvel,
                                  "select reihenfolge || ' ' || person_id from viermeter where spiel_id = '3' and "
                                  "getroffen = 'ja' and zeit = '4' and art = 't' order by reihenfolge"),
                 danach);
        QCOMPARE(Testhilfe::Werte(m_dm->IBDBTarvel, "select count(*) from viermeter"),
                 QStringList{QString::number(danach.size())});
        Testhilfe::Ausfuehren(m_dm->IBDBTarvel, "delete from viermeter");
    }

    // A scoreboard that attached anew calls for the game: while the game is set up the answer
    // is its row (one second less than the screen while the game clock runs, as the
    // scoreboard adds one when it starts), "Spielstart1" and the clock's event; once the game
    // has ended, nothing.
    void anzeigeBereit_data()
    {
        QTest::addColumn<QString>("uhr");        // "läuft", "steht", or "beendet" (game closed)
        QTest::addColumn<QString>("zeile");      // minuten:sekunden torelinks:torerechts, or empty
        QTest::addColumn<QStringList>("gehoert"); // the display events that follow the call
        QTest::newRow("Uhr läuft") << "läuft" << "5:30 2:1" << QStringList{"Spielstart1", "StartZeit1"};
        QTest::newRow("Uhr steht") << "steht" << "5:31 2:1" << QStringList{"Spielstart1", "StopZeit1"};
        QTest::newRow("Spiel beendet") << "beendet" << "" << QStringList{};
    }
    void anzeigeBereit()
    {
        QFETCH(QString, uhr);
        QFETCH(QString, zeile);
        QFETCH(QStringList, gehoert);
        TSpielAblauf a;
        oeffnen(a);
        a.ToreSetzen(2, 1);
        a.MRest = 5;
        a.SRest = 31;
        a.UhrSetzen(uhr == "läuft" ? TSpielAblauf::TUhr::Spiel : TSpielAblauf::TUhr::Steht);
        if (uhr == "beendet")
            a.AnzeigeSchliessen();

        // The scoreboard's side: it hears the display events and calls.
        TIBDatabase tafel(QStringLiteral("Tafel"));
        m_ordner->Oeffnen(tafel);
        TIBEvents hoerer(tafel);
        hoerer.Events = QStringList{"Spielstart1", "Tor1", "Spielende1", "StartZeit1", "StopZeit1"};
        QStringList ereignisse;
        hoerer.OnEventAlert = [&](const QString& name) { ereignisse << name; };
        QVERIFY(hoerer.RegisterEvents());
        Testhilfe::Ausfuehren(tafel, Anzeigeereignisse::BereitMelden(QStringLiteral("0")));

        if (gehoert.isEmpty())
            QTest::qWait(500);
        else
            QTRY_COMPARE(ereignisse.size(), int(gehoert.size()));
        ereignisse.sort();
        gehoert.sort();
        QCOMPARE(ereignisse, gehoert);
        QCOMPARE(Testhilfe::Werte(tafel, "select minuten || ':' || sekunden || ' ' || torelinks || ':' || "
                                         "torerechts from anzeigetore where flaeche = '0'")
                     .value(0),
                 zeile);
        hoerer.UnRegisterEvents();
    }
};

QTEST_GUILESS_MAIN(TstSpielAblauf)
#include "tst_spielablauf.moc"
