#include "formspielen.h"

#include "anwendung.h"
#include "anzeigekanal.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"
#include "formkartenvergeben.h"
#include "formloeschabfrage.h"
#include "formspielkorrekturen.h"
#include "formspielleiter.h"
#include "formviermeter.h"
#include "livedokument.h"
#include "livepost.h"
#include "mythreadtimer.h"
#include "spielminute.h"
#include "spieluhr.h"
#include "tick.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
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

// The query's value in its current row; an empty query reads as empty text.
QString feld(const TIBQuery& q, const char* name)
{
    return q.IsEmpty() ? QString() : q.Text(QString::fromLatin1(name));
}

// A whole number of a text column; an empty column counts 0.
int zahl(const QString& text)
{
    return text.trimmed().isEmpty() ? 0 : Spieluhr::Ganzzahl(text);
}

QFont schrift(int pixel, bool fett = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixel);
    f.setBold(fett);
    return f;
}

QLabel* text(QWidget* eltern, const char* name, const QString& inhalt, int pixel, bool fett,
             Qt::Alignment ausrichtung)
{
    auto* l = new QLabel(inhalt, eltern);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(schrift(pixel, fett));
    l->setAlignment(ausrichtung);
    return l;
}

} // namespace

TFormSpielen::TFormSpielen(QWidget* owner) : QDialog(owner)
{
    aufbauen();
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
    connect(SBSpielprotokollinformationen, &QToolButton::clicked, this,
            [this] { sicher([this] { SBSpielprotokollinformationenClick(); }); });
    connect(SBKartenvergebenLinks, &QToolButton::clicked, this,
            [this] { sicher([this] { SBKartenvergebenLinksClick(); }); });
    connect(SBToorLinks, &QToolButton::clicked, this, [this] { sicher([this] { TorLinksClick(); }); });
    connect(SBHalzeitWechseln, &QToolButton::clicked, this, [this] { sicher([this] { SBHalbzeitWechselnClick(); }); });
    connect(SBToorRechts, &QToolButton::clicked, this, [this] { sicher([this] { TorRechtsClick(); }); });
    connect(SBKartenvergebenrechts, &QToolButton::clicked, this,
            [this] { sicher([this] { SBKartenvergebenrechtsClick(); }); });
    connect(SBVierMeter, &QToolButton::clicked, this, [this] { sicher([this] { SBVierMeterClick(); }); });

    // A click presses the button first (the group releases the others), then runs its
    // handler; pressing from code emits no click.
    connect(SBStarten, &QToolButton::clicked, this, [this] { sicher([this] { SBStartenClick(); }); });
    connect(SBAnhalten, &QToolButton::clicked, this, [this] { sicher([this] { SBAnhaltenClick(); }); });
    connect(SBVLZeitrechts, &QToolButton::clicked, this, [this] { sicher([this] { VerletzungRechtsClick(); }); });
    connect(SBHalbzeit, &QToolButton::clicked, this, [this] { sicher([this] { SBHalbzeitClick(); }); });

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
            connect(a, &QAction::triggered, this, [this, handler] { sicher([this, handler] { (this->*handler)(); }); });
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
    if (IBQWettb)
        return;
    if (!DMTarvelSpiel)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    TIBDatabase& db = DMTarvelSpiel->IBDBTarvel;
    const auto neu = [this, &db](const char* sql) { return m_abfragen.Neu(db, sql); };
    IBQWettb = neu("select wettbewerbsname, id, turniergruppe, ort, live, eventcode, disziplin.text, eventname, "
                   "verletzungszeit, pausenzeit, berichtdrucken, anzeigeinspiel, disziplin.geschlecht, datum "
                   "from wettbewerb, disziplin "
                   "where id = :Wettbewerb and wettbewerb.diszi_id = disziplin.diszi_id");
    IBQSpiel = neu("select mannschaft1, mannschaft2, anzeige1, anzeige2, mannschaft1_id, mannschaft2_id, reihenfolge, "
                   "tore1, tore2, halbzeittore1, halbzeittore2, gespielt, spielleiter_id, spielleiter, bemerkung, "
                   "anspiel, spieltag, spieltag2, spiel_id, wettbewerb_id, liga, spielende, art, Nichtanwesend1, "
                   "Nichtanwesend2, spielname "
                   "from spiele where spiel_id = :Spiel");
    IBQOptionen = neu("select * from optionen");
    IBQSportlerSpiel = neu("select * from kartevergeben where spiel_id = :Spiel");
    IBUSportlerSpiel = neu("insert into kartevergeben (KARTEVERGEBEN_ID, PERSON_ID, MANNSCHAFT_ID, WETTBEWERB_ID, "
                           "SPIEL_ID) values (:KARTEVERGEBEN_ID, :PERSON_ID, :MANNSCHAFT_ID, :WETTBEWERB_ID, :SPIEL_ID)");
    IBQSportlerSpielNichtVorhanden =
        neu("select person.vollname, spiele.spiel_id, mannschaft_person.mannschaft_id, mannschaft_person.person_id "
            "from spiele, mannschaft_person, person "
            "where spiele.spiel_id = :Spiel and mannschaft_person.mannschaft_id = spiele.mannschaft1_id "
            "and mannschaft_person.aktiv = 'ja' and mannschaft_person.person_id = person.person_id");
    IBQSportlerSpielNichtVorhanden2 =
        neu("select person.vollname, spiele.spiel_id, mannschaft_person.mannschaft_id, mannschaft_person.person_id "
            "from spiele, mannschaft_person, person "
            "where spiele.spiel_id = :Spiel and mannschaft_person.mannschaft_id = spiele.mannschaft2_id "
            "and mannschaft_person.aktiv = 'ja' and mannschaft_person.person_id = person.person_id");
    IBQAnzeigeTabelleSpielLoeschen = neu("delete from anzeige where flaeche = :Flaeche and art = 'TabelleSpiel'");
    IBQAnzeigeTabelleSpiel = neu("insert into anzeige (Flaeche, Art, Wettbewerb_Id, Seite, Blaettern) "
                                 "values (:Flaeche, 'TabelleSpiel', :Wettbewerb, :Seite, :Blaettern)");
    IBQAnzeigeTore = neu("insert into anzeigetore (flaeche, namelanglinks, namelangrechts, namekurzlinks, "
                         "namekurzrechts, torelinks, torerechts, minuten, sekunden, halbzeit, mannschaftlinks, "
                         "mannschaftrechts, ausblenden, spielname, spiel_id) "
                         "values (:Flaeche, :NLLinks, :NLRechts, :NKLinks, :NKRechts, :ToreLinks, :Torerechts, "
                         ":Minuten, :Sekunden, :Halbzeit, :Mannschaftlinks, :Mannschaftrechts, :Ausblenden, "
                         ":Spielname, :Spiel_Id)");
    IBQAnzeigeToreLoeschen = neu("delete from anzeigetore where flaeche = :Flaeche");
    IBQHalbzeitergebnis =
        neu("update spiele set halbzeittore1 = :Tore1, halbzeittore2 = :Tore2 where spiel_id = :Spiel");
    IBQToreUpdate = neu("update spiele set tore1 = :Tore1, tore2 = :Tore2 where spiel_id = :Spiel");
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
    sicher([this, handler] { (this->*handler)(); });
    return true;
}

void TFormSpielen::sicher(const std::function<void()>& handler)
{
    TAnwendung::FehlerAbfangen(handler);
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
    // Closing runs whatever the way the window closes; a failure of it is shown and the
    // window closes all the same.
    sicher([this] { FormClose(); });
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

void TFormSpielen::korrekturMeldung()
{
    meldung(QString(), QStringLiteral("Korrekturen können NUR vorgenommen werden, wenn die Zeit angehalten wurde !!!"));
}

bool TFormSpielen::uhrLaeuft() const
{
    return SBStarten->isChecked() || SBVLZeitrechts->isChecked() || SBHalbzeit->isChecked();
}

QString TFormSpielen::liveUpload() const
{
    return DMTarvelSpiel ? feld(DMTarvelSpiel->IBQTarvelSpiel, "LiveUpload") : QString();
}

int TFormSpielen::spielzeit() const
{
    return static_cast<int>(DMTarvelSpiel->IBQSpielzeit.Int(QStringLiteral("spielzeit")));
}

// ---------------------------------------------------------------------------------------
// Opening and closing

void TFormSpielen::FormActivate()
{
    m_spielOffen = true;
    liveSitzungBeginnen();
    m_oeffnenAusstehend = false;
    // An error ends the sequence where it stands; what was committed stays and the
    // window stays open in the state it reached.
    sicher([this] { oeffnen(); });
}

void TFormSpielen::oeffnen()
{
    DatenbankKomponentenAnlegen();
    TDMTarvelSpiel& dm = *DMTarvelSpiel;
    const QString flaeche = Spielflaeche;

    // 1
    repaint();
    // 2, 3
    dm.IBQTarvelSpiel.NeuOeffnen();
    IBQWettb->ParamText(QStringLiteral("Wettbewerb"), Wettbew);
    IBQWettb->NeuOeffnen();
    IBQSpiel->ParamText(QStringLiteral("Spiel"), Spiel);
    IBQSpiel->NeuOeffnen();
    // 4 - 6
    StAnspiel->setText(QStringLiteral("Anspiel:\r\n") + feld(*IBQSpiel, "anspiel"));
    Bereitsgespielt = feld(*IBQSpiel, "gespielt").toUpper() == QLatin1String("J");
    Tore1Alt = feld(*IBQSpiel, "tore1");
    Tore2Alt = feld(*IBQSpiel, "tore2");
    BerichtDrucken = feld(*IBQWettb, "berichtdrucken");
    // 7
    IBQOptionen->NeuOeffnen();
    // 8: the end-of-time sound
    ZeitStream.clear();
    if (SoundStream != 0) {
        SpielTon.StreamFreigeben(SoundStream);
        SoundStream = 0;
    }
    if (flaeche == QLatin1String("0") && !IBQOptionen->IsEmpty() &&
        !IBQOptionen->IstNull(QStringLiteral("spielendetonblob")) && SoundVorhanden) {
        ZeitStream = IBQOptionen->Blob(QStringLiteral("spielendetonblob"));
        SoundStream = SpielTon.StreamErzeugen(ZeitStream);
        SpielTon.PositionSetzen(SoundStream, 0);
    }
    // 9, 10
    dm.IBQSpielzeit.ParamText(QStringLiteral("Wettbewerb"), Wettbew);
    dm.IBQSpielzeit.NeuOeffnen();
    MRest = spielzeit();
    SRest = 0;
    MVLRechts = zahl(feld(*IBQWettb, "verletzungszeit"));
    SVLRechts = 0;
    MPausenZeit = zahl(feld(*IBQWettb, "pausenzeit"));
    SPausenZeit = 0;
    Verletzungszeit = MVLRechts;
    // 11, 12
    MLinksId = feld(*IBQSpiel, "mannschaft1_id");
    MRechtsId = feld(*IBQSpiel, "mannschaft2_id");
    const bool kurz = feld(*IBQWettb, "anzeigeinspiel") == QLatin1String("0");
    STMannschaftLinks->setText(feld(*IBQSpiel, kurz ? "anzeige1" : "mannschaft1"));
    STMannschaftrechts->setText(feld(*IBQSpiel, kurz ? "anzeige2" : "mannschaft2"));
    // 13
    SeitenTausch = false;
    SBAnhalten->setChecked(true);
    // 14
    TLinks = Spieluhr::Tore(feld(*IBQSpiel, "tore1"));
    TRechts = Spieluhr::Tore(feld(*IBQSpiel, "tore2"));
    STSpielstandlinks->setText(QString::number(TLinks));
    STSpielstandrechts->setText(QString::number(TRechts));
    // 15
    STSpielzeit->setText(Spieluhr::Zeittext(MRest, SRest));
    STVLZeitrechts->setText(Spieluhr::Zeittext(MVLRechts, SVLRechts));
    STPausenZeit->setText(Spieluhr::Zeittext(MPausenZeit, SPausenZeit));
    STHalbzeit->setText(QStringLiteral("1"));

    // 16: card rows, once per game, for the active players of team 1, then of team 2.
    // They are kept and written in one transaction that commits after the area's
    // anzeige row (step 18).
    struct TKarte {
        QString Mannschaft, Person, Spiel;
    };
    std::vector<TKarte> karten;
    IBQSportlerSpiel->ParamText(QStringLiteral("Spiel"), Spiel);
    IBQSportlerSpiel->NeuOeffnen();
    if (IBQSportlerSpiel->IsEmpty()) {
        for (TIBQuery* spieler : {IBQSportlerSpielNichtVorhanden, IBQSportlerSpielNichtVorhanden2}) {
            spieler->ParamText(QStringLiteral("Spiel"), Spiel);
            spieler->NeuOeffnen();
            for (spieler->First(); !spieler->Eof(); spieler->Next())
                karten.push_back({spieler->Text(QStringLiteral("mannschaft_id")),
                                  spieler->Text(QStringLiteral("person_id")),
                                  spieler->Text(QStringLiteral("spiel_id"))});
        }
    }

    // 17: the area's standings row.
    IBQAnzeigeTabelleSpielLoeschen->ParamText(QStringLiteral("Flaeche"), flaeche);
    IBQAnzeigeTabelleSpielLoeschen->ExecSQL();
    IBQAnzeigeTabelleSpiel->Close();
    IBQAnzeigeTabelleSpiel->ParamText(QStringLiteral("Flaeche"), flaeche);
    IBQAnzeigeTabelleSpiel->ParamText(QStringLiteral("Wettbewerb"), Wettbew);
    IBQAnzeigeTabelleSpiel->ExecSQL();

    // 18
    if (!karten.empty()) {
        QSqlDatabase db = dm.IBDBTarvel.Db();
        if (!db.transaction())
            throw EDatenbankFehler(QStringLiteral("Die Transaktion der Kartenzeilen startet nicht."));
        try {
            for (const TKarte& k : karten) {
                IBUSportlerSpiel->ParamText(QStringLiteral("MANNSCHAFT_ID"), k.Mannschaft);
                IBUSportlerSpiel->ParamText(QStringLiteral("PERSON_ID"), k.Person);
                IBUSportlerSpiel->ParamText(QStringLiteral("SPIEL_ID"), k.Spiel);
                IBUSportlerSpiel->ParamText(QStringLiteral("WETTBEWERB_ID"), Wettbew);
                IBUSportlerSpiel->ExecSQL();
            }
        } catch (...) {
            db.rollback();
            throw;
        }
        if (!db.commit())
            throw EDatenbankFehler(QStringLiteral("Die Kartenzeilen konnten nicht gespeichert werden."));
    }

    // 19: the area's standings procedure.
    TIBStoredProc tabelle(dm.IBDBTarvel, QStringLiteral("TABELLESPIEL%1").arg(flaeche.toInt() + 1));
    tabelle.ExecProc();

    // 20 - 25
    repaint();
    setWindowTitle(QStringLiteral("Spiel   ---   ") + feld(*IBQSpiel, "reihenfolge") + QStringLiteral("   ") +
                   feld(*IBQSpiel, "mannschaft1") + QStringLiteral(" - ") + feld(*IBQSpiel, "mannschaft2"));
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
    if (!IBQAnzeigeToreLoeschen)
        return;
    anzeigeSchliessen();
    // The audio system keeps its own converted copy; this one is not read any more.
    ZeitStream.clear();
    ZeitStream.squeeze();
}

// ---------------------------------------------------------------------------------------
// Display channel

void TFormSpielen::SetzeAnzeigeKomplett(bool AnzeigeEvent)
{
    anzeigeAendern(AnzeigeEvent ? QStringLiteral("TOR1") : QString());
}

TAnzeigeKanal& TFormSpielen::kanal()
{
    if (!m_kanal)
        m_kanal = std::make_unique<TAnzeigeKanal>(DMTarvelSpiel->IBDBTarvel, IBQAnzeigeToreLoeschen->SQL(),
                                                  IBQAnzeigeTore->SQL());
    return *m_kanal;
}

// The row's delete, its insert and the procedure run in one transaction: the scoreboard's
// event comes with the commit, when the new row is visible with it. An error ends the
// change where it stands; what the steps before it did is committed.
void TFormSpielen::anzeigeAendern(const QString& prozedur, bool toreZuerst)
{
    const QString flaeche = Spielflaeche;
    TAnzeigeKanal& k = kanal();
    TAnzeigeKanal::TAenderung aenderung(k);
    if (toreZuerst) {
        const Spieluhr::TErgebnis e =
            Spieluhr::ToreNachMannschaft(STSpielstandlinks->text(), STSpielstandrechts->text(), SeitenTausch);
        k.Schreiben(IBQToreUpdate->SQL(), {{QStringLiteral("Spiel"), Spiel},
                                           {QStringLiteral("Tore1"), e.Tore1},
                                           {QStringLiteral("Tore2"), e.Tore2}});
    }
    k.ZeileLoeschen(flaeche);
    k.ParamText(QStringLiteral("Flaeche"), flaeche);
    k.ParamText(QStringLiteral("Minuten"), QString::number(MRest));
    k.ParamText(QStringLiteral("Sekunden"), QString::number(SRest));
    k.ParamText(QStringLiteral("Halbzeit"), Spieluhr::HalbzeitKennung(STHalbzeit->text()));
    k.ParamText(QStringLiteral("Ausblenden"),
                feld(*IBQSpiel, "art") == QLatin1String("e") ? QStringLiteral("j") : QStringLiteral("n"));
    SetzeAnzeige(QStringLiteral("gedreht%1").arg(flaeche.toInt() + 1));
    k.ParamText(QStringLiteral("Spielname"), feld(*IBQSpiel, "spielname"));
    k.ParamText(QStringLiteral("Spiel_Id"), feld(*IBQSpiel, "spiel_id"));
    k.ZeileEinfuegen();
    if (!prozedur.isEmpty() && flaeche == QLatin1String("0"))
        k.Prozedur(prozedur);
    aenderung.Festschreiben();
}

void TFormSpielen::anzeigeSchliessen()
{
    TAnzeigeKanal& k = kanal();
    TAnzeigeKanal::TAenderung aenderung(k);
    k.ZeileLoeschen(Spielflaeche);
    if (Spielflaeche == QLatin1String("0"))
        k.Prozedur(QStringLiteral("SPIELENDE1"));
    aenderung.Festschreiben();
}

void TFormSpielen::anzeigeProzedur(const QString& prozedur)
{
    if (Spielflaeche != QLatin1String("0"))
        return;
    TAnzeigeKanal& k = kanal();
    TAnzeigeKanal::TAenderung aenderung(k);
    k.Prozedur(prozedur);
    aenderung.Festschreiben();
}

void TFormSpielen::SetzeAnzeige(const QString& S)
{
    const int gedreht = Spieluhr::Ganzzahl(IBQOptionen->Text(S));
    const Spieluhr::TOrientierung o = Spieluhr::Orientierung(gedreht, SeitenTausch);
    const auto seite = [this, &o](bool links, const char* spalte1, const char* spalte2) {
        return feld(*IBQSpiel, (o.Mannschaft1Links == links) ? spalte1 : spalte2);
    };
    TAnzeigeKanal& q = kanal();
    q.ParamText(QStringLiteral("NLLinks"), seite(true, "mannschaft1", "mannschaft2"));
    q.ParamText(QStringLiteral("NLRechts"), seite(false, "mannschaft1", "mannschaft2"));
    q.ParamText(QStringLiteral("NKLinks"), seite(true, "anzeige1", "anzeige2"));
    q.ParamText(QStringLiteral("NKRechts"), seite(false, "anzeige1", "anzeige2"));
    q.ParamText(QStringLiteral("Mannschaftlinks"), seite(true, "mannschaft1_id", "mannschaft2_id"));
    q.ParamText(QStringLiteral("Mannschaftrechts"), seite(false, "mannschaft1_id", "mannschaft2_id"));
    q.ParamText(QStringLiteral("ToreLinks"), QString::number(o.ToreGetauscht ? TRechts : TLinks));
    q.ParamText(QStringLiteral("Torerechts"), QString::number(o.ToreGetauscht ? TLinks : TRechts));
    q.ParamText(QStringLiteral("Spiel_Id"), feld(*IBQSpiel, "spiel_id"));
}

void TFormSpielen::SetzeSpielStart()
{
    anzeigeProzedur(QStringLiteral("SPIELSTART1"));
}

void TFormSpielen::TabelleAnzeigenClick()
{
    if (SBStarten->isChecked())
        meldung(QString(), QStringLiteral("Tabelle kann NUR angezeigt werden, wenn die Zeit angehalten wurde!!!"));
}

void TFormSpielen::SpielAnzeigenClick()
{
    if (SBStarten->isChecked()) {
        meldung(QString(), QStringLiteral("Spiel kann NUR angezeigt werden, wenn die Zeit angehalten wurde!!!"));
        return;
    }
    anzeigeAendern(QStringLiteral("SPIELSTART1"));
}

// ---------------------------------------------------------------------------------------
// Clocks

QString TFormSpielen::UhrAbwaerts(int& M, int& S)
{
    return Spieluhr::Abwaerts(M, S, Startzeit, Radballzeit, Tick::GetTickCount());
}

void TFormSpielen::UhrStarten()
{
    MVLRechts = Verletzungszeit;
    SVLRechts = 0;
    Spieluhr::SekundeZugeben(MRest, SRest);
    Radballzeit = Spieluhr::Laenge(MRest, SRest);
    Startzeit = Tick::GetTickCount();
    STVLZeitrechts->setText(Spieluhr::Zeittext(MVLRechts, SVLRechts));
    const MenueNachher menue{this};
    Timer->SetEnabled(true);
    anzeigeProzedur(QStringLiteral("STARTZEIT1"));
}

void TFormSpielen::UhrAnhalten()
{
    // OK and Abbrechen follow the clock even when the display write fails: the screen
    // has no close box, and a stopped clock must never leave the scorer locked in.
    const MenueNachher menue{this};
    Timer->SetEnabled(false);
    STVLZeitrechts->setText(Spieluhr::Zeittext(MVLRechts, SVLRechts));
    anzeigeAendern(QStringLiteral("STOPZEIT1"));
}

void TFormSpielen::SetzeMenue()
{
    const bool steht = SBAnhalten->isChecked();
    BitBtnOK->setEnabled(steht);
    BitBtnAbbrechen->setEnabled(steht);
}

void TFormSpielen::TimerEvent()
{
    UhrTakt();
}

void TFormSpielen::UhrTakt()
{
    if (SBVLZeitrechts->isChecked()) {
        STVLZeitrechts->setText(UhrAbwaerts(MVLRechts, SVLRechts));
        if (MVLRechts == 0 && SVLRechts == 0)
            SBAnhalten->setChecked(true);
    }
    if (SBHalbzeit->isChecked()) {
        STPausenZeit->setText(UhrAbwaerts(MPausenZeit, SPausenZeit));
        if (MPausenZeit == 0 && SPausenZeit == 0)
            SBAnhalten->setChecked(true);
    }
    if (SBStarten->isChecked()) {
        STSpielzeit->setText(UhrAbwaerts(MRest, SRest));
        if (MRest == 0 && SRest == 5 && !SoundGesetzt) {
            LautStaerke = SpielTon.Lautstaerke();
            SpielTon.LautstaerkeSetzen(1.0f);
            SpielTon.LautstaerkeSetzen(LautStaerke);
            SoundGesetzt = true;
        }
        if (MRest == 0 && SRest == 0) {
            UhrAnhalten();
            SBAnhalten->setChecked(true);
            SetzeMenue();
            if (SoundVorhanden)
                SpielTon.Abspielen(SoundStream, true);
        }
    }
}

void TFormSpielen::SBStartenClick()
{
    SoundGesetzt = false;
    LautStaerke = SpielTon.Lautstaerke();
    SpielTon.LautstaerkeSetzen(1.0f);
    SpielTon.LautstaerkeSetzen(LautStaerke);
    UhrStarten();
}

void TFormSpielen::StartenClick()
{
    SBStarten->setChecked(true);
    UhrStarten();
}

void TFormSpielen::SBAnhaltenClick()
{
    UhrAnhalten();
}

void TFormSpielen::AnhaltenClick()
{
    SBAnhalten->setChecked(true);
    UhrAnhalten();
}

void TFormSpielen::VerletzungRechtsClick()
{
    Radballzeit = Spieluhr::Laenge(MVLRechts, SVLRechts);
    Startzeit = Tick::GetTickCount();
    SBVLZeitrechts->setChecked(true);
    UhrAnhalten();
    Timer->SetEnabled(true);
}

void TFormSpielen::SBHalbzeitClick()
{
    UhrAnhalten();
    Timer->SetEnabled(true);
    Spieluhr::SekundeZugeben(MPausenZeit, SPausenZeit);
    Radballzeit = Spieluhr::Laenge(MPausenZeit, SPausenZeit);
    Startzeit = Tick::GetTickCount();
    SBHalbzeit->setChecked(true);
}

// ---------------------------------------------------------------------------------------
// Halves and sides

void TFormSpielen::seitenTauschen()
{
    const QString nameLinks = STMannschaftLinks->text();
    STMannschaftLinks->setText(STMannschaftrechts->text());
    STMannschaftrechts->setText(nameLinks);
    const QString toreLinks = STSpielstandlinks->text();
    STSpielstandlinks->setText(STSpielstandrechts->text());
    STSpielstandrechts->setText(toreLinks);
    const QString id1 = feld(*IBQSpiel, "mannschaft1_id");
    const QString id2 = feld(*IBQSpiel, "mannschaft2_id");
    MLinksId = MLinksId != id1 ? id1 : id2;
    MRechtsId = MRechtsId != id1 ? id1 : id2;
    std::swap(TLinks, TRechts);
}

void TFormSpielen::SBHalbzeitWechselnClick()
{
    if (uhrLaeuft()) {
        zeitMeldung();
        return;
    }
    if (STHalbzeit->text() != QLatin1String("1")) {
        meldung(MeldungSpiel, QStringLiteral("2. Halbzeit oder Verlängerung Halbzeit ist bereits aktiv !!!"));
        return;
    }
    if (TFormLoeschAbfrage::Fragen(this, QStringLiteral("Halbzeit Abfrage"),
                                   QStringLiteral("Wollen sie wirklich die 2. Halbzeit aktivieren?")) ==
        TFormLoeschAbfrage::mrNo)
        return;
    STHalbzeit->setText(QStringLiteral("2"));
    MRest = spielzeit();
    SRest = 0;
    STSpielzeit->setText(Spieluhr::Zeittext(MRest, SRest));
    seitenTauschen();
    // The half-time score: team 1's goals always go to halbzeittore1.
    SeitenTausch = !SeitenTausch;
    const Spieluhr::TErgebnis e =
        Spieluhr::ToreNachMannschaft(STSpielstandlinks->text(), STSpielstandrechts->text(), SeitenTausch);
    IBQHalbzeitergebnis->Close();
    IBQHalbzeitergebnis->ParamText(QStringLiteral("Spiel"), Spiel);
    IBQHalbzeitergebnis->ParamText(QStringLiteral("Tore1"), e.Tore1);
    IBQHalbzeitergebnis->ParamText(QStringLiteral("Tore2"), e.Tore2);
    IBQHalbzeitergebnis->ExecSQL();
    UhrAnhalten();
}

void TFormSpielen::HalbzeitEndeClick()
{
    SBAnhalten->setChecked(true);
    MRest = spielzeit();
    SRest = 0;
    STSpielzeit->setText(Spieluhr::Zeittext(MRest, SRest));
    STHalbzeit->setText(QStringLiteral("2"));
    anzeigeAendern(QStringLiteral("SPIELSTART1"));
}

void TFormSpielen::VerlaengerungClick()
{
    if (!SBAnhalten->isChecked()) {
        korrekturMeldung();
        return;
    }
    STHalbzeit->setText(QStringLiteral("Verlängerung"));
    StaticText3->clear();
    MRest = spielzeit();
    SRest = 0;
    STSpielzeit->setText(Spieluhr::Zeittext(MRest, SRest));
    UhrAnhalten();
}

void TFormSpielen::MHalbzeitClick()
{
    if (!SBAnhalten->isChecked()) {
        korrekturMeldung();
        return;
    }
    STHalbzeit->setText(STHalbzeit->text() == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
}

void TFormSpielen::SeiteClick()
{
    if (!SBAnhalten->isChecked()) {
        korrekturMeldung();
        return;
    }
    seitenTauschen();
    SeitenTausch = !SeitenTausch;
    anzeigeAendern(QStringLiteral("SPIELSTART1"));
}

// ---------------------------------------------------------------------------------------
// Goals and closing the game

void TFormSpielen::toreSchreiben()
{
    const Spieluhr::TErgebnis e =
        Spieluhr::ToreNachMannschaft(STSpielstandlinks->text(), STSpielstandrechts->text(), SeitenTausch);
    IBQToreUpdate->Close();
    IBQToreUpdate->ParamText(QStringLiteral("Spiel"), Spiel);
    IBQToreUpdate->ParamText(QStringLiteral("Tore1"), e.Tore1);
    IBQToreUpdate->ParamText(QStringLiteral("Tore2"), e.Tore2);
    IBQToreUpdate->ExecSQL();
}

void TFormSpielen::torGezaehlt()
{
    // With "Blitztabelle" 1 the game row's score goes first, in the same change as the
    // display row and TOR1: one commit for the goal.
    anzeigeAendern(QStringLiteral("TOR1"), IBQOptionen->Text(QStringLiteral("Blitztabelle")) == QLatin1String("1"));
    if (liveUpload() == QLatin1String("2")) {
        SetzeBlitzdaten(true);
        XMLLiveStandard();
    }
}

void TFormSpielen::TorLinksClick()
{
    if (IBQOptionen->Text(QStringLiteral("ProtokollTore")) == QLatin1String("1")) {
        ToreProtokollieren(false, QStringLiteral("links"));
        return;
    }
    ++TLinks;
    STSpielstandlinks->setText(QString::number(TLinks));
    torGezaehlt();
}

void TFormSpielen::TorRechtsClick()
{
    if (IBQOptionen->Text(QStringLiteral("ProtokollTore")) == QLatin1String("1")) {
        ToreProtokollieren(false, QStringLiteral("rechts"));
        return;
    }
    ++TRechts;
    STSpielstandrechts->setText(QString::number(TRechts));
    torGezaehlt();
}

void TFormSpielen::TorLinksZurueckClick()
{
    if (IBQOptionen->Text(QStringLiteral("ProtokollTore")) == QLatin1String("1")) {
        ToreProtokollieren(false, QString());
        return;
    }
    if (TLinks <= 0)
        return;
    --TLinks;
    STSpielstandlinks->setText(QString::number(TLinks));
    torGezaehlt();
}

void TFormSpielen::TorRechtsZurueckClick()
{
    if (IBQOptionen->Text(QStringLiteral("ProtokollTore")) == QLatin1String("1")) {
        ToreProtokollieren(false, QString());
        return;
    }
    if (TRechts <= 0)
        return;
    --TRechts;
    STSpielstandrechts->setText(QString::number(TRechts));
    torGezaehlt();
}

void TFormSpielen::BitBtnOKClick()
{
    if (uhrLaeuft()) {
        zeitMeldung();
        m_modalResult = mrNone;
        return;
    }
    TIBQuery& q = DMTarvelSpiel->IBQSpielErgebnis;
    q.Close();
    QString spielende;
    if (feld(*IBQSpiel, "gespielt").toUpper() != QLatin1String("J")) {
        spielende = Spieluhr::Uhrzeit(QTime::currentTime());
    } else {
        const int antwort = TFormLoeschAbfrage::Fragen(this, QStringLiteral("Spielende Abfrage"),
                                                       QStringLiteral("Wollen sie das Spielende neu setzen?"));
        spielende = antwort == TFormLoeschAbfrage::mrYes ? Spieluhr::Uhrzeit(QTime::currentTime())
                                                         : feld(*IBQSpiel, "spielende");
    }
    const Spieluhr::TErgebnis e =
        Spieluhr::ToreNachMannschaft(STSpielstandlinks->text(), STSpielstandrechts->text(), SeitenTausch);
    q.ParamText(QStringLiteral("Spiel"), Spiel);
    q.ParamText(QStringLiteral("Tore1"), e.Tore1);
    q.ParamText(QStringLiteral("Tore2"), e.Tore2);
    q.ParamText(QStringLiteral("Gespielt"), QStringLiteral("J"));
    q.ParamText(QStringLiteral("Spielende"), spielende);
    q.ExecSQL();
    // Played only once the result is stored: a failed write followed by Abbrechen must
    // not mark an unplayed game as played.
    Bereitsgespielt = true;
    DMTarvelSpiel->IBQSpielzeit.Close();
    SpielProtokollDrucken();
    const QString modus = liveUpload();
    if (modus == QLatin1String("1") || modus == QLatin1String("2")) {
        SetzeBlitzdaten(false);
        abschlussPosten();
    }
    m_modalResult = mrOk;
}

void TFormSpielen::BitBtnAbbrechenClick()
{
    if (uhrLaeuft()) {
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
    TIBQuery& q = DMTarvelSpiel->IBQSpielErgebnis;
    q.Close();
    q.ParamText(QStringLiteral("Spiel"), Spiel);
    q.ParamText(QStringLiteral("Tore1"), Tore1Alt);
    q.ParamText(QStringLiteral("Tore2"), Tore2Alt);
    q.ParamText(QStringLiteral("Gespielt"), Bereitsgespielt ? QStringLiteral("J") : QStringLiteral("N"));
    q.ParamText(QStringLiteral("Spielende"), feld(*IBQSpiel, "spielende"));
    q.ExecSQL();
    if (liveUpload() == QLatin1String("2"))
        abschlussPosten();
    m_modalResult = mrCancel;
}

void TFormSpielen::SpielprotokollDruckClick()
{
    SpielProtokollDrucken();
    IBQOptionen->NeuOeffnen();
}

// ---------------------------------------------------------------------------------------
// Time corrections and the game's officials

void TFormSpielen::RestspielzeitClick()
{
    if (!SBAnhalten->isChecked()) {
        korrekturMeldung();
        return;
    }
    if (!TFormspielkorrekturen::Korrigieren(this, QStringLiteral("Korrektur Restspielzeit"), MRest, SRest))
        return;
    STSpielzeit->setText(Spieluhr::Zeittext(MRest, SRest));
    // The scoreboard reloads the game with the corrected time.
    SetzeAnzeigeKomplett(false);
    SetzeSpielStart();
}

void TFormSpielen::VLZeitClick()
{
    if (!SBAnhalten->isChecked()) {
        korrekturMeldung();
        return;
    }
    if (TFormspielkorrekturen::Korrigieren(this, QStringLiteral("Korrektur Verletzungszeit"), MVLRechts, SVLRechts))
        STVLZeitrechts->setText(Spieluhr::Zeittext(MVLRechts, SVLRechts));
}

void TFormSpielen::PausenzeitClick()
{
    if (!SBAnhalten->isChecked()) {
        korrekturMeldung();
        return;
    }
    if (TFormspielkorrekturen::Korrigieren(this, QStringLiteral("Korrektur Pausenzeit"), MPausenZeit, SPausenZeit))
        STPausenZeit->setText(Spieluhr::Zeittext(MPausenZeit, SPausenZeit));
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
        StAnspiel->setText(QStringLiteral("Anspiel:\r\n") + dialog.Anspielrecht);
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
    dialog.ZeitTor = QString::number(Spielminute::Berechnen(spielzeit(), MRest, STHalbzeit->text()));
    dialog.ModusSetzen(VierMeter, Spielseite, feld(*IBQSpiel, "reihenfolge"), feld(*IBQSpiel, "mannschaft1"),
                       feld(*IBQSpiel, "mannschaft2"));
    dialog.STMannschaftlinks->setText(STMannschaftLinks->text());
    dialog.StMannschaftLinks2->setText(STMannschaftLinks->text());
    dialog.STMannschaftrechts->setText(STMannschaftrechts->text());
    dialog.StMannschaftRechts2->setText(STMannschaftrechts->text());
    dialog.STSpielstandlinks->setText(STSpielstandlinks->text());
    dialog.STSpielstandrechts->setText(STSpielstandrechts->text());
    dialog.Spiel = Spiel;
    dialog.MannschaftLinks = MLinksId;
    dialog.MannschaftRechts = MRechtsId;
    if (dialog.exec() == TFormVierMeter::mrOk) {
        // The final result is taken from these labels.
        STSpielstandlinks->setText(dialog.STSpielstandlinks->text());
        STSpielstandrechts->setText(dialog.STSpielstandrechts->text());
    }
}

void TFormSpielen::SBKartenvergebenLinksClick()
{
    kartenVergeben(true);
}

void TFormSpielen::SBKartenvergebenrechtsClick()
{
    kartenVergeben(false);
}

// The cards of one side's team; a red card offers the final score 5:0 (left) or 0:5
// (right). The clock is not touched.
void TFormSpielen::kartenVergeben(bool links)
{
    TFormKartenVergeben dialog(this);
    FormKartenVergeben = &dialog;
    dialog.KartenMannschaft = links ? MLinksId : MRechtsId;
    if (dialog.AktiveSpieler() == 0) {
        TFormKartenVergeben::KeineSportlerMelden(this);
        return;
    }
    dialog.Spielid = Spiel;
    if (dialog.exec() != TFormKartenVergeben::mrOk || !dialog.RoteKarteGesetzt)
        return;
    if (TFormLoeschAbfrage::Fragen(this, QStringLiteral("Spielstand Abfrage"),
                                   links ? QStringLiteral("Wollen sie den Spielendstand 5:0 setzen?")
                                         : QStringLiteral("Wollen sie den Spielendstand 0:5 setzen?")) !=
        TFormLoeschAbfrage::mrYes)
        return;
    TLinks = links ? 5 : 0;
    TRechts = links ? 0 : 5;
    STSpielstandlinks->setText(QString::number(TLinks));
    STSpielstandrechts->setText(QString::number(TRechts));
    if (IBQOptionen->Text(QStringLiteral("Blitztabelle")) == QLatin1String("1"))
        toreSchreiben();
    SetzeAnzeigeKomplett(true);
}

// ---------------------------------------------------------------------------------------
// Commands whose work comes with the cards, referees, time corrections, 4 m shoot-out
// and live document; bound here, without effect so far.

// The protocol print prints nothing.
void TFormSpielen::SpielProtokollDrucken() {}

// ---------------------------------------------------------------------------------------
// Live upload

void TFormSpielen::SetzeBlitzdaten(bool Aktuell)
{
    // The running mark is the game's playing place; afterwards the played flag.
    QString gespielt;
    if (Aktuell)
        gespielt = feld(*IBQSpiel, "spieltag2");
    else
        gespielt = Bereitsgespielt ? QStringLiteral("J") : QStringLiteral("N");
    const Spieluhr::TErgebnis e =
        Spieluhr::ToreNachMannschaft(STSpielstandlinks->text(), STSpielstandrechts->text(), SeitenTausch);
    TIBQuery blitz(DMTarvelSpiel->IBDBTarvel, QStringLiteral("update spiele set gespielt = :Gespielt, tore1 = :Tore1, "
                                                             "tore2 = :Tore2 where spiel_id = :Spiel"));
    blitz.ParamText(QStringLiteral("Gespielt"), gespielt);
    blitz.ParamText(QStringLiteral("Tore1"), e.Tore1);
    blitz.ParamText(QStringLiteral("Tore2"), e.Tore2);
    blitz.ParamText(QStringLiteral("Spiel"), Spiel);
    blitz.ExecSQL();
}

void TFormSpielen::XMLLiveStandard()
{
    // Needs only Wettbew: the main window calls it on a screen it never shows.
    if (!DMTarvelSpiel)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    const TLiveDaten daten = LiveDokument::Lesen(DMTarvelSpiel->IBDBTarvel, Wettbew);
    const QByteArray text = LiveDokument::Erzeugen(daten, liveUpload(), QDateTime::currentDateTime());
    SchreibeAPI(feld(DMTarvelSpiel->IBQTarvelSpiel, "apilink"), QString::fromUtf8(text));
}

void TFormSpielen::SchreibeAPI(const QString& Url, const QString& St)
{
    // The post runs beside the main thread: the clock, the scoreboard and the keys never
    // wait for the network. Its outcome goes to the status line while this screen is open;
    // the post of a screen that is closing, or never shown, reports as the main window does.
    const int sitzung = m_liveAbschluss ? 0 : m_liveSitzung;
    QPointer<QWidget> besitzer(sitzung == 0 && parentWidget() ? parentWidget() : this);
    TLivePost::Programm().Senden(Url, St.toUtf8(), [sitzung, besitzer](const TLiveErgebnis& e) {
        LiveMeldung::Zeigen(sitzung, besitzer, e);
    });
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
