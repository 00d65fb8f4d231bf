// The scoreboard when its database goes away at the worst moment, on a server of the
// test's own: the attachment cut by the server while the board handles an event (as a
// database shutdown cuts it), many times over at varying moments, and the server frozen
// (SIGSTOP) while the clock runs. The board always comes back by itself and shows the next
// goal; while the server hangs it keeps showing its last state, its clock counting on,
// and no wait of the board lasts longer than its connection's time for an answer.
#include "anwendung.h"
#include "anzeigehilfe.h"
#include "aufrufwache.h"
#include "dmglimmtafel.h"
#include "fbklient.h"
#include "formanzeige.h"
#include "testhilfe.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace Glimmtafel;
using namespace Anzeigehilfe;

namespace {

// Ends the test process when a test function takes longer than it may: a board that waits
// without bound must fail the test, not hang it.
class THoechstdauer {
public:
    explicit THoechstdauer(int sekunden)
        : m_faden([this, sekunden] {
              for (int i = 0; i < sekunden * 10 && !m_fertig; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (!m_fertig) {
                  std::fprintf(stderr, "FAIL: the test function hangs (over %d s)\n", sekunden);
                  std::abort(); // with the stacks of every thread
              }
          })
    {
    }
    ~THoechstdauer()
    {
        m_fertig = true;
        m_faden.join();
    }

private:
    std::atomic<bool> m_fertig{false};
    std::thread m_faden;
};

// One statement on an attachment of its own, committed; false when it failed.
bool ausfuehren(isc_db_handle& db, const char* sql)
{
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    FbDirekt::Starten(status, db, tr, FbDirekt::SchreibTpb());
    if (FbDirekt::Fehlgeschlagen(status))
        return false;
    isc_dsql_execute_immediate(status, &db, &tr, 0, sql, SQL_DIALECT_V6, nullptr);
    if (FbDirekt::Fehlgeschlagen(status)) {
        FbDirekt::Zuruecknehmen(tr);
        return false;
    }
    FbDirekt::Festschreiben(status, tr);
    return !FbDirekt::Fehlgeschlagen(status);
}

} // namespace

class TstAnzeigeAusfall : public QObject {
    Q_OBJECT
private:
    QStringList m_fehler;

private slots:
    void initTestCase() { Anzeigehilfe::TestBeginnen(m_fehler); }
    void init()
    {
        m_fehler.clear();
        TFormTarvelSpiel::PruefIntervallMs = 200;
        TFormTarvelSpiel::WiederholIntervallMs = 100;
    }
    void cleanup()
    {
        TFormTarvelSpiel::PruefIntervallMs = 2000;
        TFormTarvelSpiel::WiederholIntervallMs = 500;
    }

    // A goal posted by another program, which cuts the board's attachment: from outside a
    // moment after the goal, so that the cut lands before, inside or after the board's
    // handling of it, or right before the handling's n-th statement. Every time the board
    // attaches again and shows the next goal.
    void schnitteImEreignis_data()
    {
        QTest::addColumn<bool>("vonAussen");
        QTest::newRow("von aussen") << true;
        QTest::newRow("vor einer Anweisung") << false;
    }
    void schnitteImEreignis()
    {
        QFETCH(bool, vonAussen);
        const int runden = qEnvironmentVariableIntValue("TARVEL_SCHNITTE") > 0
                               ? qEnvironmentVariableIntValue("TARVEL_SCHNITTE")
                               : 40;
        THoechstdauer hoechstens(30 + runden * 4);
        Umgebung u(Testhilfe::Inhalt::Beispiel, Testhilfe::Server::Eigener);
        QVERIFY(u.ordner.Ok());
        // Every goal shows the standings as well: the handling reads more, and longer.
        u.Sql("update optionen set blitztabelle = '1'");
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());

        // The other program: an attachment of its own on a thread of its own.
        isc_db_handle andere = 0;
        FbDirekt::Verbinden(andere, u.tarvel.DatabaseName, u.tarvel.UserName, u.tarvel.Password);
        Spielzeile z;
        for (int runde = 0; runde < runden; ++runde) {
            QElapsedTimer rundenUhr;
            rundenUhr.start();
            struct Melden {
                QElapsedTimer& u;
                int r;
                ~Melden()
                {
                    if (u.elapsed() > 3000)
                        qWarning("Runde %d: %lld ms", r, static_cast<long long>(u.elapsed()));
                }
            } melden{rundenUhr, runde};
            const QString anbindung =
                Testhilfe::Werte(u.dm.IBDBTarvel, "select current_connection from rdb$database").value(0);
            QVERIFY(!anbindung.isEmpty());
            const quint64 anmeldungen = u.dm.IBDBTarvel.Anmeldungen();
            z.torelinks = QString::number(runde);
            u.Spiel(z);
            // 0 to 4 ms after the goal's commit, in steps of a quarter millisecond.
            const auto pause = std::chrono::microseconds(250 * (runde % 17));
            const QByteArray schnitt = "delete from mon$attachments where mon$attachment_id = " + anbindung.toLatin1();
            std::atomic<bool> fertig{false};
            bool ok = true;
            if (vonAussen) {
                std::thread anderes([&] {
                    ok = ausfuehren(andere, "execute procedure TOR1");
                    std::this_thread::sleep_for(pause);
                    ok = ausfuehren(andere, schnitt.constData()) && ok;
                    fertig = true;
                });
                // The board handles events meanwhile.
                QTRY_VERIFY(fertig.load());
                anderes.join();
            } else {
                // Inside the handling, before its n-th statement on the board's connection.
                int n = runde % 4;
                TIBQuery::VorDemAusfuehren = [&](TIBQuery&) {
                    if (n-- == 0)
                        ok = ausfuehren(andere, schnitt.constData());
                };
                ok = ausfuehren(andere, "execute procedure TOR1");
                QTRY_VERIFY(n < 0 || !f->VerbindungSteht());
                TIBQuery::VorDemAusfuehren = {};
            }
            QVERIFY(ok);
            // It attaches again, and shows the next goal.
            QTRY_VERIFY_WITH_TIMEOUT(u.dm.IBDBTarvel.Anmeldungen() > anmeldungen && f->VerbindungSteht(), 10000);
            z.torelinks = QString::number(runde + 100);
            u.Spiel(z);
            QVERIFY2(u.ProcUndWarten("TOR1"), qPrintable(QString("Runde %1").arg(runde)));
            QCOMPARE(f->LToreRechts->text(), z.torelinks);
        }
        FbDirekt::Trennen(andere);
        f->close();
        // The error of a handling cut short is not shown over the hall's board.
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join('\n')));
    }

    // The server frozen while the clock runs: the board shows its last state with the clock
    // counting on, no step of its own waits longer than the time of one answer, and once the
    // server answers again it attaches anew and shows the next goal.
    void eingefroren()
    {
        THoechstdauer hoechstens(60);
        Umgebung u(Testhilfe::Inhalt::Beispiel, Testhilfe::Server::Eigener);
        QVERIFY(u.ordner.Ok());
        u.dm.IBDBTarvel.AntwortfristMs = 500;
        u.Tabelle();
        Spielzeile z;
        z.torelinks = "3";
        u.Spiel(z);
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QVERIFY(u.ProcUndWarten("STARTZEIT1"));
        const quint64 anmeldungen = u.dm.IBDBTarvel.Anmeldungen();

        // The longest time the board's thread was away from its event loop.
        qint64 laengstePause = 0;
        QElapsedTimer seit;
        seit.start();
        QTimer herzschlag;
        herzschlag.setInterval(20);
        QObject::connect(&herzschlag, &QTimer::timeout, [&] {
            laengstePause = std::max(laengstePause, seit.restart());
        });
        herzschlag.start();

        const Testhilfe::Auftauen auftauen{u.ordner};
        QVERIFY(u.ordner.ServerEinfrieren());
        const QString zeitVorher = f->LZeit->text();
        // Long enough for several checks of the connection.
        QTRY_VERIFY_WITH_TIMEOUT(!f->VerbindungSteht(), 5000);
        QTest::qWait(1500);
        QVERIFY(f->LZeit->text() != zeitVorher);
        QCOMPARE(f->LToreRechts->text(), QString("3"));
        QVERIFY2(laengstePause < 500 + 700, qPrintable(QString::number(laengstePause)));

        QVERIFY(u.ordner.ServerAuftauen());
        QTRY_VERIFY_WITH_TIMEOUT(u.dm.IBDBTarvel.Anmeldungen() > anmeldungen && f->VerbindungSteht(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(Aufrufwache::Antwortet(u.tarvel.DatabaseName), 5000);
        z.torelinks = "4";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("TOR1"));
        QCOMPARE(f->LToreRechts->text(), QString("4"));
        herzschlag.stop();
        f->close();
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join('\n')));
    }
};

int main(int argc, char* argv[])
{
    TAnwendung app(argc, argv);
    TstAnzeigeAusfall t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anzeige_ausfall.moc"
