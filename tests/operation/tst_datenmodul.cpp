// TarvelSpiel's data module: where its two connections go, and the statements that
// several windows share.
#include "dmtarvelspiel.h"
#include "testhilfe.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

// Runs a test body; a database error ends it as a failure with the error's text instead
// of ending the whole test program.
template <class F>
void alsTestfehler(F&& koerper)
{
    try {
        koerper();
    } catch (const TFehler& e) {
        QFAIL(qPrintable(e.Text()));
    }
}

QString einWert(TIBDatabase& db, const QString& sql, const QString& param = {}, const QString& wert = {})
{
    TIBQuery q(db, sql);
    if (!param.isEmpty())
        q.ParamText(param, wert);
    q.Open();
    return q.IsEmpty() ? QString() : q.Zeilen().first().value(0).toString().trimmed();
}

} // namespace

class TstDatenmodul : public QObject {
    Q_OBJECT

    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    std::unique_ptr<TDMTarvelSpiel> m_dm;

private slots:
    void initTestCase()
    {
        m_ordner = std::make_unique<Testhilfe::TestOrdner>(Testhilfe::Inhalt::Leer);
        QVERIFY2(m_ordner->Ok(), "the test database could not be created");
        m_dm = std::make_unique<TDMTarvelSpiel>();
    }

    void cleanupTestCase()
    {
        m_dm.reset();
        m_ordner.reset();
    }

    // The module connects nothing by itself; opening reaches the program folder's
    // "tarvelspiel.gdb" through the server, not by opening the file in-process.
    void lokaleVerbindung()
    {
        alsTestfehler([&] {
            QVERIFY(!m_dm->IBDBTarvel.Connected());
            QVERIFY(!m_dm->IBDBExtern.Connected());
            m_dm->IBDBTarvel.Open();
            QVERIFY(m_dm->IBDBTarvel.Connected());
            QCOMPARE(einWert(m_dm->IBDBTarvel, "select mon$database_name from mon$database"),
                     QFileInfo(m_ordner->Datenbank()).canonicalFilePath());
            QCOMPARE(einWert(m_dm->IBDBTarvel, "select mon$remote_protocol from mon$attachments "
                                               "where mon$attachment_id = current_connection"),
                     QString("TCPv4"));
        });
    }

    // The file is taken from the program folder at every opening.
    void lokaleVerbindungFolgtProgrammordner()
    {
        alsTestfehler([&] {
            QTemporaryDir leer;
            QFile::link(Testhilfe::Programmordner() + "firebird", leer.path() + "/firebird");
            m_dm->IBDBTarvel.Close();
            Plattform::SetzeProgrammOrdner(leer.path());
            QVERIFY_THROWS_EXCEPTION(EDatenbankFehler, m_dm->IBDBTarvel.Open());
            QVERIFY(m_dm->IBDBTarvel.DatabaseName.contains(leer.path() + "/tarvelspiel.gdb"));
            Plattform::SetzeProgrammOrdner(m_ordner->Pfad());
            m_dm->IBDBTarvel.Open();
            QVERIFY(m_dm->IBDBTarvel.Connected());
        });
    }

    void spielzeit_data()
    {
        QTest::addColumn<QString>("disziplin");
        QTest::newRow("Elite Männer") << "1";
        QTest::newRow("U19") << "4";
        QTest::newRow("U15") << "6";
    }
    // The game length comes from the competition's class, not from the competition's
    // own "spielzeit" text.
    void spielzeit()
    {
        alsTestfehler([&] {
            QFETCH(QString, disziplin);
            TIBDatabase& db = m_dm->IBDBTarvel;
            const QString name = "Spielzeit " + disziplin;
            TIBQuery neu(db, "insert into wettbewerb (wettbewerbsname, diszi_id, spielzeit) values (:N, :D, '99')");
            neu.ParamText("N", name);
            neu.ParamText("D", disziplin);
            neu.ExecSQL();
            const QString w = einWert(db, "select id from wettbewerb where wettbewerbsname = :N", "N", name);
            const QString erwartet =
                einWert(db, "select spielzeit from disziplin where diszi_id = :D", "D", disziplin);
            QVERIFY(!erwartet.isEmpty());

            TIBQuery& q = m_dm->IBQSpielzeit;
            q.ParamText("Wettbewerb", w);
            q.Open();
            QCOMPARE(q.RecordCount(), 1);
            QCOMPARE(QString::number(q.Int("spielzeit")), erwartet);
        });
    }

    // Only the game named by its key gets the result; the other game keeps its row.
    void spielErgebnis()
    {
        alsTestfehler([&] {
            TIBDatabase& db = m_dm->IBDBTarvel;
            for (const char* n : {"Ergebnis A", "Ergebnis B"}) {
                TIBQuery q(db, "insert into spiele (spielname, tore1, tore2, gespielt) values (:N, '', '', 'N')");
                q.ParamText("N", n);
                q.ExecSQL();
            }
            const QString a = einWert(db, "select spiel_id from spiele where spielname = 'Ergebnis A'");

            TIBQuery& u = m_dm->IBQSpielErgebnis;
            u.ParamText("Tore1", "3");
            u.ParamText("Tore2", "*");
            u.ParamText("Gespielt", "J");
            u.ParamText("Spielende", "18:42");
            u.ParamText("Spiel", a);
            u.ExecSQL();
            QCOMPARE(u.RowsAffected(), 1);

            TIBQuery q(db, "select * from spiele where spielname starting with 'Ergebnis' order by spielname");
            q.Open();
            QCOMPARE(q.RecordCount(), 2);
            QCOMPARE(q.Text("tore1"), QString("3"));
            QCOMPARE(q.Text("tore2"), QString("*"));
            QCOMPARE(q.Text("gespielt"), QString("J"));
            QCOMPARE(q.Text("spielende"), QString("18:42"));
            q.Next();
            QCOMPARE(q.Text("tore1") + q.Text("tore2") + q.Text("gespielt"), QString("N"));
            QVERIFY(q.IstNull("spielende"));
        });
    }

    // The download's insert and the deletion of the program state.
    void tarvelSpielZustand()
    {
        alsTestfehler([&] {
            TIBQuery& neu = m_dm->IBQTarvelSpielEinfueg;
            neu.ParamText("Token", "Äb12-Cd34");
            neu.ParamText("apilink", "https://live.example/api");
            neu.ExecSQL();

            TIBQuery& q = m_dm->IBQTarvelSpiel;
            q.Open();
            QCOMPARE(q.RecordCount(), 1);
            QCOMPARE(q.Text("token"), QString("Äb12-Cd34"));
            QCOMPARE(q.Text("apilink"), QString("https://live.example/api"));
            QCOMPARE(q.Text("liveupload"), QString("1"));

            neu.ParamText("Token", "zweite");
            neu.ExecSQL();
            m_dm->IBQTarvelSpielLoeschen.ExecSQL();
            q.Open();
            QVERIFY(q.IsEmpty());
        });
    }

    // Through the variables that point the remote connection at this machine: the
    // exchange database as the exchange user, and its version row.
    void externeVerbindung()
    {
        alsTestfehler([&] {
            const QString datei = m_ordner->Pfad() + "extern/TARVEL.GDB";
            QDir().mkpath(m_ordner->Pfad() + "extern");
            QVERIFY(Testhilfe::DatenbankAnlegen(datei, Testhilfe::Inhalt::Extern));
            qputenv("TARVEL_EXTERN_SERVER",
                    QStringLiteral("localhost/%1").arg(PrivaterServerPort(Testhilfe::Programmordner())).toUtf8());
            qputenv("TARVEL_EXTERN_DATEI", datei.toUtf8());
            auto zurueck = qScopeGuard([] {
                qunsetenv("TARVEL_EXTERN_SERVER");
                qunsetenv("TARVEL_EXTERN_DATEI");
            });

            m_dm->IBDBExtern.Open();
            QCOMPARE(einWert(m_dm->IBDBExtern, "select current_user from rdb$database"), QString("USER_UPDOWN"));
            TIBQuery& q = m_dm->IBQSoftwareVersionTarvelSpiel;
            q.Open();
            QCOMPARE(q.RecordCount(), 1);
            QCOMPARE(q.Text("application"), QString("tarvelspiel"));
            // Both databases carry the same program version.
            const QString lokal = einWert(m_dm->IBDBTarvel,
                                          "select datenbank from softwareversion where application = 'tarvelspiel'");
            QCOMPARE(q.Text("datenbank"), lokal);
            QVERIFY2(q.Text("version").startsWith(lokal + "."), qPrintable(q.Text("version")));
            m_dm->IBDBExtern.Close();
        });
    }

    // Without the variables the remote file is the built-in server-side path.
    void externeAdresseVorgabe()
    {
        qunsetenv("TARVEL_EXTERN_SERVER");
        qunsetenv("TARVEL_EXTERN_DATEI");
        m_dm->IBDBExternBeforeConnect(m_dm->IBDBExtern);
        const QString name = m_dm->IBDBExtern.DatabaseName;
        QVERIFY2(name.endsWith(":c:\\pedalwelt\\tarvel\\TARVEL.GDB"), qPrintable(name));
        QVERIFY2(!name.startsWith("localhost") && !name.startsWith(":"), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TstDatenmodul)
#include "tst_datenmodul.moc"
