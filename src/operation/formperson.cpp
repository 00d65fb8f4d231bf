/*
 * Adds a referee by name and links them to a competition. The dialog's OK checks that a name was
 * typed and then hands both names and Wettbew to SpielleiterEinfuegen. It closes with mrOk only
 * when no TFehler escapes. SpielleiterEinfuegen does all its work on one transaction: it finds the
 * person by name and first name, or inserts one and finds it again. It then sets the referee flag
 * and adds the competition link unless one exists, and it commits last.
 */
#include "formperson.h"

#include "anwendung.h"
#include "datenbank.h"
#include "dialograhmen.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPerson* FormPerson = nullptr;

namespace {

// The first person of that surname and first name; empty when there is none. A first
// name that was never stored counts as the empty one.
QString personSuchen(TIBDatabase& db, const QString& name, const QString& vorname)
{
    // Name and first name are compared exactly, so case and inner blanks count; the caller trims
    // only the ends.
    TIBQuery q(db, QStringLiteral("select name, vorname, person_id from person "
                                  "where name = :Name and coalesce(vorname, '') = :Vorname"));
    q.ParamText(QStringLiteral("Name"), name);
    q.ParamText(QStringLiteral("Vorname"), vorname);
    q.Open();
    q.Last();
    q.First();
    return Feld(q, QStringLiteral("Person_Id"));
}

} // namespace

QString SpielleiterEinfuegen(TIBDatabase& db, const QString& name, const QString& vorname,
                             const QString& wettbewerb)
{
    // Lookup and insert use the same trimmed text, so " Meier " and "Meier" reach the same row.
    const QString n = name.trimmed();
    const QString v = vorname.trimmed();
    // Commit is called only at the end, after the link; any throw before it leaves without
    // committing.
    TDbTransaktion transaktion(db);

    QString person = personSuchen(db, n, v);
    if (!person.isEmpty()) {
        // A person already there keeps their row and only gets the flag, so this path never makes
        // a second person of that name.
        TIBQuery update(db, QStringLiteral("update person set istkampfrichter = '1' where person_id = :Person_Id"));
        update.ParamText(QStringLiteral("Person_Id"), person);
        update.ExecSQL();
    } else {
        TIBQuery neu(db, QStringLiteral("insert into person (Name, Vorname, istkampfrichter) "
                                        "values (:Name, :Vorname, '1')"));
        neu.ParamText(QStringLiteral("Name"), n);
        neu.ParamText(QStringLiteral("Vorname"), v);
        neu.ExecSQL();
        // Found again by its natural key.
        person = personSuchen(db, n, v);
        // The insert sets no person_id, so the key given by the database is read back by the same
        // search. An empty result means the new row could not be found.
        if (person.isEmpty())
            throw EDatenbankFehler(
                QStringLiteral("Die Person %1, %2 ist nach dem Einfügen nicht zu finden.").arg(n, v));
    }

    // Linked once: a person already on site for the competition is not listed twice.
    TIBQuery vorhanden(db, QStringLiteral("select count(*) from tarvelspiel_spielleiter "
                                          "where person_id = :Person_id and wettbewerb_id = :Wettbewerb_Id"));
    vorhanden.ParamText(QStringLiteral("Person_id"), person);
    vorhanden.ParamText(QStringLiteral("Wettbewerb_Id"), wettbewerb);
    vorhanden.Open();
    // QList::value gives a default value for a missing row or column, which counts as 0, so an
    // empty answer also leads to the link.
    if (vorhanden.Zeilen().value(0).value(0).toLongLong() == 0) {
        TIBQuery link(db, QStringLiteral("insert into tarvelspiel_spielleiter (Person_id, Wettbewerb_id, "
                                         "Kommissaer_id) values (:Person_id, :Wettbewerb_Id, '2')"));
        link.ParamText(QStringLiteral("Person_id"), person);
        link.ParamText(QStringLiteral("Wettbewerb_Id"), wettbewerb);
        link.ExecSQL();
    }
    transaktion.Commit();
    return person;
}

TFormPerson::TFormPerson(QWidget* owner) : QDialog(owner)
{
    DialogRahmen(this, QStringLiteral("FormPerson"), 15);
    setWindowTitle(QStringLiteral("Spielleiter Einfügen"));

    auto* haupt = new QVBoxLayout(this);
    auto* formular = new QFormLayout;
    haupt->addLayout(formular);
    const auto zeile = [this, formular](const char* labelName, const QString& text, const char* editName,
                                        QLineEdit*& edit) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        // Both fields are limited to MaxZeichen (30) characters.
        edit->setMaxLength(MaxZeichen);
        edit->setMinimumWidth(260);
        label->setBuddy(edit);
        formular->addRow(label, edit);
        return label;
    };
    // zeile creates the edit through its reference argument and returns the label.
    LName = zeile("LName", QStringLiteral("Name:"), "EditName", EditName);
    LVorname = zeile("LVorname", QStringLiteral("Vorname:"), "EditVorname", EditVorname);

    DialogKnoepfeVerbinden(this, haupt);
}

void TFormPerson::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    UeberBesitzerZentrieren(this);
    // The name field gets the focus on every showing.
    FormActivate();
}

void TFormPerson::FormActivate()
{
    EditName->setFocus();
}

void TFormPerson::BitBtnOKClick()
{
    // A name of blanks only is refused and the dialog stays open; the first name may stay empty.
    if (EditName->text().trimmed().isEmpty()) {
        TFormFehler::Zeigen(this, QStringLiteral("Spielleiter Einfügen   ---   Meldung"),
                            QStringLiteral("Bitte den Namen des Spielleiters eingeben!"));
        EditName->setFocus();
        return;
    }
    try {
        // A missing data module is raised as a TFehler, so it is reported by the same handler as a
        // database error.
        if (!DMTarvelSpiel)
            throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
        // The untrimmed texts are passed because SpielleiterEinfuegen trims them itself; the
        // returned key is not used here.
        SpielleiterEinfuegen(DMTarvelSpiel->IBDBTarvel, EditName->text(), EditVorname->text(), Wettbew);
    } catch (const TFehler& f) {
        // Nothing is stored; the dialog stays open with what was typed.
        TAnwendung::FehlerZeigen(f, QStringLiteral("Der Spielleiter wurde nicht gespeichert."));
        return;
    }
    done(mrOk);
}
