// The window-free libraries run without windows: a program that links only tarvel_kern,
// tarvel_exchange and tarvel_spiel validates an exchange file and counts a game clock,
// and neither Qt Gui nor Qt Widgets is loaded into it. Linked without --as-needed, so a
// window library anywhere in the link interface shows up here even when no code calls it.
#include "datenbank.h"
#include "schemapruefung.h"
#include "spielminute.h"
#include "spieluhr.h"

#include <QFile>
#include <QTest>

class TstFensterfrei : public QObject {
    Q_OBJECT
private slots:
    void pruefen();
    void bibliotheken_data();
    void bibliotheken();
};

void TstFensterfrei::pruefen()
{
    const QString q = QStringLiteral(TARVEL_QUELLORDNER);
    const auto befund = SchemaPruefung::DateiPruefen(q + "/tests/exchange/daten/gueltig.xml",
                                                     q + "/db/tarvelwettbewerb.xsd");
    QVERIFY(befund.SchemaVorhanden);
    QVERIFY2(befund.Pruefung.Gueltig(), qPrintable(befund.Pruefung.Meldung));
    // And the core's database layer.
    QCOMPARE(ParameterNamen(QStringLiteral("select ':x' from t where a = :eins and b = :zwei")),
             QStringList({QStringLiteral("eins"), QStringLiteral("zwei")}));
    QString positionell;
    QCOMPARE(ParameterNamen(QStringLiteral("select ':x', a::text from t where a = :Eins and b=:zwei_2"), &positionell),
             QStringList({QStringLiteral("Eins"), QStringLiteral("zwei_2")}));
    QCOMPARE(positionell, QStringLiteral("select ':x', a::text from t where a = ? and b=?"));
    // And TarvelSpiel's logic.
    QCOMPARE(Spieluhr::Zeittext(7, 5), QStringLiteral("7:05"));
    QCOMPARE(Spielminute::Abschnitt(QStringLiteral("2")), 2);
}

void TstFensterfrei::bibliotheken_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("geladen");
    // Present ones first: they show that the scan of the process's mappings works.
    QTest::newRow("Core") << "libQt6Core.so" << true;
    QTest::newRow("Sql") << "libQt6Sql.so" << true;
    QTest::newRow("libxml2") << "libxml2.so" << true;
    QTest::newRow("SDL2") << "libSDL2" << true;
    QTest::newRow("fbclient") << "libfbclient.so" << true;
    QTest::newRow("Gui") << "libQt6Gui.so" << false;
    QTest::newRow("Widgets") << "libQt6Widgets.so" << false;
}

void TstFensterfrei::bibliotheken()
{
    QFETCH(QString, name);
    QFETCH(bool, geladen);
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString inhalt = QString::fromLocal8Bit(maps.readAll());
    QCOMPARE(inhalt.contains(QLatin1Char('/') + name), geladen);
}

QTEST_GUILESS_MAIN(TstFensterfrei)
#include "tst_fensterfrei.moc"
