// ./run and the databases of its program folder: a plain ./run keeps them, --neu and
// --leer put them aside under a dated name beside new ones, and a second ./run while one
// runs refuses and touches nothing.
// ./run runs unchanged in a tree of its own in a temporary folder: the script and the
// real tools that lay out the program folder, but stand-ins for the package install and
// the build (they only log their call) and for build/prog/tarvelspiel (it logs its start
// and, when asked, stays until the test lets it end). No display and no schema server are
// needed; the folder's database server is its own (free port) and is stopped at the end.
#include "testhilfe.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Zeitformat = QStringLiteral("yyyy-MM-dd_HHmmss");
// The clock of a run that starts in the second of an earlier one.
const qint64 FesteZeit = QDateTime(QDate(2026, 12, 13), QTime(10, 15, 0)).toSecsSinceEpoch();

bool Schreiben(const QString& pfad, const QByteArray& inhalt, bool ausfuehrbar = false)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(inhalt) != inhalt.size())
        return false;
    f.close();
    return !ausfuehrbar || f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

qulonglong Inode(const QString& pfad)
{
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? st.st_ino : 0;
}

// The files of the program folder but the server's own (firebird/), relative and sorted.
QStringList Dateien(const QString& prog)
{
    QStringList namen;
    QDirIterator it(prog, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(prog).relativeFilePath(it.next());
        if (!rel.startsWith("firebird/"))
            namen << rel;
    }
    namen.sort();
    return namen;
}

// What a refused ./run must leave as it is: every file of the program folder (but the
// server's own) with its inode, size and time of change.
QStringList Bestand(const QString& prog)
{
    QStringList zeilen;
    for (const QString& rel : Dateien(prog)) {
        struct stat st {};
        ::stat(QFile::encodeName(prog + rel).constData(), &st);
        zeilen << QString("%1 inode %2, %3 Bytes, geändert %4.%5")
                      .arg(rel)
                      .arg(qulonglong(st.st_ino))
                      .arg(qlonglong(st.st_size))
                      .arg(qlonglong(st.st_mtim.tv_sec))
                      .arg(qlonglong(st.st_mtim.tv_nsec), 9, 10, QChar('0'));
    }
    return zeilen;
}

// A socket listening on a free loopback port (-1 when none); its port in *port.
int Lauschen(int* port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &laenge) != 0) {
        if (s >= 0)
            ::close(s);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return s;
}

struct Lauf {
    bool beendet = false;
    int code = -1;
    QString aus, fehler;
};

enum Sperre { LaufendesRun, TarvelSpielVonHand, SchemaPortBelegt };

} // namespace

class TstRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_baum;
    int m_fbPort = 0;

    QString Baum() const { return m_baum.path(); }
    QString Prog() const { return Baum() + "/build/prog/"; }
    QString Gdb() const { return Prog() + "tarvelspiel.gdb"; }
    QString Extern() const { return Prog() + "extern/TARVEL.GDB"; }
    QString Halten() const { return Baum() + "/halten"; }

    // The tree ./run works on: itself, tools/ (stand-ins for pakete.sh and bauen.sh),
    // build/db of the build, build/prog with the stand-in of TarvelSpiel; uhr/date for
    // the runs that start at FesteZeit.
    bool BaumAnlegen()
    {
        const QString quelle = Testhilfe::Quellordner();
        const QString protokoll = "echo %1 >> '" + Baum() + "/protokoll'\n";
        QDir baum(Baum());
        if (!baum.mkpath("tools") || !baum.mkpath("build/prog") || !baum.mkpath("uhr"))
            return false;
        bool ok = QFile::link(quelle + "/run", Baum() + "/run") &&
                  QFile::link(Testhilfe::Bauordner() + "/db", Baum() + "/build/db");
        for (const QFileInfo& info : QDir(quelle + "/tools").entryInfoList(QDir::Files)) {
            const QString ziel = Baum() + "/tools/" + info.fileName();
            if (info.fileName() == "pakete.sh" || info.fileName() == "bauen.sh")
                ok = ok && Schreiben(ziel, ("#!/bin/bash\n" + protokoll.arg(info.fileName())).toUtf8(), true);
            else
                ok = ok && QFile::link(info.absoluteFilePath(), ziel);
        }
        const QString tarvelspiel = "#!/bin/bash\n" + protokoll.arg("tarvelspiel") +
                                    "if [ -n \"${TARVEL_TEST_HALTEN:-}\" ]; then\n"
                                    "  for _ in $(seq 1200); do [ -e \"$TARVEL_TEST_HALTEN\" ] || break; sleep 0.05; done\n"
                                    "fi\n";
        ok = ok && Schreiben(Prog() + "tarvelspiel", tarvelspiel.toUtf8(), true);
        ok = ok && Schreiben(Baum() + "/uhr/date",
                             QString("#!/bin/bash\nexec /usr/bin/date -d @%1 \"$@\"\n").arg(FesteZeit).toUtf8(), true);
        return ok;
    }

    QProcessEnvironment Umgebung() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARVEL_FB_PORT", QString::number(m_fbPort));
        // A display and an exchange web server given: ./run starts neither Xvfb nor the
        // schema server.
        env.insert("DISPLAY", ":0");
        env.insert("TARVEL_XSD_SERVER", "https://127.0.0.1:9/");
        env.remove("TARVEL_TEST_HALTEN");
        return env;
    }

    Lauf Run(const QString& option, const QProcessEnvironment& env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(Baum() + "/run", option.isEmpty() ? QStringList() : QStringList{option});
        Lauf l;
        l.beendet = p.waitForFinished(60000);
        if (!l.beendet) {
            p.kill();
            p.waitForFinished(5000);
        }
        l.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        l.aus = QString::fromUtf8(p.readAllStandardOutput());
        l.fehler = QString::fromUtf8(p.readAllStandardError());
        return l;
    }

    QStringList Protokoll() const
    {
        return QString::fromUtf8(Testhilfe::DateiLesen(Baum() + "/protokoll")).split('\n', Qt::SkipEmptyParts);
    }

    // A count through select count(*) on this folder's server; -1 on an error.
    int Anzahl(const QString& datei, const QString& auswahl) const
    {
        bool ok = false, zahl = false;
        const int n =
            Testhilfe::Isql(datei, "set heading off;\nselect count(*) " + auswahl + ";\n", &ok).trimmed().toInt(&zahl);
        return ok && zahl ? n : -1;
    }
    // A row of one's own in the table both databases have.
    bool MarkeSetzen(const QString& datei, const QString& marke) const
    {
        bool ok = false;
        Testhilfe::Isql(datei, "insert into softwareversion (application) values ('" + marke + "');\ncommit;\n", &ok);
        return ok;
    }
    int Marken(const QString& datei, const QString& marke) const
    {
        return Anzahl(datei, "from softwareversion where application = '" + marke + "'");
    }

public:
    ~TstRun() override
    {
        if (QFile::exists(Prog() + "firebird/stop"))
            QProcess::execute(Prog() + "firebird/stop", {});
    }

private slots:
    // The first ./run lays out the folder: the server and both databases, the local one
    // with the sample match day.
    void initTestCase()
    {
        QVERIFY(m_baum.isValid());
        QVERIFY(BaumAnlegen());
        m_fbPort = Testhilfe::FreierPort();
        const Lauf l = Run({}, Umgebung());
        QVERIFY2(l.beendet && l.code == 0, qPrintable(l.aus + l.fehler));
        QCOMPARE(Protokoll(), (QStringList{"pakete.sh", "bauen.sh", "tarvelspiel"}));
        QCOMPARE(Anzahl(Gdb(), "from spiele"), 10);
        QCOMPARE(Anzahl(Extern(), "from wettbewerbextern where token = 'DEMO-2026'"), 1);
    }

    // A plain ./run starts again on the same files with what they hold.
    void ohneOptionBleibenDatenbanken()
    {
        QVERIFY(MarkeSetzen(Gdb(), "vor ./run"));
        QVERIFY(MarkeSetzen(Extern(), "vor ./run"));
        const qulonglong gdb = Inode(Gdb()), ext = Inode(Extern());
        const QStringList dateien = Dateien(Prog());
        const int zeilen = Protokoll().size();

        const Lauf l = Run({}, Umgebung());
        QVERIFY2(l.beendet && l.code == 0, qPrintable(l.aus + l.fehler));
        QCOMPARE(Protokoll().mid(zeilen), (QStringList{"pakete.sh", "bauen.sh", "tarvelspiel"}));
        QVERIFY2(!l.aus.contains("Bisherige Datenbank"), qPrintable(l.aus));
        QCOMPARE(Dateien(Prog()), dateien);
        QCOMPARE(Inode(Gdb()), gdb);
        QCOMPARE(Inode(Extern()), ext);
        QCOMPARE(Marken(Gdb(), "vor ./run"), 1);
        QCOMPARE(Marken(Extern(), "vor ./run"), 1);
        QCOMPARE(Anzahl(Gdb(), "from spiele"), 10);
    }

    void neueDatenbanken_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("spieltag");
        QTest::addColumn<bool>("gleicheSekunde");
        QTest::newRow("--neu") << "--neu" << true << false;
        // The copies of an earlier run in this second hold the dated names already.
        QTest::newRow("--leer in der Sekunde eines früheren Laufs") << "--leer" << false << true;
    }
    // New databases, and the old files beside them under the name of the run's second.
    void neueDatenbanken()
    {
        QFETCH(QString, option);
        QFETCH(bool, spieltag);
        QFETCH(bool, gleicheSekunde);
        const QString marke = QString("vor ./run ") + QTest::currentDataTag();
        QVERIFY(MarkeSetzen(Gdb(), marke));
        QVERIFY(MarkeSetzen(Extern(), marke));
        const qulonglong gdb = Inode(Gdb()), ext = Inode(Extern());

        QProcessEnvironment env = Umgebung();
        const QString fest = QDateTime::fromSecsSinceEpoch(FesteZeit).toString(Zeitformat);
        const QStringList frueher{"tarvelspiel-" + fest + ".gdb", "extern/TARVEL-" + fest + ".GDB"};
        if (gleicheSekunde) {
            for (const QString& f : frueher)
                QVERIFY(Schreiben(Prog() + f, "Kopie eines früheren Laufs"));
            env.insert("PATH", Baum() + "/uhr:" + env.value("PATH"));
        }
        const QStringList vorher = Dateien(Prog());
        const int zeilen = Protokoll().size();
        const QDateTime beginn = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());

        const Lauf l = Run(option, env);
        const QDateTime ende = QDateTime::currentDateTime();
        QVERIFY2(l.beendet && l.code == 0, qPrintable(l.aus + l.fehler));
        QCOMPARE(Protokoll().mid(zeilen), (QStringList{"pakete.sh", "bauen.sh", "tarvelspiel"}));

        // Exactly two files are new: the old databases under one dated name.
        QStringList neu = Dateien(Prog());
        for (const QString& f : vorher)
            neu.removeOne(f);
        QCOMPARE(neu.size(), 2);
        const QString stempel = R"((\d{4}-\d\d-\d\d_\d{6}(?:-\d+)?))";
        const auto e = QRegularExpression("^extern/TARVEL-" + stempel + R"(\.GDB$)").match(neu[0]);
        const auto t = QRegularExpression("^tarvelspiel-" + stempel + R"(\.gdb$)").match(neu[1]);
        QVERIFY2(e.hasMatch() && t.hasMatch(), qPrintable(neu.join(", ")));
        QCOMPARE(e.captured(1), t.captured(1));
        if (gleicheSekunde) {
            QCOMPARE(t.captured(1), fest + "-1");
            for (const QString& f : frueher)
                QCOMPARE(Testhilfe::DateiLesen(Prog() + f), QByteArray("Kopie eines früheren Laufs"));
        } else {
            const QDateTime zeit = QDateTime::fromString(t.captured(1).left(17), Zeitformat);
            QVERIFY2(zeit >= beginn && zeit <= ende, qPrintable(t.captured(1)));
        }
        QVERIFY2(l.aus.contains("Bisherige Datenbank aufbewahrt: build/prog/" + neu[1] + "\n") &&
                     l.aus.contains("Bisherige Datenbank aufbewahrt: build/prog/" + neu[0] + "\n"),
                 qPrintable(l.aus));

        // The copies are the old files with what they held.
        QCOMPARE(Inode(Prog() + neu[1]), gdb);
        QCOMPARE(Inode(Prog() + neu[0]), ext);
        QCOMPARE(Marken(Prog() + neu[1], marke), 1);
        QCOMPARE(Marken(Prog() + neu[0], marke), 1);

        // The new databases: the local one with or without the sample match day, the
        // exchange database with the match day published.
        QCOMPARE(Marken(Gdb(), marke), 0);
        QCOMPARE(Marken(Extern(), marke), 0);
        QCOMPARE(Anzahl(Gdb(), "from spiele"), spieltag ? 10 : 0);
        QCOMPARE(Anzahl(Gdb(), "from spieltage"), spieltag ? 1 : 0);
        QCOMPARE(Anzahl(Extern(), "from wettbewerbextern where token = 'DEMO-2026'"), 1);
    }

    void zweiterLaufVerweigert_data()
    {
        QTest::addColumn<int>("sperre");
        QTest::addColumn<QString>("option");
        QTest::newRow("./run läuft; ./run") << int(LaufendesRun) << "";
        QTest::newRow("./run läuft; ./run --neu") << int(LaufendesRun) << "--neu";
        QTest::newRow("./run läuft; ./run --leer") << int(LaufendesRun) << "--leer";
        QTest::newRow("TarvelSpiel von Hand gestartet; ./run --neu") << int(TarvelSpielVonHand) << "--neu";
        QTest::newRow("Port des Schema-Servers belegt; ./run --neu") << int(SchemaPortBelegt) << "--neu";
    }
    // A second ./run says why and ends: nothing renamed, no new database, no package
    // install, no build, no start.
    void zweiterLaufVerweigert()
    {
        QFETCH(int, sperre);
        QFETCH(QString, option);
        QProcessEnvironment env = Umgebung();
        QString meldung;

        QProcess erstes;
        int sperrDatei = -1, lauscher = -1;
        const auto freigeben = qScopeGuard([&] {
            QFile::remove(Halten());
            if (erstes.state() != QProcess::NotRunning && !erstes.waitForFinished(30000))
                erstes.kill();
            if (sperrDatei >= 0)
                ::close(sperrDatei);
            if (lauscher >= 0)
                ::close(lauscher);
        });
        switch (sperre) {
        case LaufendesRun: {
            // The first ./run stays in its TarvelSpiel.
            QVERIFY(Schreiben(Halten(), ""));
            QProcessEnvironment halten = Umgebung();
            halten.insert("TARVEL_TEST_HALTEN", Halten());
            erstes.setProcessEnvironment(halten);
            erstes.setProcessChannelMode(QProcess::ForwardedChannels);
            const int zeilen = Protokoll().size();
            erstes.start(Baum() + "/run", {});
            QTRY_VERIFY_WITH_TIMEOUT(Protokoll().size() == zeilen + 3 && Protokoll().last() == "tarvelspiel", 60000);
            QCOMPARE(erstes.state(), QProcess::Running);
            meldung = "./run läuft bereits: TarvelSpiel ist schon gestartet. Erst dieses beenden.";
            break;
        }
        case TarvelSpielVonHand:
            // TarvelSpiel's own lock of the folder, as a TarvelSpiel started by hand holds it.
            sperrDatei = ::open(QFile::encodeName(Prog() + ".TarvelSpiel.exe.lock").constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            QVERIFY(sperrDatei >= 0 && ::flock(sperrDatei, LOCK_EX | LOCK_NB) == 0);
            meldung = "TarvelSpiel läuft bereits auf " + Baum() + "/build/prog. Erst dieses beenden.";
            break;
        case SchemaPortBelegt: {
            int port = 0;
            lauscher = Lauschen(&port);
            QVERIFY(lauscher >= 0);
            env.remove("TARVEL_XSD_SERVER");
            env.insert("TARVEL_XSD_PORT", QString::number(port));
            meldung = QString("Port %1 für den Schema-Server ist belegt; einen anderen wählen: "
                              "TARVEL_XSD_PORT=... ./run")
                          .arg(port);
            break;
        }
        }
        const QStringList bestand = Bestand(Prog());
        const int zeilen = Protokoll().size();

        const Lauf l = Run(option, env);
        QVERIFY(l.beendet);
        QCOMPARE(l.fehler, meldung + "\n");
        QCOMPARE(l.aus, QString());
        QCOMPARE(l.code, 1);
        QCOMPARE(Protokoll().mid(zeilen), QStringList());
        QCOMPARE(Bestand(Prog()), bestand);

        if (sperre == LaufendesRun) {
            QCOMPARE(erstes.state(), QProcess::Running);
            QFile::remove(Halten());
            QVERIFY(erstes.waitForFinished(30000));
            QCOMPARE(erstes.exitCode(), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TstRun)
#include "tst_run.moc"
