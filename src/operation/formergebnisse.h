#pragma once
// Result entry: the final and half-time score, the two commissioners and the absence of
// the teams of one game, typed in by hand for games not played on the game screen or to
// correct them. The dialog opens on one game of the competition and walks to the
// previous and next game, storing the game shown before it moves.
//
// The caller sets Wettbew and Spiel, shows it modally and releases it. OK (1) means that
// the game shown last was stored; Abbrechen (2) stores nothing more (games stored on the
// way stay stored).
#include "datenbank.h"

#include <QDialog>
#include <QMap>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBLookupComboBox;

class TFormErgebnisse : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormErgebnisse(QWidget* owner = nullptr);

    QLabel* StSpielmannschaften;
    QCheckBox* CBNichtanwesend1;
    QCheckBox* CBNichtanwesend2;
    QLabel* StHalbzeit;
    QLineEdit* EHalbzeit1;
    QLineEdit* EHalbzeit2;
    QLabel* StEndstand;
    QLineEdit* EGesamt1;
    QLineEdit* EGesamt2;
    QLabel* LSpielleiter;
    TDBLookupComboBox* DBLookupComboBoxSpielleiter;
    QLabel* LSpielleiter2;
    TDBLookupComboBox* DBLookupComboBoxSpielleiter2;
    QToolButton* SBHoch;
    QToolButton* SBDown;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnAbbrechen;
    QPushButton* BitBtnHilfe;

    // Queries on the local database, each committed on its own.
    TIBQuery* IBQSpiele = nullptr;
    TIBQuery* IBQSpiel = nullptr;
    TIBQuery* IBQSpielleiter = nullptr;
    TIBQuery* IBQSpielleiter2 = nullptr;
    TIBQuery* IBQErgebnisEintragen = nullptr;

    // Set by the caller before showing: the competition and the game to open on.
    QString Wettbew;
    QString Spiel;

    // Loads the list and the game Spiel; runs once, when the dialog is first shown.
    void FormActivate();
    // Loads the game at the list's position into the controls.
    void Aktivieren();
    // Checks and stores the game shown; true when it was stored.
    bool ErgebnisEintragen();
    // Enables the arrows: there is a game before or after the one shown.
    void SetzeMenu();

    void BitBtnOKClick();
    void SBHochClick();
    void SBDownClick();
    // An absent box changed its state through the operator.
    void CBNichtanwesend1Click();
    void CBNichtanwesend2Click();

public slots:
    // Esc and the close box answer as the cancel button does.
    void reject() override { done(mrCancel); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void aufbauen();
    void meldung(const QString& text);
    void nichtanwesend(QCheckBox* box, QCheckBox* andere);
    void blaettern(int schritt);
    // Runs a handler as a control does: an error is shown, the rest of the action dropped.
    void sicher(const std::function<void()>& handler);

    bool m_aktiviert = false;
    TIBQueryListe m_abfragen;
    // A result whose commit's answer was lost and whose lookup the server did not answer:
    // its game and the values written. The same entry stored again is looked up first.
    struct TOffen {
        QString Spiel;
        QMap<QString, QString> Werte;
    };
    std::optional<TOffen> m_offen;
};

extern TFormErgebnisse* FormErgebnisse;
