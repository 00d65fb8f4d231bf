#pragma once
// The running game without its window: the one store of the score, the sides, the half
// and the state of the three clocks (game, injury, break), the game's SQL (opening,
// running score, half-time score, result) and the display channel that tells the
// scoreboard about every change. The game screen is its view and key handler: it forwards
// the operator's commands here and draws what the signal Gezeigt names; the 4 m, card and
// correction dialogs work on it as well.
//
// A database server away for a moment costs nothing typed: a write that finds it gone is
// left out and remembered, the game goes on in memory, and the next write that reaches the
// server, or one of the attempts made every NachholenMs meanwhile, makes good every write
// left out (see Nachholen). The result of OK and the restore of Abbrechen are the
// exception: they are refused (EVerbindungVerloren) while the server is away. When the
// answer to their commit is lost, they are looked up in the game row, never simply run
// again (see ErgebnisUngewiss).
//
// A scoreboard that was cut off hears nothing that was committed meanwhile, and the rows
// do not tell it whether the clock runs. When it has attached anew it calls for the game
// (Anzeigeereignisse::Bereit), and while a game is set up the answer is the scoreboard's
// part of a catch-up: the row as the game stands, SPIELSTART1, then STARTZEIT1 or STOPZEIT1.
// The call is heard on an attachment of its own, made sure of (and made anew when it was
// lost) before every catch-up commits, so that a scoreboard misses either the catch-up or
// nothing of the answer. (Not on the program's connection: the driver closes a connection
// that has events registered only after running the event loop for half a second, and that
// connection is closed inside the statement that finds it lost.)
//
// Qt Core and Sql only.
#include "datenbank.h"
#include "spieluhr.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <optional>

class QTimer;
class TAnzeigeKanal;

// An entry of the goal-scorer log or of the 4 m shoot-out, as a row of viermeter holds it.
struct TProtokollEintrag {
    QString Person;
    QString Getroffen;  // "ja" hit, "nein" miss
    QString Mannschaft; // the shooter's team
    QString Zeit;       // minute of play
    QString Art;        // "v" shot of the shoot-out, "t" goal in play
    // The number a write gave it whose commit went unanswered (0: none): the catch-up
    // looks for the entry under it before it writes it.
    int Nummer = 0;
};

// A player that the log offers for a team: person key and name as the dialog shows it.
struct TSchuetze {
    QString Person;
    QString Name;
};

// The game on the screen: its competition and its row of spiele.
struct TSpielSchluessel {
    QString Wettbewerb;
    QString Spiel;
};

// What the running game uses of the program's data module.
struct TSpielUmgebung {
    TIBDatabase* Db = nullptr;
    TIBQuery* Spielzeit = nullptr; // minutes per half (spielzeit) of the competition's discipline
    TIBQuery* Ergebnis = nullptr;  // the result write: Spiel, Tore1, Tore2, Gespielt, Spielende
    std::function<QString()> Flaeche; // the playing area, "0" in this system
};

class TSpielAblauf : public QObject {
    Q_OBJECT
public:
    // Which clock runs; exactly one state at a time, as one of the screen's clock buttons
    // is pressed.
    enum class TUhr { Spiel, Steht, Verletzung, Pause };

    // The parts a view shows; Gezeigt names those that changed.
    enum TTeil {
        TeilTore = 1,        // the goals left and right
        TeilNamen = 2,       // the team names left and right
        TeilHalbzeit = 4,    // the half label
        TeilSpielzeit = 8,   // the game clock as last shown (a start's added second is not)
        TeilVLZeit = 16,     // the injury clock
        TeilPausenZeit = 32, // the break clock
        TeilUhr = 64,        // which clock runs
        TeilAnspiel = 128,   // the kick-off right
    };

    explicit TSpielAblauf(QObject* parent = nullptr);
    ~TSpielAblauf() override;

    // Database and data module; the game's statements are created on the first call.
    void Verbinden(const TSpielUmgebung& umgebung);
    bool Verbunden() const { return IBQWettb != nullptr; }

    // --- The game ---
    TSpielSchluessel Schluessel;
    bool Bereitsgespielt = false;
    QString Tore1Alt; // tore1 and tore2 as found at opening, as text
    QString Tore2Alt;
    QString BerichtDrucken;
    QString Anspiel; // "Anspiel:", a line break and the game's kick-off right

    // --- Score and sides ---
    int TLinks = 0;             // goals of the team shown on the left
    int TRechts = 0;
    bool SeitenTausch = false;  // team 2 is shown on the left
    QString MLinksId;           // team keys of the left and the right team
    QString MRechtsId;
    QString NameLinks;          // the names shown (short or long by the competition)
    QString NameRechts;
    QString HalbzeitText = QStringLiteral("1"); // "1", "2" or "Verlängerung"

    // --- Clocks: minutes and seconds as last shown ---
    int MRest = 0;
    int SRest = 0;
    int MVLRechts = 0;
    int SVLRechts = 0;
    int MPausenZeit = 0;
    int SPausenZeit = 0;
    int Verletzungszeit = 0; // the competition's injury time, what the injury clock is reset to
    uint32_t Startzeit = 0;  // tick at the start of the running countdown
    uint32_t Radballzeit = 0; // its length in milliseconds
    TUhr Uhr = TUhr::Spiel;  // as the stored form: until the opening stops it

    // --- The game's statements (each on the data module's local connection) ---
    TIBQuery* IBQWettb = nullptr;
    TIBQuery* IBQSpiel = nullptr;
    TIBQuery* IBQOptionen = nullptr;
    TIBQuery* IBQSportlerSpiel = nullptr;
    TIBQuery* IBUSportlerSpiel = nullptr;
    TIBQuery* IBQSportlerSpielNichtVorhanden = nullptr;
    TIBQuery* IBQSportlerSpielNichtVorhanden2 = nullptr;
    TIBQuery* IBQAnzeigeTabelleSpielLoeschen = nullptr;
    TIBQuery* IBQAnzeigeTabelleSpiel = nullptr;
    TIBQuery* IBQAnzeigeTore = nullptr;
    TIBQuery* IBQAnzeigeToreLoeschen = nullptr;
    TIBQuery* IBQHalbzeitergebnis = nullptr;
    TIBQuery* IBQToreUpdate = nullptr;

    // A column of the game row, of the competition, of the options; empty when not read.
    QString SpielFeld(const char* name) const;
    QString WettbewerbFeld(const char* name) const;
    QString Option(const char* name) const;
    // The discipline's minutes per half.
    int MinutenProHalbzeit() const;

    // --- Opening and closing ---
    // The competition, the game row and the options read; the kick-off right, the played
    // flag and the score as found.
    void SpielLesen();
    // Clocks, names, sides and goals as a new opening sets them, the clocks stopped. A
    // failure (goals that are no number) leaves what was set before it, shown.
    void Aufstellen();
    // The card rows of a game that has none, the area's standings row and its standings
    // procedure.
    void AnzeigeVorbereiten();
    // The area's scoreboard row deleted and SPIELENDE1 run, committed together.
    void AnzeigeSchliessen();

    // The kick-off right as the referee dialog stored it.
    void AnspielSetzen(const QString& recht);

    // --- Goals ---
    // One goal more for a side.
    void Tor(bool links);
    // One goal less; false (and nothing changed) when the side has none.
    bool TorZurueck(bool links);
    // The score set as it stands on the screen, left and right.
    void ToreSetzen(int links, int rechts);
    // The ruling after a red card: 5:0 for the left side (links) or 0:5, the game row's
    // score with "Blitztabelle" 1, then the scoreboard row and TOR1.
    void RoteKarteWerten(bool links);
    // The insert of an entry of the log: spiel, reihenfolge, person, getroffen,
    // mannschaften_id, zeit, art.
    static const char* const ViermeterEinfuegenSql;
    // The values of an entry for that statement (and for looking the entry up), by name.
    static std::map<QString, QString> ViermeterParameter(const QString& spiel, const TProtokollEintrag& e);
    // An entry of the log whose write found the server gone (or whose commit went
    // unanswered): it is left out with the rest and written by the catch-up, numbered
    // after the entries stored by then, in the order the entries were made.
    void ProtokollNachtragen(const TProtokollEintrag& eintrag);
    // The two players the log last read for a team (empty ones for a short roster), so
    // that it names the scorer while the database does not answer; null for a team never
    // read.
    void SchuetzenMerken(const QString& mannschaft, const QVector<TSchuetze>& schuetzen);
    const QVector<TSchuetze>* GemerkteSchuetzen(const QString& mannschaft) const;

    // The score of team 1 and team 2 as the game row stores it.
    Spieluhr::TErgebnis Ergebnis() const;
    // The running score into the game row, committed.
    void ToreSchreiben();
    // A counted goal: with "Blitztabelle" 1 the game row's score, then the scoreboard row
    // and TOR1, in one change.
    void TorMelden();
    bool Blitztabelle() const;

    // --- Sides and halves ---
    // Names, goals and team keys change sides; SeitenTausch turns over.
    void SeitenTauschen();
    // The half label as the scoreboard row carries it: "1", "2" or "V".
    QString HalbzeitKennung() const;
    void HalbzeitSetzen(const QString& halbzeit);
    // The double-click on the half: "1" becomes "2", anything else "1".
    void HalbzeitUmschalten();
    // The second half: half "2", the full time, the sides changed and the half-time score
    // written (team 1's goals to halbzeittore1), committed.
    void ZweiteHalbzeit();
    // The game clock back to the full minutes of a half.
    void SpielzeitZuruecksetzen();

    // --- Clocks ---
    bool UhrLaeuft() const { return Uhr != TUhr::Steht; }
    void UhrSetzen(TUhr uhr);
    // The game clock's start: the injury clock reset, one second added, the countdown
    // begun at `jetzt`.
    void UhrStarten(uint32_t jetzt);
    // The injury clock's and the break clock's start (the break clock adds one second).
    void VerletzungStarten(uint32_t jetzt);
    void PauseStarten(uint32_t jetzt);
    // One tick at `jetzt`: counts down the running clock. Returns true when the game
    // clock has just reached 0:00 (the caller stops it).
    bool Takt(uint32_t jetzt);
    // A clock's value set by a correction.
    void ZeitSetzen(TUhr uhr, int minuten, int sekunden);
    // A clock's minutes and seconds as last shown and the part of the view that shows
    // them; TUhr::Steht names no clock and has none (no fields, Teil 0).
    struct TUhrFelder {
        int* Minuten = nullptr;
        int* Sekunden = nullptr;
        int Teil = 0;
    };
    TUhrFelder UhrFelder(TUhr uhr);

    // --- Display channel ---
    // Rewrites the area's anzeigetore row; with `prozedur` that procedure follows (area
    // "0" only); with `toreZuerst` the game row's score goes first. One commit.
    void AnzeigeAendern(const QString& prozedur, bool toreZuerst = false);
    // A display procedure alone (area "0" only), committed.
    void AnzeigeProzedur(const QString& prozedur);
    QString Flaeche() const;

    // --- Result ---
    // The game row was read at opening: there is a row to put back.
    bool Gelesen() const;
    // The game was read and set up at opening: there is a game to show and to store, and
    // its clocks stand as the opening set them.
    bool Aufgestellt() const { return m_aufgestellt; }
    // The final result: what was left out made good first, then the score, "J" and the end
    // time, committed. EVerbindungVerloren while the server is away: nothing is stored and
    // the game stays as it is, for another try.
    void ErgebnisSchreiben(const QString& spielende);
    // The game row as it was at opening: score, played flag, end time; refused in the
    // same way while the server is away.
    void ErgebnisZuruecksetzen();
    // The running mark (Aktuell) or the played flag, with the score, into the game row.
    void BlitzdatenSchreiben(bool Aktuell);

    // --- A result whose commit's answer was lost ---
    // The write of ErgebnisSchreiben (the result) or of ErgebnisZuruecksetzen (the row put
    // back) lost the answer to its commit: it may be stored or not. It stays open until the
    // game row tells: looked up every NachschlagenMs and when the connection stands again
    // (ErgebnisGeklaert tells what was found), and before that write runs again, which it
    // then only does when it is not stored. A write of the other kind, or of another score,
    // is a new write and leaves the open one behind.
    enum class TErgebnisArt { Ergebnis, Zuruecksetzen };
    int NachschlagenMs = 1000;
    // A write is open, whether looked up or not.
    bool ErgebnisUngewiss() const { return m_ungewiss.has_value(); }
    // Looks it up now: true when the game row holds what it wrote (score, played flag and
    // end time); then it counts as stored (a result marks the game played). Not stored, it
    // is no longer open. EVerbindungVerloren while the server is away.
    bool ErgebnisNachschlagen();
    // The game stands as it stood at that write: the clocks stopped and the same score.
    bool WieGeschrieben() const;

    // --- Writes left out while the server was away ---
    // Interval of the attempts to make them good (0: only the next write does).
    int NachholenMs = 1000;
    bool Ausstehend() const;
    // One attempt: in one change of the display channel, the entries of the goal-scorer
    // log left out, the game row's half-time score,
    // its running score or running mark as far as their writes were left out, and the
    // scoreboard's row with SPIELSTART1 and STARTZEIT1 (the game clock runs) or STOPZEIT1,
    // so that the scoreboard shows the whole game as it stands. Before it commits, the
    // scoreboard's call is heard on a live attachment (and when it had to be registered
    // anew, the scoreboard's part goes with the change). True when nothing is left out any
    // more.
    bool Nachholen();
    // Another command of the game's screen found the server gone: the scoreboard is
    // brought up to date with the next success all the same, and that success is told.
    void StoerungMerken(const QString& text);
    // The game has ended: nothing left out is made good any more.
    void AusstehendVerwerfen();

signals:
    // Parts of the game to show anew (TTeil flags).
    void Gezeigt(int teile);
    // A write found the database server gone (`verloren`), or failed otherwise while making
    // good what was left out (its text); the game goes on.
    void Datenbankstoerung(const QString& text, bool verloren);
    // Everything left out is made good: the database answers again.
    void Nachgeholt();
    // An open result (see ErgebnisUngewiss) was looked up: stored or not.
    void ErgebnisGeklaert(TSpielAblauf::TErgebnisArt art, bool gespeichert);

private:
    // Which writes were left out.
    struct TAusstehend {
        bool Anzeige = false;    // the scoreboard's row and procedures
        bool Tore = false;       // the running score of the game row ("Blitztabelle")
        bool Halbzeit = false;   // the half-time score
        bool Blitz = false;      // the running mark or played flag with the score
        bool BlitzAktuell = false;
        std::vector<TProtokollEintrag> Protokoll; // entries of the log, in the order made
        bool Irgendwas() const { return Anzeige || Tore || Halbzeit || Blitz || !Protokoll.empty(); }
    };
    // Runs a write; when the server is away (now, or still since an earlier write) it is
    // left out and `merken` notes it. True when it was written.
    bool schreiben(const std::function<void()>& schritt, const std::function<void(TAusstehend&)>& merken);
    void gestoert(const QString& text, bool verloren);
    // The area's row as the game stands, into the change; with `sekundeWeniger` the clock
    // one second below it.
    void zeileSchreiben(TAnzeigeKanal& k, const QString& flaeche, bool sekundeWeniger = false);
    // The entries of the log left out, into the change: each numbered after those stored,
    // one found stored under the number of an unanswered commit not again.
    void protokollSchreiben(TAnzeigeKanal& k);
    // The scoreboard's part of a catch-up and of the answer to its call, into the change:
    // the row as the game stands, the whole game anew, then the clock as the game's runs.
    void anzeigeStand(TAnzeigeKanal& k, const QString& flaeche);

    // The scoreboard's call (see the top of this file). The listener with its attachment.
    struct TBereit;
    // Attaches and registers the listener unless it stands; EVerbindungVerloren while the
    // server is away. Listeners lost before are let go once a new one stands.
    void bereitAnmelden();
    // The same, without an error: a server away now leaves it to the next catch-up.
    void bereitHoeren();
    // Makes sure the listener hears on a live attachment: a dead one, which nothing else may
    // have noticed, is found out by a question to the server and replaced (EVerbindungVerloren
    // while it is away). True when it was registered now, so that a call may have been lost.
    bool bereitSichern();
    // The answer: the scoreboard's part in one change of its own; left out and made good
    // like any other write when it cannot be written now.
    void anzeigeBeantworten();
    // After a change for which the display channel attached anew: the server was away, and
    // the listener may be left on a dead attachment.
    void nachNeuanmeldungDesKanals();
    // The value of the game row's played column that BlitzdatenSchreiben(aktuell) writes.
    QString blitzGespielt(bool aktuell) const;

    void zeigen(int teile) { emit Gezeigt(teile); }
    // One clock (its fields M and S) counted down to the tick `jetzt`; its text "M:SS".
    QString UhrAbwaerts(int& M, int& S, uint32_t jetzt);
    TAnzeigeKanal& kanal();
    void SetzeAnzeige(TAnzeigeKanal& k, const QString& S);

    // A write of the result or of its reset whose commit's answer was lost.
    struct TGeschrieben {
        TErgebnisArt Art = TErgebnisArt::Ergebnis;
        QString Tore1, Tore2, Gespielt, Spielende; // as written into the game row
        Spieluhr::TErgebnis Stand;                 // the game's score at the write
        bool Gespeichert = false;                  // found stored
    };
    // Writes the result or its reset (see ErgebnisSchreiben); an open write of the same
    // values is looked up instead.
    void ergebnisSchreiben(const TGeschrieben& g);
    // One lookup of the open write, from the timer or after the connection stood again.
    void nachschlagenVersuch();

    TSpielUmgebung m_umgebung;
    std::optional<TGeschrieben> m_ungewiss;
    QTimer* m_nachschlagen = nullptr;
    std::unique_ptr<TAnzeigeKanal> m_kanal;
    TIBQueryListe m_abfragen;
    TAusstehend m_ausstehend;
    QString m_stoerung;            // the text of the last write that found the server gone
    Spieluhr::TErgebnis m_halbzeit; // the half-time score as the second half began
    QTimer* m_nachholen = nullptr;
    bool m_aufgestellt = false;
    std::map<QString, QVector<TSchuetze>> m_schuetzen; // by team key
    bool m_bereitHoeren = false; // from the set-up until the game ends
    std::unique_ptr<TBereit> m_bereit;
    // Listeners found lost: let go (unregistered, detached) only once the server answers,
    // as that asks the server.
    std::vector<std::unique_ptr<TBereit>> m_bereitVerloren;
};
