// Time of the competition import through the private server: a large tournament
// (64 teams of 6 players, 300 games, 20 match days with officials) and one of half that
// size, each imported into an emptied database several times; prints the median and the
// figure per 100 players and per 100 games, so that growth can be judged.
//
//   import_zeit [--laeufe N] [--datei PFAD]   (--datei keeps the generated large file)
#include "datenbank.h"
#include "wettbewerbimport.h"
#include "wettbewerbsdatei.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The compile-time program folder with a trailing slash, joined directly with "firebird" and
// "firebird/start".
const QString Programmordner = QStringLiteral(TARVEL_PROGRAMMORDNER "/");
namespace WD = Wettbewerbsdatei;

// Runs a program with FIREBIRD pointing to the program's firebird folder and closes its input at
// once, so a child reading stdin sees end of file. It returns false when the program does not
// finish within 120 s or exits with a nonzero code.
bool ausfuehren(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", Programmordner + "firebird");
    p.setProcessEnvironment(env);
    p.start(programm, argumente);
    p.closeWriteChannel();
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

// sportler counts players per team, so the total is mannschaften × sportler, for example 64 × 6 =
// 384.
struct Groesse {
    int mannschaften;
    int sportler; // per team
    int spiele;
    int spieltage;
};

// Writes one venue record whose values pair by position with WD::Ao::Elemente; n varies each
// field, for example n = 3 gives the postcode "71003", and n % 4 cycles through four town names.
void halle(QXmlStreamWriter& x, int n)
{
    x.writeStartElement(WD::Wb::Austragungsort);
    const QString werte[] = {QStringLiteral("Sporthalle Nr. %1").arg(n), QStringLiteral("Hallenweg %1").arg(n),
                             QStringLiteral("7%1").arg(1000 + n), QStringLiteral("Großstadt %1").arg(n % 4),
                             QStringLiteral("0711 %1").arg(n), QStringLiteral("RV Gastgeber %1").arg(n)};
    for (size_t i = 0; i < WD::Ao::Elemente.size(); ++i)
        x.writeTextElement(WD::Ao::Elemente[i], werte[i]);
    x.writeEndElement();
}

// One official record: a surname numbered by n, a fixed first name and the role given.
void kommissaer(QXmlStreamWriter& x, int n, const char* rolle)
{
    x.writeStartElement(WD::Ko::Satz);
    x.writeTextElement(WD::Ko::Nachname, QStringLiteral("Schiedsrichterin-%1").arg(n));
    x.writeTextElement(WD::Ko::Vorname, QStringLiteral("Jördis"));
    x.writeTextElement(WD::Ko::Eingesetzt, QString::fromUtf8(rolle));
    x.writeEndElement();
}

// Builds the whole file in memory in a fixed order: version and date, competition data with venue
// 0, teams with their players, games, officials and match days. The two-space auto formatting
// makes the bytes, and so the KiB printed later, larger than a compact file.
QByteArray turnier(const Groesse& g)
{
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(2);
    x.writeStartDocument();
    x.writeStartElement(WD::Wurzel);
    x.writeTextElement(WD::W::Hauptversion, WD::W::HauptversionWert);
    x.writeTextElement(WD::W::Nebenversion, WD::W::NebenversionWert);
    x.writeTextElement(WD::W::DatumZeit, "2026-12-12T10:00:00.000Z");
    x.writeStartElement(WD::W::Wettbewerbsdaten);
    x.writeTextElement(WD::Wb::Wettbewerbsname, "Großes Hallenturnier");
    x.writeTextElement(WD::Wb::Datum, "12.12.2026");
    x.writeTextElement(WD::Wb::Beginn, "08:00");
    x.writeTextElement(WD::Wb::Veranstalter, "Bund Deutscher Radfahrer e.V.");
    x.writeTextElement(WD::Wb::Ausrichter, "RV Gastgeber 0");
    x.writeTextElement(WD::Wb::Spielklasse, "U19");
    x.writeTextElement(WD::Wb::Art, WD::Wb::ArtTurnier);
    halle(x, 0);
    x.writeEndElement();

    x.writeStartElement(WD::W::Mannschaften);
    for (int m = 0; m < g.mannschaften; ++m) {
        x.writeStartElement(WD::Ms::Satz);
        x.writeTextElement(WD::Ms::Mannschaftsname, QStringLiteral("Mannschaft Köln %1").arg(m + 1));
        x.writeTextElement(WD::Ms::Verein, QStringLiteral("RSV Müngersdorf %1").arg(m / 2 + 1));
        x.writeTextElement(WD::Ms::LV, "Radsportverband Nordrhein-Westfalen");
        x.writeTextElement(WD::Ms::Gesetzt, QString::number(m + 1));
        x.writeTextElement(WD::Ms::Ausserkonkurrenz, "0");
        x.writeTextElement(WD::Ms::Spielt, WD::Ms::SpieltWert);
        // Each player's elements follow WD::Sp::Elemente, and elements not named here get empty
        // text. For m = 0 and s = 2 this gives "Spielerin-1-3", the birth date "03.01.2007" and
        // the UCI ID 10070000002.
        for (int s = 0; s < g.sportler; ++s) {
            x.writeStartElement(WD::Ms::Sportler);
            for (const char* e : WD::Sp::Elemente) {
                QString wert;
                if (qstrcmp(e, WD::Sp::Nachname) == 0)
                    wert = QStringLiteral("Spielerin-%1-%2").arg(m + 1).arg(s + 1);
                else if (qstrcmp(e, WD::Sp::Vorname) == 0)
                    wert = QStringLiteral("Jürgen");
                else if (qstrcmp(e, WD::Sp::Gebdat) == 0)
                    wert = QStringLiteral("0%1.0%2.2007").arg(s + 1).arg(m % 9 + 1);
                else if (qstrcmp(e, WD::Sp::UCIId) == 0)
                    wert = QString::number(10070000000LL + m * 10 + s);
                else if (qstrcmp(e, WD::Sp::IstSportler) == 0)
                    wert = "1";
                x.writeTextElement(e, wert);
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();

    x.writeStartElement(WD::W::Spiele);
    for (int s = 0; s < g.spiele; ++s) {
        // Team a cycles through all teams, and b is (7s + 1) mod n: s = 10 with 64 teams gives a =
        // 10 and b = 71 mod 64 = 7. The fallback to a + 1 would need 6s + 1 ≡ 0 mod n, which
        // cannot happen for 64 or 32 teams because 6s + 1 is odd.
        const int a = s % g.mannschaften;
        const int b = (s * 7 + 1) % g.mannschaften == a ? (a + 1) % g.mannschaften : (s * 7 + 1) % g.mannschaften;
        x.writeStartElement(WD::Sl::Satz);
        x.writeTextElement(WD::Sl::Spielname, QStringLiteral("Spiel %1").arg(s + 1));
        x.writeTextElement(WD::Sl::Reihenfolge, QString::number(s + 1));
        x.writeTextElement(WD::Sl::Mannschaft1, QStringLiteral("Mannschaft Köln %1").arg(a + 1));
        x.writeTextElement(WD::Sl::Mannschaft2, QStringLiteral("Mannschaft Köln %1").arg(b + 1));
        // Empty goals and Gespielt "N" import every game as not yet played.
        x.writeTextElement(WD::Sl::Tore1, "");
        x.writeTextElement(WD::Sl::Tore2, "");
        x.writeTextElement(WD::Sl::Gespielt, "N");
        x.writeTextElement(WD::Sl::Art, "r");
        // Games go round-robin onto match days, so 300 games on 20 days give 15 games a day.
        x.writeTextElement(WD::Sl::Spieltag, QString::number(s % g.spieltage + 1));
        x.writeTextElement(WD::Sl::Spielort, "1");
        x.writeTextElement(WD::Sl::Nichtanwesend1, "0");
        x.writeTextElement(WD::Sl::Nichtanwesend2, "0");
        x.writeEndElement();
    }
    x.writeEndElement();

    x.writeStartElement(WD::W::Kommissaere);
    kommissaer(x, 1, "Kommissär");
    kommissaer(x, 2, "Zeitnehmer");
    kommissaer(x, 3, "Schiedsrichter");
    kommissaer(x, 4, "Schiedsrichter");
    x.writeEndElement();

    x.writeStartElement(WD::W::Spieltage);
    // Match day t uses venue t % 10 + 1 and three officials numbered 10 + (3t + k) % 12, cycling
    // through 10 to 21; for example, t = 4 gives 10, 11 and 12.
    for (int t = 0; t < g.spieltage; ++t) {
        x.writeStartElement(WD::St::Satz);
        x.writeTextElement(WD::St::Tag, QString::number(t + 1));
        x.writeTextElement(WD::St::Ort, "1");
        x.writeTextElement(WD::St::Datum, "12.12.2026");
        halle(x, t % 10 + 1);
        x.writeTextElement(WD::St::Beginn, "08:00");
        x.writeTextElement(WD::St::Gruppe1, "A");
        x.writeTextElement(WD::St::Gruppe2, "B");
        x.writeTextElement(WD::St::Token, QStringLiteral("TOKEN-%1").arg(t + 1));
        x.writeTextElement(WD::St::Verantwortlich, "Turnierleitung");
        x.writeTextElement(WD::St::Bemerkungen, "");
        for (int k = 0; k < 3; ++k)
            kommissaer(x, 10 + (t * 3 + k) % 12, "Schiedsrichter");
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return bytes;
}

// Deletes every row of each listed table, in this order, so that each run imports into an empty
// competition part of the database.
void leeren(TIBDatabase& db)
{
    for (const char* t : {"wettbewerb_spielleiter", "tarvelspiel_spielleiter", "spiele", "spieltage", "mannschaften",
                          "wettbewerb", "spielleiter_spieltage", "vereine", "mannschaft_person", "person",
                          "austragungsorte"}) {
        TIBQuery q(db, QStringLiteral("delete from ") + t);
        q.ExecSQL();
    }
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int laeufe = 5;
    QString behalten;
    const QStringList a = app.arguments();
    // indexOf takes the first occurrence, and the value must follow it. laeufe is kept at least 1,
    // so the median below always has a value to index.
    if (const int i = a.indexOf("--laeufe"); i >= 0 && i + 1 < a.size())
        laeufe = std::max(1, a[i + 1].toInt());
    if (const int i = a.indexOf("--datei"); i >= 0 && i + 1 < a.size())
        behalten = a[i + 1];

    QTemporaryDir dir;
    const QString ordner = dir.path() + "/";
    const QString datei = ordner + "tarvelspiel.gdb";
    // The || chain stops at the first failed step: the server starts, the program's firebird
    // folder is linked into the test folder as "firebird", then the database is created there.
    if (!ausfuehren(Programmordner + "firebird/start", {}) ||
        !QFile::link(Programmordner + "firebird", ordner + "firebird") ||
        !ausfuehren(QStringLiteral(TARVEL_QUELLORDNER "/tools/neue-datenbank.sh"),
                    {Programmordner, datei, QStringLiteral(TARVEL_SQLORDNER)})) {
        std::fprintf(stderr, "Testordner nicht angelegt\n");
        return 1;
    }
    // The login is set field by field here, with the local password from datenbank.h.
    TIBDatabase db("Messung");
    db.DatabaseName = LokaleDatenbankAdresse(Programmordner, datei);
    db.UserName = "sysdba";
    db.Password = LokalesPasswort;
    try {
        db.Open();
    } catch (const TFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 1;
    }

    // The large tournament runs first and then one of half its size, so the per-100 figures of the
    // two can be compared.
    for (const Groesse& g : {Groesse{64, 6, 300, 20}, Groesse{32, 6, 150, 10}}) {
        const QString pfad = ordner + QStringLiteral("turnier_%1.xml").arg(g.mannschaften);
        const QByteArray inhalt = turnier(g);
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
        f.close();
        if (!behalten.isEmpty() && g.mannschaften == 64) {
            // The old file is removed first, because QFile::copy does not overwrite an existing
            // target.
            QFile::remove(behalten);
            QFile::copy(pfad, behalten);
        }
        std::vector<double> ms;
        // Only the import is timed, because emptying the tables runs before the timer starts.
        for (int l = 0; l < laeufe; ++l) {
            leeren(db);
            QElapsedTimer uhr;
            uhr.start();
            const TImportErgebnis e = TWettbewerbImport(db).Importieren(pfad, "Großes Hallenturnier");
            ms.push_back(uhr.nsecsElapsed() / 1e6);
            // The time is stored before the result is checked, and a failed import ends the
            // program with 1.
            if (!e.Ok()) {
                std::fprintf(stderr, "Import fehlgeschlagen: %s\n", qPrintable(e.Meldung));
                return 1;
            }
        }
        std::sort(ms.begin(), ms.end());
        // After sorting, index size/2 is the middle run: index 2 both for 5 runs and for 4 runs,
        // where it is the upper of the two middle values.
        const double p50 = ms[ms.size() / 2];
        const int spieler = g.mannschaften * g.sportler;
        // The per-100 figures scale the median linearly: p50 = 300 ms for 384 players gives 300 ×
        // 100 / 384 ≈ 78.1 ms per 100 players.
        std::printf("%d Mannschaften, %d Spieler, %d Spiele, %d Spieltage (%lld KiB): p50 %.1f ms (min %.1f, max %.1f, "
                    "%d Läufe); je 100 Spieler %.1f ms, je 100 Spiele %.1f ms\n",
                    g.mannschaften, spieler, g.spiele, g.spieltage, qint64(inhalt.size() / 1024), p50, ms.front(),
                    ms.back(), laeufe, p50 * 100.0 / spieler, p50 * 100.0 / g.spiele);
    }
    return 0;
}
