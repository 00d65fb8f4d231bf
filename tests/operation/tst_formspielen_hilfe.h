#pragma once
// Support for the game-screen tests: a test database that records, in table protokoll,
// every write of the display channel's rows, of card rows and of the game row and every
// run of the display procedures, in the order they happened; a game screen that records
// its calls into the live document and the goal-scorer log in the same table; a
// recording stand-in for the audio system; and the tick counter moved to a point of a
// running countdown.
#include "datenbank.h"
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "testhilfe.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace SpielTest {

// Log table and triggers; the six display procedures of the database wrapped: each logs
// its name, runs the database's own body (kept as <name>_ECHT) and then records the
// standings of area "0" in table tabellenstand (lauf: the log number of its entry,
// prozedur, and the columns of tabellenanzeige).
QString ProtokollSql();

// A connection of the test's own to the test database.
class TPruefDb {
public:
    explicit TPruefDb(const QString& datei);
    ~TPruefDb();
    // Runs statements, one per entry.
    void Sql(const QStringList& anweisungen);
    // First column of a select; NULL as "<null>".
    QStringList Werte(const QString& sql);
    QString Wert(const QString& sql) { return Werte(sql).value(0); }
    // The log from its start, in order.
    QStringList Protokoll();
    // The same, each entry only up to its first blank ("anzeigetore+", "TOR1", ...).
    QStringList Arten();
    void ProtokollLeeren();
    void Eintragen(const QString& eintrag);
    TIBDatabase& Db() { return m_db; }

private:
    TIBDatabase m_db;
};
extern TPruefDb* Pruefung;

// The game screen with its live hooks logged (so that a test sees that none runs).
class TSpielenLive : public TFormSpielen {
public:
    using TFormSpielen::TFormSpielen;

private:
    void SetzeBlitzdaten(bool Aktuell) override;
    void XMLLiveStandard() override;
};

// The game screen with its live and goal-scorer hooks logged.
class TSpielenMitProtokoll : public TSpielenLive {
public:
    using TSpielenLive::TSpielenLive;

private:
    void ToreProtokollieren(bool VierMeter, const QString& Spielseite) override;
};

// The two log entries of a rewritten display row: "anzeigetore-", "anzeigetore+ <inhalt>".
QStringList TorZeile(const QString& inhalt);

// The audio system, recorded: "Stream <bytes>", "Position <stream> <byte>",
// "Abspielen <stream> <vonVorn>", "Lautstaerke", "Lautstaerke <wert>", "Freigeben <stream>".
struct TTonAufnahme {
    QStringList Aufrufe;
    float Wert = 0.5f;
    Audio::Stream NaechsterStream = 7;
    TTonDienste Dienste();
    int Anzahl(const QString& anfang) const;
};

// Moves the tick counter until `ms` have passed since the start of the form's running
// countdown (never backwards).
void AufZeit(const TFormSpielen& form, uint32_t ms);

// The dialog watcher, leaving alone the game screen that a test shows modally.
class TWaechter : public Testhilfe::TWaechter {
public:
    TWaechter() : Testhilfe::TWaechter("TFormSpielen") {}
};

// What the game-screen tests share: a program folder with the sample match day, the
// log of ProtokollSql() in its database, the test's own connection and the open data
// module for the whole test; per test function the error log, the recorded audio system
// and the dialog watcher. A failed step fails the calling test function.
class TSpielTestBasis : public QObject {
protected:
    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    std::unique_ptr<TPruefDb> m_db;
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    std::unique_ptr<TWaechter> m_waechter;
    QStringList m_fehler;
    TTonAufnahme m_ton;

    // For initTestCase: `zusatzSql` runs after the log's SQL; without `protokoll` neither runs.
    // With a server of its own the test may stop and start it.
    void DatenbankAnlegen(const QString& zusatzSql = {}, bool protokoll = true,
                          Testhilfe::Server server = Testhilfe::Server::Gemeinsam);
    // For initTestCase of the game screen's tests: the database with the log, and the
    // playing field "0" that the sample match day's display rows use.
    void SpielDatenbankAnlegen(Testhilfe::Server server = Testhilfe::Server::Gemeinsam);
    // For cleanupTestCase.
    void DatenbankSchliessen();
    // For init: no cards and no display rows are left from an earlier test; then
    // `weitere` runs.
    void SpielZuruecksetzen(const QStringList& weitere);
    // For init, after the test's rows: the error log, without sound, the audio system
    // recorded (unless `tonAufnehmen` is false), a new dialog watcher.
    void TestVorbereiten(bool tonAufnehmen = true);
    // For cleanup: ends the watcher and the recordings; fails on an unanswered dialog.
    void TestAbschliessen();

    // Runs `oeffnen`, which opens a dialog of class D; `aktion` works in it, and the button
    // `ende` ends it unless the action closed it. Fails when the dialog did not open.
    template <class D>
    void DialogBedienen(const std::function<void()>& oeffnen, const std::function<void(D*)>& aktion,
                        QPushButton* D::*ende)
    {
        bool gefunden = false;
        Testhilfe::ImDialog<D>(
            [&](D* d) {
                aktion(d);
                if (d->isVisible())
                    (d->*ende)->click();
            },
            &gefunden);
        oeffnen();
        QVERIFY2(gefunden, "the dialog did not open");
    }

    // Game `spiel` of competition 1 in a game screen of class F, shown and activated.
    template <class F>
    std::unique_ptr<F> SpielOeffnen(const QString& spiel)
    {
        auto f = std::make_unique<F>();
        f->Wettbew = QStringLiteral("1");
        f->Spiel = spiel;
        f->show();
        f->FormActivate();
        return f;
    }
};

} // namespace SpielTest
