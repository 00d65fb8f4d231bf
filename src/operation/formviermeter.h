#pragma once
// The 4 m shoot-out and goal-scorer log of the game screen. In shoot-out mode the
// operator records every shot of the four players as hit or miss; in log mode each goal
// of the goal keys is recorded against the player who scored it. Both keep their entries
// in table viermeter of the game, numbered 1 to N in one list. A hit or a score key of
// this dialog counts the goal in the running game (whose score the screen and this
// dialog both show) and rewrites the scoreboard row at once (TOR1).
//
// While the database server does not answer, the dialog names the players it read last
// for the game (kept in the running game), and an entry waits with the game's other writes
// left out: the catch-up writes it, numbered after the entries stored by then. The list
// meanwhile shows what it last read.
//
// The game screen creates it (as its owner), hands it the running game, sets the public
// fields and the mode, shows it modally and frees it.
#include "datenbank.h"
#include "spielablauf.h"

#include <QDialog>

#include <QVector>

#include <functional>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TScrollDBGrid;

class TFormVierMeter : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;

    explicit TFormVierMeter(QWidget* owner = nullptr);
    ~TFormVierMeter() override;

    // --- Public fields ---
    QString SpielseiteVierMeter; // the goal key's side; not read here
    QString Spiel;
    QString MannschaftLinks;
    QString MannschaftRechts;
    QString Spieler1Links;
    QString Spieler2Links;
    QString Spieler1Rechts;
    QString Spieler2Rechts;
    QString VierMeterSchiessen; // "ja": shoot-out, "nein": goal-scorer log
    QString ZeitTor;            // minute of play of every entry of this use
    // Set when the dialog closed at once because the database did not answer at its
    // opening and no players of the game were ever read (the engine's text): it had no
    // players to name.
    QString DatenbankFort;
    QString Wettb;              // not read here

    // --- Controls ---
    QLabel* STMannschaftlinks;
    QLabel* STMannschaftrechts;
    QLabel* STSpielstandlinks;
    QLabel* STSpielstandrechts;
    QLabel* StMannschaftLinks2;
    QLabel* StMannschaftRechts2;
    QLabel* STSpieler1MannschaftLinks;
    QLabel* STSpieler2MannschaftLinks;
    QLabel* STSpieler1MannschaftRechts;
    QLabel* STSpieler2MannschaftRechts;
    QToolButton* SBTreffer1Links;
    QToolButton* SBDaneben1Links;
    QToolButton* SBTreffer2Links;
    QToolButton* SBDaneben2Links;
    QToolButton* SBTreffer1Rechts;
    QToolButton* SBDaneben1Rechts;
    QToolButton* SBTreffer2Rechts;
    QToolButton* SBDaneben2Rechts;
    QButtonGroup* Schussknoepfe; // the last one clicked stays pressed; a second click releases it
    TScrollDBGrid* DBGridVierMeter;
    QToolButton* SBHoch;
    QToolButton* SBDown;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnHilfe;

    QMenu* PMVierMeter;
    QAction* Torlinks;
    QAction* Torrechts;
    QAction* TorLinkszurueck;
    QAction* Torrechtszurueck;
    QMenu* PMSpieler;
    QAction* TorAendern;
    QAction* VierMeterLoeschen;

    // --- Database components on the data module's local connection ---
    TIBQuery* IBQVierMeter = nullptr;
    TIBQuery* IBQVierMeterEinfueg = nullptr;
    TIBQuery* IBUVierMeterAendern = nullptr;
    TIBQuery* IBUVierMeterLoeschen = nullptr;
    TIBQuery* IBQSpielerM1 = nullptr;
    TIBQuery* IBQSpielerM2 = nullptr;

    // The running game whose goals this dialog counts; its names and score are shown. Set
    // once, before the dialog is shown; a shot or score key without it is an error.
    void SpielSetzen(TSpielAblauf& ablauf);

    // Caption and buttons of one use: shoot-out (all eight buttons) or goal-scorer log
    // (no miss button; the hit buttons of the goal key's side, all four for an empty side).
    void ModusSetzen(bool VierMeter, const QString& Spielseite, const QString& spielNr, const QString& mannschaft1,
                     const QString& mannschaft2);

    // --- Handlers (bound to the controls; tests call them directly) ---
    void FormActivate();
    void SBTreffer1LinksClick();
    void SBTreffer2LinksClick();
    void SBTreffer1RechtsClick();
    void SBTreffer2RechtsClick();
    void SBDaneben1LinksClick();
    void SBDaneben2LinksClick();
    void SBDaneben1RechtsClick();
    void SBDaneben2RechtsClick();
    void SBHochClick();
    void SBDownClick();
    void VierMeterLoeschenClick();
    void TorlinksClick();
    void TorrechtsClick();
    void TorLinkszurueckClick();
    void TorrechtszurueckClick();

public slots:
    // Esc and closing the window end the dialog as OK does (there is no cancel: what was
    // recorded is counted in the running game already).
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    enum class Reihe { Links1, Links2, Rechts1, Rechts2 };
    void aufbauen();
    void sicher(const std::function<void()>& handler);
    TSpielAblauf& ablauf();
    void zeichnen(int teile);
    void HoleVierMeter();
    // Reads the game's stored entries into q (the list or m_nummern) and numbers them 1 to
    // N in their order, inside the caller's transaction; only rows whose number changes are
    // written. Returns N.
    int nummerieren(TIBQuery& q);
    // The list read anew from what is stored, and shown on its first row.
    void listeLesen();
    // The list's rows as read shown, on its first row.
    void listeZeigen();
    // Runs `arbeit` in one transaction. The rows the list reads in it are shown by the
    // caller once it committed; a change that fails leaves the list showing what it did.
    void inEinerTransaktion(const std::function<void()>& arbeit);
    // The first two players of a team's roster by name (a roster of one twice, an empty
    // one none).
    QVector<TSchuetze> spielerLesen(TIBQuery& q, const QString& mannschaft);
    void spielerZeigen(const QVector<TSchuetze>& schuetzen, QLabel* name1, QString& spieler1, QLabel* name2,
                       QString& spieler2);
    // The players the running game kept from an earlier reading; false when a team's were
    // never read.
    bool gemerkteSpielerZeigen();
    // An entry stored, or left out for the catch-up when the server does not answer.
    void eintragen(TProtokollEintrag eintrag);
    void schuss(Reihe reihe, bool treffer);
    void torTaste(bool links, int schritt);
    // Swaps the current entry's number with that of the row `schritt` (-1 or 1) away.
    void tauschen(int schritt);
    void knoepfeOhneSpieler();

    bool m_aktivierungAusstehend = false;
    TSpielAblauf* m_ablauf = nullptr;
    TIBQueryListe m_abfragen;
    TIBQuery* m_nummern = nullptr; // the stored entries, read inside a change to number them
};

// The dialog while the game screen shows it.
extern TFormVierMeter* FormVierMeter;
