// The scoreboard's layout and standings against a real database: the seed rows, the
// standings and their highlight, team and standings logos, fixed pictures, damaged layout
// rows and the short-name fitting.
#include "anwendung.h"
#include "anzeigehilfe.h"
#include "dmglimmtafel.h"
#include "formanzeige.h"
#include "testhilfe.h"

#include <QTest>

using namespace Glimmtafel;
using namespace Anzeigehilfe;

class TstAnzeigeTafel : public QObject {
    Q_OBJECT
private:
    QStringList m_fehler;

private slots:
    void initTestCase()
    {
        Anzeigehilfe::TestBeginnen(m_fehler);
    }
    void init() { m_fehler.clear(); }
    void cleanup() { QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join('\n'))); }

    // A database without layout (a new one carries the standard layout; here it is
    // deleted): the 33 seed rows are inserted, and every setter inserts its own row; all
    // hidden, and inserted only once.
    void saatZeilen()
    {
        Umgebung u(Testhilfe::Inhalt::Leer);
        u.Sql("delete from darstellung");
        QCOMPARE(u.Wert("select count(*) from darstellung"), QString("0"));
        u.Spiel(Spielzeile{});
        {
            auto f = u.Oeffnen();
            QVERIFY(f->VerbindungSteht());
            QCOMPARE(f->palette().color(QPalette::Window), QColor(Qt::black));
            // Only the half word, which the game reload shows whatever its row says.
            QVERIFY(!f->LHaelfte->isHidden());
            for (QWidget* w : std::initializer_list<QWidget*>{f->LZeit, f->LHalbzeit, f->LKurznameLinks, f->LToreLinks,
                                                               f->LTrennungTore, f->LSpielname, f->LWettbewerb,
                                                               f->DrawLinie, f->Logo, f->Bild, f->GrafikLinks})
                QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
            f->close();
        }
        const QString anzahl = u.Wert("select count(*) from darstellung");
        // 33 seed rows, 16 labels and pictures of the activation and "Spielname".
        QCOMPARE(anzahl, QString("50"));
        QCOMPARE(u.Wert("select count(distinct name) from darstellung"), anzahl);
        QCOMPARE(u.Wert("select count(*) from darstellung where sichtbar<>'0'"), QString("0"));
        for (const QString& name : SaatNamen())
            QCOMPARE(u.Wert(QString("select count(*) from darstellung where name='%1'").arg(name)), QString("1"));
        // Never inserted: the background and the team logos.
        QCOMPARE(u.Wert("select count(*) from darstellung where name in ('Hintergrund-Spiel', 'Grafik-Links', "
                        "'Grafik-Rechts')"),
                 QString("0"));
        // Seed rows keep "ausrichtung" empty; a setter's rows get "0".
        QCOMPARE(u.Wert("select count(*) from darstellung where name='Linie-Spiel' and ausrichtung is null"),
                 QString("1"));
        QCOMPARE(u.Wert("select ausrichtung from darstellung where name='Zeit'"), QString("0"));

        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        f->close();
        QCOMPARE(u.Wert("select count(*) from darstellung"), anzahl);
    }

    // At most eight rows in their order; hors-concours teams and teams whose club has no
    // regional association are left out; the stored places are shown as they are.
    void tabelle()
    {
        Umgebung u;
        u.Sql("insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('6', 'Ohne LV', 'Ohne', '99')");
        for (int i = 101; i <= 114; ++i)
            u.Sql(QString("insert into mannschaften (mannschaften_id, name, ausserkonkurrenz, wettbewerb_id, vereine_id) "
                          "values ('%1', 'Team %1', '%2', '1', '%3')")
                      .arg(i)
                      .arg(i == 113 ? "1" : "0")
                      .arg(i == 114 ? "6" : "1"));
        u.Sql("delete from tabellenanzeige");
        // mannschaft, platz, punkte1, tordifferenz, tore1
        const QList<QList<int>> zeilen{{113, 1, 30, 30, 30}, {101, 1, 12, 10, 20}, {114, 2, 11, 9, 19},
                                       {102, 2, 10, 5, 15},  {103, 3, 9, 4, 12},   {104, 3, 10, 1, 10},
                                       {105, 5, 8, 1, 9},    {106, 5, 8, 2, 9},    {107, 7, 6, 0, 8},
                                       {108, 7, 6, 0, 9},    {109, 9, 5, 0, 5},    {110, 10, 4, 0, 4},
                                       {111, 11, 3, 0, 3},   {112, 12, 2, -9, 2}};
        for (const auto& z : zeilen)
            u.Sql(QString("insert into tabellenanzeige (platz, punkte1, tordifferenz, tore1, anzspiele, wettbewerb_id, "
                          "mannschaften_id, flaeche) values (%2, %3, %4, %5, 4, '1', '%1', '0')")
                      .arg(z[0])
                      .arg(z[1])
                      .arg(z[2])
                      .arg(z[3])
                      .arg(z[4]));
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        const QStringList erwartet{"1. Team 101", "2. Team 102", "3. Team 104", "3. Team 103",
                                   "5. Team 106", "5. Team 105", "7. Team 108", "7. Team 107"};
        QStringList gezeigt;
        for (int n = 0; n < 8; ++n) {
            QVERIFY(!f->LPlatz[n]->isHidden());
            gezeigt << f->LPlatz[n]->text();
        }
        QCOMPARE(gezeigt, erwartet);
        QCOMPARE(f->LPunkte[2]->text(), QString("10"));
        QCOMPARE(f->LTorDiff[2]->text(), QString("1"));
        QCOMPARE(f->LTore[6]->text(), QString("9"));
        QCOMPARE(f->LAnzSpiele[7]->text(), QString("4"));

        // Three rows: rows 4 to 8 stay hidden.
        u.Sql("delete from tabellenanzeige where platz > 2");
        f->TabelleAnzeigen();
        QCOMPARE(f->LPlatz[1]->text(), QString("2. Team 102"));
        for (int n = 2; n < 8; ++n) {
            QVERIFY(f->LPlatz[n]->isHidden());
            QVERIFY(f->LTore[n]->isHidden());
            QVERIFY(f->GPlatz[n]->isHidden());
        }
        // No row: nothing, the headers included.
        u.Sql("delete from tabellenanzeige");
        f->TabelleAnzeigen();
        QVERIFY(f->LPlatz[0]->isHidden());
        QVERIFY(f->LTextSpiele->isHidden());
        QVERIFY(f->LTextDiff->isHidden());
    }

    // Which teams are ranked and in which order comes from the standings query alone:
    // place ascending, then points, goal difference and goals descending, then the name
    // by its characters (upper case before lower case, umlauts after z); a team with
    // "ausserkonkurrenz" other than "0" and not null is left out.
    void tabellenOrdnung_data()
    {
        // Each team: name|platz|punkte1|tordifferenz|tore1|ausserkonkurrenz ("-" for null)
        QTest::addColumn<QStringList>("teams");
        QTest::addColumn<QStringList>("gezeigt");
        QTest::newRow("Platz, Punkte, Differenz, Tore, Name")
            << QStringList{"Zeta|3|4|1|5|0", "Alpha|3|4|1|5|0", "Beta|3|4|1|7|0",
                           "Gamma|3|4|2|1|0", "Delta|3|6|0|0|0", "Erster|1|0|0|0|0"}
            << QStringList{"1. Erster", "3. Delta", "3. Gamma", "3. Beta", "3. Alpha", "3. Zeta"};
        QTest::newRow("außer Konkurrenz")
            << QStringList{"Ausser|1|9|9|9|1", "Null|2|3|0|0|-", "Leer|2|2|0|0|", "Ja|2|1|0|0|ja",
                           "Null0|3|0|0|0|0"}
            << QStringList{"2. Null", "3. Null0"};
        QTest::newRow("Namen nach Zeichen")
            << QStringList{"Öhringen|1|0|0|0|0", "ehrenberg|1|0|0|0|0", "Zell|1|0|0|0|0"}
            << QStringList{"1. Zell", "1. ehrenberg", "1. Öhringen"};
    }
    void tabellenOrdnung()
    {
        QFETCH(QStringList, teams);
        QFETCH(QStringList, gezeigt);
        Umgebung u;
        u.Sql("delete from tabellenanzeige");
        int id = 300;
        for (const QString& t : teams) {
            const QStringList f = t.split('|');
            ++id;
            u.Sql(QString("insert into mannschaften (mannschaften_id, name, ausserkonkurrenz, wettbewerb_id, vereine_id) "
                          "values ('%1', '%2', %3, '1', '1')")
                      .arg(id)
                      .arg(f[0], f[5] == "-" ? QString("null") : "'" + f[5] + "'"));
            u.Sql(QString("insert into tabellenanzeige (platz, punkte1, tordifferenz, tore1, anzspiele, wettbewerb_id, "
                          "mannschaften_id, flaeche) values (%2, %3, %4, %5, 1, '1', '%1', '0')")
                      .arg(id)
                      .arg(f[1], f[2], f[3], f[4]));
        }
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QStringList ist;
        for (int n = 0; n < 8; ++n)
            if (!f->LPlatz[n]->isHidden())
                ist << f->LPlatz[n]->text();
        QCOMPARE(ist, gezeigt);
    }

    // The two teams of the game on display in the highlight colour, with "blitztabelle" 1.
    void hervorhebung_data()
    {
        QTest::addColumn<QString>("blitztabelle");
        QTest::addColumn<QColor>("farbe");
        QTest::newRow("Blitztabelle 1: gelb") << "1" << QColor(255, 255, 0);
        QTest::newRow("Blitztabelle 0: wie alle") << "0" << QColor(Qt::white);
    }

    void hervorhebung()
    {
        QFETCH(QString, blitztabelle);
        QFETCH(QColor, farbe);
        Umgebung u;
        u.Sql(QString("update optionen set blitztabelle='%1'").arg(blitztabelle));
        u.Tabelle();
        u.Spiel(Spielzeile{}); // Großweier (5) against Möhringen 1 (1)
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QCOMPARE(f->LPlatz[0]->text(), QString("1. Möhringen 1"));
        QCOMPARE(f->LPlatz[3]->text(), QString("4. Großweier"));
        for (int n : {0, 3})
            for (QLabel* l : {f->LPlatz[n], f->LPunkte[n], f->LTore[n], f->LTorDiff[n], f->LAnzSpiele[n]})
                QCOMPARE(textFarbe(l), farbe);
        QCOMPARE(textFarbe(f->LPlatz[1]), QColor(Qt::white));
        QCOMPARE(textFarbe(f->LTextSpiele), QColor(255, 0xD7, 0));
    }

    // Team logos and standings logos by "lvinbild"; pictures that cannot be shown show
    // nothing, never the picture of another team.
    void logos_data()
    {
        QTest::addColumn<QString>("lvinbild");
        QTest::newRow("Vereinsbild") << "0";
        QTest::newRow("Landesverband") << "1";
    }

    void logos()
    {
        QFETCH(QString, lvinbild);
        Umgebung u;
        u.Sql(QString("update optionen set lvinbild='%1'").arg(lvinbild));
        u.Blob("update vereine set grafikblob=:daten where vereine_id='5'", bildDaten("PNG"));
        u.Blob("update vereine set grafikblob=:daten where vereine_id='1'", gifDaten());
        u.Blob("update lv set bildblob=:daten where lv_id='2'", bildDaten("JPEG"));
        u.Tabelle();
        u.Spiel(Spielzeile{}); // left Großweier (club 5, association 1), right Möhringen 1 (club 1, association 2)
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());

        if (lvinbild == "0") {
            // Not exchanged: GrafikLinks shows the row's left team, where its layout row puts it.
            QVERIFY(!f->GrafikLinks->isHidden());
            QVERIFY(f->GrafikLinks->HatBild());
            QCOMPARE(f->GrafikLinks->geometry(), QRect(1750, 140, 130, 130));
            QVERIFY(!f->GrafikRechts->isHidden()); // a GIF: shown without a picture
            QVERIFY(!f->GrafikRechts->HatBild());
            QVERIFY(f->GPlatz[3]->HatBild());      // 4. Großweier
            QVERIFY(!f->GPlatz[3]->isHidden());
            QCOMPARE(f->GPlatz[3]->geometry(), QRect(262, 847, 46, 36));
            QVERIFY(!f->GPlatz[0]->HatBild());     // 1. Möhringen 1: a GIF
            QVERIFY(f->GPlatz[1]->isHidden());     // 2. Lützelbach: none

            // Sides changed: the left logo is now the GIF of Möhringen, not Großweier's picture.
            Spielzeile z;
            std::swap(z.mannschaftlinks, z.mannschaftrechts);
            u.Spiel(z);
            QVERIFY(u.ProcUndWarten("SPIELSTART1"));
            QVERIFY(!f->GrafikLinks->HatBild());
            QVERIFY(f->GrafikRechts->HatBild());
        } else {
            QVERIFY(f->GrafikLinks->isHidden());  // association 1 has no picture
            QVERIFY(!f->GrafikRechts->isHidden());
            QVERIFY(f->GrafikRechts->HatBild());
            QCOMPARE(f->GrafikRechts->geometry(), QRect(40, 140, 130, 130));
            QVERIFY(f->GPlatz[0]->HatBild());     // Möhringen 1
            QVERIFY(f->GPlatz[2]->HatBild());     // Öhringen 2, same association
            QVERIFY(f->GPlatz[3]->isHidden());    // Großweier
        }
    }

    // Without its layout row the left team logo stays hidden, and the row is not inserted.
    void logoOhneZeile()
    {
        Umgebung u;
        u.Blob("update vereine set grafikblob=:daten where vereine_id='5'", bildDaten("PNG"));
        u.Sql("delete from darstellung where name='Grafik-Links'");
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QVERIFY(f->GrafikLinks->isHidden());
        f->close();
        QCOMPARE(u.Wert("select count(*) from darstellung where name='Grafik-Links'"), QString("0"));
    }

    // Fixed pictures: stretched into their box; the background picture takes its own size.
    void festeBilder()
    {
        Umgebung u;
        u.Blob("update darstellung set bildblob=:daten where name='Bild-Spiel'", bildDaten("PNG", QSize(64, 32)));
        u.Blob("update darstellung set bildblob=:daten where name='Logo-Spiel'", bildDaten("JPEG"));
        u.Blob("update darstellung set bildblob=:daten where name='Logo3-Spiel'", gifDaten());
        u.Sql("update darstellung set sichtbar='0' where name='Logo2-Spiel'");
        u.Blob("update darstellung set bildblob=:daten where name='Logo2-Spiel'", bildDaten("PNG"));
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QVERIFY(f->Bild->HatBild());
        QCOMPARE(f->Bild->geometry(), QRect(0, 0, 64, 32));
        QVERIFY(f->Logo->HatBild());
        QVERIFY(f->Logo->hasScaledContents());
        QCOMPARE(f->Logo->geometry(), QRect(20, 10, 220, 110));
        QVERIFY(f->Logo2->isHidden());
        QVERIFY(!f->Logo3->isHidden()); // a GIF is recognised, not shown
        QVERIFY(!f->Logo3->HatBild());
        QVERIFY(f->Logo4->isHidden()); // no picture stored
    }

    // Damaged layout rows: each bad value falls back to its default, the element is drawn
    // with the rest, the board goes on working; no message.
    void kaputtesLayout()
    {
        Umgebung u;
        u.Sql("update darstellung set links='abc' where name='Zeit'");
        u.Sql("update darstellung set farbe='clHimmelblau' where name='Tore-Links'");
        u.Sql("update darstellung set groesse='gross', breite='breit' where name='Name-Lang-Links'");
        u.Sql("update darstellung set farbe='#zz' where name='Hintergrund-Spiel'");
        u.Blob("update darstellung set bildblob=:daten where name='Logo-Spiel'", QByteArray("kein Bild, nur Text"));
        u.Blob("update darstellung set bildblob=:daten where name='Logo2-Spiel'",
               QByteArray::fromHex("FFD8FFE000104A464946") + QByteArray(200, 'x'));
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());

        QCOMPARE(f->LZeit->pos(), QPoint(20, 138));
        QCOMPARE(textFarbe(f->LToreLinks), QColor(Qt::black));
        QCOMPARE(f->LLangnameLinks->font().pixelSize(), SchriftPixel(TSchriftHoehe{20}));
        QCOMPARE(f->palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(!f->Logo->isHidden());
        QVERIFY(!f->Logo->HatBild());
        QVERIFY(!f->Logo2->HatBild()); // looks like a JPEG, cannot be decoded

        QCOMPARE(f->LZeit->text(), QString("7:00"));
        QCOMPARE(f->LKurznameLinks->text(), QString("Möhringen"));
        QCOMPARE(f->LToreRechts->text(), QString("2"));
        QCOMPARE(f->LPlatz[0]->text(), QString("1. Möhringen 1"));

        Spielzeile z;
        z.torerechts = "2";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("TOR1"));
        QCOMPARE(f->LToreLinks->text(), QString("2"));
    }

    // Absurd font heights, positions and sizes in every layout row, opened again and
    // again: the board comes up each time, draws itself and shows a goal.
    void riesigeWerte_data()
    {
        QTest::addColumn<QString>("wert");
        for (const char* w : {"100000", "2147483647", "-999999999", "9999999999"})
            QTest::newRow(w) << QString(w);
    }
    void riesigeWerte()
    {
        QFETCH(QString, wert);
        Umgebung u;
        u.Tabelle();
        u.Sql(QString("update darstellung set sichtbar='1', groesse='%1', breite='%1', hoehe='%1', links='%1', "
                      "oben='%1'")
                  .arg(wert));
        for (int mal = 1; mal <= 6; ++mal) {
            Spielzeile z;
            z.torelinks = "0";
            z.torerechts = "0";
            u.Spiel(z);
            auto f = u.Oeffnen();
            QVERIFY(f->VerbindungSteht());
            QVERIFY(f->isVisible());
            z.torerechts = QString::number(mal);
            u.Spiel(z);
            QVERIFY(u.ProcUndWarten("TOR1"));
            QCOMPARE(f->LToreLinks->text(), QString::number(mal));
            // Every label and picture painted, as on the monitor.
            const QImage bild = f->grab().toImage();
            QVERIFY(!bild.isNull());
            for (QWidget* w : f->findChildren<QWidget*>())
                QVERIFY2(w->width() <= 2 * MonitorBreite && w->height() <= 2 * MonitorHoehe,
                         qPrintable(w->objectName()));
            QVERIFY(f->LToreLinks->font().pixelSize() <= MonitorHoehe);
            f->close();
        }
    }

    // The two short names share one size, the one at which the longer fits (not below 6 pt).
    void kurznamen()
    {
        Umgebung u;
        Spielzeile z;
        z.namekurzlinks = "RSG";
        z.namekurzrechts = "Radsportgemeinschaft Großweier-Lützelbach";
        u.Spiel(z);
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        TAnzeigeLabel* lang = f->LKurznameLinks;
        TAnzeigeLabel* kurz = f->LKurznameRechts;
        QCOMPARE(lang->text(), z.namekurzrechts);
        QCOMPARE(lang->width(), 520);
        const int px = lang->font().pixelSize();
        QCOMPARE(kurz->font().pixelSize(), px);
        QVERIFY(px < 76);
        QVERIFY(px >= PixelAusPunkt(6));
        QVERIFY(QFontMetrics(lang->font()).horizontalAdvance(lang->text()) <= 520);
        // One point larger would not fit.
        QFont groesser = lang->font();
        groesser.setPixelSize(PixelAusPunkt(PunktAusPixel(px) + 1));
        QVERIFY(QFontMetrics(groesser).horizontalAdvance(lang->text()) > 520);

        // The next game starts again from the layout's size.
        u.Spiel(Spielzeile{});
        QVERIFY(u.ProcUndWarten("SPIELSTART1"));
        QCOMPARE(f->LKurznameLinks->font().pixelSize(), 76);
        QCOMPARE(f->LKurznameRechts->font().pixelSize(), 76);
    }
};

int main(int argc, char* argv[])
{
    TAnwendung app(argc, argv);
    TstAnzeigeTafel t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anzeigetafel.moc"
