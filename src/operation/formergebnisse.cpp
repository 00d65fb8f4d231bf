/*
 * Enters the result of one game of a competition: half-time and final goals per team, a no-show
 * flag per team, and two officials chosen from the people marked as officials. Wettbew and Spiel
 * select the competition and the game; the first showing runs FormActivate, which opens the
 * competition's games in order, moves to Spiel and loads it through Aktivieren. OK stores the
 * result and closes, and the arrow buttons store it and then step to the previous or next game by
 * list position. ErgebnisEintragen checks the fields and writes through PruefendSchreiben. When
 * the write's answer is lost, it keeps the entry in m_offen so that the same entry is checked
 * against the row before it is written again.
 */
#include "formergebnisse.h"

#include "anwendung.h"
#include "dialograhmen.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"
#include "schreibpruefung.h"
#include "tdblookupcombobox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

TFormErgebnisse* FormErgebnisse = nullptr;

namespace {

const QString Meldung = QStringLiteral("Ergebnisse   ---   Meldung");

// Officials are people linked in spielleiter_spieltage with istkampfrichter '1', listed by full
// name. Two queries run this text, one for each combo box.
const char* const SpielleiterSql = "select vollname, person.person_id "
                                   "from spielleiter_spieltage, person "
                                   "where spielleiter_spieltage.person_id = person.person_id "
                                   "and istkampfrichter = '1' "
                                   "order by vollname";

// Typed goals: digits only, at most two. A field also keeps the score it was loaded with,
// whatever it holds (the import stores scores as it reads them, " 10" for one): untouched
// it goes back as stored, and an edit of it ends in typed goals or is refused.
class TToreValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The score the field was loaded with, accepted as it stands even when it is not two digits.
    QString Geladen;

    State validate(QString& text, int&) const override
    {
        static const QRegularExpression Tore(QStringLiteral("\\A[0-9]{0,2}\\z"));
        // An empty field is acceptable, so a cleared score passes. Example: with Geladen " 10",
        // deleting the blank gives "10", which passes, but deleting the last digit gives " 1",
        // which matches neither test and is refused.
        return text == Geladen || Tore.match(text).hasMatch() ? Acceptable : Invalid;
    }
};

// Shows a stored score whole in its field.
void toreLaden(QLineEdit* e, const QString& tore)
{
    // The cast holds because every goal field gets a TToreValidator in aufbauen. Geladen is set
    // before the text so that later edits are judged against this game's score, not the previous
    // game's.
    static_cast<TToreValidator*>(const_cast<QValidator*>(e->validator()))->Geladen = tore;
    // setText cuts text to maxLength, so the limit widens to the stored score. Example: " 10" gets
    // limit 3, while an empty score keeps 2.
    e->setMaxLength(std::max(2, static_cast<int>(tore.size())));
    e->setText(tore);
}

} // namespace

TFormErgebnisse::TFormErgebnisse(QWidget* owner) : QDialog(owner)
{
    aufbauen();
    // Without the data module the queries stay null, and FormActivate throws before anything is
    // used.
    if (DMTarvelSpiel) {
        TIBDatabase& db = DMTarvelSpiel->IBDBTarvel;
        IBQSpiele = m_abfragen.Neu(db, "select spiel_id, reihenfolge from spiele "
                                       "where wettbewerb_id = :wettbewerb order by reihenfolge asc");
        IBQSpiel = m_abfragen.Neu(db, "select * from spiele where spiel_id = :Spiel");
        IBQSpielleiter = m_abfragen.Neu(db, SpielleiterSql);
        IBQSpielleiter2 = m_abfragen.Neu(db, SpielleiterSql);
        IBQErgebnisEintragen = m_abfragen.Neu(
            db, "update spiele set tore1 = :Tore1, tore2 = :Tore2, halbzeittore1 = :HTore1, "
                "halbzeittore2 = :HTore2, gespielt = :gespielt, spielleiter_id = :Spielleiter, "
                "spielleiter2_id = :Spielleiter2, nichtanwesend1 = :nichtanwesend1, "
                "nichtanwesend2 = :nichtanwesend2 where spiel_id = :spiel");
    }
}

void TFormErgebnisse::aufbauen()
{
    DialogRahmen(this, QStringLiteral("FormErgebnisse"), 13);
    setWindowTitle(QStringLiteral("Ergebnisse"));
    setProperty(TAnwendung::MeldungstitelEigenschaft, Meldung);
    setFixedSize(520, 350);

    const auto label = [this](const char* name, const QString& text, QRect g) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(g);
        return l;
    };
    StSpielmannschaften = label("StSpielmannschaften", QString(), QRect(10, 14, 500, 26));
    StSpielmannschaften->setAlignment(Qt::AlignCenter);
    QFont fett = font();
    fett.setBold(true);
    StSpielmannschaften->setFont(fett);

    const auto box = [this](const char* name, int links) {
        auto* b = new QCheckBox(QStringLiteral("Nichtanwesend"), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(links, 52, 130, 22);
        return b;
    };
    CBNichtanwesend1 = box("CBNichtanwesend1", 150);
    CBNichtanwesend2 = box("CBNichtanwesend2", 300);

    // Goals: digits only, at most two (a stored score shows whole).
    const auto tore = [this](const char* name, int links, int oben) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(links, oben, 44, 26);
        // Two characters until toreLaden widens the limit for a longer stored score.
        e->setMaxLength(2);
        e->setValidator(new TToreValidator(e));
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    StHalbzeit = label("StHalbzeit", QStringLiteral("Halbzeitstand:"), QRect(30, 90, 120, 26));
    EHalbzeit1 = tore("EHalbzeit1", 170, 90);
    EHalbzeit2 = tore("EHalbzeit2", 320, 90);
    StEndstand = label("StEndstand", QStringLiteral("Endstand:"), QRect(30, 132, 120, 26));
    EGesamt1 = tore("EGesamt1", 170, 132);
    EGesamt2 = tore("EGesamt2", 320, 132);

    LSpielleiter = label("LSpielleiter", QStringLiteral("Kommissär 1:"), QRect(30, 180, 120, 26));
    DBLookupComboBoxSpielleiter = new TDBLookupComboBox(this);
    DBLookupComboBoxSpielleiter->setObjectName(QStringLiteral("DBLookupComboBoxSpielleiter"));
    DBLookupComboBoxSpielleiter->setGeometry(170, 180, 250, 26);
    LSpielleiter2 = label("LSpielleiter2", QStringLiteral("Kommissär 2:"), QRect(30, 220, 120, 26));
    DBLookupComboBoxSpielleiter2 = new TDBLookupComboBox(this);
    DBLookupComboBoxSpielleiter2->setObjectName(QStringLiteral("DBLookupComboBoxSpielleiter2"));
    DBLookupComboBoxSpielleiter2->setGeometry(170, 220, 250, 26);

    const auto pfeil = [this](const char* name, Qt::ArrowType art, int oben) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(art);
        b->setGeometry(450, oben, 36, 36);
        // Disabled until SetzeMenu enables them for a loaded game; NoFocus keeps them out of the
        // tab chain.
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    SBHoch = pfeil("SBHoch", Qt::UpArrow, 86);
    SBDown = pfeil("SBDown", Qt::DownArrow, 128);

    const auto knopf = [this](const char* name, const QString& text, int links) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(links, 290, 120, 27);
        b->setAutoDefault(false);
        return b;
    };
    BitBtnOK = knopf("BitBtnOK", QStringLiteral("OK"), 50);
    BitBtnAbbrechen = knopf("BitBtnAbbrechen", QStringLiteral("Abbrechen"), 200);
    BitBtnHilfe = knopf("BitBtnHilfe", QStringLiteral("&Hilfe"), 350);
    BitBtnOK->setDefault(true);

    // Tab runs through the goals and the first official to the buttons, then to the no-show boxes,
    // with the second official last.
    setTabOrder(EHalbzeit1, EHalbzeit2);
    setTabOrder(EHalbzeit2, EGesamt1);
    setTabOrder(EGesamt1, EGesamt2);
    setTabOrder(EGesamt2, DBLookupComboBoxSpielleiter);
    setTabOrder(DBLookupComboBoxSpielleiter, BitBtnOK);
    setTabOrder(BitBtnOK, BitBtnAbbrechen);
    setTabOrder(BitBtnAbbrechen, BitBtnHilfe);
    setTabOrder(BitBtnHilfe, CBNichtanwesend1);
    setTabOrder(CBNichtanwesend1, CBNichtanwesend2);
    setTabOrder(CBNichtanwesend2, DBLookupComboBoxSpielleiter2);

    // OK and the arrows run under sicher, so a database error shows that the result was not stored
    // and leaves the dialog open; Abbrechen needs no such guard.
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { sicher([this] { BitBtnOKClick(); }); });
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(SBHoch, &QToolButton::clicked, this, [this] { sicher([this] { SBHochClick(); }); });
    connect(SBDown, &QToolButton::clicked, this, [this] { sicher([this] { SBDownClick(); }); });
    // The boxes act on the operator's change of their state only: loading a game sets
    // them without touching the scores, and moving the focus onto a box changes nothing.
    connect(CBNichtanwesend1, &QCheckBox::clicked, this, [this] { CBNichtanwesend1Click(); });
    connect(CBNichtanwesend2, &QCheckBox::clicked, this, [this] { CBNichtanwesend2Click(); });
}

void TFormErgebnisse::sicher(const std::function<void()>& handler)
{
    TAnwendung::FehlerAbfangen(handler, QStringLiteral("Das Ergebnis wurde nicht gespeichert."), Meldung);
}

void TFormErgebnisse::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    UeberBesitzerZentrieren(this);
    // The load runs once per dialog, so a later showEvent cannot reload the game and overwrite
    // typed values.
    if (m_aktiviert)
        return;
    // Loading the game is the start of "Ergebnis Eintragen": a failure says that the result
    // was not entered, and the dialog closes, for without its game it has nothing to store
    // a typed result into. The command can be given again.
    bool geladen = false;
    TAnwendung::FehlerAbfangen(
        [&] {
            FormActivate();
            geladen = true;
        },
        QStringLiteral("Das Ergebnis wurde nicht eingetragen."), Meldung);
    if (!geladen)
        QMetaObject::invokeMethod(this, [this] { done(mrCancel); }, Qt::QueuedConnection);
}

void TFormErgebnisse::meldung(const QString& text)
{
    TFormFehler::Zeigen(this, Meldung, text);
}

void TFormErgebnisse::FormActivate()
{
    if (m_aktiviert)
        return;
    // Set before the load, so a failed load is not retried on the next showEvent; the dialog
    // closes in that case anyway.
    m_aktiviert = true;
    if (!IBQSpiele)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    repaint();
    IBQSpiele->Close();
    IBQSpiele->ParamText(QStringLiteral("wettbewerb"), Wettbew);
    IBQSpiele->NeuOeffnen();
    // An unknown game leaves the list on its first game.
    if (!IBQSpiele->Locate(QStringLiteral("Spiel_Id"), Spiel))
        IBQSpiele->First();
    Aktivieren();
    repaint();
}

void TFormErgebnisse::Aktivieren()
{
    // The game's full row is read by the id of the list's current record, so the form always shows
    // the game the list stands on.
    IBQSpiel->Close();
    IBQSpiel->ParamText(QStringLiteral("Spiel"), Feld(*IBQSpiele, "Spiel_Id"));
    IBQSpiel->NeuOeffnen();

    StSpielmannschaften->setText(QStringLiteral("Spielpaarung:   ") + Feld(*IBQSpiel, "Mannschaft1") +
                                 QStringLiteral("   -   ") + Feld(*IBQSpiel, "Mannschaft2"));
    toreLaden(EHalbzeit1, Feld(*IBQSpiel, "Halbzeittore1"));
    toreLaden(EHalbzeit2, Feld(*IBQSpiel, "Halbzeittore2"));
    toreLaden(EGesamt1, Feld(*IBQSpiel, "Tore1"));
    toreLaden(EGesamt2, Feld(*IBQSpiel, "Tore2"));
    // Loading leaves the final-score fields enabled or disabled as they were.
    CBNichtanwesend1->setChecked(Feld(*IBQSpiel, "Nichtanwesend1") == QLatin1String("1"));
    CBNichtanwesend2->setChecked(Feld(*IBQSpiel, "Nichtanwesend2") == QLatin1String("1"));

    // Both official lists are read again for every game before they are set to the ids stored with
    // it.
    IBQSpielleiter->NeuOeffnen();
    DBLookupComboBoxSpielleiter->SetzeListe(IBQSpielleiter, QStringLiteral("PERSON_ID"), QStringLiteral("VOLLNAME"));
    DBLookupComboBoxSpielleiter->SetKeyValue(Feld(*IBQSpiel, "Spielleiter_Id"));
    IBQSpielleiter2->NeuOeffnen();
    DBLookupComboBoxSpielleiter2->SetzeListe(IBQSpielleiter2, QStringLiteral("PERSON_ID"), QStringLiteral("VOLLNAME"));
    DBLookupComboBoxSpielleiter2->SetKeyValue(Feld(*IBQSpiel, "Spielleiter2_Id"));

    EHalbzeit1->setFocus();
    repaint();
    setWindowTitle(QStringLiteral("Ergebnisse   Spiel Nr.:   ") + Feld(*IBQSpiel, "Reihenfolge"));
    SetzeMenu();
}

void TFormErgebnisse::SetzeMenu()
{
    // By position in the list, so that every game is reachable when numbers have gaps.
    const int pos = IBQSpiele ? IBQSpiele->RecNo() : 0;
    const int anzahl = IBQSpiele ? IBQSpiele->RecordCount() : 0;
    // Positions count from 0, as blaettern's range test shows. Example: with 5 games on the last
    // (pos 4), up is enabled and down is not; with no games both are disabled.
    SBHoch->setEnabled(anzahl > 0 && pos > 0);
    SBDown->setEnabled(pos < anzahl - 1);
}

void TFormErgebnisse::nichtanwesend(QCheckBox* box, QCheckBox* andere)
{
    // The clicked box's new state goes to the other box as well, since ErgebnisEintragen accepts a
    // no-show only for both teams or for neither.
    const bool abwesend = box->isChecked();
    andere->setChecked(abwesend);
    EGesamt1->setEnabled(!abwesend);
    EGesamt2->setEnabled(!abwesend);
    // Checking puts "*" into both final scores, unchecking clears them so they must be typed
    // again. setText is not run through the validator, and the disabled fields keep the "*" from
    // being edited.
    const QString tore = abwesend ? QStringLiteral("*") : QString();
    EGesamt1->setText(tore);
    EGesamt2->setText(tore);
}

void TFormErgebnisse::CBNichtanwesend1Click()
{
    nichtanwesend(CBNichtanwesend1, CBNichtanwesend2);
}

void TFormErgebnisse::CBNichtanwesend2Click()
{
    nichtanwesend(CBNichtanwesend2, CBNichtanwesend1);
}

bool TFormErgebnisse::ErgebnisEintragen()
{
    // The checks run in order: each team needs a final score or its no-show flag, then both scores
    // must be empty or both filled, then both flags must match. With a no-show the fields hold "*"
    // and do not count as empty.
    const bool leer1 = EGesamt1->text().isEmpty();
    const bool leer2 = EGesamt2->text().isEmpty();
    const bool ab1 = CBNichtanwesend1->isChecked();
    const bool ab2 = CBNichtanwesend2->isChecked();
    if (leer1 && !ab1) {
        meldung(QStringLiteral("Endstand Mannschaft1 muss eingetragen sein oder Mannschaft1 Nichtanwesend muss "
                               "gesetzt sein!"));
        return false;
    }
    if (leer2 && !ab2) {
        meldung(QStringLiteral("Endstand Mannschaft2 muss eingetragen sein oder Mannschaft2 Nichtanwesend muss "
                               "gesetzt sein!"));
        return false;
    }
    if (leer1 != leer2) {
        meldung(QStringLiteral("Es müssen beide Ergebnisse eingetragen sein!"));
        return false;
    }
    if (ab1 != ab2) {
        meldung(QStringLiteral("Es müssen beide Mannschaften Nichtanwesend gesetzt werden oder keine!"));
        return false;
    }

    // The id of the list's current record, which Aktivieren loaded into the form.
    const QString spiel = Feld(*IBQSpiele, "Spiel_Id");
    // The columns written, by the parameter that carries each.
    const QMap<QString, QString> werte{
        {QStringLiteral("HTore1"), EHalbzeit1->text()},
        {QStringLiteral("HTore2"), EHalbzeit2->text()},
        {QStringLiteral("Tore1"), EGesamt1->text()},
        {QStringLiteral("Tore2"), EGesamt2->text()},
        {QStringLiteral("gespielt"), QStringLiteral("J")},
        {QStringLiteral("Spielleiter"), DBLookupComboBoxSpielleiter->KeyValue()},
        {QStringLiteral("Spielleiter2"), DBLookupComboBoxSpielleiter2->KeyValue()},
        {QStringLiteral("nichtanwesend1"), ab1 ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("nichtanwesend2"), ab2 ? QStringLiteral("1") : QStringLiteral("0")},
    };
    // After a lost answer: the game row holds exactly these values.
    const auto gespeichert = [&] {
        static const QMap<QString, QString> spalten{
            {QStringLiteral("HTore1"), QStringLiteral("halbzeittore1")},
            {QStringLiteral("HTore2"), QStringLiteral("halbzeittore2")},
            {QStringLiteral("Tore1"), QStringLiteral("tore1")},
            {QStringLiteral("Tore2"), QStringLiteral("tore2")},
            {QStringLiteral("gespielt"), QStringLiteral("gespielt")},
            {QStringLiteral("Spielleiter"), QStringLiteral("spielleiter_id")},
            {QStringLiteral("Spielleiter2"), QStringLiteral("spielleiter2_id")},
            {QStringLiteral("nichtanwesend1"), QStringLiteral("nichtanwesend1")},
            {QStringLiteral("nichtanwesend2"), QStringLiteral("nichtanwesend2")},
        };
        // Parameter names become column names so the row can be compared column by column; the
        // game id itself is not part of the comparison.
        QMap<QString, QString> erwartet;
        for (auto it = werte.cbegin(); it != werte.cend(); ++it)
            erwartet.insert(spalten.value(it.key()), it.value());
        return ZeileWieGeschrieben(DMTarvelSpiel->IBDBTarvel,
                                   QStringLiteral("select * from spiele where spiel_id = :spiel"),
                                   {{QStringLiteral("spiel"), spiel}}, erwartet);
    };
    TIBQuery& q = *IBQErgebnisEintragen;
    bool geschrieben = false;
    TGewissheit stand = TGewissheit::NichtGespeichert;
    // The same entry whose outcome was not known: the game row decides first.
    if (m_offen && m_offen->Spiel == spiel && m_offen->Werte == werte)
        stand = Nachschlagen(gespeichert);
    if (stand != TGewissheit::Unbekannt)
        m_offen.reset();
    // The write goes through PruefendSchreiben with gespeichert as its check; its result chooses
    // among the branches below.
    if (stand == TGewissheit::NichtGespeichert)
        stand = PruefendSchreiben(
            [&] {
                q.Close();
                q.ParamText(QStringLiteral("spiel"), spiel);
                for (auto it = werte.cbegin(); it != werte.cend(); ++it)
                    q.ParamText(it.key(), it.value());
                q.ExecSQL();
                // Set only once ExecSQL has returned, so RowsAffected is read only for a write
                // that was answered, never after a lookup found the row already stored.
                geschrieben = true;
            },
            gespeichert);
    if (stand == TGewissheit::NichtGespeichert) {
        meldung(QStringLiteral("Das Ergebnis wurde NICHT gespeichert: die Verbindung zur Datenbank brach ab. "
                               "Bitte erneut speichern."));
        return false;
    }
    if (stand == TGewissheit::Unbekannt) {
        m_offen = TOffen{spiel, werte};
        meldung(Fehlertexte::NochNichtBekannt(QStringLiteral("das Ergebnis gespeichert ist"),
                                              QStringLiteral("OK prüft es, sobald sie antwortet.")));
        return false;
    }
    if (geschrieben && q.RowsAffected() < 1) {
        // The game is gone (deleted meanwhile): nothing was stored.
        meldung(QStringLiteral("Das Ergebnis wurde NICHT gespeichert: das Spiel ist nicht mehr vorhanden!"));
        return false;
    }

    // The list is reopened so that it holds the stored values, then moved back to the same game so
    // that blaettern steps from there.
    IBQSpiele->Close();
    IBQSpiele->ParamText(QStringLiteral("wettbewerb"), Wettbew);
    IBQSpiele->NeuOeffnen();
    IBQSpiele->Locate(QStringLiteral("Spiel_Id"), spiel);
    return true;
}

void TFormErgebnisse::BitBtnOKClick()
{
    if (ErgebnisEintragen())
        done(mrOk);
}

void TFormErgebnisse::blaettern(int schritt)
{
    if (ErgebnisEintragen()) {
        // Steps from the reopened list's position; a step past either end keeps the current game.
        // Example: with 3 games on pos 2, down gives 3, which is not below 3, so the game stays.
        const int ziel = IBQSpiele->RecNo() + schritt;
        if (ziel >= 0 && ziel < IBQSpiele->RecordCount())
            IBQSpiele->SetRecNo(ziel);
    }
    // After a refused check the game shown comes back from the database.
    Aktivieren();
}

void TFormErgebnisse::SBHochClick()
{
    blaettern(-1);
}

void TFormErgebnisse::SBDownClick()
{
    blaettern(1);
}
