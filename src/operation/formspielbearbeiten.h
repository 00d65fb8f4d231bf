#pragma once
// The dialog that inserts a game or changes an inserted one: the two teams, chosen from
// the competition's teams in seed order, and the game's name. The caller sets the
// caption, loads the team lists, preselects and shows it modally; OK (1) or Abbrechen
// (2) close it, and the caller reads the chosen teams afterwards. Teams are chosen by
// key, so two teams of one name stay apart. OK with one team on both sides is refused
// with a message, and the dialog stays open.
#include "datenbank.h"
#include "spielverwaltung.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TDBLookupComboBox;

class TFormSpielBearbeiten : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormSpielBearbeiten(QWidget* owner = nullptr);

    QLabel* LMannschaft1;
    TDBLookupComboBox* DBLookupComboBoxMannschaft1;
    QLabel* LMannschaft2;
    TDBLookupComboBox* DBLookupComboBoxMannschaft2;
    QLabel* LSpielname;
    QLineEdit* ESpielname;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnAbbrechen;
    QPushButton* BitBtnHilfe;

    TIBQuery* IBQMannschaften1 = nullptr;
    TIBQuery* IBQMannschaften2 = nullptr;

    // Both team lists anew: the teams of the competition, lowest seed first.
    void MannschaftenLaden(const QString& wettbewerb);
    // Preselects a team in a list by its key (1 or 2); a key not in the list selects nothing.
    void Vorwaehlen(int seite, const QString& mannschaftId);
    // The key of the list's first team (lowest seed) other than `ausser`, empty when the
    // list holds none.
    QString ErsteMannschaft(int seite, const QString& ausser = QString()) const;
    // The team a list stands on after the dialog: its key, name and, as display name,
    // its name; nothing when no team is selected.
    std::optional<TSpielMannschaft> GewaehlteMannschaft(int seite) const;
    QString Spielname() const;

public slots:
    // Esc and the close box answer as the cancel button does.
    void reject() override { done(mrCancel); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    TDBLookupComboBox* liste(int seite) const;
    void okClick();
    TIBQueryListe m_abfragen;
};

extern TFormSpielBearbeiten* FormSpielBearbeiten;
