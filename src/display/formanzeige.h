#pragma once
// The scoreboard: the game on display in playing area "0", full-screen on the second
// monitor (on the only one when there is one). It follows the database events that the
// operation program's procedures post, re-reads the rows it needs, runs the clock by
// itself between "StartZeit1" and "StopZeit1", and places every element by its row of
// the layout table.
//
// The class bears the name of the operation program's main window, with which it shares
// nothing else; it lives in namespace Glimmtafel so that the two can never collide.
#include "anzeigelayout.h"
#include "datenbank.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QTimer;
class TIBEvents;
class TMyThreadTimer;

namespace Glimmtafel {

// A label of the scoreboard: "Arial Narrow" bold, one line of plain text, its baseline
// where Arial Narrow puts it below the top edge. Without a fixed width (AutoSize) it sizes
// itself to its text.
class TAnzeigeLabel : public QLabel {
    Q_OBJECT
public:
    explicit TAnzeigeLabel(const QString& name, QWidget* owner);
    bool AutoSize = true;
    void SetzeText(const QString& text);
    void SetzeSchrift(const QFont& schrift);
    void Anpassen(); // AutoSize: width and height of the text

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A picture of the scoreboard, stretched to its box. The background picture (Zentriert)
// takes the size of its picture instead.
class TAnzeigeBild : public QLabel {
    Q_OBJECT
public:
    explicit TAnzeigeBild(const QString& name, QWidget* owner, bool zentriert = false);
    // Decodes a JPEG or PNG picture and shows it. Any other content shows no picture.
    bool BildLaden(const QByteArray& daten);
    void BildLeeren();
    bool HatBild() const { return !m_bild.isNull(); }

private:
    bool m_zentriert;
    QByteArray m_daten; // the picture shown, so that the same one is not decoded again
    QPixmap m_bild;
};

// The coloured bar.
class TAnzeigeLinie : public QWidget {
    Q_OBJECT
public:
    explicit TAnzeigeLinie(const QString& name, QWidget* owner);
    void SetzeFarbe(const QColor& farbe);
    QColor Farbe() const { return m_farbe; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_farbe;
};

// The resolution warning of the scoreboard's start, empty when the monitor fits.
QString AufloesungsMeldung(int monitore, const QSize& monitor);

// The seed list of the activation: rows inserted when missing, in this order.
QStringList SaatNamen();

// Element names of the standings rows n = 1 to 8.
QString PlatzName(int n);
QString PunkteName(int n);
QString ToreName(int n);
QString TorDiffName(int n);
QString AnzSpieleName(int n);
QString GrafikName(int n);

// Module variables: playing area, element-name set, left and right exchanged.
extern QString Flaeche;
extern QString Zweitanzeige;
extern QString gedreht;

class TFormTarvelSpiel : public QDialog {
    Q_OBJECT
public:
    explicit TFormTarvelSpiel(QWidget* owner = nullptr);
    ~TFormTarvelSpiel() override;

    // How the resolution warning is shown (a plain message box); tests record it instead.
    static std::function<void(const QString& text)> MeldungZeigen;
    // How often the connection is checked while it stands, and reopened while it is lost.
    static int PruefIntervallMs;
    static int WiederholIntervallMs;
    // How long a "StartZeit1" waits for events that were committed with it and arrive after
    // it (the server hands out the events of one commit in no fixed order): a "Spielstart1"
    // that comes meanwhile is handled first, so that it does not stop the clock the start
    // runs, and a "StopZeit1" after it. The countdown still begins when the start arrived.
    static int StartVerzugMs;

    // ---- Controls ----
    TAnzeigeLabel* LWettbewerb;
    TAnzeigeLabel* LSpielname;
    TAnzeigeLabel* LLangnameLinks;
    TAnzeigeLabel* LLangnameRechts;
    TAnzeigeLabel* LKurznameLinks;
    TAnzeigeLabel* LKurznameRechts;
    TAnzeigeLabel* LToreLinks;
    TAnzeigeLabel* LToreRechts;
    TAnzeigeLabel* LTrennungTore;
    TAnzeigeLabel* LHalbzeit;
    TAnzeigeLabel* LHaelfte;
    TAnzeigeLabel* LZeit;
    TAnzeigeBild* GrafikLinks;
    TAnzeigeBild* GrafikRechts;
    TAnzeigeBild* Bild;
    TAnzeigeBild* Logo;
    TAnzeigeBild* Logo2;
    TAnzeigeBild* Logo3;
    TAnzeigeBild* Logo4;
    TAnzeigeLinie* DrawLinie;
    // Standings, row n at index n - 1.
    std::array<TAnzeigeLabel*, 8> LPlatz{};
    std::array<TAnzeigeLabel*, 8> LPunkte{};
    std::array<TAnzeigeLabel*, 8> LTore{};
    std::array<TAnzeigeLabel*, 8> LTorDiff{};
    std::array<TAnzeigeLabel*, 8> LAnzSpiele{};
    std::array<TAnzeigeBild*, 8> GPlatz{};
    TAnzeigeLabel* LTextSpiele;
    TAnzeigeLabel* LTextPunkte;
    TAnzeigeLabel* LTextTore;
    TAnzeigeLabel* LTextDiff;
    QMenu* PMTarvelspiel;
    QAction* Schliessen1;

    // ---- Database components (all on the local connection of DMGlimmtafel) ----
    TIBQuery IBQTore;
    TIBQuery IBQWettbewerb;
    TIBQuery IBQGrafikLinks;
    TIBQuery IBQGrafikRechts;
    TIBQuery IBQOptionenTarvel;
    TIBQuery IBQTarvelDarstellung;
    TIBQuery IBQTarvelDarstellungEinfueg;
    TIBQuery IBQDarstellungNeu; // insert of a row that a setter misses
    TIBQuery IBQTabellenAnzeige;
    TIBEvents* IBEventsTarvelSpiel;
    TMyThreadTimer* Timer = nullptr; // the clock, created at activation

    // ---- State ----
    int Minuten = 0;
    int Sekunden = 0;
    uint32_t Radballzeit = 0;
    uint32_t Startzeit = 0;
    bool WarEntscheidungsspiel = false;

    // ---- Handlers ----
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void FormDestroy();
    void Schliessen1Click();
    void IBEventsTarvelSpielEventAlert(const QString& EventName);
    void IBEventsTarvelSpielError(const QString& text);
    void TimerEvent(QObject* Sender);

    void HoleTore();
    void TabelleAnzeigen();
    void LeereTabelle();

signals:
    // An event of the listener has been handled (also when its handling failed).
    void EreignisBehandelt(const QString& EventName);

public:
    // How the window reads (on from its creation): its selects kept prepared on the
    // connection's attachment, and all that one event makes it read in one read-only
    // transaction (TIBQuery::VorbereitetBehalten, TLeseTransaktion). Off, every select is
    // prepared anew and runs in a transaction of its own, as the measurements compare.
    void SetzeVorbereitetLesen(bool an);
    bool VorbereitetLesen() const { return m_vorbereitetLesen; }

    // ---- Layout engine ----
    void SetzeTextFeld(const QString& Feldbezeichnung, TAnzeigeLabel* Feldname, bool Blitztabelle);
    void SetzeLinie(const QString& Feldbezeichnung, TAnzeigeLinie* Feldname, bool Blitztabelle);
    void SetzeBild(const QString& Feldbezeichnung, TAnzeigeBild* Feldname);
    void SetzeBildTabelle(const QString& Feldbezeichnung, TAnzeigeBild* Feldname, const TTabellenZeile& zeile);
    void DEin(const QString& DeinText);
    const TLayout& Layout() const { return m_layout; }

    bool Aktiviert() const { return m_aktiviert; }
    // The connection stands (events registered); false while it is being reopened.
    bool VerbindungSteht() const { return m_verbindungSteht; }
    // Checks the connection at once, as the periodic check does.
    void VerbindungPruefen();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // The activation's database work (layout, seed rows, queries, events, first drawing).
    void AktivierungDaten(bool stumm);
    // stumm: a failed registration of the events is not reported (the reconnect retries).
    void Initialisieren(bool stumm);
    QString Option(const QString& feld) const;
    bool VerbindungLebt();
    void HoleNurTore();
    void KurznamenAnpassen();
    void TeamLogo(TAnzeigeBild* bild, const QString& layoutName, TIBQuery& abfrage, const QString& mannschaft);
    void Uhr();
    void EntscheidungUndTabelle();
    void LayoutLesen();
    TLayoutZeile LayoutZeileErgaenzen(const QString& name);
    // The layout row of an element; none (the row inserted, the element hidden) when missing.
    const TLayoutZeile* LayoutZeileOderVerbergen(const QString& name, QWidget* element);
    TSpielLage SpielLage() const;
    QString SpielText(const QString& feld) const;
    bool SpielZeile() const { return IBQTore.Active() && !IBQTore.IsEmpty(); }
    void ersteAktivierung();
    void verbindungVerloren();
    bool wiederVerbinden();
    // After attaching anew: calls for the game as it stands now (Anzeigeereignisse::Bereit).
    void AnzeigeBereitMelden();
    // The listener's alerts: a start held back (StartVerzugMs), the others handled at once.
    void ereignisEingang(const QString& EventName);
    void ereignisBehandeln(const QString& EventName);
    // Handles a start held back now.
    void startAusfuehren();

    TIBDatabase& m_db;
    TLayout m_layout;
    QTimer* m_waechter;
    bool m_aktiviert = false;
    bool m_deaktiviert = false;
    bool m_cursorVersteckt = false;
    bool m_verbindungSteht = false;
    bool m_aktivierungFertig = false;
    bool m_pruefungLaeuft = false;
    bool m_vorbereitetLesen = true;
    QTimer* m_startVerzug;
    QString m_startName;
    std::optional<uint32_t> m_startEingang; // when the start held back arrived
};

extern TFormTarvelSpiel* FormTarvelSpiel;

} // namespace Glimmtafel
