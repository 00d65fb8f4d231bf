#pragma once
// The holder window of the competition exchange: callers create it for one call of
// WettbewerbImport or WettbewerbExport and release it afterwards; it is never shown, so
// its own controls have no effect in the running system. The import's work is done by
// TWettbewerbImport (src/exchange); this window shows the cursor and the messages.
#include "wettbewerbimport.h"

#include <QString>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class TIBDatabase;

class TFormWettbewerbImport : public QWidget {
    Q_OBJECT
public:
    explicit TFormWettbewerbImport(QWidget* owner = nullptr);

    // Public fields.
    QString WettbewerbNeu;     // not used
    QString AustragungsortNeu; // not used
    QString Wettbewerb;        // key of the competition to export; set by the caller
    QString Verantwortlich;    // responsible person written into the exported file

    // The local database the window works on; DMTarvelSpiel's IBDBTarvel when not set.
    TIBDatabase* Datenbank = nullptr;
    // Further writes of the caller that belong to the imported competition: run on the
    // same connection in the import's transaction, before it is committed and before the
    // outcome is reported (see TWettbewerbImport::Abschluss).
    std::function<void()> Abschluss;

    // Reads the exchange file Dateiname into the local database under the name
    // Wettbewerbsname, all or nothing, unless a competition of that name is stored. With
    // Meldungsfenster it reports the outcome in the message dialog (success, refusal or
    // error). Returns whether the competition is stored now; Ergebnis tells more.
    bool WettbewerbImport(const QString& Dateiname, const QString& Wettbewerbsname, bool Meldungsfenster);
    // The outcome of the last WettbewerbImport.
    TImportErgebnis Ergebnis;
    // Writes the competition Wettbewerb as an exchange file Dateiname.
    void WettbewerbExport(const QString& Dateiname, bool Meldungsfenster);

    // Controls (never displayed).
    QLabel* LDateiname;
    QLineEdit* EDateiname;
    QPushButton* BitBtnOpen;
    QLabel* LWettbewerbsname;
    QLineEdit* EWettbewerbsname;
    QGroupBox* RGImport;
    QRadioButton* RGImportJa;
    QRadioButton* RGImportNein;
    QPushButton* BitBtnImportieren;
    QPushButton* BitBtnAbbrechen;
    QStatusBar* StatusBar;
    // The open dialog's file name (nothing executes the dialog).
    QString OpenDialogImportFileName;

public slots:
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void BitBtnOpenClick();
    void BitBtnImportierenClick();

private:
    TIBDatabase* datenbank() const;
};

extern TFormWettbewerbImport* FormWettbewerbImport;
