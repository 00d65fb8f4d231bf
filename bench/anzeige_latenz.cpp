// What the hall sees of a goal: from the goal key on the game screen in the operation
// program's process to the scoreboard's goal label updated and painted in this process;
// and the main thread's cost of one tick of the scoreboard's 30 ms clock.
//
//   anzeige_latenz [--runden N] [--reihen R]
//
// A new database with the sample match day and its layout is created in a temporary
// program folder, served by the build's private server (started when it does not run).
// The scoreboard window runs here (headless unless DISPLAY is set and QT_QPA_PLATFORM
// says otherwise). Two writing processes, one after the other:
//   mode 0, the baseline: this program started again as "anzeige_latenz --schreiber
//     ADRESSE" writes the display channel as it was written before it became one
//     transaction: for each line "tor N" on its input it deletes the game row, inserts
//     it with N goals and executes TOR1, each statement prepared anew and committed on
//     its own; the scoreboard reads as it did before (each select prepared anew in a
//     transaction of its own);
//   mode 1: the game screen itself, "spiel_latenz --schreiber ORDNER", presses the goal
//     key for each line "tor" (one transaction: row and TOR1, plus the game row's score
//     with "Blitztabelle" 1), in R series of N goals, each with a writing process of its
//     own; the scoreboard reads in turns the former way and as it does now (its selects
//     kept prepared, an event's reads in one read-only transaction), so that both meet
//     the same load of the machine. The scoreboard's part of a goal is the time from the
//     writer's commit to the painted label.
// Both answer with CLOCK_MONOTONIC times in microseconds (the same clock in every process
// of the machine): the start of the goal, and its commit.
#include "dmglimmtafel.h"
#include "formanzeige.h"
#include "messhilfe.h"
#include "mythreadtimer.h"
#include "plattform.h"
#include "tick.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

using namespace Glimmtafel;

namespace {

using Messung::MonotonUs;
using Messung::Uhr;
using Messung::us;

// A percentile of figures in microseconds, in ms.
double perzentilMs(const std::vector<double>& werteUs, double anteil)
{
    return Messung::perzentil(werteUs, anteil) / 1000.0;
}

// ---- The writing process --------------------------------------------------------------

int schreiben(const QString& adresse)
{
    TIBDatabase db(QStringLiteral("Schreiber"));
    LokalAnmelden(db, adresse);
    try {
        db.Open();
        TIBQuery loeschen(db, QStringLiteral("delete from anzeigetore where flaeche=:Flaeche"));
        TIBQuery einfuegen(db, QStringLiteral(
                                   "insert into anzeigetore (flaeche, namelanglinks, namelangrechts, namekurzlinks, "
                                   "namekurzrechts, torelinks, torerechts, minuten, sekunden, halbzeit, "
                                   "mannschaftlinks, mannschaftrechts, ausblenden, spielname, spiel_id) values "
                                   "(:Flaeche, 'Großweier', 'Möhringen 1', 'Großweier', 'Möhringen', :ToreLinks, '1', "
                                   "'7', '0', '1', '5', '1', 'n', 'Spiel 3', '3')"));
        TIBStoredProc tor1(db, QStringLiteral("TOR1"));
        std::printf("bereit\n");
        std::fflush(stdout);
        std::string zeile;
        while (std::getline(std::cin, zeile)) {
            if (zeile.rfind("tor ", 0) != 0)
                break;
            const QString tore = QString::fromStdString(zeile.substr(4));
            const qint64 beginn = MonotonUs();
            loeschen.ParamText(QStringLiteral("Flaeche"), QStringLiteral("0"));
            loeschen.ExecSQL();
            einfuegen.ParamText(QStringLiteral("Flaeche"), QStringLiteral("0"));
            einfuegen.ParamText(QStringLiteral("ToreLinks"), tore);
            einfuegen.ExecSQL();
            const qint64 start = MonotonUs();
            tor1.ExecProc();
            std::printf("%lld %lld %lld\n", static_cast<long long>(beginn), static_cast<long long>(start),
                        static_cast<long long>(MonotonUs()));
            std::fflush(stdout);
        }
    } catch (const TFehler& e) {
        std::fprintf(stderr, "Schreiber: %s\n", qPrintable(e.Text()));
        return 2;
    }
    return 0;
}

// ---- The scoreboard's process ---------------------------------------------------------

// A 1 x 1 child above the goal label: painted in the same pass as the label, after it.
class Zeitmarke : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> BeimMalen;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (BeimMalen)
            BeimMalen();
    }
};

bool warten(const std::function<bool()>& bedingung, int ms)
{
    QDeadlineTimer frist(ms);
    while (!bedingung()) {
        if (frist.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

int messen(int runden, int reihen)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.path() + "/";
    if (!Messung::MessordnerAnlegen(pfad))
        return 2;
    const QString adresse = LokaleDatenbankRegel();

    TDMGlimmtafel dm;
    DMGlimmtafel = &dm;
    try {
        dm.IBDBTarvel.Open();
        TIBQuery(dm.IBDBTarvel, "insert into anzeige (flaeche, art, wettbewerb_id) values ('0', 'TabelleSpiel', '1')")
            .ExecSQL();
        TIBStoredProc(dm.IBDBTarvel, "TABELLESPIEL1").ExecProc();
    } catch (const TFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 2;
    }

    TFormTarvelSpiel::MeldungZeigen = [](const QString&) {};
    TFormTarvelSpiel f;
    // Headless the only screen is small: the window gets the size the layout is made for.
    f.setWindowState(Qt::WindowNoState);
    f.setGeometry(0, 0, 1920, 1080);
    f.show();
    if (!warten([&] { return f.VerbindungSteht(); }, 10000)) {
        std::fprintf(stderr, "Die Anzeige verbindet sich nicht.\n");
        return 2;
    }
    Zeitmarke marke(&f);
    marke.setGeometry(QRect(f.LToreRechts->geometry().bottomRight() - QPoint(1, 1), QSize(1, 1)));
    marke.raise();
    marke.show();

    // One series of goals against a writing process; false when it does not answer.
    struct TReihe {
        std::vector<double> gemalt, commit, anzeige;
        int verloren = 0;
        bool ok = false;
        void dazu(const TReihe& r)
        {
            gemalt.insert(gemalt.end(), r.gemalt.begin(), r.gemalt.end());
            commit.insert(commit.end(), r.commit.begin(), r.commit.end());
            anzeige.insert(anzeige.end(), r.anzeige.begin(), r.anzeige.end());
            verloren += r.verloren;
        }
    };
    const auto reihe = [&](const QString& programm, const QStringList& argumente, bool spielschirm) {
        TReihe r;
        QProcess schreiber;
        schreiber.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        schreiber.start(programm, argumente);
        if (!schreiber.waitForStarted(5000) || !warten([&] { return schreiber.canReadLine(); }, 30000) ||
            schreiber.readLine().trimmed() != "bereit") {
            std::fprintf(stderr, "Der Schreiber %s meldet sich nicht.\n", qPrintable(programm));
            return r;
        }
        warten([] { return false; }, 500); // the opening's events
        for (int runde = 0; runde < runden + 5; ++runde) { // the first five warm up
            const QString tore = QString::number(spielschirm ? runde + 1 : 10 + runde);
            qint64 gemalt = 0;
            marke.BeimMalen = [&] {
                if (!gemalt && f.LToreRechts->text() == tore)
                    gemalt = MonotonUs();
            };
            schreiber.write(spielschirm ? QByteArray("tor\n") : ("tor " + tore + "\n").toUtf8());
            const bool ok = warten([&] { return gemalt != 0 && schreiber.canReadLine(); }, 2000);
            if (!ok) {
                ++r.verloren;
                warten([&] { return schreiber.canReadLine(); }, 2000);
            }
            const QList<QByteArray> teile = schreiber.readLine().trimmed().split(' ');
            if (ok && teile.size() == 3 && runde >= 5) {
                const qint64 start = teile[0].toLongLong();
                const qint64 commit = teile[spielschirm ? 1 : 2].toLongLong();
                r.gemalt.push_back(double(gemalt - start));
                r.commit.push_back(double(commit - start));
                r.anzeige.push_back(double(gemalt - commit));
            }
        }
        marke.BeimMalen = nullptr;
        schreiber.closeWriteChannel();
        schreiber.waitForFinished(5000);
        r.ok = true;
        return r;
    };
    f.SetzeVorbereitetLesen(false);
    const TReihe modus0 =
        reihe(QCoreApplication::applicationFilePath(), {QStringLiteral("--schreiber"), adresse}, false);
    if (!modus0.ok)
        return 2;
    // Mode 1 in alternating series: even ones read the former way, odd ones as now.
    TReihe modus1[2];
    std::vector<QString> reihenzeilen;
    for (int k = 0; k < reihen; ++k) {
        const bool vorbereitet = k % 2 == 1;
        f.SetzeVorbereitetLesen(vorbereitet);
        const TReihe r = reihe(QCoreApplication::applicationDirPath() + QStringLiteral("/spiel_latenz"),
                               {QStringLiteral("--schreiber"), pfad}, true);
        if (!r.ok)
            return 2;
        modus1[vorbereitet].dazu(r);
        reihenzeilen.push_back(QStringLiteral("  Reihe %1 %2  gemalt p50 %3 p95 %4  Commit p50 %5 p95 %6  "
                                              "gemalt-Commit p50 %7 p95 %8 ms")
                                   .arg(k + 1)
                                   .arg(vorbereitet ? QStringLiteral("vorbereitet") : QStringLiteral("bisher     "))
                                   .arg(perzentilMs(r.gemalt, 0.50), 7, 'f', 3)
                                   .arg(perzentilMs(r.gemalt, 0.95), 7, 'f', 3)
                                   .arg(perzentilMs(r.commit, 0.50), 7, 'f', 3)
                                   .arg(perzentilMs(r.commit, 0.95), 7, 'f', 3)
                                   .arg(perzentilMs(r.anzeige, 0.50), 7, 'f', 3)
                                   .arg(perzentilMs(r.anzeige, 0.95), 7, 'f', 3));
    }
    f.SetzeVorbereitetLesen(true);

    // The clock: one tick with a change of the second (text and paint) and one without.
    f.IBEventsTarvelSpielEventAlert(QStringLiteral("StartZeit1"));
    std::vector<double> mitWechsel, ohneWechsel;
    for (int i = 0; i < 400; ++i) {
        Tick::Vorstellen(i % 2 == 0 ? 1000 : 0);
        const QString vorher = f.LZeit->text();
        const auto start = Uhr::now();
        f.TimerEvent(f.Timer);
        if (f.LZeit->text() != vorher) // painted only when the second changes
            f.repaint(f.LZeit->geometry());
        (i % 2 == 0 ? mitWechsel : ohneWechsel).push_back(us(Uhr::now() - start));
        if (!f.Timer->Enabled())
            f.IBEventsTarvelSpielEventAlert(QStringLiteral("StartZeit1"));
    }
    f.Timer->SetEnabled(false);

    const auto zeile = [](const char* was, const std::vector<double>& werte, const char* ziel) {
        std::printf("  %-44s p50 %7.3f  p95 %7.3f  max %7.3f ms%s\n", was, perzentilMs(werte, 0.50),
                    perzentilMs(werte, 0.95), perzentilMs(werte, 1.0), ziel);
    };
    std::printf("Tor -> Torzahl gemalt im Anzeigeprozess (%s), %d Tore je Reihe, forced writes an\n",
                qPrintable(QGuiApplication::platformName()), runden);
    std::printf("Modus 0, Vergleich: Zeile löschen, einfügen, TOR1, je eigener Commit, jedes Mal neu vorbereitet; "
                "Anzeige liest wie bisher (%zu gemessen, %d verloren)\n",
                modus0.gemalt.size(), modus0.verloren);
    zeile("Schreibbeginn -> Labels gemalt", modus0.gemalt, "");
    zeile("Schreibbeginn -> Commit von TOR1", modus0.commit, "");
    zeile("Commit -> Labels gemalt (Anteil der Anzeige)", modus0.anzeige, "");
    std::printf("Modus 1, Spielbildschirm: Tortaste (F5), Zeile und TOR1 in einer Transaktion, Blitztabelle 1; "
                "%d Reihen im Wechsel: Anzeige liest wie bisher / vorbereitet in einer Lesetransaktion\n",
                reihen);
    for (const QString& z : reihenzeilen)
        std::printf("%s\n", qPrintable(z));
    for (const bool vorbereitet : {false, true}) {
        const TReihe& r = modus1[vorbereitet];
        std::printf(" %s (%zu gemessen, %d verloren)\n",
                    vorbereitet ? "Anzeige liest vorbereitet, ein Ereignis eine Lesetransaktion"
                                : "Anzeige liest wie bisher, jede Abfrage neu vorbereitet, eigene Transaktion",
                    r.gemalt.size(), r.verloren);
        zeile("Tortaste -> Labels gemalt im Anzeigeprozess", r.gemalt, "   (Ziel p95 <= 12 ms)");
        zeile("Tortaste -> Commit", r.commit, "   (Ziel p95 <= 5 ms)");
        zeile("Commit -> Labels gemalt (Anteil der Anzeige)", r.anzeige, "");
    }
    const double alt95 = perzentilMs(modus1[0].anzeige, 0.95), neu95 = perzentilMs(modus1[1].anzeige, 0.95);
    const double alt50 = perzentilMs(modus1[0].anzeige, 0.50), neu50 = perzentilMs(modus1[1].anzeige, 0.50);
    std::printf("Anteil der Anzeige vorbereitet gegen bisher: p50 %.3f gegen %.3f ms (%+.0f %%), p95 %.3f gegen "
                "%.3f ms (%+.0f %%; Ziel: mindestens ein Drittel weniger)\n",
                neu50, alt50, 100.0 * (neu50 - alt50) / alt50, neu95, alt95, 100.0 * (neu95 - alt95) / alt95);
    std::printf("Uhrtakt mit neuer Sekunde ms:   p50 %.3f  p95 %.3f  max %.3f (Rechnung, Text, Malen)\n",
                perzentilMs(mitWechsel, 0.50), perzentilMs(mitWechsel, 0.95), perzentilMs(mitWechsel, 1.0));
    std::printf("Uhrtakt ohne neue Sekunde ms:   p50 %.3f  p95 %.3f  max %.3f (Rechnung)\n", perzentilMs(ohneWechsel, 0.50),
                perzentilMs(ohneWechsel, 0.95), perzentilMs(ohneWechsel, 1.0));
    DMGlimmtafel = nullptr;
    return modus0.verloren + modus1[0].verloren + modus1[1].verloren == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--schreiber") {
        QCoreApplication app(argc, argv);
        return schreiben(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runden = 200, reihen = 6;
    const bool gelesen = Messung::ZahlOptionen(app.arguments().mid(1), {{"--runden", &runden}, {"--reihen", &reihen}});
    if (runden < 1 || reihen < 2 || !gelesen) {
        std::fprintf(stderr, "Aufruf: anzeige_latenz [--runden N] [--reihen R]\n");
        return 2;
    }
    return messen(runden, reihen);
}
