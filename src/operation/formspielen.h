#pragma once
// The game screen of TarvelSpiel: one game of the match day, played by the scorer. It
// shows the two teams, the score, the half and three countdown clocks (game, injury,
// break). The game itself, with its score, clocks, statements and the display channel
// that the scoreboard reads, is the window-free TSpielAblauf; this screen draws it and
// turns the operator's keys, buttons and menu entries into its commands.
//
// The main window creates it, sets Wettbew, Spiel and Bereitsgespielt and shows it
// modally; showing runs the opening sequence (FormActivate), OK or Abbrechen close it
// (FormClose), and destruction stops its timer.
#include "audio.h"
#include "datenbank.h"
#include "spielablauf.h"

#include <QByteArray>
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class TMyThreadTimer;

// The game screen's calls into the audio system (end-of-time sound, volume step). The
// program uses the audio module; tests put their own in.
struct TTonDienste {
    std::function<Audio::Stream(const QByteArray& wav)> StreamErzeugen;
    std::function<bool(Audio::Stream, uint64_t position)> PositionSetzen;
    std::function<bool(Audio::Stream, bool vonVorn)> Abspielen;
    std::function<void(Audio::Stream)> StreamFreigeben;
    std::function<float()> Lautstaerke;
    std::function<bool(float)> LautstaerkeSetzen;

    static TTonDienste Programm();
};
extern TTonDienste SpielTon;

class TFormSpielen : public QDialog {
    Q_OBJECT
    // The running game this screen shows; first, so that the fields below can name its parts.
    std::unique_ptr<TSpielAblauf> m_ablauf;

public:
    // Modal results of the game screen.
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    // Interval of the clock timer.
    static constexpr uint32_t TaktMs = 300;

    explicit TFormSpielen(QWidget* owner = nullptr);
    ~TFormSpielen() override; // FormDestroy

    // --- Controls ---
    QToolBar* ToolBar1;
    QToolButton* SBSpielprotokollinformationen;
    QToolButton* SBKartenvergebenLinks;
    QToolButton* SBToorLinks;
    QToolButton* SBHalzeitWechseln;
    QToolButton* SBToorRechts;
    QToolButton* SBKartenvergebenrechts;
    QToolButton* SBVierMeter;

    QLabel* STMannschaftLinks;
    QLabel* StaticText1; // "-"
    QLabel* STMannschaftrechts;
    QLabel* STSpielstandlinks;
    QLabel* StaticText2; // ":"
    QLabel* STSpielstandrechts;
    QLabel* StaticText4; // " Restspielzeit"
    QLabel* STSpielzeit;
    QLabel* STHalbzeit;
    QLabel* StaticText3; // ". Hälfte"
    QLabel* StaticText6; // "VL-Zeit"
    QLabel* STVLZeitrechts;
    QLabel* StaticText5; // "Halbzeit"
    QLabel* STPausenZeit;
    QLabel* StAnspiel;

    // The clock buttons: one group, exactly one pressed.
    QToolButton* SBStarten;
    QToolButton* SBAnhalten;
    QToolButton* SBVLZeitrechts;
    QToolButton* SBHalbzeit;
    QButtonGroup* Uhrknoepfe;

    QPushButton* BitBtnOK;
    QPushButton* BitBtnAbbrechen;
    QPushButton* BitBtnHilfe;

    // The live upload's status line at the bottom: the text of the last failed post until
    // the next successful one. It never takes the focus and never moves the other controls.
    QLabel* StLiveMeldung;

    // The popup menu (the window's, so its shortcuts work while the screen is active).
    QMenu* PMSpiel;
    QAction* SpielprotokollDruck;
    QAction* N2HalbzeitSetzen1;
    QAction* Verlaengerung;
    QAction* TorLinks;
    QAction* TorRechts;
    QAction* N4MeterSchiessen1;
    QAction* TorLinksZurueck;
    QAction* TorRechtsZurueck;
    QAction* Anhalten;
    QAction* Starten;
    QAction* Halbzeit;
    QAction* HalbzeitEnde;
    QAction* VerletzungRechts;
    QAction* Restspielzeit;
    QAction* VLZeitrechts;
    QAction* Pausenzeit;
    QAction* Seite;
    QAction* PMDiashow;
    QAction* TabelleAnzeigen;
    QAction* SpielAnzeigen;

    // --- Database components: the running game's display-row and score statements (the
    // measurements take their text); the others are reached through Ablauf() ---
    TIBQuery*& IBQAnzeigeTore;
    TIBQuery*& IBQAnzeigeToreLoeschen;
    TIBQuery*& IBQToreUpdate;
    // Creates the components once the data module exists.
    void DatenbankKomponentenAnlegen();

    // --- Public fields: the running game's, by their names on this screen ---
    int& TLinks;
    int& TRechts;
    bool& SeitenTausch;
    int& MVLRechts;
    int& SVLRechts;
    int& MPausenZeit;
    int& SPausenZeit;
    QString& Wettbew;
    int& Verletzungszeit;
    QString& Spiel;
    bool& Bereitsgespielt;
    QString& Tore1Alt;
    QString& Tore2Alt;
    QString& BerichtDrucken;

    // The running game: the dialogs of the screen work on it.
    TSpielAblauf& Ablauf() { return *m_ablauf; }

    // --- Life cycle ---
    // The opening sequence; runs once per showing of the window (also callable directly).
    // An error ends it where it stands and is shown; the window stays usable.
    void FormActivate();
    // Closing: the area's scoreboard row goes, SPIELENDE1 runs, the sound's copy is released.
    void FormClose();
    // The modal result the buttons' handlers leave (0: the screen stays open).
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int ergebnis) { m_modalResult = ergebnis; }

    // --- Display channel ---
    void SetzeAnzeigeKomplett(bool AnzeigeEvent);
    void SetzeSpielStart();
    virtual void XMLLiveStandard();

    // --- Command handlers (bound to the controls; tests call them directly) ---
    void SpielprotokollDruckClick();
    void SBHalbzeitWechselnClick();
    void VerlaengerungClick();
    void TorLinksClick();
    void TorRechtsClick();
    void SBVierMeterClick();
    void TorLinksZurueckClick();
    void TorRechtsZurueckClick();
    void AnhaltenClick();
    void StartenClick();
    void SBHalbzeitClick();
    void HalbzeitEndeClick();
    void VerletzungRechtsClick();
    void RestspielzeitClick();
    void VLZeitClick();
    void PausenzeitClick();
    void SeiteClick();
    void TabelleAnzeigenClick();
    void SpielAnzeigenClick();
    void SBStartenClick();
    void SBAnhaltenClick();
    void MHalbzeitClick();
    void SBSpielprotokollinformationenClick();
    void SBKartenvergebenLinksClick();
    void SBKartenvergebenrechtsClick();
    void BitBtnOKClick();
    void BitBtnAbbrechenClick();

    // The timer's tick handler: counts down the clock whose button is pressed.
    void TimerEvent();

    // For tests and measurements: the running countdown and the clock timer.
    uint32_t LaufStartzeit() const { return m_ablauf->Startzeit; }
    uint32_t LaufLaenge() const { return m_ablauf->Radballzeit; }
    TMyThreadTimer* UhrTimer() const { return Timer; }
    Audio::Stream Ton() const { return SoundStream; }
    const QByteArray& TonKopie() const { return ZeitStream; }

public slots:
    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Runs SetzeMenue when it goes out of scope, also when a statement failed.
    struct MenueNachher {
        TFormSpielen* Form;
        ~MenueNachher() { Form->SetzeMenue(); }
    };
    void aufbauen();
    void menueAufbauen();
    void FormCreate();
    void oeffnen();
    // Runs a handler as a control does: an error is shown, the rest of the action dropped.
    void sicher(const std::function<void()>& handler);
    // A button's click: the button's own modal result first, then the handler; the
    // screen closes when a modal result remains.
    void knopf(int knopfErgebnis, void (TFormSpielen::*handler)());
    void meldung(const QString& caption, const QString& text);
    // The status line tells that the database server does not answer (or `text`), or no
    // longer does.
    void datenbankMeldung(bool gestoert, const QString& text = {});
    void zeitMeldung();
    // Shows why no correction is possible while a clock runs; true when all clocks stand.
    bool korrekturErlaubt();
    // Opens the correction dialog for `uhr` when all clocks stand; true when it was corrected.
    bool korrigieren(const QString& caption, TSpielAblauf::TUhr uhr);
    bool uhrLaeuft() const;
    QString liveUpload() const;
    int spielzeit() const;
    void torGezaehlt();
    // A goal key of the screen: one goal more for a side, or one less (zurueck); with the
    // goal-scorer log the dialog opens instead.
    void torTaste(bool links, bool zurueck);
    // Whether the game was loaded; otherwise tells the operator to close the screen with
    // Abbrechen and open the game again.
    bool spielGeladen();
    // A command of the game (key, menu entry, button of the screen): refused on a screen
    // whose game is not loaded.
    void befehl(void (TFormSpielen::*handler)());
    // The status line's note of a goal whose scorer was not logged (empty: none).
    void torHinweis(const QString& text);
    // Draws the parts of the running game that changed (TSpielAblauf::TTeil flags).
    void zeichnen(int teile);
    QToolButton* uhrKnopf(TSpielAblauf::TUhr uhr) const;

    // Clocks
    void UhrStarten();
    void UhrAnhalten();
    void UhrTakt();
    // The volume step: the output volume saved in LautStaerke, raised to full and set back.
    void lautstaerkeSchritt();
    void SetzeMenue();

    // Live upload (tests and measurements put their own in) and the goal-scorer log.
    virtual void SetzeBlitzdaten(bool Aktuell);
    void SchreibeAPI(const QString& Url, const QString& St);
    // The post of OK and Abbrechen: its outcome comes when the screen has closed.
    void abschlussPosten();
    void liveSitzungBeginnen();
    void liveSitzungEnden();
    // What follows a stored result (OK) or a game row put back (Abbrechen): the live post.
    void nachOk();
    void nachAbbrechen();
    // The write of OK or Abbrechen whose commit's answer was lost was looked up: stored, the
    // screen closes as the scorer asked (when nothing was opened over it and the game stands
    // as it did); not stored, it stays. The status line says which; no window opens.
    void ergebnisGeklaert(TSpielAblauf::TErgebnisArt art, bool gespeichert);
    virtual void ToreProtokollieren(bool VierMeter, const QString& Spielseite);
    void SpielProtokollDrucken();

    TMyThreadTimer* Timer = nullptr;
    QByteArray ZeitStream;
    Audio::Stream SoundStream = 0;

    int m_modalResult = mrNone;
    bool m_oeffnenAusstehend = false;
    bool m_spielOffen = false; // opened and not yet closed: no further show opens it again
    int m_liveSitzung = 0;     // while open: where the live posts' outcomes are shown
    bool m_liveAbschluss = false;
    QString m_datenbankZeile; // what the status line says of the database, while it does
    QString m_torHinweis;     // a goal whose scorer was not logged, until the next goal key
    bool m_protokollNichtGeoeffnet = false; // the log could not open for the last goal key
};

// The game screen the main window has created.
extern TFormSpielen* FormSpielen;
// The output volume saved by the volume step, and whether that step was done since the
// last start by the start button; both live as long as the program.
extern float LautStaerke;
extern bool SoundGesetzt;
