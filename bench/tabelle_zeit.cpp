// Time of the standings behind each goal key: "execute procedure TOR1" and its commit,
// on competitions of the sizes a match day can reach, each in a new database.
//
//   tabelle_zeit [--runden N] [--sekunden S] [--groesse K] [--sql ORDNER]
//
// Sizes (teams / played games): 1 the sample match day (5 / 2), 2 64 / 400, 3 40 / 780,
// 4 200 / 10000 and 5 2560 / 12000; --groesse K measures size K alone. A generated
// competition has, besides its played games, a tenth as many still to play, one
// hors-concours team in 32 and an absent team in one game of 97; the game on the screen
// is the first one still to play, at 2:1 with "Blitztabelle" 1, as while a game runs.
// Each size runs TOR1 once unmeasured, then N times (default 20), but stops after S
// seconds (default 60) once it has three runs: the goal keys of a running game. Then as
// often TOR1 after a change of a finished game's result, committed before it (not
// measured), as after a game has ended. Besides the time of each run (p50, p95, max) the
// line gives the CPU time the database server spent per run (from its /proc/PID/stat,
// in clock ticks of 10 ms: take N large enough), and the first line the machine's load.
// --sql takes the SQL of the new databases from ORDNER instead of the build's (build/db),
// for example a copy holding an earlier db/prozeduren.sql.
#include "datenbank.h"
#include "messhilfe.h"
#include "plattform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

using Messung::Uhr;
using Messung::programmordner;

struct Groesse {
    const char* name;
    int mannschaften; // 0: the sample match day
    int gespielt;
};

constexpr Groesse Groessen[] = {
    {"Beispielspieltag", 0, 0},  {"64 / 400", 64, 400},         {"40 / 780", 40, 780},
    {"200 / 10000", 200, 10000}, {"2560 / 12000", 2560, 12000},
};

// The competition "M" of the size: a block whose variables are no parameters, run
// through the driver directly.
QString wettbewerbSql(const Groesse& g)
{
    return QStringLiteral(
               "execute block as\n"
               "  declare n integer = %1;\n"
               "  declare g integer = %2;\n"
               "  declare i integer = 0;\n"
               "  declare a integer;\n"
               "  declare b integer;\n"
               "  declare t1 varchar(10);\n"
               "  declare t2 varchar(10);\n"
               "begin\n"
               "  insert into wettbewerb (id, wettbewerbsname, art) values ('M', 'Messung', 'Turnier');\n"
               "  while (i < n) do\n"
               "  begin\n"
               "    insert into mannschaften (mannschaften_id, name, ausserkonkurrenz, wettbewerb_id, aktiv)\n"
               "      values ('M' || :i, 'Mannschaft ' || lpad(cast(:i as varchar(10)), 5, '0'),\n"
               "              iif(mod(:i, 32) = 31, '1', '0'), 'M', '1');\n"
               "    i = i + 1;\n"
               "  end\n"
               "  i = 0;\n"
               "  while (i < g + g / 10) do\n"
               "  begin\n"
               "    a = mod(i, n);\n"
               "    b = mod(a + 1 + mod(i / n, n - 1), n);\n"
               "    t1 = iif(mod(i, 97) = 0, '*', cast(mod(i * 7 + 3, 8) as varchar(10)));\n"
               "    t2 = cast(mod(i * 5 + 1, 7) as varchar(10));\n"
               "    insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1_id, mannschaft2_id,\n"
               "                        tore1, tore2, gespielt, art)\n"
               "      values ('M' || :i, 'M', :i + 1, 'M' || :a, 'M' || :b, iif(:i < :g, :t1, ''),\n"
               "              iif(:i < :g, :t2, ''), iif(:i < :g, 'J', 'N'), 'r');\n"
               "    i = i + 1;\n"
               "  end\n"
               "end")
        .arg(g.mannschaften)
        .arg(g.gespielt);
}

// Area "0" shows the competition with the game on the screen at 2:1.
QStringList anzeigeSql(const QString& wettbewerb, const QString& spiel)
{
    return {QStringLiteral("delete from anzeige"), QStringLiteral("delete from anzeigetore"),
            QStringLiteral("insert into anzeige (flaeche, art, wettbewerb_id) values ('0', 'TabelleSpiel', '%1')")
                .arg(wettbewerb),
            QStringLiteral("insert into anzeigetore (flaeche, torelinks, torerechts, minuten, sekunden, halbzeit, "
                           "mannschaftlinks, mannschaftrechts, ausblenden, spiel_id) "
                           "select '0', '2', '1', '3', '12', '1', mannschaft1_id, mannschaft2_id, 'n', spiel_id "
                           "from spiele where spiel_id = '%1'")
                .arg(spiel),
            QStringLiteral("update optionen set blitztabelle = '1'")};
}

// The program folder's database server: the process of /usr/sbin/firebird whose
// FIREBIRD is the folder's firebird/ (as its start script finds it); 0 when there is none.
qint64 serverProzess()
{
    const QByteArray ordner = "FIREBIRD=" + QDir(programmordner() + "firebird").absolutePath().toUtf8();
    for (const QString& eintrag : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool zahl = false;
        const qint64 pid = eintrag.toLongLong(&zahl);
        if (!zahl || QFile::symLinkTarget("/proc/" + eintrag + "/exe") != QLatin1String("/usr/sbin/firebird"))
            continue;
        QFile umgebung("/proc/" + eintrag + "/environ");
        if (umgebung.open(QIODevice::ReadOnly) && umgebung.readAll().split('\0').contains(ordner))
            return pid;
    }
    return 0;
}

// User and system CPU time of a process in ms (clock ticks); -1 when it cannot be read.
double prozessCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray zeile = stat.readAll();
    // the fields after the command name in parentheses: state is the 3rd, utime the 14th
    const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
    if (felder.size() < 13)
        return -1;
    return double(felder[11].toLongLong() + felder[12].toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

void ausfuehren(TIBDatabase& db, const QString& sql)
{
    TIBQuery q(db, sql);
    q.ExecSQL();
}

QString wert(TIBDatabase& db, const QString& sql)
{
    TIBQuery q(db, sql);
    q.Open();
    return q.IsEmpty() ? QString() : q.Zeilen().first().value(0).toString();
}

// One size in a new database; false when the database cannot be created.
bool messen(const Groesse& g, const QString& sqlordner, int runden, int sekunden)
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("tarvelspiel.gdb");
    if (QProcess::execute(QStringLiteral(TARVEL_QUELLORDNER "/tools/neue-datenbank.sh"),
                          {programmordner(), datei, sqlordner, "--beispiel"}) != 0) {
        std::fprintf(stderr, "Die Messdatenbank konnte nicht angelegt werden.\n");
        return false;
    }
    TIBDatabase db(QStringLiteral("Messung"));
    LokalAnmelden(db, LokaleDatenbankAdresse(programmordner(), datei));
    db.Open();
    if (g.mannschaften > 0) {
        QSqlQuery q(db.Db());
        if (!q.exec(wettbewerbSql(g)))
            throw EDatenbankFehler(DatenbankFehlertext(q.lastError()));
        for (const QString& sql : anzeigeSql("M", QStringLiteral("M%1").arg(g.gespielt)))
            ausfuehren(db, sql);
    } else {
        // The sample match day: games 1 and 2 played, game 3 on the screen.
        for (const QString& sql : anzeigeSql("1", "3"))
            ausfuehren(db, sql);
    }
    const QString spiele = wert(db, "select count(*) from spiele s join anzeige a on a.wettbewerb_id = "
                                    "s.wettbewerb_id where upper(s.gespielt) = 'J' and a.flaeche = '0'");

    const QString gewertet = wert(db, "select first 1 s.spiel_id from spiele s join anzeige a on a.wettbewerb_id = "
                                      "s.wettbewerb_id where upper(s.gespielt) = 'J' and a.flaeche = '0' "
                                      "order by s.reihenfolge");
    const qint64 server = serverProzess();
    TIBStoredProc tor1(db, QStringLiteral("TOR1"));
    tor1.ExecProc();
    const QString plaetze = wert(db, "select count(*) from tabellenanzeige where flaeche = '0'");
    // nach: each TOR1 after a change of the finished game's result
    for (const bool nach : {false, true}) {
        std::vector<double> zeiten;
        double cpu = 0;
        const Uhr::time_point ende = Uhr::now() + std::chrono::seconds(sekunden);
        while (int(zeiten.size()) < runden && (zeiten.size() < 3 || Uhr::now() < ende)) {
            if (nach)
                ausfuehren(db, QStringLiteral("update spiele set tore1 = iif(tore1 = '9', '8', '9') "
                                              "where spiel_id = '%1'")
                                   .arg(gewertet));
            const double cpuStart = prozessCpuMs(server);
            const Uhr::time_point start = Uhr::now();
            tor1.ExecProc();
            zeiten.push_back(Messung::us(Uhr::now() - start));
            cpu += prozessCpuMs(server) - cpuStart;
        }
        const QString was = QStringLiteral("TOR1 %1%2 (%3 gewertet, %4 Spiele)")
                                .arg(g.name, nach ? " nach Spielende" : "", plaetze, spiele);
        Messung::zeigen(qPrintable(was), zeiten, 64, 2);
        if (server > 0)
            std::printf("%-64s server CPU %8.2f ms je TOR1\n", "", cpu / double(zeiten.size()));
        std::fflush(stdout);
        if (gewertet.isEmpty())
            break;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runden = 20;
    int sekunden = 60;
    int groesse = 0;
    QString sqlordner = QStringLiteral(TARVEL_SQLORDNER);
    QStringList argumente = app.arguments().mid(1);
    const int sql = int(argumente.indexOf(QStringLiteral("--sql")));
    if (sql >= 0 && sql + 1 < argumente.size()) {
        sqlordner = QDir(argumente[sql + 1]).absolutePath();
        argumente.remove(sql, 2);
    }
    constexpr int anzahl = int(std::size(Groessen));
    const bool ok =
        Messung::ZahlOptionen(argumente, {{"--runden", &runden}, {"--sekunden", &sekunden}, {"--groesse", &groesse}});
    if (!ok || runden < 1 || sekunden < 0 || groesse < 0 || groesse > anzahl) {
        std::fprintf(stderr, "Aufruf: tabelle_zeit [--runden N] [--sekunden S] [--groesse 1..%d] [--sql ORDNER]\n",
                     anzahl);
        return 2;
    }
    if (QProcess::execute(programmordner() + "firebird/start", {}) != 0) {
        std::fprintf(stderr, "Der Datenbankserver in %sfirebird startet nicht.\n", qPrintable(programmordner()));
        return 2;
    }
    Plattform::BibliothekspfadSetzen(programmordner() + "firebird");
    QFile last("/proc/loadavg");
    const QByteArray lastText = last.open(QIODevice::ReadOnly) ? last.readAll().trimmed() : QByteArray("?");
    std::printf("TOR1 (execute procedure und commit), SQL aus %s, Last %s bei %ld CPUs\n", qPrintable(sqlordner),
                lastText.constData(), sysconf(_SC_NPROCESSORS_ONLN));
    try {
        for (int i = 0; i < anzahl; ++i)
            if ((groesse == 0 || groesse == i + 1) && !messen(Groessen[i], sqlordner, runden, sekunden))
                return 2;
    } catch (const TFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 2;
    }
    return 0;
}
