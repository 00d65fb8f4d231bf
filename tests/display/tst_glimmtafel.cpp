// Glimmtafel's launcher: server start, placement, first activation, database errors,
// ending; and the built program itself.
#include "anwendung.h"
#include "dmglimmtafel.h"
#include "formglimmtafel.h"
#include "plattform.h"
#include "testhilfe.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A launcher whose scoreboard only counts its openings.
class ZaehlLauncher : public TFormGlimmtafel {
public:
    using TFormGlimmtafel::TFormGlimmtafel;
    // Counts the calls of GlimmtafelStarten, so each test compares it with the number of openings
    // it expects.
    int Geoeffnet = 0;
    // Replaces the base class's GlimmtafelStarten, so the tests see how often the launcher asks
    // for the scoreboard without anything being opened.
    void GlimmtafelStarten() override { ++Geoeffnet; }
};

// Start-up services that record what the start-up asked for.
struct Aufzeichnung {
    // Names passed to processExists, paths passed to Starten and milliseconds passed to Pause, in
    // the order the start-up made the calls.
    QStringList gefragt;
    QStringList gestartet;
    QList<int> pausen;

    // Each hook captures this, so the returned TStartUmgebung must not outlive the Aufzeichnung.
    // processExists answers serverLaeuft for whatever name it is given.
    TStartUmgebung Umgebung(bool serverLaeuft)
    {
        TStartUmgebung u;
        u.processExists = [this, serverLaeuft](const QString& n) {
            gefragt << n;
            return serverLaeuft;
        };
        u.Starten = [this](const QString& d) { gestartet << d; };
        u.Pause = [this](int ms) { pausen << ms; };
        return u;
    }
};

// The folder is joined to the file name without a separator, so ordner must end with one. The old
// copy is removed first because QFile::copy does not overwrite an existing file.
QString GlimmtafelKopie(const QString& ordner)
{
    const QString ziel = ordner + "glimmtafel";
    QFile::remove(ziel);
    QFile::copy(QStringLiteral(GLIMMTAFEL_DATEI), ziel);
    // Adds owner execute to whatever permissions the copy has, so QProcess can start it.
    QFile::setPermissions(ziel, QFile::permissions(ziel) | QFileDevice::ExeOwner);
    return ziel;
}
} // namespace

class TstGlimmtafel : public QObject {
    Q_OBJECT
private:
    // Error texts the application reports. initTestCase registers the list once and init empties
    // it before each test, so a test can require it to be empty or to hold exactly one entry.
    QStringList m_fehler;

private slots:
    // From here on, errors reported through TAnwendung go into m_fehler, where the tests read
    // them.
    void initTestCase() { TAnwendung::SetzeFehlerProtokoll(&m_fehler); }
    void init() { m_fehler.clear(); }

    // The rows expect the window on the monitor at index 1 when there are several, and otherwise
    // on the only one. It is inset 200 px left and right and 100 px top and bottom. For example,
    // 1920 x 1080 at 0,0 gives 200,100 with size 1520 x 880, and a second monitor at -1280,-200 of
    // 1280 x 1024 gives -1080,-100 with 880 x 824.
    void geometrie_data()
    {
        QTest::addColumn<QList<QRect>>("monitore");
        QTest::addColumn<QRect>("fenster");
        QTest::newRow("ein Monitor") << QList<QRect>{{0, 0, 1920, 1080}} << QRect(200, 100, 1520, 880);
        QTest::newRow("ein kleiner Monitor") << QList<QRect>{{0, 0, 800, 800}} << QRect(200, 100, 400, 600);
        QTest::newRow("zwei nebeneinander") << QList<QRect>{{0, 0, 1280, 800}, {1280, 0, 1920, 1080}}
                                            << QRect(1480, 100, 1520, 880);
        QTest::newRow("zweiter links vom ersten") << QList<QRect>{{0, 0, 1920, 1080}, {-1280, -200, 1280, 1024}}
                                                  << QRect(-1080, -100, 880, 824);
        QTest::newRow("zwei getrennte Desktops") << QList<QRect>{{0, 0, 1024, 768}, {0, 0, 1920, 1080}}
                                                 << QRect(200, 100, 1520, 880);
        QTest::newRow("drei: der mit Index 1") << QList<QRect>{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {3200, 0, 1920, 1200}}
                                               << QRect(2120, 100, 880, 824);
    }
    void geometrie()
    {
        QFETCH(QList<QRect>, monitore);
        QFETCH(QRect, fenster);
        // LauncherGeometrie depends only on the monitor list, so it is tested without any window.
        QCOMPARE(LauncherGeometrie(monitore), fenster);
    }

    void fensterAufDemEinzigenBildschirm()
    {
        // Headless there is one screen of 800 x 800.
        Aufzeichnung a;
        // The first argument is the argument count. With 1 the launcher does not open the
        // scoreboard on activation, and serverLaeuft true keeps the start-up from starting
        // anything.
        ZaehlLauncher f(1, nullptr, a.Umgebung(true));
        QCOMPARE(f.windowTitle(), QString("Glimmtafel"));
        // The 800 x 800 screen, less 400 in width and 200 in height, gives the same result as the
        // row "ein kleiner Monitor".
        QCOMPARE(f.size(), QSize(400, 600));
        QCOMPARE(f.pos(), QPoint(200, 100));
    }

    void bedienelemente()
    {
        Aufzeichnung a;
        ZaehlLauncher f(1, nullptr, a.Umgebung(true));
        // Other tests reach these widgets through the same object names (f.Anzeigen, f.Beenden,
        // f.Info, f.AnzeigeStarten), so the names are checked here.
        auto* knopf = f.findChild<QPushButton*>("Anzeigen");
        QVERIFY(knopf);
        QCOMPARE(knopf->text(), QString("Anzeige Starten"));
        QVERIFY(knopf->isDefault());
        QStringList menues;
        // Only the top-level menu actions are read, in their order in the menu bar.
        for (QAction* m : f.MainMenu->actions())
            menues << m->text();
        QCOMPARE(menues, QStringList({"Anzeige", "Hilfe"}));
        auto* beenden = f.findChild<QAction*>("Beenden");
        QVERIFY(beenden);
        QCOMPARE(beenden->text(), QString("&Beenden"));
        QCOMPARE(beenden->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        QCOMPARE(f.findChild<QAction*>("AnzeigeStarten")->text(), QString("Anzeige Starten"));
        QCOMPARE(f.findChild<QAction*>("Info")->text(), QString("Info"));
    }

    void serverStart_data()
    {
        QTest::addColumn<bool>("serverLaeuft");
        QTest::newRow("Server laeuft: kein Start, keine Pause") << true;
        QTest::newRow("kein Server: Start und 2000 ms Pause") << false;
    }
    void serverStart()
    {
        QFETCH(bool, serverLaeuft);
        QTemporaryDir dir;
        // The folder is set before construction because the constructor does the server check. It
        // is reset right after, so later tests use the default program folder.
        Plattform::SetzeProgrammOrdner(dir.path());
        Aufzeichnung a;
        ZaehlLauncher f(1, nullptr, a.Umgebung(serverLaeuft));
        Plattform::SetzeProgrammOrdner({});
        QCOMPARE(a.gefragt, QStringList{"firebird"});
        // ServerGestartet is true only when the check found no server and the launcher started
        // one.
        QCOMPARE(f.ServerGestartet(), !serverLaeuft);
        if (serverLaeuft) {
            QVERIFY(a.gestartet.isEmpty());
            QVERIFY(a.pausen.isEmpty());
        } else {
            // The start command is the folder's firebird/firebird, and the launcher waits one 2000
            // ms pause for it.
            QCOMPARE(a.gestartet, QStringList{dir.path() + "/firebird/firebird"});
            QCOMPARE(a.pausen, QList<int>{2000});
        }
        // The client is pointed at the folder's server configuration first.
        QCOMPARE(qEnvironmentVariable("FIREBIRD"), dir.path() + "/firebird");
    }

    void laufenderServerWirdErkannt()
    {
        // The build's private server runs during the tests: the real process check finds
        // it, so nothing is started and there is no pause.
        Testhilfe::ServerStarten();
        Testhilfe::TestOrdner ordner;
        TStartUmgebung u = TStartUmgebung::Standard();
        QStringList gestartet;
        QList<int> pausen;
        // The real process check from Standard stays in place. Starten and Pause only record, so a
        // wrong answer can neither start a second server nor stall the test. The locals are
        // declared before f, so they outlive it.
        u.Starten = [&](const QString& d) { gestartet << d; };
        u.Pause = [&](int ms) { pausen << ms; };
        ZaehlLauncher f(1, nullptr, u);
        QVERIFY(!f.ServerGestartet());
        QVERIFY(gestartet.isEmpty());
        QVERIFY(pausen.isEmpty());
    }

    void ersteAktivierung_data()
    {
        QTest::addColumn<int>("argumente");
        QTest::addColumn<int>("anzeigen");
        QTest::newRow("ohne Argumente: Anzeige sofort") << 0 << 1;
        QTest::newRow("ein Argument: wartet") << 1 << 0;
        QTest::newRow("zwei Argumente: wartet") << 2 << 0;
    }
    // With 0 arguments the first activation opens the scoreboard once, and with 1 or 2 it opens
    // nothing. The database is connected when the window is shown in either case.
    void ersteAktivierung()
    {
        QFETCH(int, argumente);
        QFETCH(int, anzeigen);
        Testhilfe::TestOrdner ordner;
        QVERIFY(ordner.Ok());
        TDMGlimmtafel dm;
        // The launcher reaches the data module through the global DMGlimmtafel, so it is set
        // before the launcher is built.
        DMGlimmtafel = &dm;
        Aufzeichnung a;
        ZaehlLauncher f(argumente, nullptr, a.Umgebung(true));
        f.show();
        // QTRY_VERIFY polls until the connection is up. The short wait after it lets pending
        // events run, so a late opening would still be counted.
        QTRY_VERIFY(dm.IBDBTarvel.Connected());
        QTest::qWait(50);
        QCOMPARE(f.Geoeffnet, anzeigen);
        QVERIFY(m_fehler.isEmpty());
        // The connection must name the test folder's own database file.
        QCOMPARE(dm.IBDBTarvel.DatabaseName, LokaleDatenbankAdresse(ordner.Pfad(), ordner.Datenbank()));

        // A later activation (a closed modal window gives the focus back) opens nothing.
        QEvent aktiv(QEvent::WindowActivate);
        // The activation is sent directly, and the window is then hidden and shown again. Both
        // give later activations, and the count must stay unchanged.
        QApplication::sendEvent(&f, &aktiv);
        f.hide();
        f.show();
        QTest::qWait(50);
        QCOMPARE(f.Geoeffnet, anzeigen);

        // "Anzeige Starten", button and menu item, opens it each time.
        f.Anzeigen->click();
        f.AnzeigeStarten->trigger();
        // The button and the menu item each add one opening, whatever the argument count.
        QCOMPARE(f.Geoeffnet, anzeigen + 2);
        f.close();
        // Closing the launcher also closes the database connection.
        QVERIFY(!dm.IBDBTarvel.Connected());
    }

    void datenbankFehler_data()
    {
        QTest::addColumn<bool>("mitServer");
        QTest::newRow("keine Datenbankdatei") << true;
        QTest::newRow("kein Server") << false;
    }
    // The open fails in two ways. With a server, the folder links to the build's firebird folder
    // but holds no database file. Without one, its configuration points the client at port 1,
    // where nothing listens.
    void datenbankFehler()
    {
        QFETCH(bool, mitServer);
        Testhilfe::ServerStarten();
        QTemporaryDir dir;
        const QString pfad = dir.path() + "/";
        if (mitServer) {
            // A symbolic link, so the folder uses the build's server files without copying them.
            QFile::link(Testhilfe::Programmordner() + "firebird", pfad + "firebird");
        } else {
            // A configuration whose port nobody serves.
            QDir(pfad).mkpath("firebird");
            QFile conf(pfad + "firebird/firebird.conf");
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write("RemoteServicePort = 1\n");
        }
        Plattform::SetzeProgrammOrdner(pfad);
        TDMGlimmtafel dm;
        DMGlimmtafel = &dm;

        // The text the connection raises for this folder.
        QString erwartet;
        {
            // A separate data module opens the same connection only to capture the engine's own
            // error text. The expected message then does not depend on the engine's wording.
            TDMGlimmtafel probe;
            try {
                probe.IBDBTarvel.Open();
            } catch (const EDatenbankFehler& e) {
                erwartet = e.Text();
            }
        }
        // The probe must actually have thrown, or the comparison below would check against an
        // empty text.
        QVERIFY(!erwartet.isEmpty());

        Aufzeichnung a;
        // With 0 arguments the scoreboard would open at once if the database had opened. Geoeffnet
        // staying 0 shows that it did not.
        ZaehlLauncher f(0, nullptr, a.Umgebung(true));
        f.show();
        // Waits until exactly one error is recorded. The message states what failed and then gives
        // the engine's text.
        QTRY_COMPARE(m_fehler.size(), 1);
        // What did not happen, with the engine's text below it.
        QCOMPARE(m_fehler[0], "Die Anzeige hat die Datenbank nicht geöffnet.\n\nMeldung der Datenbank: " + erwartet);
        QTest::qWait(50);
        QCOMPARE(f.Geoeffnet, 0);
        // After the error the launcher stays open instead of ending.
        QVERIFY(f.isVisible());
        QVERIFY(!dm.IBDBTarvel.Connected());
        f.close();
        Plattform::SetzeProgrammOrdner({});
        // Points the library path back at the build's firebird folder for the tests that follow.
        Plattform::BibliothekspfadSetzen(Testhilfe::Programmordner() + "firebird");
    }

    void beendenSchliesst()
    {
        Testhilfe::TestOrdner ordner;
        TDMGlimmtafel dm;
        DMGlimmtafel = &dm;
        Aufzeichnung a;
        ZaehlLauncher f(1, nullptr, a.Umgebung(true));
        f.show();
        QTRY_VERIFY(dm.IBDBTarvel.Connected());
        // Beenden hides the launcher and closes the database connection in the same step.
        f.Beenden->trigger();
        QVERIFY(!f.isVisible());
        QVERIFY(!dm.IBDBTarvel.Connected());
    }

    void infoFenster()
    {
        Testhilfe::TestOrdner ordner;
        TDMGlimmtafel dm;
        DMGlimmtafel = &dm;
        Aufzeichnung a;
        ZaehlLauncher f(1, nullptr, a.Umgebung(true));
        f.show();
        QTRY_VERIFY(dm.IBDBTarvel.Connected());
        QList<Testhilfe::Dialog> protokoll;
        // Registers a log and the answer "OK", so the modal Info dialog is recorded and closed
        // without anyone clicking.
        Testhilfe::DialogBeantworten(&protokoll, "OK");
        f.Info->trigger();
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, QString("Info"));
        QCOMPARE(protokoll[0].Klasse, QString("TFormInfo"));
        QVERIFY(m_fehler.isEmpty());
        // After the Info window there is no error, and the launcher is still shown.
        QVERIFY(f.isVisible());
    }

    // The built program: headless it starts, opens the folder's database and keeps running,
    // with or without arguments, and a second copy runs beside the first.
    void programmLaeuft_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::newRow("ohne Argumente") << QStringList{};
        QTest::newRow("mit Argument") << QStringList{"warten"};
    }
    // The program is copied into the test folder so that it uses that folder's database. Two
    // copies are started with the same arguments to show that a second one runs beside the first.
    void programmLaeuft()
    {
        QFETCH(QStringList, argumente);
        Testhilfe::TestOrdner ordner;
        QVERIFY(ordner.Ok());
        const QString exe = GlimmtafelKopie(ordner.Pfad());
        QProcess eins, zwei;
        for (QProcess* p : {&eins, &zwei}) {
            // ForwardedChannels sends each copy's output to the test's own output, so its messages
            // appear in the test log.
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(exe, argumente);
            QVERIFY(p->waitForStarted());
        }
        // Both copies attach to the folder's database.
        const QString sql = "select count(*) from mon$attachments a where a.mon$remote_process "
                            "containing 'glimmtafel' and a.mon$system_flag = 0;\n";
        QString zeilen;
        QElapsedTimer uhr;
        uhr.start();
        // Polls every 50 ms for up to 20 s. simplified() folds isql's output into one line, so a
        // count of 2 appears as a trailing " 2".
        while (!zeilen.endsWith(" 2") && uhr.elapsed() < 20000) {
            QTest::qWait(50);
            zeilen = Testhilfe::Isql(ordner.Datenbank(), sql).simplified();
        }
        QVERIFY2(zeilen.endsWith(" 2"), qPrintable(zeilen));
        // Both must still be running a moment after attaching, not just start and quit.
        QTest::qWait(300);
        QCOMPARE(eins.state(), QProcess::Running);
        QCOMPARE(zwei.state(), QProcess::Running);
        // It ends on SIGTERM like any program, although the database client takes the signal.
        eins.terminate();
        QVERIFY(eins.waitForFinished(5000));
        // QProcess reports a process ended by a signal as CrashExit, so this is the expected end
        // on SIGTERM.
        QCOMPARE(eins.exitStatus(), QProcess::CrashExit);
        // The second copy is killed and awaited so no process outlives the test.
        zwei.kill();
        zwei.waitForFinished();
    }
};

int main(int argc, char* argv[])
{
    // The program's own application class is created before the test object, so the launchers
    // under test run inside it.
    TAnwendung app(argc, argv);
    TstGlimmtafel t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_glimmtafel.moc"
