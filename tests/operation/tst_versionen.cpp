/*
 * Tests comparing four-part dotted version numbers and reading a file's version.
 * CompareFileVersion returns 0 when the versions are equal; otherwise it returns the one-based
 * index of the first differing part, negative when A is lower, and empty text counts as 1.0.0.0. A
 * version with other than four parts raises a TFehler that names the text, and a non-numeric part
 * raises EKonvertierungsFehler. The file checks tie the built program's version to the build
 * macros and expect empty text for a file without a version.
 */
#include "fehler.h"
#include "versionen.h"

#include <QTest>

class TstVersionen : public QObject {
    Q_OBJECT
private slots:
    void vergleich_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("ergebnis");
        QTest::newRow("leer gegen 1.0.0.0") << "" << "1.0.0.0" << 0;
        QTest::newRow("beide leer") << "" << "" << 0;
        // The first two parts match and the third is 0 < 3, so the result is −3 and the fourth
        // part is never reached.
        QTest::newRow("dritter Teil entscheidet") << "2.1.0.5" << "2.1.3.0" << -3;
        QTest::newRow("erster Teil vor den anderen") << "3.0.0.0" << "2.9.9.9" << 1;
        QTest::newRow("vierter Teil") << "1.2.0.5" << "1.2.0.1" << 4;
        QTest::newRow("gleich") << "1.2.0.5" << "1.2.0.5" << 0;
        QTest::newRow("zahlen, nicht Text") << "1.10.0.0" << "1.9.0.0" << 1;
        QTest::newRow("leeres B ist 1.0.0.0") << "0.9.0.0" << "" << -1;
    }
    void vergleich()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, ergebnis);
        QCOMPARE(CompareFileVersion(a, b), ergebnis);
    }

    void ungueltigeVersion_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("meldung");
        // B is invalid too, yet the message names A, so A is checked first.
        QTest::newRow("A mit drei Teilen, vor B") << "1.2.0" << "x" << "Ungültige Versionsnummer: 1.2.0";
        QTest::newRow("B mit fünf Teilen") << "1.2.0.0" << "1.2.0.0.1" << "Ungültige Versionsnummer: 1.2.0.0.1";
        QTest::newRow("A ohne Punkt") << "12" << "1.0.0.0" << "Ungültige Versionsnummer: 12";
    }
    void ungueltigeVersion()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, meldung);
        try {
            CompareFileVersion(a, b);
            QFAIL("no error raised");
        } catch (const EKonvertierungsFehler&) {
            QFAIL("conversion error instead of the version message");
        } catch (const TFehler& e) {
            QCOMPARE(e.Text(), meldung);
        }
    }

    void teilKeineZahl()
    {
        QVERIFY_THROWS_EXCEPTION(EKonvertierungsFehler, CompareFileVersion("1.x.0.0", "1.0.0.0"));
    }

    void dateiVersionen()
    {
        QCOMPARE(FileVersionToString(TARVELSPIEL_DATEI), QString(TARVEL_PROJEKTVERSION));
        QCOMPARE(DateiVersionKurz(TARVELSPIEL_DATEI), QString(TARVEL_VERSION_KURZ));
        // A file without version: empty, and compared as 1.0.0.0.
        QCOMPARE(FileVersionToString("/bin/sh"), QString());
        QCOMPARE(CompareFileVersion(FileVersionToString("/bin/sh"), "1.0.0.0"), 0);
    }
};

QTEST_GUILESS_MAIN(TstVersionen)
#include "tst_versionen.moc"
