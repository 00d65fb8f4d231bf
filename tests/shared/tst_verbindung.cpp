// The database components when the server goes away for a moment: a statement that finds
// its attachment gone attaches anew and runs once more only when its transaction never
// committed; while the server is away every statement fails at once, and the connection
// stands again by itself as soon as the server answers. Other errors stay what they are.
// On a server of the test's own, which it stops and starts.
#include "aufrufwache.h"
#include "datenbank.h"
#include "fbklient.h"
#include "fbstatus.h"
#include "fehler.h"
#include "testhilfe.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <memory>
#include <optional>

namespace {

enum class Ausgang { Ok, Verloren, Ungewiss, Fehler };

// Runs a statement; which error, if any, ended it.
Ausgang ausgang(const std::function<void()>& schritt, QString* text = nullptr)
{
    try {
        schritt();
        return Ausgang::Ok;
    } catch (const EVerbindungVerloren& e) {
        if (text)
            *text = e.Text();
        return e.Ungewiss() ? Ausgang::Ungewiss : Ausgang::Verloren;
    } catch (const EDatenbankFehler& e) {
        if (text)
            *text = e.Text();
        return Ausgang::Fehler;
    }
}

// A relay on loopback to a server's port, as a network between the programs and a server:
// it passes every connection on in both directions, until the test holds what the clients
// of the connections open at that moment send (their end too). That is kept back and
// passed on when the test lets it go, as by a network that delays a packet.
class TRelais {
public:
    explicit TRelais(int zielPort) : m_ziel(zielPort)
    {
        m_lauscher = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = loopback(0);
        socklen_t laenge = sizeof a;
        if (::bind(m_lauscher, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_lauscher, 16) == 0 &&
            ::getsockname(m_lauscher, reinterpret_cast<sockaddr*>(&a), &laenge) == 0)
            m_port = ntohs(a.sin_port);
        m_annehmer = std::thread([this] { annehmen(); });
    }
    ~TRelais()
    {
        m_ende = true;
        m_annehmer.join();
        for (std::thread& f : m_faeden)
            f.join();
        ::close(m_lauscher);
    }
    int Port() const { return m_port; }
    void Anhalten() { ++m_halten; }
    void Loslassen() { m_loslassen = m_halten.load(); }

private:
    static sockaddr_in loopback(int port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        return a;
    }
    static void schreiben(int fd, const char* daten, size_t n)
    {
        while (n > 0) {
            const ssize_t k = ::send(fd, daten, n, MSG_NOSIGNAL);
            if (k <= 0)
                return;
            daten += k;
            n -= size_t(k);
        }
    }
    void annehmen()
    {
        while (!m_ende) {
            pollfd p{m_lauscher, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int klient = ::accept(m_lauscher, nullptr, nullptr);
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in a = loopback(m_ziel);
            if (::connect(server, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
                ::close(klient);
                ::close(server);
                continue;
            }
            m_faeden.emplace_back([this, klient, server] { weitergeben(klient, server); });
        }
    }
    // One connection; held while a hold that came after it started is not let go.
    void weitergeben(int klient, int server)
    {
        const int seitHalt = m_halten;
        std::string zurueck; // held from the client
        bool klientEnde = false;
        char puffer[65536];
        while (!m_ende) {
            const bool gehalten = m_halten > seitHalt && m_loslassen < m_halten;
            if (!gehalten && !zurueck.empty()) {
                schreiben(server, zurueck.data(), zurueck.size());
                zurueck.clear();
                // The client's end follows its last packet a moment later.
                if (klientEnde)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (!gehalten && klientEnde)
                break;
            pollfd p[2] = {{klientEnde ? -1 : klient, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(p, 2, 20) <= 0)
                continue;
            if (p[0].revents) {
                const ssize_t n = ::recv(klient, puffer, sizeof puffer, 0);
                if (n <= 0)
                    klientEnde = true;
                else if (m_halten > seitHalt && m_loslassen < m_halten)
                    zurueck.append(puffer, size_t(n));
                else
                    schreiben(server, puffer, size_t(n));
            }
            if (p[1].revents) {
                const ssize_t n = ::recv(server, puffer, sizeof puffer, 0);
                if (n <= 0)
                    break;
                if (!klientEnde)
                    schreiben(klient, puffer, size_t(n));
            }
        }
        ::close(klient);
        ::close(server);
    }

    int m_ziel;
    int m_lauscher = -1;
    int m_port = 0;
    std::atomic<bool> m_ende{false};
    std::atomic<int> m_halten{0};
    std::atomic<int> m_loslassen{0};
    std::thread m_annehmer;
    std::vector<std::thread> m_faeden; // one a connection, added by m_annehmer only
};

} // namespace

Q_DECLARE_METATYPE(Ausgang)

class TstVerbindung : public QObject {
    Q_OBJECT

    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    std::unique_ptr<TIBDatabase> m_db;       // the connection under test
    std::unique_ptr<TIBDatabase> m_aufsicht; // the test's own

    void oeffnen(TIBDatabase& db) { m_ordner->Oeffnen(db); }
    static void ausfuehren(TIBDatabase& db, const QString& sql) { Testhilfe::Ausfuehren(db, sql); }

    QString anbindung(TIBDatabase& db)
    {
        return Testhilfe::Werte(db, QStringLiteral("select current_connection from rdb$database")).value(0);
    }

    // The server cuts the attachment, as when it shuts it down.
    void trennen(const QString& id)
    {
        if (!m_aufsicht->Connected() || m_aufsicht->Verloren())
            oeffnen(*m_aufsicht);
        ausfuehren(*m_aufsicht, QStringLiteral("delete from mon$attachments where mon$attachment_id = ") + id);
    }

    QString gezaehlt()
    {
        oeffnen(*m_aufsicht);
        return Testhilfe::Werte(*m_aufsicht, QStringLiteral("select count(*) from zaehler")).value(0);
    }

private slots:
    void initTestCase()
    {
        m_ordner = std::make_unique<Testhilfe::TestOrdner>(Testhilfe::Inhalt::Leer, Testhilfe::Server::Eigener);
        QVERIFY(m_ordner->Ok());
        Testhilfe::Sql(m_ordner->Datenbank(), QStringLiteral("create table zaehler (n integer);"));
        m_aufsicht = std::make_unique<TIBDatabase>(QStringLiteral("Aufsicht"));
    }

    void init()
    {
        QVERIFY(m_ordner->ServerStarten());
        // A server frozen by the test before answers again.
        QTRY_VERIFY_WITH_TIMEOUT(Aufrufwache::Antwortet(Testhilfe::Adresse(m_ordner->Datenbank())), 5000);
        oeffnen(*m_aufsicht);
        ausfuehren(*m_aufsicht, QStringLiteral("delete from zaehler"));
        m_db = std::make_unique<TIBDatabase>(QStringLiteral("Pruefling"));
        m_db->Wiederherstellen = true;
        m_db->WiederverbindenMs = 50;
        oeffnen(*m_db);
    }

    void cleanup()
    {
        TIBQuery::VorDemFestschreiben = {};
        m_db.reset();
    }

    void cleanupTestCase()
    {
        m_db.reset();
        m_aufsicht.reset();
        m_ordner.reset();
    }

    // The attachment cut by the server between two statements, or while one runs.
    void anbindungGetrennt_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("wiederherstellen");
        QTest::addColumn<Ausgang>("erwartet");
        QTest::addColumn<QString>("zeilen");       // rows of the written table afterwards
        QTest::addColumn<bool>("neueAnbindung");   // the next statement runs on a new attachment

        // A read runs again on a new attachment, unnoticed by the caller.
        QTest::newRow("lesen") << "lesen" << true << Ausgang::Ok << "0" << true;
        // A write whose transaction never began runs again: once.
        QTest::newRow("schreiben") << "schreiben" << true << Ausgang::Ok << "1" << true;
        // Lost while it commits: whether it committed is unknown, so it never runs twice,
        // and the caller hears that it is unknown.
        QTest::newRow("beim Festschreiben") << "festschreiben" << true << Ausgang::Ungewiss << "0" << true;
        // Inside a transaction of several statements: none of them runs again alone.
        QTest::newRow("in einer Transaktion") << "transaktion" << true << Ausgang::Verloren << "0" << true;
        // A transaction of several statements lost at its commit: unknown, never repeated.
        QTest::newRow("Transaktion beim Festschreiben")
            << "transaktionFestschreiben" << true << Ausgang::Ungewiss << "0" << true;
        // Not every error is a lost attachment.
        QTest::newRow("andere Fehler") << "fehler" << true << Ausgang::Fehler << "0" << false;
        // Without recovery the owner hears of the loss and nothing runs again.
        QTest::newRow("ohne Wiederherstellen") << "lesen" << false << Ausgang::Verloren << "0" << true;
    }

    void anbindungGetrennt()
    {
        QFETCH(QString, fall);
        QFETCH(bool, wiederherstellen);
        QFETCH(Ausgang, erwartet);
        QFETCH(QString, zeilen);
        QFETCH(bool, neueAnbindung);
        m_db->Wiederherstellen = wiederherstellen;
        const QString vorher = anbindung(*m_db);
        QSignalSpy verlust(m_db.get(), &TIBDatabase::Verbindungsverlust);
        QSignalSpy wieder(m_db.get(), &TIBDatabase::Wiederverbunden);

        QString text;
        Ausgang a = Ausgang::Ok;
        if (fall == "lesen") {
            trennen(vorher);
            a = ausgang([&] { QCOMPARE(Testhilfe::Werte(*m_db, "select count(*) from zaehler"), QStringList{"0"}); },
                        &text);
        } else if (fall == "schreiben") {
            trennen(vorher);
            a = ausgang([&] { ausfuehren(*m_db, "insert into zaehler (n) values (1)"); }, &text);
        } else if (fall == "festschreiben") {
            bool einmal = true;
            TIBQuery::VorDemFestschreiben = [&](TIBQuery&) {
                if (std::exchange(einmal, false))
                    trennen(vorher);
            };
            a = ausgang([&] { ausfuehren(*m_db, "insert into zaehler (n) values (1)"); }, &text);
        } else if (fall == "transaktion") {
            a = ausgang(
                [&] {
                    TDbTransaktion t(*m_db);
                    ausfuehren(*m_db, "insert into zaehler (n) values (1)");
                    trennen(vorher);
                    ausfuehren(*m_db, "insert into zaehler (n) values (2)");
                    t.Commit();
                },
                &text);
        } else if (fall == "transaktionFestschreiben") {
            a = ausgang(
                [&] {
                    TDbTransaktion t(*m_db);
                    ausfuehren(*m_db, "insert into zaehler (n) values (1)");
                    trennen(vorher);
                    t.Commit();
                },
                &text);
        } else {
            a = ausgang([&] { ausfuehren(*m_db, "insert into gibtesnicht (n) values (1)"); }, &text);
        }
        QVERIFY2(a == erwartet, qPrintable(text));
        QCOMPARE(gezaehlt(), zeilen);
        // Without recovery the exception alone tells the owner.
        QCOMPARE(verlust.count(), wiederherstellen && erwartet != Ausgang::Fehler ? 1 : 0);

        if (!wiederherstellen) {
            // The owner attaches anew.
            QVERIFY(!m_db->Verloren());
            m_db->Close();
            m_db->Open();
        }
        // The next statement works, on the attachment the test expects.
        ausfuehren(*m_db, "insert into zaehler (n) values (9)");
        QCOMPARE(gezaehlt(), QString::number(zeilen.toInt() + 1));
        QCOMPARE(anbindung(*m_db) != vorher, neueAnbindung);
        QCoreApplication::processEvents();
        QCOMPARE(wieder.count(), wiederherstellen && neueAnbindung ? 1 : 0);
    }

    // The server stopped: every statement fails at once; once it runs again the
    // connection stands again by itself, before any statement asks for it.
    void serverFort()
    {
        QSignalSpy wieder(m_db.get(), &TIBDatabase::Wiederverbunden);
        ausfuehren(*m_aufsicht, "insert into zaehler (n) values (7)");
        TIBQuery liste(*m_db, "select n from zaehler");
        liste.Open();
        TIBQuery frage(*m_db, "select n from zaehler where n = :N");
        frage.ParamInt("N", 7);
        frage.Open();
        QCOMPARE(frage.RecordCount(), 1);
        ausfuehren(*m_aufsicht, "delete from zaehler");
        QVERIFY(m_ordner->ServerAnhalten());
        // A list read anew meanwhile keeps what it showed.
        QVERIFY(ausgang([&] { liste.NeuOeffnen(); }) == Ausgang::Verloren);
        QVERIFY(liste.Active());
        QCOMPARE(liste.RecordCount(), 1);
        QCOMPARE(liste.Text("n"), QString("7"));
        // Not so a list asked another question: its old rows would be no answer to it.
        frage.ParamInt("N", 8);
        QVERIFY(ausgang([&] { frage.Open(); }) == Ausgang::Verloren);
        QVERIFY(!frage.Active());
        QCOMPARE(frage.RecordCount(), 0);
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer uhr;
            uhr.start();
            QString text;
            QVERIFY(ausgang([&] { ausfuehren(*m_db, "insert into zaehler (n) values (1)"); }, &text) ==
                    Ausgang::Verloren);
            QVERIFY2(uhr.elapsed() < 2000, qPrintable(QString::number(uhr.elapsed())));
            QVERIFY(m_db->Verloren());
            QVERIFY(m_db->Connected());
        }
        QVERIFY(m_ordner->ServerStarten());
        QTRY_COMPARE_WITH_TIMEOUT(wieder.count(), 1, 5000);
        QVERIFY(!m_db->Verloren());
        ausfuehren(*m_db, "insert into zaehler (n) values (1)");
        QCOMPARE(gezaehlt(), QString("1"));
    }

    // A kept select (prepared once on the driver's attachment) after the attachment was cut
    // or the server restarted: with recovery it runs again on the new attachment, prepared
    // anew there, also inside a read transaction; without, the loss is reported and the
    // select is prepared anew after the owner attached anew.
    void behaltenNachVerlust_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("wiederherstellen");
        QTest::addColumn<bool>("lesetransaktion");
        QTest::addColumn<Ausgang>("erwartet");
        QTest::newRow("getrennt") << "trennen" << true << false << Ausgang::Ok;
        QTest::newRow("Neustart") << "neustart" << true << false << Ausgang::Ok;
        QTest::newRow("getrennt in einer Lesetransaktion") << "trennen" << true << true << Ausgang::Ok;
        QTest::newRow("getrennt, ohne Wiederherstellen") << "trennen" << false << false << Ausgang::Verloren;
        // No loss at all: the owner attached anew, the select's attachment is gone.
        QTest::newRow("geschlossen und geöffnet") << "schliessen" << true << false << Ausgang::Ok;
        QTest::newRow("Neustart, ohne Wiederherstellen") << "neustart" << false << false << Ausgang::Verloren;
    }

    void behaltenNachVerlust()
    {
        QFETCH(QString, fall);
        QFETCH(bool, wiederherstellen);
        QFETCH(bool, lesetransaktion);
        QFETCH(Ausgang, erwartet);
        m_db->Wiederherstellen = wiederherstellen;
        ausfuehren(*m_aufsicht, "insert into zaehler (n) values (5)");
        std::optional<TLeseTransaktion> lesen;
        if (lesetransaktion)
            lesen.emplace(*m_db);
        TIBQuery q(*m_db, QStringLiteral("select n from zaehler where n = :n"));
        q.VorbereitetBehalten = true;
        q.ParamText(QStringLiteral("n"), QStringLiteral("5"));
        q.Open();
        QCOMPARE(q.Vorbereitungen(), 1);
        const quint64 anmeldungen = m_db->Anmeldungen();
        if (fall == "trennen") {
            trennen(anbindung(*m_db));
        } else if (fall == "schliessen") {
            m_db->Close();
            m_db->Open();
        } else {
            QVERIFY(m_ordner->ServerAnhalten());
            QVERIFY(m_ordner->ServerStarten());
        }
        QString text;
        const Ausgang a = ausgang([&] { q.Open(); }, &text);
        QVERIFY2(a == erwartet, qPrintable(QString("%1: %2 (verloren %3, Server antwortet %4)")
                                               .arg(int(a))
                                               .arg(text)
                                               .arg(m_db->Verloren())
                                               .arg(Aufrufwache::Antwortet(m_db->DatabaseName))));
        if (erwartet != Ausgang::Ok) {
            // The rows read before stay; the owner attaches anew.
            QCOMPARE(q.Text("n"), QString("5"));
            m_db->Close();
            m_db->Open();
            q.Open();
        }
        QCOMPARE(q.Text("n"), QString("5"));
        QCOMPARE(q.Vorbereitungen(), 2);
        QCOMPARE(m_db->Anmeldungen(), anmeldungen + 1);
    }

    // A server that accepts but does not answer (its process frozen): no statement waits
    // longer than the connection's time for an answer. The first is cut and counts as a
    // lost attachment; while the server stays frozen every further one fails at once; once
    // it answers again the connection stands again by itself. Nothing runs twice.
    void eingefroren_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<Ausgang>("erwartet");
        QTest::newRow("lesen") << "lesen" << Ausgang::Verloren;
        QTest::newRow("behaltenes Lesen") << "behalten" << Ausgang::Verloren;
        QTest::newRow("schreiben") << "schreiben" << Ausgang::Verloren;
        QTest::newRow("in einer Transaktion") << "transaktion" << Ausgang::Verloren;
        // Frozen before the commit's answer: whether it is stored is not known.
        QTest::newRow("beim Festschreiben") << "festschreiben" << Ausgang::Ungewiss;
    }
    void eingefroren()
    {
        QFETCH(QString, fall);
        QFETCH(Ausgang, erwartet);
        const int frist = 400;
        m_db->AntwortfristMs = frist;
        QSignalSpy wieder(m_db.get(), &TIBDatabase::Wiederverbunden);
        TIBQuery behalten(*m_db, QStringLiteral("select count(*) from zaehler"));
        behalten.VorbereitetBehalten = true;
        behalten.Open();
        const int abbrueche = Aufrufwache::Abbrueche();

        const Testhilfe::Auftauen auftauen{*m_ordner};
        const auto schreiben = [&] { ausfuehren(*m_db, "insert into zaehler (n) values (1)"); };
        std::function<void()> schritt;
        if (fall == "lesen") {
            schritt = [&] { Testhilfe::Werte(*m_db, "select count(*) from zaehler"); };
        } else if (fall == "behalten") {
            schritt = [&] { behalten.Open(); };
        } else if (fall == "schreiben") {
            schritt = schreiben;
        } else if (fall == "transaktion") {
            schritt = [&] {
                TDbTransaktion t(*m_db);
                schreiben();
                t.Commit();
            };
        } else {
            TIBQuery::VorDemFestschreiben = [&](TIBQuery&) { QVERIFY(m_ordner->ServerEinfrieren()); };
            schritt = schreiben;
        }
        if (fall != "festschreiben")
            QVERIFY(m_ordner->ServerEinfrieren());

        QElapsedTimer uhr;
        uhr.start();
        QString text;
        QVERIFY2(ausgang(schritt, &text) == erwartet, qPrintable(text));
        QVERIFY2(uhr.elapsed() < frist + 1500, qPrintable(QString::number(uhr.elapsed())));
        QVERIFY(Aufrufwache::Abbrueche() > abbrueche);
        TIBQuery::VorDemFestschreiben = {};
        // Still frozen: the next statements fail at once, nothing waits.
        for (int i = 0; i < 3; ++i) {
            uhr.restart();
            QVERIFY(ausgang(schreiben) == Ausgang::Verloren);
            QVERIFY2(uhr.elapsed() < 300, qPrintable(QString::number(uhr.elapsed())));
        }
        QVERIFY(!Aufrufwache::Antwortet(m_db->DatabaseName));

        QVERIFY(m_ordner->ServerAuftauen());
        QTRY_COMPARE_WITH_TIMEOUT(wieder.count(), 1, 5000);
        QVERIFY(Aufrufwache::Antwortet(m_db->DatabaseName));
        // A commit that may have got through is there once at most; nothing else went in.
        const int vorher = gezaehlt().toInt();
        QVERIFY2(vorher == 0 || (erwartet == Ausgang::Ungewiss && vorher == 1), qPrintable(QString::number(vorher)));
        schreiben();
        QCOMPARE(gezaehlt().toInt(), vorher + 1);
        behalten.Open();
        QCOMPARE(behalten.Text("count").toInt(), vorher + 1);
    }

    // A cut call finds its connection ended, not closed: the descriptor still names the
    // attachment's socket when the call has returned. (Closed under the waiting call, its
    // number could go to a file another thread opens meanwhile, and the call would wait on
    // that one.) The connections of the owner's attachments are known from their start.
    void abbruchLaesstDenSocket()
    {
        QVERIFY(Aufrufwache::Verbindung(FbDirekt::TreiberAnbindung(m_db->Db())).fd >= 0);
        const int frist = 400;
        const QString adresse = m_db->DatabaseName;
        isc_db_handle db = 0;
        FbDirekt::Verbinden(db, adresse, m_db->UserName, m_db->Password);
        Aufrufwache::Angemeldet(db, adresse, frist);
        const Plattform::TSocket socket = Aufrufwache::Verbindung(db);
        QVERIFY(socket.fd >= 0);

        const Testhilfe::Auftauen auftauen{*m_ordner};
        QVERIFY(m_ordner->ServerEinfrieren());
        QElapsedTimer uhr;
        uhr.start();
        ISC_STATUS_ARRAY status;
        {
            const Aufrufwache::TWache wache(db, adresse, frist);
            const char frage[] = {isc_info_attachment_id, isc_info_end};
            char antwort[32];
            isc_database_info(status, &db, short(sizeof frage), frage, short(sizeof antwort), antwort);
            QVERIFY(wache.Abgebrochen());
        }
        QVERIFY(FbDirekt::Fehlgeschlagen(status));
        QVERIFY2(uhr.elapsed() < frist + 1500, qPrintable(QString::number(uhr.elapsed())));
        struct stat info {};
        QCOMPARE(fstat(socket.fd, &info), 0);
        QCOMPARE(static_cast<unsigned long long>(info.st_ino), socket.inode);

        Aufrufwache::VorDemTrennen(db, adresse, frist, true);
        FbDirekt::Trennen(db);
        QCOMPARE(Aufrufwache::Verbindung(db).fd, -1);
    }

    // A commit held up on its way to the server (a network that delays it), its answer
    // waited for in vain: it reaches the server after the connection stands again. What is
    // read on the new attachment must be what stays, or a lookup would find the write
    // missing and it would run twice. The old attachment has ended on the server before the
    // connection counts as standing, and what it sent after cannot store anything.
    void verzoegertesFestschreiben()
    {
        const QRegularExpression form(QStringLiteral("^([^/]+)/(\\d+):(.*)$"));
        const QRegularExpressionMatch teile = form.match(m_db->DatabaseName);
        QVERIFY2(teile.hasMatch(), qPrintable(m_db->DatabaseName));
        TRelais relais(teile.captured(2).toInt());
        TIBDatabase db(QStringLiteral("Umweg"));
        LokalAnmelden(db, QStringLiteral("%1/%2:%3").arg(teile.captured(1)).arg(relais.Port()).arg(teile.captured(3)));
        db.Wiederherstellen = true;
        db.WiederverbindenMs = 50;
        db.AntwortfristMs = 400;
        db.Open();
        QSignalSpy wieder(&db, &TIBDatabase::Wiederverbunden);

        TIBQuery::VorDemFestschreiben = [&](TIBQuery&) { relais.Anhalten(); };
        QString text;
        QVERIFY2(ausgang([&] { ausfuehren(db, "insert into zaehler (n) values (1)"); }, &text) == Ausgang::Ungewiss,
                 qPrintable(text));
        TIBQuery::VorDemFestschreiben = {};
        QTRY_COMPARE_WITH_TIMEOUT(wieder.count(), 1, 5000);
        const QString gelesen = Testhilfe::Werte(db, QStringLiteral("select count(*) from zaehler")).value(0);
        relais.Loslassen();
        QTest::qWait(300);
        QCOMPARE(gezaehlt(), gelesen);
        QCOMPARE(Testhilfe::Werte(db, QStringLiteral("select count(*) from zaehler")).value(0), gelesen);
    }

    // A server frozen while nobody asks: attaching anew waits no longer than the time
    // either, and the owner's connection comes back once the server answers.
    void eingefrorenBeimAnmelden()
    {
        const int frist = 400;
        TIBDatabase neu(QStringLiteral("Neu"));
        neu.AntwortfristMs = frist;
        neu.AnmeldefristMs = frist;
        LokalAnmelden(neu, Testhilfe::Adresse(m_ordner->Datenbank()));
        const Testhilfe::Auftauen auftauen{*m_ordner};
        QVERIFY(m_ordner->ServerEinfrieren());
        QElapsedTimer uhr;
        uhr.start();
        QString text;
        QVERIFY(ausgang([&] { neu.Open(); }, &text) == Ausgang::Fehler);
        QCOMPARE(text, Aufrufwache::Texte::AntwortetNicht);
        QVERIFY2(uhr.elapsed() < frist + 1000, qPrintable(QString::number(uhr.elapsed())));
        // Marked: the next attempt does not wait at all.
        uhr.restart();
        QVERIFY(ausgang([&] { neu.Open(); }) == Ausgang::Fehler);
        QVERIFY2(uhr.elapsed() < 100, qPrintable(QString::number(uhr.elapsed())));
        QVERIFY(m_ordner->ServerAuftauen());
        QTRY_VERIFY_WITH_TIMEOUT(Aufrufwache::Antwortet(neu.DatabaseName), 5000);
        neu.Open();
        QCOMPARE(Testhilfe::Werte(neu, "select count(*) from zaehler"), QStringList{"0"});
    }

    // The database shut down by its administrator (every attachment cut, none allowed) and
    // brought back online: the connection counts it as lost, tries meanwhile without
    // waiting, and stands again by itself once the database is online.
    void heruntergefahren()
    {
        QSignalSpy wieder(m_db.get(), &TIBDatabase::Wiederverbunden);
        ausfuehren(*m_db, "insert into zaehler (n) values (1)");
        const QString adresse = Testhilfe::Adresse(m_ordner->Datenbank());
        const auto gfix = [&](const QStringList& was) {
            return QProcess::execute("gfix", QStringList{"-user", "SYSDBA", "-password", LokalesPasswort} + was +
                                                 QStringList{adresse});
        };
        m_aufsicht->Close();
        QCOMPARE(gfix({"-shut", "full", "-force", "0"}), 0);
        struct Online {
            std::function<int(const QStringList&)> gfix;
            bool noetig = true;
            ~Online()
            {
                if (noetig)
                    gfix({"-online"});
            }
        } online{gfix};
        QString text;
        QVERIFY2(ausgang([&] { ausfuehren(*m_db, "insert into zaehler (n) values (2)"); }, &text) ==
                     Ausgang::Verloren,
                 qPrintable(text));
        QVERIFY(m_db->Verloren());
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer uhr;
            uhr.start();
            QVERIFY(ausgang([&] { ausfuehren(*m_db, "insert into zaehler (n) values (3)"); }) == Ausgang::Verloren);
            QVERIFY2(uhr.elapsed() < 2000, qPrintable(QString::number(uhr.elapsed())));
        }
        QTest::qWait(200);
        QCOMPARE(wieder.count(), 0);
        QCOMPARE(gfix({"-online"}), 0);
        online.noetig = false;
        QTRY_COMPARE_WITH_TIMEOUT(wieder.count(), 1, 5000);
        ausfuehren(*m_db, "insert into zaehler (n) values (4)");
        QCOMPARE(Testhilfe::Werte(*m_db, "select list(n, ',') from (select n from zaehler order by n)"),
                 QStringList{"1,4"});
    }

    // Stopped and started again between two statements: the next one finds the old
    // attachment dead, attaches anew and runs, once.
    void serverNeuGestartet()
    {
        QSignalSpy wieder(m_db.get(), &TIBDatabase::Wiederverbunden);
        QVERIFY(m_ordner->ServerAnhalten());
        QVERIFY(m_ordner->ServerStarten());
        ausfuehren(*m_db, "insert into zaehler (n) values (1)");
        QCOMPARE(gezaehlt(), QString("1"));
        QTRY_COMPARE(wieder.count(), 1);
        // An explicit close is no loss: nothing attaches behind the owner's back.
        m_db->Close();
        QVERIFY(!m_db->Verloren());
        QVERIFY(!m_db->Connected());
    }

    // The driver's text of a failure names a lost attachment in the client library's words;
    // then nothing is asked of the server (which may not answer on such an attachment).
    void textVerloren_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("verloren");
        QTest::newRow("abgeschaltet") << "Could not fetch next item\nconnection shutdown" << true;
        QTest::newRow("Lesefehler") << "Unable to execute query\nError reading data from the connection." << true;
        QTest::newRow("Datenbank heruntergefahren")
            << "Could not start transaction\ndatabase /tmp/x/tarvelspiel.gdb shutdown" << true;
        QTest::newRow("kein Netz")
            << "Unable to complete network request to host \"localhost\".\nFailed to establish a connection."
            << true;
        QTest::newRow("unbekannte Tabelle")
            << "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nGIBTESNICHT" << false;
        QTest::newRow("Ausnahme") << "exception 1\nZEILE_GESPERRT\nDie Zeile ist gesperrt." << false;
        QTest::newRow("Sperre") << "lock conflict on no wait transaction\ndeadlock" << false;
    }
    void textVerloren()
    {
        QFETCH(QString, text);
        QFETCH(bool, verloren);
        QCOMPARE(FbStatus::TextVerloren(text), verloren);
    }

    // What the operator reads of a failed command: the command's sentence of what did not
    // happen, and the engine's text as a detail, never the engine's text alone.
    void fehlermeldung_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("satz");
        QTest::addColumn<QString>("detail");
        const QString was = "Das Spiel wurde nicht geöffnet.";
        QTest::newRow("Datenbankfehler") << 0 << was << was << "Meldung der Datenbank: Motor";
        QTest::newRow("ohne Satz des Befehls")
            << 0 << QString() << "Der Befehl wurde nicht ausgeführt." << "Meldung der Datenbank: Motor";
        QTest::newRow("Verbindung verloren")
            << 1 << was
            << was + " Die Datenbank antwortet nicht. Der Befehl kann wiederholt werden, sobald sie wieder "
                     "erreichbar ist."
            << "Meldung der Datenbank: Motor";
        // Whether it happened is unknown: no sentence says it did not.
        QTest::newRow("beim Festschreiben verloren")
            << 2 << was
            << "Die Verbindung zur Datenbank brach ab, während die Änderung gespeichert wurde: ob sie gespeichert "
               "ist, ist ungewiss. Bitte die Daten prüfen, bevor der Befehl wiederholt wird."
            << "Meldung der Datenbank: Motor";
        // The program's own sentences stand alone.
        QTest::newRow("eigener Text") << 3 << was << "Motor" << QString();
    }
    void fehlermeldung()
    {
        QFETCH(int, art);
        QFETCH(QString, was);
        QFETCH(QString, satz);
        QFETCH(QString, detail);
        const QString text = "Motor";
        const std::unique_ptr<TFehler> f(art == 0   ? new EDatenbankFehler(text)
                                         : art == 1 ? new EVerbindungVerloren(text)
                                         : art == 2 ? static_cast<TFehler*>(new EVerbindungVerloren(text, true))
                                                    : new TFehler(text));
        const TFehlermeldung m = Fehlermeldung(*f, was);
        QCOMPARE(m.Satz, satz);
        QCOMPARE(m.Detail, detail);
        QCOMPARE(m.Text(), detail.isEmpty() ? satz : satz + "\n\n" + detail);
    }
};

QTEST_GUILESS_MAIN(TstVerbindung)
#include "tst_verbindung.moc"
