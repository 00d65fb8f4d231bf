// The built program as a process: single instance across program folders, a crashed
// instance that does not block the next start, and the end on a version mismatch.
// Each program runs unattended: its modal windows are written to a file and closed.
#include "testhilfe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Testhilfe::Inhalt;
using Testhilfe::TestOrdner;

namespace {

const QString Doppelt = QStringLiteral("TFormFehler\tTarvelSpiel   ---   Meldung\tTarvelSpiel ist bereits gestartet!!!");
const QString Frage = QStringLiteral("TFormLoeschAbfrage\tLive-Upload \tWollen Sie den Live-Upload starten?");
const QString Version = QStringLiteral("TFormFehler\tKalvoro   ---   Meldung\tBitte downloaden und installieren Sie den Kalvoro neu!");

QStringList Zeilen(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The program copied into a test folder (a link would run it from the build's folder).
bool ProgrammKopieren(const TestOrdner& ordner)
{
    return QFile::copy(QStringLiteral(TARVELSPIEL_DATEI), ordner.Pfad() + "tarvelspiel");
}

} // namespace

class TstFormTarvelSpielProzess : public QObject {
    Q_OBJECT

    QTemporaryDir m_sperren; // private temp folder: the lock of these runs only

    void Starten(QProcess& p, const TestOrdner& ordner, const QString& protokoll)
    {
        QFile::remove(protokoll);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.insert("TMPDIR", m_sperren.path());
        env.insert("TARVEL_DIALOGPROTOKOLL", protokoll);
        env.insert("TARVEL_PING_HOST", "name.die.es.nicht.gibt.invalid");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setWorkingDirectory(ordner.Pfad());
        p.start(ordner.Pfad() + "tarvelspiel", {});
        QVERIFY2(p.waitForStarted(10000), qPrintable(p.errorString()));
    }

private slots:
    void einzigeInstanz()
    {
        TestOrdner a(Inhalt::Beispiel), b(Inhalt::Beispiel);
        QVERIFY(a.Ok() && b.Ok());
        QVERIFY(ProgrammKopieren(a) && ProgrammKopieren(b));

        // The first instance runs up to the live-upload question and stays.
        QProcess erste;
        Starten(erste, a, a.Pfad() + "dialoge.txt");
        QTRY_VERIFY_WITH_TIMEOUT(Zeilen(a.Pfad() + "dialoge.txt").contains(Frage), 30000);
        QCOMPARE(erste.state(), QProcess::Running);

        // A second one, from another folder, is refused and ends at once.
        QProcess zweite;
        Starten(zweite, b, b.Pfad() + "dialoge.txt");
        QVERIFY(zweite.waitForFinished(20000));
        QCOMPARE(zweite.exitStatus(), QProcess::NormalExit);
        QCOMPARE(zweite.exitCode(), 0);
        QCOMPARE(Zeilen(b.Pfad() + "dialoge.txt"), QStringList{Doppelt});
        QCOMPARE(erste.state(), QProcess::Running);

        // The first one crashes; the next start is not blocked.
        erste.kill();
        QVERIFY(erste.waitForFinished(10000));
        QProcess dritte;
        Starten(dritte, b, b.Pfad() + "dialoge2.txt");
        QTRY_VERIFY_WITH_TIMEOUT(Zeilen(b.Pfad() + "dialoge2.txt").contains(Frage), 30000);
        QCOMPARE(Zeilen(b.Pfad() + "dialoge2.txt"), QStringList{Frage});
        QCOMPARE(dritte.state(), QProcess::Running);
        // Connected to the database, it still ends on SIGTERM like any program.
        dritte.terminate();
        QVERIFY(dritte.waitForFinished(5000));
    }

    void versionFalschBeendet()
    {
        TestOrdner a(Inhalt::Beispiel);
        QVERIFY(a.Ok());
        QVERIFY(ProgrammKopieren(a));
        bool ok = false;
        Testhilfe::Isql(a.Datenbank(), "update softwareversion set datenbank = '0.0.1';\ncommit;\n", &ok);
        QVERIFY(ok);
        QProcess p;
        Starten(p, a, a.Pfad() + "dialoge.txt");
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Zeilen(a.Pfad() + "dialoge.txt"), QStringList{Version});
    }
};

QTEST_GUILESS_MAIN(TstFormTarvelSpielProzess)
#include "tst_formtarvelspiel_prozess.moc"
