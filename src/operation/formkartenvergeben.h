#pragma once
// The cards of one team in one game: for up to seven players (by full name) the yellow,
// yellow-red and red card, each with its reason and time. The dialog edits the team's
// rows of table kartevergeben, which the game screen created when it opened the game.
// OK stores every row in one transaction; Abbrechen and the close box store nothing.
//
// The game screen's card buttons run Vergeben: it creates the dialog, sets KartenMannschaft
// and Spielid, shows it modally, reads RoteKarteGesetzt and offers the ruling.
#include "datenbank.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpielAblauf;

class TFormKartenVergeben : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int Zeilen = 7;

    explicit TFormKartenVergeben(QWidget* owner = nullptr);
    ~TFormKartenVergeben() override;

    // --- Public fields ---
    QString KartenMannschaft;
    QString Spielid;
    bool RoteKarteGesetzt = false; // result: a red-card box is ticked in a stored row

    // --- Controls ---
    // One player row; the three kinds of card in the order yellow, yellow-red, red.
    struct TZeile {
        QLabel* DBTSpieler;
        std::array<QCheckBox*, 3> Karte;   // DBCBGelb<n>, DBCBGelbRot<n>, DBCBRot<n>
        std::array<QComboBox*, 3> Grund;   // DBLBGelb<n>, DBLBGelbRot<n>, DBLBRot<n>
        std::array<QLineEdit*, 3> Zeit;    // DBEZeitGelb<n>, DBEZeitGelbRot<n>, DBEZeitRot<n>
    };
    std::array<TZeile, Zeilen> Zeile;
    QLabel* DBTMannschaft;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnAbbrechen;
    QPushButton* BitBtnHilfe;

    // --- Database components on the data module's local connection ---
    TIBQuery* IBQSpiel = nullptr;
    TIBQuery* IBQPersonenSpiel = nullptr;
    TIBQuery* IBUKarten = nullptr;
    std::array<TIBQuery*, 3> IBQKartenGrund{}; // reasons of "gelb", "gelb-rot", "rot"
    TIBQuery* IBQPersonenMannschaft = nullptr;

    // The number of active players of KartenMannschaft (the caller asks before showing).
    int AktiveSpieler();
    // The message for a team without active players.
    static void KeineSportlerMelden(QWidget* owner);
    // The card button of one side of the running game: the cards of that side's team; a
    // red card offers the final score 5:0 (left) or 0:5 (right). The clock is not touched.
    static void Vergeben(QWidget* owner, TSpielAblauf& ablauf, bool links);

    // --- Handlers ---
    void FormActivate();
    // Stores the rows; a failure is shown and leaves the dialog open.
    void BitBtnOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // What a row held when it was read, and its values as the dialog shows them.
    struct TDaten {
        QString Id;
        std::array<QString, 9> Gelesen; // gelb, gelbrot, rot, three reasons, three times
        std::array<QString, 9> Gezeigt; // the same after empty flags became "0"
    };
    void aufbauen();
    void zeileZeigen(int n, bool sichtbar);
    std::array<QString, 9> werte(int n) const;

    std::array<TDaten, Zeilen> m_daten;
    int m_zeilen = 0;
    bool m_aktivierungAusstehend = false;
    TIBQueryListe m_abfragen;
};

extern TFormKartenVergeben* FormKartenVergeben;
