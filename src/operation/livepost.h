#pragma once
// The live post: sends the live document to the federation's web API, beside the main
// thread, so that the game clock and the scorer's keys never wait for the network.
//
// At most one post is in flight; a document handed in while one is in flight waits, and a
// newer one replaces it (every document is complete, so only the newest counts). The
// outcome is handed to the caller's function on the main thread when the answer has come.
// The program's poster ends with the application: a post still running gets a short grace,
// then it is broken off; nothing keeps running.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QWidget;

struct TLiveZeiten {
    int VerbindenMs = 3000;   // until the connection stands
    int LesenMs = 30000;      // then, from the standing connection, until the answer is complete
    QString CaDatei;          // certificates to trust instead of the system's (tests)
};

struct TLiveErgebnis {
    enum class Art {
        Gesendet,        // status 200
        Status,          // any other status (Status holds it)
        KeineAdresse,    // the address is empty: nothing sent
        KeinNetz,        // the reachability test failed: nothing sent
        Fehler,          // no connection, no answer in time, bad address, TLS or protocol failure
        Abgebrochen,     // broken off at the program's end
    };
    Art Ergebnis = Art::Gesendet;
    long Status = 0;
    QString Fehlertext;  // libcurl's message on Fehler
};

class TLivePost : public QObject {
    Q_OBJECT
public:
    using Fertig = std::function<void(const TLiveErgebnis&)>;
    static constexpr const char* Fadenname = "tarvel-live";

    explicit TLivePost(QObject* parent = nullptr);
    ~TLivePost() override; // Beenden(0)

    // The program's poster, made at first use and ended when the application ends.
    static TLivePost& Programm();

    // The address as it is posted to: surrounding blanks dropped, "http://" put in front of
    // an address without a scheme, one trailing "/" removed. Blank stays empty.
    static QString Adresse(const QString& url);

    // One post, on the calling thread: reachability is the caller's. `abbrechen` (may be
    // null) is polled and breaks the transfer off.
    static TLiveErgebnis Uebertragen(const QString& url, const QByteArray& dokument, const TLiveZeiten& zeiten,
                                     const std::function<bool()>& abbrechen = {});

    // The API test: one HEAD request to the address exactly as given, connect and response
    // time-outs from `zeiten` (VerbindenMs, LesenMs; the whole wait after connecting ends
    // after LesenMs). Gives "code  text" of the answer, or the failure's message. Blocks the
    // calling thread.
    static QString Pruefen(const QString& url, const TLiveZeiten& zeiten);

    // Hands a document over: reachability first (no network: KeinNetz, even with an empty
    // address), then an empty address ends silently (KeineAdresse), else the post. `fertig`
    // runs on the main thread; a document replaced while waiting never gets its call.
    void Senden(const QString& url, const QByteArray& dokument, Fertig fertig);

    // Settings, read when a post starts.
    void SetzeZeiten(const TLiveZeiten& zeiten);
    TLiveZeiten Zeiten() const;
    // The reachability test (default: the ping of the reachability server, 1000 ms).
    void SetzeErreichbar(std::function<bool()> erreichbar);

    bool Frei() const;            // nothing in flight, nothing waiting, every outcome delivered
    bool WarteBisFrei(int ms);    // processes events meanwhile (tests, measurements)
    int Posts() const;            // transfers started so far

    // Waits up to gnadeMs for the post in flight and the waiting one, then breaks off and
    // joins the worker. Outcomes not yet delivered are dropped.
    void Beenden(int gnadeMs);

private:
    struct Innen;
    std::unique_ptr<Innen> d;
};

// The platform's standard message box: the program's name as caption, the text, an OK button.
void StandardMeldung(QWidget* besitzer, const QString& text);

// The operator's text of an outcome: no network and transport failures as the message
// dialog says them, a status other than 200 as "API Fehler --- " and the status. Empty when
// there is nothing to report (sent, no address, broken off).
QString LiveMeldungText(const TLiveErgebnis& ergebnis);

// Shows a post's outcome in a window: no network and transport failures in the message
// dialog under "Live - Meldung", a status other than 200 in the standard message box. At most
// one such window at a time: an outcome that comes while one is open is dropped, the open
// one already tells that the upload fails. The owner may be gone by then: the active window
// takes its place.
void LiveErgebnisZeigen(QWidget* besitzer, const TLiveErgebnis& ergebnis);

// Where the outcomes of the live posts go, so that none takes the keyboard from a running
// game. While a game screen is open, its status line shows them: a failure's text stays
// until the next successful post; no window opens and nothing takes the focus. Without an
// open game screen a failure goes to LiveErgebnisZeigen. The outcome of a game screen's post
// that comes after that screen has closed is shown nowhere.
namespace LiveMeldung {
// A game screen opens: `zeile` shows the outcomes from now on. Gives the screen's session.
int Oeffnen(QLabel* zeile);
// The screen of that session closes.
void Schliessen(int sitzung);
// The outcome of a post made by the open game screen of `sitzung`, or by nobody's screen
// (0: the main window, a screen while it closes).
void Zeigen(int sitzung, QWidget* besitzer, const TLiveErgebnis& ergebnis);
// Posts `dokument` to `url` beside the main thread; its outcome goes to Zeigen.
void Senden(int sitzung, QWidget* besitzer, const QString& url, const QByteArray& dokument);
// The live document of the competition `wettbewerb` as it stands in the database, built
// for the upload mode of the data module. Needs nothing but the competition's key.
QByteArray StandDokument(const QString& wettbewerb);
// The API link of the data module's program-state row.
QString ApiLink();
// StandDokument posted to ApiLink as Senden does (the main window's live post).
void StandSenden(int sitzung, QWidget* besitzer, const QString& wettbewerb);
} // namespace LiveMeldung
