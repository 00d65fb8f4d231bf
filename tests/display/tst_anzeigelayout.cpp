// The scoreboard's rules without a window: colour texts, layout rows, the decision-game
// rule, picture formats, the clock arithmetic, the short-name fitting and the order of the
// standings.
#include "anzeigelayout.h"
#include "dmglimmtafel.h"
#include "formanzeige.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Glimmtafel;

// Registers the optional colour and the picture-format enum with Qt's meta-type system, so that
// addColumn and QFETCH can carry them as data columns in farben and in the two picture-format
// tests.
Q_DECLARE_METATYPE(std::optional<QColor>)
Q_DECLARE_METATYPE(TImageFormat)

namespace {
// Builds a layout row with only its name and the two visibility fields set; every other field
// stays empty, which is how the tests below reach the defaults unless they fill a field
// themselves.
TLayoutZeile zeile(const QString& sichtbar, const QString& ausblenden)
{
    TLayoutZeile z;
    z.name = "Element";
    z.sichtbar = sichtbar;
    z.ausblenden = ausblenden;
    return z;
}

// A tiny GIF: one white pixel. Qt may have no GIF writer, so it is written here.
QByteArray kleinesGif()
{
    return QByteArray::fromHex("47494638396101000100f00000ffffff00000021f90400000000002c00000000010001000002024401003b");
}
} // namespace

// Each slot calls a free layout function, or the data module's format check, directly, with no
// database and no shown window; every _data slot feeds rows that its matching slot runs once each.
class TstAnzeigeLayout : public QObject {
    Q_OBJECT
private slots:
    void farben_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QColor>>("farbe");
        using F = std::optional<QColor>;
        QTest::newRow("clBlack") << "clBlack" << F(QColor(0, 0, 0));
        QTest::newRow("clRed") << "clRed" << F(QColor(255, 0, 0));
        QTest::newRow("clWhite") << "clWhite" << F(QColor(255, 255, 255));
        QTest::newRow("clYellow") << "clYellow" << F(QColor(255, 255, 0));
        QTest::newRow("clNavy") << "clNavy" << F(QColor(0, 0, 128));
        // Colour names are matched without regard to case, and a system colour name gives its
        // fixed value.
        QTest::newRow("Name ohne Gross/Klein") << "CLRED" << F(QColor(255, 0, 0));
        QTest::newRow("Systemfarbe") << "clBtnFace" << F(QColor(240, 240, 240));
        // Numbers carry red in the low byte and blue in the third: 255 is red, 16711680 (0xFF0000)
        // is blue, and "$00401A00" splits into blue 0x40, green 0x1A and red 0x00.
        QTest::newRow("dezimal 255 ist rot") << "255" << F(QColor(255, 0, 0));
        QTest::newRow("dezimal 16711680 ist blau") << "16711680" << F(QColor(0, 0, 255));
        QTest::newRow("hex $00BBGGRR") << "$00401A00" << F(QColor(0, 0x1A, 0x40));
        QTest::newRow("hex kurz") << "$FF" << F(QColor(255, 0, 0));
        QTest::newRow("hex klein") << "$00d7ff" << F(QColor(255, 0xD7, 0));
        // A "0x" prefix is read like "$", so "0x0000FF" is red just as "$FF" is.
        QTest::newRow("0x") << "0x0000FF" << F(QColor(255, 0, 0));
        QTest::newRow("Blanks") << " clWhite " << F(QColor(255, 255, 255));
        QTest::newRow("Systemfarbe als Zahl") << "-16777201" << F(QColor(240, 240, 240));
        // Each of these rows gives no colour at all, which makes FarbeOder fall back to its
        // default.
        QTest::newRow("leer") << "" << F();
        QTest::newRow("unbekannter Name") << "clHimmelblau" << F();
        QTest::newRow("Zahl mit Rest") << "12ab" << F();
        QTest::newRow("Dollar ohne Ziffern") << "$" << F();
        // Values beyond 32 bits are refused rather than cut down, both in hex and in decimal.
        QTest::newRow("hex zu lang") << "$1000000000" << F();
        QTest::newRow("keine Farbe") << "$1FFFFFFF" << F();
        QTest::newRow("dezimal zu gross") << "99999999999" << F();
    }
    void farben()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QColor>, farbe);
        // Both sides are optionals, so a reader that returned any colour for unreadable text would
        // fail here just as a wrong colour would.
        QCOMPARE(FarbeLesen(text), farbe);
    }

    void farbeUndStandard()
    {
        // "clRed" and 255 are the same red; unreadable and empty give the default.
        QCOMPARE(FarbeOder("clRed", Qt::black), FarbeOder("255", Qt::black));
        // Empty text gives the default. "rot" is no known name, so the red passed as default comes
        // back unchanged.
        QCOMPARE(FarbeOder("", Qt::black), QColor(Qt::black));
        QCOMPARE(FarbeOder("rot", QColor(255, 0, 0)), QColor(255, 0, 0));
    }

    void zahlen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wert");
        QTest::newRow("Zahl") << "120" << 120;
        QTest::newRow("negativ") << "-5" << -5;
        QTest::newRow("Blanks") << " 40 " << 40;
        // ZahlOder takes only the whole trimmed text as a decimal integer; empty text, words, a
        // decimal comma or trailing letters all give the passed default of 20.
        QTest::newRow("leer: Standard") << "" << 20;
        QTest::newRow("keine Zahl: Standard") << "links" << 20;
        QTest::newRow("Komma: Standard") << "12,5" << 20;
        QTest::newRow("Zahl mit Rest: Standard") << "4x" << 20;
    }
    void zahlen()
    {
        QFETCH(QString, text);
        QFETCH(int, wert);
        QCOMPARE(ZahlOder(text, 20), wert);
    }

    // Visibility of a label: its own row, and the decision-game rule over the game row.
    void sichtbarkeit_data()
    {
        QTest::addColumn<QString>("sichtbar");
        QTest::addColumn<QString>("ausblenden");
        QTest::addColumn<bool>("spielZeile");
        QTest::addColumn<QString>("spielAusblenden");
        QTest::addColumn<bool>("sichtbarErwartet");
        // The element's own field: empty and "0" hide it, while "1" and "ja" show it.
        QTest::newRow("sichtbar leer") << "" << "0" << false << "" << false;
        QTest::newRow("sichtbar 0") << "0" << "0" << false << "" << false;
        QTest::newRow("sichtbar 1, kein Spiel") << "1" << "1" << false << "" << true;
        QTest::newRow("sichtbar ja") << "ja" << "0" << false << "" << true;
        QTest::newRow("normales Spiel") << "1" << "1" << true << "n" << true;
        // With a game row whose flag is "j", an element whose ausblenden is "1" is hidden;
        // ausblenden "0" keeps it shown.
        QTest::newRow("Entscheidungsspiel blendet aus") << "1" << "1" << true << "j" << false;
        QTest::newRow("Entscheidungsspiel, Element bleibt") << "1" << "0" << true << "j" << true;
        // An empty ausblenden counts as "1", and an empty flag on the game row counts as "j", so
        // both of these rows hide the element.
        QTest::newRow("ausblenden leer wie 1") << "1" << "" << true << "j" << false;
        QTest::newRow("Kennzeichen leer wie j") << "1" << "1" << true << "" << false;
    }
    void sichtbarkeit()
    {
        QFETCH(QString, sichtbar);
        QFETCH(QString, ausblenden);
        QFETCH(bool, spielZeile);
        QFETCH(QString, spielAusblenden);
        QFETCH(bool, sichtbarErwartet);
        // The situation holds whether a game row exists, that row's hide flag and, third, the
        // option value that textFeldWerte shows deciding the highlight colour.
        TSpielLage lage{spielZeile, spielAusblenden, "0"};
        QCOMPARE(TextFeldWerte(zeile(sichtbar, ausblenden), lage, false).sichtbar, sichtbarErwartet);
        // Standings logos follow the same rule; fixed pictures only their row.
        QCOMPARE(BildWerte(zeile(sichtbar, ausblenden), &lage).sichtbar, sichtbarErwartet);
        // With no situation (nullptr), a fixed picture follows LautZeileSichtbar alone, so the
        // decision-game rule never hides it.
        QCOMPARE(BildWerte(zeile(sichtbar, ausblenden), nullptr).sichtbar, LautZeileSichtbar(zeile(sichtbar, ausblenden)));
    }

    void textFeldStandards()
    {
        // A row with nothing but its name and visibility.
        const TTextFeldWerte w = TextFeldWerte(zeile("1", "0"), TSpielLage{}, false);
        // An empty row gives place 20,20 and colour black. Width, alignment and text stay unset,
        // so the label keeps what it already has.
        QCOMPARE(w.ort, QPoint(20, 20));
        QVERIFY(!w.breite); // sizes itself to its text
        QVERIFY(!w.ausrichtung);
        QCOMPARE(w.hoehe, 20);
        QCOMPARE(w.schrift.wert, 20); // cell height 20, not -20
        QCOMPARE(w.farbe, QColor(Qt::black));
        QVERIFY(!w.text);
    }

    void textFeldWerte()
    {
        TLayoutZeile z = zeile("1", "0");
        z.links = "180";
        z.oben = "136";
        z.breite = "520";
        z.hoehe = "48";
        z.groesse = "40";
        z.farbe = "clWhite";
        z.farbeblitztabelle = "";
        z.ausrichtung = "2";
        z.text = "Sp.";
        const TTextFeldWerte w = TextFeldWerte(z, TSpielLage{false, "", "1"}, false);
        QCOMPARE(w.ort, QPoint(180, 136));
        QCOMPARE(w.breite, std::optional<int>(520));
        QCOMPARE(w.hoehe, 48);
        // A readable size is stored negated: "40" becomes -40, a character height of 40 pixels.
        // The unread default is +20, a cell height.
        QCOMPARE(w.schrift.wert, -40);
        // Alignment "2" means right; ausrichtungNurMitBreite covers the other codes.
        QCOMPARE(w.ausrichtung, std::optional<Qt::Alignment>(Qt::AlignRight));
        QCOMPARE(w.text, std::optional<QString>("Sp."));
        QCOMPARE(w.farbe, QColor(Qt::white));
        // Highlighted: "farbeblitztabelle", red when empty, only with option "blitztabelle" 1.
        QCOMPARE(TextFeldWerte(z, TSpielLage{false, "", "1"}, true).farbe, QColor(255, 0, 0));
        // With option "0" the normal colour clWhite stays, even when the field is highlighted.
        QCOMPARE(TextFeldWerte(z, TSpielLage{false, "", "0"}, true).farbe, QColor(Qt::white));
        z.farbeblitztabelle = "$0000FFFF";
        // "$0000FFFF" is read low byte first like every hex colour: red and green are full, which
        // gives yellow.
        QCOMPARE(TextFeldWerte(z, TSpielLage{false, "", "1"}, true).farbe, QColor(255, 255, 0));
    }

    void ausrichtungNurMitBreite_data()
    {
        QTest::addColumn<QString>("breite");
        QTest::addColumn<QString>("ausrichtung");
        QTest::addColumn<int>("erwartet"); // -1: unchanged
        QTest::newRow("0 links") << "100" << "0" << int(Qt::AlignLeft);
        QTest::newRow("1 zentriert") << "100" << "1" << int(Qt::AlignHCenter);
        QTest::newRow("2 rechts") << "100" << "2" << int(Qt::AlignRight);
        // "3", an empty code, or no width at all leave the alignment unset, shown as -1 in the
        // table; alignment applies only to a label whose width is given.
        QTest::newRow("3 unveraendert") << "100" << "3" << -1;
        QTest::newRow("leer unveraendert") << "100" << "" << -1;
        QTest::newRow("ohne Breite unveraendert") << "" << "2" << -1;
    }
    void ausrichtungNurMitBreite()
    {
        QFETCH(QString, breite);
        QFETCH(QString, ausrichtung);
        QFETCH(int, erwartet);
        TLayoutZeile z = zeile("1", "0");
        z.breite = breite;
        z.ausrichtung = ausrichtung;
        const auto a = TextFeldWerte(z, TSpielLage{}, false).ausrichtung;
        // An absent alignment becomes -1, so one int column covers both cases.
        QCOMPARE(a ? int(*a) : -1, erwartet);
    }

    void festerText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ersetzt");
        QTest::newRow("Text") << "Tore" << true;
        // Text made only of blanks counts as no text and leaves the label alone. Text with content
        // is kept with its blanks, so " Sp. " stays unchanged.
        QTest::newRow("nur Blanks: bleibt") << "   " << false;
        QTest::newRow("leer: bleibt") << "" << false;
        QTest::newRow("mit Blanks: ungekuerzt") << " Sp. " << true;
    }
    void festerText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ersetzt);
        TLayoutZeile z = zeile("1", "0");
        z.text = text;
        const auto t = TextFeldWerte(z, TSpielLage{}, false).text;
        QCOMPARE(t.has_value(), ersetzt);
        if (ersetzt)
            QCOMPARE(*t, text);
    }

    // A damaged row: every unreadable value falls back to its default on its own.
    void kaputteZeile()
    {
        TLayoutZeile z = zeile("1", "0");
        z.links = "abc";
        z.oben = "12";
        z.breite = "breit";
        z.hoehe = "?";
        z.groesse = "gross";
        z.farbe = "clHimmelblau";
        const TTextFeldWerte w = TextFeldWerte(z, TSpielLage{}, false);
        QVERIFY(w.sichtbar);
        // Each field falls back on its own: links "abc" gives 20 while oben "12" is read, so the
        // place is 20,12. The unread width stays unset and the font returns to cell height +20.
        QCOMPARE(w.ort, QPoint(20, 12));
        QVERIFY(!w.breite);
        QCOMPARE(w.hoehe, 20);
        QCOMPARE(w.schrift.wert, 20);
        QCOMPARE(w.farbe, QColor(Qt::black));
        const TBildWerte b = BildWerte(z, nullptr);
        // The picture rectangle uses the same readable place but its own size default, 100 x 100.
        QCOMPARE(b.rechteck, QRect(20, 12, 100, 100));
    }

    // Absurd values are held to what the 1920 x 1080 monitor can show, for labels, the bar,
    // fixed pictures and team logos alike; values beyond 32 bits count as unreadable.
    void monitorGrenzen_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QPoint>("ort");
        QTest::addColumn<int>("breite"); // -1: unreadable, the defaults apply
        QTest::addColumn<int>("hoehe");
        QTest::addColumn<int>("schrift");
        QTest::addColumn<int>("pixel");
        // Values above the screen clamp to 1920,1080 for the place and to twice that, 3840 x 2160,
        // for width and height. The font clamps to character height -1080, which is 1080 pixels.
        QTest::newRow("100000") << "100000" << QPoint(1920, 1080) << 3840 << 2160 << -1080 << 1080;
        QTest::newRow("2147483647") << "2147483647" << QPoint(1920, 1080) << 3840 << 2160 << -1080 << 1080;
        // Large negative values clamp to -1920,-1080 and to size 0. The negated size becomes cell
        // height +1080, whose character height is the smaller 967 pixels.
        QTest::newRow("-2147483648") << "-2147483648" << QPoint(-1920, -1080) << 0 << 0 << 1080 << 967;
        QTest::newRow("-999999999") << "-999999999" << QPoint(-1920, -1080) << 0 << 0 << 1080 << 967;
        // A value past 32 bits is unreadable, so every field takes its default: place 20,20, no
        // width, height 20, and a cell of 20 that gives 18 pixels.
        QTest::newRow("9999999999 unlesbar") << "9999999999" << QPoint(20, 20) << -1 << 20 << 20 << 18;
        QTest::newRow("am Rand") << "1080" << QPoint(1080, 1080) << 1080 << 1080 << -1080 << 1080;
        QTest::newRow("gewöhnlich") << "40" << QPoint(40, 40) << 40 << 40 << -40 << 40;
    }
    void monitorGrenzen()
    {
        QFETCH(QString, wert);
        QFETCH(QPoint, ort);
        QFETCH(int, breite);
        QFETCH(int, hoehe);
        QFETCH(int, schrift);
        QFETCH(int, pixel);
        TLayoutZeile z = zeile("1", "0");
        // One value goes into all five fields, so every clamp is checked on the same number.
        z.links = z.oben = z.breite = z.hoehe = z.groesse = wert;
        const TTextFeldWerte w = TextFeldWerte(z, TSpielLage{}, false);
        QCOMPARE(w.ort, ort);
        QCOMPARE(w.breite.value_or(-1), breite);
        QCOMPARE(w.hoehe, hoehe);
        QCOMPARE(w.schrift.wert, schrift);
        QCOMPARE(SchriftPixel(w.schrift), pixel);
        QCOMPARE(AnzeigeSchrift(w.schrift).pixelSize(), pixel);
        // Pictures and team logos: their own defaults when unreadable.
        const bool lesbar = breite >= 0;
        const QRect bild = BildWerte(z, nullptr).rechteck;
        QCOMPARE(bild.topLeft(), lesbar ? ort : QPoint(20, 20));
        QCOMPARE(bild.size(), lesbar ? QSize(breite, hoehe) : QSize(100, 100));
        const QRect logo = TeamLogoWerte(&z).rechteck;
        QCOMPARE(logo.topLeft(), lesbar ? ort : QPoint(1, 1));
        QCOMPARE(logo.size(), lesbar ? QSize(breite, hoehe) : QSize(10, 10));
        // A font height that reaches the text engine directly is held as well.
        QVERIFY(SchriftPixel(TSchriftHoehe{-2147483647}) <= MonitorHoehe);
        QVERIFY(SchriftPixel(TSchriftHoehe{2147483647}) <= MonitorHoehe);
    }

    void bildStandards()
    {
        TLayoutZeile z = zeile("1", "1");
        QCOMPARE(BildWerte(z, nullptr).rechteck, QRect(20, 20, 100, 100));
        z.links = "262";
        z.oben = "715";
        z.breite = "46";
        z.hoehe = "36";
        QCOMPARE(BildWerte(z, nullptr).rechteck, QRect(262, 715, 46, 36));
    }

    void teamLogo_data()
    {
        QTest::addColumn<bool>("zeileDa");
        QTest::addColumn<QString>("sichtbar");
        QTest::addColumn<bool>("erwartet");
        QTest::newRow("keine Zeile") << false << "" << false;
        QTest::newRow("sichtbar 1") << true << "1" << true;
        // A team logo is shown only by "1". "ja", which shows a label, does not show it, and with
        // no row at all it stays hidden.
        QTest::newRow("sichtbar ja reicht nicht") << true << "ja" << false;
        QTest::newRow("sichtbar 0") << true << "0" << false;
    }
    void teamLogo()
    {
        QFETCH(bool, zeileDa);
        QFETCH(QString, sichtbar);
        QFETCH(bool, erwartet);
        TLayoutZeile z = zeile(sichtbar, "1");
        // A null pointer stands for "no layout row for this logo".
        const TBildWerte w = TeamLogoWerte(zeileDa ? &z : nullptr);
        QCOMPARE(w.sichtbar, erwartet);
        if (erwartet)
            QCOMPARE(w.rechteck, QRect(1, 1, 10, 10)); // its own defaults
    }

    void logoQuelle_data()
    {
        QTest::addColumn<QString>("lvinbild");
        QTest::addColumn<bool>("verein");
        QTest::addColumn<bool>("lv");
        QTest::addColumn<int>("quelle");
        // lvinbild "0" picks the club's picture and "1" picks the lv picture, each only when that
        // picture exists. Any other value, empty included, gives TLogoQuelle::Keine.
        QTest::newRow("0 mit Vereinsbild") << "0" << true << true << int(TLogoQuelle::Verein);
        QTest::newRow("0 ohne Vereinsbild") << "0" << false << true << int(TLogoQuelle::Keine);
        QTest::newRow("1 mit LV-Bild") << "1" << true << true << int(TLogoQuelle::Landesverband);
        QTest::newRow("1 ohne LV-Bild") << "1" << true << false << int(TLogoQuelle::Keine);
        QTest::newRow("anderer Wert") << "2" << true << true << int(TLogoQuelle::Keine);
        QTest::newRow("leer") << "" << true << true << int(TLogoQuelle::Keine);
    }
    void logoQuelle()
    {
        QFETCH(QString, lvinbild);
        QFETCH(bool, verein);
        QFETCH(bool, lv);
        QFETCH(int, quelle);
        QCOMPARE(int(LogoQuelle(lvinbild, verein, lv)), quelle);
    }

    void schrift()
    {
        // A negative height is the character height itself, so -40 gives 40 pixels.
        QCOMPARE(SchriftPixel(TSchriftHoehe{-40}), 40);
        // +20 is a cell of 20 pixels: a smaller character height.
        QVERIFY(SchriftPixel(TSchriftHoehe{20}) < 20);
        // ZellenHoehe inverts the conversion: the character pixels found for cell height 20 map
        // back to a cell of 20.
        QCOMPARE(ZellenHoehe(SchriftPixel(TSchriftHoehe{20})), 20);
        // The display font is Arial Narrow, bold, with the pixel size taken from the height.
        const QFont f = AnzeigeSchrift(TSchriftHoehe{-76});
        QCOMPARE(f.family(), QString("Arial Narrow"));
        QVERIFY(f.bold());
        QCOMPARE(f.pixelSize(), 76);
    }

    void passendeGroesse_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("erwartet");
        // A text 10 pixels wide per point.
        QTest::newRow("passt") << 57 << 600 << 57;
        // The width function gives 10 pixels per point. 57 needs 570 and fits in 600; for 400 the
        // size shrinks to 40, whose 400 pixels just fit.
        QTest::newRow("kleiner") << 57 << 400 << 40;
        // Shrinking stops at 6 even though 60 pixels still exceed 10. A start already below 6,
        // such as 5, comes back unchanged.
        QTest::newRow("nie unter 6") << 57 << 10 << 6;
        QTest::newRow("schon klein") << 5 << 10 << 5;
    }
    void passendeGroesse()
    {
        QFETCH(int, start);
        QFETCH(int, breite);
        QFETCH(int, erwartet);
        // The lambda stands in for measuring a text at point size p.
        QCOMPARE(PassendeGroesse(start, breite, [](int p) { return p * 10; }), erwartet);
    }

    void zeitText_data()
    {
        QTest::addColumn<int>("minuten");
        QTest::addColumn<int>("sekunden");
        QTest::addColumn<QString>("text");
        QTest::newRow("7:00") << 7 << 0 << "7:00";
        QTest::newRow("7:05") << 7 << 5 << "7:05";
        QTest::newRow("12:30") << 12 << 30 << "12:30";
        // Seconds are padded to two digits and minutes are not.
        QTest::newRow("0:00") << 0 << 0 << "0:00";
    }
    void zeitText()
    {
        QFETCH(int, minuten);
        QFETCH(int, sekunden);
        QFETCH(QString, text);
        QCOMPARE(ZeitText(minuten, sekunden), text);
    }

    void restzeit_data()
    {
        QTest::addColumn<uint>("laenge");
        QTest::addColumn<uint>("start");
        QTest::addColumn<uint>("jetzt");
        QTest::addColumn<bool>("abgelaufen");
        QTest::addColumn<QString>("zeit");
        // Started at 7:00 plus one second.
        QTest::newRow("nach 1 ms: 7:00") << 421000u << 5000u << 5001u << false << "7:00";
        QTest::newRow("nach 1 s: 7:00") << 421000u << 5000u << 6000u << false << "7:00";
        // Time left is cut down to whole seconds: 421000 minus 1001 elapsed leaves 419999 ms,
        // which is 419 s, or 6:59. After 1000 elapsed, 420000 ms still shows 7:00.
        QTest::newRow("danach: 6:59") << 421000u << 5000u << 6001u << false << "6:59";
        // After 420500 ms, 500 ms remain, shown as 0:00 but not yet ended. At 421000 elapsed the
        // countdown has ended, and any later tick stays ended at 0:00.
        QTest::newRow("letzte Sekunde: 0:00") << 421000u << 5000u << 425500u << false << "0:00";
        QTest::newRow("Ende") << 421000u << 5000u << 426000u << true << "0:00";
        QTest::newRow("spaeter Tick") << 421000u << 5000u << 5000000u << true << "0:00";
        // The tick counter wraps during the countdown.
        QTest::newRow("Zaehler laeuft ueber") << 421000u << 0xFFFFFC18u << 1000u << false << "6:59";
        // The start lies 1000 ticks below the 32-bit wrap, so unsigned subtraction counts 2000 ms
        // up to tick 1000 (6:59) and 421000 ms up to tick 420000, which is the end.
        QTest::newRow("Zaehler laeuft ueber, Ende") << 421000u << 0xFFFFFC18u << 420000u << true << "0:00";
        // 3661000 ms is 61 minutes and 1 second, yet the expected text is 1:01, so minutes beyond
        // the hour do not appear.
        QTest::newRow("ueber eine Stunde") << 3661000u << 0u << 0u << false << "1:01";
    }
    void restzeit()
    {
        QFETCH(uint, laenge);
        QFETCH(uint, start);
        QFETCH(uint, jetzt);
        QFETCH(bool, abgelaufen);
        QFETCH(QString, zeit);
        // Restzeit takes the length, the start tick and the current tick, and returns whether the
        // countdown has ended together with the minutes and seconds left.
        const TRestzeit r = Restzeit(laenge, start, jetzt);
        QCOMPARE(r.abgelaufen, abgelaufen);
        QCOMPARE(ZeitText(r.minuten, r.sekunden), zeit);
    }

    void countdownlaenge()
    {
        // The length in ms is (minutes*60 + seconds)*1000: 7 and 1 give 421000, and 0 and 60 give
        // 60000.
        QCOMPARE(Countdownlaenge(7, 1), 421000u);
        QCOMPARE(Countdownlaenge(0, 60), 60000u);
        QCOMPARE(Countdownlaenge(-1, 0), 0u); // a damaged row does not start a huge countdown
    }

    // Picture formats from real files of each kind.
    void bildformat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<TImageFormat>("erwartet");
        QTest::newRow("BMP") << "BMP" << ifBMP;
        QTest::newRow("GIF") << "GIF" << ifGIF;
        QTest::newRow("JPEG") << "JPEG" << ifJPG;
        QTest::newRow("PNG") << "PNG" << ifPNG;
        QTest::newRow("Text") << "TXT" << ifUnknown;
    }
    void bildformat()
    {
        QFETCH(QString, format);
        QFETCH(TImageFormat, erwartet);
        QTemporaryDir dir;
        const QString datei = dir.path() + "/bild." + format.toLower();
        // GIF and text files are written by hand. The other formats use Qt's writers on a red 16 x
        // 8 picture.
        if (format == "GIF") {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kleinesGif());
        } else if (format == "TXT") {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Das ist kein Bild.\n");
        } else {
            QImage bild(16, 8, QImage::Format_RGB32);
            bild.fill(Qt::red);
            QVERIFY(bild.save(datei, qPrintable(format)));
        }
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The read position starts at 5, so the position check below shows that GetImageFormat
        // reads from the start and leaves the stream at 0.
        f.seek(5);
        TDMGlimmtafel dm;
        QCOMPARE(dm.GetImageFormat(f), erwartet);
        QCOMPARE(f.pos(), 0);
        if (format == "GIF") // Qt reads what was written by hand
            QVERIFY(!QImage(datei).isNull());
    }

    void bildformatKurzeStroeme_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<TImageFormat>("erwartet");
        QTest::addColumn<qint64>("position");
        // With fewer than eight bytes the result is unknown, and the position the test set (3) is
        // left as it was. With eight bytes the stream goes back to 0 whether or not a format
        // matches.
        QTest::newRow("7 Bytes JPEG-Anfang: unbekannt, nicht bewegt")
            << QByteArray::fromHex("FFD8FFE0001049") << ifUnknown << qint64(3);
        QTest::newRow("leer") << QByteArray() << ifUnknown << qint64(0);
        // The JPEG start alone decides, whatever the six bytes after it hold. PNG needs its whole
        // signature: one changed last byte gives unknown.
        QTest::newRow("8 Bytes FF D8 und irgendwas") << QByteArray::fromHex("FFD8000000000000") << ifJPG << qint64(0);
        QTest::newRow("PNG-Signatur allein") << QByteArray::fromHex("89504E470D0A1A0A") << ifPNG << qint64(0);
        QTest::newRow("PNG-Signatur falsch") << QByteArray::fromHex("89504E470D0A1A0B") << ifUnknown << qint64(0);
        QTest::newRow("BM") << QByteArray("BM......") << ifBMP << qint64(0);
    }
    void bildformatKurzeStroeme()
    {
        QFETCH(QByteArray, daten);
        QFETCH(TImageFormat, erwartet);
        QFETCH(qint64, position);
        QBuffer puffer(&daten);
        QVERIFY(puffer.open(QIODevice::ReadOnly));
        // Moves to 3, or to the end of shorter data, so the empty buffer starts at 0.
        puffer.seek(qMin<qint64>(3, daten.size()));
        TDMGlimmtafel dm;
        QCOMPARE(dm.GetImageFormat(puffer), erwartet);
        QCOMPARE(puffer.pos(), position);
    }

    void saatNamen()
    {
        const QStringList n = SaatNamen();
        // The 33 names are the line, then six per rank for ranks 5 to 8 (indexes 1 to 24, with
        // Grafik8 at 19), then eight captions, four of them Zweit:. The set check below shows no
        // duplicates.
        QCOMPARE(n.size(), 33);
        QCOMPARE(n.first(), QString("Linie-Spiel"));
        QCOMPARE(n.mid(1, 6), QStringList({"Grafik5-Spiel", "Platz5-Spiel", "Punkte5-Spiel", "Tore5-Spiel",
                                           "Tordifferenz5-Spiel", "Anzahlspiele5-Spiel"}));
        QCOMPARE(n[19], QString("Grafik8-Spiel"));
        QCOMPARE(n.mid(25), QStringList({"TextSpiele-Spiel", "TextPunkte-Spiel", "TextTore-Spiel",
                                         "TextDifferenz-Spiel", "Zweit:TextSpiele-Spiel", "Zweit:TextPunkte-Spiel",
                                         "Zweit:TextTore-Spiel", "Zweit:TextDifferenz-Spiel"}));
        QCOMPARE(QSet<QString>(n.begin(), n.end()).size(), 33);
    }

    void aufloesung_data()
    {
        QTest::addColumn<int>("monitore");
        QTest::addColumn<QSize>("groesse");
        QTest::addColumn<QString>("meldung");
        // An empty message means the resolution is accepted. A wrong size names the 2nd monitor
        // only when there are two.
        QTest::newRow("ein Monitor 1920x1080") << 1 << QSize(1920, 1080) << "";
        QTest::newRow("ein Monitor 1280x1024") << 1 << QSize(1280, 1024) << "Bildschirmauflösung muss 1920 x 1080 sein!";
        QTest::newRow("zweiter 1920x1080") << 2 << QSize(1920, 1080) << "";
        QTest::newRow("zweiter 1920x1200")
            << 2 << QSize(1920, 1200) << "Bildschirmauflösung des 2. Monitors muss 1920 x 1080 sein!";
    }
    void aufloesung()
    {
        QFETCH(int, monitore);
        QFETCH(QSize, groesse);
        QFETCH(QString, meldung);
        QCOMPARE(AufloesungsMeldung(monitore, groesse), meldung);
    }
};

QTEST_MAIN(TstAnzeigeLayout)
#include "tst_anzeigelayout.moc"
