#pragma once
// Support for the tests: a program folder of their own with a new database, served by
// the build's private database server; the driver of modal dialogs (dialoghilfe.h).
#include "dialoghilfe.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

class TIBDatabase;

namespace Testhilfe {

QString Quellordner();    // the source tree
QString Bauordner();      // build/
QString Programmordner(); // build/prog/ (with the private server), trailing '/'
// A file of the exchange tests' data (tests/exchange/daten/).
QString Testdaten(const QString& name);
// The whole content of a file; empty when it cannot be read.
QByteArray DateiLesen(const QString& pfad);

// Starts the build's private server unless it runs (idempotent).
void ServerStarten();

// Creates a database file through the private server: empty of match-day data, with
// the sample match day, or the exchange database (empty, or with the sample match day
// published under the code "DEMO-2026").
enum class Inhalt { Leer, Beispiel, Extern, ExternBeispiel };
bool DatenbankAnlegen(const QString& datei, Inhalt inhalt);

// Which database server a test folder's databases live on: the build's private server,
// shared by all tests, or a server of the folder's own (own firebird/ folder and port),
// which the test may stop and start again without disturbing the tests beside it.
enum class Server { Gemeinsam, Eigener };

// A temporary program folder: firebird/ links to the build's, tarvelspiel.gdb is new.
// Sets the programs' folder to it for its lifetime. With a server of its own the folder
// is laid out as a whole program folder (firebird/ with its own port and security
// database, tarvelspiel.gdb, extern/TARVEL.GDB with the sample match day published), and
// that server ends with the folder.
class TestOrdner {
public:
    explicit TestOrdner(Inhalt inhalt = Inhalt::Leer, Server server = Server::Gemeinsam);
    ~TestOrdner();
    QString Pfad() const; // trailing '/'
    QString Datenbank() const { return Pfad() + "tarvelspiel.gdb"; }
    // The folder's exchange database (a server of its own only).
    QString Extern() const { return Pfad() + "extern/TARVEL.GDB"; }
    bool Ok() const { return m_ok; }

    // The server of its own: stopped at once (firebird/stop --sofort: every attachment is
    // cut) and started again as a child of the test process (returns when it accepts
    // connections).
    bool ServerAnhalten();
    bool ServerStarten();
    // The server of its own frozen (SIGSTOP) and thawed (SIGCONT): meanwhile it keeps its
    // connections and answers nothing, as a hung process. It thaws by itself after
    // hoechstensMs, so that a test whose code waits for it without bound fails instead of
    // hanging, and before it ends.
    bool ServerEinfrieren(int hoechstensMs = 8000);
    bool ServerAuftauen();
    // Its address as the server's clients use it: "localhost/<port>".
    QString ServerAdresse() const;
    // Opens a connection to the folder's tarvelspiel.gdb as the programs log in.
    void Oeffnen(TIBDatabase& db) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    Server m_server = Server::Gemeinsam;
    std::unique_ptr<QProcess> m_prozess; // the server of its own
    std::shared_ptr<std::atomic<int>> m_eingefroren; // a freeze's number, 0 when thawed
    bool m_ok = false;
};

// Thaws a folder's server when it goes out of scope, also when a test fails half-way
// while the server is frozen.
struct Auftauen {
    TestOrdner& Ordner;
    ~Auftauen() { Ordner.ServerAuftauen(); }
};

// The address of a database file through the server of the folder it lies in (a test
// folder's own, or the build's through the link), for a file in a folder's extern/ that
// folder's; outside such a folder the build's.
QString Adresse(const QString& datei);

// A TCP port on the loopback interface that nobody listens on right now.
int FreierPort();

// Runs one statement on an open connection and commits it.
void Ausfuehren(TIBDatabase& db, const QString& sql);

// Runs an SQL script through isql against a database file of the private server.
QString Isql(const QString& datei, const QString& sql, bool* ok = nullptr);

// Runs SQL statements (each ending in ';') through isql and commits them; an error fails
// the calling test function.
void Sql(const QString& datei, const QString& sql);

// First column of a select on a database file of the private server; NULL as "<null>".
QStringList Werte(const QString& datei, const QString& sql);
// The same through an open connection.
QStringList Werte(TIBDatabase& db, const QString& sql);
// Rows of every table of the database, "name count", by name.
QStringList Zeilenzahlen(TIBDatabase& db);
QStringList Zeilenzahlen(const QString& datei);

} // namespace Testhilfe
