#pragma once
// The small modal dialog of the game screen that sets one of its three clocks (remaining
// playing time, injury time, break time) while the clocks stand. The caller sets the
// caption and the two positions, shows it modally and, on OK, takes the positions back.
// Nothing is accepted above the competition's length of a half (S minutes, 0 seconds),
// nor a number the up-down controls cannot take.
#include "spielablauf.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormspielkorrekturen : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    // An up-down control attached to an edit: its position follows the edit's number
    // (held within its range), its arrows and the arrow keys step that number. OK
    // refuses a number outside the range, so the position never differs from it.
    class TUpDown : public QWidget {
    public:
        TUpDown(QLineEdit* associate, QWidget* eltern);
        int Min() const { return m_min; }
        int Max() const { return m_max; }
        // A new maximum holds the position, not the edit's text.
        void SetMax(int max);
        void SetMin(int min);
        int Position() const;
        // Sets the position and writes it into the edit.
        void SetPosition(int position);
        void Schritt(int richtung);
        QToolButton* Hoch;
        QToolButton* Runter;

    protected:
        bool eventFilter(QObject* o, QEvent* e) override;

    private:
        int begrenzt(long long wert) const;
        QLineEdit* m_edit;
        int m_min = 0;
        int m_max = 100;
        int m_position = 0;
    };

    explicit TFormspielkorrekturen(QWidget* owner = nullptr);

    QLabel* LMinuten;
    QLineEdit* EMinuten;
    TUpDown* UpDownMinuten;
    QLabel* LSekunden;
    QLineEdit* ESekunden;
    TUpDown* UpDownSekunden;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnAbbrechen;
    QPushButton* BitBtnHilfe;

    // Activation: the minutes' maximum becomes the length of a half.
    void FormActivate();
    // The check of OK; closes the dialog with OK only when the value fits.
    void BitBtnOKClick();

    // The length of a half that FormActivate read.
    int Spielzeit() const { return m_spielzeit; }

    // The whole command: shows the dialog with the value of the running game's clock
    // `uhr`; on OK that clock takes the new value and the result is true.
    static bool Korrigieren(QWidget* owner, const QString& caption, TSpielAblauf& ablauf, TSpielAblauf::TUhr uhr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    int m_spielzeit = 0;
};

extern TFormspielkorrekturen* Formspielkorrekturen;
