// "Anzeige Starten" and "Anzeige Beenden" with the real display program, run from a
// program folder of the test's own.
#include "anzeigesteuerung.h"
#include "plattform.h"
#include "testhilfe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <csignal>

namespace {
QList<Plattform::Prozess> Anzeigen()
{
    QList<Plattform::Prozess> liste;
    for (const Plattform::Prozess& p : Plattform::Prozessliste())
        if (Plattform::ProzessPasst(p.exe, "glimmtafel"))
            liste << p;
    return liste;
}
} // namespace

class TstAnzeigesteuerung : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;

    bool Eigene(const Plattform::Prozess& p) const { return p.exe.startsWith(m_ordner->Pfad()); }
    // Ends only display programs of the test's own folder.
    void EigeneBeenden()
    {
        for (const Plattform::Prozess& p : Anzeigen())
            if (Eigene(p))
                ::kill(p.pid, SIGKILL);
        QElapsedTimer uhr;
        uhr.start();
        while (!Anzeigen().isEmpty() && uhr.elapsed() < 5000)
            QTest::qWait(20);
    }

private slots:
    void initTestCase()
    {
        m_ordner = std::make_unique<Testhilfe::TestOrdner>();
        QVERIFY(m_ordner->Ok());
        const QString ziel = m_ordner->Pfad() + "glimmtafel";
        QVERIFY(QFile::copy(QStringLiteral(GLIMMTAFEL_DATEI), ziel));
        QFile::setPermissions(ziel, QFile::permissions(ziel) | QFileDevice::ExeOwner);
        // "Anzeige Beenden" ends every display program on the machine: never run it while
        // one runs that this test did not start.
        if (!Anzeigen().isEmpty())
            QSKIP("Ein Anzeigeprogramm läuft schon auf diesem Rechner; dieser Test würde es beenden.");
    }
    void cleanup() { EigeneBeenden(); }
    void cleanupTestCase() { m_ordner.reset(); }

    void zweimalStarten()
    {
        QList<Testhilfe::Dialog> protokoll;
        AnzeigeStarten(nullptr);
        const auto erste = Anzeigen();
        QCOMPARE(erste.size(), 1);
        QCOMPARE(erste[0].exe, m_ordner->Pfad() + "glimmtafel");

        Testhilfe::DialogBeantworten(&protokoll, "OK");
        AnzeigeStarten(nullptr);
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, QString("Anzeige Starten   ---   Meldung"));
        QCOMPARE(protokoll[0].Text, QString("Die Anzeige ist bereits gestartet !"));
        QCOMPARE(Anzeigen().size(), 1);

        // Headless and without arguments it opens its folder's database and keeps running.
        const QString sql = "select count(*) from mon$attachments a where a.mon$remote_process "
                            "containing 'glimmtafel' and a.mon$system_flag = 0;\n";
        QString zeilen;
        QElapsedTimer uhr;
        uhr.start();
        while (!zeilen.endsWith(" 1") && uhr.elapsed() < 20000) {
            QTest::qWait(50);
            zeilen = Testhilfe::Isql(m_ordner->Datenbank(), sql).simplified();
        }
        QVERIFY2(zeilen.endsWith(" 1"), qPrintable(zeilen));
        QTest::qWait(500);
        const auto danach = Anzeigen();
        QCOMPARE(danach.size(), 1);
        QCOMPARE(danach[0].pid, erste[0].pid);
    }

    void beendenBeendetAlle()
    {
        const QString exe = m_ordner->Pfad() + "glimmtafel";
        for (int i = 0; i < 3; ++i)
            Plattform::ExecuteFile(exe, "warten", m_ordner->Pfad());
        QCOMPARE(Anzeigen().size(), 3);
        AnzeigeBeenden();
        QVERIFY(!Plattform::processExists("glimmtafel"));
        // With none running the display can be started again at once, without a message.
        AnzeigeStarten(nullptr);
        QCOMPARE(Anzeigen().size(), 1);
    }

    void beendenOhneAnzeige()
    {
        // Returns without a dialog (a modal one would never return here) and ends nothing else.
        QVERIFY(!Plattform::processExists("glimmtafel"));
        AnzeigeBeenden();
        QVERIFY(!Plattform::processExists("glimmtafel"));
        QVERIFY(Plattform::processExists("firebird"));
    }
};

QTEST_MAIN(TstAnzeigesteuerung)

#include "tst_anzeigesteuerung.moc"
