/*
 * Edits one game's officials, remark and kick-off team in a modal dialog. Its queries are built
 * once: in the constructor when the data module exists, otherwise on the first FormActivate.
 * FormActivate runs on every showing; it reads the game row for SpielId, fills the three lookup
 * boxes from the list of officials, selects each box's stored person, and puts the two teams'
 * names on the radio buttons. BitBtnOKClick writes the choices back into the same game row and
 * leaves the chosen team's name in Anspielrecht. The caller sets SpielId before showing the dialog
 * and reads Anspielrecht after OK.
 */
#include "formspielleiter.h"

#include "anwendung.h"
#include "beschnitten.h"
#include "dialograhmen.h"
#include "dmtarvelspiel.h"
#include "schluesselauswahl.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormSpielleiter* FormSpielleiter = nullptr;

namespace {

// The officials on site whose person may referee.
const char* const OffizielleSql = "select person.vollname, person.person_id "
                                  "from person join tarvelspiel_spielleiter "
                                  "on person.person_id = tarvelspiel_spielleiter.person_id "
                                  "where person.istkampfrichter = '1' "
                                  "order by person.vollname";

} // namespace

TFormSpielleiter::TFormSpielleiter(QWidget* owner) : QDialog(owner)
{
    DialogRahmen(this, QStringLiteral("FormSpielleiter"), 15);

    auto* haupt = new QVBoxLayout(this);
    auto* formular = new QFormLayout;
    haupt->addLayout(formular);
    const auto auswahl = [this, formular](const char* labelName, const QString& text, const char* name,
                                          QLabel*& label) {
        label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(labelName));
        auto* box = new TSchluesselAuswahl(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumWidth(320);
        label->setBuddy(box);
        formular->addRow(label, box);
        return box;
    };
    DBLookupComboBoxChief = auswahl("LChief", QStringLiteral("Chief:"), "DBLookupComboBoxChief", LChief);
    DBLookupComboBoxSpielleiter =
        auswahl("LSpielleiter", QStringLiteral("Kommissär 1:"), "DBLookupComboBoxSpielleiter", LSpielleiter);
    DBLookupComboBoxSpielleiter2 =
        auswahl("LSpielleiter2", QStringLiteral("Kommissär 2:"), "DBLookupComboBoxSpielleiter2", LSpielleiter2);
    LVorkommnisse = new QLabel(QStringLiteral("Bemerkung:"), this);
    LVorkommnisse->setObjectName(QStringLiteral("LVorkommnisse"));
    EVorkommnisse = new QLineEdit(this);
    EVorkommnisse->setObjectName(QStringLiteral("EVorkommnisse"));
    // Typing stops at 100 characters.
    EVorkommnisse->setMaxLength(100);
    LVorkommnisse->setBuddy(EVorkommnisse);
    formular->addRow(LVorkommnisse, EVorkommnisse);

    RGAnspielRecht = new QGroupBox(QStringLiteral("Anspiel-Recht"), this);
    RGAnspielRecht->setObjectName(QStringLiteral("RGAnspielRecht"));
    auto* nebeneinander = new QHBoxLayout(RGAnspielRecht);
    Anspiel1 = new QRadioButton(QStringLiteral("Mannschaft1"), RGAnspielRecht);
    Anspiel1->setObjectName(QStringLiteral("Anspiel1"));
    Anspiel2 = new QRadioButton(QStringLiteral("Mannschaft2"), RGAnspielRecht);
    Anspiel2->setObjectName(QStringLiteral("Anspiel2"));
    nebeneinander->addWidget(Anspiel1);
    nebeneinander->addWidget(Anspiel2);
    AnspielGruppe = new QButtonGroup(this);
    // Ids 1 and 2 match the values AnspielWahl returns and SetzeAnspielWahl takes.
    AnspielGruppe->addButton(Anspiel1, 1);
    AnspielGruppe->addButton(Anspiel2, 2);
    haupt->addWidget(RGAnspielRecht);

    DialogKnoepfeVerbinden(this, haupt);

    // The tab order runs chief, first commissioner, second commissioner, remark.
    setTabOrder(DBLookupComboBoxChief, DBLookupComboBoxSpielleiter);
    setTabOrder(DBLookupComboBoxSpielleiter, DBLookupComboBoxSpielleiter2);
    setTabOrder(DBLookupComboBoxSpielleiter2, EVorkommnisse);

    // Without a data module the queries wait for FormActivate, which throws until one exists.
    if (DMTarvelSpiel)
        datenbankKomponentenAnlegen();
}

void TFormSpielleiter::datenbankKomponentenAnlegen()
{
    // Once built, a later call from FormActivate changes nothing.
    if (IBQSpiel)
        return;
    TIBDatabase& db = DMTarvelSpiel->IBDBTarvel;
    IBQSpiel = m_abfragen.Neu(db, "select spielleiter_id, bemerkung, anspiel, spiel_id, spielleiter2_id, chief_id, "
                                  "mannschaft1, mannschaft2, datum, uhrzeit "
                                  "from spiele where spiel_id = :Spiel");
    // The three boxes each get their own query on the same text, so each loads from its own result
    // set.
    IBQChief = m_abfragen.Neu(db, OffizielleSql);
    IBQSpielleiter = m_abfragen.Neu(db, OffizielleSql);
    IBQSpielleiter2 = m_abfragen.Neu(db, OffizielleSql);
    // Only the dialog's five columns: the game's referee text, date and time stay.
    IBQSpielleiterEinfueg =
        m_abfragen.Neu(db, "update spiele set spielleiter_id = :spielleiter_id, spielleiter2_id = :spielleiter2_id, "
                           "chief_id = :chief_id, bemerkung = :Bemerkung, anspiel = :Anspielrecht "
                           "where spiel_id = :Spiel");
}

void TFormSpielleiter::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // An error of FormActivate, such as a missing data module, goes to FehlerAbfangen with this
    // text.
    TAnwendung::FehlerAbfangen([this] { FormActivate(); }, QStringLiteral("Die Spielleiter wurden nicht geladen."));
}

int TFormSpielleiter::AnspielWahl() const
{
    // Gives 0 when neither button is checked, which is possible only after SetzeAnspielWahl(0).
    return Anspiel1->isChecked() ? 1 : Anspiel2->isChecked() ? 2 : 0;
}

void TFormSpielleiter::SetzeAnspielWahl(int wahl)
{
    // None chosen is only possible from here: the operator can change a choice, not clear it.
    AnspielGruppe->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked; with exclusivity off, wahl
    // 0 clears both buttons, and turning it back on keeps that state.
    Anspiel1->setChecked(wahl == 1);
    Anspiel2->setChecked(wahl == 2);
    AnspielGruppe->setExclusive(true);
}

void TFormSpielleiter::FormActivate()
{
    if (!DMTarvelSpiel)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    datenbankKomponentenAnlegen();
    repaint();
    // Cleared first, so it stays empty unless OK stores a choice after this showing.
    Anspielrecht.clear();

    // The game row of SpielId; every field read below comes from it.
    IBQSpiel->ParamText(QStringLiteral("Spiel"), SpielId);
    IBQSpiel->NeuOeffnen();

    const QString vollname = QStringLiteral("vollname");
    const QString personId = QStringLiteral("person_id");
    const std::pair<TIBQuery*, std::pair<TSchluesselAuswahl*, const char*>> listen[] = {
        {IBQChief, {DBLookupComboBoxChief, "chief_id"}},
        {IBQSpielleiter, {DBLookupComboBoxSpielleiter, "spielleiter_id"}},
        {IBQSpielleiter2, {DBLookupComboBoxSpielleiter2, "spielleiter2_id"}},
    };
    for (const auto& [abfrage, box] : listen) {
        abfrage->NeuOeffnen();
        box.first->Laden(*abfrage, vollname, personId);
        // Each list reopens on every showing, shows vollname with person_id as key, and selects
        // the person whose id the game row holds in this box's column.
        box.first->SetzeSchluessel(Feld(*IBQSpiel, box.second));
    }

    EVorkommnisse->setText(Feld(*IBQSpiel, "bemerkung"));

    // The team names label the radio buttons and are what the kick-off choice stores.
    m_mannschaft1 = Feld(*IBQSpiel, "mannschaft1");
    m_mannschaft2 = Feld(*IBQSpiel, "mannschaft2");
    Anspiel1->setText(m_mannschaft1);
    Anspiel2->setText(m_mannschaft2);
    const QString anspiel = Feld(*IBQSpiel, "anspiel");
    // With names "A" and "B" and a stored "B", the second button is checked.
    int wahl = 0;
    if (anspiel == m_mannschaft1)
        wahl = 1;
    // With two equal names the second wins.
    if (anspiel == m_mannschaft2)
        wahl = 2;
    // A game without a stored kick-off team has none, also when a team's name is empty.
    if (anspiel.isEmpty())
        wahl = 0;
    SetzeAnspielWahl(wahl);

    DBLookupComboBoxChief->setFocus();
    repaint();
    setWindowTitle(QStringLiteral("Spielprotollinformationen   ---   ") + m_mannschaft1 + QStringLiteral(" - ") +
                   m_mannschaft2);
    DBLookupComboBoxChief->setFocus();
}

void TFormSpielleiter::BitBtnOKClick()
{
    try {
        if (!IBQSpielleiterEinfueg)
            throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
        TIBQuery& q = *IBQSpielleiterEinfueg;
        q.Close();
        q.ParamText(QStringLiteral("spielleiter_id"), DBLookupComboBoxSpielleiter->Schluessel());
        q.ParamText(QStringLiteral("spielleiter2_id"), DBLookupComboBoxSpielleiter2->Schluessel());
        q.ParamText(QStringLiteral("chief_id"), DBLookupComboBoxChief->Schluessel());
        q.ParamText(QStringLiteral("Spiel"), SpielId);
        // The remark goes through Beschnitten before it is stored.
        q.ParamText(QStringLiteral("Bemerkung"), Beschnitten(EVorkommnisse->text()));
        const int wahl = AnspielWahl();
        // No team chosen stores an empty kick-off team.
        const QString anspiel = wahl == 1 ? m_mannschaft1 : wahl == 2 ? m_mannschaft2 : QString();
        q.ParamText(QStringLiteral("Anspielrecht"), anspiel);
        q.ExecSQL();
        // Set only after the update ran, so a failed write leaves Anspielrecht empty as
        // FormActivate left it.
        Anspielrecht = anspiel;
    } catch (const TFehler& f) {
        // Nothing is stored: the dialog stays open with the operator's choices.
        TAnwendung::FehlerZeigen(f, QStringLiteral("Die Spielleiter wurden nicht gespeichert."));
        return;
    }
    // Reached only when the update went through.
    done(mrOk);
}
