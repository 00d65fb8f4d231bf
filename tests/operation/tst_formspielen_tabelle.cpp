// The standings the scoreboard reads while games are played on the game screen, with the
// database's own procedures: after every procedure that ranks, tabellenanzeige holds the
// stored results of the finished games and, only with "Blitztabelle" 1, the game on the
// screen with its running score. The game screen is driven as the scorer drives it; the
// standings are recorded by the test database after each procedure (tst_formspielen_hilfe)
// and compared with standings computed here.
//
// Sample match day, competition 1: game 1 Möhringen 1 - Ehrenberg 4:3 and game 2
// Öhringen 2 - Lützelbach 2:2 finished; game 3 Großweier - Möhringen 1 and game 4
// Ehrenberg - Öhringen 2 not played yet.
#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "formkartenvergeben.h"
#include "formspielen.h"
#include "livepost.h"
#include "tst_formspielen_hilfe.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <tuple>

using namespace SpielTest;

namespace {

using Liste = QStringList;

// A game's result: team keys of team 1 and team 2 and their goals.
struct TErgebnis {
    QString Spiel, M1, M2;
    int T1 = 0, T2 = 0;
};

const TErgebnis Spiel1{"1", "1", "2", 4, 3};
const TErgebnis Spiel2{"2", "3", "4", 2, 2};

// Game and teams of a game of the tests (game 1 with its stored result).
TErgebnis paarung(const QString& spiel)
{
    if (spiel == "1")
        return Spiel1;
    if (spiel == "3")
        return {"3", "5", "1"};
    return {"4", "2", "3"};
}

QList<TErgebnis> ohne(QList<TErgebnis> ergebnisse, const QString& spiel)
{
    ergebnisse.removeIf([&](const TErgebnis& e) { return e.Spiel == spiel; });
    return ergebnisse;
}

// The standings of these results, one line per place:
// "platz mannschaft punkte1 punkte2 tore1 tore2 tordifferenz anzspiele".
Liste stand(const QList<TErgebnis>& ergebnisse)
{
    struct TZeile {
        QString Mannschaft;
        int P1 = 0, P2 = 0, G1 = 0, G2 = 0, Anzahl = 0;
    };
    // Every team of the competition, in the order of their names (Ö sorts as O).
    QList<TZeile> zeilen;
    for (const char* m : {"2", "5", "4", "1", "3"}) {
        TZeile z{m};
        for (const TErgebnis& e : ergebnisse) {
            if (e.M1 != z.Mannschaft && e.M2 != z.Mannschaft)
                continue;
            const int eigene = e.M1 == z.Mannschaft ? e.T1 : e.T2;
            const int fremde = e.M1 == z.Mannschaft ? e.T2 : e.T1;
            ++z.Anzahl;
            z.G1 += eigene;
            z.G2 += fremde;
            z.P1 += eigene > fremde ? 3 : eigene == fremde ? 1 : 0;
            z.P2 += fremde > eigene ? 3 : eigene == fremde ? 1 : 0;
        }
        zeilen << z;
    }
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const TZeile& a, const TZeile& b) {
        return std::make_tuple(a.P1, a.G1 - a.G2, a.G1) > std::make_tuple(b.P1, b.G1 - b.G2, b.G1);
    });
    Liste l;
    int platz = 0;
    for (const TZeile& z : zeilen)
        l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                 .arg(++platz)
                 .arg(z.Mannschaft)
                 .arg(z.P1)
                 .arg(z.P2)
                 .arg(z.G1)
                 .arg(z.G2)
                 .arg(z.G1 - z.G2)
                 .arg(z.Anzahl);
    return l;
}

// Expected records: each procedure's name followed by its standings.
Liste nach(const QList<std::pair<QString, Liste>>& laeufe)
{
    Liste l;
    for (const auto& [prozedur, tabelle] : laeufe)
        l << prozedur << tabelle;
    return l;
}

} // namespace

class TstFormSpielenTabelle : public TSpielTestBasis {
    Q_OBJECT

    // The standings recorded since the last call, in the same form as nach(); without
    // STARTZEIT1, which ranks nothing and after which the scoreboard reads no standings.
    Liste staende()
    {
        const Liste zeilen = m_db->Werte(
            "select lauf || '|' || prozedur || '|' || platz || ' ' || mannschaften_id || ' ' || punkte1 || ' ' || "
            "punkte2 || ' ' || tore1 || ' ' || tore2 || ' ' || tordifferenz || ' ' || anzspiele from tabellenstand "
            "where prozedur <> 'STARTZEIT1' order by lauf, platz");
        m_db->Sql({"delete from tabellenstand"});
        Liste l;
        QString lauf;
        for (const QString& z : zeilen) {
            const Liste teile = z.split('|');
            if (teile[0] != lauf)
                l << teile[1];
            lauf = teile[0];
            l << teile[2];
        }
        return l;
    }

    void uhrStartenUndAnhalten(TFormSpielen& f)
    {
        f.SBStarten->click();
        f.SBAnhalten->click();
    }

    // Abbrechen, answered with Yes.
    void abbrechen(TFormSpielen& f)
    {
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "&Ja");
        f.BitBtnAbbrechen->click();
        QCOMPARE(dialoge.size(), 1);
        QVERIFY(!f.isVisible());
    }

private slots:
    void initTestCase()
    {
        // The live post finds the network and no address: nothing is sent, nothing shown.
        qputenv("TARVEL_PING_HOST", "127.0.0.1");
        SpielDatenbankAnlegen();
    }

    void cleanupTestCase() { DatenbankSchliessen(); }

    void init()
    {
        SpielZuruecksetzen({
            "delete from tabellenanzeige",
            "update spiele set tore1 = '', tore2 = '', gespielt = 'N', spielende = null "
            "where spiel_id <> '1' and spiel_id <> '2'",
            "update spiele set tore1 = '4', tore2 = '3', gespielt = 'J', spielende = '10:14:30' where spiel_id = '1'",
            "update spiele set tore1 = '2', tore2 = '2', gespielt = 'J' where spiel_id = '2'",
            "update optionen set protokolltore = '0', gedreht1 = 0",
            "update tarvelspiel set apilink = ''",
            "update mannschaft_person set aktiv = 'ja'",
            "delete from protokoll",
            "delete from tabellenstand",
        });
        Spielflaeche = QStringLiteral("0");
        TestVorbereiten();
    }

    void cleanup()
    {
        QVERIFY(TLivePost::Programm().WarteBisFrei(5000));
        TestAbschliessen();
        QCOMPARE(m_fehler, QStringList());
    }

    // A game played to 2:1 (the finished game 1, re-opened, from 4:3 to 6:4), ended by OK,
    // by Abbrechen, or by the red-card ruling 5:0 and then Abbrechen. The standings before
    // the opening come back after Abbrechen; OK adds the stored result.
    void tabelle_data()
    {
        QTest::addColumn<QString>("blitztabelle");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QString>("spiel");
        QTest::addColumn<QString>("ende");
        for (const char* blitz : {"0", "1"})
            for (const char* modus : {"0", "2"})
                for (const char* spiel : {"3", "1"})
                    for (const char* ende : {"OK", "Abbrechen", "rote Karte, Abbrechen"})
                        QTest::newRow(qPrintable(QStringLiteral("Blitztabelle %1, Upload %2, Spiel %3, %4")
                                                     .arg(blitz, modus, spiel, ende)))
                            << blitz << modus << spiel << ende;
    }
    void tabelle()
    {
        QFETCH(QString, blitztabelle);
        QFETCH(QString, modus);
        QFETCH(QString, spiel);
        QFETCH(QString, ende);
        m_db->Sql({"update optionen set blitztabelle = '" + blitztabelle + "'",
                   "update tarvelspiel set liveupload = '" + modus + "'"});
        const QList<TErgebnis> fertig{Spiel1, Spiel2};
        const Liste vorher = stand(fertig);
        // The other finished games, and the game on the screen with the score shown.
        const QList<TErgebnis> andere = ohne(fertig, spiel);
        const auto amSchirm = [&](int t1, int t2) {
            TErgebnis e = paarung(spiel);
            e.T1 = t1;
            e.T2 = t2;
            return QList<TErgebnis>{e};
        };
        const auto laufend = [&](int t1, int t2) {
            return stand(blitztabelle == "1" ? andere + amSchirm(t1, t2) : andere);
        };
        const int t1 = spiel == "1" ? 4 : 0;
        const int t2 = spiel == "1" ? 3 : 0;

        auto f = SpielOeffnen<TFormSpielen>(spiel);
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(staende(), nach({{"TABELLESPIEL1", vorher},
                                  {"TOR1", laufend(t1, t2)},
                                  {"SPIELSTART1", laufend(t1, t2)},
                                  {"STOPZEIT1", laufend(t1, t2)}}));
        // The game row now holds what the upload mode wrote at the opening.
        uhrStartenUndAnhalten(*f);
        QCOMPARE(staende(), nach({{"STOPZEIT1", laufend(t1, t2)}}));

        f->TorLinksClick();
        QCOMPARE(staende(), nach({{"TOR1", laufend(t1 + 1, t2)}}));
        f->TorLinksClick();
        f->TorRechtsClick();
        QCOMPARE(staende(), nach({{"TOR1", laufend(t1 + 2, t2)}, {"TOR1", laufend(t1 + 2, t2 + 1)}}));
        uhrStartenUndAnhalten(*f);
        QCOMPARE(staende(), nach({{"STOPZEIT1", laufend(t1 + 2, t2 + 1)}}));

        if (ende == "OK") {
            // A game played before asks whether the end time is set anew.
            QList<Testhilfe::Dialog> dialoge;
            if (spiel == "1")
                Testhilfe::DialogBeantworten(&dialoge, "&Nein");
            f->BitBtnOK->click();
            QVERIFY(!f->isVisible());
            QCOMPARE(dialoge.size(), spiel == "1" ? 1 : 0);
            QCOMPARE(staende(), nach({{"SPIELENDE1", stand(andere + amSchirm(t1 + 2, t2 + 1))}}));
            return;
        }
        if (ende != "Abbrechen") {
            // The ruling 5:0 for the left team.
            QList<Testhilfe::Dialog> dialoge;
            DialogBedienen<TFormKartenVergeben>(
                [&] { f->SBKartenvergebenLinks->click(); },
                [&](TFormKartenVergeben* d) {
                    d->Zeile[0].Karte[2]->setChecked(true);
                    Testhilfe::DialogBeantworten(&dialoge, "&Ja");
                    d->BitBtnOK->click();
                },
                &TFormKartenVergeben::BitBtnAbbrechen);
            QCOMPARE(dialoge.size(), 1);
            QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), QString("5:0"));
            QCOMPARE(staende(), nach({{"TOR1", laufend(5, 0)}}));
        }
        abbrechen(*f);
        QCOMPARE(staende(), nach({{"SPIELENDE1", vorher}}));
    }

    // TarvelSpiel ended in the middle of game 3 at 1:0: the game row keeps the running
    // score with "N" (the start-up sets a running mark back to "N"), and the scoreboard's
    // row of that game stays. After the restart a game screen opens on another game or on
    // game 3 again: the broken-off game never counts with its score.
    void neustart_data()
    {
        QTest::addColumn<QString>("blitztabelle");
        QTest::addColumn<QString>("spiel");
        for (const char* blitz : {"0", "1"})
            for (const char* spiel : {"4", "3"})
                QTest::newRow(qPrintable(QStringLiteral("Blitztabelle %1, Spiel %2").arg(blitz, spiel)))
                    << blitz << spiel;
    }
    void neustart()
    {
        QFETCH(QString, blitztabelle);
        QFETCH(QString, spiel);
        m_db->Sql({"update optionen set blitztabelle = '" + blitztabelle + "'",
                   "update tarvelspiel set liveupload = '0'",
                   "update spiele set tore1 = '1', tore2 = '0', gespielt = 'N' where spiel_id = '3'",
                   "insert into anzeigetore (flaeche, namelanglinks, namelangrechts, namekurzlinks, namekurzrechts, "
                   "torelinks, torerechts, minuten, sekunden, halbzeit, mannschaftlinks, mannschaftrechts, ausblenden, "
                   "spielname, spiel_id) values ('0', 'Großweier', 'Möhringen 1', 'Großweier', 'Möhringen', '1', '0', "
                   "'3', '12', '2', '5', '1', 'n', 'Spiel 3', '3')",
                   "insert into anzeige (flaeche, art, wettbewerb_id) values ('0', 'TabelleSpiel', '1')",
                   "delete from tabellenstand"});
        const QList<TErgebnis> fertig{Spiel1, Spiel2};
        const Liste vorher = stand(fertig);
        // Game 3 opens with the score of its row.
        TErgebnis amSchirm = paarung(spiel);
        if (spiel == "3")
            amSchirm.T1 = 1;
        const Liste laufend = stand(blitztabelle == "1" ? fertig + QList<TErgebnis>{amSchirm} : fertig);

        auto f = SpielOeffnen<TFormSpielen>(spiel);
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(staende(), nach({{"TABELLESPIEL1", vorher},
                                  {"TOR1", laufend},
                                  {"SPIELSTART1", laufend},
                                  {"STOPZEIT1", laufend}}));
        abbrechen(*f);
        QCOMPARE(staende(), nach({{"SPIELENDE1", vorher}}));
    }
};

QTEST_MAIN(TstFormSpielenTabelle)
#include "tst_formspielen_tabelle.moc"
