// Latency of a hit in the 4 m shoot-out dialog against a plain goal key, measured on the
// real windows against a new database of the build's private server:
//   * goal key: the game screen's "Tor Links" (F5) with "Blitztabelle" 1, from the
//     command to the commit of TOR1;
//   * shoot-out hit: the dialog's hit button with 40 entries already in the list, from
//     the click to the commit of TOR1 (entry inserted and the list renumbered in one
//     transaction, list read again, scoreboard row rewritten, TOR1);
//   * goal-scorer log hit: the same in log mode, which also writes the game row.
// Before each hit the entries beyond the 40th are deleted and the dialog reloads its
// list (not timed).
//
//   viermeter_latenz [--runden N] [--eintraege N]
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "formviermeter.h"
#include "messhilfe.h"
#include "spielmessung.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Messung::Uhr;
using Messung::perzentil;
using Messung::us;

void zeigen(const char* was, const std::vector<double>& werteUs) { Messung::zeigen(was, werteUs, 48, 4); }

void sql(const QString& anweisung)
{
    TIBQuery q(DMTarvelSpiel->IBDBTarvel, anweisung);
    q.ExecSQL();
}

// Hits in a dialog of the given mode, each with `eintraege` entries in the list before it.
std::vector<double> treffer(TFormSpielen& f, QApplication& app, bool vierMeter, int runden, int eintraege)
{
    sql(QStringLiteral("delete from viermeter"));
    for (int i = 1; i <= eintraege; ++i)
        sql(QStringLiteral("insert into viermeter (spiel_id, reihenfolge, person_id, getroffen, mannschaften_id, "
                           "zeit, art) values ('3', %1, '%2', 'ja', '%3', '2', 'v')")
                .arg(i)
                .arg(i % 2 ? "9" : "1")
                .arg(i % 2 ? "5" : "1"));
    TFormVierMeter d(&f);
    d.ModusSetzen(vierMeter, vierMeter ? QStringLiteral("alle") : QStringLiteral("links"), QStringLiteral("3"),
                  QStringLiteral("Großweier"), QStringLiteral("Möhringen 1"));
    d.Spiel = QStringLiteral("3");
    d.MannschaftLinks = QStringLiteral("5");
    d.MannschaftRechts = QStringLiteral("1");
    d.ZeitTor = QStringLiteral("3");
    d.SpielSetzen(f.Ablauf());
    d.show();
    d.FormActivate();
    std::vector<double> zeiten;
    const int vorher = f.TLinks;
    for (int i = 0; i < runden; ++i) {
        sql(QStringLiteral("delete from viermeter where spiel_id = '3' and reihenfolge > %1").arg(eintraege));
        d.FormActivate();
        app.processEvents();
        if (d.IBQVierMeter->RecordCount() != eintraege)
            throw TFehler(QStringLiteral("Die Liste hat %1 Einträge.").arg(d.IBQVierMeter->RecordCount()));
        const auto start = Uhr::now();
        d.SBTreffer1Links->click();
        zeiten.push_back(us(Uhr::now() - start));
    }
    if (f.TLinks != vorher + runden)
        throw TFehler(QStringLiteral("Es wurden %1 statt %2 Treffer gezählt.").arg(f.TLinks - vorher).arg(runden));
    d.hide();
    return zeiten;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runden = 200, eintraege = 40;
    const bool gelesen = Messung::ZahlOptionen(app.arguments().mid(1), {{"--runden", &runden}, {"--eintraege", &eintraege}});
    if (runden < 1 || eintraege < 0 || !gelesen) {
        std::fprintf(stderr, "Aufruf: viermeter_latenz [--runden N] [--eintraege N]\n");
        return 2;
    }

    QTemporaryDir ordner;
    const QString pfad = ordner.path() + "/";
    if (!Messung::MessordnerAnlegen(pfad))
        return 2;

    try {
        TDMTarvelSpiel dm;
        Messung::DatenmodulOeffnen(dm);
        sql(QStringLiteral("update optionen set blitztabelle = '1', protokolltore = '0'"));
        sql(QStringLiteral("update tarvelspiel set liveupload = '0'"));

        TFormSpielen f;
        FormSpielen = &f;
        Messung::SpielOeffnen(f);

        // Goal key and shoot-out hits taken in turns of a quarter, so that a slow phase
        // of the machine does not fall on one of them alone.
        std::vector<double> tor, vierMeter, protokoll;
        const int teil = std::max(1, runden / 4);
        for (int gemessen = 0; gemessen < runden; gemessen += teil) {
            const int n = std::min(teil, runden - gemessen);
            for (int i = 0; i < n; ++i) {
                const auto start = Uhr::now();
                f.TorLinks->trigger();
                tor.push_back(us(Uhr::now() - start));
                app.processEvents();
            }
            for (double t : treffer(f, app, true, n, eintraege))
                vierMeter.push_back(t);
            for (double t : treffer(f, app, false, n, eintraege))
                protokoll.push_back(t);
        }

        std::printf("4-m-Dialog gegen Tortaste, Datenbank %starvelspiel.gdb (Blitztabelle 1), %d Einträge in der "
                    "Liste\n",
                    qPrintable(pfad), eintraege);
        zeigen("Tor (Befehl F5) bis Commit von TOR1", tor);
        zeigen("Treffer 4-m-Schießen bis Commit von TOR1", vierMeter);
        zeigen("Treffer Torschützen (mit Spielzeile) bis TOR1", protokoll);
        std::printf("Verhältnis Treffer 4 m / Tor: p50 %.2f, p95 %.2f (Grenze 2,00)\n",
                    perzentil(vierMeter, 0.5) / perzentil(tor, 0.5), perzentil(vierMeter, 0.95) / perzentil(tor, 0.95));
        f.FormClose();
        FormSpielen = nullptr;
    } catch (const TFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 2;
    }
    DMTarvelSpiel = nullptr;
    return 0;
}
