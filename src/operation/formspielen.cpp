#include "formspielen.h"

#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "fensterhilfe.h"
#include "formfehler.h"
#include "formkartenvergeben.h"
#include "formloeschabfrage.h"
#include "formspielkorrekturen.h"
#include "formspielleiter.h"
#include "formviermeter.h"
#include "livepost.h"
#include "mythreadtimer.h"
#include "spielminute.h"
#include "spieluhr.h"
#include "tick.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFormSpielen* FormSpielen = nullptr;
float LautStaerke = 1.0f;
bool SoundGesetzt = false;

TTonDienste TTonDienste::Programm()
{
    TTonDienste d;
    d.StreamErzeugen = [](const QByteArray& wav) {
        return Audio::StreamErzeugen(wav.constData(), static_cast<size_t>(wav.size()));
    };
    d.PositionSetzen = [](Audio::Stream s, uint64_t p) { return Audio::PositionSetzen(s, p); };
    d.Abspielen = [](Audio::Stream s, bool vonVorn) { return Audio::Abspielen(s, vonVorn); };
    d.StreamFreigeben = [](Audio::Stream s) { Audio::StreamFreigeben(s); };
    d.Lautstaerke = [] { return Audio::Lautstaerke(); };
    d.LautstaerkeSetzen = [](float w) { return Audio::LautstaerkeSetzen(w); };
    return d;
}

TTonDienste SpielTon = TTonDienste::Programm();

namespace {

const QString MeldungSpiel = QStringLiteral("Spiel   -   Meldung");
const QString ZeitAnhalten = QStringLiteral("Erst muß die Zeit angehalten werden !!!");
// The status line while the database server is away, and the answers to OK and Abbrechen
// meanwhile.
const QString DatenbankStoerung =
    QStringLiteral("Die Datenbank antwortet nicht - alle Eingaben bleiben erhalten und werden nachgetragen.");
// The status line when a write left out fails otherwise than for an absent server; the
// database's first line follows.
const QString DatenbankFehler = QStringLiteral("Die Eingaben werden nachgetragen, sobald die Datenbank sie annimmt: ");
// Each fits the two lines of the message window.
const QString ErgebnisNichtGespeichert =
    QStringLiteral("Ergebnis NICHT gespeichert: die Datenbank antwortet nicht.\n"
                   "Alle Eingaben bleiben erhalten. Bitte später OK erneut drücken.");
const QString SpielNichtZurueckgesetzt = QStringLiteral("Spiel NICHT zurückgesetzt: die Datenbank antwortet nicht.\n"
                                                        "Bitte später Abbrechen erneut drücken.");
// The answer to OK and to every command of a screen whose game did not open.
const QString SpielNichtGeladen =
    QStringLiteral("Das Spiel ist nicht geladen.\nBitte mit Abbrechen schließen und das Spiel erneut öffnen.");
// The status line after a goal key whose scorer the log could not take (the database did
// not answer, and no players had been read before); it stays until the next goal key.
const QString TorOhneSchuetze = QStringLiteral("Das Tor ist gezählt, der Torschütze aber NICHT protokolliert: "
                                               "die Datenbank antwortet nicht. Bitte notieren.");
// OK or Abbrechen whose commit's answer was lost: the window says that it is not known, the
// status line what follows.
const QString ErgebnisUnbekannt = Fehlertexte::NochNichtBekannt(QStringLiteral("das Ergebnis gespeichert ist"));
const QString ZuruecksetzenUnbekannt = Fehlertexte::NochNichtBekannt(QStringLiteral("das Spiel zurückgesetzt ist"));
const QString ErgebnisWirdGeprueft =
    QStringLiteral("Ob das Ergebnis gespeichert ist, wird geprüft, sobald die Datenbank antwortet.");
const QString ZuruecksetzenWirdGeprueft =
    QStringLiteral("Ob das Spiel zurückgesetzt ist, wird geprüft, sobald die Datenbank antwortet.");
const QString ErgebnisNichtGespeichertZeile =
    QStringLiteral("Das Ergebnis ist NICHT gespeichert: bitte OK erneut drücken.");
const QString NichtZurueckgesetztZeile =
    QStringLiteral("Das Spiel ist NICHT zurückgesetzt: bitte Abbrechen erneut drücken.");
const QString ErgebnisGespeichertZeile = QStringLiteral("Das Ergebnis ist gespeichert: OK beendet das Spiel.");
const QString ZurueckgesetztZeile = QStringLiteral("Das Spiel ist zurückgesetzt: Abbrechen beendet es.");

QFont schrift(int pixel, bool fett = false)
{
    return Schrift(QStringLiteral("Arial"), pixel, fett);
}

QLabel* text(QWidget* eltern, const char* name, const QString& inhalt, int pixel, bool fett,
             Qt::Alignment ausrichtung)
{
    return Beschriftung(eltern, name, inhalt, schrift(pixel, fett), ausrichtung);
}

} // namespace

TFormSpielen::TFormSpielen(QWidget* owner)
    : QDialog(owner), m_ablauf(std::make_unique<TSpielAblauf>()), IBQAnzeigeTore(m_ablauf->IBQAnzeigeTore),
      IBQAnzeigeToreLoeschen(m_ablauf->IBQAnzeigeToreLoeschen), IBQToreUpdate(m_ablauf->IBQToreUpdate), TLinks(m_ablauf->TLinks), TRechts(m_ablauf->TRechts),
      SeitenTausch(m_ablauf->SeitenTausch), MVLRechts(m_ablauf->MVLRechts), SVLRechts(m_ablauf->SVLRechts),
      MPausenZeit(m_ablauf->MPausenZeit), SPausenZeit(m_ablauf->SPausenZeit),
      Wettbew(m_ablauf->Schluessel.Wettbewerb), Verletzungszeit(m_ablauf->Verletzungszeit),
      Spiel(m_ablauf->Schluessel.Spiel), Bereitsgespielt(m_ablauf->Bereitsgespielt), Tore1Alt(m_ablauf->Tore1Alt),
      Tore2Alt(m_ablauf->Tore2Alt), BerichtDrucken(m_ablauf->BerichtDrucken)
{
    aufbauen();
    connect(m_ablauf.get(), &TSpielAblauf::Gezeigt, this, [this](int teile) { zeichnen(teile); });
    // The database server away: the status line says so, no window opens over the game;
    // once every write left out is made good, the line clears and the live document
    // follows.
    connect(m_ablauf.get(), &TSpielAblauf::Datenbankstoerung, this, [this](const QString& text, bool verloren) {
        if (verloren)
            datenbankMeldung(true);
        else
            datenbankMeldung(true, DatenbankFehler + text.section(QLatin1Char('\n'), 0, 0));
    });
    connect(m_ablauf.get(), &TSpielAblauf::ErgebnisGeklaert, this,
            [this](TSpielAblauf::TErgebnisArt art, bool gespeichert) { ergebnisGeklaert(art, gespeichert); });
    connect(m_ablauf.get(), &TSpielAblauf::Nachgeholt, this, [this] {
        datenbankMeldung(false);
        if (liveUpload() == QLatin1String("2"))
            XMLLiveStandard();
    });
    if (DMTarvelSpiel)
        DatenbankKomponentenAnlegen();
    FormCreate();
}

TFormSpielen::~TFormSpielen()
{
    // FormDestroy: the worker ends before anything its ticks touch goes.
    if (Timer) {
        Timer->SetEnabled(false);
        delete Timer;
        Timer = nullptr;
    }
    if (SoundStream != 0 && SpielTon.StreamFreigeben)
        SpielTon.StreamFreigeben(SoundStream);
    SoundStream = 0;
    liveSitzungEnden();
    if (FormSpielen == this)
        FormSpielen = nullptr;
}

void TFormSpielen::FormCreate()
{
    Timer = new TMyThreadTimer(this);
    Timer->SetInterval(TaktMs);
    Timer->SetOnTimer([this](QObject*) { sicher([this] { TimerEvent(); }); });
    // Pressed in the stored form until the opening presses the stop button; nothing
    // ticks meanwhile.
    SBStarten->setChecked(true);
}

// ---------------------------------------------------------------------------------------
// Window

void TFormSpielen::aufbauen()
{
    setObjectName(QStringLiteral("FormSpielen"));
    setWindowTitle(QStringLiteral("Spiel"));
    setProperty(TAnwendung::MeldungstitelEigenschaft, MeldungSpiel);
    // No close box and no system menu: OK and Abbrechen close the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A click on the screen's surface brings the keyboard back to the window.
    setFocusPolicy(Qt::ClickFocus);
    setFont(schrift(13));

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 12);
    haupt->setSpacing(8);

    // Tool bar: the buttons, each separated by a disabled spacer.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    int abstaende = 0;
    const auto werkzeug = [this, &abstaende](const char* name, const QString& hinweis) {
        if (!ToolBar1->actions().isEmpty()) {
            auto* abstand = new QToolButton(ToolBar1);
            abstand->setObjectName(QStringLiteral("ToolButton%1").arg(++abstaende));
            abstand->setEnabled(false);
            abstand->setFocusPolicy(Qt::NoFocus);
            abstand->setFixedWidth(8);
            abstand->setAutoRaise(true);
            ToolBar1->addWidget(abstand);
        }
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(hinweis);
        b->setToolTip(hinweis);
        b->setFocusPolicy(Qt::NoFocus);
        ToolBar1->addWidget(b);
        return b;
    };
    SBSpielprotokollinformationen = werkzeug("SBSpielprotokollinformationen", QStringLiteral("Spielprotokoll-Informationen"));
    SBKartenvergebenLinks = werkzeug("SBKartenvergebenLinks", QStringLiteral("Karten Links"));
    SBToorLinks = werkzeug("SBToorLinks", QStringLiteral("Tor Links"));
    SBHalzeitWechseln = werkzeug("SBHalzeitWechseln", QStringLiteral("2. Halbzeit Setzen"));
    SBToorRechts = werkzeug("SBToorRechts", QStringLiteral("Tor Rechts"));
    SBKartenvergebenrechts = werkzeug("SBKartenvergebenrechts", QStringLiteral("Karten Rechts"));
    SBVierMeter = werkzeug("SBVierMeter", QStringLiteral("4 Meter-Schiessen"));
    haupt->addWidget(ToolBar1);

    auto* flaeche = new QWidget(this);
    flaeche->setObjectName(QStringLiteral("Flaeche"));
    auto* raster = new QGridLayout(flaeche);
    raster->setContentsMargins(16, 8, 16, 0);
    raster->setHorizontalSpacing(12);
    raster->setVerticalSpacing(6);
    haupt->addWidget(flaeche, 1);

    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment links = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment mitte = Qt::AlignCenter;

    // Teams and score.
    STMannschaftLinks = text(flaeche, "STMannschaftLinks", QString(), 34, true, rechts);
    StaticText1 = text(flaeche, "StaticText1", QStringLiteral("-"), 34, true, mitte);
    STMannschaftrechts = text(flaeche, "STMannschaftrechts", QString(), 34, true, links);
    STSpielstandlinks = text(flaeche, "STSpielstandlinks", QStringLiteral("0"), 150, true, rechts);
    StaticText2 = text(flaeche, "StaticText2", QStringLiteral(":"), 150, true, mitte);
    STSpielstandrechts = text(flaeche, "STSpielstandrechts", QStringLiteral("0"), 150, true, links);
    for (QLabel* l : {STSpielstandlinks, StaticText2, STSpielstandrechts}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 160));
        l->setPalette(p);
    }
    raster->addWidget(STMannschaftLinks, 0, 0, 1, 3);
    raster->addWidget(StaticText1, 0, 3);
    raster->addWidget(STMannschaftrechts, 0, 4, 1, 3);
    raster->addWidget(STSpielstandlinks, 1, 0, 1, 3);
    raster->addWidget(StaticText2, 1, 3);
    raster->addWidget(STSpielstandrechts, 1, 4, 1, 3);

    // Kick-off right and half.
    StAnspiel = text(flaeche, "StAnspiel", QStringLiteral("Anspiel:"), 15, false, Qt::AlignLeft | Qt::AlignTop);
    StAnspiel->setWordWrap(true);
    auto* halbzeitZeile = new QHBoxLayout;
    STHalbzeit = text(flaeche, "STHalbzeit", QStringLiteral("1"), 40, true, rechts);
    StaticText3 = text(flaeche, "StaticText3", QStringLiteral(". Hälfte"), 40, true, links);
    halbzeitZeile->addStretch(1);
    halbzeitZeile->addWidget(STHalbzeit);
    halbzeitZeile->addWidget(StaticText3);
    halbzeitZeile->addStretch(1);
    raster->addWidget(StAnspiel, 2, 0, 1, 2);
    raster->addLayout(halbzeitZeile, 2, 2, 1, 3);

    // Clocks: remaining time, injury clock, break clock.
    StaticText4 = text(flaeche, "StaticText4", QStringLiteral(" Restspielzeit"), 18, false, mitte);
    STSpielzeit = text(flaeche, "STSpielzeit", QStringLiteral("0:00"), 96, true, mitte);
    StaticText6 = text(flaeche, "StaticText6", QStringLiteral("VL-Zeit"), 18, false, mitte);
    STVLZeitrechts = text(flaeche, "STVLZeitrechts", QStringLiteral("1:00"), 56, true, mitte);
    StaticText5 = text(flaeche, "StaticText5", QStringLiteral("Halbzeit"), 18, false, mitte);
    STPausenZeit = text(flaeche, "STPausenZeit", QStringLiteral("2:00"), 56, true, mitte);
    raster->addWidget(StaticText6, 3, 0, 1, 2);
    raster->addWidget(StaticText4, 3, 2, 1, 3);
    raster->addWidget(StaticText5, 3, 5, 1, 2);
    raster->addWidget(STVLZeitrechts, 4, 0, 1, 2);
    raster->addWidget(STSpielzeit, 4, 2, 1, 3);
    raster->addWidget(STPausenZeit, 4, 5, 1, 2);
    for (int spalte = 0; spalte < 7; ++spalte)
        raster->setColumnStretch(spalte, spalte == 3 ? 0 : 1);

    // Clock buttons: one exclusive group, each clock's buttons centred under it.
    Uhrknoepfe = new QButtonGroup(this);
    Uhrknoepfe->setExclusive(true);
    const auto uhrKnopf = [this, flaeche](const char* name, const QString& beschriftung) {
        auto* b = new QToolButton(flaeche);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(beschriftung);
        b->setCheckable(true);
        // Worked by the mouse and by their shortcuts only: never the focus, so that
        // neither Space nor Return can start or stop a clock.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumSize(170, 40);
        b->setFont(schrift(15, true));
        Uhrknoepfe->addButton(b);
        return b;
    };
    SBStarten = uhrKnopf("SBStarten", QStringLiteral("&Start Strg+F8"));
    SBAnhalten = uhrKnopf("SBAnhalten", QStringLiteral("Sto&p Strg+F6"));
    SBVLZeitrechts = uhrKnopf("SBVLZeitrechts", QStringLiteral("Start Strg+F12"));
    SBHalbzeit = uhrKnopf("SBHalbzeit", QStringLiteral("Start Strg+F10"));
    // The pressed button is the running game's clock state, whoever presses it.
    for (const auto uhr : {TSpielAblauf::TUhr::Spiel, TSpielAblauf::TUhr::Steht, TSpielAblauf::TUhr::Verletzung,
                           TSpielAblauf::TUhr::Pause})
        connect(this->uhrKnopf(uhr), &QToolButton::toggled, this, [this, uhr](bool gedrueckt) {
            if (gedrueckt)
                m_ablauf->UhrSetzen(uhr);
        });
    auto* spielUhrKnoepfe = new QHBoxLayout;
    spielUhrKnoepfe->setSpacing(12);
    spielUhrKnoepfe->addStretch(1);
    spielUhrKnoepfe->addWidget(SBStarten);
    spielUhrKnoepfe->addWidget(SBAnhalten);
    spielUhrKnoepfe->addStretch(1);
    raster->addWidget(SBVLZeitrechts, 5, 0, 1, 2, Qt::AlignHCenter);
    raster->addLayout(spielUhrKnoepfe, 5, 2, 1, 3);
    raster->addWidget(SBHalbzeit, 5, 5, 1, 2, Qt::AlignHCenter);

    // OK, Abbrechen, Hilfe.
    auto* knopfZeile = new QHBoxLayout;
    knopfZeile->setContentsMargins(16, 0, 16, 0);
    knopfZeile->addStretch(1);
    const auto knopfAnlegen = [this, knopfZeile](const char* name, const QString& beschriftung) {
        auto* b = new QPushButton(beschriftung, this);
        b->setObjectName(QString::fromLatin1(name));
        // Enter presses the focused button; with the focus elsewhere it presses OK.
        b->setAutoDefault(true);
        b->setMinimumSize(110, 32);
        knopfZeile->addWidget(b);
        return b;
    };
    BitBtnOK = knopfAnlegen("BitBtnOK", QStringLiteral("OK"));
    BitBtnOK->setDefault(true);
    BitBtnAbbrechen = knopfAnlegen("BitBtnAbbrechen", QStringLiteral("Abbrechen"));
    BitBtnHilfe = knopfAnlegen("BitBtnHilfe", QStringLiteral("&Hilfe"));
    haupt->addLayout(knopfZeile);

    // The live upload's status line: its height is kept while it is empty, and a long
    // text is cut rather than widening the window.
    StLiveMeldung = text(this, "StLiveMeldung", QString(), 13, true, Qt::AlignLeft | Qt::AlignVCenter);
    StLiveMeldung->setFocusPolicy(Qt::NoFocus);
    StLiveMeldung->setTextInteractionFlags(Qt::NoTextInteraction);
    StLiveMeldung->setContentsMargins(16, 0, 16, 0);
    StLiveMeldung->setFixedHeight(StLiveMeldung->fontMetrics().height() + 4);
    StLiveMeldung->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    {
        QPalette p = StLiveMeldung->palette();
        p.setColor(QPalette::WindowText, QColor(200, 0, 0));
        StLiveMeldung->setPalette(p);
    }
    haupt->addWidget(StLiveMeldung);

    menueAufbauen();

    // Bindings.
    const auto binden = [this](QToolButton* b, void (TFormSpielen::*handler)()) {
        connect(b, &QToolButton::clicked, this, [this, handler] { befehl(handler); });
    };
    binden(SBSpielprotokollinformationen, &TFormSpielen::SBSpielprotokollinformationenClick);
    binden(SBKartenvergebenLinks, &TFormSpielen::SBKartenvergebenLinksClick);
    binden(SBToorLinks, &TFormSpielen::TorLinksClick);
    binden(SBHalzeitWechseln, &TFormSpielen::SBHalbzeitWechselnClick);
    binden(SBToorRechts, &TFormSpielen::TorRechtsClick);
    binden(SBKartenvergebenrechts, &TFormSpielen::SBKartenvergebenrechtsClick);
    binden(SBVierMeter, &TFormSpielen::SBVierMeterClick);

    // A click presses the button first (the group releases the others), then runs its
    // handler; pressing from code emits no click.
    binden(SBStarten, &TFormSpielen::SBStartenClick);
    binden(SBAnhalten, &TFormSpielen::SBAnhaltenClick);
    binden(SBVLZeitrechts, &TFormSpielen::VerletzungRechtsClick);
    binden(SBHalbzeit, &TFormSpielen::SBHalbzeitClick);

    connect(BitBtnOK, &QPushButton::clicked, this, [this] { knopf(mrNone, &TFormSpielen::BitBtnOKClick); });
    connect(BitBtnAbbrechen, &QPushButton::clicked, this,
            [this] { knopf(mrCancel, &TFormSpielen::BitBtnAbbrechenClick); });

    for (QLabel* l : {STMannschaftLinks, STMannschaftrechts, STSpielstandlinks, STSpielstandrechts, StaticText1,
                      StaticText2, STSpielzeit, STVLZeitrechts, STPausenZeit, STHalbzeit})
        l->installEventFilter(this);

    resize(1040, 700);
}

void TFormSpielen::menueAufbauen()
{
    PMSpiel = new QMenu(this);
    PMSpiel->setObjectName(QStringLiteral("PMSpiel"));
    const auto eintrag = [this](const char* name, const QString& beschriftung, void (TFormSpielen::*handler)(),
                                const QKeySequence& taste = {}) {
        auto* a = new QAction(beschriftung, PMSpiel);
        a->setObjectName(QString::fromLatin1(name));
        if (!taste.isEmpty())
            a->setShortcut(taste);
        PMSpiel->addAction(a);
        // Also an action of the window: the shortcuts work whenever the screen is active.
        addAction(a);
        if (handler)
            connect(a, &QAction::triggered, this, [this, handler] { befehl(handler); });
        return a;
    };
    SpielprotokollDruck = eintrag("SpielprotokollDruck", QStringLiteral("Spielprotokoll Drucken"),
                                  &TFormSpielen::SpielprotokollDruckClick);
    PMSpiel->addSeparator();
    N2HalbzeitSetzen1 = eintrag("N2HalbzeitSetzen1", QStringLiteral("2. Halbzeit Setzen"),
                                &TFormSpielen::SBHalbzeitWechselnClick);
    Verlaengerung = eintrag("Verlaengerung", QStringLiteral("Verlängerung"), &TFormSpielen::VerlaengerungClick);
    PMSpiel->addSeparator();
    TorLinks = eintrag("TorLinks", QStringLiteral("Tor Links"), &TFormSpielen::TorLinksClick, QKeySequence(Qt::Key_F5));
    TorRechts =
        eintrag("TorRechts", QStringLiteral("Tor Rechts"), &TFormSpielen::TorRechtsClick, QKeySequence(Qt::Key_F9));
    N4MeterSchiessen1 =
        eintrag("N4MeterSchiessen1", QStringLiteral("4 Meter-Schiessen"), &TFormSpielen::SBVierMeterClick);
    PMSpiel->addSeparator();
    TorLinksZurueck = eintrag("TorLinksZurueck", QStringLiteral("Tor Links Zurück"),
                              &TFormSpielen::TorLinksZurueckClick, QKeySequence(Qt::SHIFT | Qt::Key_F5));
    TorRechtsZurueck = eintrag("TorRechtsZurueck", QStringLiteral("Tor Rechts Zurück"),
                               &TFormSpielen::TorRechtsZurueckClick, QKeySequence(Qt::SHIFT | Qt::Key_F9));
    PMSpiel->addSeparator();
    Anhalten = eintrag("Anhalten", QStringLiteral("&Anhalten"), &TFormSpielen::AnhaltenClick,
                       QKeySequence(Qt::CTRL | Qt::Key_F6));
    Starten = eintrag("Starten", QStringLiteral("&Starten"), &TFormSpielen::StartenClick,
                      QKeySequence(Qt::CTRL | Qt::Key_F8));
    Halbzeit = eintrag("Halbzeit", QStringLiteral("&Halbzeit"), &TFormSpielen::SBHalbzeitClick,
                       QKeySequence(Qt::CTRL | Qt::Key_F10));
    HalbzeitEnde = eintrag("HalbzeitEnde", QStringLiteral("Halbzeit &Ende"), &TFormSpielen::HalbzeitEndeClick,
                           QKeySequence(Qt::CTRL | Qt::Key_E));
    VerletzungRechts = eintrag("VerletzungRechts", QStringLiteral("Verletzung"), &TFormSpielen::VerletzungRechtsClick,
                               QKeySequence(Qt::CTRL | Qt::Key_F12));
    PMSpiel->addSeparator();
    Restspielzeit = eintrag("Restspielzeit", QStringLiteral("Korrektur &Restspielzeit"),
                            &TFormSpielen::RestspielzeitClick);
    VLZeitrechts = eintrag("VLZeitrechts", QStringLiteral("Korrektur &Verletzungszeit"), &TFormSpielen::VLZeitClick);
    Pausenzeit = eintrag("Pausenzeit", QStringLiteral("Korrektur &Pausenzeit"), &TFormSpielen::PausenzeitClick);
    PMSpiel->addSeparator();
    Seite = eintrag("Seite", QStringLiteral("Seite Vertauschen"), &TFormSpielen::SeiteClick);
    PMSpiel->addSeparator();
    PMDiashow = eintrag("PMDiashow", QStringLiteral("Diashow Starten"), nullptr);
    TabelleAnzeigen = eintrag("TabelleAnzeigen", QStringLiteral("Tabelle Anzeigen"),
                              &TFormSpielen::TabelleAnzeigenClick, QKeySequence(Qt::CTRL | Qt::Key_T));
    SpielAnzeigen = eintrag("SpielAnzeigen", QStringLiteral("Spiel Anzeigen"), &TFormSpielen::SpielAnzeigenClick,
                            QKeySequence(Qt::CTRL | Qt::Key_S));

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, PMSpiel,
            [this](const QPoint& p) { PMSpiel->popup(mapToGlobal(p)); });
}

void TFormSpielen::DatenbankKomponentenAnlegen()
{
    if (m_ablauf->Verbunden())
        return;
    if (!DMTarvelSpiel)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    TSpielUmgebung umgebung;
    umgebung.Db = &DMTarvelSpiel->IBDBTarvel;
    umgebung.Spielzeit = &DMTarvelSpiel->IBQSpielzeit;
    umgebung.Ergebnis = &DMTarvelSpiel->IBQSpielErgebnis;
    umgebung.Flaeche = [] { return Spielflaeche; };
    m_ablauf->Verbinden(umgebung);
}

QToolButton* TFormSpielen::uhrKnopf(TSpielAblauf::TUhr uhr) const
{
    switch (uhr) {
    case TSpielAblauf::TUhr::Spiel:
        return SBStarten;
    case TSpielAblauf::TUhr::Verletzung:
        return SBVLZeitrechts;
    case TSpielAblauf::TUhr::Pause:
        return SBHalbzeit;
    case TSpielAblauf::TUhr::Steht:
        break;
    }
    return SBAnhalten;
}

void TFormSpielen::zeichnen(int teile)
{
    const TSpielAblauf& a = *m_ablauf;
    if (teile & TSpielAblauf::TeilNamen) {
        STMannschaftLinks->setText(a.NameLinks);
        STMannschaftrechts->setText(a.NameRechts);
    }
    if (teile & TSpielAblauf::TeilTore) {
        STSpielstandlinks->setText(QString::number(a.TLinks));
        STSpielstandrechts->setText(QString::number(a.TRechts));
    }
    if (teile & TSpielAblauf::TeilSpielzeit)
        STSpielzeit->setText(Spieluhr::Zeittext(a.MRest, a.SRest));
    if (teile & TSpielAblauf::TeilVLZeit)
        STVLZeitrechts->setText(Spieluhr::Zeittext(a.MVLRechts, a.SVLRechts));
    if (teile & TSpielAblauf::TeilPausenZeit)
        STPausenZeit->setText(Spieluhr::Zeittext(a.MPausenZeit, a.SPausenZeit));
    if (teile & TSpielAblauf::TeilHalbzeit)
        STHalbzeit->setText(a.HalbzeitText);
    if (teile & TSpielAblauf::TeilUhr)
        uhrKnopf(a.Uhr)->setChecked(true);
    if (teile & TSpielAblauf::TeilAnspiel)
        StAnspiel->setText(a.Anspiel);
}

void TFormSpielen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per opening of the game, after the window has come up; a window restored from
    // minimised or shown again while the game is on does not open it anew.
    if (m_spielOffen)
        return;
    m_spielOffen = true;
    // The window itself holds the keyboard, not a button: Space does nothing, Return
    // presses OK, the default button, and the shortcuts work.
    setFocus(Qt::OtherFocusReason);
    liveSitzungBeginnen();
    m_oeffnenAusstehend = true;
    QTimer::singleShot(0, this, [this] {
        if (m_oeffnenAusstehend)
            FormActivate();
    });
}

bool TFormSpielen::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(o, e);
    void (TFormSpielen::*handler)() = nullptr;
    if (o == STSpielzeit)
        handler = &TFormSpielen::RestspielzeitClick;
    else if (o == STVLZeitrechts)
        handler = &TFormSpielen::VLZeitClick;
    else if (o == STPausenZeit)
        handler = &TFormSpielen::PausenzeitClick;
    else if (o == STHalbzeit)
        handler = &TFormSpielen::MHalbzeitClick;
    else if (o == STMannschaftLinks || o == STMannschaftrechts || o == STSpielstandlinks ||
             o == STSpielstandrechts || o == StaticText1 || o == StaticText2)
        handler = &TFormSpielen::SeiteClick;
    if (!handler)
        return QDialog::eventFilter(o, e);
    befehl(handler);
    return true;
}

void TFormSpielen::sicher(const std::function<void()>& handler)
{
    // A database server away for a moment is told on the status line: the keys stay
    // with the game. Any other error is shown in a window.
    TAnwendung::FehlerAbfangen([this, &handler] {
        try {
            handler();
        } catch (const EVerbindungVerloren& e) {
            m_ablauf->StoerungMerken(e.Text());
        }
    });
}

bool TFormSpielen::spielGeladen()
{
    if (m_ablauf->Aufgestellt())
        return true;
    meldung(MeldungSpiel, SpielNichtGeladen);
    return false;
}

void TFormSpielen::befehl(void (TFormSpielen::*handler)())
{
    sicher([this, handler] {
        // A key that comes before the opening has run waits for it.
        if (m_oeffnenAusstehend)
            FormActivate();
        if (spielGeladen())
            (this->*handler)();
    });
}

void TFormSpielen::torHinweis(const QString& text)
{
    const bool gezeigt = !m_torHinweis.isEmpty() && StLiveMeldung->text() == m_torHinweis;
    m_torHinweis = text;
    if (!text.isEmpty())
        StLiveMeldung->setText(text);
    else if (gezeigt)
        StLiveMeldung->setText(m_datenbankZeile);
}

void TFormSpielen::datenbankMeldung(bool gestoert, const QString& text)
{
    if (gestoert) {
        m_datenbankZeile = text.isEmpty() ? DatenbankStoerung : text;
        // A goal whose scorer is not logged stays told until the next goal key.
        if (m_torHinweis.isEmpty())
            StLiveMeldung->setText(m_datenbankZeile);
    } else if (!m_datenbankZeile.isEmpty() && StLiveMeldung->text() == m_datenbankZeile) {
        StLiveMeldung->clear();
    }
    if (!gestoert)
        m_datenbankZeile.clear();
}

void TFormSpielen::knopf(int knopfErgebnis, void (TFormSpielen::*handler)())
{
    m_modalResult = knopfErgebnis;
    sicher([this, handler] { (this->*handler)(); });
    if (m_modalResult != mrNone)
        done(m_modalResult);
}

void TFormSpielen::done(int r)
{
    // Closing runs whatever the way the window closes; a failure of it is shown (the game
    // is over: a window may open) and the window closes all the same.
    TAnwendung::FehlerAbfangen([this] { FormClose(); },
                               QStringLiteral("Die Anzeige des Spiels wurde nicht beendet."));
    QDialog::done(r);
    // The next showing by the caller opens the game again.
    m_spielOffen = false;
    liveSitzungEnden();
}

void TFormSpielen::reject()
{
    // Esc and the window manager's close act as the cancel button.
    if (BitBtnAbbrechen->isEnabled())
        BitBtnAbbrechen->click();
}

void TFormSpielen::meldung(const QString& caption, const QString& text)
{
    if (!caption.isEmpty()) {
        TFormFehler::Zeigen(this, caption, text);
        return;
    }
    // The dialog's own caption "Fehler-Meldung".
    TFormFehler dialog(this);
    FormFehler = &dialog;
    dialog.LFehler->setText(text);
    dialog.exec();
    FormFehler = nullptr;
}

void TFormSpielen::zeitMeldung()
{
    meldung(MeldungSpiel, ZeitAnhalten);
}

bool TFormSpielen::korrekturErlaubt()
{
    if (!uhrLaeuft())
        return true;
    meldung(QString(), QStringLiteral("Korrekturen können NUR vorgenommen werden, wenn die Zeit angehalten wurde !!!"));
    return false;
}

bool TFormSpielen::uhrLaeuft() const
{
    return m_ablauf->UhrLaeuft();
}

QString TFormSpielen::liveUpload() const
{
    return DMTarvelSpiel ? Feld(DMTarvelSpiel->IBQTarvelSpiel, QStringLiteral("LiveUpload")) : QString();
}

int TFormSpielen::spielzeit() const
{
    return m_ablauf->MinutenProHalbzeit();
}

// ---------------------------------------------------------------------------------------
// Opening and closing

void TFormSpielen::FormActivate()
{
    m_spielOffen = true;
    liveSitzungBeginnen();
    m_oeffnenAusstehend = false;
    // An error ends the sequence where it stands; what was committed stays and the
    // window stays open in the state it reached. The game is not under way yet: the
    // operator is told in a window, also of a database server that does not answer.
    TAnwendung::FehlerAbfangen([this] { oeffnen(); },
                               QStringLiteral("Das Spiel wurde nicht vollständig geöffnet."));
}

void TFormSpielen::oeffnen()
{
    DatenbankKomponentenAnlegen();
    TSpielAblauf& a = *m_ablauf;
    const QString flaeche = Spielflaeche;

    // 1
    repaint();
    // 2
    DMTarvelSpiel->IBQTarvelSpiel.NeuOeffnen();
    // 3 - 7
    a.SpielLesen();
    // 8: the end-of-time sound
    ZeitStream.clear();
    if (SoundStream != 0) {
        SpielTon.StreamFreigeben(SoundStream);
        SoundStream = 0;
    }
    TIBQuery& optionen = *a.IBQOptionen;
    if (flaeche == QLatin1String("0") && !optionen.IsEmpty() &&
        !optionen.IstNull(QStringLiteral("spielendetonblob")) && SoundVorhanden) {
        ZeitStream = optionen.Blob(QStringLiteral("spielendetonblob"));
        SoundStream = SpielTon.StreamErzeugen(ZeitStream);
        SpielTon.PositionSetzen(SoundStream, 0);
    }
    // 9 - 15
    a.Aufstellen();
    // 16 - 19: card rows, the area's standings row and procedure
    a.AnzeigeVorbereiten();

    // 20 - 25
    repaint();
    setWindowTitle(QStringLiteral("Spiel   ---   ") + a.SpielFeld("reihenfolge") + QStringLiteral("   ") +
                   a.SpielFeld("mannschaft1") + QStringLiteral(" - ") + a.SpielFeld("mannschaft2"));
    SetzeAnzeigeKomplett(true);
    SetzeSpielStart();
    UhrAnhalten();
    if (liveUpload() == QLatin1String("2")) {
        SetzeBlitzdaten(true);
        XMLLiveStandard();
    }
}

void TFormSpielen::FormClose()
{
    // A screen whose game row was never read has shown nothing on the scoreboard.
    if (!IBQAnzeigeToreLoeschen || !m_ablauf->Gelesen())
        return;
    m_ablauf->AnzeigeSchliessen();
    // The audio system keeps its own converted copy; this one is not read any more.
    ZeitStream.clear();
    ZeitStream.squeeze();
}

// ---------------------------------------------------------------------------------------
// Display channel

void TFormSpielen::SetzeAnzeigeKomplett(bool AnzeigeEvent)
{
    m_ablauf->AnzeigeAendern(AnzeigeEvent ? QStringLiteral("TOR1") : QString());
}

void TFormSpielen::SetzeSpielStart()
{
    m_ablauf->AnzeigeProzedur(QStringLiteral("SPIELSTART1"));
}

void TFormSpielen::TabelleAnzeigenClick()
{
    if (m_ablauf->Uhr == TSpielAblauf::TUhr::Spiel)
        meldung(QString(), QStringLiteral("Tabelle kann NUR angezeigt werden, wenn die Zeit angehalten wurde!!!"));
}

void TFormSpielen::SpielAnzeigenClick()
{
    if (m_ablauf->Uhr == TSpielAblauf::TUhr::Spiel) {
        meldung(QString(), QStringLiteral("Spiel kann NUR angezeigt werden, wenn die Zeit angehalten wurde!!!"));
        return;
    }
    m_ablauf->AnzeigeAendern(QStringLiteral("SPIELSTART1"));
}

// ---------------------------------------------------------------------------------------
// Clocks

void TFormSpielen::UhrStarten()
{
    m_ablauf->UhrStarten(Tick::GetTickCount());
    const MenueNachher menue{this};
    Timer->SetEnabled(true);
    m_ablauf->AnzeigeProzedur(QStringLiteral("STARTZEIT1"));
}

void TFormSpielen::UhrAnhalten()
{
    // OK and Abbrechen follow the clock even when the display write fails: the screen
    // has no close box, and a stopped clock must never leave the scorer locked in.
    const MenueNachher menue{this};
    Timer->SetEnabled(false);
    zeichnen(TSpielAblauf::TeilVLZeit);
    m_ablauf->AnzeigeAendern(QStringLiteral("STOPZEIT1"));
}

void TFormSpielen::SetzeMenue()
{
    const bool steht = !m_ablauf->UhrLaeuft();
    BitBtnOK->setEnabled(steht);
    BitBtnAbbrechen->setEnabled(steht);
}

void TFormSpielen::TimerEvent()
{
    UhrTakt();
}

void TFormSpielen::lautstaerkeSchritt()
{
    LautStaerke = SpielTon.Lautstaerke();
    SpielTon.LautstaerkeSetzen(1.0f);
    SpielTon.LautstaerkeSetzen(LautStaerke);
}

void TFormSpielen::UhrTakt()
{
    TSpielAblauf& a = *m_ablauf;
    const bool ende = a.Takt(Tick::GetTickCount());
    if (a.Uhr != TSpielAblauf::TUhr::Spiel)
        return;
    if (a.MRest == 0 && a.SRest == 5 && !SoundGesetzt) {
        lautstaerkeSchritt();
        SoundGesetzt = true;
    }
    if (ende) {
        UhrAnhalten();
        a.UhrSetzen(TSpielAblauf::TUhr::Steht);
        SetzeMenue();
        if (SoundVorhanden)
            SpielTon.Abspielen(SoundStream, true);
    }
}

void TFormSpielen::SBStartenClick()
{
    SoundGesetzt = false;
    lautstaerkeSchritt();
    UhrStarten();
}

void TFormSpielen::StartenClick()
{
    m_ablauf->UhrSetzen(TSpielAblauf::TUhr::Spiel);
    UhrStarten();
}

void TFormSpielen::SBAnhaltenClick()
{
    UhrAnhalten();
}

void TFormSpielen::AnhaltenClick()
{
    m_ablauf->UhrSetzen(TSpielAblauf::TUhr::Steht);
    UhrAnhalten();
}

void TFormSpielen::VerletzungRechtsClick()
{
    m_ablauf->VerletzungStarten(Tick::GetTickCount());
    UhrAnhalten();
    Timer->SetEnabled(true);
}

void TFormSpielen::SBHalbzeitClick()
{
    UhrAnhalten();
    Timer->SetEnabled(true);
    m_ablauf->PauseStarten(Tick::GetTickCount());
}

// ---------------------------------------------------------------------------------------
// Halves and sides

void TFormSpielen::SBHalbzeitWechselnClick()
{
    if (uhrLaeuft()) {
        zeitMeldung();
        return;
    }
    if (m_ablauf->HalbzeitText != QLatin1String("1")) {
        meldung(MeldungSpiel, QStringLiteral("2. Halbzeit oder Verlängerung Halbzeit ist bereits aktiv !!!"));
        return;
    }
    if (TFormLoeschAbfrage::Fragen(this, QStringLiteral("Halbzeit Abfrage"),
                                   QStringLiteral("Wollen sie wirklich die 2. Halbzeit aktivieren?")) ==
        TFormLoeschAbfrage::mrNo)
        return;
    m_ablauf->ZweiteHalbzeit();
    UhrAnhalten();
}

void TFormSpielen::HalbzeitEndeClick()
{
    TSpielAblauf& a = *m_ablauf;
    a.UhrSetzen(TSpielAblauf::TUhr::Steht);
    a.SpielzeitZuruecksetzen();
    a.HalbzeitSetzen(QStringLiteral("2"));
    a.AnzeigeAendern(QStringLiteral("SPIELSTART1"));
}

void TFormSpielen::VerlaengerungClick()
{
    if (!korrekturErlaubt())
        return;
    m_ablauf->HalbzeitSetzen(QStringLiteral("Verlängerung"));
    StaticText3->clear();
    m_ablauf->SpielzeitZuruecksetzen();
    UhrAnhalten();
}

void TFormSpielen::MHalbzeitClick()
{
    if (!korrekturErlaubt())
        return;
    m_ablauf->HalbzeitUmschalten();
}

void TFormSpielen::SeiteClick()
{
    if (!korrekturErlaubt())
        return;
    m_ablauf->SeitenTauschen();
    m_ablauf->AnzeigeAendern(QStringLiteral("SPIELSTART1"));
}

// ---------------------------------------------------------------------------------------
// Goals and closing the game

void TFormSpielen::torGezaehlt()
{
    m_ablauf->TorMelden();
    if (liveUpload() == QLatin1String("2")) {
        SetzeBlitzdaten(true);
        XMLLiveStandard();
    }
}

void TFormSpielen::torTaste(bool links, bool zurueck)
{
    torHinweis({});
    // With the goal-scorer log the dialog counts the goal: the goal key's side, none for
    // a goal taken back. While the database does not answer it names the players it read
    // before, and its entry is written with the catch-up.
    if (m_ablauf->Option("ProtokollTore") == QLatin1String("1")) {
        m_protokollNichtGeoeffnet = false;
        ToreProtokollieren(false, zurueck ? QString() : links ? QStringLiteral("links") : QStringLiteral("rechts"));
        if (!m_protokollNichtGeoeffnet)
            return;
        // No players were ever read: the key counts as it does without the log, and the
        // status line says that the scorer is missing.
        if (!zurueck)
            torHinweis(TorOhneSchuetze);
    }
    if (zurueck) {
        if (!m_ablauf->TorZurueck(links))
            return;
    } else {
        m_ablauf->Tor(links);
    }
    torGezaehlt();
}

void TFormSpielen::TorLinksClick()
{
    torTaste(true, false);
}

void TFormSpielen::TorRechtsClick()
{
    torTaste(false, false);
}

void TFormSpielen::TorLinksZurueckClick()
{
    torTaste(true, true);
}

void TFormSpielen::TorRechtsZurueckClick()
{
    torTaste(false, true);
}

void TFormSpielen::BitBtnOKClick()
{
    // A game that was never set up (its opening failed) has no result to store: Abbrechen
    // closes it.
    if (!spielGeladen()) {
        m_modalResult = mrNone;
        return;
    }
    if (uhrLaeuft()) {
        zeitMeldung();
        m_modalResult = mrNone;
        return;
    }
    QString spielende;
    if (m_ablauf->SpielFeld("gespielt").toUpper() != QLatin1String("J")) {
        spielende = Spieluhr::Uhrzeit(QTime::currentTime());
    } else {
        const int antwort = TFormLoeschAbfrage::Fragen(this, QStringLiteral("Spielende Abfrage"),
                                                       QStringLiteral("Wollen sie das Spielende neu setzen?"));
        spielende = antwort == TFormLoeschAbfrage::mrYes ? Spieluhr::Uhrzeit(QTime::currentTime())
                                                         : m_ablauf->SpielFeld("spielende");
    }
    try {
        m_ablauf->ErgebnisSchreiben(spielende);
    } catch (const EVerbindungVerloren&) {
        // Nothing is lost: the screen stays as it is, for another OK. Either nothing is
        // stored, or that is not known yet (then it is looked up, and the screen closes
        // once it is found stored).
        const bool ungewiss = m_ablauf->ErgebnisUngewiss();
        datenbankMeldung(true, ungewiss ? ErgebnisWirdGeprueft : QString());
        meldung(MeldungSpiel, ungewiss ? ErgebnisUnbekannt : ErgebnisNichtGespeichert);
        m_modalResult = mrNone;
        return;
    }
    nachOk();
    m_modalResult = mrOk;
}

void TFormSpielen::nachOk()
{
    SpielProtokollDrucken();
    const QString modus = liveUpload();
    if (modus == QLatin1String("1") || modus == QLatin1String("2")) {
        SetzeBlitzdaten(false);
        abschlussPosten();
    }
}

void TFormSpielen::nachAbbrechen()
{
    if (liveUpload() == QLatin1String("2"))
        abschlussPosten();
}

void TFormSpielen::ergebnisGeklaert(TSpielAblauf::TErgebnisArt art, bool gespeichert)
{
    const bool ergebnis = art == TSpielAblauf::TErgebnisArt::Ergebnis;
    if (!gespeichert) {
        datenbankMeldung(true, ergebnis ? ErgebnisNichtGespeichertZeile : NichtZurueckgesetztZeile);
        return;
    }
    // A dialog open over the game, or the game gone on since: the scorer decides anew.
    if (QApplication::activeModalWidget() != this || !m_ablauf->WieGeschrieben()) {
        datenbankMeldung(true, ergebnis ? ErgebnisGespeichertZeile : ZurueckgesetztZeile);
        return;
    }
    datenbankMeldung(false);
    if (ergebnis) {
        nachOk();
        done(mrOk);
    } else {
        nachAbbrechen();
        done(mrCancel);
    }
}

void TFormSpielen::BitBtnAbbrechenClick()
{
    // The clock of a game never set up has not run: its button stands as the window was
    // built, and must not keep the scorer in a screen without a game.
    if (m_ablauf->Aufgestellt() && uhrLaeuft()) {
        zeitMeldung();
        m_modalResult = mrNone;
        return;
    }
    if (TFormLoeschAbfrage::Fragen(this, QStringLiteral("Spielende Abfrage"),
                                   QStringLiteral("Wollen Sie wirklich ohne Übernahme der Daten beenden?")) !=
        TFormLoeschAbfrage::mrYes) {
        m_modalResult = mrNone;
        return;
    }
    // Only a game that was read has a row to put back.
    if (m_ablauf->Gelesen()) {
        try {
            m_ablauf->ErgebnisZuruecksetzen();
        } catch (const EVerbindungVerloren&) {
            // The row would keep the running score: the screen stays, for another try (or
            // until the row is found put back, when that is not known yet).
            const bool ungewiss = m_ablauf->ErgebnisUngewiss();
            datenbankMeldung(true, ungewiss ? ZuruecksetzenWirdGeprueft : QString());
            meldung(MeldungSpiel, ungewiss ? ZuruecksetzenUnbekannt : SpielNichtZurueckgesetzt);
            m_modalResult = mrNone;
            return;
        }
        nachAbbrechen();
    }
    m_modalResult = mrCancel;
}

void TFormSpielen::SpielprotokollDruckClick()
{
    SpielProtokollDrucken();
    m_ablauf->IBQOptionen->NeuOeffnen();
}

// ---------------------------------------------------------------------------------------
// Time corrections and the game's officials

bool TFormSpielen::korrigieren(const QString& caption, TSpielAblauf::TUhr uhr)
{
    return korrekturErlaubt() && TFormspielkorrekturen::Korrigieren(this, caption, *m_ablauf, uhr);
}

void TFormSpielen::RestspielzeitClick()
{
    if (!korrigieren(QStringLiteral("Korrektur Restspielzeit"), TSpielAblauf::TUhr::Spiel))
        return;
    // The scoreboard reloads the game with the corrected time.
    SetzeAnzeigeKomplett(false);
    SetzeSpielStart();
}

void TFormSpielen::VLZeitClick()
{
    korrigieren(QStringLiteral("Korrektur Verletzungszeit"), TSpielAblauf::TUhr::Verletzung);
}

void TFormSpielen::PausenzeitClick()
{
    korrigieren(QStringLiteral("Korrektur Pausenzeit"), TSpielAblauf::TUhr::Pause);
}

void TFormSpielen::SBSpielprotokollinformationenClick()
{
    TFormSpielleiter dialog(this);
    FormSpielleiter = &dialog;
    dialog.Wettbewerb = Wettbew;
    dialog.SpielId = Spiel;
    const int ergebnis = dialog.exec();
    FormSpielleiter = nullptr;
    // The dialog closes with OK only once its values are stored.
    if (ergebnis == TFormSpielleiter::mrOk)
        m_ablauf->AnspielSetzen(dialog.Anspielrecht);
}

// ---------------------------------------------------------------------------------------
// 4 m shoot-out, goal-scorer log and cards

void TFormSpielen::SBVierMeterClick()
{
    // Also while the clock runs.
    ToreProtokollieren(true, QStringLiteral("alle"));
}

void TFormSpielen::ToreProtokollieren(bool VierMeter, const QString& Spielseite)
{
    TFormVierMeter dialog(this);
    FormVierMeter = &dialog;
    dialog.Wettb = Wettbew;
    dialog.SpielseiteVierMeter = Spielseite;
    // The minute of this opening; the clock may run on while the dialog is open.
    dialog.ZeitTor = QString::number(Spielminute::Berechnen(spielzeit(), m_ablauf->MRest, m_ablauf->HalbzeitText));
    dialog.ModusSetzen(VierMeter, Spielseite, m_ablauf->SpielFeld("reihenfolge"), m_ablauf->SpielFeld("mannschaft1"),
                       m_ablauf->SpielFeld("mannschaft2"));
    // Names and score come from the running game, where the dialog counts its goals.
    dialog.SpielSetzen(*m_ablauf);
    dialog.Spiel = Spiel;
    dialog.MannschaftLinks = m_ablauf->MLinksId;
    dialog.MannschaftRechts = m_ablauf->MRechtsId;
    dialog.exec();
    if (dialog.DatenbankFort.isEmpty())
        return;
    // The database does not answer and no players were ever read: the dialog could not
    // name a scorer. The status line tells it; a goal key then counts without the log.
    m_ablauf->StoerungMerken(dialog.DatenbankFort);
    m_protokollNichtGeoeffnet = true;
}

void TFormSpielen::SBKartenvergebenLinksClick()
{
    TFormKartenVergeben::Vergeben(this, *m_ablauf, true);
}

void TFormSpielen::SBKartenvergebenrechtsClick()
{
    TFormKartenVergeben::Vergeben(this, *m_ablauf, false);
}

// ---------------------------------------------------------------------------------------
// The protocol print prints nothing.
void TFormSpielen::SpielProtokollDrucken() {}

// ---------------------------------------------------------------------------------------
// Live upload

void TFormSpielen::SetzeBlitzdaten(bool Aktuell)
{
    m_ablauf->BlitzdatenSchreiben(Aktuell);
}

void TFormSpielen::XMLLiveStandard()
{
    // Needs only Wettbew; the main window sends the same document without a game screen.
    // While the database does not answer there is no document to post: the next post after
    // it is back brings everything (every document is complete).
    QByteArray dokument;
    try {
        dokument = LiveMeldung::StandDokument(Wettbew);
    } catch (const EVerbindungVerloren& e) {
        m_ablauf->StoerungMerken(e.Text());
        return;
    }
    SchreibeAPI(LiveMeldung::ApiLink(), QString::fromUtf8(dokument));
}

void TFormSpielen::SchreibeAPI(const QString& Url, const QString& St)
{
    // The post runs beside the main thread: the clock, the scoreboard and the keys never
    // wait for the network. Its outcome goes to the status line while this screen is open;
    // the post of a screen that is closing reports as the main window does.
    const int sitzung = m_liveAbschluss ? 0 : m_liveSitzung;
    LiveMeldung::Senden(sitzung, sitzung == 0 && parentWidget() ? parentWidget() : this, Url, St.toUtf8());
}

void TFormSpielen::abschlussPosten()
{
    m_liveAbschluss = true;
    struct Zurueck {
        bool& Wert;
        ~Zurueck() { Wert = false; }
    } zurueck{m_liveAbschluss};
    XMLLiveStandard();
}

void TFormSpielen::liveSitzungBeginnen()
{
    if (m_liveSitzung == 0)
        m_liveSitzung = LiveMeldung::Oeffnen(StLiveMeldung);
}

void TFormSpielen::liveSitzungEnden()
{
    LiveMeldung::Schliessen(m_liveSitzung);
    m_liveSitzung = 0;
}
