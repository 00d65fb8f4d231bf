/*
 * A fixed-size dialog for choosing the two teams and the name of a game. Its controls are placed
 * by absolute geometry. Two lookup lists are fed by two separate queries of the same SQL, owned by
 * m_abfragen, so the team of one side is found on its own query. The caller must call
 * MannschaftenLaden before Vorwaehlen, ErsteMannschaft or GewaehlteMannschaft. After exec the
 * caller reads GewaehlteMannschaft and Spielname. OK is refused when both sides hold the same key.
 */
#include "formspielbearbeiten.h"

#include "dialograhmen.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"
#include "tdblookupcombobox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormSpielBearbeiten* FormSpielBearbeiten = nullptr;

namespace {

// The competition's teams with their clubs, lowest seed first. The seed is text: a
// whole number sorts by its value (so seed 10 follows seed 9), anything else after them.
const char* const MannschaftenSql =
    "select mannschaften_id, name, gesetzt, anzeigename, mannschaften.grafik "
    "from mannschaften join vereine on vereine.vereine_id = mannschaften.vereine_id "
    "where wettbewerb_id = :wettbewerb "
    "order by iif(trim(gesetzt) similar to '[0-9]{1,9}', cast(trim(gesetzt) as integer), null) nulls last, "
    "gesetzt, mannschaften_id";

} // namespace

TFormSpielBearbeiten::TFormSpielBearbeiten(QWidget* owner) : QDialog(owner)
{
    DialogRahmen(this, QStringLiteral("FormSpielBearbeiten"), 12);
    // No layout is used; every child gets its own setGeometry, and the fixed size fits them.
    setFixedSize(514, 335);

    const auto label = [this](const char* name, const QString& text, QRect g) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(g);
        return l;
    };
    // The colour is set for the active, inactive and disabled groups, so a control looks the same
    // in each state; autoFillBackground makes the background paint.
    const auto farbe = [](QWidget* w, QPalette::ColorRole rolle, const QColor& c) {
        QPalette p = w->palette();
        for (const auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(gruppe, rolle, c);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    };
    const auto liste = [&](const char* name, QRect g) {
        auto* b = new TDBLookupComboBox(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(g);
        farbe(b, QPalette::Base, QColor(0, 128, 128));
        farbe(b, QPalette::Button, QColor(0, 128, 128));
        farbe(b, QPalette::Text, Qt::white);
        farbe(b, QPalette::ButtonText, Qt::white);
        return b;
    };

    LMannschaft1 = label("LMannschaft1", QStringLiteral("Mannschaft 1:"), QRect(40, 40, 120, 22));
    DBLookupComboBoxMannschaft1 = liste("DBLookupComboBoxMannschaft1", QRect(170, 38, 300, 26));
    LMannschaft2 = label("LMannschaft2", QStringLiteral("Mannschaft 2:"), QRect(40, 100, 120, 22));
    DBLookupComboBoxMannschaft2 = liste("DBLookupComboBoxMannschaft2", QRect(170, 98, 300, 26));
    LSpielname = label("LSpielname", QStringLiteral("Spielname:"), QRect(40, 160, 120, 22));
    ESpielname = new QLineEdit(this);
    ESpielname->setObjectName(QStringLiteral("ESpielname"));
    ESpielname->setGeometry(170, 158, 300, 26);
    ESpielname->setMaxLength(40);
    // The name field's background takes the dialog's ToolTipBase colour.
    farbe(ESpielname, QPalette::Base, palette().color(QPalette::Active, QPalette::ToolTipBase));

    const auto knopf = [this](const char* name, const QString& text, int links) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(links, 270, 120, 27);
        // A focused button does not become the default, so Enter presses OK.
        b->setAutoDefault(false);
        return b;
    };
    BitBtnOK = knopf("BitBtnOK", QStringLiteral("OK"), 47);
    BitBtnAbbrechen = knopf("BitBtnAbbrechen", QStringLiteral("Abbrechen"), 197);
    BitBtnHilfe = knopf("BitBtnHilfe", QStringLiteral("&Hilfe"), 347);
    BitBtnOK->setDefault(true);
    // OK goes through okClick, which may refuse; Abbrechen closes at once with 2.
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { okClick(); });
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // Without the data module both queries stay null, and MannschaftenLaden then throws. Only the
    // first is checked there, because both are made together.
    if (DMTarvelSpiel) {
        IBQMannschaften1 = m_abfragen.Neu(DMTarvelSpiel->IBDBTarvel, MannschaftenSql);
        IBQMannschaften2 = m_abfragen.Neu(DMTarvelSpiel->IBDBTarvel, MannschaftenSql);
    }
}

TDBLookupComboBox* TFormSpielBearbeiten::liste(int seite) const
{
    // Any side other than 1 selects list 2.
    return seite == 1 ? DBLookupComboBoxMannschaft1 : DBLookupComboBoxMannschaft2;
}

void TFormSpielBearbeiten::MannschaftenLaden(const QString& wettbewerb)
{
    if (!IBQMannschaften1)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    // Example of the seed order: seeds "2", " 10", "A" and null come as "2", " 10" (trimmed to
    // 10), then the texts ordered by seed, then key. A seed of ten digits or more is not matched
    // by the pattern and sorts as text.
    for (int seite : {1, 2}) {
        TIBQuery& q = seite == 1 ? *IBQMannschaften1 : *IBQMannschaften2;
        q.Close();
        q.ParamText(QStringLiteral("wettbewerb"), wettbewerb);
        q.NeuOeffnen();
        // The key is cleared before the new list is set, so no choice from an earlier competition
        // survives.
        liste(seite)->SetKeyValue(QString());
        liste(seite)->SetzeListe(&q, QStringLiteral("MANNSCHAFTEN_ID"), QStringLiteral("NAME"));
    }
}

void TFormSpielBearbeiten::Vorwaehlen(int seite, const QString& mannschaftId)
{
    liste(seite)->SetKeyValue(mannschaftId);
}

QString TFormSpielBearbeiten::ErsteMannschaft(int seite, const QString& ausser) const
{
    const TDBLookupComboBox* b = liste(seite);
    // Example: entries with keys "7", "3", "9". With ausser "7" the result is "3", and with ausser
    // empty it is "7". A list whose only entry equals ausser gives an empty string.
    for (int i = 0; i < b->count(); ++i)
        if (const QString id = b->itemData(i).toString(); ausser.isEmpty() || id != ausser)
            return id;
    return QString();
}

void TFormSpielBearbeiten::okClick()
{
    // A team never plays against itself.
    const std::optional<TSpielMannschaft> m1 = GewaehlteMannschaft(1), m2 = GewaehlteMannschaft(2);
    // The check applies only when both sides hold a team; with one side empty the dialog still
    // closes with OK, and GewaehlteMannschaft returns nothing for that side.
    if (m1 && m2 && m1->Id == m2->Id) {
        TFormFehler::Zeigen(this, windowTitle() + QStringLiteral("   ---   Meldung"),
                            QStringLiteral("Eine Mannschaft kann nicht gegen sich selbst spielen!"));
        return;
    }
    done(mrOk);
}

std::optional<TSpielMannschaft> TFormSpielBearbeiten::GewaehlteMannschaft(int seite) const
{
    const TDBLookupComboBox* b = liste(seite);
    TIBQuery* q = b->ListSource();
    // No team is returned when the key is not an entry of the list, when the list has no query, or
    // when the key is not found in the query.
    if (!b->KeyInListe() || !q || !q->Locate(QStringLiteral("MANNSCHAFTEN_ID"), b->KeyValue()))
        return std::nullopt;
    const QString name = q->Text(QStringLiteral("NAME"));
    // NAME fills both the name and the display name.
    return TSpielMannschaft{q->Text(QStringLiteral("MANNSCHAFTEN_ID")), name, name};
}

QString TFormSpielBearbeiten::Spielname() const
{
    return ESpielname->text();
}

void TFormSpielBearbeiten::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    UeberBesitzerZentrieren(this);
    // The first team list gets the focus on every showing.
    DBLookupComboBoxMannschaft1->setFocus();
}
