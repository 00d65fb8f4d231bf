#pragma once
// The scoreboard's rules that need no window: colour texts, layout rows and what they make
// of a control, the hide rule of decision games, the clock arithmetic, the fitting of the
// short names and the order of the standings. The scoreboard window only applies the
// results to its controls.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>

namespace Glimmtafel {

// ---- Colours ------------------------------------------------------------------------

// A colour text of the layout: a colour name ("clBlack", "clRed", "clWhite" ..., letter case
// ignored) or an integer, decimal or hexadecimal with a leading "$" (or "0x"), read as
// 0x00BBGGRR. Empty or unreadable: none.
std::optional<QColor> FarbeLesen(const QString& text);
// The colour of a text, or the default when it is empty or unreadable.
QColor FarbeOder(const QString& text, const QColor& standard);

// ---- Numbers ------------------------------------------------------------------------

// A whole number of a layout column; empty or not a number: the default.
int ZahlOder(const QString& text, int standard);
// A text that holds a whole number (blanks around it allowed).
bool IstZahl(const QString& text);

// ---- The monitor --------------------------------------------------------------------

// The scoreboard's monitor. Every position, size and font height of a layout row is held
// to what this monitor can show before it reaches a control, the text engine or the
// painter: left and top edges within one monitor width and height either side of the
// origin, widths and heights up to two of them (enough to reach across the monitor from
// the farthest left or top edge), character and cell heights up to the monitor height.
inline constexpr int MonitorBreite = 1920;
inline constexpr int MonitorHoehe = 1080;
int LinksBegrenzt(qint64 links);
int ObenBegrenzt(qint64 oben);
int BreiteBegrenzt(qint64 breite);
int HoeheBegrenzt(qint64 hoehe);
// A layout font height (negative: character height, positive: cell height).
int SchriftHoeheBegrenzt(qint64 wert);

// ---- Layout rows --------------------------------------------------------------------

struct TLayoutZeile {
    QString name;
    QString links, oben, breite, hoehe;
    QString farbe, farbeblitztabelle;
    QString groesse, sichtbar, ausblenden, ausrichtung, text;
    QByteArray bildblob;
    bool bildNull = true;
};

// The layout rows of one opening of the scoreboard, looked up by their exact name.
class TLayout {
public:
    void Leeren();
    // Rows in the order read; a later row of a name already present is kept but not found.
    void Hinzufuegen(const TLayoutZeile& zeile);
    const TLayoutZeile* Finden(const QString& name) const;
    int Anzahl() const { return m_zeilen.size(); }
    const QVector<TLayoutZeile>& Zeilen() const { return m_zeilen; }

private:
    QVector<TLayoutZeile> m_zeilen;
    QHash<QString, int> m_index;
};

// What the decision-game rule needs to know of the moment: the game row as last read and
// the option "blitztabelle".
struct TSpielLage {
    bool spielZeile = false;        // a game row is on display
    QString spielAusblenden;        // its hide flag ("j" for decision games)
    QString optionBlitztabelle;     // "1": highlighted standings rows get their own colour
};

// Hidden by the decision-game rule: a game row is on display whose hide flag is not "n",
// and the element's own "ausblenden" is not "0".
bool DurchEntscheidungsspielAusgeblendet(const TLayoutZeile& zeile, const TSpielLage& lage);
// Shown by its row alone: "sichtbar" neither empty nor "0".
bool LautZeileSichtbar(const TLayoutZeile& zeile);

// Font height as the layout means it: negative is the character height in pixels (without
// internal leading), positive the cell height (with it).
struct TSchriftHoehe {
    int wert = 20;
};

// A label (and, without alignment, font and text, the bar) styled by its row.
struct TTextFeldWerte {
    bool sichtbar = false;
    QColor farbe;
    QPoint ort;
    std::optional<int> breite;                 // none: the label sizes itself to its text
    int hoehe = 20;
    TSchriftHoehe schrift;
    std::optional<Qt::Alignment> ausrichtung;  // none: alignment unchanged
    std::optional<QString> text;               // none: text unchanged
};
TTextFeldWerte TextFeldWerte(const TLayoutZeile& zeile, const TSpielLage& lage, bool blitztabelle);

// A picture styled by its row: fixed pictures without, standings logos with the
// decision-game rule; width and height 100 when empty.
struct TBildWerte {
    bool sichtbar = false;
    QRect rechteck;
};
TBildWerte BildWerte(const TLayoutZeile& zeile, const TSpielLage* lage);

// Team logos: shown only with "sichtbar" exactly "1"; left and top 1, width and height 10
// when empty.
TBildWerte TeamLogoWerte(const TLayoutZeile* zeile);

// Which stored picture a team shows: the club's with option "lvinbild" "0", the regional
// association's with "1", none otherwise or when that one is missing.
enum class TLogoQuelle { Keine, Verein, Landesverband };
TLogoQuelle LogoQuelle(const QString& lvinbild, bool vereinsbildDa, bool lvBildDa);

// ---- Fonts --------------------------------------------------------------------------

// The layouts are made for the metrics of "Arial Narrow": above the baseline 1854, below
// it 434 of 2048 units of the character height. Where another font stands in for it, the
// labels keep these proportions, so that a layout looks the same everywhere.
inline constexpr double ArialAufstieg = 1854.0 / 2048.0;
inline constexpr double ArialZelle = (1854.0 + 434.0) / 2048.0;
int GrundlinieAbstand(int pixel); // from the top of the cell to the baseline
int ZellenHoehe(int pixel);

// Pixel size (character height) of "Arial Narrow" bold that gives the layout's font height.
int SchriftPixel(TSchriftHoehe hoehe);
QFont AnzeigeSchrift(TSchriftHoehe hoehe);
// Points and pixels at 96 dots per inch, as the layout's font sizes are meant.
int PunktAusPixel(int pixel);
int PixelAusPunkt(int punkt);

// The point size at which a text fits a width: from start down to 6 at the lowest; breite
// measures the text at a point size.
int PassendeGroesse(int startPunkte, int breite, const std::function<int(int punkte)>& textBreite);

// ---- Clock --------------------------------------------------------------------------

// "7:05", "12:30", "0:00": minutes unpadded, seconds with two digits.
QString ZeitText(int minuten, int sekunden);

struct TRestzeit {
    bool abgelaufen = false;
    int minuten = 0;
    int sekunden = 0;
};
// Remaining time of a countdown of laenge ms started at tick start, at tick jetzt. The
// ticks are 32-bit and may wrap; a tick after the end gives "abgelaufen", never a wrapped
// huge remainder.
TRestzeit Restzeit(uint32_t laenge, uint32_t start, uint32_t jetzt);
// Length of the countdown that starts at the time shown: minutes and seconds in ms,
// never negative.
uint32_t Countdownlaenge(int minuten, int sekunden);

// ---- Standings ----------------------------------------------------------------------

struct TTabellenZeile {
    int platz = 0;
    int punkte1 = 0;
    int tore1 = 0;
    int tordifferenz = 0;
    int anzspiele = 0;
    QString name;
    QString mannschaftenId;
    QByteArray grafikblob;
    bool grafikNull = true;
    QByteArray bildblob;
    bool bildNull = true;
};
// The standings show the first eight rows of the standings query, in its order; which
// teams are ranked and in which order is the query's rule alone.
inline constexpr int TabellenZeilenMax = 8;

} // namespace Glimmtafel
