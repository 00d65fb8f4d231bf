/*
 * Shows one area's game full-screen on the board: names, goals, half, a count-down clock, team
 * logos and up to eight standings rows, each placed by a layout row from the darstellung table.
 * The first activation reads the layout, stores the missing seed rows, registers the area's events
 * and reads the game. After that, every event alert reads the game row (IBQTore) and the standings
 * again, inside one read transaction. A watchdog timer probes the connection and, after a loss,
 * reconnects, registers again and reads again, completing an activation that had failed. The
 * shared state is m_layout, IBQTore's current row, Minuten and Sekunden, WarEntscheidungsspiel and
 * the flags m_aktiviert, m_deaktiviert and m_verbindungSteht.
 */
#include "formanzeige.h"

#include "anwendung.h"
#include "anzeigeereignisse.h"
#include "dmglimmtafel.h"
#include "formfehler.h"
#include "ibevents.h"
#include "mythreadtimer.h"
#include "tick.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <optional>

namespace Glimmtafel {

// The area's number as text. It fills every query's area parameter and, plus one, becomes the
// digit appended to each registered event name: area "0" registers "Tor1".
QString Flaeche = QStringLiteral("0");
QString Zweitanzeige = QStringLiteral("1");
// "ja" makes HoleTore and HoleNurTore put the row's right team in the left name and goal labels
// and the row's left team in the right ones; the logos are not exchanged.
QString gedreht = QStringLiteral("ja");

// The destructor resets this only when it points at the instance being destroyed.
TFormTarvelSpiel* FormTarvelSpiel = nullptr;

// A static hook that FormCreate calls only when it is set, so an empty function suppresses the
// resolution warning for every window.
std::function<void(const QString&)> TFormTarvelSpiel::MeldungZeigen = [](const QString& text) {
    // The plain message box: no icon, one OK button, centred on the screen.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.exec();
};
// The watchdog's period while the connection stands; verbindungVerloren switches to
// WiederholIntervallMs until a reconnect succeeds, and StartVerzugMs is how long a StartZeit event
// is held back.
int TFormTarvelSpiel::PruefIntervallMs = 2000;
int TFormTarvelSpiel::WiederholIntervallMs = 500;
int TFormTarvelSpiel::StartVerzugMs = 100;

// ---- Controls -----------------------------------------------------------------------

TAnzeigeLabel::TAnzeigeLabel(const QString& name, QWidget* owner) : QLabel(owner)
{
    setObjectName(name);
    // Plain text, so a name from the database is never read as rich text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setFont(AnzeigeSchrift(TSchriftHoehe{20}));
    // Sizes the still empty label at once, using the 20-unit display font just set.
    Anpassen();
}

void TAnzeigeLabel::SetzeText(const QString& text)
{
    // An unchanged text returns early, so the many repeated assignments from events cause no
    // resize.
    if (text == this->text())
        return;
    setText(text);
    Anpassen();
}

void TAnzeigeLabel::SetzeSchrift(const QFont& schrift)
{
    if (schrift == font())
        return;
    setFont(schrift);
    Anpassen();
}

void TAnzeigeLabel::Anpassen()
{
    // A label that SetzeTextFeld gave a fixed layout width keeps its geometry. An auto-sized one
    // takes its text's width, at least 1 pixel, and a height from ZellenHoehe of the pixel size.
    if (!AutoSize)
        return;
    const QFontMetrics m(font());
    resize(std::max(1, m.horizontalAdvance(text())), ZellenHoehe(font().pixelSize()));
}

void TAnzeigeLabel::paintEvent(QPaintEvent*)
{
    // An empty text draws nothing at all.
    if (text().isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics m(font());
    const int breite = m.horizontalAdvance(text());
    // A text too wide for its label shows its beginning.
    int x = 0;
    // Example: a width of 200 and a text of 120 gives x = 40 when centred and 80 when
    // right-aligned. Vertical alignment is ignored, because the baseline always comes from
    // GrundlinieAbstand.
    if (breite < width()) {
        if (alignment() & Qt::AlignHCenter)
            x = (width() - breite) / 2;
        else if (alignment() & Qt::AlignRight)
            x = width() - breite;
    }
    p.drawText(QPoint(x, GrundlinieAbstand(font().pixelSize())), text());
}

TAnzeigeBild::TAnzeigeBild(const QString& name, QWidget* owner, bool zentriert) : QLabel(owner), m_zentriert(zentriert)
{
    setObjectName(name);
    // A centred picture keeps its own size, and BildLaden resizes the label to it; any other
    // picture is stretched to the geometry the layout gives.
    setScaledContents(!zentriert);
    setAlignment(Qt::AlignCenter);
}

bool TAnzeigeBild::BildLaden(const QByteArray& daten)
{
    // The same bytes with a picture already loaded do nothing and report success. Since m_daten is
    // set only after a successful load, a failed load is tried again.
    if (daten == m_daten && !m_bild.isNull())
        return true;
    QBuffer puffer;
    puffer.setData(daten);
    puffer.open(QIODevice::ReadOnly);
    // The data module's stream check is used when the module exists; otherwise BildFormat looks at
    // the same first eight bytes directly.
    const TImageFormat format = DMGlimmtafel ? DMGlimmtafel->GetImageFormat(puffer) : BildFormat(daten.left(8));
    QImage bild;
    // Only JPEG and PNG are decoded, so GIF, BMP or unknown data leaves bild null and clears the
    // label.
    if (format == ifJPG)
        bild.loadFromData(daten, "JPEG");
    else if (format == ifPNG)
        bild.loadFromData(daten, "PNG");
    if (bild.isNull()) {
        // Neither JPEG nor PNG, or a damaged one: no picture rather than an old one.
        BildLeeren();
        return false;
    }
    m_daten = daten;
    m_bild = QPixmap::fromImage(bild);
    setPixmap(m_bild);
    // Only a centred picture resizes its label; a scaled one keeps the geometry the caller set.
    if (m_zentriert)
        resize(m_bild.size());
    return true;
}

void TAnzeigeBild::BildLeeren()
{
    m_daten.clear();
    m_bild = QPixmap();
    clear();
}

TAnzeigeLinie::TAnzeigeLinie(const QString& name, QWidget* owner) : QWidget(owner), m_farbe(Qt::black)
{
    setObjectName(name);
    // The default size of 400 by 6 holds until SetzeLinie applies the layout.
    resize(400, 6);
}

void TAnzeigeLinie::SetzeFarbe(const QColor& farbe)
{
    if (farbe == m_farbe)
        return;
    m_farbe = farbe;
    update();
}

void TAnzeigeLinie::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_farbe);
}

// ---- Names --------------------------------------------------------------------------

QString AufloesungsMeldung(int monitore, const QSize& monitor)
{
    // An empty result means the resolution is accepted; anything but exactly 1920 by 1080 gives
    // the message, which names the second monitor when there is more than one.
    if (monitor == QSize(1920, 1080))
        return {};
    return monitore > 1 ? QStringLiteral("Bildschirmauflösung des 2. Monitors muss 1920 x 1080 sein!")
                        : QStringLiteral("Bildschirmauflösung muss 1920 x 1080 sein!");
}

// The layout row name for table row n, for example PlatzName(3) gives "Platz3-Spiel".
QString PlatzName(int n) { return QStringLiteral("Platz%1-Spiel").arg(n); }
QString PunkteName(int n) { return QStringLiteral("Punkte%1-Spiel").arg(n); }
QString ToreName(int n) { return QStringLiteral("Tore%1-Spiel").arg(n); }
QString TorDiffName(int n) { return QStringLiteral("Tordifferenz%1-Spiel").arg(n); }
QString AnzSpieleName(int n) { return QStringLiteral("Anzahlspiele%1-Spiel").arg(n); }
QString GrafikName(int n) { return QStringLiteral("Grafik%1-Spiel").arg(n); }

// The seed rows that AktivierungDaten stores when missing: the line, six rows for each table row
// from 5 to 8, then eight column headings. That makes 33 names. Rows 1 to 4 are not seeded here;
// if they are missing, LayoutZeileErgaenzen inserts them hidden the first time they are used.
QStringList SaatNamen()
{
    QStringList namen{QStringLiteral("Linie-Spiel")};
    for (int n = 5; n <= 8; ++n)
        namen << GrafikName(n) << PlatzName(n) << PunkteName(n) << ToreName(n) << TorDiffName(n) << AnzSpieleName(n);
    namen << QStringLiteral("TextSpiele-Spiel") << QStringLiteral("TextPunkte-Spiel") << QStringLiteral("TextTore-Spiel")
          << QStringLiteral("TextDifferenz-Spiel") << QStringLiteral("Zweit:TextSpiele-Spiel")
          << QStringLiteral("Zweit:TextPunkte-Spiel") << QStringLiteral("Zweit:TextTore-Spiel")
          << QStringLiteral("Zweit:TextDifferenz-Spiel");
    return namen;
}

// ---- The window ---------------------------------------------------------------------

namespace {
TIBDatabase& lokaleVerbindung()
{
    // Dereferenced without a check: DMGlimmtafel must exist before any window is constructed.
    return DMGlimmtafel->IBDBTarvel;
}
} // namespace

// Every query is bound to the same local connection. IBQGrafikRechts copies the left query's SQL
// so that both logos can be open at once with different team parameters.
TFormTarvelSpiel::TFormTarvelSpiel(QWidget* owner)
    : QDialog(owner),
      IBQTore(lokaleVerbindung(), QStringLiteral("select * from anzeigetore where flaeche=:flaeche")),
      IBQWettbewerb(lokaleVerbindung(),
                    QStringLiteral("select wettbewerb.wettbewerbsname, wettbewerb.nameanzeige, wettbewerb.id "
                                   "from anzeige, wettbewerb where anzeige.wettbewerb_id=wettbewerb.id "
                                   "and anzeige.flaeche=:Flaeche and anzeige.art='TabelleSpiel'")),
      IBQGrafikLinks(lokaleVerbindung(),
                     QStringLiteral("select vereine.grafikblob, lv.bildblob from mannschaften, vereine "
                                    "left join lv on vereine.lv_id=lv.lv_id "
                                    "where mannschaften.mannschaften_id=:Mannschaft "
                                    "and mannschaften.vereine_id=vereine.vereine_id")),
      IBQGrafikRechts(lokaleVerbindung(), IBQGrafikLinks.SQL()),
      IBQOptionenTarvel(lokaleVerbindung(), QStringLiteral("select * from optionen")),
      IBQTarvelDarstellung(lokaleVerbindung(), QStringLiteral("select * from darstellung order by name")),
      IBQTarvelDarstellungEinfueg(lokaleVerbindung(),
                                  QStringLiteral("insert into darstellung(name,ausblenden,sichtbar) "
                                                 "values(:text,'0','0');")),
      IBQDarstellungNeu(lokaleVerbindung(),
                        QStringLiteral("insert into darstellung (name, sichtbar, ausblenden, ausrichtung) "
                                       "values (:name, '0', '0', '0')")),
      IBQTabellenAnzeige(
          lokaleVerbindung(),
          QStringLiteral("select tabellenanzeige.punkte1, tabellenanzeige.punkte2, tabellenanzeige.tore1, "
                         "tabellenanzeige.tore2, tabellenanzeige.tordifferenz, tabellenanzeige.platz, "
                         "tabellenanzeige.anzspiele, tabellenanzeige.wettbewerb_id, tabellenanzeige.mannschaften_id, "
                         "tabellenanzeige.flaeche, vereine.grafik, vereine.grafikblob, mannschaften.name, "
                         "lv.bildblob "
                         "from tabellenanzeige, mannschaften, vereine, lv "
                         "where tabellenanzeige.flaeche=:Flaeche "
                         "and tabellenanzeige.mannschaften_id=mannschaften.mannschaften_id "
                         "and (mannschaften.ausserkonkurrenz='0' or mannschaften.ausserkonkurrenz is null) "
                         "and mannschaften.vereine_id=vereine.vereine_id and vereine.lv_id=lv.lv_id "
                         "order by tabellenanzeige.platz, tabellenanzeige.punkte1 desc, "
                         "tabellenanzeige.tordifferenz desc, tabellenanzeige.tore1 desc, mannschaften.name")),
      m_db(lokaleVerbindung())
{
    // Switches on prepared queries and the read transaction around each event, before any query
    // has been opened.
    SetzeVorbereitetLesen(true);
    setObjectName(QStringLiteral("FormTarvelSpiel"));
    // Frameless and modal, so the board covers its screen with no title bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white); // replaced by the layout's background
    setPalette(p);
    setAutoFillBackground(true);

    // Stacking order: the background picture at the bottom, then the other pictures, the
    // bar and the texts.
    Bild = new TAnzeigeBild(QStringLiteral("Bild"), this, true);
    Logo = new TAnzeigeBild(QStringLiteral("Logo"), this);
    Logo2 = new TAnzeigeBild(QStringLiteral("Logo2"), this);
    Logo3 = new TAnzeigeBild(QStringLiteral("Logo3"), this);
    Logo4 = new TAnzeigeBild(QStringLiteral("Logo4"), this);
    GrafikLinks = new TAnzeigeBild(QStringLiteral("GrafikLinks"), this);
    GrafikRechts = new TAnzeigeBild(QStringLiteral("GrafikRechts"), this);
    // The eight table logos in GPlatz are indexed from 0 while their names count from 1.
    for (int n = 1; n <= 8; ++n)
        GPlatz[n - 1] = new TAnzeigeBild(QStringLiteral("GPlatz%1").arg(n), this);
    DrawLinie = new TAnzeigeLinie(QStringLiteral("DrawLinie"), this);

    LWettbewerb = new TAnzeigeLabel(QStringLiteral("LWettbewerb"), this);
    LSpielname = new TAnzeigeLabel(QStringLiteral("LSpielname"), this);
    LLangnameLinks = new TAnzeigeLabel(QStringLiteral("LLangnameLinks"), this);
    LLangnameRechts = new TAnzeigeLabel(QStringLiteral("LLangnameRechts"), this);
    LKurznameLinks = new TAnzeigeLabel(QStringLiteral("LKurznameLinks"), this);
    LKurznameRechts = new TAnzeigeLabel(QStringLiteral("LKurznameRechts"), this);
    LToreLinks = new TAnzeigeLabel(QStringLiteral("LToreLinks"), this);
    LToreRechts = new TAnzeigeLabel(QStringLiteral("LToreRechts"), this);
    LTrennungTore = new TAnzeigeLabel(QStringLiteral("LTrennungTore"), this);
    // These two fixed texts remain unless their layout rows supply a text of their own (see
    // SetzeTextFeld).
    LTrennungTore->SetzeText(QStringLiteral(":"));
    LHalbzeit = new TAnzeigeLabel(QStringLiteral("LHalbzeit"), this);
    LHaelfte = new TAnzeigeLabel(QStringLiteral("LHaelfte"), this);
    LHaelfte->SetzeText(QStringLiteral(". Halbzeit"));
    LZeit = new TAnzeigeLabel(QStringLiteral("LZeit"), this);
    LTextSpiele = new TAnzeigeLabel(QStringLiteral("LTextSpiele"), this);
    LTextPunkte = new TAnzeigeLabel(QStringLiteral("LTextPunkte"), this);
    LTextTore = new TAnzeigeLabel(QStringLiteral("LTextTore"), this);
    LTextDiff = new TAnzeigeLabel(QStringLiteral("LTextDiff"), this);
    for (int n = 1; n <= 8; ++n) {
        LPlatz[n - 1] = new TAnzeigeLabel(QStringLiteral("LPlatz%1").arg(n), this);
        LPunkte[n - 1] = new TAnzeigeLabel(QStringLiteral("LPunkte%1").arg(n), this);
        LTore[n - 1] = new TAnzeigeLabel(QStringLiteral("LTore%1").arg(n), this);
        LTorDiff[n - 1] = new TAnzeigeLabel(QStringLiteral("LTorDiff%1").arg(n), this);
        LAnzSpiele[n - 1] = new TAnzeigeLabel(QStringLiteral("LAnzSpiele%1").arg(n), this);
    }

    PMTarvelspiel = new QMenu(this);
    PMTarvelspiel->setObjectName(QStringLiteral("PMTarvelspiel"));
    Schliessen1 = PMTarvelspiel->addAction(QStringLiteral("Schliessen"));
    Schliessen1->setObjectName(QStringLiteral("Schliessen1"));
    // Escape closes the window through the same action as the menu entry. Adding the action to the
    // dialog makes the shortcut work without the menu being open.
    Schliessen1->setShortcut(QKeySequence(Qt::Key_Escape));
    Schliessen1->setShortcutContext(Qt::WindowShortcut);
    addAction(Schliessen1);
    connect(Schliessen1, &QAction::triggered, this, &TFormTarvelSpiel::Schliessen1Click);

    IBEventsTarvelSpiel = new TIBEvents(m_db, this);
    IBEventsTarvelSpiel->setObjectName(QStringLiteral("IBEventsTarvelSpiel"));
    // Each alert enters through ereignisEingang, which may hold a start back before the handling.
    IBEventsTarvelSpiel->OnEventAlert = [this](const QString& name) { ereignisEingang(name); };
    m_startVerzug = new QTimer(this);
    // Single-shot: one delay per held-back start, fired into startAusfuehren.
    m_startVerzug->setSingleShot(true);
    connect(m_startVerzug, &QTimer::timeout, this, &TFormTarvelSpiel::startAusfuehren);

    m_waechter = new QTimer(this);
    m_waechter->setObjectName(QStringLiteral("Verbindungswaechter"));
    // Not started here; FormActivate starts it, and FormDeactivate stops it.
    connect(m_waechter, &QTimer::timeout, this, &TFormTarvelSpiel::VerbindungPruefen);

    // Runs last, so that the screen placement sees every child already created.
    FormCreate();
}

TFormTarvelSpiel::~TFormTarvelSpiel()
{
    // Deactivates only a window that was activated and not yet deactivated. A TFehler is swallowed
    // so that destruction always reaches FormDestroy.
    if (m_aktiviert && !m_deaktiviert) {
        try {
            FormDeactivate();
        } catch (const TFehler&) {
        }
    }
    FormDestroy();
    if (FormTarvelSpiel == this)
        FormTarvelSpiel = nullptr;
}

void TFormTarvelSpiel::FormCreate()
{
    // Every new window starts from area "0" and the swapped sides, whatever an earlier window
    // left.
    Flaeche = QStringLiteral("0");
    Zweitanzeige = QStringLiteral("1");
    gedreht = QStringLiteral("ja");

    const QList<QScreen*> bildschirme = QGuiApplication::screens();
    // The second screen when there is one, otherwise the primary screen; with no screen at all the
    // geometry and the check are skipped.
    QScreen* ziel = bildschirme.size() > 1 ? bildschirme[1] : QGuiApplication::primaryScreen();
    if (ziel) {
        // Separate desktops need the screen itself; side-by-side monitors its corner.
        setScreen(ziel);
        setGeometry(ziel->geometry());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    if (ziel) {
        // The monitor's pixels, not the scaled desktop size.
        const QSize pixel = (QSizeF(ziel->size()) * ziel->devicePixelRatio()).toSize();
        // Example: 1280 by 720 at a ratio of 1.5 gives 1920 by 1080, so no message.
        const QString meldung = AufloesungsMeldung(int(bildschirme.size()), pixel);
        if (!meldung.isEmpty() && MeldungZeigen)
            MeldungZeigen(meldung);
    }
}

bool TFormTarvelSpiel::event(QEvent* e)
{
    // On the first activation the base class handles the event before the data are loaded; later
    // activations take the plain path.
    if (e->type() == QEvent::WindowActivate && !m_aktiviert) {
        const bool r = QDialog::event(e);
        ersteAktivierung();
        return r;
    }
    return QDialog::event(e);
}

void TFormTarvelSpiel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Without a window manager (or headless) a window is not always activated.
    if (!m_aktiviert)
        QTimer::singleShot(0, this, [this] { ersteAktivierung(); });
}

void TFormTarvelSpiel::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // Only a hide by the program (close or hide) deactivates; a spontaneous hide from the window
    // system keeps events and timers running.
    if (!e->spontaneous() && m_aktiviert && !m_deaktiviert)
        FormDeactivate();
}

void TFormTarvelSpiel::contextMenuEvent(QContextMenuEvent* e)
{
    PMTarvelspiel->popup(e->globalPos());
}

void TFormTarvelSpiel::ersteAktivierung()
{
    // Runs at most once: never after deactivation and never while hidden. Setting m_aktiviert
    // before FormActivate makes any nested call return.
    if (m_aktiviert || m_deaktiviert || !isVisible())
        return;
    m_aktiviert = true;
    FormActivate();
}

void TFormTarvelSpiel::FormActivate()
{
    // 1. The hall sees no mouse pointer.
    QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    // Records the override so that FormDeactivate restores it exactly once.
    m_cursorVersteckt = true;

    // The connection is watched from now on, also when the rest fails.
    m_waechter->start(PruefIntervallMs);
    // stumm is false here, so a failed registration shows the error dialog. If any step throws,
    // m_aktivierungFertig stays false and wiederVerbinden repeats the whole activation later.
    AktivierungDaten(false);
}

// With stumm set (from wiederVerbinden), a failed registration throws a TFehler for the caller's
// catch instead of opening a dialog.
void TFormTarvelSpiel::AktivierungDaten(bool stumm)
{
    // 12. The clock timer, off until "StartZeit1". It is there before any database work,
    // so that the clock runs even when a later step of the activation fails.
    if (!Timer) {
        Timer = new TMyThreadTimer(this);
        Timer->setObjectName(QStringLiteral("Timer"));
        // Ticks every 30 ms once enabled; Uhr works from tick counts, so the interval only sets
        // how often the display refreshes.
        Timer->SetInterval(30);
        Timer->SetOnTimer([this](QObject* sender) { TimerEvent(sender); });
    }

    // 2.-4. Layout rows, and the seed rows that are missing.
    LayoutLesen();
    for (const QString& name : SaatNamen())
        if (!m_layout.Finden(name))
            DEin(name);

    // 5.-6.
    WarEntscheidungsspiel = false;
    for (int n = 0; n < 8; ++n) {
        LTorDiff[n]->SetzeText(QString());
        LAnzSpiele[n]->SetzeText(QString());
    }
    LWettbewerb->SetzeText(QString());
    for (int n = 0; n < 8; ++n) {
        LPlatz[n]->SetzeText(QString());
        LPunkte[n]->SetzeText(QString());
        LTore[n]->SetzeText(QString());
    }
    for (TAnzeigeLabel* l : {LSpielname, LTextSpiele, LTextPunkte, LTextTore, LTextDiff})
        l->SetzeText(QString());
    for (TAnzeigeBild* b : GPlatz)
        b->hide();

    // 7.
    Initialisieren(stumm);
    // Without a registration a silent activation fails as a whole, so wiederVerbinden counts the
    // connection as lost and tries again.
    if (stumm && !m_verbindungSteht)
        throw TFehler(IBEventsTarvelSpiel->FehlerText);

    // 8. Background.
    const TLayoutZeile* hintergrund = m_layout.Finden(QStringLiteral("Hintergrund-Spiel"));
    QPalette p = palette();
    // Black when no "Hintergrund-Spiel" row exists, and black is also FarbeOder's fallback for the
    // row's colour.
    p.setColor(QPalette::Window, hintergrund ? FarbeOder(hintergrund->farbe, Qt::black) : QColor(Qt::black));
    setPalette(p);

    // 9. Layout of every element.
    SetzeTextFeld(QStringLiteral("Halbzeit"), LHalbzeit, false);
    SetzeTextFeld(QStringLiteral("Name-Lang-Links"), LLangnameLinks, false);
    SetzeTextFeld(QStringLiteral("Name-Lang-Rechts"), LLangnameRechts, false);
    SetzeTextFeld(QStringLiteral("Name-Kurz-Links"), LKurznameLinks, false);
    SetzeTextFeld(QStringLiteral("Name-Kurz-Rechts"), LKurznameRechts, false);
    SetzeTextFeld(QStringLiteral("Tore-Links"), LToreLinks, false);
    SetzeTextFeld(QStringLiteral("Tore-Rechts"), LToreRechts, false);
    SetzeTextFeld(QStringLiteral("Text: Hälfte"), LHaelfte, false);
    SetzeTextFeld(QStringLiteral("Zeit"), LZeit, false);
    SetzeTextFeld(QStringLiteral("Trennung-Tore"), LTrennungTore, false);
    // The pictures are placed between the text fields; each call inserts its row hidden if it is
    // missing.
    SetzeBild(QStringLiteral("Bild-Spiel"), Bild);
    SetzeBild(QStringLiteral("Logo-Spiel"), Logo);
    SetzeBild(QStringLiteral("Logo2-Spiel"), Logo2);
    SetzeBild(QStringLiteral("Logo3-Spiel"), Logo3);
    SetzeBild(QStringLiteral("Logo4-Spiel"), Logo4);
    SetzeTextFeld(QStringLiteral("Wettbewerb-Spiel"), LWettbewerb, false);
    SetzeTextFeld(QStringLiteral("TextSpiele-Spiel"), LTextSpiele, false);
    SetzeTextFeld(QStringLiteral("TextPunkte-Spiel"), LTextPunkte, false);
    SetzeTextFeld(QStringLiteral("TextTore-Spiel"), LTextTore, false);
    SetzeTextFeld(QStringLiteral("TextDifferenz-Spiel"), LTextDiff, false);
    SetzeLinie(QStringLiteral("Linie-Spiel"), DrawLinie, false);

    // 10.-11. The game and the standings; the decision-game flag is still false here.
    HoleTore();
    // Shown regardless of the blitztabelle option, because WarEntscheidungsspiel is false here and
    // TabelleAnzeigen only hides when it is set.
    TabelleAnzeigen();

    // Set only after every step above has passed; wiederVerbinden reads it to choose between a
    // full activation and a re-read.
    m_aktivierungFertig = true;
}

void TFormTarvelSpiel::Initialisieren(bool stumm)
{
    // Without a connection nothing is opened and m_verbindungSteht keeps its value, which leaves
    // the watchdog to connect.
    if (!m_db.Connected())
        return;
    IBQOptionenTarvel.Open();
    IBQTore.ParamText(QStringLiteral("flaeche"), Flaeche);
    IBQTore.Open();
    // Read again so that the rows AktivierungDaten has just seeded are in m_layout.
    LayoutLesen();

    // Example: area "0" gives "1", so names such as "Spielstart1" and "Tor1"; area "2" gives "3".
    // ohneFlaechenziffer strips only 1 to 3.
    const QString ziffer = QString::number(Flaeche.toInt() + 1);
    // Cleared first, so a repeated activation registers nine names rather than growing the list
    // with duplicates.
    IBEventsTarvelSpiel->Events.clear();
    for (const char* name : {"Spielstart", "Tor", "Spielende", "StartZeit", "StopZeit", "Diashow", "Tabelle",
                             "LeereBildschirm", "TabelleSpiel"})
        IBEventsTarvelSpiel->Events << QString::fromLatin1(name) + ziffer;
    m_verbindungSteht = IBEventsTarvelSpiel->RegisterEvents();
    if (!m_verbindungSteht && !stumm)
        IBEventsTarvelSpielError(IBEventsTarvelSpiel->FehlerText);
}

void TFormTarvelSpiel::LayoutLesen()
{
    IBQTarvelDarstellung.Open();
    // m_layout is rebuilt from scratch. A blob is read only when not null, and bildNull records a
    // row without a picture.
    m_layout.Leeren();
    for (IBQTarvelDarstellung.First(); !IBQTarvelDarstellung.Eof(); IBQTarvelDarstellung.Next()) {
        TIBQuery& q = IBQTarvelDarstellung;
        TLayoutZeile z;
        z.name = q.Text(QStringLiteral("name"));
        z.links = q.Text(QStringLiteral("links"));
        z.oben = q.Text(QStringLiteral("oben"));
        z.breite = q.Text(QStringLiteral("breite"));
        z.hoehe = q.Text(QStringLiteral("hoehe"));
        z.farbe = q.Text(QStringLiteral("farbe"));
        z.farbeblitztabelle = q.Text(QStringLiteral("farbeblitztabelle"));
        z.groesse = q.Text(QStringLiteral("groesse"));
        z.sichtbar = q.Text(QStringLiteral("sichtbar"));
        z.ausblenden = q.Text(QStringLiteral("ausblenden"));
        z.ausrichtung = q.Text(QStringLiteral("ausrichtung"));
        z.text = q.Text(QStringLiteral("text"));
        z.bildNull = q.IstNull(QStringLiteral("bildblob"));
        if (!z.bildNull)
            z.bildblob = q.Blob(QStringLiteral("bildblob"));
        m_layout.Hinzufuegen(z);
    }
    // Leaves the query on its first row for any later reader.
    IBQTarvelDarstellung.First();
}

void TFormTarvelSpiel::FormDeactivate()
{
    // Set first, so that VerbindungPruefen and ersteAktivierung do nothing from here on; a start
    // still held back is dropped without running.
    m_deaktiviert = true;
    m_waechter->stop();
    m_startVerzug->stop();
    m_startEingang.reset();
    if (Timer)
        Timer->SetEnabled(false);
    IBEventsTarvelSpiel->UnRegisterEvents();
    m_verbindungSteht = false;
    IBQTore.Close();
    if (m_cursorVersteckt) {
        QApplication::restoreOverrideCursor();
        m_cursorVersteckt = false;
    }
}

void TFormTarvelSpiel::FormDestroy()
{
    // Stops the timer before deleting it, so no tick reaches a half-destroyed window.
    if (Timer) {
        Timer->SetEnabled(false);
        delete Timer;
        Timer = nullptr;
    }
}

void TFormTarvelSpiel::Schliessen1Click()
{
    close();
}

void TFormTarvelSpiel::IBEventsTarvelSpielError(const QString& text)
{
    Q_UNUSED(text); // the dialog keeps its designed text
    TFormFehler dialog(this, TFormFehler::Variante::Glimmtafel);
    // The global FormFehler points at the dialog only while exec runs.
    FormFehler = &dialog;
    dialog.setWindowTitle(QStringLiteral("Fehler bei den Ereignissen !"));
    dialog.exec();
    FormFehler = nullptr;
}

// ---- Events -------------------------------------------------------------------------

void TFormTarvelSpiel::SetzeVorbereitetLesen(bool an)
{
    // One switch for both the prepared queries and the read transaction that
    // IBEventsTarvelSpielEventAlert and wiederVerbinden open.
    m_vorbereitetLesen = an;
    for (TIBQuery* q : {&IBQTore, &IBQWettbewerb, &IBQGrafikLinks, &IBQGrafikRechts, &IBQOptionenTarvel,
                        &IBQTarvelDarstellung, &IBQTabellenAnzeige})
        q->VorbereitetBehalten = an;
}

namespace {
// An event's name without the area's digit: the digits 1 to 3 are handled alike.
QString ohneFlaechenziffer(const QString& name)
{
    // Examples: "Tor1" gives "Tor", "StartZeit3" gives "StartZeit", and "Tabelle" stays unchanged.
    QString ereignis = name;
    if (!ereignis.isEmpty() && ereignis.back() >= QLatin1Char('1') && ereignis.back() <= QLatin1Char('3'))
        ereignis.chop(1);
    return ereignis;
}
} // namespace

void TFormTarvelSpiel::ereignisEingang(const QString& EventName)
{
    const QString ereignis = ohneFlaechenziffer(EventName);
    if (ereignis == QLatin1String("StartZeit")) {
        // Held back a moment (see StartVerzugMs); a second one meanwhile is the same start.
        m_startName = EventName;
        if (!m_startEingang) {
            m_startEingang = Tick::GetTickCount();
            m_startVerzug->start(StartVerzugMs);
        }
        return;
    }
    // A stop after a start held back: the start first, so that the clock ends stopped. (A
    // start after a stop is held back and runs the clock, as on the game screen.)
    if (ereignis == QLatin1String("StopZeit"))
        startAusfuehren();
    ereignisBehandeln(EventName);
}

void TFormTarvelSpiel::startAusfuehren()
{
    // Without a waiting start (already run, or dropped by FormDeactivate), the timer's firing is
    // ignored.
    if (!m_startEingang)
        return;
    m_startVerzug->stop();
    ereignisBehandeln(m_startName);
    // Reset only after the handling, because the StartZeit branch takes Startzeit from
    // m_startEingang.
    m_startEingang.reset();
}

void TFormTarvelSpiel::ereignisBehandeln(const QString& EventName)
{
    // An error ends the handling of this event only: the listener goes on, and the message
    // is shown after the driver has taken up the event again.
    const QString was = QStringLiteral("Die Anzeige wurde nicht aktualisiert.");
    std::optional<TFehlermeldung> meldung;
    try {
        IBEventsTarvelSpielEventAlert(EventName);
    } catch (const EVerbindungVerloren&) {
        // The attachment is gone: the board attaches anew and reads everything again, with
        // nothing to tell the hall.
        QTimer::singleShot(0, this, [this] { VerbindungPruefen(); });
    } catch (const TFehler& e) {
        meldung = Fehlermeldung(e, was);
    } catch (const std::exception& e) {
        meldung = TFehlermeldung{was, QString::fromLocal8Bit(e.what())};
    }
    if (meldung) {
        // The message is copied into the call. It is shown only if the check leaves the connection
        // standing, so a lost connection brings no dialog to the hall.
        QTimer::singleShot(0, this, [this, m = *meldung] {
            VerbindungPruefen();
            if (m_verbindungSteht)
                TAnwendung::FehlerZeigen(m);
        });
    }
    // Emitted for every event, also one whose handling failed.
    emit EreignisBehandelt(EventName);
}

void TFormTarvelSpiel::IBEventsTarvelSpielEventAlert(const QString& EventName)
{
    // All that the event makes the window read is one state of the database: the one the
    // event's commit left (read-only; ended when the handling ends).
    std::optional<TLeseTransaktion> lesen;
    // The transaction lives in the optional until this method returns.
    if (m_vorbereitetLesen)
        lesen.emplace(m_db);

    const QString ereignis = ohneFlaechenziffer(EventName);

    // The end of a game reads the row and then empties or shows the standings, without the
    // blitztabelle option that the other branches check.
    if (ereignis == QLatin1String("Spielende")) {
        HoleTore();
        if (WarEntscheidungsspiel)
            LeereTabelle();
        else
            TabelleAnzeigen();
    } else if (ereignis == QLatin1String("Spielstart")) {
        // The game is shown anew with the clock standing: every action that posts this
        // stops the game clock or needs it stopped ("Halbzeit Ende" stops it without a
        // stop event), so the board must not count on.
        if (Timer)
            Timer->SetEnabled(false);
        HoleTore();
        EntscheidungUndTabelle();
    } else if (ereignis == QLatin1String("Tor")) {
        // A goal reads only the goals, not the names, half, time or logos.
        HoleNurTore();
        // The hall sees the score first; the standings follow with the next paint.
        for (TAnzeigeLabel* l : {LToreLinks, LToreRechts})
            if (l->isVisible())
                l->repaint();
        EntscheidungUndTabelle();
    } else if (ereignis == QLatin1String("StartZeit")) {
        // Radballzeit, the span that Restzeit counts down from, is taken from the current minutes
        // and one more second.
        Sekunden = Sekunden + 1;
        Radballzeit = Countdownlaenge(Minuten, Sekunden);
        // From when it arrived, also when it was held back.
        Startzeit = m_startEingang ? *m_startEingang : Tick::GetTickCount();
        if (Timer)
            Timer->SetEnabled(true);
    } else if (ereignis == QLatin1String("StopZeit")) {
        if (Timer)
            Timer->SetEnabled(false);
        // After the stop the row's stored time is shown, because HoleTore sets LZeit from Minuten
        // and Sekunden.
        HoleTore();
        if (WarEntscheidungsspiel)
            LeereTabelle();
        else if (Option(QStringLiteral("blitztabelle")) == QLatin1String("1"))
            TabelleAnzeigen();
    }
    // "Diashow", "Tabelle", "LeereBildschirm", "TabelleSpiel": nothing.
}

void TFormTarvelSpiel::EntscheidungUndTabelle()
{
    // A decision game is a game row whose ausblenden is "j". Its standings are emptied; otherwise
    // they are redrawn only when blitztabelle is "1" and left as they are when it is not.
    WarEntscheidungsspiel = SpielZeile() && SpielText(QStringLiteral("ausblenden")) == QLatin1String("j");
    if (WarEntscheidungsspiel)
        LeereTabelle();
    else if (Option(QStringLiteral("blitztabelle")) == QLatin1String("1"))
        TabelleAnzeigen();
}

// ---- Game row -----------------------------------------------------------------------

QString TFormTarvelSpiel::SpielText(const QString& feld) const
{
    // Empty when there is no game row, so field comparisons then fail instead of reading a missing
    // row.
    return SpielZeile() ? IBQTore.Text(feld) : QString();
}

QString TFormTarvelSpiel::Option(const QString& feld) const
{
    // Empty when the options query is not open or has no row, so a comparison with "1" is then
    // false.
    return IBQOptionenTarvel.Active() && !IBQOptionenTarvel.IsEmpty() ? IBQOptionenTarvel.Text(feld) : QString();
}

TSpielLage TFormTarvelSpiel::SpielLage() const
{
    // A snapshot of the game state that TextFeldWerte and BildWerte use for fields that depend on
    // it.
    TSpielLage lage;
    lage.spielZeile = SpielZeile();
    lage.spielAusblenden = SpielText(QStringLiteral("ausblenden"));
    lage.optionBlitztabelle = Option(QStringLiteral("blitztabelle"));
    return lage;
}

void TFormTarvelSpiel::HoleTore()
{
    // 1. Caption.
    IBQWettbewerb.ParamText(QStringLiteral("Flaeche"), Flaeche);
    IBQWettbewerb.Open();
    // With no competition row the caption is empty; otherwise nameanzeige is used, and
    // wettbewerbsname when that is empty.
    if (IBQWettbewerb.IsEmpty()) {
        LWettbewerb->SetzeText(QString());
    } else {
        const QString anzeige = IBQWettbewerb.Text(QStringLiteral("nameanzeige"));
        LWettbewerb->SetzeText(!anzeige.isEmpty() ? anzeige : IBQWettbewerb.Text(QStringLiteral("wettbewerbsname")));
    }

    // 2.-3. Names and goals emptied; the changing elements back to their layout (by the
    // game row as last read).
    for (TAnzeigeLabel* l : {LKurznameLinks, LKurznameRechts, LLangnameLinks, LLangnameRechts, LToreLinks, LToreRechts})
        l->SetzeText(QString());
    // Sets these back to their layout before the half and the game name possibly change them
    // below.
    SetzeTextFeld(QStringLiteral("Text: Hälfte"), LHaelfte, false);
    SetzeTextFeld(QStringLiteral("Zeit"), LZeit, false);
    SetzeTextFeld(QStringLiteral("Halbzeit"), LHalbzeit, false);
    SetzeTextFeld(QStringLiteral("Trennung-Tore"), LTrennungTore, false);
    SetzeTextFeld(QStringLiteral("Name-Kurz-Links"), LKurznameLinks, false);
    SetzeTextFeld(QStringLiteral("Name-Kurz-Rechts"), LKurznameRechts, false);

    // 4.-5. The game row.
    IBQTore.ParamText(QStringLiteral("flaeche"), Flaeche);
    IBQTore.Open();
    // Without a game row the game's elements are hidden and Minuten and Sekunden keep their old
    // values.
    if (!SpielZeile()) {
        for (QWidget* w : std::initializer_list<QWidget*>{LZeit, LHaelfte, LTrennungTore, LSpielname, GrafikLinks,
                                                           GrafikRechts, LHalbzeit})
            w->hide();
        return;
    }

    // 6. Half.
    const QString halbzeit = SpielText(QStringLiteral("halbzeit"));
    // Example: halbzeit "V" shows "Overtime" with a fixed width, 600 wide at x 50, and hides ".
    // Halbzeit". The SetzeTextFeld for "Halbzeit" above restores AutoSize on the next read.
    if (halbzeit == QLatin1String("V")) {
        LHaelfte->hide();
        LHalbzeit->AutoSize = false;
        LHalbzeit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        LHalbzeit->setGeometry(50, LHalbzeit->y(), 600, LHalbzeit->height());
        LHalbzeit->SetzeText(QStringLiteral("Overtime"));
    } else {
        LHaelfte->show();
        LHalbzeit->SetzeText(halbzeit);
    }

    // 7. Game name.
    const QString spielname = SpielText(QStringLiteral("spielname"));
    if (spielname.isEmpty()) {
        LSpielname->hide();
    } else {
        SetzeTextFeld(QStringLiteral("Spielname"), LSpielname, false);
        LSpielname->SetzeText(spielname);
    }

    // 8. Names and goals; the scoreboard shows the row's right team on the left.
    const bool tauschen = gedreht == QLatin1String("ja");
    const QString links = tauschen ? QStringLiteral("rechts") : QStringLiteral("links");
    const QString rechts = tauschen ? QStringLiteral("links") : QStringLiteral("rechts");
    LKurznameLinks->SetzeText(SpielText(QStringLiteral("namekurz") + links));
    LKurznameRechts->SetzeText(SpielText(QStringLiteral("namekurz") + rechts));
    LLangnameLinks->SetzeText(SpielText(QStringLiteral("namelang") + links));
    LLangnameRechts->SetzeText(SpielText(QStringLiteral("namelang") + rechts));
    LToreLinks->SetzeText(SpielText(QStringLiteral("tore") + links));
    LToreRechts->SetzeText(SpielText(QStringLiteral("tore") + rechts));

    // 9.
    KurznamenAnpassen();

    // 10. Time as the operation program wrote it.
    Sekunden = ZahlOder(SpielText(QStringLiteral("sekunden")), 0);
    Minuten = ZahlOder(SpielText(QStringLiteral("minuten")), 0);
    LZeit->SetzeText(ZeitText(Minuten, Sekunden));

    // 11. Team logos (not exchanged: GrafikLinks shows the row's left team).
    TeamLogo(GrafikLinks, QStringLiteral("Grafik-Links"), IBQGrafikLinks, SpielText(QStringLiteral("mannschaftlinks")));
    TeamLogo(GrafikRechts, QStringLiteral("Grafik-Rechts"), IBQGrafikRechts,
             SpielText(QStringLiteral("mannschaftrechts")));

    // While the clock runs, it shows its own time at once, not the row's for a moment.
    if (Timer && Timer->Enabled())
        Uhr();
}

void TFormTarvelSpiel::HoleNurTore()
{
    // IBQTore is reopened, so that the decision check and the standings after it see the fresh
    // row.
    IBQTore.ParamText(QStringLiteral("flaeche"), Flaeche);
    IBQTore.Open();
    const bool tauschen = gedreht == QLatin1String("ja");
    LToreLinks->SetzeText(SpielText(tauschen ? QStringLiteral("torerechts") : QStringLiteral("torelinks")));
    LToreRechts->SetzeText(SpielText(tauschen ? QStringLiteral("torelinks") : QStringLiteral("torerechts")));
}

void TFormTarvelSpiel::KurznamenAnpassen()
{
    // Both short names get one point size: the smaller of what each needs to fit its width,
    // starting from 20 pixels when no pixel size is set. Example: left fits at 28 and right at 24,
    // so both get 24. An auto-sized label contributes its start size unreduced.
    auto groesse = [](TAnzeigeLabel* l) {
        const int start = PunktAusPixel(l->font().pixelSize() > 0 ? l->font().pixelSize() : 20);
        if (l->AutoSize)
            return start; // sizes itself to its text: never reduced
        return PassendeGroesse(start, l->width(), [l](int punkte) {
            QFont f = l->font();
            f.setPixelSize(PixelAusPunkt(punkte));
            return QFontMetrics(f).horizontalAdvance(l->text());
        });
    };
    const int kleinste = std::min(groesse(LKurznameLinks), groesse(LKurznameRechts));
    for (TAnzeigeLabel* l : {LKurznameLinks, LKurznameRechts}) {
        // A label already at the common size is left untouched.
        if (PunktAusPixel(l->font().pixelSize()) == kleinste)
            continue;
        QFont f = l->font();
        f.setPixelSize(PixelAusPunkt(kleinste));
        l->SetzeSchrift(f);
    }
}

void TFormTarvelSpiel::TeamLogo(TAnzeigeBild* bild, const QString& layoutName, TIBQuery& abfrage,
                                const QString& mannschaft)
{
    const TBildWerte w = TeamLogoWerte(m_layout.Finden(layoutName));
    // A hidden layout row hides the logo without querying the team.
    if (!w.sichtbar) {
        bild->hide();
        return;
    }
    abfrage.ParamText(QStringLiteral("Mannschaft"), mannschaft);
    abfrage.Open();
    const bool da = !abfrage.IsEmpty();
    const bool verein = da && !abfrage.IstNull(QStringLiteral("grafikblob"));
    const bool lv = da && !abfrage.IstNull(QStringLiteral("bildblob"));
    // LogoQuelle chooses between the club graphic and the association picture, using the lvinbild
    // option and which of the two is not null.
    const TLogoQuelle quelle = LogoQuelle(Option(QStringLiteral("lvinbild")), verein, lv);
    if (quelle == TLogoQuelle::Keine) {
        bild->hide();
        return;
    }
    // A picture that does not decode leaves the label empty but still placed and shown.
    bild->BildLaden(abfrage.Blob(quelle == TLogoQuelle::Verein ? QStringLiteral("grafikblob")
                                                               : QStringLiteral("bildblob")));
    bild->setGeometry(w.rechteck);
    bild->show();
}

// ---- Clock --------------------------------------------------------------------------

void TFormTarvelSpiel::TimerEvent(QObject* Sender)
{
    Q_UNUSED(Sender);
    Uhr();
}

void TFormTarvelSpiel::Uhr()
{
    // At or below 0:00 the clock stops and shows zero seconds, with negative minutes shown as 0.
    if (Minuten <= 0 && Sekunden <= 0) {
        if (Timer)
            Timer->SetEnabled(false);
        Sekunden = 0;
        LZeit->SetzeText(ZeitText(std::max(0, Minuten), 0));
        return;
    }
    // The remaining time is computed from the start tick on every tick, so late or missed ticks do
    // not add up to drift.
    const TRestzeit rest = Restzeit(Radballzeit, Startzeit, Tick::GetTickCount());
    if (rest.abgelaufen) {
        // Also a tick that comes late, after the end: 0:00, and the clock stops.
        if (Timer)
            Timer->SetEnabled(false);
        Minuten = 0;
        Sekunden = 0;
        LZeit->SetzeText(ZeitText(0, 0));
        return;
    }
    Minuten = rest.minuten;
    Sekunden = rest.sekunden;
    LZeit->SetzeText(ZeitText(Minuten, Sekunden));
}

// ---- Standings ----------------------------------------------------------------------

void TFormTarvelSpiel::TabelleAnzeigen()
{
    // Every row and heading is hidden first; SetzeTextFeld shows again only what the layout marks
    // visible for the rows that exist.
    for (int n = 0; n < 8; ++n)
        for (QWidget* w : std::initializer_list<QWidget*>{LPlatz[n], LPunkte[n], LTore[n], LTorDiff[n], LAnzSpiele[n]})
            w->hide();
    for (TAnzeigeBild* b : GPlatz)
        b->hide();
    for (TAnzeigeLabel* l : {LTextSpiele, LTextPunkte, LTextTore, LTextDiff})
        l->hide();
    // A decision game leaves the standings hidden and does not query them.
    if (WarEntscheidungsspiel)
        return;

    IBQTabellenAnzeige.ParamText(QStringLiteral("Flaeche"), Flaeche);
    IBQTabellenAnzeige.Open();
    QList<TTabellenZeile> zeilen;
    // The query's rows in its order; rows after the eighth are read and skipped.
    for (IBQTabellenAnzeige.First(); !IBQTabellenAnzeige.Eof() && zeilen.size() < TabellenZeilenMax;
         IBQTabellenAnzeige.Next()) {
        const TIBQuery& q = IBQTabellenAnzeige;
        TTabellenZeile z;
        z.platz = int(q.Int(QStringLiteral("platz")));
        z.punkte1 = int(q.Int(QStringLiteral("punkte1")));
        z.tore1 = int(q.Int(QStringLiteral("tore1")));
        z.tordifferenz = int(q.Int(QStringLiteral("tordifferenz")));
        z.anzspiele = int(q.Int(QStringLiteral("anzspiele")));
        z.name = q.Text(QStringLiteral("name"));
        z.mannschaftenId = q.Text(QStringLiteral("mannschaften_id"));
        z.grafikNull = q.IstNull(QStringLiteral("grafikblob"));
        if (!z.grafikNull)
            z.grafikblob = q.Blob(QStringLiteral("grafikblob"));
        z.bildNull = q.IstNull(QStringLiteral("bildblob"));
        if (!z.bildNull)
            z.bildblob = q.Blob(QStringLiteral("bildblob"));
        zeilen << z;
    }
    // Taken before Close, because the headings depend on whether the query returned any rows.
    const bool mitZeilen = !IBQTabellenAnzeige.IsEmpty();
    IBQTabellenAnzeige.Close();

    if (mitZeilen) {
        SetzeTextFeld(QStringLiteral("TextSpiele-Spiel"), LTextSpiele, false);
        SetzeTextFeld(QStringLiteral("TextPunkte-Spiel"), LTextPunkte, false);
        SetzeTextFeld(QStringLiteral("TextTore-Spiel"), LTextTore, false);
        SetzeTextFeld(QStringLiteral("TextDifferenz-Spiel"), LTextDiff, false);
    }
    // The current game's two teams, compared by id against each row; with no game row, nothing is
    // highlighted.
    const QString links = SpielText(QStringLiteral("mannschaftlinks"));
    const QString rechts = SpielText(QStringLiteral("mannschaftrechts"));
    for (int i = 0; i < zeilen.size(); ++i) {
        const TTabellenZeile& z = zeilen[i];
        const int n = i + 1;
        SetzeBildTabelle(GrafikName(n), GPlatz[i], z);
        // Example: platz 3 gives "3. " followed by the team name.
        LPlatz[i]->SetzeText(QString::number(z.platz) + QStringLiteral(". ") + z.name);
        // Passed as the Blitztabelle flag, so TextFeldWerte can style the rows of the playing
        // teams differently.
        const bool hervorheben = SpielZeile() && (z.mannschaftenId == links || z.mannschaftenId == rechts);
        SetzeTextFeld(PlatzName(n), LPlatz[i], hervorheben);
        SetzeTextFeld(PunkteName(n), LPunkte[i], hervorheben);
        SetzeTextFeld(ToreName(n), LTore[i], hervorheben);
        SetzeTextFeld(TorDiffName(n), LTorDiff[i], hervorheben);
        SetzeTextFeld(AnzSpieleName(n), LAnzSpiele[i], hervorheben);
        LTore[i]->SetzeText(QString::number(z.tore1));
        LTorDiff[i]->SetzeText(QString::number(z.tordifferenz));
        LAnzSpiele[i]->SetzeText(QString::number(z.anzspiele));
        LPunkte[i]->SetzeText(QString::number(z.punkte1));
    }
}

void TFormTarvelSpiel::LeereTabelle()
{
    // Only the games column is hidden; the other labels stay visible but empty, the headings are
    // untouched and the table logos are hidden.
    for (TAnzeigeLabel* l : LAnzSpiele)
        l->hide();
    for (int n = 0; n < 8; ++n) {
        for (TAnzeigeLabel* l : {LPlatz[n], LTore[n], LTorDiff[n], LAnzSpiele[n], LPunkte[n]})
            l->SetzeText(QString());
        GPlatz[n]->hide();
    }
}

// ---- Layout engine ------------------------------------------------------------------

TLayoutZeile TFormTarvelSpiel::LayoutZeileErgaenzen(const QString& name)
{
    // A missing row becomes hidden and unaligned ("0") both in the database and in m_layout, so
    // the next lookup finds it.
    TLayoutZeile z;
    z.name = name;
    z.sichtbar = QStringLiteral("0");
    z.ausblenden = QStringLiteral("0");
    z.ausrichtung = QStringLiteral("0");
    try {
        IBQDarstellungNeu.ParamText(QStringLiteral("name"), name);
        IBQDarstellungNeu.ExecSQL();
    } catch (const TFehler&) {
        // Not stored (the connection is checked on its own): the element stays hidden all
        // the same, and for this opening the row counts as there.
    }
    // Added even when storing failed, so one opening asks for each name only once.
    m_layout.Hinzufuegen(z);
    return z;
}

const TLayoutZeile* TFormTarvelSpiel::LayoutZeileOderVerbergen(const QString& name, QWidget* element)
{
    // A missing row is inserted hidden, and so is the element.
    const TLayoutZeile* zeile = m_layout.Finden(name);
    // zeile stays null for a row only just inserted, so the caller returns and the element stays
    // hidden for this call.
    if (!zeile) {
        LayoutZeileErgaenzen(name);
        element->hide();
    }
    return zeile;
}

void TFormTarvelSpiel::SetzeTextFeld(const QString& Feldbezeichnung, TAnzeigeLabel* Feldname, bool Blitztabelle)
{
    const TLayoutZeile* zeile = LayoutZeileOderVerbergen(Feldbezeichnung, Feldname);
    if (!zeile)
        return;
    const TTextFeldWerte w = TextFeldWerte(*zeile, SpielLage(), Blitztabelle);
    Feldname->setVisible(w.sichtbar);
    // The palette is replaced only when the colour changes.
    if (Feldname->palette().color(QPalette::WindowText) != w.farbe) {
        QPalette p = Feldname->palette();
        p.setColor(QPalette::WindowText, w.farbe);
        Feldname->setPalette(p);
    }
    // A width from the layout fixes the geometry and optionally the horizontal alignment; without
    // one the label sizes itself at the layout position.
    if (w.breite) {
        Feldname->AutoSize = false;
        if (w.ausrichtung)
            Feldname->setAlignment(*w.ausrichtung | Qt::AlignTop);
        Feldname->setGeometry(w.ort.x(), w.ort.y(), *w.breite, w.hoehe);
    } else {
        Feldname->AutoSize = true;
        Feldname->move(w.ort);
    }
    Feldname->SetzeSchrift(AnzeigeSchrift(w.schrift));
    // Only a layout row with a text of its own replaces the label's current text.
    if (w.text)
        Feldname->SetzeText(*w.text);
    // Sizes the label once more after the font and the text, since either may have returned early.
    Feldname->Anpassen();
}

void TFormTarvelSpiel::SetzeLinie(const QString& Feldbezeichnung, TAnzeigeLinie* Feldname, bool Blitztabelle)
{
    const TLayoutZeile* zeile = LayoutZeileOderVerbergen(Feldbezeichnung, Feldname);
    if (!zeile)
        return;
    const TTextFeldWerte w = TextFeldWerte(*zeile, SpielLage(), Blitztabelle);
    Feldname->setVisible(w.sichtbar);
    Feldname->SetzeFarbe(w.farbe);
    // Without a width from the layout the line keeps its current width; only the height comes from
    // the row.
    Feldname->setGeometry(w.ort.x(), w.ort.y(), w.breite ? *w.breite : Feldname->width(), w.hoehe);
}

void TFormTarvelSpiel::SetzeBild(const QString& Feldbezeichnung, TAnzeigeBild* Feldname)
{
    const TLayoutZeile* zeile = LayoutZeileOderVerbergen(Feldbezeichnung, Feldname);
    if (!zeile)
        return;
    // Called without game state, so these pictures do not depend on the game.
    const TBildWerte w = BildWerte(*zeile, nullptr);
    if (!w.sichtbar) {
        Feldname->hide();
        return;
    }
    Feldname->show();
    Feldname->setGeometry(w.rechteck);
    // A visible row without a picture hides the element after placing it.
    if (zeile->bildNull) {
        Feldname->hide();
        return;
    }
    Feldname->BildLaden(zeile->bildblob);
}

void TFormTarvelSpiel::SetzeBildTabelle(const QString& Feldbezeichnung, TAnzeigeBild* Feldname,
                                        const TTabellenZeile& tabellenzeile)
{
    // The source is settled before the lookup; Keine hides the table logo even when its layout row
    // is visible.
    const TLogoQuelle quelle =
        LogoQuelle(Option(QStringLiteral("lvinbild")), !tabellenzeile.grafikNull, !tabellenzeile.bildNull);
    const TLayoutZeile* zeile = LayoutZeileOderVerbergen(Feldbezeichnung, Feldname);
    if (!zeile)
        return;
    const TSpielLage lage = SpielLage();
    const TBildWerte w = BildWerte(*zeile, &lage);
    if (!w.sichtbar || quelle == TLogoQuelle::Keine) {
        Feldname->hide();
        return;
    }
    Feldname->show();
    Feldname->setGeometry(w.rechteck);
    Feldname->BildLaden(quelle == TLogoQuelle::Verein ? tabellenzeile.grafikblob : tabellenzeile.bildblob);
}

// Unlike LayoutZeileErgaenzen, an error here propagates to AktivierungDaten; the row stores only
// sichtbar and ausblenden as "0".
void TFormTarvelSpiel::DEin(const QString& DeinText)
{
    IBQTarvelDarstellungEinfueg.ParamText(QStringLiteral("text"), DeinText);
    IBQTarvelDarstellungEinfueg.ExecSQL();
}

// ---- Connection ---------------------------------------------------------------------

bool TFormTarvelSpiel::VerbindungLebt()
{
    if (!m_db.Connected())
        return false;
    try {
        // A one-row query on the system table rdb$database; any TFehler counts as a dead
        // connection.
        TIBQuery probe(m_db, QStringLiteral("select 1 from rdb$database"));
        probe.Open();
        return !probe.IsEmpty();
    } catch (const TFehler&) {
        return false;
    }
}

void TFormTarvelSpiel::VerbindungPruefen()
{
    // Prevents a nested run while a check is in progress, and does nothing before activation or
    // after deactivation.
    if (m_pruefungLaeuft || m_deaktiviert || !m_aktiviert)
        return;
    m_pruefungLaeuft = true;
    // A standing connection that fails the probe is declared lost first, so the reconnect below is
    // tried in the same check.
    if (m_verbindungSteht && !VerbindungLebt())
        verbindungVerloren();
    if (!m_verbindungSteht)
        wiederVerbinden();
    m_pruefungLaeuft = false;
}

void TFormTarvelSpiel::verbindungVerloren()
{
    // The server has gone (or restarted): the registrations and the connection are dead.
    m_verbindungSteht = false;
    // Closed first: the registrations go with the attachment (their buffers are freed only
    // once no alert can arrive any more).
    m_db.Close();
    // Unregistered only after the connection is closed (see above).
    IBEventsTarvelSpiel->UnRegisterEvents();
    // The shorter interval makes the watchdog retry sooner until wiederVerbinden restores the
    // normal one.
    m_waechter->setInterval(WiederholIntervallMs);
}

bool TFormTarvelSpiel::wiederVerbinden()
{
    try {
        // A connection that still answers is kept; otherwise it is closed and opened again.
        if (!VerbindungLebt()) {
            m_db.Close();
            m_db.Open(); // a closed port answers at once: this does not hang
        }
        if (!m_aktivierungFertig) {
            // The activation had failed: do all of it now.
            AktivierungDaten(true);
        } else {
            // A failed registration throws, so the catch counts the connection as lost again.
            m_verbindungSteht = IBEventsTarvelSpiel->RegisterEvents();
            if (!m_verbindungSteht)
                throw TFehler(IBEventsTarvelSpiel->FehlerText);
            // Whatever happened while the events could not arrive: the current row.
            std::optional<TLeseTransaktion> lesen;
            if (m_vorbereitetLesen)
                lesen.emplace(m_db);
            HoleTore();
            // Without a game row the previous decision flag is kept.
            if (SpielZeile())
                WarEntscheidungsspiel = SpielText(QStringLiteral("ausblenden")) == QLatin1String("j");
            if (WarEntscheidungsspiel)
                LeereTabelle();
            else
                TabelleAnzeigen();
        }
        // Runs after a successful full activation and after a successful re-read alike.
        AnzeigeBereitMelden();
        m_waechter->setInterval(PruefIntervallMs);
        return true;
    } catch (const TFehler&) {
        // Any TFehler in the steps above ends in the lost state with the short interval, so the
        // watchdog tries again.
        verbindungVerloren();
        return false;
    }
}

void TFormTarvelSpiel::AnzeigeBereitMelden()
{
    // What the game screen committed while the board could not hear went past it, and the
    // rows do not tell whether the clock runs: the game screen answers the call with the
    // game as it stands, clock included.
    try {
        // The SQL comes from Anzeigeereignisse::BereitMelden for this area and runs on the
        // window's own connection.
        TIBQuery melden(m_db, Anzeigeereignisse::BereitMelden(Flaeche));
        melden.ExecSQL();
    } catch (const TFehler&) {
        // Lost again: the check of the connection notices it, and the next reconnect calls.
    }
}

} // namespace Glimmtafel
