// The information window: its texts, and every label against the real database.
#include "anwendung.h"
#include "datenbank.h"
#include "forminfo.h"
#include "plattform.h"
#include "testhilfe.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

class TstFormInfo : public QObject {
    Q_OBJECT
private:
    // Collects the error texts the application reports; init clears it before each test so that
    // ohneVerbindung can count exactly one entry.
    QStringList m_fehler;

    // The version-carrying program file, copied into a folder with capital letters.
    static QString ProgrammKopie(const QString& ordner)
    {
        // The folder path is joined to the rest without a separator, so it must already end in
        // one; the mixed-case names let kleinschreibung's rule be seen on the labels.
        QDir(ordner).mkpath("Tarvel Programm/Glimmtafel");
        const QString ziel = ordner + "Tarvel Programm/Glimmtafel/GlimmTafel";
        QFile::copy(QStringLiteral(GLIMMTAFEL_DATEI), ziel);
        return ziel;
    }

private slots:
    void initTestCase() { TAnwendung::SetzeFehlerProtokoll(&m_fehler); }
    void init() { m_fehler.clear(); }

    void kilobyte_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("kb");
        // Kilobytes are whole and rounded down: 1536 gives 1, 1023 gives 0 and 3071 gives 2.
        QTest::newRow("1536 Bytes") << qint64(1536) << "1";
        QTest::newRow("knapp unter 1 KB") << qint64(1023) << "0";
        QTest::newRow("genau 2 KB") << qint64(2048) << "2";
        QTest::newRow("knapp unter 3 KB") << qint64(3071) << "2";
        // 5 GiB plus 1000 bytes is 5368710120 bytes, and divided by 1024 that is 5242880.98, shown
        // as 5242880; the value lies beyond 32 bits, so the byte count must not be narrowed.
        QTest::newRow("ueber 4 GB") << qint64(5) * 1024 * 1024 * 1024 + 1000 << "5242880";
    }
    void kilobyte()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, kb);
        QCOMPARE(InfoText::KB(bytes), kb);
        // The ODS major and minor numbers 12 and 0 appear as "12.0".
        QCOMPARE(InfoText::Speicher(bytes, "Super", 12, 0),
                 "Datenbankspeicher: " + kb + " KB - Servermode: Super - ODS: 12.0");
    }

    void adressen_data()
    {
        QTest::addColumn<QStringList>("adressen");
        QTest::addColumn<QString>("text");
        QTest::newRow("zwei Adapter") << QStringList{"192.168.1.20", "10.0.0.7"} << "192.168.1.20, 10.0.0.7";
        QTest::newRow("eine") << QStringList{"127.0.0.1"} << "127.0.0.1";
        // An empty list gives an empty string, with no separator left over.
        QTest::newRow("keine") << QStringList{} << "";
    }
    void adressen()
    {
        QFETCH(QStringList, adressen);
        QFETCH(QString, text);
        QCOMPARE(InfoText::Adressen(adressen), text);
    }

    void kleinschreibung_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("ordner");
        QTest::addColumn<QString>("modul");
        // Ordner lowercases the path and drops the file name, and Modul lowercases the whole path;
        // the umlaut row shows that non-ASCII letters such as Ü are lowered too.
        QTest::newRow("Grossbuchstaben") << "/Opt/Tarvel Programm/GlimmTafel" << "/opt/tarvel programm"
                                         << "/opt/tarvel programm/glimmtafel";
        QTest::newRow("Umlaute") << "/Übungshalle/Tarvel/TarvelSpiel" << "/übungshalle/tarvel"
                                 << "/übungshalle/tarvel/tarvelspiel";
        QTest::newRow("schon klein") << "/opt/tarvel/glimmtafel" << "/opt/tarvel" << "/opt/tarvel/glimmtafel";
    }
    void kleinschreibung()
    {
        QFETCH(QString, datei);
        QFETCH(QString, ordner);
        QFETCH(QString, modul);
        QCOMPARE(InfoText::Ordner(datei), ordner);
        QCOMPARE(InfoText::Modul(datei), modul);
    }

    void zeilen()
    {
        // The client's dialect is left out: "Client: " is followed straight by the page size's blanks.
        QCOMPARE(InfoText::ServerClientMapping(3, 8192), QString("SQL-Dialect Server: 3    Client:     PageSize: 8192"));
        QCOMPARE(InfoText::Aufloesung(3200, 1080, 96), QString("Bilschirmauflösung: 3200 x 1080 - 96 DPI"));
    }

    void labelsGegenDieDatenbank()
    {
        Testhilfe::TestOrdner ordner;
        QVERIFY(ordner.Ok());
        const QString programm = ProgrammKopie(ordner.Pfad());
        TIBDatabase db("IBDBTarvel");
        db.UserName = "sysdba";
        db.Password = LokalesPasswort;
        db.DatabaseName = LokaleDatenbankRegel();
        db.Open();

        // The page size is read through isql, apart from the form: with list output the line reads
        // like "MON$PAGE_SIZE 8192", simplified() collapses the blanks, and section(' ', 1, 1)
        // takes the second word, "8192".
        const QString seite = Testhilfe::Isql(ordner.Datenbank(), "set list on; select mon$page_size from mon$database;\n")
                                  .simplified()
                                  .section(' ', 1, 1);
        QVERIFY(!seite.isEmpty());

        TFormInfo f(nullptr, db, programm, "Glimmtafel");
        // Calling FormActivate directly fills the labels without showing or running the dialog.
        f.FormActivate();
        QCOMPARE(f.windowTitle(), QString("Info"));
        QCOMPARE(f.ProductName->text(), QString("Glimmtafel"));
        QCOMPARE(f.LServerClientMapping->text(), "SQL-Dialect Server: 3    Client:     PageSize: " + seite);
        QVERIFY2(QRegularExpression("^Firebirdversion: 3\\.\\d+\\.\\d+$").match(f.LDatenbank->text()).hasMatch(),
                 qPrintable(f.LDatenbank->text()));
        // The captured kilobyte count must be a positive number, and the server mode and ODS must
        // be exactly Super and 12.0.
        const auto speicher = QRegularExpression("^Datenbankspeicher: (\\d+) KB - Servermode: Super - ODS: 12\\.0$")
                                  .match(f.LSpeicher->text());
        QVERIFY2(speicher.hasMatch(), qPrintable(f.LSpeicher->text()));
        QVERIFY(speicher.captured(1).toLongLong() > 0);

        // The folder and module are expected in lowercase, so "Tarvel
        // Programm/Glimmtafel/GlimmTafel" is expected as "tarvel programm/glimmtafel/glimmtafel".
        const QString klein = (ordner.Pfad() + "tarvel programm/glimmtafel").toLower();
        QCOMPARE(f.LInstallationsordner->text(), "Installationsordner: " + klein);
        QCOMPARE(f.LModul->text(), "Modul: " + klein + "/glimmtafel");
        // Both report-folder labels stay empty here.
        QCOMPARE(f.LReportOrdner->text(), QString());
        QCOMPARE(f.LEigenerReportOrdner->text(), QString());
        QVERIFY(f.LWindows->text().startsWith("Windows: " + QSysInfo::prettyProductName()));
        QVERIFY(f.LWindows->text().contains(QSysInfo::kernelVersion()));
        // Width and height come from the primary screen's virtual geometry, which spans the whole
        // desktop, and the DPI is its logical DPI rounded.
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        QCOMPARE(f.LWindowsAufloesung->text(),
                 QString("Bilschirmauflösung: %1 x %2 - %3 DPI")
                     .arg(desktop.width())
                     .arg(desktop.height())
                     .arg(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch())));
        QVERIFY(f.LIP->text().startsWith("IP-Adresse: "));
        QVERIFY(f.LIP->text().contains("127.0.0.1"));
        // The computer name must equal the host name Qt reports.
        QCOMPARE(f.LComputername->text(), "Computername: " + QSysInfo::machineHostName());
        QCOMPARE(f.Version->text(), "Version " + QString(TARVEL_PROJEKTVERSION));
    }

    void modalGezeigt()
    {
        // Shown the usual way, the labels are filled once it stands, and OK closes it.
        Testhilfe::TestOrdner ordner;
        TIBDatabase db("IBDBTarvel");
        db.UserName = "sysdba";
        db.Password = LokalesPasswort;
        db.DatabaseName = LokaleDatenbankRegel();
        db.Open();
        TFormInfo f(nullptr, db, QStringLiteral(GLIMMTAFEL_DATEI), "TarvelSpiel");
        QString gesehen;
        QList<Testhilfe::Dialog> protokoll;
        // At 300 ms, while exec runs, the database label is read so that it can be checked after
        // the dialog is closed; at 350 ms, after that read, the dialog is answered with OK.
        QTimer::singleShot(300, &f, [&] { gesehen = f.LDatenbank->text(); });
        QTimer::singleShot(350, &f, [&] { Testhilfe::DialogBeantworten(&protokoll, "OK"); });
        QCOMPARE(f.exec(), TFormInfo::mrOk);
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(f.ProductName->text(), QString("TarvelSpiel"));
        QVERIFY2(gesehen.startsWith("Firebirdversion: 3."), qPrintable(gesehen));
        // A normal run logs no error.
        QVERIFY(m_fehler.isEmpty());
    }

    void ohneVerbindung()
    {
        // Without an open connection the first query fails: its text is shown, the labels
        // keep their first text, and the window stays usable.
        Testhilfe::TestOrdner ordner;
        // The connection is never opened and has no user or password, so the first query fails.
        TIBDatabase db("IBDBTarvel");
        TFormInfo f(nullptr, db, QStringLiteral(GLIMMTAFEL_DATEI), "TarvelSpiel");
        QList<Testhilfe::Dialog> protokoll;
        QTimer::singleShot(300, &f, [&] { Testhilfe::DialogBeantworten(&protokoll, "OK"); });
        QCOMPARE(f.exec(), TFormInfo::mrOk);
        // Exactly one error is logged, so the form stops after the first failing query instead of
        // reporting one for each label.
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY(!m_fehler[0].isEmpty());
        // The labels keep their initial text without a value appended.
        QCOMPARE(f.LDatenbank->text(), QString("Firebirdversion:"));
        QCOMPARE(f.Version->text(), QString("Version"));
    }
};

// The application object must be a TAnwendung, not the plain application that QTEST_MAIN would
// create, so the tests run through qExec by hand.
int main(int argc, char* argv[])
{
    TAnwendung app(argc, argv);
    TstFormInfo t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_forminfo.moc"
