// Export and validation of a large tournament (64 teams with 6 players each, 300 games,
// 20 match days): the writer against the build's private server, then the validation
// against the exchange file's schema, as the upload does before it sends the file.
//
//   export_zeit [--laeufe N]
//
// A new database is created in a temporary folder and the tournament imported into it
// once; then each run exports it into a file and validates that file.
#include "datenbank.h"
#include "grossturnier.h"
#include "schemapruefung.h"
#include "wettbewerbexport.h"
#include "wettbewerbimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// Returns the compile-time program folder with a trailing slash, so callers can append
// "firebird/start" directly.
QString programmordner() { return QStringLiteral(TARVEL_PROGRAMMORDNER "/"); }

// Sorts its own copy, so the caller's vector keeps its order, then rounds anteil × (n − 1) to the
// nearest index: with 10 values, 0.5 gives 4.5 + 0.5 = 5 (the sixth smallest) and 1.0 gives index
// 9, the maximum. It needs at least one value, which main's loop ensures because laeufe is at
// least 1.
double p(std::vector<double> werte, double anteil)
{
    std::sort(werte.begin(), werte.end());
    const size_t i = std::min(werte.size() - 1, size_t(anteil * double(werte.size() - 1) + 0.5));
    return werte[i];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int laeufe = 10;
    // The loop stops one before the end, so argv[i + 1] exists; a later "--laeufe" wins, and a
    // non-number reads as 0, which max raises to 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--laeufe")
            laeufe = std::max(1, QByteArray(argv[i + 1]).toInt());

    // The server must run before the database is created; any nonzero exit status counts as
    // failure.
    if (QProcess::execute(programmordner() + "firebird/start", {}) != 0) {
        std::fprintf(stderr, "Der Datenbankserver startet nicht.\n");
        return 2;
    }
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("tarvelspiel.gdb");
    if (QProcess::execute(QStringLiteral(TARVEL_QUELLORDNER "/tools/neue-datenbank.sh"),
                          {programmordner(), datei, QStringLiteral(TARVEL_SQLORDNER)}) != 0) {
        std::fprintf(stderr, "Die Datenbank lässt sich nicht anlegen.\n");
        return 2;
    }
    // The schema is read once, before the runs, so the timings hold no schema file reading.
    QFile schemaDatei(QStringLiteral(TARVEL_QUELLORDNER "/db/tarvelwettbewerb.xsd"));
    if (!schemaDatei.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray schema = schemaDatei.readAll();

    try {
        TIBDatabase db(QStringLiteral("Messung"));
        LokalAnmelden(db, LokaleDatenbankAdresse(programmordner(), datei));
        db.Open();

        // The block closes the file before the import reads it.
        const QString quelle = ordner.filePath("gross.xml");
        {
            QFile f(quelle);
            f.open(QIODevice::WriteOnly);
            f.write(Grossturnier::Datei());
        }
        const TImportErgebnis imp = TWettbewerbImport(db).Importieren(quelle, QStringLiteral("Großes Turnier"));
        if (!imp.Ok()) {
            std::fprintf(stderr, "Import: %s\n", qPrintable(imp.Meldung));
            return 2;
        }

        const QString ziel = ordner.filePath("exportspielergebnisse.xml");
        std::vector<double> export_, pruefung, zusammen;
        qint64 groesse = 0;
        // One timer spans each run: e is read after the export and g after reading back and
        // validating, so the validation time is g − e and includes the read (e = 120, g = 180
        // gives 60 ms).
        for (int i = 0; i < laeufe; ++i) {
            QElapsedTimer t;
            t.start();
            TWettbewerbExport(db).Schreiben(ziel, imp.WettbewerbId, QStringLiteral("Turnierleitung"),
                                            QStringLiteral("https://austausch.example/tarvelwettbewerb.xsd"));
            const double e = double(t.nsecsElapsed()) / 1e6;
            QFile f(ziel);
            f.open(QIODevice::ReadOnly);
            const QByteArray xml = f.readAll();
            groesse = xml.size();
            const SchemaPruefung::Befund b = SchemaPruefung::Pruefen(xml, schema);
            const double g = double(t.nsecsElapsed()) / 1e6;
            // An invalid file ends the program with 2, and no times are printed.
            if (!b.Gueltig()) {
                std::fprintf(stderr, "ungültig: %s\n", qPrintable(b.Meldung));
                return 2;
            }
            export_.push_back(e);
            pruefung.push_back(g - e);
            zusammen.push_back(g);
        }
        // The counts in this heading are fixed text; groesse is the size of the last run's file.
        std::printf("Export und Validierung: 64 Mannschaften, 384 Sportler, 300 Spiele, 20 Spieltage; "
                    "%lld Bytes; %d Läufe\n",
                    static_cast<long long>(groesse), laeufe);
        std::printf("  Export      p50 %7.1f ms   max %7.1f ms\n", p(export_, 0.5), p(export_, 1.0));
        std::printf("  Validierung p50 %7.1f ms   max %7.1f ms\n", p(pruefung, 0.5), p(pruefung, 1.0));
        std::printf("  zusammen    p50 %7.1f ms   max %7.1f ms   (Ziel: unter 500 ms)\n", p(zusammen, 0.5),
                    p(zusammen, 1.0));
    } catch (const TFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 2;
    }
    return 0;
}
