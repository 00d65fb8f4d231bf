#pragma once
// The main window of TarvelSpiel: the stored match day (headline, games, commissioners)
// and every entry point of the program. Creating it makes the program single-instance,
// starts the database server and the audio system and places the controls by the
// screen width; its first activation runs the start-up sequence.
#include "datenbank.h"
#include "schreibpruefung.h"
#include "tscrolldbgrid.h"

#include <QMainWindow>
#include <QRect>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class TFormSpielen;
class TSpielVerwaltung;

// Placement of the controls by the screen width.
struct TPlatz {
    const char* Name;
    QRect Geometrie;
};
QVector<TPlatz> SteuerelementePlatzieren(int bildschirmbreite);

// What the main window asks of the operating system while it starts, and how the
// program ends at once. The program uses the real services; tests put their own in.
struct TStartDienste {
    std::function<bool(const QString& name)> EinzelInstanzSperren;
    std::function<bool(const QString& exe)> processExists;
    std::function<void(const QString& datei, const QString& parameter, const QString& ordner)> ExecuteFile;
    std::function<void(int ms)> Schlafen;
    std::function<bool()> AudioInitialisieren;
    std::function<int(QWidget* owner)> DownloadFenster;
    // Ends the process at once, without running anything further.
    std::function<void()> ProgrammBeenden;

    static TStartDienste Programm();
};

class TFormTarvelSpiel : public QMainWindow {
    Q_OBJECT
public:
    // The name of the single-instance lock, the same for every program folder.
    static constexpr const char* EinzelInstanzName = "TarvelSpiel.exe";

    explicit TFormTarvelSpiel(QWidget* parent = nullptr);
    TFormTarvelSpiel(const TStartDienste& dienste, QWidget* parent = nullptr);
    ~TFormTarvelSpiel() override;

    // Visible controls
    QLabel* STWettbewerb;
    QLabel* StDatum;
    QLabel* StOrt;
    TScrollDBGrid* DBGridSpiele;
    TScrollDBGrid* DBGridKommissaere;
    QLabel* LUploadAnzeige;
    QPushButton* BitBtnSpielen;
    QPushButton* BitBtnAnzeigeStarten;
    QPushButton* BitBtnAnzeigeBeenden;

    // Menus
    QMenuBar* MainMenu;
    QMenu* Spielen1;
    QAction* DownloadSpiele1;
    QAction* ErgebnissezuStaffelleiter1;
    QAction* Bemerkungen1;
    QAction* DatenLoeschen1;
    QAction* Beenden1;
    QMenu* Extras1;
    QAction* Optionen1;
    QAction* Fernwartung1;
    QMenu* Hilfe1;
    QAction* Info1;
    QMenu* PMSpiele;
    QAction* ErgebnisEintragen1;
    QAction* ErgebnisLoeschen1;
    QAction* SpielEinfuegen1;
    QAction* SpielAendern1;
    QAction* SpielLoeschen1;
    QMenu* PMSpielleiter;
    QAction* SpielleiterEinfuegen1;
    QAction* SpielleiterLoeschen1;

    // Database components, all on the data module's local connection. They exist from
    // the first use on, since the data module is created after this window.
    TIBQuery* IBQSoftwareversion = nullptr;
    TIBQuery* IBQSpieleNichtgespieltSetzen = nullptr;
    TIBQuery* IBQWettbewerb = nullptr;
    TIBQuery* IBQSpielListe = nullptr;
    TIBQuery* IBQSpieltage = nullptr;
    TIBQuery* IBQSpielleiter = nullptr;
    TIBQuery* IBQAustragungsort = nullptr;
    TIBQuery* IBQLiveUpload = nullptr;
    TIBQuery* IBQMannschaftenResetAktiv = nullptr;
    // Marks active, in one statement, every team that a game of the competition
    // (parameter Wettbewerb) names.
    TIBQuery* IBQMannschaftSetzeAktiv = nullptr;
    // Creates the components above once the data module exists.
    void DatenbankKomponentenAnlegen();

    void FormCreate();
    // The start-up sequence; runs once, at the first activation.
    void FormActivate();
    // Closes the local connection when the window is done with.
    void FormDeactivate();

    void HoleSpiele(const QString& Wettbewerb);
    // Every team inactive, then active the teams that the loaded game list names: a name
    // of the list counts when a team has exactly that name (letter case and blanks
    // included), and it marks every team the database finds under that name. Two
    // statements, whatever the number of games.
    void AktiviereMannschaften();
    void SetzeMenu();

    // "&Spielen" and double-clicks on the grids: opens the game screen for the current game.
    virtual void BitBtnSpielenClick();
    void BitBtnAnzeigeStartenClick();
    void BitBtnAnzeigeBeendenClick();
    void InfoClick();
    // "Daten Löschen", "Bemerkungen", "Fernwartung", "&Beenden" and the commissioner
    // grid's "Spielleiter &Einfügen" and "Spielleiter &Löschen".
    void DatenLoeschenClick();
    void BemerkungenClick();
    void FernwartungClick();
    void BeendenClick();
    void PMSpielleiterEinfuegenClick();
    void PMSpielleiterLoeschenClick();
    // "Ergebnisse zu Staffelleiter": the results upload for the stored competition.
    void UploadClick();
    // "Optionen": the options dialog; after OK the upload label from the stored row.
    void OptionenClick();
    // "Download Spiele": version check, refusal while a competition is stored, the download window.
    void DownloadClick();

    // The game grid's popup menu: result entry and reset, inserted games.
    void SpielErgebnisseClick();
    void SpielloeschenClick();
    void SpielEinfuegClick();
    void SpielAendernClick();
    void SpielLoeschClick();

    // After the database server was away: the competition, the game list (on the same
    // game) and the commissioners read again; what follows a download that the server's
    // absence cut short is done now, and a write whose outcome was not known is looked up
    // (its outcome on the status line). A failure of it opens no window.
    void NachWiederverbindung();

    // A write of a command whose commit's answer was lost, while the server does not answer
    // the lookup: looked up when it answers again, and before the command writes again.
    struct TOffen {
        QString Befehl;                       // the command's caption
        QString Schluessel;                   // what it wrote (a game's key; empty for all)
        std::function<bool()> Gespeichert;    // reads whether it is stored
        std::function<void(bool)> Geklaert;   // the window after the lookup (stored or not)
    };
    bool SchreibungOffen() const { return m_offen.has_value(); }
    // What follows a download is still to be done (the server did not answer).
    bool DownloadNacharbeitOffen() const { return m_downloadNacharbeit; }

    // The controls' placement for a screen of this width.
    void Platzieren(int bildschirmbreite);

    const TStartDienste& Dienste() const { return m_dienste; }
    bool StartAblaufGelaufen() const { return m_aktiviert; }

protected:
    // Sends the live document of the competition after a result changed.
    virtual void LiveStandPosten(const QString& wettbewerb);

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void aufbauen();
    void menuesAufbauen();
    void startAblauf();
    void startAblaufEinreihen();
    void bildschirmFuellen();
    bool lokaleVersionPruefen();
    bool entfernteVersionPruefen();
    void liveUploadFragen();
    void uploadAnzeigeSetzen(const QColor& farbe, const QString& text);
    void spielListeNeuLaden(const std::function<void()>& positionieren);
    void liveStandSenden();
    TSpielVerwaltung& spielVerwaltung();
    // What follows a download (or what may have been one): the competition read again, its
    // games, headline and commissioners with the live-upload question, the active teams and
    // the play button.
    void downloadNacharbeiten();
    // The open write of `befehl` for `schluessel` looked up, before the command writes it
    // again: Gespeichert or NichtGespeichert (also when none is open), Unbekannt while the
    // server does not answer.
    TGewissheit offenNachschlagen(const QString& befehl, const QString& schluessel);
    // After a write: true when it is stored. Otherwise the operator is told what is known
    // (caption `befehl`): that it is not stored, or that this is not known yet; then it is
    // looked up as `offen` says.
    bool gespeichert(TGewissheit stand, TOffen offen, const QString& nichtGespeichert, const QString& unbekannt);
    // A line of the status bar, for what comes to be known without a command.
    void standZeigen(const QString& text);

    TStartDienste m_dienste;
    bool m_aktiviert = false;
    bool m_eingereiht = false;
    bool m_downloadNacharbeit = false;
    // Runs NachWiederverbindung again once no other window is open over the main window.
    QTimer* m_spaeter = nullptr;
    std::optional<TOffen> m_offen;
    TIBQueryListe m_abfragen;
    std::unique_ptr<TSpielVerwaltung> m_spielVerwaltung;
};

extern TFormTarvelSpiel* FormTarvelSpiel;
