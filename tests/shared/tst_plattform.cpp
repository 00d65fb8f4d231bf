/*
 * Checks the platform helpers against real processes: copies of /bin/sleep under chosen names are
 * started so that process lookup, name matching and KillTask can be tested by name, a shell script
 * records the working folder and arguments that ExecuteFile hands it, and forked children test the
 * single-instance lock. Processes start in the background, so tests poll with WartenBis instead of
 * checking once. cleanup kills the three sleeper names after each test, so a sleeper running for
 * 30 s never carries over into the next test's checks. The instance tests change the program
 * folder and TMPDIR and restore both before they compare.
 */
#include "plattform.h"
#include "prozesshelfer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A copy of "sleep" under a name of our own, so that the process list shows that name.
QString Schlaefer(const QTemporaryDir& dir, const QString& name)
{
    const QString ziel = dir.path() + "/" + name;
    QFile::copy("/bin/sleep", ziel);
    // The copy keeps its old permissions, so the owner execute bit is added before it can be
    // started.
    QFile::setPermissions(ziel, QFile::permissions(ziel) | QFileDevice::ExeOwner);
    return ziel;
}

bool WartenBis(const std::function<bool()>& bedingung, int ms = 3000)
{
    // Polls every 10 ms, at most ms / 10 times, then checks one last time: with the default of
    // 3000 ms that is 300 polls plus a final check.
    for (int i = 0; i < ms / 10; ++i) {
        if (bedingung())
            return true;
        QTest::qWait(10);
    }
    return bedingung();
}
} // namespace

class TstPlattform : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // These are all the sleeper names the tests start, in every spelling used.
        for (const char* n : {"TvSchlaf", "tvschlafx", "tvschlaf"})
            Plattform::KillTask(n);
    }

    void prozessNamen_data()
    {
        QTest::addColumn<QString>("laufend");
        QTest::addColumn<QString>("gesucht");
        QTest::addColumn<bool>("gefunden");
        QTest::newRow("gleicher Name") << "tvschlaf" << "tvschlaf" << true;
        QTest::newRow("andere Schreibweise") << "TvSchlaf" << "tvSCHLAF" << true;
        // A name matches only in full and regardless of case: a running name that only begins with
        // the searched one, a longer searched name, and an added ".exe" all fail.
        QTest::newRow("nur Anfang des Namens") << "tvschlafx" << "tvschlaf" << false;
        QTest::newRow("laengerer Suchname") << "tvschlaf" << "tvschlafx" << false;
        QTest::newRow("mit .exe") << "tvschlaf" << "tvschlaf.exe" << false;
    }
    void prozessNamen()
    {
        QFETCH(QString, laufend);
        QFETCH(QString, gesucht);
        QFETCH(bool, gefunden);
        QTemporaryDir dir;
        const QString exe = Schlaefer(dir, laufend);
        // Before the start, the searched name must not be running, so a leftover process cannot
        // make the row pass.
        QVERIFY(!Plattform::processExists(gesucht));
        ExecuteFile(exe, "30", "");
        QVERIFY(WartenBis([&] { return Plattform::processExists(laufend); }));
        QCOMPARE(Plattform::processExists(gesucht), gefunden);
        // The whole path names the process as well.
        QVERIFY(Plattform::processExists(Plattform::GrossAscii(exe)));
    }

    void grossschreibungNurAbisZ()
    {
        // Only a to z are uppercased; ä and ö stay as they are.
        QCOMPARE(Plattform::GrossAscii("tvschlaf-äö.exe"), QString("TVSCHLAF-äö.EXE"));
        QVERIFY(Plattform::ProzessPasst("/opt/prog/Glimmtafel", "GLIMMTAFEL"));
        // ProzessPasst compares the last path component in full, so "glimmtafel2" does not match
        // "glimmtafel".
        QVERIFY(!Plattform::ProzessPasst("/opt/prog/glimmtafel2", "glimmtafel"));
    }

    void killTaskBeendetAlleTreffer()
    {
        QTemporaryDir dir;
        const QString exe = Schlaefer(dir, "tvschlaf");
        const QString anderer = Schlaefer(dir, "tvschlafx");
        // With no matching process running, KillTask returns 0.
        QCOMPARE(Plattform::KillTask("tvschlaf"), 0); // none runs: 0, nothing terminated
        ExecuteFile(exe, "30", "");
        ExecuteFile(exe, "30", "");
        ExecuteFile(anderer, "30", "");
        QVERIFY(WartenBis([&] {
            int n = 0;
            for (const auto& p : Plattform::Prozessliste())
                n += Plattform::ProzessPasst(p.exe, "tvschlaf");
            return n == 2;
        }));
        QVERIFY(WartenBis([&] { return Plattform::processExists("tvschlafx"); }));
        // An uppercase name still hits both lowercase sleepers, and the check right after, with no
        // waiting, needs KillTask to return only once they are gone.
        QVERIFY(Plattform::KillTask("TVSCHLAF") != 0);
        QVERIFY(!Plattform::processExists("tvschlaf")); // gone at once, both of them
        QVERIFY(Plattform::processExists("tvschlafx")); // a longer name is another program
    }

    void kommandozeile_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("erwartet");
        // The path is quoted and followed by a blank and the parameters: trailing blanks are
        // trimmed, but leading ones stay, so " a" leaves two blanks.
        QTest::newRow("ohne Parameter") << "" << "\"/p/glimmtafel\" ";
        QTest::newRow("Blanks am Ende") << "-x 1   " << "\"/p/glimmtafel\" -x 1";
        QTest::newRow("Blanks am Anfang bleiben") << " a" << "\"/p/glimmtafel\"  a";
    }
    void kommandozeile()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, erwartet);
        QCOMPARE(Plattform::Kommandozeile("/p/glimmtafel", parameter), erwartet);
    }

    void executeFileArgumenteUndOrdner_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<bool>("eigenerOrdner");
        QTest::addColumn<QString>("argumente");
        QTest::newRow("ohne Parameter, Ordner der Datei") << "" << false << "";
        // Quotes group "zwei drei" into one argument, and trailing blanks make no empty argument,
        // so the script prints "eins|zwei drei|".
        QTest::newRow("Parameter, Ordner angegeben") << "eins \"zwei drei\"  " << true << "eins|zwei drei|";
    }
    void executeFileArgumenteUndOrdner()
    {
        QFETCH(QString, parameter);
        QFETCH(bool, eigenerOrdner);
        QFETCH(QString, argumente);
        QTemporaryDir dir, arbeit;
        const QString skript = dir.path() + "/zeige";
        const QString ausgabe = dir.path() + "/ausgabe";
        QFile f(skript);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script prints its working folder, then each argument followed by "|", into a .tmp
        // file and renames it, so the output file appears only once complete and WartenBis never
        // reads half of it.
        f.write(QString("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s|' \"$a\"; done; echo; } > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                    .arg(ausgabe).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        // An empty working folder makes the program run in the folder of its own file, as the
        // first row expects.
        ExecuteFile(skript, parameter, eigenerOrdner ? arbeit.path() : QString());
        QVERIFY(WartenBis([&] { return QFile::exists(ausgabe); }));
        QFile a(ausgabe);
        QVERIFY(a.open(QIODevice::ReadOnly));
        const QStringList zeilen = QString::fromUtf8(a.readAll()).split('\n');
        // The first output line is the working folder, compared with its canonical path.
        QCOMPARE(zeilen.value(0), QFileInfo(eigenerOrdner ? arbeit.path() : dir.path()).canonicalFilePath());
        QCOMPARE(zeilen.value(1), argumente);
    }

    void executeFileMitWartenUndAbbruch()
    {
        QTemporaryDir dir;
        const QString exe = Schlaefer(dir, "tvschlaf");
        int aufrufe = 0;
        QElapsedTimer uhr;
        uhr.start();
        // With waiting on, the callback is called repeatedly with the running process; setting
        // beenden on the third call must end both the process and the wait.
        ExecuteFile(exe, "30", "", true, [&](const Plattform::ProzessInfo& info, bool& beenden) {
            QVERIFY(info.pid > 0);
            beenden = ++aufrufe == 3;
        });
        QCOMPARE(aufrufe, 3);
        // Although sleep was asked for 30 s, the call must return within 5 s, which shows that
        // beenden stops it.
        QVERIFY(uhr.elapsed() < 5000);
    }

    void executeFileOhneProgrammStillschweigend()
    {
        // A missing program must neither crash nor block; the test passes as long as the call
        // returns.
        ExecuteFile("/gibt/es/nicht", "", "");
    }

    void dateiVersion()
    {
        QCOMPARE(DateiVersion(TARVELSPIEL_DATEI), QString(TARVEL_PROJEKTVERSION));
        QCOMPARE(DateiVersion("/bin/sh"), QString());
        QCOMPARE(DateiVersion("/gibt/es/nicht"), QString());
        // The reader of the record is in this very program: its mark alone is no record.
        QCOMPARE(DateiVersion(QCoreApplication::applicationFilePath()), QString());
    }

    // A second instance is refused while the first runs; a crashed first one never blocks.
    void einzelInstanz()
    {
        QTemporaryDir ordner; // the program folder's lock lies in it
        Plattform::SetzeProgrammOrdner(ordner.path());
        // The process id in the name keeps parallel test runs from sharing a lock.
        const QString name = QString("tvtest-%1").arg(::getpid());
        // The child releases the lock state copied from the parent and tries to take the lock; it
        // exits 0 on success and 1 when refused, or kills itself with SIGKILL while holding the
        // lock so that nothing unlocks it. The raw wait status is returned, and WEXITSTATUS is
        // applied only to children that exit normally.
        auto kind = [&](bool haltenUndAbstuerzen) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                Plattform::EinzelInstanzFreigeben(); // a new process knows nothing of the parent's lock
                const bool ok = Plattform::EinzelInstanzSperren(name);
                if (haltenUndAbstuerzen && ok)
                    ::kill(::getpid(), SIGKILL);
                ::_exit(ok ? 0 : 1);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            return status;
        };
        kind(true); // holds the lock and crashes
        // The lock of the child killed while holding it does not block the parent.
        QVERIFY(Plattform::EinzelInstanzSperren(name));
        QCOMPARE(WEXITSTATUS(kind(false)), 1);
        // Once the parent releases the lock, a new child gets it.
        Plattform::EinzelInstanzFreigeben();
        QCOMPARE(WEXITSTATUS(kind(false)), 0);
        Plattform::SetzeProgrammOrdner({});
    }

    // One instance per program folder, whatever temporary folder it is started with, and
    // one per temporary folder, from whichever program folder: only a start on another
    // folder with another temporary folder runs beside the first.
    void einzelInstanzJeOrdner_data()
    {
        QTest::addColumn<bool>("gleicherOrdner");
        QTest::addColumn<bool>("gleichesTemp");
        QTest::addColumn<bool>("frei");
        // Only the last row, with a different program folder and a different temporary folder,
        // lets the second start run.
        QTest::newRow("gleicher Ordner, gleiches Temp") << true << true << false;
        QTest::newRow("gleicher Ordner, anderes Temp") << true << false << false;
        QTest::newRow("anderer Ordner, gleiches Temp") << false << true << false;
        QTest::newRow("anderer Ordner, anderes Temp") << false << false << true;
    }
    void einzelInstanzJeOrdner()
    {
        QFETCH(bool, gleicherOrdner);
        QFETCH(bool, gleichesTemp);
        QFETCH(bool, frei);
        QTemporaryDir ordnerA, ordnerB, tempA, tempB;
        const QString name = QString("tvtest-ordner-%1").arg(::getpid());
        // TMPDIR is saved, including whether it was set at all, so that it can be restored
        // exactly.
        const bool tempGesetzt = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray temp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tempA.path().toUtf8());
        Plattform::SetzeProgrammOrdner(ordnerA.path());
        QVERIFY(Plattform::EinzelInstanzSperren(name));
        const pid_t pid = ::fork();
        if (pid == 0) {
            Plattform::EinzelInstanzFreigeben(); // a new process knows nothing of the parent's lock
            qputenv("TMPDIR", (gleichesTemp ? tempA : tempB).path().toUtf8());
            Plattform::SetzeProgrammOrdner((gleicherOrdner ? ordnerA : ordnerB).path());
            ::_exit(Plattform::EinzelInstanzSperren(name) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Lock, program folder and TMPDIR are restored before the comparison, so a failing row
        // leaves none of them changed for later tests.
        Plattform::EinzelInstanzFreigeben();
        Plattform::SetzeProgrammOrdner({});
        if (tempGesetzt)
            qputenv("TMPDIR", temp);
        else
            qunsetenv("TMPDIR");
        // Exit code 0 means the child got the lock beside the parent.
        QCOMPARE(WEXITSTATUS(status) == 0, frei);
    }

    void rechnerUndAdressen()
    {
        QVERIFY(!Plattform::Computername().isEmpty());
        // The list of IPv4 addresses includes the loopback address.
        QVERIFY(Plattform::IPv4Adressen().contains("127.0.0.1"));
    }
};

QTEST_MAIN(TstPlattform)
#include "tst_plattform.moc"
