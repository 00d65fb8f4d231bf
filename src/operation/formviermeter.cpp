/*
 * Records the shots of a four-metre shoot-out, or goals scored in play, for one game, and keeps
 * the numbered list of those entries in the database in step with the running score of a
 * TSpielAblauf. The constructor builds the window and prepares its queries, ModusSetzen chooses
 * the mode and which buttons work, and SpielSetzen links the dialog to the game so that its names
 * and score follow it. Each showing runs FormActivate once, which renumbers and shows the list and
 * loads two shooters per team. A shot becomes an entry through schuss and eintragen, and the arrow
 * buttons and the delete key reorder or remove entries. Every change to the entries runs in one
 * transaction through inEinerTransaktion. When the server stops answering, entries are handed to
 * the game's catch-up queue instead of being stored.
 */
#include "formviermeter.h"

#include "anwendung.h"
#include "datenbank.h"
#include "dialograhmen.h"
#include "dmtarvelspiel.h"
#include "fensterhilfe.h"
#include "formloeschabfrage.h"
#include "spielablauf.h"
#include "spieluhr.h"
#include "tscrolldbgrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormVierMeter* FormVierMeter = nullptr;

namespace {

// Every text in the dialog uses Arial at a pixel size rather than a point size.
QFont schrift(int pixel, bool fett = false)
{
    return Schrift(QStringLiteral("Arial"), pixel, fett);
}

// Makes a named label with the given size, weight and alignment, and an optional starting text.
QLabel* text(QWidget* eltern, const char* name, int pixel, bool fett, Qt::Alignment ausrichtung,
             const QString& inhalt = QString())
{
    return Beschriftung(eltern, name, inhalt, schrift(pixel, fett), ausrichtung);
}

// Continues the grid's display updates also when a statement failed.
struct Fortsetzen {
    // Stops the grid from redrawing while the query moves through its rows; the destructor turns
    // redrawing back on even when an exception leaves the scope.
    TScrollDBGrid* Grid;
    explicit Fortsetzen(TScrollDBGrid* g) : Grid(g) { Grid->DisableControls(); }
    ~Fortsetzen() { Grid->EnableControls(); }
};

} // namespace

TFormVierMeter::TFormVierMeter(QWidget* owner) : QDialog(owner)
{
    aufbauen();
    // Without the data module the window is only built: no query exists, so FormActivate and the
    // list actions must not be reached in that state.
    if (!DMTarvelSpiel)
        return;
    TIBDatabase& db = DMTarvelSpiel->IBDBTarvel;
    const auto neu = [this, &db](const char* sql) { return m_abfragen.Neu(db, sql); };
    // The grid shows this query, and its current row is the one that the arrow buttons and the
    // delete key act on.
    IBQVierMeter = neu("select viermeter.reihenfolge, person.vollname, viermeter.getroffen, viermeter.viermeter_id, "
                       "viermeter.mannschaften_id, viermeter.zeit, viermeter.art "
                       "from viermeter join person on viermeter.person_id = person.person_id "
                       "where viermeter.spiel_id = :spiel order by viermeter.reihenfolge");
    IBUVierMeterAendern = neu("update viermeter set REIHENFOLGE = :REIHENFOLGE where VIERMETER_ID = :OLD_VIERMETER_ID");
    IBUVierMeterLoeschen = neu("delete from viermeter where VIERMETER_ID = :OLD_VIERMETER_ID");
    IBQVierMeterEinfueg = neu(TSpielAblauf::ViermeterEinfuegenSql);
    // Selects the same rows as IBQVierMeter but is a separate query, so eintragen can renumber and
    // count the stored entries without moving the grid's cursor.
    m_nummern = neu("select viermeter.viermeter_id, viermeter.reihenfolge "
                    "from viermeter join person on viermeter.person_id = person.person_id "
                    "where viermeter.spiel_id = :spiel order by viermeter.reihenfolge");
    // Both team queries share this text and differ only in the :Mannschaft parameter that
    // spielerLesen sets.
    const char* spieler = "select mannschaft_person.mannschaft_id, mannschaft_person.person_id, person.vollname2 "
                          "from mannschaft_person join person on mannschaft_person.person_id = person.person_id "
                          "where mannschaft_person.mannschaft_id = :Mannschaft order by person.name, person.vorname";
    IBQSpielerM1 = neu(spieler);
    IBQSpielerM2 = neu(spieler);
    DBGridVierMeter->SetzeDatenQuelle(IBQVierMeter);
}

// Clears the global pointer only when it still points at this instance, so a newer dialog stored
// there is kept.
TFormVierMeter::~TFormVierMeter()
{
    if (FormVierMeter == this)
        FormVierMeter = nullptr;
}

// ---------------------------------------------------------------------------------------
// Window

void TFormVierMeter::aufbauen()
{
    setObjectName(QStringLiteral("FormVierMeter"));
    setWindowTitle(QStringLiteral("4 Meter Schießen"));
    // No border icons and no cancel button: OK ends the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(schrift(13));

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(16, 12, 16, 12);
    haupt->setSpacing(10);

    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment links = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment mitte = Qt::AlignCenter;

    // Teams and score.
    auto* kopf = new QGridLayout;
    STMannschaftlinks = text(this, "STMannschaftlinks", 28, true, rechts);
    STMannschaftrechts = text(this, "STMannschaftrechts", 28, true, links);
    STSpielstandlinks = text(this, "STSpielstandlinks", 72, true, rechts, QStringLiteral("0"));
    STSpielstandrechts = text(this, "STSpielstandrechts", 72, true, links, QStringLiteral("0"));
    kopf->addWidget(STMannschaftlinks, 0, 0);
    kopf->addWidget(text(this, "StaticText1", 28, true, mitte, QStringLiteral("-")), 0, 1);
    kopf->addWidget(STMannschaftrechts, 0, 2);
    kopf->addWidget(STSpielstandlinks, 1, 0);
    kopf->addWidget(text(this, "StaticText2", 72, true, mitte, QStringLiteral(":")), 1, 1);
    kopf->addWidget(STSpielstandrechts, 1, 2);
    kopf->setColumnStretch(0, 1);
    kopf->setColumnStretch(2, 1);
    haupt->addLayout(kopf);

    // The four player rows, each with its hit and miss button.
    Schussknoepfe = new QButtonGroup(this);
    // The group is not exclusive so that a pressed button can be released again; the buttonClicked
    // handler below enforces that at most one button stays pressed.
    Schussknoepfe->setExclusive(false);
    auto* spieler = new QGridLayout;
    spieler->setHorizontalSpacing(8);
    StMannschaftLinks2 = text(this, "StMannschaftLinks2", 16, true, links);
    StMannschaftRechts2 = text(this, "StMannschaftRechts2", 16, true, links);
    {
        QPalette p = StMannschaftRechts2->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        StMannschaftRechts2->setPalette(p);
    }
    spieler->addWidget(StMannschaftLinks2, 0, 0, 1, 3);
    spieler->addWidget(StMannschaftRechts2, 0, 4, 1, 3);
    // Each shot button is checkable and joins Schussknoepfe, so that the pressed state marks the
    // last button used.
    const auto knopf = [this](const char* name, const QString& beschriftung) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(beschriftung);
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumSize(100, 30);
        Schussknoepfe->addButton(b);
        return b;
    };
    // Fills one player row: the name label in column spalte and its hit and miss buttons in the
    // next two columns. The left team starts at column 0 and the right team at column 4, with
    // column 3 kept empty as a gap.
    const auto reihe = [&](int zeile, int spalte, const char* name, QLabel*& label, const char* treffer,
                           QToolButton*& trefferKnopf, const char* daneben, QToolButton*& danebenKnopf) {
        label = text(this, name, 15, false, links);
        label->setMinimumWidth(180);
        trefferKnopf = knopf(treffer, QStringLiteral("Treffer"));
        danebenKnopf = knopf(daneben, QStringLiteral("Kein Treffer"));
        spieler->addWidget(label, zeile, spalte);
        spieler->addWidget(trefferKnopf, zeile, spalte + 1);
        spieler->addWidget(danebenKnopf, zeile, spalte + 2);
    };
    reihe(1, 0, "STSpieler1MannschaftLinks", STSpieler1MannschaftLinks, "SBTreffer1Links", SBTreffer1Links,
          "SBDaneben1Links", SBDaneben1Links);
    reihe(2, 0, "STSpieler2MannschaftLinks", STSpieler2MannschaftLinks, "SBTreffer2Links", SBTreffer2Links,
          "SBDaneben2Links", SBDaneben2Links);
    reihe(1, 4, "STSpieler1MannschaftRechts", STSpieler1MannschaftRechts, "SBTreffer1Rechts", SBTreffer1Rechts,
          "SBDaneben1Rechts", SBDaneben1Rechts);
    reihe(2, 4, "STSpieler2MannschaftRechts", STSpieler2MannschaftRechts, "SBTreffer2Rechts", SBTreffer2Rechts,
          "SBDaneben2Rechts", SBDaneben2Rechts);
    spieler->setColumnMinimumWidth(3, 24);
    haupt->addLayout(spieler);

    // The list of entries with its move buttons.
    auto* listeZeile = new QHBoxLayout;
    DBGridVierMeter = new TScrollDBGrid(this);
    DBGridVierMeter->setObjectName(QStringLiteral("DBGridVierMeter"));
    DBGridVierMeter->SetAlwaysShowVScroll(true);
    // The order column has a non-breaking space as its heading, so the heading cell stays blank
    // but is not empty.
    DBGridVierMeter->SetzeSpalten({
        {QStringLiteral("REIHENFOLGE"), QString(QChar(0x00A0)), 30, Qt::AlignLeft},
        {QStringLiteral("VOLLNAME"), QStringLiteral("Spieler"), 260, Qt::AlignLeft},
        {QStringLiteral("GETROFFEN"), QStringLiteral("Treffer"), 70, Qt::AlignHCenter},
        {QStringLiteral("ZEIT"), QStringLiteral("Min."), 50, Qt::AlignHCenter},
    });
    listeZeile->addWidget(DBGridVierMeter, 1);
    auto* pfeile = new QVBoxLayout;
    const auto pfeil = [this](const char* name, Qt::ArrowType richtung) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(richtung);
        b->setMinimumSize(32, 32);
        return b;
    };
    SBHoch = pfeil("SBHoch", Qt::UpArrow);
    SBDown = pfeil("SBDown", Qt::DownArrow);
    pfeile->addWidget(SBHoch);
    pfeile->addWidget(SBDown);
    pfeile->addStretch(1);
    listeZeile->addLayout(pfeile);
    haupt->addLayout(listeZeile, 1);

    // OK and Hilfe.
    auto* knopfZeile = new QHBoxLayout;
    knopfZeile->addStretch(1);
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnOK->setMinimumSize(110, 32);
    BitBtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    BitBtnHilfe->setObjectName(QStringLiteral("BitBtnHilfe"));
    BitBtnHilfe->setAutoDefault(false);
    BitBtnHilfe->setMinimumSize(110, 32);
    knopfZeile->addWidget(BitBtnOK);
    knopfZeile->addWidget(BitBtnHilfe);
    haupt->addLayout(knopfZeile);

    // The score keys: popup menu of the whole dialog, shortcuts of its window.
    PMVierMeter = new QMenu(this);
    PMVierMeter->setObjectName(QStringLiteral("PMVierMeter"));
    // Adds a menu action with a shortcut. A null handler leaves the action unconnected, and a
    // non-null one runs through sicher, so its errors are caught and reported.
    const auto eintrag = [this](QMenu* menue, const char* name, const QString& beschriftung, const QKeySequence& taste,
                                void (TFormVierMeter::*handler)()) {
        auto* a = new QAction(beschriftung, menue);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(taste);
        menue->addAction(a);
        if (handler)
            connect(a, &QAction::triggered, this, [this, handler] { sicher([this, handler] { (this->*handler)(); }); });
        return a;
    };
    Torlinks = eintrag(PMVierMeter, "Torlinks", QStringLiteral("Tor Links"), QKeySequence(Qt::Key_F5),
                       &TFormVierMeter::TorlinksClick);
    Torrechts = eintrag(PMVierMeter, "Torrechts", QStringLiteral("Tor Rechts"), QKeySequence(Qt::Key_F9),
                        &TFormVierMeter::TorrechtsClick);
    TorLinkszurueck = eintrag(PMVierMeter, "TorLinkszurueck", QStringLiteral("Tor Links zurück"),
                              QKeySequence(Qt::SHIFT | Qt::Key_F5), &TFormVierMeter::TorLinkszurueckClick);
    Torrechtszurueck = eintrag(PMVierMeter, "Torrechtszurueck", QStringLiteral("Tor Rechts zurück"),
                               QKeySequence(Qt::SHIFT | Qt::Key_F9), &TFormVierMeter::TorrechtszurueckClick);
    // The menu's actions are also added to the dialog itself, so their F5 and F9 shortcuts work
    // without the menu being open.
    addActions(PMVierMeter->actions());
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, PMVierMeter,
            [this](const QPoint& p) { PMVierMeter->popup(mapToGlobal(p)); });

    // The list's popup: its shortcuts act while the list has the focus.
    PMSpieler = new QMenu(this);
    PMSpieler->setObjectName(QStringLiteral("PMSpieler"));
    TorAendern = eintrag(PMSpieler, "TorAendern", QStringLiteral("Tor Ändern"), QKeySequence(Qt::CTRL | Qt::Key_A),
                         nullptr);
    VierMeterLoeschen = eintrag(PMSpieler, "VierMeterLoeschen", QStringLiteral("Tor Löschen"),
                                QKeySequence(Qt::Key_Delete), &TFormVierMeter::VierMeterLoeschenClick);
    for (QAction* a : PMSpieler->actions()) {
        // Limits these shortcuts to the grid and its children, so Delete removes an entry only
        // while the list has the focus.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        DBGridVierMeter->addAction(a);
    }
    DBGridVierMeter->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridVierMeter, &QWidget::customContextMenuRequested, PMSpieler,
            [this](const QPoint& p) { PMSpieler->popup(DBGridVierMeter->viewport()->mapToGlobal(p)); });

    // Bindings. A click on a pressed button releases it; a click on another presses that
    // one and releases the rest. Every click records its entry.
    connect(Schussknoepfe, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) {
        // An unchecked button here means the user released the one that was pressed, so no other
        // button needs releasing.
        if (!b->isChecked())
            return;
        for (QAbstractButton* anderer : Schussknoepfe->buttons())
            if (anderer != b)
                anderer->setChecked(false);
    });
    const auto binden = [this](QToolButton* b, void (TFormVierMeter::*handler)()) {
        connect(b, &QToolButton::clicked, this, [this, handler] { sicher([this, handler] { (this->*handler)(); }); });
    };
    binden(SBTreffer1Links, &TFormVierMeter::SBTreffer1LinksClick);
    binden(SBTreffer2Links, &TFormVierMeter::SBTreffer2LinksClick);
    binden(SBTreffer1Rechts, &TFormVierMeter::SBTreffer1RechtsClick);
    binden(SBTreffer2Rechts, &TFormVierMeter::SBTreffer2RechtsClick);
    binden(SBDaneben1Links, &TFormVierMeter::SBDaneben1LinksClick);
    binden(SBDaneben2Links, &TFormVierMeter::SBDaneben2LinksClick);
    binden(SBDaneben1Rechts, &TFormVierMeter::SBDaneben1RechtsClick);
    binden(SBDaneben2Rechts, &TFormVierMeter::SBDaneben2RechtsClick);
    binden(SBHoch, &TFormVierMeter::SBHochClick);
    binden(SBDown, &TFormVierMeter::SBDownClick);
    // OK closes with mrOk; the entries are already stored, so there is nothing left to accept.
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });

    resize(900, 640);
}

// Every hit button is first enabled again, because knoepfeOhneSpieler only disables buttons. The
// mode should therefore be set before FormActivate runs.
void TFormVierMeter::ModusSetzen(bool VierMeter, const QString& Spielseite, const QString& spielNr,
                                 const QString& mannschaft1, const QString& mannschaft2)
{
    const QString teile = QStringLiteral("Spiel-Nr:  ") + spielNr + QStringLiteral("   ---   Mannschaften:  ") +
                          mannschaft1 + QStringLiteral(" - ") + mannschaft2;
    for (QToolButton* b : {SBTreffer1Links, SBTreffer2Links, SBTreffer1Rechts, SBTreffer2Rechts})
        b->setEnabled(true);
    if (VierMeter) {
        setWindowTitle(QStringLiteral("4 Meter Schießen   ---   ") + teile);
        for (QToolButton* b : {SBDaneben1Links, SBDaneben2Links, SBDaneben1Rechts, SBDaneben2Rechts})
            b->setEnabled(true);
        VierMeterSchiessen = QStringLiteral("ja");
        return;
    }
    setWindowTitle(QStringLiteral("Tore Protokollieren   ---   ") + teile);
    // Only the named side can score in play: "rechts" disables the left hit buttons, and "links"
    // disables the right ones. Any other value leaves both sides' hit buttons enabled.
    if (Spielseite == QLatin1String("rechts")) {
        SBTreffer1Links->setEnabled(false);
        SBTreffer2Links->setEnabled(false);
    } else if (Spielseite == QLatin1String("links")) {
        SBTreffer1Rechts->setEnabled(false);
        SBTreffer2Rechts->setEnabled(false);
    }
    for (QToolButton* b : {SBDaneben1Links, SBDaneben2Links, SBDaneben1Rechts, SBDaneben2Rechts})
        b->setEnabled(false);
    // schuss compares this text with "ja" to choose the entry type and whether the running score
    // is written to the game row.
    VierMeterSchiessen = QStringLiteral("nein");
}

void TFormVierMeter::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per showing, after the window has come up.
    AktivierungVormerken(this, m_aktivierungAusstehend, [this] { FormActivate(); });
}

// Escape and the close request also end the dialog with mrOk, so this dialog never returns a
// cancel result.
void TFormVierMeter::reject()
{
    done(mrOk);
}

// Runs a handler so that an exception it throws is caught and reported with this message instead
// of leaving the event loop.
void TFormVierMeter::sicher(const std::function<void()>& handler)
{
    TAnwendung::FehlerAbfangen(handler, QStringLiteral("Der Eintrag wurde nicht gespeichert."));
}

void TFormVierMeter::SpielSetzen(TSpielAblauf& ablauf)
{
    m_ablauf = &ablauf;
    // zeichnen dereferences m_ablauf without checking it; it is only reached after this
    // assignment.
    connect(m_ablauf, &TSpielAblauf::Gezeigt, this, [this](int teile) { zeichnen(teile); });
    // Entries left out are stored now: the open dialog's list shows them. A list that
    // cannot be read keeps what it showed.
    connect(m_ablauf, &TSpielAblauf::Nachgeholt, this, [this] {
        if (!IBQVierMeter || !isVisible())
            return;
        try {
            listeLesen();
        } catch (const TFehler&) {
        }
    });
    // Draws the names and score at once, without waiting for the first Gezeigt signal.
    zeichnen(TSpielAblauf::TeilNamen | TSpielAblauf::TeilTore);
}

TSpielAblauf& TFormVierMeter::ablauf()
{
    // The TFehler thrown here is reported by sicher when a button or key calls a handler with no
    // game open.
    if (!m_ablauf)
        throw TFehler(QStringLiteral("Es ist kein Spiel geöffnet."));
    return *m_ablauf;
}

// teile is a bit set: TeilNamen redraws both team labels of each side, and TeilTore redraws the
// two score figures.
void TFormVierMeter::zeichnen(int teile)
{
    if (teile & TSpielAblauf::TeilNamen) {
        for (QLabel* l : {STMannschaftlinks, StMannschaftLinks2})
            l->setText(m_ablauf->NameLinks);
        for (QLabel* l : {STMannschaftrechts, StMannschaftRechts2})
            l->setText(m_ablauf->NameRechts);
    }
    if (teile & TSpielAblauf::TeilTore) {
        STSpielstandlinks->setText(QString::number(m_ablauf->TLinks));
        STSpielstandrechts->setText(QString::number(m_ablauf->TRechts));
    }
}

// ---------------------------------------------------------------------------------------
// Activation and the list

void TFormVierMeter::FormActivate()
{
    // The flag is reset first, so the next showing schedules its activation again even when this
    // one fails.
    m_aktivierungAusstehend = false;
    try {
        HoleVierMeter();
        // The list is renumbered and shown before the players are read. A lost connection in
        // either step goes to the EVerbindungVerloren handler below.
        const QVector<TSchuetze> links = spielerLesen(*IBQSpielerM1, MannschaftLinks);
        const QVector<TSchuetze> rechts = spielerLesen(*IBQSpielerM2, MannschaftRechts);
        spielerZeigen(links, STSpieler1MannschaftLinks, Spieler1Links, STSpieler2MannschaftLinks, Spieler2Links);
        spielerZeigen(rechts, STSpieler1MannschaftRechts, Spieler1Rechts, STSpieler2MannschaftRechts,
                      Spieler2Rechts);
        // Kept for an opening while the database does not answer.
        if (m_ablauf) {
            // Stored on the game so that a later opening can still name the shooters while the
            // database does not answer.
            m_ablauf->SchuetzenMerken(MannschaftLinks, links);
            m_ablauf->SchuetzenMerken(MannschaftRechts, rechts);
        }
        knoepfeOhneSpieler();
        repaint();
    } catch (const EVerbindungVerloren& e) {
        // The players read before name the scorer, and the entries wait for the catch-up.
        if (gemerkteSpielerZeigen()) {
            m_ablauf->StoerungMerken(e.Text());
            knoepfeOhneSpieler();
            repaint();
            return;
        }
        // Without any players there is nobody to name: the dialog closes without a window
        // over the game, and the game screen goes on without it.
        DatenbankFort = e.Text();
        // done is queued rather than called directly, so the dialog closes only after the current
        // activation has returned to the event loop.
        QMetaObject::invokeMethod(this, [this] { done(mrOk); }, Qt::QueuedConnection);
    } catch (const TFehler& e) {
        TAnwendung::FehlerZeigen(e, QStringLiteral("Die Einträge wurden nicht geladen."));
    }
}

// Returns at most two shooters, taken from the first two players in name order. A team with
// exactly one player yields that player twice, because Next is skipped. A team with none yields an
// empty vector.
QVector<TSchuetze> TFormVierMeter::spielerLesen(TIBQuery& q, const QString& mannschaft)
{
    q.Close();
    q.ParamText(QStringLiteral("Mannschaft"), mannschaft);
    q.NeuOeffnen();
    QVector<TSchuetze> schuetzen;
    if (q.IsEmpty())
        return schuetzen;
    schuetzen.append({Feld(q, QStringLiteral("person_id")), Feld(q, QStringLiteral("vollname2"))});
    if (q.RecordCount() > 1)
        q.Next();
    // With a single record the cursor has not moved, so this repeats the first player.
    schuetzen.append({Feld(q, QStringLiteral("person_id")), Feld(q, QStringLiteral("vollname2"))});
    return schuetzen;
}

void TFormVierMeter::spielerZeigen(const QVector<TSchuetze>& schuetzen, QLabel* name1, QString& spieler1,
                                   QLabel* name2, QString& spieler2)
{
    // QVector::value returns a default TSchuetze for a missing index. An empty vector therefore
    // leaves both labels and person keys empty, and knoepfeOhneSpieler then disables those rows.
    const TSchuetze erster = schuetzen.value(0);
    const TSchuetze zweiter = schuetzen.value(1);
    name1->setText(erster.Name);
    spieler1 = erster.Person;
    name2->setText(zweiter.Name);
    spieler2 = zweiter.Person;
}

bool TFormVierMeter::gemerkteSpielerZeigen()
{
    if (!m_ablauf)
        return false;
    const QVector<TSchuetze>* links = m_ablauf->GemerkteSchuetzen(MannschaftLinks);
    const QVector<TSchuetze>* rechts = m_ablauf->GemerkteSchuetzen(MannschaftRechts);
    // Both teams must have remembered shooters; if only one side has them, nothing is shown and
    // the caller closes the dialog.
    if (!links || !rechts)
        return false;
    spielerZeigen(*links, STSpieler1MannschaftLinks, Spieler1Links, STSpieler2MannschaftLinks, Spieler2Links);
    spielerZeigen(*rechts, STSpieler1MannschaftRechts, Spieler1Rechts, STSpieler2MannschaftRechts, Spieler2Rechts);
    return true;
}

void TFormVierMeter::knoepfeOhneSpieler()
{
    // A shot without a person would count a goal that the list can never show or delete.
    const auto sperren = [](const QString& spieler, QToolButton* treffer, QToolButton* daneben) {
        if (!spieler.isEmpty())
            return;
        treffer->setEnabled(false);
        daneben->setEnabled(false);
    };
    sperren(Spieler1Links, SBTreffer1Links, SBDaneben1Links);
    sperren(Spieler2Links, SBTreffer2Links, SBDaneben2Links);
    sperren(Spieler1Rechts, SBTreffer1Rechts, SBDaneben1Rechts);
    sperren(Spieler2Rechts, SBTreffer2Rechts, SBDaneben2Rechts);
}

void TFormVierMeter::HoleVierMeter()
{
    // The renumbering is committed before the list is shown, so the grid never shows numbers from
    // an uncommitted change.
    inEinerTransaktion([this] { nummerieren(*IBQVierMeter); });
    listeZeigen();
}

void TFormVierMeter::inEinerTransaktion(const std::function<void()>& arbeit)
{
    // This flag is set only after the work has run. An EVerbindungVerloren with the flag set must
    // therefore come from Commit, which means the query holds rows read inside a transaction whose
    // outcome is unknown.
    bool festschreiben = false;
    try {
        TDbTransaktion t(DMTarvelSpiel->IBDBTarvel);
        arbeit();
        festschreiben = true;
        t.Commit();
    } catch (const EVerbindungVerloren&) {
        // The server is away: the list shows what it showed. Rows the change had read
        // before its commit failed are not what is stored; they go, unshown.
        if (festschreiben)
            IBQVierMeter->Close();
        // Every failure is rethrown after the list has been dealt with, so callers such as
        // eintragen and sicher still see it.
        throw;
    } catch (const TFehler&) {
        // The list shows what is stored, not what the failed change had read.
        try {
            listeLesen();
        } catch (const TFehler&) {
            IBQVierMeter->Close();
        }
        throw;
    }
}

// Gives the rows consecutive numbers from 1 in their stored order, writes only rows whose number
// is null or wrong, and returns the row count. Example: stored numbers 1, 3 and 4 become 1, 2 and
// 3 with two updates, and the result is 3.
int TFormVierMeter::nummerieren(TIBQuery& q)
{
    q.ParamText(QStringLiteral("spiel"), Spiel);
    q.Open();
    bool geaendert = false;
    for (q.First(); !q.Eof(); q.Next()) {
        // RecNo counts from 0, so the first row is meant to hold 1.
        const int soll = q.RecNo() + 1;
        if (!q.IstNull(QStringLiteral("reihenfolge")) && q.Int(QStringLiteral("reihenfolge")) == soll)
            continue;
        IBUVierMeterAendern->ParamInt(QStringLiteral("REIHENFOLGE"), soll);
        IBUVierMeterAendern->ParamText(QStringLiteral("OLD_VIERMETER_ID"), q.Text(QStringLiteral("viermeter_id")));
        IBUVierMeterAendern->ExecSQL();
        geaendert = true;
    }
    // The query is opened again only after an update, so that it shows the written numbers.
    if (geaendert)
        q.Open();
    return q.RecordCount();
}

void TFormVierMeter::listeLesen()
{
    IBQVierMeter->ParamText(QStringLiteral("spiel"), Spiel);
    IBQVierMeter->Open();
    listeZeigen();
}

void TFormVierMeter::listeZeigen()
{
    // Moving to the last row and back to the first leaves the first entry current when the grid
    // reloads.
    const Fortsetzen fortsetzen(DBGridVierMeter);
    IBQVierMeter->Last();
    IBQVierMeter->First();
    DBGridVierMeter->DatenNeuLaden();
}

// ---------------------------------------------------------------------------------------
// Shots and goals

void TFormVierMeter::eintragen(TProtokollEintrag eintrag)
{
    // Called before anything else, so with no game open no entry is queued or stored.
    TSpielAblauf& a = ablauf();
    // Writes wait for the catch-up (the server did not answer): the entry waits with them,
    // so that it is numbered after the earlier ones and never ahead of them.
    if (a.Ausstehend()) {
        a.ProtokollNachtragen(eintrag);
        return;
    }
    // The entry is numbered after the stored entries, never after those the list shows
    // (it may show an older state). Their numbering, the entry and the list's reading
    // stand or fall together; the list is shown once they are committed.
    try {
        inEinerTransaktion([&] {
            // Example: three stored entries give Nummer 4, even if the grid still shows an older
            // list with two entries.
            eintrag.Nummer = nummerieren(*m_nummern) + 1;
            TIBQuery& q = *IBQVierMeterEinfueg;
            for (const auto& [name, wert] : TSpielAblauf::ViermeterParameter(Spiel, eintrag))
                q.ParamText(name, wert);
            q.ParamInt(QStringLiteral("reihenfolge"), eintrag.Nummer);
            q.ExecSQL();
            IBQVierMeter->ParamText(QStringLiteral("spiel"), Spiel);
            // The list is read inside the same transaction, so its rows match the committed
            // insert; it is drawn only after the commit in listeZeigen.
            IBQVierMeter->Open();
        });
    } catch (const EVerbindungVerloren& e) {
        // Not stored: the catch-up writes it. Perhaps stored (the commit went unanswered):
        // the catch-up looks for it under its number first. The list stays as it was.
        if (!e.Ungewiss())
            eintrag.Nummer = 0;
        a.ProtokollNachtragen(eintrag);
        a.StoerungMerken(e.Text());
        return;
    }
    listeZeigen();
}

void TFormVierMeter::schuss(Reihe reihe, bool treffer)
{
    // Links1 and Links2 belong to the left team; any other row belongs to the right team.
    const bool links = reihe == Reihe::Links1 || reihe == Reihe::Links2;
    const QString person = reihe == Reihe::Links1    ? Spieler1Links
                           : reihe == Reihe::Links2  ? Spieler2Links
                           : reihe == Reihe::Rechts1 ? Spieler1Rechts
                                                     : Spieler2Rechts;
    // A row without a shooter records nothing and counts no goal.
    if (person.isEmpty())
        return;
    TSpielAblauf& a = ablauf();
    const bool vierMeter = VierMeterSchiessen == QLatin1String("ja");
    TProtokollEintrag eintrag;
    eintrag.Person = person;
    eintrag.Getroffen = treffer ? QStringLiteral("ja") : QStringLiteral("nein");
    eintrag.Mannschaft = links ? MannschaftLinks : MannschaftRechts;
    eintrag.Zeit = ZeitTor;
    // The entry type is "v" for a four-metre shot and "t" for a goal in play.
    eintrag.Art = vierMeter ? QStringLiteral("v") : QStringLiteral("t");
    eintragen(eintrag);
    // A miss only adds an entry. The score changes only for a hit, and only after eintragen has
    // stored or queued the entry; any other error in eintragen leaves the score as it was.
    if (!treffer)
        return;

    a.Tor(links);
    // The running score goes into the game row only for goals in play.
    if (!vierMeter && a.Blitztabelle())
        a.ToreSchreiben();
    // The scoreboard row and TOR1, as the game screen's SetzeAnzeigeKomplett(true).
    a.AnzeigeAendern(QStringLiteral("TOR1"));
}

void TFormVierMeter::SBTreffer1LinksClick() { schuss(Reihe::Links1, true); }
void TFormVierMeter::SBTreffer2LinksClick() { schuss(Reihe::Links2, true); }
void TFormVierMeter::SBTreffer1RechtsClick() { schuss(Reihe::Rechts1, true); }
void TFormVierMeter::SBTreffer2RechtsClick() { schuss(Reihe::Rechts2, true); }
void TFormVierMeter::SBDaneben1LinksClick() { schuss(Reihe::Links1, false); }
void TFormVierMeter::SBDaneben2LinksClick() { schuss(Reihe::Links2, false); }
void TFormVierMeter::SBDaneben1RechtsClick() { schuss(Reihe::Rechts1, false); }
void TFormVierMeter::SBDaneben2RechtsClick() { schuss(Reihe::Rechts2, false); }

// A score key: the side's goals in the running game, and the scoreboard. A side without
// goals has none to take back.
void TFormVierMeter::torTaste(bool links, int schritt)
{
    // Score keys change only the game's count and the display. They write no entry to the list and
    // do not call ToreSchreiben.
    TSpielAblauf& a = ablauf();
    if (schritt < 0) {
        // TorZurueck reporting false means nothing was taken back, so the display is left
        // unchanged.
        if (!a.TorZurueck(links))
            return;
    } else {
        a.Tor(links);
    }
    a.AnzeigeAendern(QStringLiteral("TOR1"));
}

void TFormVierMeter::TorlinksClick() { torTaste(true, 1); }
void TFormVierMeter::TorrechtsClick() { torTaste(false, 1); }
void TFormVierMeter::TorLinkszurueckClick() { torTaste(true, -1); }
void TFormVierMeter::TorrechtszurueckClick() { torTaste(false, -1); }

// ---------------------------------------------------------------------------------------
// Moving and deleting entries

void TFormVierMeter::SBHochClick()
{
    TIBQuery& q = *IBQVierMeter;
    // RecNo 0 is the first row, which has no row above it to swap with.
    if (q.IsEmpty() || q.Eof() || q.RecNo() <= 0)
        return;
    // An entry already numbered 1 or lower stays where it is, even when the cursor is not on the
    // first row.
    if (q.Int(QStringLiteral("reihenfolge")) <= 1)
        return;
    tauschen(-1);
}

void TFormVierMeter::SBDownClick()
{
    TIBQuery& q = *IBQVierMeter;
    // On the last row there is no next one: the order stays as it is.
    if (q.IsEmpty() || q.Eof() || q.RecNo() >= q.RecordCount() - 1)
        return;
    tauschen(1);
}

void TFormVierMeter::tauschen(int schritt)
{
    TIBQuery& q = *IBQVierMeter;
    // The cursor moves to the neighbour only to read its key and number, then returns, so tauschen
    // works on the row the user selected.
    const int pos = q.RecNo();
    const QString id = q.Text(QStringLiteral("viermeter_id"));
    const int nr = static_cast<int>(q.Int(QStringLiteral("reihenfolge")));
    q.SetRecNo(pos + schritt);
    const QString nachbar = q.Text(QStringLiteral("viermeter_id"));
    const int nrNachbar = static_cast<int>(q.Int(QStringLiteral("reihenfolge")));
    q.SetRecNo(pos);
    const Fortsetzen fortsetzen(DBGridVierMeter);
    // A failure leaves the list as it was: it shows the stored order still.
    inEinerTransaktion([&] {
        // The two numbers are swapped by stepping each one toward the other. Example: moving up
        // (schritt -1) an entry numbered 3 whose neighbour holds 2 gives it 2 and gives the
        // neighbour 3. This relies on the consecutive numbers that nummerieren keeps.
        const auto neu = {std::pair{id, nr + schritt}, std::pair{nachbar, nrNachbar - schritt}};
        for (const auto& [schluessel, wert] : neu) {
            IBUVierMeterAendern->ParamInt(QStringLiteral("REIHENFOLGE"), wert);
            IBUVierMeterAendern->ParamText(QStringLiteral("OLD_VIERMETER_ID"), schluessel);
            IBUVierMeterAendern->ExecSQL();
        }
        q.Open();
    });
    // The cursor follows the moved entry to its new row. After a failure the exception skips this
    // line, and Fortsetzen still turns redrawing back on.
    q.Locate(QStringLiteral("viermeter_id"), id);
    DBGridVierMeter->DatenNeuLaden();
}

void TFormVierMeter::VierMeterLoeschenClick()
{
    TIBQuery& q = *IBQVierMeter;
    if (q.IsEmpty() || q.Eof())
        return;
    const QString id = q.Text(QStringLiteral("viermeter_id"));
    // The question's title names the entry by its number, its shooter and whether it hit.
    const QString caption = QStringLiteral("Torschütze --- ") + q.Text(QStringLiteral("reihenfolge")) +
                            QStringLiteral(" - ") + q.Text(QStringLiteral("vollname")) + QStringLiteral(" - ") +
                            q.Text(QStringLiteral("getroffen"));
    if (TFormLoeschAbfrage::Fragen(this, caption, QStringLiteral("Wollen Sie diesen 4 Meter wirklich löschen?")) !=
        TFormLoeschAbfrage::mrYes)
        return;
    // Deleting changes no score, counter, game row or scoreboard row.
    inEinerTransaktion([&] {
        IBUVierMeterLoeschen->ParamText(QStringLiteral("OLD_VIERMETER_ID"), id);
        IBUVierMeterLoeschen->ExecSQL();
        // Renumbering in the same transaction closes the gap at once. Example: deleting number 2
        // of 1 to 4 leaves 1, 2 and 3.
        nummerieren(*IBQVierMeter);
    });
    listeZeigen();
}
