#pragma once
// The information window of both programs: program version, database server and the
// computer it runs on, for support on the phone. The host hands in its local connection
// (open), its program file and its product name; the caller creates the window, shows
// it modally and frees it.
#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class TIBDatabase;
class TIBQuery;

// The texts of the window, without any window.
namespace InfoText {
// Bytes as whole kilobytes, the fraction cut off: 1536 -> "1".
QString KB(qint64 bytes);
// The addresses in their order, separated by ", ".
QString Adressen(const QStringList& adressen);
// The folder of a program file without trailing delimiter, in lower case.
QString Ordner(const QString& programmDatei);
// The full path of a program file in lower case.
QString Modul(const QString& programmDatei);

QString ServerClientMapping(int dialekt, int seitengroesse);
QString Datenbank(const QString& version);
QString Speicher(qint64 bytes, const QString& servermodus, int odsMajor, int odsMinor);
QString Aufloesung(int breite, int hoehe, int dpi);
// The operating system and its version.
QString Betriebssystem();
} // namespace InfoText

// The statements the window runs on the host's connection.
namespace InfoAbfrage {
// Dialect, page size, on-disk structure and the database's memory use in bytes.
extern const char* const Datenbankinfo;
// Column Version: the engine version.
extern const char* const ServerVersion;
// Column rdb$config_value: the server mode. The engine keeps no readable configuration
// table, so the mode is told by what the server runs: only a Super server has the
// system attachments "Cache Writer" and "Garbage Collector"; attachments served by
// several server processes mean Classic; one shared process without them SuperClassic.
extern const char* const ServerMode;
} // namespace InfoAbfrage

class TFormInfo : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;

    TFormInfo(QWidget* owner, TIBDatabase& datenbank, const QString& programmDatei,
              const QString& produktName);
    ~TFormInfo() override;

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* LServerClientMapping;
    QLabel* LDatenbank;
    QLabel* LSpeicher;
    QLabel* LInstallationsordner;
    QLabel* LReportOrdner;
    QLabel* LWindows;
    QLabel* LWindowsAufloesung;
    QLabel* LIP;
    QLabel* LComputername;
    QLabel* LEigenerReportOrdner;
    QLabel* LModul;
    QLabel* Version;
    QPushButton* BitBtnAbbrechen;

    // Fills every label; a database error ends it where it stands (raised).
    void FormActivate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString GetLocalIPs() const;
    QString GetComputerName() const;

    TIBDatabase& m_db;
    QString m_programmDatei;
    bool m_aktiviert = false;
};

extern TFormInfo* FormInfo;
