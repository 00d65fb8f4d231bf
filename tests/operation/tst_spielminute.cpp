// The minute of play stored with a goal or shot.
#include "spielminute.h"

#include <QTest>

class TstSpielminute : public QObject {
    Q_OBJECT
private slots:
    void berechnen_data()
    {
        // The rows fit one rule: a base of 0, one or two half lengths for "1", "2" and
        // "Verlängerung", plus the minutes played (minutenProHalbzeit − restMinuten). For example,
        // 10-minute halves with 4 left in "2" give 10 + 6 = 16.
        QTest::addColumn<int>("minutenProHalbzeit");
        QTest::addColumn<int>("restMinuten");
        QTest::addColumn<QString>("halbzeit");
        QTest::addColumn<int>("minute");
        QTest::newRow("1. Hälfte, 6:30 Rest") << 7 << 6 << "1" << 1;
        QTest::newRow("1. Hälfte vor dem Anpfiff") << 7 << 7 << "1" << 0;
        QTest::newRow("1. Hälfte bei 0:00") << 7 << 0 << "1" << 7;
        QTest::newRow("2. Hälfte am Anfang") << 7 << 7 << "2" << 7;
        QTest::newRow("2. Hälfte bei 0:00") << 7 << 0 << "2" << 14;
        QTest::newRow("Verlängerung bei 0:00") << 7 << 0 << "Verlängerung" << 21;
        QTest::newRow("Verlängerung, 3:00 Rest") << 7 << 3 << "Verlängerung" << 18;
        QTest::newRow("andere Spielzeit, 2. Hälfte") << 10 << 4 << "2" << 16;
        // A remaining time below 0 never passes the end of the period.
        QTest::newRow("1. Hälfte gekappt") << 7 << -2 << "1" << 7;
        // A negative rest is clamped to the end of the period. In "2" with 7-minute halves the
        // result stays at 14, not 15.
        QTest::newRow("2. Hälfte gekappt") << 7 << -1 << "2" << 14;
        QTest::newRow("Verlängerung gekappt") << 7 << -3 << "Verlängerung" << 21;
    }
    void berechnen()
    {
        QFETCH(int, minutenProHalbzeit);
        QFETCH(int, restMinuten);
        QFETCH(QString, halbzeit);
        QFETCH(int, minute);
        QCOMPARE(Spielminute::Berechnen(minutenProHalbzeit, restMinuten, halbzeit), minute);
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating any QApplication; the arithmetic needs none.
QTEST_APPLESS_MAIN(TstSpielminute)
#include "tst_spielminute.moc"
