#pragma once
// The competition exchange file: its element tree (every name in file order, the one
// place that the writer and the reader share) and the reader.
//
// Document: XML 1.0, UTF-8, no namespaces. The writer puts every element of the lists
// below into every record, in list order, empty when the value is empty; the four
// containers are written also when empty. The reader takes every element child of a
// container as a record, whatever its name, and reads a missing element as empty text.
#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace Wettbewerbsdatei {

// ---------------------------------------------------------------- element tree
inline constexpr const char* Wurzel = "TarvelWettbewerb";

// Attributes of the root (the writer sets them in this order; the reader ignores them).
inline constexpr const char* AttributSchemaOrt = "xsi:noNamespaceSchemaLocation";
inline constexpr const char* AttributXsi = "xmlns:xsi";
inline constexpr const char* XsiNamensraum = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* SchemaDateiname = "tarvelwettbewerb.xsd";

// Children of the root.
namespace W {
inline constexpr const char* Hauptversion = "Hauptversion";
inline constexpr const char* Nebenversion = "Nebenversion";
inline constexpr const char* DatumZeit = "DatumZeit";
inline constexpr const char* Wettbewerbsdaten = "Wettbewerbsdaten";
inline constexpr const char* Mannschaften = "Mannschaften";
inline constexpr const char* Spiele = "Spiele";
inline constexpr const char* Kommissaere = "Kommissaere";
inline constexpr const char* Spieltage = "Spieltage";
inline constexpr std::array Elemente{Hauptversion, Nebenversion, DatumZeit, Wettbewerbsdaten,
                                        Mannschaften, Spiele, Kommissaere, Spieltage};
// Values the writer gives the version elements.
inline constexpr const char* HauptversionWert = "1";
inline constexpr const char* NebenversionWert = "2";
} // namespace W

// The competition: children of Wettbewerbsdaten.
namespace Wb {
inline constexpr const char* Wettbewerbsname = "Wettbewerbsname";
inline constexpr const char* DateinameLive = "DateinameLive";
inline constexpr const char* Code = "Code";
inline constexpr const char* Datum = "Datum";
inline constexpr const char* Beginn = "Beginn";
inline constexpr const char* Veranstalter = "Veranstalter";
inline constexpr const char* Ausrichter = "Ausrichter";
inline constexpr const char* Spielklasse = "Spielklasse";
inline constexpr const char* Art = "Art";
inline constexpr const char* Bemerkungen = "Bemerkungen";
inline constexpr const char* Verantwortlicher = "Verantwortlicher";
inline constexpr const char* Austragungsort = "Austragungsort";
// Read when present, never written (only the exchange server's files carry them).
inline constexpr const char* Verletzungszeit = "Verletzungszeit";
inline constexpr const char* Pausenzeit = "Pausenzeit";
inline constexpr const char* Spielzeit = "Spielzeit";
// What the writer writes, in this order.
inline constexpr std::array Elemente{Wettbewerbsname, DateinameLive, Code,        Datum,
                                        Beginn,          Veranstalter,  Ausrichter,  Spielklasse,
                                        Art,             Bemerkungen,   Verantwortlicher, Austragungsort};
inline constexpr std::array NurGelesen{Verletzungszeit, Pausenzeit, Spielzeit};
// Values of Art.
inline constexpr const char* ArtLiga = "Liga";
inline constexpr const char* ArtTurnier = "Turnier";
} // namespace Wb

// A hall: children of Austragungsort (in Wettbewerbsdaten and in every Spieltag).
namespace Ao {
inline constexpr const char* Hallenname = "Hallenname";
inline constexpr const char* Strasse = "Strasse";
inline constexpr const char* PLZ = "PLZ";
inline constexpr const char* Ort = "Ort";
inline constexpr const char* TelNr = "TelNr";
inline constexpr const char* Verein = "Verein";
inline constexpr std::array Elemente{Hallenname, Strasse, PLZ, Ort, TelNr, Verein};
} // namespace Ao

// A team: record Mannschaft under Mannschaften.
namespace Ms {
inline constexpr const char* Satz = "Mannschaft";
inline constexpr const char* Mannschaftsname = "Mannschaftsname";
inline constexpr const char* Verein = "Verein";
inline constexpr const char* LV = "LV";
inline constexpr const char* Gesetzt = "Gesetzt";
inline constexpr const char* Ausserkonkurrenz = "Ausserkonkurrenz";
inline constexpr const char* Spielt = "Spielt";
inline constexpr const char* Sportler = "Sportler"; // zero or more, after the other children
inline constexpr std::array Elemente{Mannschaftsname, Verein, LV, Gesetzt, Ausserkonkurrenz, Spielt};
inline constexpr const char* SpieltWert = "0";
} // namespace Ms

// A player: record Sportler inside a Mannschaft.
namespace Sp {
inline constexpr const char* Nachname = "Nachname";
inline constexpr const char* Vorname = "Vorname";
inline constexpr const char* Gebdat = "Gebdat";
inline constexpr const char* Strasse = "Strasse";
inline constexpr const char* PLZ = "PLZ";
inline constexpr const char* LKZ = "LKZ";
inline constexpr const char* Ort = "Ort";
inline constexpr const char* Telefon = "Telefon";
inline constexpr const char* Fax = "Fax";
inline constexpr const char* Mobil = "Mobil";
inline constexpr const char* EMail = "EMail";
inline constexpr const char* KRLizenz = "KRLizenz";
inline constexpr const char* UCIId = "UCI-Id";
inline constexpr const char* IstKampfrichter = "IstKampfrichter";
inline constexpr const char* IstSportler = "IstSportler";
inline constexpr const char* Art = "Art";
inline constexpr const char* IstVereinsAdresse = "IstVereinsAdresse";
inline constexpr const char* IstStaffelleiter = "IstStaffelleiter";
inline constexpr const char* BDRLizenz = "BDRLizenz";
inline constexpr std::array Elemente{Nachname, Vorname,  Gebdat,   Strasse,         PLZ,
                                        LKZ,      Ort,      Telefon,  Fax,             Mobil,
                                        EMail,    KRLizenz, UCIId,    IstKampfrichter, IstSportler,
                                        Art,      IstVereinsAdresse, IstStaffelleiter, BDRLizenz};
// Column of table person for each element, in the same order (UCI-Id goes to splizenz).
inline constexpr std::array Spalten{"name",     "vorname",  "gebdat",   "strasse",         "plz",
                                    "lkz",      "ort",      "telefon",  "fax",             "mobil",
                                    "email",    "krlizenz", "splizenz", "istkampfrichter", "istsportler",
                                    "art",      "istvereinsadresse", "iststaffelleiter", "bdrlizenz"};
static_assert(Elemente.size() == Spalten.size());
} // namespace Sp

// A game: record Spiel under Spiele.
namespace Sl {
inline constexpr const char* Satz = "Spiel";
inline constexpr const char* Spielname = "Spielname";
inline constexpr const char* Reihenfolge = "Reihenfolge";
inline constexpr const char* Mannschaft1 = "Mannschaft1";
inline constexpr const char* Mannschaft2 = "Mannschaft2";
inline constexpr const char* Tore1 = "Tore1";
inline constexpr const char* Tore2 = "Tore2";
inline constexpr const char* Gespielt = "Gespielt";
inline constexpr const char* Art = "Art";
inline constexpr const char* Spieltag = "Spieltag";
inline constexpr const char* Spielort = "Spielort"; // column spieltag2
inline constexpr const char* Nichtanwesend1 = "Nichtanwesend1";
inline constexpr const char* Nichtanwesend2 = "Nichtanwesend2";
inline constexpr std::array Elemente{Spielname, Reihenfolge, Mannschaft1, Mannschaft2, Tore1, Tore2,
                                        Gespielt,  Art,          Spieltag,    Spielort,    Nichtanwesend1,
                                        Nichtanwesend2};
} // namespace Sl

// An official: record Kommissaer under Kommissaere and inside a Spieltag.
namespace Ko {
inline constexpr const char* Satz = "Kommissaer";
inline constexpr const char* Nachname = "Nachname";
inline constexpr const char* Vorname = "Vorname";
inline constexpr const char* Eingesetzt = "Eingesetzt"; // typ of table kommissaer
inline constexpr std::array Elemente{Nachname, Vorname, Eingesetzt};
} // namespace Ko

// A match day: record Spieltag under Spieltage.
namespace St {
inline constexpr const char* Satz = "Spieltag";
inline constexpr const char* Tag = "Tag";  // column spieltag
inline constexpr const char* Ort = "Ort";  // column spieltag2
inline constexpr const char* Datum = "Datum";
inline constexpr const char* Austragungsort = "Austragungsort";
inline constexpr const char* Beginn = "Beginn";
inline constexpr const char* Gruppe1 = "Gruppe1";
inline constexpr const char* Gruppe2 = "Gruppe2";
inline constexpr const char* Token = "Token";
inline constexpr const char* Verantwortlich = "Verantwortlich";
inline constexpr const char* Bemerkungen = "Bemerkungen";
inline constexpr const char* Kommissaer = "Kommissaer"; // zero or more, after the other children
inline constexpr std::array Elemente{Tag,     Ort,     Datum, Austragungsort, Beginn,
                                        Gruppe1, Gruppe2, Token, Verantwortlich, Bemerkungen};
} // namespace St

// ---------------------------------------------------------------- reader
class TDokument;

// One element of a loaded document. A default-constructed element stands for a missing
// one: its text is empty and it has no children.
class TElement {
public:
    TElement() = default;

    bool Vorhanden() const { return m_knoten != nullptr; }
    // Qualified name as it stands in the file ("prefix:name" when it has a prefix).
    QString Name() const;
    // All text inside the element, unchanged (no trimming).
    QString Text() const;
    // The first child element of that exact name; a missing element when there is none.
    TElement Kind(const char* name) const;
    // Text of the first child element of that exact name; empty when there is none.
    QString Text(const char* name) const { return Kind(name).Text(); }
    // Every child element in document order (text, comments and the like do not count).
    QList<TElement> Kinder() const;
    // The child elements of that exact name in document order.
    QList<TElement> Kinder(const char* name) const;

private:
    friend class TDokument;
    explicit TElement(void* knoten) : m_knoten(knoten) {}
    void* m_knoten = nullptr; // xmlNode
};

// A competition exchange file read into memory. Nothing outside the file is taken: no
// external entities, no document type declaration (a file with one is refused), no
// network. A file that is not well-formed, or whose bytes do not fit its declared
// encoding (UTF-8 when it declares none), is refused.
class TDokument {
public:
    TDokument();
    ~TDokument();
    TDokument(const TDokument&) = delete;
    TDokument& operator=(const TDokument&) = delete;

    // Reads a file. False with Fehler() set when it cannot be read or parsed.
    bool Laden(const QString& dateiname);
    // Reads a document from memory (the same rules).
    bool LadenAusSpeicher(const QByteArray& daten);

    const QString& Fehler() const { return m_fehler; }
    // The root element (missing when nothing is loaded).
    TElement Wurzel() const;
    // The root carries the exchange file's name, compared exactly.
    bool IstWettbewerbsdatei() const;

private:
    struct Daten;
    std::unique_ptr<Daten> m_daten;
    QString m_fehler;
};

} // namespace Wettbewerbsdatei
