/*
 * Gives tests database fixtures. It finds the source and build folders, starts the build's private
 * Firebird server once per process, and creates database files through the project's shell tools.
 * TestOrdner builds a temporary program folder that either uses that shared server or runs a
 * server of its own as a child process, which the test can stop, restart, freeze and thaw. A
 * freeze thaws itself through a detached timer thread, and each freeze carries a number so that
 * only the latest one acts. The query helpers reach a file either through isql in a subprocess or
 * through a TIBDatabase connection, and Adresse picks which server serves the file.
 */
#include "testhilfe.h"

#include "datenbank.h"
#include "plattform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sys/prctl.h>
#include <csignal>
#include <chrono>
#include <thread>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QDeadlineTimer>
#include <QThread>
#include <QTest>

namespace Testhilfe {

// TARVEL_QUELLORDNER is a compile-time macro and has no trailing slash, so callers add "/"
// themselves.
QString Quellordner() { return QStringLiteral(TARVEL_QUELLORDNER); }

QString Testdaten(const QString& name) { return Quellordner() + "/tests/exchange/daten/" + name; }

QByteArray DateiLesen(const QString& pfad)
{
    QFile f(pfad);
    // A file that cannot be opened and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QString Bauordner() { return QStringLiteral(TARVEL_BAUORDNER); }
QString Programmordner() { return Bauordner() + "/prog/"; }

void ServerStarten()
{
    // Process-wide guard: the start script runs at most once per test process, and the flag is set
    // whatever the script returned.
    static bool gestartet = false;
    if (gestartet)
        return;
    QProcess::execute(Programmordner() + "firebird/start", {});
    Plattform::BibliothekspfadSetzen(Programmordner() + "firebird");
    gestartet = true;
}

bool DatenbankAnlegen(const QString& datei, Inhalt inhalt)
{
    ServerStarten();
    // Arguments for neue-datenbank.sh are the program folder, the target file and the db folder;
    // Inhalt::Leer adds no flag.
    QStringList argumente{Programmordner(), datei, Bauordner() + "/db"};
    if (inhalt == Inhalt::Beispiel)
        argumente << "--beispiel";
    else if (inhalt == Inhalt::Extern)
        argumente << "--extern";
    else if (inhalt == Inhalt::ExternBeispiel)
        argumente << "--extern-beispiel";
    // QProcess::execute returns -2 when the script cannot start and -1 when it crashes, so only a
    // clean exit with code 0 counts as success.
    return QProcess::execute(Quellordner() + "/tools/neue-datenbank.sh", argumente) == 0;
}

TestOrdner::TestOrdner(Inhalt inhalt, Server server) : m_dir(std::make_unique<QTemporaryDir>()), m_server(server)
{
    if (server == Server::Gemeinsam) {
        // Through the link, Adresse finds firebird/firebird.conf in this folder and treats it as a
        // program folder.
        QFile::link(Programmordner() + "firebird", Pfad() + "firebird");
        m_ok = DatenbankAnlegen(Datenbank(), inhalt);
    } else {
        Testhilfe::ServerStarten(); // the build's: the client library's path is set from it
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A loopback port that is free at this moment becomes the own server's port, passed to the
        // script through its environment.
        env.insert("TARVEL_FB_PORT", QString::number(FreierPort()));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList argumente{Pfad(), Bauordner() + "/db", "--neue-datenbank"};
        if (inhalt != Inhalt::Beispiel)
            argumente << "--ohne-beispiel";
        p.start(Quellordner() + "/tools/programmordner.sh", argumente);
        // Waits at most 120 s; a timeout, a crash or a nonzero exit code all leave m_ok false.
        m_ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        // The exchange database is made in a second step, only after the folder itself was laid
        // out successfully.
        if (m_ok && (inhalt == Inhalt::Extern || inhalt == Inhalt::ExternBeispiel)) {
            QStringList art{inhalt == Inhalt::Extern ? "--extern" : "--extern-beispiel"};
            m_ok = QProcess::execute(Quellordner() + "/tools/neue-datenbank.sh",
                                     QStringList{Pfad(), Datenbank(), Bauordner() + "/db"} + art) == 0;
        }
        // From now on the server runs as a child of this process (see ServerStarten).
        m_ok = m_ok && ServerAnhalten() && ServerStarten();
    }
    // Set in both branches, even when m_ok is false.
    Plattform::SetzeProgrammOrdner(Pfad());
}

TestOrdner::~TestOrdner()
{
    // The folder is removed only after this body ends, when m_dir's QTemporaryDir is destroyed, so
    // the own server is stopped while its files still exist.
    Plattform::SetzeProgrammOrdner({});
    if (m_server == Server::Eigener)
        ServerAnhalten();
}

// Each freeze takes a fresh number from a process-wide counter. The timer thread sends SIGCONT
// only if the shared atomic still holds that number. Example: freeze 3 at 0 s, thaw at 2 s (number
// 0), freeze 4 at 3 s; timer 3 wakes at 8 s, sees 4 and does nothing; timer 4 thaws at 11 s. The
// shared_ptr keeps the atomic alive after the TestOrdner is gone.
bool TestOrdner::ServerEinfrieren(int hoechstensMs)
{
    if (!m_prozess || m_prozess->state() != QProcess::Running)
        return false;
    const pid_t pid = pid_t(m_prozess->processId());
    if (::kill(pid, SIGSTOP) != 0)
        return false;
    if (!m_eingefroren)
        m_eingefroren = std::make_shared<std::atomic<int>>(0);
    static std::atomic<int> zaehler{0};
    const int nummer = ++zaehler;
    *m_eingefroren = nummer;
    std::thread([eingefroren = m_eingefroren, nummer, pid, hoechstensMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(hoechstensMs));
        int erwartet = nummer;
        if (eingefroren->compare_exchange_strong(erwartet, 0))
            ::kill(pid, SIGCONT);
    }).detach();
    return true;
}

// Clearing the number first turns a pending timer into a no-op; returns false when there is no
// running child.
bool TestOrdner::ServerAuftauen()
{
    if (m_eingefroren)
        *m_eingefroren = 0;
    return m_prozess && m_prozess->state() == QProcess::Running && ::kill(pid_t(m_prozess->processId()), SIGCONT) == 0;
}

bool TestOrdner::ServerAnhalten()
{
    if (m_server != Server::Eigener)
        return false;
    // The thaw comes first, so the stop never meets a frozen process.
    ServerAuftauen();
    // At once, as a crash or a pulled cable: the test needs no polite end.
    const bool ok = QProcess::execute(Pfad() + "firebird/stop", {"--sofort"}) == 0;
    // If the server has not ended after 5 s, reset destroys the QProcess, and QProcess kills its
    // process on destruction; m_prozess is null while the script-started server runs.
    if (m_prozess) {
        m_prozess->waitForFinished(5000);
        m_prozess.reset();
    }
    return ok;
}

bool TestOrdner::ServerStarten()
{
    if (m_server != Server::Eigener)
        return false;
    // A child that is starting or running counts as success, so a second instance is never
    // spawned.
    if (m_prozess && m_prozess->state() != QProcess::NotRunning)
        return true;
    // The folder's server as a child of the test that ends with it, also when the test
    // process dies: no server of a test outlives it.
    m_prozess = std::make_unique<QProcess>();
    m_prozess->setProgram(Pfad() + "firebird/firebird");
    m_prozess->setStandardOutputFile(QProcess::nullDevice());
    m_prozess->setStandardErrorFile(QProcess::nullDevice());
    // The modifier runs in the child after fork; PR_SET_PDEATHSIG makes the kernel send the child
    // SIGKILL when its parent dies.
    m_prozess->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_prozess->start();
    if (!m_prozess->waitForStarted(5000))
        return false;
    const int port = PrivaterServerPort(Pfad());
    QDeadlineTimer frist(15000);
    // Probes readiness with a plain TCP connect to the loopback port.
    const auto nimmtAn = [port] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    };
    // Checks every 50 ms for at most 15 s, and gives up early when the child has already exited.
    while (!frist.hasExpired()) {
        if (nimmtAn())
            return true;
        if (m_prozess->state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return false;
}

QString TestOrdner::ServerAdresse() const
{
    // For example port 3051 gives "localhost/3051".
    return QStringLiteral("localhost/%1").arg(PrivaterServerPort(Pfad()));
}

void TestOrdner::Oeffnen(TIBDatabase& db) const
{
    LokalAnmelden(db, Adresse(Datenbank()));
    db.Open();
}

void Ausfuehren(TIBDatabase& db, const QString& sql)
{
    TIBQuery q(db, sql);
    q.ExecSQL();
}

QString Adresse(const QString& datei)
{
    // A file inside extern/ belongs to the folder above. For example /tmp/x/extern/TARVEL.GDB uses
    // /tmp/x/; if /tmp/x/firebird/firebird.conf exists, that folder's server serves it, otherwise
    // the build's server does.
    QDir ordner = QFileInfo(datei).absoluteDir();
    if (ordner.dirName() == QLatin1String("extern"))
        ordner.cdUp();
    const QString pfad = ordner.path() + QLatin1Char('/');
    return LokaleDatenbankAdresse(QFile::exists(pfad + "firebird/firebird.conf") ? pfad : Programmordner(), datei);
}

QString TestOrdner::Pfad() const
{
    return m_dir->path() + "/";
}

int FreierPort()
{
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back; closing
    // the socket frees the port again.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t laenge = sizeof a;
    // 3999 is returned when bind or getsockname fails.
    int port = 3999;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &laenge) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

QString Isql(const QString& datei, const QString& sql, bool* ok)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // FIREBIRD points the isql client at the build's firebird folder.
    env.insert("FIREBIRD", Programmordner() + "firebird");
    p.setProcessEnvironment(env);
    p.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", LokalesPasswort, Adresse(datei)});
    p.write(sql.toUtf8());
    // Closing stdin ends the script; without it isql would wait for more input.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    if (ok)
        *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && p.readAllStandardError().isEmpty();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void Sql(const QString& datei, const QString& sql)
{
    bool ok = false;
    // The appended commit makes the statements persist; on failure the isql output becomes the
    // failure message.
    const QString ausgabe = Isql(datei, sql + QStringLiteral("\ncommit;\n"), &ok);
    QVERIFY2(ok, qPrintable(ausgabe));
}

QStringList Werte(const QString& datei, const QString& sql)
{
    TIBDatabase db(QStringLiteral("Pruefung"));
    LokalAnmelden(db, Adresse(datei));
    db.Open();
    const QStringList werte = Werte(db, sql);
    db.Close();
    return werte;
}

QStringList Werte(TIBDatabase& db, const QString& sql)
{
    TIBQuery q(db, sql);
    q.Open();
    QStringList werte;
    for (q.First(); !q.Eof(); q.Next()) {
        const QVariant v = q.Zeilen()[q.RecNo()].value(0);
        // NULL is written as "<null>" so it can be told apart from an empty string.
        werte << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return werte;
}

QStringList Zeilenzahlen(TIBDatabase& db)
{
    QStringList zeilen;
    // Only user tables: system_flag 0 and no view BLR, sorted by name. The names are trimmed
    // because relation names come padded, giving lines such as "spieler 12".
    for (const QString& t : Werte(db, "select trim(rdb$relation_name) from rdb$relations "
                                      "where rdb$system_flag = 0 and rdb$view_blr is null order by 1"))
        zeilen << t.toLower() + " " + Werte(db, "select count(*) from " + t).value(0).trimmed();
    return zeilen;
}

QStringList Zeilenzahlen(const QString& datei)
{
    TIBDatabase db(QStringLiteral("Pruefung"));
    LokalAnmelden(db, Adresse(datei));
    db.Open();
    return Zeilenzahlen(db);
}

} // namespace Testhilfe
