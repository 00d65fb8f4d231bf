#pragma once
// The download window: the operator types the access code of a published match day; the
// window checks reachability and program version against the exchange database, fetches
// the one valid row of that code, saves its file as "download.xml" in the program folder,
// imports it and stores the program-state row. Modal result 1 after a completed download,
// 2 when cancelled; after every refusal the window stays open for another attempt.
//
// A match day is imported once. When the connection was lost while the import committed
// and the server has not answered since, whether it is stored is not known: the window
// says so and stays open, looks it up as soon as the server answers (and closes as after a
// download when it is stored), and another attempt looks it up first. Closed meanwhile,
// its modal result is mrUngewiss: the caller looks it up itself.
#include "datenbank.h"
#include "schreibpruefung.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace DownloadTexte {
// The exchange database did not let the program in.
inline const QString NichtErreichbar = QStringLiteral(
    "Die Austauschdatenbank ist nicht erreichbar. Der Download kann wiederholt werden, sobald sie wieder antwortet.");
} // namespace DownloadTexte

class TFormDownload : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    // Closed while whether the import is stored was not known yet.
    static constexpr int mrUngewiss = 3;

    // The queries run on the data module's remote connection, which must exist.
    explicit TFormDownload(QWidget* owner = nullptr);

    QLabel* LToken;
    QLineEdit* EToken;
    QPushButton* BitBtnDownLoad;
    QPushButton* BitBtnAbbrechen;
    // What is known of an import whose commit's answer was lost; empty otherwise.
    QLabel* LStand;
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
    // Looks up the import whose outcome was not known.
    TGewissheit ungewissPruefen();
    // The import is stored: the window closes as after a download.
    void abschliessen();

    // The competition name of an import whose outcome is not known yet.
    QString m_ungewiss;
};

// Opens the download window modally, owned by owner, and releases it afterwards.
// Returns the window's modal result (1 after a completed download).
int DownloadFensterOeffnen(QWidget* owner);
