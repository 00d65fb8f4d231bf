#pragma once
// The modal message dialog of both programs. The caller creates it, sets the caption and
// LFehler's text, optionally turns the button into an OK button, shows it modally and
// frees it; no caller looks at the result.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The frame both modal message windows share: fixed size, only a close box, and a
// lowered panel with the warning icon, the bold message label and the hidden
// remote-support button.
struct TMeldungsRahmen {
    QFrame* Panel1;
    QLabel* Image1;
    QLabel* Text;
    QToolButton* SBTeamViewer;
};
TMeldungsRahmen MeldungsRahmenAnlegen(QDialog* dialog, const QString& name, const QString& caption, QSize groesse,
                                      const QString& textName, QRect textGeometrie, const QString& fernwartung);
// Width of a text in the font the dialogs measure with (Segoe UI, 11 pt).
int MessBreite(const QString& text);
// Centres a dialog over its owner's window.
void UeberBesitzerZentrieren(QDialog* dialog);

class TFormFehler : public QDialog {
    Q_OBJECT
public:
    // Modal results of the button kinds.
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    enum class Variante { TarvelSpiel, Glimmtafel };
    explicit TFormFehler(QWidget* owner = nullptr, Variante variante = Variante::TarvelSpiel);

    QFrame* Panel1;
    QLabel* Image1;
    QLabel* LFehler;
    QToolButton* SBTeamViewer;
    QPushButton* BitBtnAbbrechen;
    bool TeamViewer = false;

    // Turns BitBtnAbbrechen into an OK button: caption "OK", modal result 1, default button.
    void SetzeOkKnopf();
    bool IstOkKnopf() const { return m_ergebnis == mrOk; }

    // Shows a message with caption and text; the usual one-line call of the callers.
    static int Zeigen(QWidget* owner, const QString& caption, const QString& text, bool okKnopf = false);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Variante m_variante;
    int m_ergebnis = mrCancel;
};

extern TFormFehler* FormFehler;
