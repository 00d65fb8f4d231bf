#pragma once
// The download window: the operator types the access code of a published match day; the
// window checks reachability and program version against the exchange database, fetches
// the one valid row of that code, saves its file as "download.xml" in the program folder,
// imports it and stores the program-state row. Modal result 1 after a completed download,
// 2 when cancelled; after every refusal the window stays open for another attempt.
#include "datenbank.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormDownload : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    // The queries run on the data module's remote connection, which must exist.
    explicit TFormDownload(QWidget* owner = nullptr);

    QLabel* LToken;
    QLineEdit* EToken;
    QPushButton* BitBtnDownLoad;
    QPushButton* BitBtnAbbrechen;
    // The one valid row of the access code, and the program version the exchange allows.
    TIBQuery IBQWettbewerbExtern;
    TIBQuery IBQSoftwareVersionExtern;

    void FormCreate();
    void FormActivate();
    // Closes the remote connection; runs when the window closes.
    void FormDeactivate();
    // The download; a refusal shows its message and leaves the window open.
    void BitBtnDownLoadClick();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void herunterladen();
    void meldung(const QString& caption, const QString& text);
};

// Opens the download window modally, owned by owner, and releases it afterwards.
// Returns the window's modal result (1 after a completed download).
int DownloadFensterOeffnen(QWidget* owner);
