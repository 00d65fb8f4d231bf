// The game screen's arithmetic without a window: time texts, the countdown on the
// 32-bit tick counter, the scoreboard orientation and the score mapping.
#include "fehler.h"
#include "spieluhr.h"

#include <QTest>

using namespace Spieluhr;

class TstSpieluhr : public QObject {
    Q_OBJECT
private slots:
    void zeittext_data()
    {
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("s");
        QTest::addColumn<QString>("text");
        QTest::newRow("7:00") << 7 << 0 << "7:00";
        QTest::newRow("7:05") << 7 << 5 << "7:05";
        // Minutes are never padded, while seconds always take two digits: 0:05 and 10:59.
        QTest::newRow("0:05") << 0 << 5 << "0:05";
        QTest::newRow("0:00") << 0 << 0 << "0:00";
        QTest::newRow("10:59") << 10 << 59 << "10:59";
        QTest::newRow("0:10") << 0 << 10 << "0:10";
    }
    void zeittext()
    {
        QFETCH(int, m);
        QFETCH(int, s);
        QFETCH(QString, text);
        QCOMPARE(Zeittext(m, s), text);
    }

    // One clock from the start of its countdown: the text a tick shows after `nach` ms.
    void abwaerts_data()
    {
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("s");
        QTest::addColumn<uint32_t>("start");
        QTest::addColumn<uint32_t>("nach");
        QTest::addColumn<QString>("text");
        // t0 lies far from the counter's wrap, so these rows test the countdown alone; the wrap
        // rows further down use their own start.
        const uint32_t t0 = 1'000'000;
        // A 7-minute half after the start's added second: 7:01 long.
        QTest::newRow("Halbzeit erster Takt") << 7 << 1 << t0 << 300u << "7:00";
        // The text is the remaining ms rounded down to whole seconds. 421000 − 999 = 420001 ms
        // gives 420 s, shown as 7:00; after 1001 ms, 419999 ms gives 6:59.
        QTest::newRow("Halbzeit kurz vor 1 s") << 7 << 1 << t0 << 999u << "7:00";
        QTest::newRow("Halbzeit nach 1 s") << 7 << 1 << t0 << 1001u << "6:59";
        QTest::newRow("Halbzeit 1 ms vor 7 min") << 7 << 1 << t0 << 419'999u << "0:01";
        QTest::newRow("Halbzeit 7 min") << 7 << 1 << t0 << 420'000u << "0:01";
        // Only 999 ms remain here, which round down to 0, so 0:00 is shown for the whole last
        // second.
        QTest::newRow("Halbzeit 7 min + 1 ms") << 7 << 1 << t0 << 420'001u << "0:00";
        QTest::newRow("Halbzeit genau am Ende") << 7 << 1 << t0 << 421'000u << "0:00";
        // A tick after the end (the main thread was busy): 0:00, not a wrapped remainder.
        QTest::newRow("Takt nach dem Ende") << 7 << 1 << t0 << 425'300u << "0:00";
        QTest::newRow("Takt lange nach dem Ende") << 0 << 3 << t0 << 3'600'000u << "0:00";
        // The injury clock has no added second.
        QTest::newRow("VL-Zeit erster Takt") << 1 << 0 << t0 << 300u << "0:59";
        // Laenge(1, 0) is 60000 ms. After 59000 ms, 1000 ms remain and show 0:01; after 59300 ms,
        // 700 ms remain and show 0:00.
        QTest::newRow("VL-Zeit nach 59 s") << 1 << 0 << t0 << 59'000u << "0:01";
        QTest::newRow("VL-Zeit erster Takt nach 59 s") << 1 << 0 << t0 << 59'300u << "0:00";
        // Across the wrap of the 32-bit tick counter (after 49.7 days of uptime).
        QTest::newRow("über den Zählerüberlauf") << 7 << 1 << 0xFFFFFC18u << 2000u << "6:59";
        QTest::newRow("Ende nach dem Überlauf") << 0 << 2 << 0xFFFFFF00u << 5000u << "0:00";
        // Restart from 5:31 shown: 5:32 long, shows 5:31 first.
        QTest::newRow("Neustart 5:31") << 5 << 32 << t0 << 300u << "5:31";
    }
    void abwaerts()
    {
        QFETCH(int, m);
        QFETCH(int, s);
        QFETCH(uint32_t, start);
        QFETCH(uint32_t, nach);
        QFETCH(QString, text);
        // The rows imply that Laenge turns minutes and seconds into ms, for example 7:01 into
        // 421000.
        const uint32_t laenge = Laenge(m, s);
        // Abwaerts writes the new minute and second back through its arguments, so copies are
        // passed and checked against the returned text afterwards.
        int M = m, S = s;
        // start + nach is computed in uint32_t and may wrap, just as the tick counter does.
        QCOMPARE(Abwaerts(M, S, start, laenge, start + nach), text);
        QCOMPARE(Zeittext(M, S), text);
    }

    void abwaertsBeiNullRechnetNicht()
    {
        int M = 0, S = 0;
        // A clock already at 0:00 is left alone, whatever the countdown says.
        QCOMPARE(Abwaerts(M, S, 0, 60000, 10), QString("0:00"));
        // Both values must stay at zero as well, not just the returned text.
        QCOMPARE(M, 0);
        QCOMPARE(S, 0);
    }

    void rest()
    {
        QCOMPARE(Rest(100, 1000, 100), 1000u);
        // Rest is laenge minus the elapsed ms, never below 0. 1099 − 100 = 999 elapsed leaves 1,
        // and 5000 lies past the end and gives 0, not a wrapped value.
        QCOMPARE(Rest(100, 1000, 1099), 1u);
        QCOMPARE(Rest(100, 1000, 1100), 0u);
        QCOMPARE(Rest(100, 1000, 5000), 0u);
        // 0xFFFFFFF0 is 16 ms before the wrap and 0x10 is 16 ms after it, so 32 ms have elapsed.
        QCOMPARE(Rest(0xFFFFFFF0u, 1000, 0x10u), 1000u - 0x20u);
    }

    void sekundeZugeben_data()
    {
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("s");
        QTest::addColumn<QString>("danach");
        QTest::newRow("7:00") << 7 << 0 << "7:01";
        QTest::newRow("5:31") << 5 << 31 << "5:32";
        QTest::newRow("5:59 wird 6:00") << 5 << 59 << "6:00";
        QTest::newRow("0:00") << 0 << 0 << "0:01";
    }
    void sekundeZugeben()
    {
        QFETCH(int, m);
        QFETCH(int, s);
        QFETCH(QString, danach);
        SekundeZugeben(m, s);
        QCOMPARE(Zeittext(m, s), danach);
        // After every carry the seconds must stay in 0..59.
        QVERIFY(s < 60);
    }

    void orientierung_data()
    {
        QTest::addColumn<int>("gedreht");
        QTest::addColumn<bool>("tausch");
        QTest::addColumn<bool>("mannschaft1Links");
        QTest::addColumn<bool>("toreGetauscht");
        QTest::newRow("0, Seiten wie gesetzt") << 0 << false << true << false;
        QTest::newRow("0, Seiten getauscht") << 0 << true << false << false;
        QTest::newRow("1, Seiten wie gesetzt") << 1 << false << false << true;
        QTest::newRow("1, Seiten getauscht") << 1 << true << true << true;
        QTest::newRow("-1 zählt wie 1") << -1 << false << false << true;
        // The rows fit one rule: any nonzero gedreht counts as turned and sets ToreGetauscht, and
        // Mannschaft1Links holds when turned equals tausch. So 2 acts like 1, not like 0.
        QTest::newRow("2, Seiten getauscht") << 2 << true << true << true;
    }
    void orientierung()
    {
        QFETCH(int, gedreht);
        QFETCH(bool, tausch);
        QFETCH(bool, mannschaft1Links);
        QFETCH(bool, toreGetauscht);
        const TOrientierung o = Orientierung(gedreht, tausch);
        QCOMPARE(o.Mannschaft1Links, mannschaft1Links);
        QCOMPARE(o.ToreGetauscht, toreGetauscht);
    }

    void toreNachMannschaft_data()
    {
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("rechts");
        QTest::addColumn<bool>("tausch");
        QTest::addColumn<QString>("tore1");
        QTest::addColumn<QString>("tore2");
        QTest::newRow("Mannschaft 1 links") << "3" << "1" << false << "3" << "1";
        // With tausch, the right-hand score belongs to team 1, so the two texts swap.
        QTest::newRow("Mannschaft 1 rechts") << "3" << "1" << true << "1" << "3";
    }
    void toreNachMannschaft()
    {
        QFETCH(QString, links);
        QFETCH(QString, rechts);
        QFETCH(bool, tausch);
        QFETCH(QString, tore1);
        QFETCH(QString, tore2);
        const TErgebnis e = ToreNachMannschaft(links, rechts, tausch);
        QCOMPARE(e.Tore1, tore1);
        QCOMPARE(e.Tore2, tore2);
    }

    void tore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wert");
        QTest::addColumn<bool>("fehler");
        // Empty text and a single "*" both count as 0. Spaces around digits are trimmed, yet a
        // lone space is an error, as is "**".
        QTest::newRow("leer") << "" << 0 << false;
        QTest::newRow("nicht angetreten") << "*" << 0 << false;
        QTest::newRow("Zahl") << "12" << 12 << false;
        QTest::newRow("Leerzeichen") << " 3 " << 3 << false;
        QTest::newRow("Buchstaben") << "4x" << 0 << true;
        QTest::newRow("Komma") << "1,5" << 0 << true;
        QTest::newRow("zwei Sterne") << "**" << 0 << true;
        QTest::newRow("Blank") << " " << 0 << true;
    }
    void tore()
    {
        QFETCH(QString, text);
        QFETCH(int, wert);
        QFETCH(bool, fehler);
        if (fehler) {
            try {
                Tore(text);
                QFAIL("no conversion error");
            } catch (const EKonvertierungsFehler& e) {
                // The message quotes the text exactly as given, without trimming.
                QCOMPARE(e.Text(), QString("'%1' ist kein gültiger Integerwert").arg(text));
            }
        } else {
            QCOMPARE(Tore(text), wert);
        }
    }

    void ganzzahl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gueltig");
        QTest::addColumn<int>("wert");
        QTest::newRow("0") << "0" << true << 0;
        QTest::newRow("1") << "1" << true << 1;
        QTest::newRow("-1") << "-1" << true << -1;
        // Unlike Tore, Ganzzahl has no default for empty text and throws.
        QTest::newRow("leer") << "" << false << 0;
        QTest::newRow("Text") << "ja" << false << 0;
        // Eleven digits exceed int and raise the conversion error.
        QTest::newRow("zu groß") << "12345678901" << false << 0;
    }
    void ganzzahl()
    {
        QFETCH(QString, text);
        QFETCH(bool, gueltig);
        QFETCH(int, wert);
        if (gueltig)
            QCOMPARE(Ganzzahl(text), wert);
        else
            QVERIFY_THROWS_EXCEPTION(EKonvertierungsFehler, Ganzzahl(text));
    }

    void halbzeitKennung()
    {
        QCOMPARE(HalbzeitKennung("1"), QString("1"));
        QCOMPARE(HalbzeitKennung("2"), QString("2"));
        QCOMPARE(HalbzeitKennung("Verlängerung"), QString("V"));
    }

    void uhrzeitOhneZone()
    {
        const QString t = Uhrzeit(QTime(9, 5, 7));
        // Only minutes and seconds are checked, both zero-padded; the form of the hour is left
        // open.
        QVERIFY2(t.contains("05") && t.contains("07"), qPrintable(t));
        QVERIFY2(!t.contains("UTC") && !t.contains("GMT"), qPrintable(t));
    }
};

QTEST_APPLESS_MAIN(TstSpieluhr)
#include "tst_spieluhr.moc"
