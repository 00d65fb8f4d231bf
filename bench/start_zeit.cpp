// Start-up time of TarvelSpiel: from the process start to the main window showing the
// game list of a match day with 200 games. The measured point is the live-upload
// question, which the main window asks right after it has loaded the list; the program
// runs unattended (its modal windows are written to a file and closed). The private
// server runs, so the fixed pause after a server start is not part of the time.
//
//   start_zeit [--laeufe N]
#include "datenbank.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {
const QString Programmordner = QStringLiteral(TARVEL_PROGRAMMORDNER "/");

bool ausfuehren(const QString& programm, const QStringList& argumente, const QByteArray& eingabe = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", Programmordner + "firebird");
    p.setProcessEnvironment(env);
    p.start(programm, argumente);
    p.write(eingabe);
    p.closeWriteChannel();
    return p.waitForFinished(120000) && p.exitCode() == 0;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int laeufe = 10;
    const QStringList a = app.arguments();
    if (const int i = a.indexOf("--laeufe"); i >= 0 && i + 1 < a.size())
        laeufe = std::max(1, a[i + 1].toInt());

    QTemporaryDir dir;
    const QString ordner = dir.path() + "/";
    const QString datei = ordner + "tarvelspiel.gdb";
    if (!ausfuehren(Programmordner + "firebird/start", {}) ||
        !QFile::link(Programmordner + "firebird", ordner + "firebird") ||
        !ausfuehren(QStringLiteral(TARVEL_QUELLORDNER "/tools/neue-datenbank.sh"),
                    {Programmordner, datei, QStringLiteral(TARVEL_SQLORDNER), "--beispiel"}) ||
        !QFile::copy(Programmordner + "tarvelspiel", ordner + "tarvelspiel")) {
        std::fprintf(stderr, "Testordner nicht angelegt\n");
        return 1;
    }
    // A tournament-sized list: the sample's games and more up to 200.
    const QByteArray mehr = R"(set term ^ ;
execute block as
  declare i integer = 11;
  declare w varchar(20);
begin
  select first 1 id from wettbewerb into :w;
  while (i <= 200) do
  begin
    insert into spiele (wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id,
                        anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, spieltag, spieltag2,
                        nichtanwesend1, nichtanwesend2)
      select :w, :i, m1.name, m2.name, m1.mannschaften_id, m2.mannschaften_id, m1.name, m2.name, '', '', 'N', 'r',
             'Spiel ' || :i, '3', '1', '0', '0'
      from mannschaften m1, mannschaften m2
      where m1.mannschaften_id = (select min(mannschaften_id) from mannschaften)
        and m2.mannschaften_id = (select max(mannschaften_id) from mannschaften);
    i = i + 1;
  end
end^
set term ; ^
commit;
)";
    if (!ausfuehren("isql-fb", {"-q", "-b", "-user", "SYSDBA", "-password", LokalesPasswort,
                                LokaleDatenbankAdresse(Programmordner, datei)},
                    mehr)) {
        std::fprintf(stderr, "Spiele nicht angelegt\n");
        return 1;
    }

    QList<double> zeiten;
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        const QString protokoll = ordner + QString("dialoge%1.txt").arg(lauf);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.insert("TMPDIR", ordner);
        env.insert("TARVEL_DIALOGPROTOKOLL", protokoll);
        env.insert("TARVEL_PING_HOST", "name.die.es.nicht.gibt.invalid");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(ordner);
        QElapsedTimer uhr;
        uhr.start();
        p.start(ordner + "tarvelspiel", {});
        bool gefunden = false;
        while (!gefunden && uhr.elapsed() < 30000) {
            QFile f(protokoll);
            if (f.open(QIODevice::ReadOnly))
                gefunden = f.readAll().contains("Wollen Sie den Live-Upload starten?");
            if (!gefunden)
                QThread::usleep(500);
        }
        const double ms = uhr.nsecsElapsed() / 1e6;
        p.kill();
        p.waitForFinished(5000);
        if (!gefunden) {
            std::fprintf(stderr, "Lauf %d: keine Spielliste nach 30 s\n", lauf + 1);
            return 1;
        }
        zeiten << ms;
    }
    std::sort(zeiten.begin(), zeiten.end());
    std::printf("Start bis Spielliste (200 Spiele, %d Läufe): Median %.0f ms, Max %.0f ms\n", laeufe,
                zeiten[zeiten.size() / 2], zeiten.back());
    return 0;
}
