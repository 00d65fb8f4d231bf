#pragma once
// The results upload: writes the local competition as an exchange file, validates it
// against the fetched schema and stores exactly the validated bytes, with the time of the
// upload, in the one row of the remote exchange database that belongs to the access code.
// The window stays open after every attempt; only "&Abbrechen" or the close box end it.
#include "datenbank.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace UploadTexte {
inline constexpr const char* Caption = "TarvelSpielErgebnisse Upload   ---   Meldung";
inline constexpr const char* KeinWettbewerb = "Kein Wettbewerb zum Hochladen der Ergebnisse/Protokolle gefunden!";
inline constexpr const char* CodeMehrmals = "Daten konnten NICHT hochgeladen werden: Code mehrmals vorhanden!";
inline constexpr const char* Abgelaufen = "Zeit zum Senden an Staffelleiter ist abgelaufen, Hochladen der "
                                          "Ergebnisse/Protokolle nicht mehr möglich!";
// Another user of the exchange database holds the row longer than the upload waits.
inline constexpr const char* Belegt = "Daten konnten NICHT hochgeladen werden: der Wettbewerb wird gerade an "
                                      "anderer Stelle bearbeitet. Bitte in einigen Sekunden erneut versuchen!";
} // namespace UploadTexte

class TFormUpload : public QDialog {
    Q_OBJECT
public:
    explicit TFormUpload(QWidget* owner = nullptr);

    // Public fields, set by the caller before showing the window.
    QString Wettbewerbsname; // shown in the question and the success message
    QString Wettbewerb;      // key of the competition handed to the export
    QString Spieltag;        // match day whose responsible person pre-fills EVerantwortlich
    // How long the write waits for the remote row while another transaction holds it.
    int SperrfristSekunden = 5;

    QLabel* LToken;
    QLineEdit* EToken;
    QLabel* LVerantwortlich;
    QLineEdit* EVerantwortlich;
    QPushButton* BitBtnUpload;
    QPushButton* BitBtnAbbrechen;

    void FormCreate();
    void FormActivate();
    void BitBtnUploadClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void hochladen();
    TIBQueryListe m_abfragen;
    TIBQuery* IBQVerantwortlich = nullptr;
};

extern TFormUpload* FormUpload;
