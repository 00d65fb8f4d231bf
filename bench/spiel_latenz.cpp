// Latency of the game screen, measured on the real window against a new database of the
// build's private server:
//   * a goal: from the goal key's command ("Tor Links", F5) to the commit of TOR1, which
//     is the last step of the command (game row written with "Blitztabelle" 1, display
//     row deleted and inserted, TOR1 run and committed);
//   * a clock tick: the main-thread time of one tick of the running game clock, and of
//     the tick that reaches 0:00 (display row, STOPZEIT1).
//
//   spiel_latenz [--tore N] [--takte N (up to 1300)] [--async] [--teile]
//   spiel_latenz --schreiber ORDNER   (the writing process of anzeige_latenz)
//
// --async switches the database's forced writes off (each commit then returns without
// waiting for the disk); --teile also times each step of a goal's transaction on its own.
#include "anzeigekanal.h"
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "messhilfe.h"
#include "plattform.h"
#include "spielmessung.h"
#include "tick.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Messung::MonotonUs;
using Messung::programmordner;
using Messung::Uhr;
using Messung::us;

void zeigen(const char* was, const std::vector<double>& werteUs) { Messung::zeigen(was, werteUs, 44, 4); }

// The game screen as the writing process of anzeige_latenz: opens game 3 of the program
// folder's database and, for each line "tor" on its input, presses the goal key (the
// command bound to F5). Answers each with the CLOCK_MONOTONIC time in microseconds right
// before the key, right after its command returned (the commit of TOR1 is its last step)
// and the goals now counted; that clock is the same in every process of the machine.
int schreiben(QApplication& app, const QString& ordner)
{
    Plattform::SetzeProgrammOrdner(ordner);
    Plattform::BibliothekspfadSetzen(ordner + "firebird");
    try {
        TDMTarvelSpiel dm;
        Messung::DatenmodulOeffnen(dm);
        TIBQuery(dm.IBDBTarvel, QStringLiteral("update tarvelspiel set liveupload = '0'")).ExecSQL();
        TIBQuery(dm.IBDBTarvel, QStringLiteral("update spiele set tore1 = '', tore2 = '' where spiel_id = '3'"))
            .ExecSQL();
        TFormSpielen f;
        Messung::SpielOeffnen(f);
        std::printf("bereit\n");
        std::fflush(stdout);
        char zeile[64];
        while (std::fgets(zeile, sizeof zeile, stdin) && std::strncmp(zeile, "tor", 3) == 0) {
            const qint64 start = MonotonUs();
            f.TorLinks->trigger();
            const qint64 ende = MonotonUs();
            std::printf("%lld %lld %d\n", static_cast<long long>(start), static_cast<long long>(ende), f.TLinks);
            std::fflush(stdout);
            app.processEvents();
        }
        f.FormClose();
    } catch (const TFehler& e) {
        std::fprintf(stderr, "Spielbildschirm: %s\n", qPrintable(e.Text()));
        return 2;
    }
    DMTarvelSpiel = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().size() == 3 && app.arguments()[1] == QLatin1String("--schreiber"))
        return schreiben(app, app.arguments()[2]);
    int tore = 200, takte = 1000;
    bool async = false, teile = false;
    const bool gelesen = Messung::ZahlOptionen(app.arguments().mid(1), {{"--tore", &tore}, {"--takte", &takte}},
                                               {{"--async", &async}, {"--teile", &teile}});
    if (tore < 1 || takte < 1 || takte > 1300 || !gelesen) {
        std::fprintf(stderr, "Aufruf: spiel_latenz [--tore N] [--takte N] [--async] [--teile]\n");
        return 2;
    }

    QTemporaryDir ordner;
    const QString pfad = ordner.path() + "/";
    if (!Messung::MessordnerAnlegen(pfad))
        return 2;
    if (async) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", programmordner() + "firebird");
        QProcess gfix;
        gfix.setProcessEnvironment(env);
        gfix.start("gfix", {"-user", "SYSDBA", "-password", LokalesPasswort, "-write", "async",
                            LokaleDatenbankAdresse(programmordner(), pfad + "tarvelspiel.gdb")});
        if (!gfix.waitForFinished(30000) || gfix.exitCode() != 0) {
            std::fprintf(stderr, "gfix -write async scheitert.\n");
            return 2;
        }
    }

    try {
        TDMTarvelSpiel dm;
        Messung::DatenmodulOeffnen(dm);

        TFormSpielen f;
        Messung::SpielOeffnen(f);

        // Goals: the command bound to F5, then the events of the window.
        std::vector<double> tor;
        for (int i = 0; i < tore; ++i) {
            const auto start = Uhr::now();
            f.TorLinks->trigger();
            tor.push_back(us(Uhr::now() - start));
            app.processEvents();
        }
        if (f.TLinks != tore) {
            std::fprintf(stderr, "Es wurden %d statt %d Tore gezählt.\n", f.TLinks, tore);
            return 1;
        }

        // The steps of a goal's change one by one, on a display channel of its own with
        // the game screen's statements (prepared by the first round).
        std::vector<double> beginn, update, loeschen, einfuegen, tor1, commit;
        TAnzeigeKanal kanal(dm.IBDBTarvel, f.IBQAnzeigeToreLoeschen->SQL(), f.IBQAnzeigeTore->SQL());
        for (int i = 0; teile && i < tore; ++i) {
            const auto t0 = Uhr::now();
            kanal.Beginnen();
            const auto t1 = Uhr::now();
            kanal.Schreiben(f.IBQToreUpdate->SQL(), {{QStringLiteral("Spiel"), QStringLiteral("3")},
                                                     {QStringLiteral("Tore1"), QString::number(i)},
                                                     {QStringLiteral("Tore2"), QStringLiteral("0")}});
            const auto t2 = Uhr::now();
            kanal.ZeileLoeschen(QStringLiteral("0"));
            const auto t3 = Uhr::now();
            kanal.ParamText(QStringLiteral("Flaeche"), QStringLiteral("0"));
            kanal.ParamText(QStringLiteral("ToreLinks"), QString::number(i));
            kanal.ZeileEinfuegen();
            const auto t4 = Uhr::now();
            kanal.Prozedur(QStringLiteral("TOR1"));
            const auto t5 = Uhr::now();
            kanal.Festschreiben();
            const auto t6 = Uhr::now();
            beginn.push_back(us(t1 - t0));
            update.push_back(us(t2 - t1));
            loeschen.push_back(us(t3 - t2));
            einfuegen.push_back(us(t4 - t3));
            tor1.push_back(us(t5 - t4));
            commit.push_back(us(t6 - t5));
        }
        // Ticks of the running game clock.
        f.Starten->trigger();
        std::vector<double> takt;
        for (int i = 0; i < takte; ++i) {
            // 300 ms on, as the timer ticks; the shown second changes every third tick.
            // At most 390 s: the half's end (7:01) is the tick measured below.
            Tick::Vorstellen(300);
            const auto start = Uhr::now();
            f.TimerEvent();
            takt.push_back(us(Uhr::now() - start));
            app.processEvents();
        }
        // The tick at 0:00.
        Tick::Vorstellen(f.LaufLaenge() + 10);
        const auto start = Uhr::now();
        f.TimerEvent();
        const double ende = us(Uhr::now() - start);
        if (!f.SBAnhalten->isChecked()) {
            std::fprintf(stderr, "Die Uhr hat bei 0:00 nicht angehalten.\n");
            return 1;
        }

        std::printf("Spielbildschirm, Datenbank %starvelspiel.gdb (Blitztabelle 1, forced writes %s)\n",
                    qPrintable(pfad), async ? "aus" : "an");
        zeigen("Tor (Befehl F5) bis Commit von TOR1", tor);
        zeigen("Takt der laufenden Spieluhr (Hauptthread)", takt);
        zeigen("Takt bei 0:00 (Zeile, STOPZEIT1)", {ende});
        if (teile) {
            zeigen("  Transaktion beginnen", beginn);
            zeigen("  update spiele (Blitztabelle)", update);
            zeigen("  delete anzeigetore", loeschen);
            zeigen("  insert anzeigetore", einfuegen);
            zeigen("  execute procedure TOR1", tor1);
            zeigen("  commit (forced write)", commit);
        }
        f.FormClose();
    } catch (const TFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 2;
    }
    DMTarvelSpiel = nullptr;
    return 0;
}
