#pragma once
// The remarks of one match day (column bemerkungen of spieltage), which the results file
// carries to the league official. The caller sets Spieltag and shows the dialog modally;
// OK stores the text, "&Abbrechen" closes without storing. A match day that is not
// stored is never created: OK then stores nothing and says so. OK without a change
// writes nothing; a changed text keeps every character the operator did not edit as it
// was stored (line breaks and special blanks included).
#include "datenbank.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TTextAbbild;

class TFormBemerkungen : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    // The most characters the remarks can be given (a line break counts as it is stored);
    // a text stored longer loads whole and can only be shortened.
    static constexpr int MaxZeichen = 30000;

    explicit TFormBemerkungen(QWidget* owner = nullptr);

    QString Spieltag; // spieltage_id of the match day

    QLabel* LMemoText;
    QPlainTextEdit* MemoBemerkungen;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnAbbrechen;

    TIBQuery* IBQBemerkungen = nullptr;
    TIBQuery* IBUBemerkungen = nullptr;

    // Loads the remarks (once per showing).
    void FormActivate();
    // Stores them; closes with OK only when they are stored.
    void BitBtnOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TTextAbbild* m_abbild = nullptr;
    TIBQueryListe m_abfragen;
};

extern TFormBemerkungen* FormBemerkungen;
