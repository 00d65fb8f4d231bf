/*
 * Runs the program's main window: it builds the grids of games and commissioners, the buttons and
 * the menus, then, on construction, locks a single instance, starts the database server, sets up
 * audio and lays the controls out by screen width. The first show or activation queues the
 * start-up sequence. It opens the database, checks versions, offers a download when no competition
 * is stored, loads the lists and marks the active teams. Every menu and button command runs under
 * TAnwendung::FehlerAbfangen. A write whose outcome stayed unknown is held in m_offen as a TOffen.
 * It is settled when the same command runs again, when a download needs it, or when the database
 * reconnects; the reconnect also reloads the lists.
 */
#include "formtarvelspiel.h"

#include "adressen.h"
#include "anzeigesteuerung.h"
#include "anwendung.h"
#include "audio.h"
#include "datenloeschen.h"
#include "dmtarvelspiel.h"
#include "formergebnisse.h"
#include "fensterhilfe.h"
#include "fernwartung.h"
#include "formbemerkungen.h"
#include "formdownload.h"
#include "formfehler.h"
#include "forminfo.h"
#include "formupload.h"
#include "formloeschabfrage.h"
#include "formspielbearbeiten.h"
#include "formperson.h"
#include "formoptionen.h"
#include "formspielen.h"
#include "livepost.h"
#include "plattform.h"
#include "serverstart.h"
#include "spielverwaltung.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

// Set by the constructor. The destructor clears it only while it still points at this window, so a
// newer window's registration is kept.
TFormTarvelSpiel* FormTarvelSpiel = nullptr;

namespace {

// Caption of the download messages, shared by the start-up and the menu command.
const QString DownloadMeldung = QStringLiteral("Download   ---   Meldung");
// Caption of the deletion messages. It is also the Befehl key of a pending deletion in m_offen,
// which DownloadClick compares against.
const QString LoeschenMeldung = QStringLiteral("Löschen   ---   Meldung");
// A download stored while the server stopped answering: what follows it comes later.
const QString NacharbeitFolgt = QStringLiteral(
    "Der Spieltag ist gespeichert. Spiele und Live-Upload-Frage folgen, sobald die Datenbank wieder antwortet.");

// Horizontal placement rules: Left = (W - Abzug) div 2 + Versatz, or the full width.
struct TRegel {
    // Object name of the widget, looked up among the central widget's children by Platzieren.
    const char* Name;
    // When true, Abzug, Versatz and Breite are ignored: the widget spans from x = 0 over the whole
    // width W.
    bool VolleBreite;
    // Subtracted from the screen width before halving.
    int Abzug;
    // Added after halving; negative values move the widget left of centre.
    int Versatz;
    // Top edge, fixed regardless of screen width.
    int Oben;
    int Breite;
    int Hoehe;
};

// Example for W = 1920: DBGridSpiele gets Left (1920-600)/2+0 = 660, the buttons (1920-120)/2+500
// = 1400, DBGridKommissaere and the labels (1920-360)/2-600 = 180. Each widget keeps its own top,
// width and height.
constexpr TRegel Regeln[] = {
    {"DBGridSpiele", false, 600, 0, 80, 580, 625},
    {"BitBtnSpielen", false, 120, 500, 231, 140, 25},
    {"BitBtnAnzeigeStarten", false, 120, 500, 391, 140, 25},
    {"BitBtnAnzeigeBeenden", false, 120, 500, 447, 140, 25},
    {"STWettbewerb", true, 0, 0, 8, 0, 50},
    {"DBGridKommissaere", false, 360, -600, 288, 360, 273},
    {"LUploadAnzeige", false, 360, -600, 623, 569, 52},
    {"StDatum", false, 360, -600, 112, 470, 46},
    {"StOrt", false, 360, -600, 192, 470, 46},
};

// The commissioner list anew, the grid's display held meanwhile.
void kommissaereNeuLaden(TScrollDBGrid* grid, TIBQuery& liste)
{
    // Freezes the grid's display so it does not repaint while the query is reopened.
    grid->DisableControls();
    // The guard's destructor re-enables the grid on every way out, including a TFehler thrown by
    // NeuOeffnen; without it the grid would stay frozen after a failed reload.
    struct Fortsetzen {
        TScrollDBGrid* grid;
        ~Fortsetzen() { grid->EnableControls(); }
    } fortsetzen{grid};
    // The query reopens with whatever parameters it already holds; callers set the competition
    // beforehand.
    liste.NeuOeffnen();
    grid->DatenNeuLaden();
}

// The game list of competition `wettbewerb` anew, the grid's display held meanwhile;
// `positionieren` (if given) places the list before the grid shows it.
void spieleNeuLaden(TScrollDBGrid* grid, TIBQuery& liste, const QString& wettbewerb,
                    const std::function<void()>& positionieren)
{
    // Same display hold and guard as kommissaereNeuLaden, for the game list.
    grid->DisableControls();
    struct Fortsetzen {
        TScrollDBGrid* grid;
        ~Fortsetzen() { grid->EnableControls(); }
    } fortsetzen{grid};
    // The parameter is set before reopening, so the rows read are those of the given competition.
    liste.ParamText(QStringLiteral("Wettbewerb"), wettbewerb);
    liste.NeuOeffnen();
    // Positioning runs after the reopen, so Locate searches the fresh rows, and before
    // DatenNeuLaden, so the grid first shows the located row.
    if (positionieren)
        positionieren();
    grid->DatenNeuLaden();
}

// Creates a menu action parented to the menu and gives it an object name. A shortcut is set only
// when one is given; the default empty sequence leaves none.
QAction* eintrag(QMenu* menue, const char* name, const QString& text, const QKeySequence& taste = {})
{
    auto* a = new QAction(text, menue);
    a->setObjectName(QString::fromLatin1(name));
    if (!taste.isEmpty())
        a->setShortcut(taste);
    menue->addAction(a);
    return a;
}

} // namespace

// One placement per rule, in the table's order, each computed from the single width W.
QVector<TPlatz> SteuerelementePlatzieren(int W)
{
    QVector<TPlatz> plaetze;
    for (const TRegel& r : Regeln) {
        // C++ division truncates towards zero, as the placement wants.
        const QRect g = r.VolleBreite ? QRect(0, r.Oben, W, r.Hoehe)
                                      : QRect((W - r.Abzug) / 2 + r.Versatz, r.Oben, r.Breite, r.Hoehe);
        plaetze.append({r.Name, g});
    }
    return plaetze;
}

// Binds each start-up service to the real platform, process, audio and download calls; the second
// constructor accepts any other set.
TStartDienste TStartDienste::Programm()
{
    TStartDienste d;
    d.EinzelInstanzSperren = [](const QString& name) { return Plattform::EinzelInstanzSperren(name); };
    d.processExists = [](const QString& exe) { return Plattform::processExists(exe); };
    d.ExecuteFile = [](const QString& datei, const QString& parameter, const QString& ordner) {
        ::ExecuteFile(datei, parameter, ordner);
    };
    d.Schlafen = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    d.AudioInitialisieren = [] { return Audio::Initialisieren(Audio::Frequenz); };
    d.DownloadFenster = [](QWidget* owner) { return DownloadFensterOeffnen(owner); };
    // All C stdio output buffers are flushed first, because _exit ends the process at once without
    // running destructors, atexit handlers or the Qt event loop.
    d.ProgrammBeenden = [] {
        std::fflush(nullptr);
        ::_exit(0);
    };
    return d;
}

// Delegates with the real services.
TFormTarvelSpiel::TFormTarvelSpiel(QWidget* parent) : TFormTarvelSpiel(TStartDienste::Programm(), parent) {}

TFormTarvelSpiel::TFormTarvelSpiel(const TStartDienste& dienste, QWidget* parent)
    : QMainWindow(parent), m_dienste(dienste)
{
    // Registered before aufbauen and FormCreate run, so code reached from them already finds the
    // window through the global.
    FormTarvelSpiel = this;
    // Widgets and menus must exist before FormCreate places them by object name.
    aufbauen();
    // Single-shot 300 ms timer. NachWiederverbindung restarts it while a modal dialog is open, so
    // its download follow-up retries until no modal window remains.
    m_spaeter = new QTimer(this);
    m_spaeter->setSingleShot(true);
    m_spaeter->setInterval(300);
    connect(m_spaeter, &QTimer::timeout, this, &TFormTarvelSpiel::NachWiederverbindung);
    // Runs the single-instance check at construction; a second instance ends here through
    // ProgrammBeenden.
    FormCreate();
}

TFormTarvelSpiel::~TFormTarvelSpiel()
{
    if (FormTarvelSpiel == this)
        FormTarvelSpiel = nullptr;
}

void TFormTarvelSpiel::aufbauen()
{
    setObjectName(QStringLiteral("FormTarvelSpiel"));
    setWindowTitle(QStringLiteral("Tarvel Kalvoro"));
    setFont(Schrift("Segoe UI", 13));

    auto* flaeche = new QWidget(this);
    flaeche->setObjectName(QStringLiteral("Flaeche"));
    setCentralWidget(flaeche);

    // The competition title spans the full width (see its rule), hence the centred text.
    STWettbewerb = Beschriftung(flaeche, "STWettbewerb", QString(), Schrift("Arial", 40), Qt::AlignCenter);

    StDatum = new QLabel(flaeche);
    StDatum->setObjectName(QStringLiteral("StDatum"));
    StDatum->setFont(Schrift("Arial", 40));

    StOrt = new QLabel(flaeche);
    StOrt->setObjectName(QStringLiteral("StOrt"));
    StOrt->setFont(Schrift("Arial", 40));

    LUploadAnzeige = Beschriftung(flaeche, "LUploadAnzeige", QString(), Schrift("Segoe UI", 15, true),
                                  Qt::AlignLeft | Qt::AlignTop);
    // Word wrap lets the upload status break over the label's fixed 569-pixel width.
    LUploadAnzeige->setWordWrap(true);
    // Starts red and empty; HoleSpiele and OptionenClick set text and colour later.
    uploadAnzeigeSetzen(QColor(255, 0, 0), QString());

    // Both grids are built alike: the tooltip base colour for all three palette groups, so
    // inactive and disabled grids look the same, a vertical scroll bar always shown and a
    // horizontal one never forced.
    const auto gridAnlegen = [flaeche](const char* name) {
        auto* g = new TScrollDBGrid(flaeche);
        g->setObjectName(QString::fromLatin1(name));
        QPalette p = g->palette();
        // The grids show on the colour of tooltips.
        for (const auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(gruppe, QPalette::Base, p.color(QPalette::Active, QPalette::ToolTipBase));
        g->setPalette(p);
        g->SetAlwaysShowVScroll(true);
        g->SetAlwaysShowHScroll(false);
        return g;
    };

    DBGridSpiele = gridAnlegen("DBGridSpiele");
    // Column widths add up to 70+152+152+40+40+94 = 548 pixels inside the grid's 580.
    DBGridSpiele->SetzeSpalten({
        {QStringLiteral("REIHENFOLGE"), QStringLiteral("SpielNr."), 70, Qt::AlignHCenter},
        {QStringLiteral("MANNSCHAFT1"), QStringLiteral("Mannschaft1"), 152, Qt::AlignLeft},
        {QStringLiteral("MANNSCHAFT2"), QStringLiteral("Mannschaft2"), 152, Qt::AlignLeft},
        {QStringLiteral("TORE1"), QStringLiteral("Tore"), 40, Qt::AlignHCenter},
        {QStringLiteral("TORE2"), QStringLiteral(" Tore"), 40, Qt::AlignHCenter},
        {QStringLiteral("SPIELNAME"), QStringLiteral("Spielname"), 94, Qt::AlignHCenter},
    });

    DBGridKommissaere = gridAnlegen("DBGridKommissaere");
    DBGridKommissaere->SetzeSpalten({
        {QStringLiteral("TYP"), QStringLiteral("Art"), 100, Qt::AlignLeft},
        {QStringLiteral("VOLLNAME"), QStringLiteral("Kommissär"), 228, Qt::AlignLeft},
    });
    DBGridKommissaere->setFocusPolicy(Qt::ClickFocus); // not a tab stop

    const auto knopf = [flaeche](const char* name, const QString& text) {
        auto* b = new QPushButton(text, flaeche);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    BitBtnSpielen = knopf("BitBtnSpielen", QStringLiteral("&Spielen"));
    BitBtnAnzeigeStarten = knopf("BitBtnAnzeigeStarten", QStringLiteral("Anzeige Starten"));
    BitBtnAnzeigeBeenden = knopf("BitBtnAnzeigeBeenden", QStringLiteral("Anzeige Beenden"));

    // One handler serves the button and a double-click on either grid, so double-clicking a
    // commissioner also opens the game current in the game list.
    const auto spielen = [this] {
        TAnwendung::FehlerAbfangen([this] { BitBtnSpielenClick(); }, QStringLiteral("Das Spiel wurde nicht geöffnet."),
                                   QStringLiteral("Spiel   -   Meldung"));
    };
    connect(BitBtnSpielen, &QPushButton::clicked, this, spielen);
    connect(DBGridSpiele, &TScrollDBGrid::Doppelklick, this, spielen);
    connect(DBGridKommissaere, &TScrollDBGrid::Doppelklick, this, spielen);
    connect(BitBtnAnzeigeStarten, &QPushButton::clicked, this, [this] {
        TAnwendung::FehlerAbfangen([this] { BitBtnAnzeigeStartenClick(); },
                                   QStringLiteral("Die Anzeige wurde nicht gestartet."),
                                   QStringLiteral("Anzeige Starten   ---   Meldung"));
    });
    connect(BitBtnAnzeigeBeenden, &QPushButton::clicked, this, [this] {
        TAnwendung::FehlerAbfangen([this] { BitBtnAnzeigeBeendenClick(); },
                                   QStringLiteral("Die Anzeige wurde nicht beendet."),
                                   QStringLiteral("Anzeige Beenden   ---   Meldung"));
    });

    // Menus come after the grids because the two popup menus are parented to them and their
    // shortcuts are attached to them.
    menuesAufbauen();

    // Client area as designed; the window opens maximised.
    resize(940, 777 + MainMenu->sizeHint().height());
    // Centres the design-size window on the available screen area; it matters only until the
    // maximised state applies.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
}

void TFormTarvelSpiel::menuesAufbauen()
{
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    Spielen1 = MainMenu->addMenu(QStringLiteral("Spielen"));
    Spielen1->setObjectName(QStringLiteral("Spielen1"));
    // A command of a menu entry; an error ends it where it stands and is shown under the
    // sentence of what did not happen, with the caption of the command's messages.
    const auto befehl = [this](QAction* a, void (TFormTarvelSpiel::*handler)(), const QString& was,
                               const QString& titel) {
        connect(a, &QAction::triggered, this, [this, handler, was, titel] {
            TAnwendung::FehlerAbfangen([this, handler] { (this->*handler)(); }, was, titel);
        });
    };
    DownloadSpiele1 = eintrag(Spielen1, "DownloadSpiele1", QStringLiteral("Download Spiele"));
    befehl(DownloadSpiele1, &TFormTarvelSpiel::DownloadClick, QStringLiteral("Der Download wurde nicht ausgeführt."),
           DownloadMeldung);
    ErgebnissezuStaffelleiter1 =
        eintrag(Spielen1, "ErgebnissezuStaffelleiter1", QStringLiteral("Ergebnisse zu Staffelleiter"));
    befehl(ErgebnissezuStaffelleiter1, &TFormTarvelSpiel::UploadClick,
           QStringLiteral("Die Ergebnisse wurden nicht hochgeladen."),
           QStringLiteral("TarvelSpielErgebnisse Upload   ---   Meldung"));
    Spielen1->addSeparator();
    Bemerkungen1 = eintrag(Spielen1, "Bemerkungen1", QStringLiteral("Bemerkungen"));
    Spielen1->addSeparator();
    DatenLoeschen1 = eintrag(Spielen1, "DatenLoeschen1", QStringLiteral("Daten Löschen"));
    Spielen1->addSeparator();
    // Alt+F4 is bound here; its handler is connected further down together with the other late
    // commands.
    Beenden1 = eintrag(Spielen1, "Beenden1", QStringLiteral("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4));

    Extras1 = MainMenu->addMenu(QStringLiteral("Extras"));
    Extras1->setObjectName(QStringLiteral("Extras1"));
    Optionen1 = eintrag(Extras1, "Optionen1", QStringLiteral("Optionen"));
    Extras1->addSeparator();
    Fernwartung1 = eintrag(Extras1, "Fernwartung1", QStringLiteral("Fernwartung"));
    befehl(Optionen1, &TFormTarvelSpiel::OptionenClick, QStringLiteral("Die Optionen wurden nicht übernommen."),
           QStringLiteral("Optionen   ---   Meldung"));

    Hilfe1 = MainMenu->addMenu(QStringLiteral("Hilfe"));
    Hilfe1->setObjectName(QStringLiteral("Hilfe1"));
    Info1 = eintrag(Hilfe1, "Info1", QStringLiteral("Info"));
    befehl(Info1, &TFormTarvelSpiel::InfoClick, QStringLiteral("Die Information wurde nicht angezeigt."),
           QStringLiteral("Info   ---   Meldung"));

    // Parented to the game grid, so it is destroyed with it.
    PMSpiele = new QMenu(DBGridSpiele);
    PMSpiele->setObjectName(QStringLiteral("PMSpiele"));
    // Both popups use Ctrl+E and Ctrl+L. They do not clash because popupAnbinden gives each action
    // a widget-with-children context on its own grid.
    ErgebnisEintragen1 = eintrag(PMSpiele, "ErgebnisEintragen1", QStringLiteral("Ergebnis &Eintragen"),
                                 QKeySequence(Qt::CTRL | Qt::Key_E));
    PMSpiele->addSeparator();
    ErgebnisLoeschen1 = eintrag(PMSpiele, "ErgebnisLoeschen1", QStringLiteral("Ergebnis &Löschen"),
                                QKeySequence(Qt::CTRL | Qt::Key_L));
    PMSpiele->addSeparator();
    SpielEinfuegen1 = eintrag(PMSpiele, "SpielEinfuegen1", QStringLiteral("Spiel Einfügen"));
    SpielAendern1 = eintrag(PMSpiele, "SpielAendern1", QStringLiteral("Spiel Ändern"));
    SpielLoeschen1 = eintrag(PMSpiele, "SpielLoeschen1", QStringLiteral("Spiel Löschen"));
    befehl(ErgebnisEintragen1, &TFormTarvelSpiel::SpielErgebnisseClick,
           QStringLiteral("Das Ergebnis wurde nicht eingetragen."), QStringLiteral("Ergebnisse   ---   Meldung"));
    befehl(ErgebnisLoeschen1, &TFormTarvelSpiel::SpielloeschenClick,
           QStringLiteral("Das Ergebnis wurde nicht gelöscht."), QStringLiteral("Ergebnis Löschen   ---   Meldung"));
    befehl(SpielEinfuegen1, &TFormTarvelSpiel::SpielEinfuegClick, QStringLiteral("Das Spiel wurde nicht eingefügt."),
           QStringLiteral("Spiel Einfügen   ---   Meldung"));
    befehl(SpielAendern1, &TFormTarvelSpiel::SpielAendernClick, QStringLiteral("Das Spiel wurde nicht geändert."),
           QStringLiteral("Spiel Ändern   ---   Meldung"));
    befehl(SpielLoeschen1, &TFormTarvelSpiel::SpielLoeschClick, QStringLiteral("Das Spiel wurde nicht gelöscht."),
           QStringLiteral("Spiel Löschen   ---   Meldung"));

    // Parented to the commissioner grid, like PMSpiele to the game grid.
    PMSpielleiter = new QMenu(DBGridKommissaere);
    PMSpielleiter->setObjectName(QStringLiteral("PMSpielleiter"));
    SpielleiterEinfuegen1 = eintrag(PMSpielleiter, "SpielleiterEinfuegen1", QStringLiteral("Spielleiter &Einfügen"),
                                    QKeySequence(Qt::CTRL | Qt::Key_E));
    PMSpielleiter->addSeparator();
    SpielleiterLoeschen1 = eintrag(PMSpielleiter, "SpielleiterLoeschen1", QStringLiteral("Spielleiter &Löschen"),
                                   QKeySequence(Qt::CTRL | Qt::Key_L));

    // A popup's shortcuts act on the grid that has the keyboard focus.
    const auto popupAnbinden = [](TScrollDBGrid* grid, QMenu* menue) {
        for (QAction* a : menue->actions()) {
            if (a->isSeparator())
                continue;
            // Without this context the duplicated Ctrl+E and Ctrl+L would be window-wide and
            // ambiguous; with it only the focused grid's action fires.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            grid->addAction(a);
        }
        // Custom policy makes the grid emit customContextMenuRequested instead of showing a
        // default menu.
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The request's point is mapped from the grid's viewport to screen coordinates, so the
        // menu opens under the mouse.
        QObject::connect(grid, &QWidget::customContextMenuRequested, menue,
                         [grid, menue](const QPoint& p) { menue->popup(grid->viewport()->mapToGlobal(p)); });
    };
    popupAnbinden(DBGridSpiele, PMSpiele);
    popupAnbinden(DBGridKommissaere, PMSpielleiter);

    // Data deletion, remarks, remote support, quitting and the commissioner list.
    befehl(DatenLoeschen1, &TFormTarvelSpiel::DatenLoeschenClick, QStringLiteral("Die Daten wurden nicht gelöscht."),
           LoeschenMeldung);
    befehl(Bemerkungen1, &TFormTarvelSpiel::BemerkungenClick,
           QStringLiteral("Die Bemerkungen wurden nicht bearbeitet."), QStringLiteral("Bemerkungen   ---   Meldung"));
    befehl(Fernwartung1, &TFormTarvelSpiel::FernwartungClick, QStringLiteral("Die Fernwartung wurde nicht gestartet."),
           QStringLiteral("Fernwartung   ---   Meldung"));
    befehl(Beenden1, &TFormTarvelSpiel::BeendenClick, QStringLiteral("Das Programm wurde nicht beendet."),
           QStringLiteral("TarvelSpiel   ---   Meldung"));
    befehl(SpielleiterEinfuegen1, &TFormTarvelSpiel::PMSpielleiterEinfuegenClick,
           QStringLiteral("Der Spielleiter wurde nicht eingefügt."), QStringLiteral("Spielleiter   ---   Meldung"));
    befehl(SpielleiterLoeschen1, &TFormTarvelSpiel::PMSpielleiterLoeschenClick,
           QStringLiteral("Der Spielleiter wurde nicht gelöscht."), QStringLiteral("Spielleiter   ---   Meldung"));
}

void TFormTarvelSpiel::Platzieren(int bildschirmbreite)
{
    // A rule whose name matches no widget is skipped, so the table may name controls that are
    // absent.
    for (const TPlatz& p : SteuerelementePlatzieren(bildschirmbreite))
        if (auto* w = centralWidget()->findChild<QWidget*>(QString::fromLatin1(p.Name)))
            w->setGeometry(p.Geometrie);
    // The grids lie above the labels of the left column where these reach under them.
    DBGridSpiele->raise();
    // Raised after the game grid, so where the two grids overlap the commissioner grid lies on
    // top.
    DBGridKommissaere->raise();
}

void TFormTarvelSpiel::FormCreate()
{
    // A failing lock means another instance holds the name; the message is shown before the
    // process ends.
    if (!m_dienste.EinzelInstanzSperren(QString::fromLatin1(EinzelInstanzName))) {
        TFormFehler::Zeigen(this, QStringLiteral("TarvelSpiel   ---   Meldung"),
                            QStringLiteral("TarvelSpiel ist bereits gestartet!!!"));
        m_dienste.ProgrammBeenden();
        return;
    }

    // The client library path points into the program folder before the server is started and any
    // connection is made.
    Plattform::BibliothekspfadSetzen(Plattform::ProgrammOrdner() + QStringLiteral("firebird"));

    // The database server of the program folder; a fixed pause lets it come up.
    DatenbankServerStarten(Plattform::ProgrammOrdner(),
                           {m_dienste.processExists,
                            [this](const QString& datei) { m_dienste.ExecuteFile(datei, QString(), QString()); },
                            m_dienste.Schlafen});

    // A failing audio start is shown but does not stop the program; SoundVorhanden records the
    // outcome for later use.
    if (m_dienste.AudioInitialisieren()) {
        SoundVorhanden = true;
    } else {
        TFormFehler::Zeigen(this, QStringLiteral("Tarvel   ---   Meldung"),
                            QStringLiteral("Fehler beim Initialisieren des Audiosystems!"));
        SoundVorhanden = false;
    }

    QScreen* s = screen();
    // Without a screen the design width of 940 is used for placement.
    Platzieren(s ? s->geometry().width() : 940);

    // The title, date and place stay empty until HoleSpiele fills them.
    STWettbewerb->clear();
    StDatum->clear();
    StOrt->clear();
    Spielflaeche = QStringLiteral("0");
    LUploadAnzeige->clear();
}

void TFormTarvelSpiel::DatenbankKomponentenAnlegen()
{
    // IBQSoftwareversion is the first query created, so its presence means all queries exist and
    // the connection below was made. Each later call returns here, which also keeps the reconnect
    // slot from being connected twice.
    if (IBQSoftwareversion)
        return;
    // Every query needs the data module's connection; without the module a TFehler reaches the
    // command's error handling.
    if (!DMTarvelSpiel)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    TIBDatabase& db = DMTarvelSpiel->IBDBTarvel;
    const auto neu = [this, &db](const char* sql) { return m_abfragen.Neu(db, sql); };
    IBQSoftwareversion = neu("select * from softwareversion where application = 'tarvelspiel'");
    // Rows with 'j' or 'J' are kept, since upper() makes both 'J'. A row whose gespielt is NULL is
    // not updated either, because comparing NULL gives unknown in SQL.
    IBQSpieleNichtgespieltSetzen = neu("update spiele set gespielt = 'N' where upper(gespielt) <> 'J'");
    IBQWettbewerb = neu("select * from wettbewerb");
    // Ordered by reihenfolge, so "first row" in AktiviereMannschaften and after a plain reload
    // means the game with the lowest number.
    IBQSpielListe = neu(
        "select mannschaft1, mannschaft2, reihenfolge, halbzeittore1, halbzeittore2, tore1, tore2, gespielt, "
        "mannschaft1_id, mannschaft2_id, spielleiter_id, spielleiter, bemerkung, spielname, spiel_id, "
        "wettbewerb_id, anzeige1, anzeige2, spieltag, spieltag2, liga, spielende, anspiel, art, "
        "Nichtanwesend1, Nichtanwesend2 "
        "from spiele where wettbewerb_id = :Wettbewerb order by reihenfolge");
    // No filter: every match day with its place. Readers use the current row, which after
    // NeuOeffnen is the first.
    IBQSpieltage = neu("select datum, ort, spieltage.spieltage_id, spieltage.spieltag from spieltage "
                       "join austragungsorte on austragungsorte.austragungsorte_id = spieltage.austragungsorte_id");
    IBQSpielleiter = neu(
        "select person.person_id, typ, vollname, tarvelspiel_spielleiter.kommissaer_id, person.name, person.vorname "
        "from tarvelspiel_spielleiter "
        "join person on person.person_id = tarvelspiel_spielleiter.person_id "
        "join kommissaer on kommissaer.kommissaer_id = tarvelspiel_spielleiter.kommissaer_id "
        "where tarvelspiel_spielleiter.wettbewerb_id = :Wettbewerb order by typ, vollname");
    // Looked up by the id that the competition row holds in its Ort field, for tournaments only.
    IBQAustragungsort = neu("select * from austragungsorte where austragungsorte_id = :Austragungsort");
    // No where clause: every row of tarvelspiel gets the mode.
    IBQLiveUpload = neu("update tarvelspiel set liveupload = :LiveUpload");
    // Run before IBQMannschaftSetzeAktiv, so only the teams of the loaded competition end up with
    // aktiv = '1'.
    IBQMannschaftenResetAktiv = neu("update mannschaften set aktiv = '0'");
    // The names the games give their sides (a missing one is the empty name) that equal a
    // team's name exactly, blanks at the end included; each marks the teams that compare
    // equal to it (the database ignores trailing blanks there). Joined by hash, once.
    IBQMannschaftSetzeAktiv = neu(
        "merge into mannschaften t "
        "using (select distinct z.mannschaften_id as id "
        "       from (select coalesce(mannschaft1, '') as name from spiele where wettbewerb_id = :Wettbewerb "
        "             union all "
        "             select coalesce(mannschaft2, '') from spiele where wettbewerb_id = :Wettbewerb) g "
        "       join mannschaften u on u.name = g.name and char_length(u.name) = char_length(g.name) "
        "       join mannschaften z on z.name = g.name) s "
        "on t.mannschaften_id = s.id "
        "when matched then update set aktiv = '1'");

    // The grids show these queries' current rows; reopening the queries is what refreshes them,
    // followed by DatenNeuLaden.
    DBGridSpiele->SetzeDatenQuelle(IBQSpielListe);
    DBGridKommissaere->SetzeDatenQuelle(IBQSpielleiter);
    // The database server was away and is back: the lists show again what is stored.
    connect(&db, &TIBDatabase::Wiederverbunden, this, &TFormTarvelSpiel::NachWiederverbindung);
}

void TFormTarvelSpiel::NachWiederverbindung()
{
    // Nothing is reloaded before the start-up sequence has begun and the queries exist.
    if (!m_aktiviert || !IBQWettbewerb)
        return;
    // A download's follow-up takes priority over the list reload below, because it reloads the
    // lists itself.
    if (m_downloadNacharbeit) {
        // Its question never opens over another window: it waits until that one is closed.
        if (QApplication::activeModalWidget()) {
            // The single-shot timer calls this method again in 300 ms and keeps doing so while any
            // modal window stays open.
            m_spaeter->start();
            return;
        }
        // downloadNacharbeiten sets the flag at its start and clears it only at its end, so after
        // a failure the flag stays set and the next reconnect retries.
        try {
            downloadNacharbeiten();
        } catch (const TFehler&) {
            // Tried again with the next return of the server.
        }
        return;
    }
    if (m_offen) {
        // A write whose outcome was unknown is looked up first; while it is still unknown it stays
        // pending.
        const TGewissheit stand = Nachschlagen(m_offen->Gespeichert);
        if (stand != TGewissheit::Unbekannt) {
            // The entry is copied and cleared before its callback runs, so a callback that throws
            // does not leave it to be settled a second time.
            const TOffen offen = *m_offen;
            m_offen.reset();
            try {
                offen.Geklaert(stand == TGewissheit::Gespeichert);
            } catch (const TFehler&) {
            }
        }
    }
    try {
        // The current game's id is read before the reopen, so the grid can return to that game
        // wherever it now stands; an empty id leaves the list on its first row.
        const QString spiel = Feld(*IBQSpielListe, "Spiel_Id");
        IBQWettbewerb->NeuOeffnen();
        spielListeNeuLaden([&] {
            if (!spiel.isEmpty())
                IBQSpielListe->Locate(QStringLiteral("Spiel_Id"), spiel);
        });
        // The commissioner list is set to the competition just reread, which may differ after a
        // download.
        IBQSpielleiter->ParamText(QStringLiteral("Wettbewerb"), Feld(*IBQWettbewerb, "Id"));
        kommissaereNeuLaden(DBGridKommissaere, *IBQSpielleiter);
        // Rereads the tarvelspiel row, so the live-upload mode and the token match what is stored.
        DMTarvelSpiel->TarvelSpielNeuLesen();
    } catch (const TFehler&) {
        // Nothing opens by itself: the next command reads again, or the next return of
        // the server.
    }
}

bool TFormTarvelSpiel::event(QEvent* e)
{
    // Every activation asks, but startAblaufEinreihen lets only the first one through.
    if (e->type() == QEvent::WindowActivate)
        startAblaufEinreihen();
    return QMainWindow::event(e);
}

void TFormTarvelSpiel::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Showing the window activates it; the start-up must not wait for a window manager.
    startAblaufEinreihen();
}

void TFormTarvelSpiel::closeEvent(QCloseEvent* e)
{
    // Closes the local database before the window's own close handling.
    FormDeactivate();
    QMainWindow::closeEvent(e);
}

void TFormTarvelSpiel::startAblaufEinreihen()
{
    // Show and activation both arrive at start; m_eingereiht lets only one of them queue the
    // sequence, and m_aktiviert stops any later one.
    if (m_aktiviert || m_eingereiht)
        return;
    m_eingereiht = true;
    // A zero timer runs the sequence after the current event has been handled, so the window is
    // already shown when its dialogs open.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TFormTarvelSpiel::FormActivate()
{
    if (m_aktiviert)
        return;
    // Set before the sequence runs, so a failing start-up is not repeated on the next activation
    // and NachWiederverbindung may act from now on.
    m_aktiviert = true;
    // An error ends the sequence where it stands; the window stays with what was loaded.
    TAnwendung::FehlerAbfangen([this] { startAblauf(); },
                               QStringLiteral("Der Spieltag wurde nicht vollständig geladen."),
                               QStringLiteral("TarvelSpiel   ---   Meldung"));
}

void TFormTarvelSpiel::FormDeactivate()
{
    if (DMTarvelSpiel)
        DMTarvelSpiel->IBDBTarvel.Close();
}

void TFormTarvelSpiel::bildschirmFuellen()
{
    // Where no window manager acts on the maximised state, the window still fills the screen.
    if (screen()) {
        // The maximised flag is cleared first so that setGeometry takes effect; showMaximized then
        // sets it again.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        setGeometry(screen()->availableGeometry());
    }
    showMaximized();
}

void TFormTarvelSpiel::startAblauf()
{
    // Maximised from the start, so that the start-up's dialogs (the download above all)
    // open over the window as it is laid out, not over its design size.
    bildschirmFuellen();
    // Creates the queries on first use; their connection is opened on the next line.
    DatenbankKomponentenAnlegen();
    TDMTarvelSpiel& dm = *DMTarvelSpiel;

    dm.IBDBTarvel.Open();
    // Version mismatch ends the program before any table is changed.
    if (!lokaleVersionPruefen()) {
        TFormFehler::Zeigen(this, QStringLiteral("Kalvoro   ---   Meldung"),
                            QStringLiteral("Bitte downloaden und installieren Sie den Kalvoro neu!"));
        m_dienste.ProgrammBeenden();
        return;
    }

    // Games left with a running mark are not played.
    IBQSpieleNichtgespieltSetzen->ExecSQL();

    IBQWettbewerb->NeuOeffnen();
    // No competition stored: a download is offered. When the Internet target answers, the remote
    // version must be current first; without Internet the download window opens without that
    // check.
    if (IBQWettbewerb->IsEmpty()) {
        if (dm.InternetOK(QString::fromLatin1(Adressen::InternetZiel)) && !entfernteVersionPruefen()) {
            m_dienste.ProgrammBeenden();
            return;
        }
        const int download = m_dienste.DownloadFenster(this);
        // What follows it is done below; when the server stops answering meanwhile, as soon
        // as it answers again.
        m_downloadNacharbeit = download == TFormDownload::mrOk || download == TFormDownload::mrUngewiss;
    }

    // Reopened again, because the download may have stored a competition.
    IBQWettbewerb->NeuOeffnen();
    // The first competition's id, or "-1" when none is stored, parameterises both lists.
    HoleSpiele(IBQWettbewerb->IsEmpty() ? QStringLiteral("-1") : Feld(*IBQWettbewerb, "Id"));

    // The tarvelspiel row read again, including the live-upload mode that HoleSpiele may just have
    // written.
    dm.IBQTarvelSpiel.NeuOeffnen();

    // Filled again, since the download dialog and the questions may have changed the window's
    // state.
    bildschirmFuellen();
    raise();
    activateWindow();

    AktiviereMannschaften();
    SetzeMenu();
    // Cleared only when every step above has run.
    m_downloadNacharbeit = false;
    DBGridSpiele->setFocus();
}

void TFormTarvelSpiel::downloadNacharbeiten()
{
    // Set first so that a failure part way leaves the follow-up pending for NachWiederverbindung.
    m_downloadNacharbeit = true;
    IBQWettbewerb->NeuOeffnen();
    HoleSpiele(IBQWettbewerb->IsEmpty() ? QStringLiteral("-1") : Feld(*IBQWettbewerb, "Id"));
    DMTarvelSpiel->TarvelSpielNeuLesen();
    AktiviereMannschaften();
    SetzeMenu();
    m_downloadNacharbeit = false;
}

TGewissheit TFormTarvelSpiel::offenNachschlagen(const QString& befehl, const QString& schluessel)
{
    // No pending write, or one of another command or key: reported as not stored, so the caller
    // writes anew.
    if (!m_offen || m_offen->Befehl != befehl || m_offen->Schluessel != schluessel)
        return TGewissheit::NichtGespeichert;
    const TGewissheit stand = Nachschlagen(m_offen->Gespeichert);
    // Only a known outcome settles the entry; an unknown one stays pending for the next lookup.
    if (stand != TGewissheit::Unbekannt)
        m_offen.reset();
    return stand;
}

bool TFormTarvelSpiel::gespeichert(TGewissheit stand, TOffen offen, const QString& nichtGespeichert,
                                   const QString& unbekannt)
{
    // A stored write needs no message; the caller goes on with its success path.
    if (stand == TGewissheit::Gespeichert)
        return true;
    const QString titel = offen.Befehl;
    // An unknown outcome becomes the pending entry and replaces any earlier one; a write known not
    // stored is dropped with only its message.
    if (stand == TGewissheit::Unbekannt)
        m_offen = std::move(offen);
    TFormFehler::Zeigen(this, titel, stand == TGewissheit::Unbekannt ? unbekannt : nichtGespeichert);
    return false;
}

void TFormTarvelSpiel::standZeigen(const QString& text)
{
    // No timeout is given, so the message stays until the next one replaces it.
    statusBar()->showMessage(text);
}

bool TFormTarvelSpiel::lokaleVersionPruefen()
{
    IBQSoftwareversion->NeuOeffnen();
    // A database without its version row never fits, whatever the program file says.
    return !IBQSoftwareversion->IsEmpty() &&
           Feld(*IBQSoftwareversion, "Datenbank") == DateiVersionKurz(QCoreApplication::applicationFilePath());
}

bool TFormTarvelSpiel::entfernteVersionPruefen()
{
    TDMTarvelSpiel& dm = *DMTarvelSpiel;
    TIBQuery& q = dm.IBQSoftwareVersionTarvelSpiel;
    // The remote connection is only for this check: closed on every way out.
    struct Schliessen {
        TDMTarvelSpiel& dm;
        ~Schliessen()
        {
            dm.IBQSoftwareVersionTarvelSpiel.Close();
            dm.IBDBExtern.Close();
        }
    } schliessen{dm};

    dm.IBDBExtern.Open();
    q.NeuOeffnen();
    const QString programm = dm.FileVersionToString(QCoreApplication::applicationFilePath());
    // A program version equal to or newer than the remote Version counts as current.
    if (dm.CompareFileVersion(programm, Feld(q, "Version")) >= 0)
        return true;

    TFormFehler::Zeigen(this, QStringLiteral("TarvelSpiel   ---   Meldung"),
                        QStringLiteral("Der Tarvel Kalvoro muss erst neu heruntergeladen und das Setup "
                                       "ausgeführt werden !"),
                        true);
    // On failure the local database is closed too, before the caller ends the program; the guard's
    // closing calls then run again on already closed objects.
    q.Close();
    dm.IBDBExtern.Close();
    dm.IBDBTarvel.Close();
    return false;
}

void TFormTarvelSpiel::HoleSpiele(const QString& Wettbewerb)
{
    // Ensures the queries exist when called before the start-up sequence has created them.
    DatenbankKomponentenAnlegen();

    // Games and commissioners take the same competition parameter; the match days are reopened
    // unfiltered.
    IBQSpielListe->ParamText(QStringLiteral("Wettbewerb"), Wettbewerb);
    IBQSpielListe->NeuOeffnen();
    DBGridSpiele->DatenNeuLaden();
    IBQSpieltage->NeuOeffnen();
    IBQSpielleiter->ParamText(QStringLiteral("Wettbewerb"), Wettbewerb);
    IBQSpielleiter->NeuOeffnen();
    DBGridKommissaere->DatenNeuLaden();

    // An empty game list clears the title, date and place, and skips the live-upload question.
    if (IBQSpielListe->IsEmpty()) {
        STWettbewerb->clear();
        StDatum->clear();
        StOrt->clear();
    } else {
        const QString name = Feld(*IBQWettbewerb, "Wettbewerbsname");
        // Any Art other than "Turnier" is treated as a league match day.
        if (Feld(*IBQWettbewerb, "Art") != QLatin1String("Turnier")) {
            // A league match day: date and place of the (first) match day.
            STWettbewerb->setText(name + QStringLiteral(" Spieltag ") + Feld(*IBQSpieltage, "Spieltag"));
            StDatum->setText(Feld(*IBQSpieltage, "Datum"));
            StOrt->setText(Feld(*IBQSpieltage, "Ort"));
        } else {
            STWettbewerb->setText(name);
            StDatum->setText(Feld(*IBQWettbewerb, "Datum"));
            // For a tournament the place is looked up by the id held in the competition's Ort
            // field.
            IBQAustragungsort->ParamText(QStringLiteral("Austragungsort"), Feld(*IBQWettbewerb, "Ort"));
            IBQAustragungsort->NeuOeffnen();
            StOrt->setText(Feld(*IBQAustragungsort, "Ort"));
        }
        // Asked each time a non-empty game list is loaded, including after a download or a
        // reconnect's follow-up.
        liveUploadFragen();
    }
    SetzeMenu();
}

void TFormTarvelSpiel::liveUploadFragen()
{
    // Yes stores "2" (upload after each goal); any other answer, a closed dialog included, stores
    // "0".
    const int antwort = TFormLoeschAbfrage::Fragen(this, QStringLiteral("Live-Upload "),
                                                   QStringLiteral("Wollen Sie den Live-Upload starten?"));
    const bool ja = antwort == TFormLoeschAbfrage::mrYes;
    // Closed before the parameter is changed, so the statement runs with the new value.
    IBQLiveUpload->Close();
    IBQLiveUpload->ParamText(QStringLiteral("LiveUpload"), ja ? QStringLiteral("2") : QStringLiteral("0"));
    IBQLiveUpload->ExecSQL();
    // Reread so that liveStandSenden, which reads the last-read row, sees the new mode.
    DMTarvelSpiel->TarvelSpielNeuLesen();
    if (ja)
        uploadAnzeigeSetzen(QColor(0, 128, 0), QStringLiteral("Upload ist aktiv pro Tor!"));
    else
        uploadAnzeigeSetzen(QColor(255, 0, 0), QStringLiteral("Upload ist NICHT aktiv!"));
}

void TFormTarvelSpiel::uploadAnzeigeSetzen(const QColor& farbe, const QString& text)
{
    // The colour goes into all three palette groups, so the text keeps it while the window is
    // inactive.
    QPalette p = LUploadAnzeige->palette();
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(gruppe, QPalette::WindowText, farbe);
    LUploadAnzeige->setPalette(p);
    LUploadAnzeige->setText(text);
}

void TFormTarvelSpiel::AktiviereMannschaften()
{
    DatenbankKomponentenAnlegen();

    // All teams are reset even when the list is empty, so with no games no team stays active.
    IBQMannschaftenResetAktiv->ExecSQL();
    // The games of the loaded list are those of its competition; an empty list names none.
    if (IBQSpielListe->IsEmpty())
        return;
    // The competition id is read from the first row, and the grid's current row is then restored,
    // so the user's selection is unchanged.
    const int gemerkt = IBQSpielListe->RecNo();
    IBQSpielListe->First();
    const QString wettbewerb = IBQSpielListe->Text(QStringLiteral("Wettbewerb_Id"));
    IBQSpielListe->SetRecNo(gemerkt);
    // Closed before setting the parameter, like IBQLiveUpload.
    IBQMannschaftSetzeAktiv->Close();
    IBQMannschaftSetzeAktiv->ParamText(QStringLiteral("Wettbewerb"), wettbewerb);
    IBQMannschaftSetzeAktiv->ExecSQL();
}

void TFormTarvelSpiel::SetzeMenu()
{
    // Before the queries exist the button is disabled.
    BitBtnSpielen->setEnabled(IBQSpielListe && !IBQSpielListe->IsEmpty());
}

void TFormTarvelSpiel::BitBtnAnzeigeStartenClick()
{
    AnzeigeStarten(this);
}

void TFormTarvelSpiel::BitBtnAnzeigeBeendenClick()
{
    AnzeigeBeenden();
}

void TFormTarvelSpiel::InfoClick()
{
    // The dialog lives on the stack; the global points at it only while exec runs.
    TFormInfo info(this, DMTarvelSpiel->IBDBTarvel, QCoreApplication::applicationFilePath(),
                   QStringLiteral("TarvelSpiel"));
    FormInfo = &info;
    info.exec();
    FormInfo = nullptr;
}

void TFormTarvelSpiel::DatenLoeschenClick()
{
    if (TFormLoeschAbfrage::Fragen(this, QStringLiteral("Daten Löschen"),
                                   QStringLiteral("Wollen Sie die Daten wirklich löschen?")) !=
        TFormLoeschAbfrage::mrYes)
        return;
    // Queries must exist before the label and competition are touched.
    DatenbankKomponentenAnlegen();
    const QString& titel = LoeschenMeldung;
    // The label's text and palette are saved so that wieVorher can restore them if nothing was
    // deleted.
    const QString uploadText = LUploadAnzeige->text();
    const QPalette uploadFarbe = LUploadAnzeige->palette();
    // Every table as it was: so are the label and the competition the later commands look at.
    const auto wieVorher = [this, uploadText, uploadFarbe] {
        LUploadAnzeige->setText(uploadText);
        LUploadAnzeige->setPalette(uploadFarbe);
        IBQWettbewerb->NeuOeffnen();
    };
    // After a deletion the competition is reread and the lists are loaded with competition "-1".
    const auto geloescht = [this] {
        IBQWettbewerb->NeuOeffnen();
        HoleSpiele(QStringLiteral("-1"));
    };
    // Cleared and closed before writing, so the label and the competition read by later commands
    // do not show data that is being deleted.
    LUploadAnzeige->clear();
    IBQWettbewerb->Close();
    const auto sindGeloescht = [] { return DatenGeloescht(*DMTarvelSpiel); };
    TGewissheit stand;
    try {
        // A deletion whose outcome was not known is looked up first.
        stand = offenNachschlagen(titel, {});
        if (stand == TGewissheit::NichtGespeichert)
            stand = PruefendSchreiben([] { DatenLoeschen(*DMTarvelSpiel); }, sindGeloescht);
    } catch (const TFehler&) {
        wieVorher();
        throw;
    }
    // Kept as the pending entry if the outcome stays unknown; once settled, its callback reloads
    // or restores and reports in the status bar.
    const TOffen offen{titel, {}, sindGeloescht,
                       [this, wieVorher, geloescht](bool ja) {
                           if (ja) {
                               geloescht();
                               standZeigen(QStringLiteral("Die Daten sind gelöscht."));
                           } else {
                               wieVorher();
                               standZeigen(QStringLiteral("Die Daten wurden NICHT gelöscht: bitte erneut löschen."));
                           }
                       }};
    if (!gespeichert(stand, offen,
                     QStringLiteral("Die Daten wurden NICHT gelöscht: die Verbindung zur Datenbank brach ab. "
                                    "Bitte erneut löschen."),
                     Fehlertexte::NochNichtBekannt(QStringLiteral("die Daten gelöscht sind")))) {
        // Known not deleted: the window returns to its previous state. Unknown: the label stays
        // empty and the competition closed until the entry is settled.
        if (stand == TGewissheit::NichtGespeichert)
            wieVorher();
        return;
    }
    geloescht();
    TFormFehler::Zeigen(this, titel, QStringLiteral("Daten wurden erfolgreich gelöscht!"), true);
}

void TFormTarvelSpiel::BemerkungenClick()
{
    DatenbankKomponentenAnlegen();
    TFormBemerkungen bemerkungen(this);
    FormBemerkungen = &bemerkungen;
    // The first match day.
    bemerkungen.Spieltag = Feld(*IBQSpieltage, "Spieltage_Id");
    bemerkungen.exec();
    FormBemerkungen = nullptr;
}

void TFormTarvelSpiel::FernwartungClick()
{
    FernwartungStarten(this);
}

void TFormTarvelSpiel::BeendenClick()
{
    // Ends the program; the display program and the database server keep running.
    close();
}

void TFormTarvelSpiel::PMSpielleiterEinfuegenClick()
{
    DatenbankKomponentenAnlegen();
    TFormPerson person(this);
    FormPerson = &person;
    person.Wettbew = Feld(*IBQWettbewerb, "Id");
    const int ergebnis = person.exec();
    FormPerson = nullptr;
    // The list is reloaded only when the dialog ends with OK.
    if (ergebnis == TFormPerson::mrOk)
        kommissaereNeuLaden(DBGridKommissaere, *IBQSpielleiter);
}

void TFormTarvelSpiel::PMSpielleiterLoeschenClick()
{
    DatenbankKomponentenAnlegen();
    if (TFormLoeschAbfrage::Fragen(this, Feld(*IBQSpielleiter, "Vollname") + QStringLiteral(" Löschen"),
                                   QStringLiteral("Wollen Sie den Kommissär wirklich löschen?")) !=
        TFormLoeschAbfrage::mrYes)
        return;
    // An empty list names nobody: nothing to delete.
    if (IBQSpielleiter->IsEmpty())
        return;
    // The statement has no competition filter: every tarvelspiel_spielleiter row of that person is
    // removed.
    TIBQuery loeschen(DMTarvelSpiel->IBDBTarvel,
                      QStringLiteral("delete from tarvelspiel_spielleiter where person_id = :Person_id"));
    loeschen.ParamText(QStringLiteral("Person_id"), Feld(*IBQSpielleiter, "Person_Id"));
    loeschen.ExecSQL();
    kommissaereNeuLaden(DBGridKommissaere, *IBQSpielleiter);
}

void TFormTarvelSpiel::OptionenClick()
{
    DatenbankKomponentenAnlegen();
    TFormOptionen optionen(this);
    // The dialog gets the current competition's id.
    optionen.Wettbewerb = Feld(*IBQWettbewerb, "Id");
    if (optionen.exec() != TFormOptionen::mrOk)
        return;
    // The row as it is stored now: without a row, or with an empty mode, nothing is uploaded.
    TIBQuery& q = DMTarvelSpiel->IBQTarvelSpiel;
    q.NeuOeffnen();
    const QString modus = Feld(q, "LiveUpload");
    // "1" means per game; any other non-empty value except "0" is shown as per goal.
    if (modus.isEmpty() || modus == QLatin1String("0"))
        uploadAnzeigeSetzen(QColor(255, 0, 0), QStringLiteral("Upload ist NICHT aktiv!"));
    else if (modus == QLatin1String("1"))
        uploadAnzeigeSetzen(QColor(0, 128, 0), QStringLiteral("Upload ist aktiv pro Spiel!"));
    else
        uploadAnzeigeSetzen(QColor(0, 128, 0), QStringLiteral("Upload ist aktiv pro Tor!"));
}

void TFormTarvelSpiel::DownloadClick()
{
    DatenbankKomponentenAnlegen();
    TDMTarvelSpiel& dm = *DMTarvelSpiel;
    // The remote version is checked only when the Internet target answers; without it the download
    // goes on unchecked.
    if (dm.InternetOK(QString::fromLatin1(Adressen::InternetZiel))) {
        bool aktuell = true;
        try {
            aktuell = entfernteVersionPruefen();
        } catch (const EDatenbankFehler& e) {
            // A lost connection is rethrown to the command's error handling. Any other database
            // error is shown with the unreachable text, and the command ends.
            if (dynamic_cast<const EVerbindungVerloren*>(&e))
                throw;
            // The exchange did not let the program in: what to do comes with its words.
            TAnwendung::FehlerZeigen(e, DownloadTexte::NichtErreichbar, DownloadMeldung);
            return;
        }
        // An outdated program ends the process instead of downloading.
        if (!aktuell) {
            m_dienste.ProgrammBeenden();
            return;
        }
    }
    // A deletion of the data whose outcome was not known: what is stored is known first.
    if (m_offen && m_offen->Befehl == LoeschenMeldung) {
        const TGewissheit stand = Nachschlagen(m_offen->Gespeichert);
        // While the deletion's outcome is unknown, the download is refused, since stored data
        // would block it anyway.
        if (stand == TGewissheit::Unbekannt) {
            TFormFehler::Zeigen(this, DownloadMeldung,
                                Fehlertexte::NochNichtBekannt(QStringLiteral("die Daten gelöscht sind")));
            return;
        }
        const TOffen offen = *m_offen;
        m_offen.reset();
        // Settling runs the deletion's callback, which reopens the competition that the check
        // below reads.
        offen.Geklaert(stand == TGewissheit::Gespeichert);
    }
    // The competition as loaded; one is stored until "Daten Löschen" has run.
    if (!IBQWettbewerb->IsEmpty()) {
        TFormFehler::Zeigen(this, DownloadMeldung,
                            QStringLiteral("Vorhandene Daten müssen erst gelöscht werden!"));
        return;
    }
    const int ergebnis = m_dienste.DownloadFenster(this);
    // mrOk and mrUngewiss both lead to the follow-up; any other result only refreshes the active
    // teams and the button.
    if (ergebnis == TFormDownload::mrOk || ergebnis == TFormDownload::mrUngewiss) {
        // The match day is stored, or may be (the window was closed before that was known):
        // what follows is done now, or, while the server does not answer, as soon as it
        // answers again.
        try {
            downloadNacharbeiten();
        } catch (const EVerbindungVerloren&) {
            // After a lost connection the flag stays set and the follow-up runs on reconnect. The
            // message is shown only for mrOk; with mrUngewiss nothing more is shown here.
            if (ergebnis == TFormDownload::mrOk)
                TFormFehler::Zeigen(this, DownloadMeldung, NacharbeitFolgt);
        }
        return;
    }
    AktiviereMannschaften();
    SetzeMenu();
}

void TFormTarvelSpiel::BitBtnSpielenClick()
{
    // Opens the game screen for the current game of IBQSpielListe.
    if (!IBQSpielListe || IBQSpielListe->IsEmpty())
        return;
    // The dialog is owned here and destroyed when the method ends; the global is set for code that
    // reaches it during exec.
    std::unique_ptr<TFormSpielen> spiel(new TFormSpielen(this));
    FormSpielen = spiel.get();
    spiel->Wettbew = Feld(*IBQWettbewerb, "Id");
    spiel->Spiel = Feld(*IBQSpielListe, "Spiel_Id");
    const QString gespielt = Feld(*IBQSpielListe, "gespielt");
    // Both cases of the played mark count, like the reset at start-up.
    spiel->Bereitsgespielt = gespielt == QLatin1String("j") || gespielt == QLatin1String("J");
    spiel->exec();

    // The list anew, on the game just played (wherever it stands now). While the server is
    // away it keeps what it showed; it is read again as soon as the server is back.
    try {
        // The game id is read from the dialog after exec, so the list returns to that game even if
        // its number has moved.
        spieleNeuLaden(DBGridSpiele, *IBQSpielListe, Feld(*IBQWettbewerb, "Id"),
                       [&] { IBQSpielListe->Locate(QStringLiteral("Spiel_Id"), spiel->Spiel); });
    } catch (const EVerbindungVerloren&) {
    }
    // Focus returns to the game list, so its keyboard shortcuts act again.
    DBGridSpiele->setFocus();
}

// ---------------------------------------------------------------------------------------
// The game grid's popup menu

TSpielVerwaltung& TFormTarvelSpiel::spielVerwaltung()
{
    // Created on first use on the local connection and kept for the window's lifetime.
    if (!m_spielVerwaltung)
        m_spielVerwaltung = std::make_unique<TSpielVerwaltung>(DMTarvelSpiel->IBDBTarvel);
    return *m_spielVerwaltung;
}

void TFormTarvelSpiel::LiveStandPosten(const QString& wettbewerb)
{
    // Posts the current standing of the given competition.
    LiveMeldung::StandSenden(0, this, wettbewerb);
}

void TFormTarvelSpiel::spielListeNeuLaden(const std::function<void()>& positionieren)
{
    // The current competition's id is read from IBQWettbewerb at each call.
    spieleNeuLaden(DBGridSpiele, *IBQSpielListe, Feld(*IBQWettbewerb, "Id"), positionieren);
    // A reload may empty or fill the list, so the Spielen button follows it.
    SetzeMenu();
}

void TFormTarvelSpiel::liveStandSenden()
{
    // The mode as last read; only "1" (after each game) and "2" (after each goal) post.
    const QString modus = DMTarvelSpiel ? Feld(DMTarvelSpiel->IBQTarvelSpiel, QStringLiteral("LiveUpload")) : QString();
    // Without a data module the mode is empty and nothing is posted.
    if (modus != QLatin1String("1") && modus != QLatin1String("2"))
        return;
    // Posted with the current competition's id.
    LiveStandPosten(Feld(*IBQWettbewerb, QStringLiteral("Id")));
}

namespace {

bool spielGewaehlt(const TIBQuery* liste)
{
    // A game counts as selected only in a non-empty list whose cursor is not past its end.
    return liste && !liste->IsEmpty() && !liste->Eof();
}

// "<number>  <team 1> - <team 2>" of the selected game, the tail of the questions' captions.
QString spielTitel(const TIBQuery& liste, const QString& trenner, const QString& zwischen)
{
    // Example: number "3", teams "A" and "B": with "  " and " - " it gives "3  A - B", with "_"
    // and "-" it gives "3_A-B".
    return Feld(liste, "Reihenfolge") + trenner + Feld(liste, "Mannschaft1") + zwischen + Feld(liste, "Mannschaft2");
}

} // namespace

void TFormTarvelSpiel::SpielErgebnisseClick()
{
    if (!spielGewaehlt(IBQSpielListe))
        return;
    TFormErgebnisse dialog(this);
    FormErgebnisse = &dialog;
    // The guard clears the global on every exit, including a thrown error.
    struct Freigeben {
        ~Freigeben() { FormErgebnisse = nullptr; }
    } freigeben;
    dialog.Wettbew = Feld(*IBQWettbewerb, "Id");
    dialog.Spiel = Feld(*IBQSpielListe, "Spiel_Id");
    // Nothing is reloaded or posted unless the dialog ends with OK.
    if (dialog.exec() != TFormErgebnisse::mrOk)
        return;
    const QString spiel = dialog.Spiel;
    spielListeNeuLaden([&] { IBQSpielListe->Locate(QStringLiteral("Spiel_Id"), spiel); });
    // Posted only after the reload, and only in modes "1" and "2".
    liveStandSenden();
}

void TFormTarvelSpiel::SpielloeschenClick()
{
    if (!spielGewaehlt(IBQSpielListe))
        return;
    const int antwort = TFormLoeschAbfrage::Fragen(
        this, QStringLiteral("Ergebnis Löschen   ---   ") + spielTitel(*IBQSpielListe, "  ", " - "),
        QStringLiteral("Wollen Sie das ausgewählte Spielergebnis wirklich löschen?"));
    if (antwort != TFormLoeschAbfrage::mrYes)
        return;
    const QString spiel = Feld(*IBQSpielListe, "Spiel_Id");
    const QString nummer = Feld(*IBQSpielListe, "Reihenfolge");
    const QString titel = QStringLiteral("Ergebnis Löschen   ---   Meldung");
    // Checks stored state for this game, whether the write ran now or earlier with an unknown
    // outcome.
    const auto geloescht = [this, spiel] { return spielVerwaltung().ErgebnisGeloescht(spiel); };
    // A reset of this game whose outcome was not known is looked up first.
    TGewissheit stand = offenNachschlagen(titel, spiel);
    if (stand == TGewissheit::NichtGespeichert)
        stand = PruefendSchreiben([this, &spiel] { spielVerwaltung().ErgebnisLoeschen(spiel); }, geloescht);
    // The game's number is captured now, so the status message names it even after the list has
    // been reloaded.
    const TOffen offen{titel, spiel, geloescht, [this, nummer](bool ja) {
                           standZeigen(ja ? QStringLiteral("Spiel %1: das Ergebnis ist gelöscht.").arg(nummer)
                                    : QStringLiteral("Spiel %1: das Ergebnis wurde NICHT gelöscht, bitte erneut "
                                                     "löschen.")
                                          .arg(nummer));
                       }};
    // An unknown or failed reset leaves the list as it is; only a stored reset reloads and posts.
    if (!gespeichert(stand, offen,
                     QStringLiteral("Das Ergebnis wurde NICHT gelöscht: die Verbindung zur Datenbank brach ab. "
                                    "Bitte erneut löschen."),
                     Fehlertexte::NochNichtBekannt(QStringLiteral("das Ergebnis gelöscht ist"))))
        return;
    spielListeNeuLaden([&] { IBQSpielListe->Locate(QStringLiteral("Spiel_Id"), spiel); });
    liveStandSenden();
}

void TFormTarvelSpiel::SpielEinfuegClick()
{
    if (!IBQSpielListe || IBQWettbewerb->IsEmpty())
        return;
    // League match days get no added games; only the competition's Art decides this.
    if (Feld(*IBQWettbewerb, "Art") == QLatin1String("Liga")) {
        TFormFehler::Zeigen(this, QStringLiteral("Spiel Einfügen   ---   Meldung"),
                            QStringLiteral("Bei einem Liga-Spieltag können keine Spiele eingefügt werden!"));
        return;
    }
    const QString wettbewerb = Feld(*IBQWettbewerb, "Id");
    TFormSpielBearbeiten dialog(this);
    FormSpielBearbeiten = &dialog;
    struct Freigeben {
        ~Freigeben() { FormSpielBearbeiten = nullptr; }
    } freigeben;
    dialog.setWindowTitle(QStringLiteral("Spiel Einfügen"));
    dialog.ESpielname->clear();
    // The team lists are loaded for the current competition before any preselection.
    dialog.MannschaftenLaden(wettbewerb);
    // The first list starts on the team of the lowest seed, the second on the next one:
    // no list preselects the team the other holds.
    const QString erste = dialog.ErsteMannschaft(1);
    dialog.Vorwaehlen(1, erste);
    dialog.Vorwaehlen(2, dialog.ErsteMannschaft(2, erste));
    if (dialog.exec() != TFormSpielBearbeiten::mrOk)
        return;
    // A side without a selection is passed as a default-constructed team; the returned game number
    // locates the new row.
    const int nummer = spielVerwaltung().SpielEinfuegen(wettbewerb, dialog.GewaehlteMannschaft(1).value_or(TSpielMannschaft{}),
                                                         dialog.GewaehlteMannschaft(2).value_or(TSpielMannschaft{}),
                                                         dialog.Spielname());
    spielListeNeuLaden([&] { IBQSpielListe->Locate(QStringLiteral("Reihenfolge"), QString::number(nummer)); });
}

void TFormTarvelSpiel::SpielAendernClick()
{
    if (!IBQSpielListe || IBQWettbewerb->IsEmpty())
        return;
    if (Feld(*IBQWettbewerb, "Art") == QLatin1String("Liga")) {
        TFormFehler::Zeigen(this, QStringLiteral("Spiel Ändern   ---   Meldung"),
                            QStringLiteral("Bei einem Liga-Spieltag können keine Spiele geändert werden!"));
        return;
    }
    if (!spielGewaehlt(IBQSpielListe))
        return;
    // Games of Art "r" cannot be changed.
    if (Feld(*IBQSpielListe, "Art") == QLatin1String("r")) {
        TFormFehler::Zeigen(this, QStringLiteral("Spiel Ändern   ---   Meldung: ") + spielTitel(*IBQSpielListe, "_", "-"),
                            QStringLiteral("Dieses Spiel kann NICHT geändert werden!"));
        return;
    }
    const QString spiel = Feld(*IBQSpielListe, "Spiel_Id");
    // The stored id, name and display text of both sides, indexed by side minus one.
    const TSpielMannschaft bisher[2] = {
        {Feld(*IBQSpielListe, "Mannschaft1_Id"), Feld(*IBQSpielListe, "Mannschaft1"), Feld(*IBQSpielListe, "Anzeige1")},
        {Feld(*IBQSpielListe, "Mannschaft2_Id"), Feld(*IBQSpielListe, "Mannschaft2"), Feld(*IBQSpielListe, "Anzeige2")},
    };
    TFormSpielBearbeiten dialog(this);
    FormSpielBearbeiten = &dialog;
    struct Freigeben {
        ~Freigeben() { FormSpielBearbeiten = nullptr; }
    } freigeben;
    dialog.setWindowTitle(QStringLiteral("Spiel Ändern"));
    dialog.ESpielname->setText(Feld(*IBQSpielListe, "Spielname"));
    dialog.MannschaftenLaden(Feld(*IBQWettbewerb, "Id"));
    // Each side preselects the game's own team by id.
    for (int seite : {1, 2})
        dialog.Vorwaehlen(seite, bisher[seite - 1].Id);
    if (dialog.exec() != TFormSpielBearbeiten::mrOk)
        return;
    // A side left on the game's own team, or on none, keeps it exactly as stored.
    const auto mannschaft = [&](int seite) {
        const std::optional<TSpielMannschaft> wahl = dialog.GewaehlteMannschaft(seite);
        const TSpielMannschaft& alt = bisher[seite - 1];
        // Example: side 1 stored with id 7; choosing 7 again, or nothing, keeps the stored name
        // and display text; choosing 9 takes the selection.
        return wahl && wahl->Id != alt.Id ? *wahl : alt;
    };
    // Throws to the command's error handling on failure; the list is then not reloaded.
    spielVerwaltung().SpielAendern(spiel, mannschaft(1), mannschaft(2), dialog.Spielname());
    spielListeNeuLaden([&] { IBQSpielListe->Locate(QStringLiteral("Spiel_Id"), spiel); });
}

void TFormTarvelSpiel::SpielLoeschClick()
{
    if (!spielGewaehlt(IBQSpielListe))
        return;
    // Games of Art "r" cannot be deleted either.
    if (Feld(*IBQSpielListe, "Art") == QLatin1String("r")) {
        TFormFehler::Zeigen(this, QStringLiteral("Spiel Löschen   ---   Meldung: ") + spielTitel(*IBQSpielListe, "_", "-"),
                            QStringLiteral("Dieses Spiel kann NICHT gelöscht werden!"));
        return;
    }
    const int antwort = TFormLoeschAbfrage::Fragen(
        this, QStringLiteral("Spiel Löschen   ---   ") + spielTitel(*IBQSpielListe, "  ", " - "),
        QStringLiteral("Wollen Sie das ausgewählte Spiel wirklich löschen?"));
    if (antwort != TFormLoeschAbfrage::mrYes)
        return;
    // Deletes by the selected game's id, read as the call is made.
    spielVerwaltung().SpielLoeschen(Feld(*IBQSpielListe, "Spiel_Id"));
    // The list stands on its first game; the other games keep their numbers.
    spielListeNeuLaden({});
}

void TFormTarvelSpiel::UploadClick()
{
    // The window stays with the main window; each use creates a new one. No check before:
    // the upload window makes its own.
    DatenbankKomponentenAnlegen();
    // Parented to the main window and not deleted here; each use adds one more window.
    auto* upload = new TFormUpload(this);
    FormUpload = upload;
    // The token comes from the last-read tarvelspiel row, and the competition name and id from the
    // current competition row.
    upload->EToken->setText(Feld(DMTarvelSpiel->IBQTarvelSpiel, "Token"));
    upload->Wettbewerbsname = Feld(*IBQWettbewerb, "Wettbewerbsname");
    upload->Wettbewerb = Feld(*IBQWettbewerb, "Id");
    upload->exec();
}
