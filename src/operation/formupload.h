#pragma once
// The results upload: writes the local competition as an exchange file, validates it
// against the fetched schema and stores exactly the validated bytes, with the time of the
// upload, in the one row of the remote exchange database that belongs to the access code.
// The window stays open after every attempt; only "&Abbrechen" or the close box end it.
#include "datenbank.h"

#include <QDateTime>
#include <QDialog>
#include <QMap>
#include <QVariant>

#include <functional>
#include <optional>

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
inline constexpr const char* Belegt = "Daten konnten NICHT hochgeladen werden: der Wettbewerb wird gerade anderswo "
                                      "bearbeitet. Bitte gleich erneut versuchen!";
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
    // The write of the remote row (see MitSperrfristAusfuehren); tests put their own in.
    std::function<int(TIBDatabase& db, int sperrfristSekunden, const QString& sql,
                      const QMap<QString, QVariant>& parameter, const std::function<bool(int)>& annehmen)>
        Schreiben;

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
    // Whether the remote row of `token` holds the file `daten` with the time `zeit`.
    // EVerbindungVerloren while the exchange does not answer.
    static bool hochgeladen(const QString& token, const QByteArray& daten, const QDateTime& zeit);
    TIBQueryListe m_abfragen;
    TIBQuery* IBQVerantwortlich = nullptr;
    // An upload whose commit's answer was lost and whose lookup the exchange did not answer:
    // the same file sent again is looked up first.
    struct TOffen {
        QString Token;
        QByteArray Daten;
        QDateTime Zeit;
    };
    std::optional<TOffen> m_offen;
};

extern TFormUpload* FormUpload;
