// The game screen with bad data: goals that are no number, an orientation option that
// is no number, a display procedure that fails, no end-of-time sound. The database of
// this test has optionen.gedreht1 as a text column (it is an integer column in a real
// database, which cannot hold a bad value), so that the screen's conversion of the
// option meets the text an older or hand-edited database could carry.
#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "mythreadtimer.h"
#include "tst_formspielen_hilfe.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace SpielTest;

using Liste = QStringList;

class TstFormSpielenFehler : public TSpielTestBasis {
    Q_OBJECT

    std::unique_ptr<TSpielenMitProtokoll> oeffnen()
    {
        return SpielOeffnen<TSpielenMitProtokoll>(QStringLiteral("3"));
    }

private slots:
    void initTestCase()
    {
        DatenbankAnlegen("alter table optionen alter gedreht1 type varchar(20);\n"
                         "create exception kaputt 'Die Anzeige ist gestört';\ncommit;\n");
    }

    void cleanupTestCase() { DatenbankSchliessen(); }

    void init()
    {
        m_db->Sql({
            "delete from kartevergeben",
            "delete from anzeigetore",
            "insert into anzeigetore (flaeche, spiel_id) values ('0', 'alt')",
            "delete from anzeige",
            "insert into anzeige (flaeche, art, wettbewerb_id) values ('0', 'TabelleSpiel', 'alt')",
            "update spiele set tore1 = '', tore2 = '', gespielt = 'N', spielende = null where spiel_id = '3'",
            "update optionen set blitztabelle = '1', protokolltore = '0', gedreht1 = '0'",
            "update tarvelspiel set liveupload = '0'",
            "delete from protokoll",
        });
        Spielflaeche = QStringLiteral("0");
        TestVorbereiten();
    }

    void cleanup() { TestAbschliessen(); }

    // Goals that are neither empty, "*" nor a number stop the opening at that step;
    // the window stays usable and closes with Abbrechen.
    void toreKeineZahl_data()
    {
        QTest::addColumn<QString>("tore1");
        QTest::addColumn<QString>("tore2");
        QTest::addColumn<QString>("text");
        QTest::newRow("tore1") << "x" << "" << "'x' ist kein gültiger Integerwert";
        QTest::newRow("tore2") << "2" << "3:1" << "'3:1' ist kein gültiger Integerwert";
    }
    void toreKeineZahl()
    {
        QFETCH(QString, tore1);
        QFETCH(QString, tore2);
        QFETCH(QString, text);
        m_db->Sql({"update spiele set tore1 = '" + tore1 + "', tore2 = '" + tore2 + "' where spiel_id = '3'",
                   "delete from protokoll"});
        auto f = oeffnen();
        QCOMPARE(m_fehler, QStringList{text});
        // Nothing of the display channel was written; the caption is still the form's.
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(f->windowTitle(), QString("Spiel"));
        QVERIFY(f->SBAnhalten->isChecked());
        QCOMPARE(f->Tore1Alt, tore1);

        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "&Ja");
        f->BitBtnAbbrechen->click();
        QCOMPARE(dialoge.size(), 1);
        QVERIFY(!f->isVisible());
        QCOMPARE(m_db->Protokoll(),
                 (Liste{"spiele " + tore1 + ":" + tore2 + " N :", "anzeigetore-", "SPIELENDE1"}));
    }

    // gedreht1 not a number: the conversion fails right after the delete of the row, so
    // the area is without a row; the rest of the opening does not happen.
    void gedrehtKeineZahl()
    {
        m_db->Sql({"update optionen set gedreht1 = 'x'", "delete from protokoll"});
        auto f = oeffnen();
        QCOMPARE(m_fehler, QStringList{"'x' ist kein gültiger Integerwert"});
        QCOMPARE(m_db->Arten(), (Liste{"anzeige-", "anzeige+", "karte+", "karte+", "karte+", "karte+",
                                       "TABELLESPIEL1", "anzeigetore-"}));
        QCOMPARE(m_db->Wert("select count(*) from anzeigetore"), QString("0"));
        QCOMPARE(f->windowTitle(), QString("Spiel   ---   3   Großweier - Möhringen 1"));

        // Mended in the database, the next rewrite works (mirrored: team 2 left).
        m_db->Sql({"update optionen set gedreht1 = ' 1 '", "delete from protokoll"});
        m_fehler.clear();
        // The options are read at opening; the protocol print reads them anew.
        f->SpielAnzeigen->trigger();
        QCOMPARE(m_fehler, QStringList{"'x' ist kein gültiger Integerwert"});
        m_fehler.clear();
        m_db->ProtokollLeeren();
        f->SpielprotokollDruckClick();
        f->SpielAnzeigenClick();
        // No row to delete: the failed rewrite left the area without one.
        QCOMPARE(m_db->Protokoll(), (Liste{"anzeigetore+ 1 7:0 1-5 0:0", "SPIELSTART1"}));
        f->BitBtnOK->click();
        QCOMPARE(m_fehler, QStringList());
    }

    // A failing display procedure: the row written before it stays, the rest of the
    // action does not happen, and the error is shown.
    void prozedurFehlt()
    {
        auto f = oeffnen();
        f->StartenClick();
        bool ok = false;
        Testhilfe::Isql(m_ordner->Datenbank(),
                        "set term ^ ;\ncreate or alter procedure stopzeit1 as begin exception kaputt; end^\n"
                        "set term ; ^\ncommit;\n",
                        &ok);
        QVERIFY(ok);
        m_db->ProtokollLeeren();
        f->SBAnhalten->click();
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY2(m_fehler[0].contains("Die Anzeige ist gestört"), qPrintable(m_fehler[0]));
        QCOMPARE(m_db->Arten(), (Liste{"anzeigetore-", "anzeigetore+"}));
        QCOMPARE(m_db->Wert("select minuten || ':' || sekunden from anzeigetore"), QString("7:1"));
        // The clock stands, so OK and Abbrechen are there all the same: the screen has no
        // close box, the scorer must never be locked in.
        QVERIFY(!f->UhrTimer()->Enabled());
        QVERIFY(f->BitBtnOK->isEnabled());
        QVERIFY(f->BitBtnAbbrechen->isEnabled());
        Testhilfe::Isql(m_ordner->Datenbank(),
                        "set term ^ ;\ncreate or alter procedure stopzeit1 as begin\n"
                        "  insert into protokoll (eintrag) values ('STOPZEIT1');\n"
                        "  execute procedure tabelle_berechnen('0');\n  post_event 'StopZeit1';\nend^\n"
                        "set term ; ^\ncommit;\n",
                        &ok);
        QVERIFY(ok);
        m_fehler.clear();
        f->SBAnhalten->click();
        QCOMPARE(m_fehler, QStringList());
        QVERIFY(f->BitBtnOK->isEnabled());
    }

    // OK whose result cannot be stored leaves the game unplayed: an Abbrechen after it
    // restores "N", not "J".
    void okFehlgeschlagenDannAbbrechen()
    {
        m_db->Sql({"update spiele set tore1 = '', tore2 = '', gespielt = 'N', spielende = null where spiel_id = '3'"});
        auto f = oeffnen();
        QVERIFY(!f->Bereitsgespielt);
        bool ok = false;
        Testhilfe::Isql(m_ordner->Datenbank(),
                        "set term ^ ;\ncreate trigger spiel_gesperrt for spiele before update as begin\n"
                        "  if (new.gespielt = 'J') then exception kaputt;\nend^\nset term ; ^\ncommit;\n",
                        &ok);
        QVERIFY(ok);
        f->TorLinks->trigger();
        f->BitBtnOK->click();
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY(f->isVisible());
        QVERIFY(!f->Bereitsgespielt);
        Testhilfe::Isql(m_ordner->Datenbank(), "drop trigger spiel_gesperrt;\ncommit;\n", &ok);
        QVERIFY(ok);
        m_fehler.clear();
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "&Ja");
        f->BitBtnAbbrechen->click();
        QCOMPARE(m_fehler, QStringList());
        QVERIFY(!f->isVisible());
        QCOMPARE(m_db->Wert("select gespielt || ':' || tore1 || ':' || tore2 from spiele where spiel_id = '3'"),
                 QString("N::"));
    }

    // No sound blob, or no audio system: the end of time is silent, nothing fails.
    void ohneTon_data()
    {
        QTest::addColumn<bool>("blob");
        QTest::addColumn<bool>("soundVorhanden");
        QTest::addColumn<bool>("echterTon");
        QTest::newRow("kein Blob") << false << true << false;
        QTest::newRow("kein Audiosystem") << true << false << false;
        QTest::newRow("kein Blob, echtes Audio") << false << true << true;
        QTest::newRow("Audio nicht geöffnet") << true << true << true;
    }
    void ohneTon()
    {
        QFETCH(bool, blob);
        QFETCH(bool, soundVorhanden);
        QFETCH(bool, echterTon);
        if (!blob)
            m_db->Sql({"update optionen set spielendetonblob2 = spielendetonblob, spielendetonblob = null"});
        if (echterTon)
            SpielTon = TTonDienste::Programm();
        SoundVorhanden = soundVorhanden;
        auto f = oeffnen();
        QCOMPARE(f->Ton(), Audio::Stream(0));
        f->SBStarten->click();
        AufZeit(*f, 430'000);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("0:00"));
        QVERIFY(f->SBAnhalten->isChecked());
        QCOMPARE(m_fehler, QStringList());
        if (!echterTon) {
            QCOMPARE(m_ton.Anzahl("Stream"), 0);
            QCOMPARE(m_ton.Aufrufe.filter("Abspielen"),
                     soundVorhanden ? QStringList{"Abspielen 0 true"} : QStringList{});
        }
        f->BitBtnOK->click();
        if (!blob)
            m_db->Sql({"update optionen set spielendetonblob = spielendetonblob2, spielendetonblob2 = null"});
    }
};

QTEST_MAIN(TstFormSpielenFehler)
#include "tst_formspielen_fehler.moc"
