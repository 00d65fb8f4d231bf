#pragma once
// The game screen's dialog of the game's officials: chief, two commissioners, a remark
// and the team with the kick-off right. The caller sets Wettbewerb and SpielId and shows
// it modally; OK writes the five values into the game's row and leaves the kick-off
// team in Anspielrecht. A failing write is shown and the dialog stays open, so that the
// caller never shows a kick-off team that was not stored.
#include "datenbank.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSchluesselAuswahl;

class TFormSpielleiter : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormSpielleiter(QWidget* owner = nullptr);

    QString Wettbewerb; // set by the caller; not read here
    QString SpielId;
    QString Anspielrecht; // after OK: the kick-off team's name, or empty

    QLabel* LChief;
    TSchluesselAuswahl* DBLookupComboBoxChief;
    QLabel* LSpielleiter;
    TSchluesselAuswahl* DBLookupComboBoxSpielleiter;
    QLabel* LSpielleiter2;
    TSchluesselAuswahl* DBLookupComboBoxSpielleiter2;
    QLabel* LVorkommnisse;
    QLineEdit* EVorkommnisse;
    QGroupBox* RGAnspielRecht;
    QRadioButton* Anspiel1;
    QRadioButton* Anspiel2;
    QButtonGroup* AnspielGruppe;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnAbbrechen;
    QPushButton* BitBtnHilfe;

    // Database components on the data module's local connection.
    TIBQuery* IBQSpiel = nullptr;
    TIBQuery* IBQChief = nullptr;
    TIBQuery* IBQSpielleiter = nullptr;
    TIBQuery* IBQSpielleiter2 = nullptr;
    TIBQuery* IBQSpielleiterEinfueg = nullptr;

    // Loads the game row and the three lists into the controls.
    void FormActivate();
    // Writes the values; closes with OK only when they are stored.
    void BitBtnOKClick();

    // Which choice of the kick-off right is selected: 0 none, 1 or 2.
    int AnspielWahl() const;
    void SetzeAnspielWahl(int wahl);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void datenbankKomponentenAnlegen();
    QString m_mannschaft1;
    QString m_mannschaft2;
    TIBQueryListe m_abfragen;
};

extern TFormSpielleiter* FormSpielleiter;
