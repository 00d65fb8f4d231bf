#pragma once
// The options dialog: the live-upload mode and the address of the web API that receives
// the live document, with a test of that address. The main window shows it modally; OK
// stores both into the program-state row, Abbrechen and the close box store nothing.
#include "livepost.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFormOptionen : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    // The length of the address column (tarvelspiel.apilink, and apilink of the exchange).
    static constexpr int ApiLinkLaenge = 250;

    explicit TFormOptionen(QWidget* owner = nullptr);

    QGroupBox* RGLiveUpload;
    QRadioButton* RBKeinUpload;
    QRadioButton* RBJedesSpiel;
    QRadioButton* RBJedesTor;
    QButtonGroup* RGLiveUploadItems; // ids 0, 1, 2: the stored mode
    QLabel* LAPILink;
    QLineEdit* EAPILink;
    QToolButton* SBAPITest;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnAbbrechen;
    QPushButton* BitBtnHilfe;

    // Set by the caller to the competition's key; not used here.
    QString Wettbewerb;
    // The API test's time-outs: connection 3000 ms, answer 5000 ms.
    TLiveZeiten TestZeiten{3000, 5000, {}};

    // The selected item's index (the upload mode), -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Loads the settings (once, when the dialog is first shown).
    void FormActivate();
    // Stores the settings; the dialog then closes with OK.
    void BitBtnOKClick();
    void SBAPITestClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_geladen = false;
    // The address as stored.
    QString m_apiLink;
    bool m_apiLinkNull = true;
};
