/*
 * Checks the ping helper: how a list of echo answers is reduced to milliseconds or -1, which
 * status codes are stored altered in the last-error value, real echoes to loopback and to an
 * unresolvable name, and the game module's internet check steered by TARVEL_PING_HOST. The timeout
 * case runs in a forked child inside a network namespace with no echo replies, so the test
 * process's own network stays untouched.
 */
#include "dmtarvelspiel.h"
#include "ping.h"

#include <QTest>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Runs f in a child process inside a network namespace of its own whose loopback is up
// and answers no echo; the child's exit code is f's result (77: no namespace here).
int InStillemNetz(const std::function<int()>& f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Creating a network namespace needs privileges; without them the child exits 77, which
        // the test turns into a skip.
        if (::unshare(CLONE_NEWNET) != 0)
            ::_exit(77);
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        ifreq ifr{};
        std::strcpy(ifr.ifr_name, "lo");
        ::ioctl(s, SIOCGIFFLAGS, &ifr);
        ifr.ifr_flags |= IFF_UP;
        if (::ioctl(s, SIOCSIFFLAGS, &ifr) != 0)
            ::_exit(77);
        // Writing 1 here makes the kernel ignore every echo request, so the ping can only time
        // out.
        const int fd = ::open("/proc/sys/net/ipv4/icmp_echo_ignore_all", O_WRONLY);
        if (fd < 0 || ::write(fd, "1", 1) != 1)
            ::_exit(77);
        ::close(fd);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which fails the comparison with 0 just like a failed
    // check.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

class TstPing : public QObject {
    Q_OBJECT
private slots:
    void auswerten_data()
    {
        using A = Ping::Antwort;
        QTest::addColumn<QVector<Ping::Antwort>>("antworten");
        QTest::addColumn<int>("ergebnis");
        QTest::newRow("eine Antwort") << QVector<A>{{Ping::IpSuccess, 12}} << 12;
        QTest::newRow("null Millisekunden") << QVector<A>{{Ping::IpSuccess, 0}} << 0;
        QTest::newRow("erste fehlerhaft") << QVector<A>{{11003, 0}, {Ping::IpSuccess, 7}} << 7;
        QTest::newRow("keine erfolgreich") << QVector<A>{{11003, 0}, {11010, 0}} << -1;
        // A success in the fourth answer still gives -1, while one in the second answer counts.
        QTest::newRow("vierte zaehlt nicht")
            << QVector<A>{{11003, 0}, {11003, 0}, {11003, 0}, {Ping::IpSuccess, 5}} << -1;
        QTest::newRow("keine Antwort") << QVector<A>{} << -1;
    }
    void auswerten()
    {
        QFETCH(QVector<Ping::Antwort>, antworten);
        QFETCH(int, ergebnis);
        QCOMPARE(Ping::Auswerten(antworten), ergebnis);
    }

    void statuscodesImFehlerwert_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<uint>("gespeichert");
        // 11001 and 11004 are stored with 0x20000000 added; 11000 and 11010 are stored as given.
        QTest::newRow("11001") << 11001u << 0x20000000u + 11001u;
        QTest::newRow("11004") << 11004u << 0x20000000u + 11004u;
        QTest::newRow("11010 bleibt") << 11010u << 11010u;
        QTest::newRow("11000 bleibt") << 11000u << 11000u;
    }
    void statuscodesImFehlerwert()
    {
        QFETCH(uint, code);
        QFETCH(uint, gespeichert);
        Ping::SetzeLetzterFehler(code);
        QCOMPARE(Ping::LetzterFehler(), gespeichert);
    }

    void loopbackAntwortet()
    {
        const int ms = Ping::EchoName("127.0.0.1", 1000);
        QVERIFY2(ms > 0, qPrintable(QString::number(ms)));
        QCOMPARE(Ping::LetzterFehler(), 0u);
    }

    void internetOk()
    {
        TDMTarvelSpiel dm;
        // The fixed name is answered by pinging this host, so loopback makes it succeed and an
        // unresolvable host makes it fail.
        qputenv("TARVEL_PING_HOST", "127.0.0.1");
        QVERIFY(dm.InternetOK("www.pedalwelt.de")); // the fixed name: the reachability server is pinged
        QVERIFY(dm.InternetOK("localhost"));
        QVERIFY(!dm.InternetOK("name.die.es.nicht.gibt.invalid"));
        qputenv("TARVEL_PING_HOST", "name.die.es.nicht.gibt.invalid");
        QVERIFY(!dm.InternetOK("www.pedalwelt.de"));
        qunsetenv("TARVEL_PING_HOST");
    }

    void nichtAufgeloesterName()
    {
        QCOMPARE(Ping::EchoName("name.die.es.nicht.gibt.invalid", 1000), -1);
        QCOMPARE(Ping::LetzterFehler(), Ping::HostNichtGefunden);
    }

    void keineAntwortIstZeitueberschreitung()
    {
        const int rc = InStillemNetz([] {
            QElapsedTimer uhr;
            uhr.start();
            const int ms = Ping::EchoName("127.0.0.1", 1000);
            // The limit is 1000 ms; the window from 900 up to 3000 ms allows for timer slack
            // without letting a hang pass.
            const bool zeitlimit = uhr.elapsed() >= 900 && uhr.elapsed() < 3000;
            TDMTarvelSpiel dm;
            const bool internet = dm.InternetOK("127.0.0.1");
            return ms == -1 && Ping::LetzterFehler() == Ping::IpReqTimedOut && zeitlimit && !internet ? 0 : 1;
        });
        if (rc == 77)
            QSKIP("no network namespace of our own here");
        QCOMPARE(rc, 0);
    }
};

QTEST_GUILESS_MAIN(TstPing)
#include "tst_ping.moc"
