/*
 * Wraps the Linux calls the programs need: the program folder, a single-instance lock, starting
 * and finding processes, a version record read from a file, host name and addresses, thread names,
 * and finding and shutting down one of this process's own sockets. A few file-level values are
 * kept: an optional program-folder override and the two lock descriptors, which live until
 * EinzelInstanzFreigeben. Process lookups read /proc; Prozessliste feeds processExists and
 * KillTask, and both match names through ProzessPasst. VerbundenerSocket hands SocketBeenden a
 * descriptor paired with its inode, so a later shutdown reaches only that same socket.
 */
#include "plattform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <pthread.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <dirent.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {
QString g_programmOrdner;
// Descriptors of the temp-folder lock and the program-folder lock; -1 while not held.
int g_sperrDateien[2] = {-1, -1};

QString mitTrenner(QString ordner)
{
    if (!ordner.endsWith('/'))
        ordner += '/';
    return ordner;
}

// Splits the parameter text like a command line: blanks separate, double quotes group.
QStringList zerlegeParameter(const QString& text)
{
    QStringList teile;
    QString aktuell;
    bool inAnfuehrung = false, hatTeil = false;
    for (QChar c : text) {
        if (c == '"') {
            inAnfuehrung = !inAnfuehrung;
            hatTeil = true;
        } else if (c.isSpace() && !inAnfuehrung) {
            if (hatTeil)
                teile << aktuell;
            aktuell.clear();
            hatTeil = false;
        } else {
            aktuell += c;
            hatTeil = true;
        }
    }
    if (hatTeil)
        teile << aktuell;
    return teile;
}

QString leseDatei(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll());
}

bool istZombie(pid_t pid)
{
    const QString stat = leseDatei(QStringLiteral("/proc/%1/stat").arg(pid));
    const int klammer = stat.lastIndexOf(')');
    // The state letter follows ") " after the command name, which may itself hold parentheses,
    // hence lastIndexOf. A stat that cannot be read has no ')' and counts as gone.
    return klammer < 0 || stat.mid(klammer + 2, 1) == "Z" || stat.mid(klammer + 2, 1) == "X";
}

// Takes the lock of one file: its descriptor (-1 when the file cannot be had: no lock
// to keep the operator from starting), or -2 when another process holds it.
int sperren(const QString& pfad)
{
    // O_CLOEXEC keeps started programs from inheriting the lock, which lasts as long as this
    // descriptor stays open.
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -2;
    }
    return fd;
}
} // namespace

namespace Plattform {

QString ProgrammOrdner()
{
    if (!g_programmOrdner.isEmpty())
        return g_programmOrdner;
    // Always ends in '/', so callers append file names directly.
    return mitTrenner(QCoreApplication::applicationDirPath());
}

void SetzeProgrammOrdner(const QString& ordner)
{
    // An empty folder clears the override, and ProgrammOrdner falls back to the application's
    // folder.
    g_programmOrdner = ordner.isEmpty() ? QString() : mitTrenner(ordner);
}

bool EinzelInstanzSperren(const QString& name)
{
    // Already holding either lock counts as success, so repeated calls take nothing twice.
    if (g_sperrDateien[0] >= 0 || g_sperrDateien[1] >= 0)
        return true;
    const QString pfade[2] = {QDir::tempPath() + "/" + name + ".lock", ProgrammOrdner() + "." + name + ".lock"};
    for (int i = 0; i < 2; ++i) {
        const int fd = sperren(pfade[i]);
        // Only a lock held elsewhere refuses; a file that cannot be opened leaves -1 and the start
        // goes on. When the second lock is taken elsewhere, the first is given back.
        if (fd == -2) {
            EinzelInstanzFreigeben();
            return false;
        }
        g_sperrDateien[i] = fd;
    }
    return true;
}

void EinzelInstanzFreigeben()
{
    for (int& fd : g_sperrDateien)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

void BeendenSignaleZurueckholen()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

void BibliothekspfadSetzen(const QString& ordner)
{
    QString o = ordner;
    // Trailing slashes go, but a lone "/" stays: "/opt/fb//" becomes "/opt/fb".
    while (o.endsWith('/') && o.size() > 1)
        o.chop(1);
    qputenv("FIREBIRD", QFile::encodeName(o));
}

QString Kommandozeile(const QString& datei, const QString& parameter)
{
    QString p = parameter;
    while (!p.isEmpty() && p.back().isSpace())
        p.chop(1);
    // An empty parameter still leaves the blank after the quoted file: "\"/bin/x\" ".
    return QStringLiteral("\"%1\" %2").arg(datei, p);
}

void ExecuteFile(const QString& datei, const QString& parameter, const QString& ordner, bool warten,
                 const WarteRueckruf& rueckruf)
{
    // By default the child starts in the file's own folder.
    const QString arbeitsordner =
        ordner.isEmpty() ? mitTrenner(QFileInfo(datei).absolutePath()) : ordner;

    QList<QByteArray> argumente{QFile::encodeName(datei)};
    QString p = parameter;
    while (!p.isEmpty() && p.back().isSpace())
        p.chop(1);
    for (const QString& teil : zerlegeParameter(p))
        argumente << teil.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : argumente)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    const QByteArray ordnerBytes = QFile::encodeName(arbeitsordner);
    posix_spawn_file_actions_addchdir_np(&aktionen, ordnerBytes.constData());
    posix_spawnattr_t attribute;
    posix_spawnattr_init(&attribute);
    // A session of its own, like a program in its own console: it outlives the caller.
    posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t leer, alle;
    sigemptyset(&leer);
    sigfillset(&alle);
    posix_spawnattr_setsigmask(&attribute, &leer);
    posix_spawnattr_setsigdefault(&attribute, &alle);

    pid_t pid = 0;
    // posix_spawn does not search PATH: datei must be a path. A failed start returns with nothing
    // reported.
    const int fehler = posix_spawn(&pid, argv[0], &aktionen, &attribute, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    posix_spawnattr_destroy(&attribute);
    if (fehler != 0)
        return;

    if (!warten) {
        // Collect the child's exit status whenever it ends, so that no zombie stays behind.
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
        return;
    }
    ProzessInfo info{pid};
    for (;;) {
        bool fertig = false;
        // Ten tries 5 ms apart, about 50 ms, between two turns of the callback and the event loop.
        for (int i = 0; i < 50 && !fertig; i += 5) {
            fertig = ::waitpid(pid, nullptr, WNOHANG) == pid;
            if (!fertig)
                QThread::msleep(5);
        }
        if (fertig)
            break;
        if (rueckruf) {
            bool beenden = false;
            rueckruf(info, beenden);
            // After the kill the loop still waits until waitpid collects the child.
            if (beenden)
                ::kill(pid, SIGKILL);
        }
        QCoreApplication::processEvents();
    }
}

QList<Prozess> Prozessliste()
{
    QList<Prozess> liste;
    const QStringList eintraege = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : eintraege) {
        bool zahl = false;
        const pid_t pid = e.toInt(&zahl);
        if (!zahl || istZombie(pid))
            continue;
        QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        // The link of a replaced executable ends in " (deleted)", ten characters.
        if (exe.endsWith(" (deleted)"))
            exe.chop(10);
        // When the link cannot be read, the first argument of the command line stands in.
        if (exe.isEmpty()) {
            QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (f.open(QIODevice::ReadOnly))
                exe = QString::fromLocal8Bit(f.readAll().split('\0').value(0));
        }
        if (!exe.isEmpty())
            liste << Prozess{pid, exe};
    }
    return liste;
}

QString GrossAscii(const QString& text)
{
    QString r = text;
    // Only a to z change; other letters such as umlauts stay, whatever the locale.
    for (QChar& c : r)
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 32);
    return r;
}

bool ProzessPasst(const QString& exe, const QString& name)
{
    const QString gesucht = GrossAscii(name);
    const QString dateiname = exe.mid(exe.lastIndexOf('/') + 1);
    // The name matches the file name or the whole path: "/usr/bin/tarvel" matches "TARVEL" and
    // "/USR/BIN/TARVEL".
    return GrossAscii(dateiname) == gesucht || GrossAscii(exe) == gesucht;
}

bool processExists(const QString& exeFileName)
{
    bool gefunden = false;
    for (const Prozess& p : Prozessliste())
        if (ProzessPasst(p.exe, exeFileName))
            gefunden = true;
    return gefunden;
}

int KillTask(const QString& exeFileName)
{
    int ergebnis = 0;
    QList<pid_t> beendet;
    for (const Prozess& p : Prozessliste()) {
        // The own process is never killed, even when its name matches.
        if (!ProzessPasst(p.exe, exeFileName) || p.pid == ::getpid())
            continue;
        ergebnis = ::kill(p.pid, SIGKILL) == 0 ? 1 : 0;
        if (ergebnis)
            beendet << p.pid;
    }
    // A killed process is gone (or only a zombie) within moments; wait for that, so
    // that a process test right after sees the truth.
    for (int i = 0; i < 200; ++i) {
        bool alle = true;
        for (pid_t pid : beendet)
            if (::kill(pid, 0) == 0 && !istZombie(pid))
                alle = false;
        if (alle)
            break;
        QThread::msleep(5);
    }
    return ergebnis;
}

bool LeseDateiVersion(const QString& datei, int teile[4])
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inhalt = f.readAll();
    // The mark; the byte 0x01 that follows it in the record is tested apart, so that
    // this literal itself is never taken for a record.
    static const QByteArray marke("TVFILEVERSION#");
    qsizetype pos = inhalt.indexOf(marke);
    while (pos >= 0) {
        const qsizetype d = pos + marke.size();
        // The record is 11 bytes after the mark: the byte 0x01, then five 16-bit words, low byte
        // first. The fifth word must equal the low 16 bits of the sum of the first four XOR
        // 0x5A5A.
        if (d + 11 <= inhalt.size() && static_cast<unsigned char>(inhalt[d]) == 0x01) {
            auto wort = [&](int i) {
                return static_cast<unsigned>(static_cast<unsigned char>(inhalt[d + 1 + 2 * i])) |
                       static_cast<unsigned>(static_cast<unsigned char>(inhalt[d + 2 + 2 * i])) << 8;
            };
            const unsigned summe = ((wort(0) + wort(1) + wort(2) + wort(3)) ^ 0x5A5Au) & 0xFFFFu;
            if (summe == wort(4)) {
                for (int i = 0; i < 4; ++i)
                    teile[i] = static_cast<int>(wort(i));
                return true;
            }
        }
        // A mark that fails the test does not end the search; the next occurrence is tried.
        pos = inhalt.indexOf(marke, pos + 1);
    }
    return false;
}

QString DateiVersion(const QString& datei)
{
    int v[4];
    if (!LeseDateiVersion(datei, v))
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

QString Computername()
{
    char name[256] = {};
    // One byte less than the buffer, so the zeroed last byte still ends a truncated name.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

QStringList IPv4Adressen()
{
    QStringList liste;
    ifaddrs* alle = nullptr;
    if (::getifaddrs(&alle) != 0)
        return liste;
    for (ifaddrs* a = alle; a; a = a->ifa_next) {
        // Interfaces without an address and non-IPv4 families are skipped; loopback stays in the
        // list.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* sin = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text))
            liste << QString::fromLatin1(text);
    }
    ::freeifaddrs(alle);
    return liste;
}

void FadenBenennen(const char* name)
{
    char kurz[16] = {};
    // Linux allows thread names of 15 characters plus the terminator, so longer names are cut
    // here.
    std::snprintf(kurz, sizeof kurz, "%s", name);
    pthread_setname_np(pthread_self(), kurz);
}

int FaedenMitNamen(const QString& name)
{
    int anzahl = 0;
    const QDir aufgaben("/proc/self/task");
    for (const QString& tid : aufgaben.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(aufgaben.filePath(tid + "/comm"));
        // comm ends in a newline, hence trimmed, and holds at most 15 characters, so the name is
        // cut the same way.
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name.left(15))
            ++anzahl;
    }
    return anzahl;
}

namespace {

// The address and port of a socket's end (its own, or the other); an empty address for
// another kind of socket.
QString ende(int fd, bool eigenes, int* port)
{
    sockaddr_storage a{};
    socklen_t laenge = sizeof a;
    // Fails on a descriptor that is not a socket, or, for the other end, on one that is not
    // connected.
    if ((eigenes ? getsockname(fd, reinterpret_cast<sockaddr*>(&a), &laenge)
                 : getpeername(fd, reinterpret_cast<sockaddr*>(&a), &laenge)) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
        *port = ntohs(v4->sin_port);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    } else if (a.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        *port = ntohs(v6->sin6_port);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    } else {
        return {};
    }
    return QString::fromLatin1(text);
}

} // namespace

TSocket VerbundenerSocket(const QString& adresse, int port, int gegenPort)
{
    std::vector<TSocket> passend;
    DIR* verzeichnis = opendir("/proc/self/fd");
    if (!verzeichnis)
        return {};
    while (const dirent* eintrag = readdir(verzeichnis)) {
        char* zahlende = nullptr;
        const long fd = std::strtol(eintrag->d_name, &zahlende, 10);
        // The directory's own descriptor shows up in the listing and is skipped.
        if (zahlende == eintrag->d_name || *zahlende != '\0' || fd == dirfd(verzeichnis))
            continue;
        struct stat info {};
        if (fstat(int(fd), &info) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        int eigenerPort = -1;
        int andererPort = -1;
        if (ende(int(fd), true, &eigenerPort) != adresse || eigenerPort != port ||
            ende(int(fd), false, &andererPort).isEmpty() || (gegenPort >= 0 && andererPort != gegenPort))
            continue;
        passend.push_back(TSocket{int(fd), static_cast<unsigned long long>(info.st_ino)});
    }
    closedir(verzeichnis);
    // Zero or several matches both give the empty TSocket, so a socket is only ever returned when
    // it is the only one.
    return passend.size() == 1 ? passend.front() : TSocket{};
}

bool SocketBeenden(const TSocket& socket)
{
    struct stat info {};
    // The inode check refuses a descriptor number that now stands for another socket or file.
    if (socket.fd < 0 || fstat(socket.fd, &info) != 0 || !S_ISSOCK(info.st_mode) ||
        static_cast<unsigned long long>(info.st_ino) != socket.inode)
        return false;
    // Shuts both directions without closing the descriptor, so its owner still closes it and the
    // number stays taken until then.
    return shutdown(socket.fd, SHUT_RDWR) == 0;
}

} // namespace Plattform
