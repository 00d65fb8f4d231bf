#pragma once
// The live document: the match day's competition, active teams and games as one XML
// document (root "TarvelSpiel") for the federation's live ticker. Reading the database and
// building the text are apart, so the building can be checked without a database.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class TIBDatabase;

// One game as stored; NULL reads as empty text.
struct TLiveSpiel {
    QString Reihenfolge;
    QString Mannschaft1;
    QString Mannschaft2;
    QString Tore1;
    QString Tore2;
    QString Nichtanwesend1;
    QString Nichtanwesend2;
    QString Gespielt;
    QString Art;
    QString Spielname;
};

struct TLiveDaten {
    QString Wettbewerbsname;      // as stored, not trimmed
    QStringList Mannschaften;     // names of the active teams as stored, in database order
    QVector<TLiveSpiel> Spiele;   // every game, in order of reihenfolge
};

namespace LiveDokument {

// The schema the document names; it is never fetched.
inline constexpr const char* SchemaOrt = "https://www.pedalwelt.de/tarvelspiel.xsd";
inline constexpr const char* XsiNamensraum = "http://www.w3.org/2001/XMLSchema-instance";

// "2026-03-07T14:05:09.042Z": the local clock time as it stands, with the letter Z and no
// conversion (the receiver relies on this form).
QString DatumZeit(const QDateTime& lokal);

// The document's UTF-8 text. With upload mode "2", a game whose played flag is the running
// mark "1" or "2" marks its two teams as playing; a later game's mark wins.
QByteArray Erzeugen(const TLiveDaten& daten, const QString& modus, const QDateTime& jetzt);

// Reads the competition's name (joined with its discipline, as the game screen reads
// it), the active teams and all games of the local database.
TLiveDaten Lesen(TIBDatabase& db, const QString& wettbewerb);

// The live document of the competition as it stands in the database: read, then built.
// Needs nothing but the competition's key; the game screen and the main window both send it.
QByteArray Standard(TIBDatabase& db, const QString& wettbewerb, const QString& modus, const QDateTime& jetzt);

} // namespace LiveDokument
