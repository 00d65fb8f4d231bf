#pragma once
// The yes/no dialog of TarvelSpiel. The caller creates it, sets the caption and the
// question in LLoeschAbfrage, shows it modally and reads the result: 6 for "&Ja", 7 for
// "&Nein" and for Esc, 2 when it is closed by its close box. "&Nein" has the focus, so
// Enter and Esc both answer no until the operator moves to "&Ja".
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

class TFormLoeschAbfrage : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrCancel = 2;
    static constexpr int mrYes = 6;
    static constexpr int mrNo = 7;

    explicit TFormLoeschAbfrage(QWidget* owner = nullptr);

    QFrame* Panel1;
    QLabel* Image1;
    QLabel* LLoeschAbfrage;
    QToolButton* SBTeamViewer;
    QPushButton* BitBtnJa;
    QPushButton* BitBtnNein;
    bool TeamViewer = false;

    // Top of the question for a text of this width in the measuring font: a question
    // that wraps to two lines starts a little higher.
    static int FrageOben(int textbreite);
    // Width of a question in the measuring font (Segoe UI 11 pt).
    static int TextBreite(const QString& text);

    // Asks one question; the usual call of the callers.
    static int Fragen(QWidget* owner, const QString& caption, const QString& frage);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

extern TFormLoeschAbfrage* FormLoeschAbfrage;
