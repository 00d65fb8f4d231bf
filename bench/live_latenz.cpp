// The live upload, measured against a new database of the build's private server with a
// match day of 200 games and 30 active teams:
//   * building the live document: from given data, and read from the database and built;
//   * a goal in upload mode "0" and in mode "2" with a server that answers every post only
//     after 2 s: from the goal key's command ("Tor Links", F5) to the commit of TOR1, and
//     the main thread's whole time for the command (in mode "2" with the row's running
//     mark and the document read and built; the post itself runs beside it).
//
//   live_latenz [--tore N] [--dokumente N]
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "livedokument.h"
#include "livepost.h"
#include "messhilfe.h"
#include "spielmessung.h"
#include "testserver.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <vector>

namespace {

using Messung::Uhr;
using Messung::perzentil;
using Messung::us;

void zeigen(const char* was, const std::vector<double>& werteUs) { Messung::zeigen(was, werteUs, 52, 3); }

// The game screen with the moment TOR1 has committed: the running mark is written next,
// here by the same statement the screen runs (its own is private).
class TMessSpielen : public TFormSpielen {
public:
    Uhr::time_point NachTor1{};

private:
    void SetzeBlitzdaten(bool Aktuell) override
    {
        NachTor1 = Uhr::now();
        TIBQuery q(DMTarvelSpiel->IBDBTarvel, QStringLiteral("update spiele set gespielt = :Gespielt, tore1 = :Tore1, "
                                                             "tore2 = :Tore2 where spiel_id = :Spiel"));
        q.ParamText(QStringLiteral("Gespielt"), Aktuell ? QStringLiteral("1") : QStringLiteral("N"));
        q.ParamText(QStringLiteral("Tore1"), QString::number(TLinks));
        q.ParamText(QStringLiteral("Tore2"), QString::number(TRechts));
        q.ParamText(QStringLiteral("Spiel"), Spiel);
        q.ExecSQL();
    }
};

void ausfuehren(TIBDatabase& db, const QString& sql)
{
    TIBQuery q(db, sql);
    q.ExecSQL();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TARVEL_PING_HOST", "127.0.0.1");
    QApplication app(argc, argv);
    int tore = 100, dokumente = 200;
    const bool gelesen = Messung::ZahlOptionen(app.arguments().mid(1), {{"--tore", &tore}, {"--dokumente", &dokumente}});
    if (tore < 1 || dokumente < 1 || !gelesen) {
        std::fprintf(stderr, "Aufruf: live_latenz [--tore N] [--dokumente N]\n");
        return 2;
    }

    QTemporaryDir ordner;
    const QString pfad = ordner.path() + "/";
    if (!Messung::MessordnerAnlegen(pfad))
        return 2;

    Testhilfe::TestServer server;
    server.StandardAntwort(Testhilfe::Antwort::Verzoegert(2000));

    try {
        TDMTarvelSpiel dm;
        Messung::DatenmodulOeffnen(dm);

        // 30 active teams, 200 games.
        for (int m = 6; m <= 30; ++m)
            ausfuehren(dm.IBDBTarvel, QStringLiteral("insert into mannschaften (mannschaften_id, name, wettbewerb_id, aktiv) "
                                                     "values ('%1', 'Mannschaft %1 & Söhne', '1', '1')")
                                          .arg(m));
        ausfuehren(dm.IBDBTarvel, QStringLiteral("update mannschaften set aktiv = '1'"));
        for (int s = 11; s <= 200; ++s)
            ausfuehren(dm.IBDBTarvel,
                       QStringLiteral("insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, "
                                      "mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, "
                                      "spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('%1', '1', %1, "
                                      "'Mannschaft %2 & Söhne', 'Mannschaft %3 & Söhne', '%2', '%3', 'M%2', 'M%3', '', '', "
                                      "'N', 'r', 'Spiel %1', '0', '0', '3', '1')")
                           .arg(s)
                           .arg(6 + s % 25)
                           .arg(6 + (s + 7) % 25));

        // The document.
        const TLiveDaten daten = LiveDokument::Lesen(dm.IBDBTarvel, QStringLiteral("1"));
        std::vector<double> bauen, lesenBauen;
        qsizetype groesse = 0;
        for (int i = 0; i < dokumente; ++i) {
            const auto t0 = Uhr::now();
            groesse = LiveDokument::Erzeugen(daten, QStringLiteral("2"), QDateTime::currentDateTime()).size();
            const auto t1 = Uhr::now();
            const TLiveDaten d = LiveDokument::Lesen(dm.IBDBTarvel, QStringLiteral("1"));
            LiveDokument::Erzeugen(d, QStringLiteral("2"), QDateTime::currentDateTime());
            const auto t2 = Uhr::now();
            bauen.push_back(us(t1 - t0));
            lesenBauen.push_back(us(t2 - t1));
        }

        // Goals in mode "0", then in mode "2" against the slow server.
        const auto torReihe = [&](const QString& modus, std::vector<double>& bisTor1, std::vector<double>& befehl) {
            TIBQuery q(dm.IBDBTarvel, QStringLiteral("update tarvelspiel set liveupload = :M, apilink = :L"));
            q.ParamText(QStringLiteral("M"), modus);
            q.ParamText(QStringLiteral("L"), server.Url(QStringLiteral("/live")));
            q.ExecSQL();
            TMessSpielen f;
            Messung::SpielOeffnen(f);
            for (int i = 0; i < tore; ++i) {
                f.NachTor1 = {};
                const auto start = Uhr::now();
                f.TorLinks->trigger();
                const auto ende = Uhr::now();
                befehl.push_back(us(ende - start));
                bisTor1.push_back(us((f.NachTor1 == Uhr::time_point{} ? ende : f.NachTor1) - start));
                app.processEvents();
                QThread::msleep(5);
            }
            f.FormClose();
        };
        std::vector<double> tor1Null, befehlNull, tor1Zwei, befehlZwei;
        torReihe(QStringLiteral("0"), tor1Null, befehlNull);
        const int postsVorher = TLivePost::Programm().Posts();
        torReihe(QStringLiteral("2"), tor1Zwei, befehlZwei);
        const int posts = TLivePost::Programm().Posts() - postsVorher;

        std::printf("Live-Upload, Datenbank %starvelspiel.gdb: %d Mannschaften, %d Spiele, Dokument %lld Bytes\n",
                    qPrintable(pfad), int(daten.Mannschaften.size()), int(daten.Spiele.size()), (long long)groesse);
        zeigen("Dokument bauen (aus Daten)", bauen);
        zeigen("Dokument lesen und bauen (Datenbank)", lesenBauen);
        zeigen("Modus 0: Tor (F5) bis Commit von TOR1", tor1Null);
        zeigen("Modus 2, Server antwortet nach 2 s: Tor bis TOR1", tor1Zwei);
        zeigen("Modus 2: ganzer Befehl im Hauptthread", befehlZwei);
        std::printf("Modus 2: %d Tore, %d Posts gesendet (wartende durch neuere ersetzt)\n", tore, posts);
        std::printf("p95 Tor bis TOR1: Modus 2 - Modus 0 = %+.3f ms\n",
                    (perzentil(tor1Zwei, 0.95) - perzentil(tor1Null, 0.95)) / 1000.0);
        TLivePost::Programm().Beenden(0);
    } catch (const TFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 2;
    }
    DMTarvelSpiel = nullptr;
    return 0;
}
