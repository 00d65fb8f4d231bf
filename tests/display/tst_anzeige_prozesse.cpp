// The scoreboard with other processes: another process changes the score and the clock
// and the scoreboard shows it; the database server restarts and the scoreboard comes back
// by itself, without freezing while the server is gone.
#include "anwendung.h"
#include "anzeigehilfe.h"
#include "dmglimmtafel.h"
#include "formanzeige.h"
#include "mythreadtimer.h"
#include "plattform.h"
#include "testhilfe.h"
#include "tick.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace Glimmtafel;

namespace {

QString zeileSql(const QString& tl, const QString& tr, const QString& min, const QString& sek)
{
    return QString("delete from anzeigetore where flaeche='0';\ncommit;\n"
                   "insert into anzeigetore (flaeche, namelanglinks, namelangrechts, namekurzlinks, namekurzrechts, "
                   "torelinks, torerechts, minuten, sekunden, halbzeit, mannschaftlinks, mannschaftrechts, ausblenden, "
                   "spielname, spiel_id) values ('0', 'Großweier', 'Möhringen 1', 'Großweier', 'Möhringen', '%1', "
                   "'%2', '%3', '%4', '1', '5', '1', 'n', 'Spiel 3', '3');\ncommit;\n")
        .arg(tl, tr, min, sek);
}

QString anzeigeSql()
{
    return "delete from anzeige where flaeche='0';\n"
           "insert into anzeige (flaeche, art, wettbewerb_id) values ('0', 'TabelleSpiel', '1');\ncommit;\n"
           "execute procedure TABELLESPIEL1;\ncommit;\n";
}


// A program folder with a database server of its own, so that stopping it disturbs no
// other test.
class EigenerServer {
public:
    bool Anlegen()
    {
        m_port = Testhilfe::FreierPort();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARVEL_FB_PORT", QString::number(m_port));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(Testhilfe::Quellordner() + "/tools/programmordner.sh",
                {Ordner(), Testhilfe::Bauordner() + "/db", "--neue-datenbank"});
        return p.waitForFinished(60000) && p.exitCode() == 0;
    }
    ~EigenerServer() { QProcess::execute(Ordner() + "firebird/stop", {}); }
    QString Ordner() const { return m_dir.path() + "/"; }
    QString Adresse() const { return LokaleDatenbankAdresse(Ordner(), Ordner() + "tarvelspiel.gdb"); }
    // Runs the folder's stop or start script; the event loop goes on meanwhile.
    bool Skript(const QString& name)
    {
        QProcess p;
        p.start(Ordner() + "firebird/" + name, {});
        if (!p.waitForStarted())
            return false;
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 30000))
            return false;
        return p.exitCode() == 0;
    }
    // SQL through isql against this server.
    bool Isql(const QString& sql)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", Ordner() + "firebird");
        p.setProcessEnvironment(env);
        p.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", LokalesPasswort, Adresse()});
        p.write(sql.toUtf8());
        p.closeWriteChannel();
        return p.waitForFinished(30000) && p.exitCode() == 0 && p.readAllStandardError().isEmpty();
    }

private:
    QTemporaryDir m_dir;
    int m_port = 0;
};

// The longest pause of the event loop while it is watched.
class Herzschlag {
public:
    Herzschlag()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_uhr.isValid())
                m_laengste = std::max(m_laengste, m_uhr.restart());
            else
                m_uhr.start();
        });
        m_timer.start(10);
    }
    qint64 Laengste() const { return m_laengste; }

private:
    QTimer m_timer;
    QElapsedTimer m_uhr;
    qint64 m_laengste = 0;
};

} // namespace

class TstAnzeigeProzesse : public QObject {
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

    // Another process (isql) writes the row and runs the procedures, as the operation
    // program does; the scoreboard in this process follows.
    void anderesProgrammSchreibt()
    {
        Testhilfe::TestOrdner ordner(Testhilfe::Inhalt::Beispiel);
        QVERIFY(ordner.Ok());
        bool ok = false;
        Testhilfe::Isql(ordner.Datenbank(), anzeigeSql() + zeileSql("2", "1", "7", "0"), &ok);
        QVERIFY(ok);
        TDMGlimmtafel dm;
        DMGlimmtafel = &dm;
        dm.IBDBTarvel.Open();
        {
            TFormTarvelSpiel f;
            f.show();
            QTRY_VERIFY_WITH_TIMEOUT(f.VerbindungSteht(), 10000);
            QCOMPARE(f.LToreLinks->text(), QString("1"));
            QCOMPARE(f.LToreRechts->text(), QString("2"));

            // A goal of the row's left team.
            Testhilfe::Isql(ordner.Datenbank(), zeileSql("3", "1", "7", "0") + "execute procedure TOR1;\ncommit;\n", &ok);
            QVERIFY(ok);
            QTRY_COMPARE(f.LToreRechts->text(), QString("3"));
            QCOMPARE(f.LToreLinks->text(), QString("1"));

            // The clock starts in the other process and runs here.
            Testhilfe::Isql(ordner.Datenbank(), "execute procedure STARTZEIT1;\ncommit;\n", &ok);
            QVERIFY(ok);
            QTRY_VERIFY(f.Timer->Enabled());
            Tick::Vorstellen(61000);
            QTRY_COMPARE(f.LZeit->text(), QString("5:59"));

            // Stopped there with its own time.
            Testhilfe::Isql(ordner.Datenbank(), zeileSql("3", "1", "5", "58") + "execute procedure STOPZEIT1;\ncommit;\n",
                            &ok);
            QVERIFY(ok);
            QTRY_VERIFY(!f.Timer->Enabled());
            QCOMPARE(f.LZeit->text(), QString("5:58"));
            QCOMPARE(f.LToreRechts->text(), QString("3"));

            // The game screen closes.
            Testhilfe::Isql(ordner.Datenbank(),
                            "delete from anzeigetore where flaeche='0';\ncommit;\nexecute procedure SPIELENDE1;\ncommit;\n",
                            &ok);
            QVERIFY(ok);
            QTRY_VERIFY(f.LZeit->isHidden());
            QCOMPARE(f.LToreRechts->text(), QString());
        }
        DMGlimmtafel = nullptr;
    }

    // The server stops and starts again: the scoreboard notices within a few seconds,
    // keeps the window responsive meanwhile, reconnects, shows the current row and
    // receives the events again.
    void serverNeustart()
    {
        EigenerServer server;
        QVERIFY(server.Anlegen());
        QVERIFY(server.Isql(anzeigeSql() + zeileSql("2", "1", "7", "0")));
        Plattform::SetzeProgrammOrdner(server.Ordner());
        TDMGlimmtafel dm;
        DMGlimmtafel = &dm;
        dm.IBDBTarvel.Open();
        {
            TFormTarvelSpiel f;
            f.show();
            QTRY_VERIFY_WITH_TIMEOUT(f.VerbindungSteht(), 10000);
            QCOMPARE(f.LToreRechts->text(), QString("2"));

            // Written before the restart without an event: only the reconnect's re-read shows it.
            QVERIFY(server.Isql(zeileSql("5", "4", "6", "12")));
            QTest::qWait(300);
            QCOMPARE(f.LToreRechts->text(), QString("2"));

            Herzschlag herz;
            QElapsedTimer uhr;
            uhr.start();
            QVERIFY(server.Skript("stop"));
            QTRY_VERIFY_WITH_TIMEOUT(!f.VerbindungSteht(), 5000);
            const qint64 bemerkt = uhr.elapsed();
            QTest::qWait(1500); // the server stays away for a while; reconnects fail meanwhile
            QVERIFY(!f.VerbindungSteht());
            QVERIFY(server.Skript("start"));
            QTRY_VERIFY_WITH_TIMEOUT(f.VerbindungSteht(), 10000);
            qInfo("Ausfall bemerkt nach %lld ms (Stoppen eingerechnet), längste Pause der Ereignisschleife %lld ms",
                  bemerkt, herz.Laengste());
            QVERIFY2(herz.Laengste() < 500, qPrintable(QString::number(herz.Laengste())));

            QCOMPARE(f.LToreLinks->text(), QString("4"));
            QCOMPARE(f.LToreRechts->text(), QString("5"));
            QCOMPARE(f.LZeit->text(), QString("6:12"));
            QCOMPARE(f.LPlatz[0]->text(), QString("1. Möhringen 1"));

            // A goal after the restart arrives by its event.
            QVERIFY(server.Isql(zeileSql("6", "4", "6", "12") + "execute procedure TOR1;\ncommit;\n"));
            QTRY_COMPARE(f.LToreRechts->text(), QString("6"));
        }
        DMGlimmtafel = nullptr;
        Plattform::SetzeProgrammOrdner({});
    }
};

int main(int argc, char* argv[])
{
    TAnwendung app(argc, argv);
    TstAnzeigeProzesse t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anzeige_prozesse.moc"
