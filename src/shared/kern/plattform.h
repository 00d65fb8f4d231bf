#pragma once
// The one place that talks to the operating system: single-instance lock, library
// path of the database client, processes, file versions, computer name and addresses.
// A Windows build replaces only this unit (and ping.cpp).
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

namespace Plattform {

// Folder of the running program, with its trailing '/'.
QString ProgrammOrdner();
// Tests run their programs against a folder of their own.
void SetzeProgrammOrdner(const QString& ordner);

// Single instance: two lock files held for the whole run (the kernel frees them when the
// process ends, so a crashed instance never blocks the next start), one in the temporary
// folder (one instance per user, from whichever folder) and one in the program folder
// (one instance per program folder, whatever temporary folder a start is given). True
// when this process now holds both locks of that name.
bool EinzelInstanzSperren(const QString& name);
void EinzelInstanzFreigeben();

// The database client takes SIGTERM and SIGINT for itself when it connects and then only
// closes its connections; after a connect the programs hand them back to the system, so
// that the programs end on them.
void BeendenSignaleZurueckholen();

// Points the database client at the program folder's "firebird" sub-folder
// (its configuration with the port of the private server).
void BibliothekspfadSetzen(const QString& ordner);

struct ProzessInfo {
    pid_t pid = 0;
};
using WarteRueckruf = std::function<void(const ProzessInfo&, bool& beenden)>;

// The command line that ExecuteFile builds: "file" and the parameters without trailing blanks.
QString Kommandozeile(const QString& datei, const QString& parameter);
// Starts a program in a session of its own. Fails silently.
void ExecuteFile(const QString& datei, const QString& parameter, const QString& ordner,
                 bool warten = false, const WarteRueckruf& rueckruf = {});

struct Prozess {
    pid_t pid;
    QString exe; // full path of the executable, or argv[0] where the path cannot be read
};
QList<Prozess> Prozessliste();
// The matching rule: file-name part or whole name, compared upper-cased (a-z only).
bool ProzessPasst(const QString& exe, const QString& name);
bool processExists(const QString& exeFileName);
// Terminates every matching process; result of the last termination, 0 when none matched.
int KillTask(const QString& exeFileName);

// File version from the record embedded in the executable: four numbers, or none.
bool LeseDateiVersion(const QString& datei, int teile[4]);
QString DateiVersion(const QString& datei);

QString Computername();
QStringList IPv4Adressen();

// Upper-casing of the letters a to z only.
QString GrossAscii(const QString& text);

// Names the calling thread (at most 15 characters are kept), so that the workers of the
// programs can be told apart in a debugger, in /proc and in the tests.
void FadenBenennen(const char* name);
// How many threads of this process carry that name.
int FaedenMitNamen(const QString& name);

// A connected TCP socket of this process: its descriptor and the socket's inode, which
// tells whether the descriptor still names it (once the socket is closed, its number may
// be given to any file opened after).
struct TSocket {
    int fd = -1;
    unsigned long long inode = 0;
};
// The connected TCP socket whose own end has this address (as text like "127.0.0.1") and
// port and whose other end this port (any with gegenPort < 0); none (fd -1) when there is
// none or no single one.
TSocket VerbundenerSocket(const QString& adresse, int port, int gegenPort);
// Ends both directions of the socket, unless its descriptor names another file by now: a
// thread that waits on it wakes at once and finds the connection closed. The descriptor
// stays open for its owner to close. False when the descriptor no longer names the socket.
bool SocketBeenden(const TSocket& socket);

} // namespace Plattform
