/*
 * Turns the texts of layout rows into the values the scoreboard shows, and does the font and clock
 * arithmetic. Colour and number reading both rest on ganzzahl. FarbeLesen tries colour names
 * first, then system colour names, then a number that is either a plain 0x00BBGGRR value or a
 * system colour index. Every position, size and font height is clamped to the monitor before it
 * leaves here. TLayout keeps its rows in a vector, with a hash from name to the position of the
 * first row of that name.
 */
#include "anzeigelayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Glimmtafel {

namespace {

// A colour value as the layout stores it: 0x00BBGGRR.
QColor ausBgr(uint32_t wert)
{
    // The low byte is red: 0x0000FF gives red 255, green 0 and blue 0.
    return QColor(int(wert & 0xFF), int((wert >> 8) & 0xFF), int((wert >> 16) & 0xFF));
}

struct TFarbname {
    const char* name;
    uint32_t bgr;
};

// The usual colour names, with their values as 0x00BBGGRR.
constexpr TFarbname Farbnamen[] = {
    {"clBlack", 0x000000},     {"clMaroon", 0x000080},   {"clGreen", 0x008000},
    {"clOlive", 0x008080},     {"clNavy", 0x800000},     {"clPurple", 0x800080},
    {"clTeal", 0x808000},      {"clGray", 0x808080},     {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},       {"clLime", 0x00FF00},     {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF},  {"clAqua", 0xFFFF00},
    {"clLtGray", 0xC0C0C0},    {"clDkGray", 0x808080},   {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
};

// System colours by their index (value 0xFF0000nn), in the standard appearance.
struct TSystemfarbe {
    const char* name;
    // The low byte of a number 0xFF0000nn. FarbeLesen looks colours up by this value and by name,
    // and an index not in the table gives no colour.
    int index;
    uint32_t bgr;
};
constexpr TSystemfarbe Systemfarben[] = {
    {"clBackground", 1, 0x000000},   {"clMenu", 4, 0xF0F0F0},        {"clWindow", 5, 0xFFFFFF},
    {"clMenuText", 7, 0x000000},     {"clWindowText", 8, 0x000000},  {"clHighlight", 13, 0xD77800},
    {"clHighlightText", 14, 0xFFFFFF}, {"clBtnFace", 15, 0xF0F0F0},  {"clGrayText", 17, 0x6D6D6D},
    {"clBtnText", 18, 0x000000},     {"clInfoText", 23, 0x000000},   {"clInfoBk", 24, 0xE1FFFF},
};

// A whole number as the layout writes it: decimal with an optional sign, or hexadecimal
// after "$" or "0x"; it must fit 32 bits.
std::optional<qint64> ganzzahl(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    qint64 wert = 0;
    // The hex prefix may be "$" or "0x" in either letter case.
    const bool hex = t.startsWith(QLatin1Char('$')) || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    if (hex) {
        const QString ziffern = t.mid(t.startsWith(QLatin1Char('$')) ? 1 : 2);
        // At most 8 digits, so toUInt always fits 32 bits. "$123456789" is refused.
        if (ziffern.isEmpty() || ziffern.size() > 8)
            return std::nullopt;
        // Each character must be an ASCII hex digit, so signs, blanks or other digits inside are
        // refused before conversion. isxdigit only sees values below 128.
        for (const QChar c : ziffern)
            if (!(c.unicode() < 128 && std::isxdigit(c.unicode())))
                return std::nullopt;
        wert = qint64(ziffern.toUInt(&ok, 16));
        // Example: "$80000000" is 2147483648 - 4294967296 = -2147483648.
        if (ok && wert > 0x7FFFFFFF)
            wert -= 0x100000000LL; // "$FFFFFFFF" is -1, as a 32-bit integer
    } else {
        // Only ASCII digits, with a sign allowed only in the first place. A lone "+" or "-" passes
        // this loop but fails in toLongLong.
        for (qsizetype i = 0; i < t.size(); ++i)
            if (!(t[i].isDigit() && t[i].unicode() < 128) && !(i == 0 && (t[i] == '-' || t[i] == '+')))
                return std::nullopt;
        wert = t.toLongLong(&ok, 10);
        // Decimal must fit int32: "2147483648" is refused, while the same bits as "$80000000" are
        // accepted.
        if (ok && (wert < INT32_MIN || wert > INT32_MAX))
            return std::nullopt;
    }
    if (!ok)
        return std::nullopt;
    // Always within the int32 range, so the int casts of the callers lose nothing.
    return wert;
}

} // namespace

// ---- Colours ------------------------------------------------------------------------

std::optional<QColor> FarbeLesen(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const TFarbname& f : Farbnamen)
        if (t.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return ausBgr(f.bgr);
    for (const TSystemfarbe& f : Systemfarben)
        if (t.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return ausBgr(f.bgr);
    const std::optional<qint64> zahl = ganzzahl(t);
    if (!zahl)
        return std::nullopt;
    // Negative numbers wrap here. "-1" becomes 0xFFFFFFFF, which is neither a plain colour nor of
    // the form 0xFF0000nn, so it gives no colour.
    const uint32_t wert = uint32_t(*zahl);
    if (wert <= 0xFFFFFF)
        return ausBgr(wert);
    // System colour by index: "$FF00000F" gives index 15, shown as 0xF0F0F0.
    if ((wert & 0xFFFFFF00u) == 0xFF000000u) {
        const int index = int(wert & 0xFF);
        for (const TSystemfarbe& f : Systemfarben)
            if (f.index == index)
                return ausBgr(f.bgr);
    }
    return std::nullopt; // "no colour", "default colour" and the like have no colour to show
}

QColor FarbeOder(const QString& text, const QColor& standard)
{
    return FarbeLesen(text).value_or(standard);
}

// ---- Numbers ------------------------------------------------------------------------

bool IstZahl(const QString& text)
{
    // Same rules as ZahlOder, so where IstZahl is true, ZahlOder never falls back to its default.
    return ganzzahl(text).has_value();
}

int ZahlOder(const QString& text, int standard)
{
    const std::optional<qint64> zahl = ganzzahl(text);
    return zahl ? int(*zahl) : standard;
}

// ---- The monitor --------------------------------------------------------------------

int LinksBegrenzt(qint64 links)
{
    // Clamped as 64-bit before narrowing: 5000 gives 1920 and -3000 gives -1920.
    return int(std::clamp<qint64>(links, -MonitorBreite, MonitorBreite));
}

int ObenBegrenzt(qint64 oben)
{
    return int(std::clamp<qint64>(oben, -MonitorHoehe, MonitorHoehe));
}

int BreiteBegrenzt(qint64 breite)
{
    // Negative widths become 0, and the largest is 3840.
    return int(std::clamp<qint64>(breite, 0, 2 * MonitorBreite));
}

int HoeheBegrenzt(qint64 hoehe)
{
    return int(std::clamp<qint64>(hoehe, 0, 2 * MonitorHoehe));
}

int SchriftHoeheBegrenzt(qint64 wert)
{
    // Symmetric, because the sign carries the meaning of the height.
    return int(std::clamp<qint64>(wert, -MonitorHoehe, MonitorHoehe));
}

// ---- Layout rows --------------------------------------------------------------------

void TLayout::Leeren()
{
    // Cleared together, because the index holds positions in the vector.
    m_zeilen.clear();
    m_index.clear();
}

void TLayout::Hinzufuegen(const TLayoutZeile& zeile)
{
    m_zeilen.append(zeile);
    // The stored position is size - 1 after the append. Only the first row of a name gets an index
    // entry.
    if (!m_index.contains(zeile.name))
        m_index.insert(zeile.name, m_zeilen.size() - 1);
}

const TLayoutZeile* TLayout::Finden(const QString& name) const
{
    const auto it = m_index.constFind(name);
    // The pointer points into m_zeilen. A later Hinzufuegen may reallocate the vector and Leeren
    // empties it, so the pointer must not be kept past either.
    return it == m_index.constEnd() ? nullptr : &m_zeilen[*it];
}

bool LautZeileSichtbar(const TLayoutZeile& zeile)
{
    return !zeile.sichtbar.isEmpty() && zeile.sichtbar != QLatin1String("0");
}

bool DurchEntscheidungsspielAusgeblendet(const TLayoutZeile& zeile, const TSpielLage& lage)
{
    // An empty hide flag of the game row also counts as not "n".
    return lage.spielZeile && lage.spielAusblenden != QLatin1String("n") &&
           zeile.ausblenden != QLatin1String("0");
}

TTextFeldWerte TextFeldWerte(const TLayoutZeile& zeile, const TSpielLage& lage, bool blitztabelle)
{
    TTextFeldWerte w;
    w.sichtbar = LautZeileSichtbar(zeile) && !DurchEntscheidungsspielAusgeblendet(zeile, lage);
    // The standings colour only applies when the caller asks for it and the option is "1". Its
    // default is red; otherwise the default is black.
    if (blitztabelle && lage.optionBlitztabelle == QLatin1String("1"))
        w.farbe = FarbeOder(zeile.farbeblitztabelle, QColor(255, 0, 0));
    else
        w.farbe = FarbeOder(zeile.farbe, QColor(0, 0, 0));
    w.ort = QPoint(LinksBegrenzt(ZahlOder(zeile.links, 20)), ObenBegrenzt(ZahlOder(zeile.oben, 20)));
    // Width and alignment are set only when the width is a number. An alignment other than "0",
    // "1" or "2" stays unset.
    if (IstZahl(zeile.breite)) {
        w.breite = BreiteBegrenzt(ZahlOder(zeile.breite, 0));
        if (zeile.ausrichtung == QLatin1String("0"))
            w.ausrichtung = Qt::AlignLeft;
        else if (zeile.ausrichtung == QLatin1String("1"))
            w.ausrichtung = Qt::AlignHCenter;
        else if (zeile.ausrichtung == QLatin1String("2"))
            w.ausrichtung = Qt::AlignRight;
    }
    w.hoehe = HoeheBegrenzt(ZahlOder(zeile.hoehe, 20));
    // The layout size is negated: "12" becomes -12, a character height of 12 px. Anything that is
    // not a number gives 20, a cell height.
    w.schrift.wert = IstZahl(zeile.groesse) ? SchriftHoeheBegrenzt(-qint64(ZahlOder(zeile.groesse, 0))) : 20;
    // A blank text leaves the label's text alone. A non-blank text is taken untrimmed.
    if (!zeile.text.trimmed().isEmpty())
        w.text = zeile.text;
    return w;
}

TBildWerte BildWerte(const TLayoutZeile& zeile, const TSpielLage* lage)
{
    TBildWerte w;
    // Without lage (fixed pictures) only the row's own flag decides.
    w.sichtbar = LautZeileSichtbar(zeile) && !(lage && DurchEntscheidungsspielAusgeblendet(zeile, *lage));
    w.rechteck = QRect(LinksBegrenzt(ZahlOder(zeile.links, 20)), ObenBegrenzt(ZahlOder(zeile.oben, 20)),
                       BreiteBegrenzt(ZahlOder(zeile.breite, 100)), HoeheBegrenzt(ZahlOder(zeile.hoehe, 100)));
    return w;
}

TBildWerte TeamLogoWerte(const TLayoutZeile* zeile)
{
    TBildWerte w;
    // Only exactly "1" shows a team logo, unlike LautZeileSichtbar, which also shows "2".
    if (!zeile || zeile->sichtbar != QLatin1String("1"))
        return w;
    w.sichtbar = true;
    w.rechteck = QRect(LinksBegrenzt(ZahlOder(zeile->links, 1)), ObenBegrenzt(ZahlOder(zeile->oben, 1)),
                       BreiteBegrenzt(ZahlOder(zeile->breite, 10)), HoeheBegrenzt(ZahlOder(zeile->hoehe, 10)));
    return w;
}

TLogoQuelle LogoQuelle(const QString& lvinbild, bool vereinsbildDa, bool lvBildDa)
{
    if (lvinbild == QLatin1String("0") && vereinsbildDa)
        return TLogoQuelle::Verein;
    if (lvinbild == QLatin1String("1") && lvBildDa)
        return TLogoQuelle::Landesverband;
    return TLogoQuelle::Keine;
}

// ---- Fonts --------------------------------------------------------------------------

QFont AnzeigeSchrift(TSchriftHoehe hoehe)
{
    QFont f(QStringLiteral("Arial Narrow"));
    f.setBold(true);
    f.setPixelSize(SchriftPixel(hoehe));
    return f;
}

int SchriftPixel(TSchriftHoehe hoehe)
{
    // Clamped again, since the height may come from somewhere other than TextFeldWerte.
    const int wert = SchriftHoeheBegrenzt(hoehe.wert);
    if (wert < 0)
        return -wert;
    if (wert == 0)
        return 11; // no height given: the usual small type
    // A cell height: the character height is the part without the internal leading.
    return std::max(1, int(std::lround(wert / ArialZelle)));
}

int GrundlinieAbstand(int pixel)
{
    // Example: 18 px gives lround(16.29) = 16.
    return int(std::lround(pixel * ArialAufstieg));
}

int ZellenHoehe(int pixel)
{
    // Example: 18 px gives lround(20.11) = 20.
    return int(std::lround(pixel * ArialZelle));
}

int PunktAusPixel(int pixel)
{
    // Example: 12 px is 9 pt, and 16 pt is lround(21.33) = 21 px.
    return int(std::lround(pixel * 72.0 / 96.0));
}

int PixelAusPunkt(int punkt)
{
    return int(std::lround(punkt * 96.0 / 72.0));
}

int PassendeGroesse(int startPunkte, int breite, const std::function<int(int)>& textBreite)
{
    int groesse = startPunkte;
    // Steps down by one point and measures once per step. A start of 6 or less is returned
    // unmeasured, and 6 is returned even when the text is still too wide.
    while (groesse > 6 && textBreite(groesse) > breite)
        --groesse;
    return groesse;
}

// ---- Clock --------------------------------------------------------------------------

QString ZeitText(int minuten, int sekunden)
{
    // Example: (7, 5) gives "7:05".
    return QString::number(minuten) + QLatin1Char(':') + QStringLiteral("%1").arg(sekunden, 2, 10, QLatin1Char('0'));
}

TRestzeit Restzeit(uint32_t laenge, uint32_t start, uint32_t jetzt)
{
    TRestzeit r;
    // Elapsed time modulo 2^32: right across a wrap of the tick counter.
    const uint32_t vergangen = jetzt - start;
    if (vergangen >= laenge) {
        r.abgelaufen = true;
        return r;
    }
    const uint32_t rest = laenge - vergangen;
    // The modulo by 3600000 drops whole hours, so minutes stay 0–59. Example: 3,725,000 ms gives
    // 2:05. Seconds are truncated, so 1500 ms gives 0:01.
    r.minuten = int((rest % 86400000u % 3600000u) / 60000u);
    r.sekunden = int((rest % 86400000u % 3600000u % 60000u) / 1000u);
    return r;
}

uint32_t Countdownlaenge(int minuten, int sekunden)
{
    // Computed in 64 bits so large minute counts cannot overflow. Example: (-1, 30) is -30000 ms,
    // clamped to 0.
    const qint64 ms = qint64(minuten) * 60000 + qint64(sekunden) * 1000;
    return uint32_t(std::clamp<qint64>(ms, 0, UINT32_MAX));
}

} // namespace Glimmtafel
