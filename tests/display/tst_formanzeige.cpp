// The scoreboard window against a real database: activation, the events of the display
// channel as the operation program posts them, the clock, errors while an event is
// handled, the launcher, and the board beside the running game of TarvelSpiel when the
// server was away.
#include "anwendung.h"
#include "anzeigehilfe.h"
#include "dmglimmtafel.h"
#include "formanzeige.h"
#include "formglimmtafel.h"
#include "mythreadtimer.h"
#include "spielablauf.h"
#include "testhilfe.h"
#include "tick.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Glimmtafel;
using namespace Anzeigehilfe;

namespace {

// The seconds of a time text "M:SS".
int sekunden(const QString& zeit)
{
    return zeit.section(':', 0, 0).toInt() * 60 + zeit.section(':', 1, 1).toInt();
}

// What remains of a countdown at `jetzt`, in milliseconds, or of a clock that stands.
qint64 rest(bool laeuft, uint32_t laenge, uint32_t start, int minuten, int sekunden, uint32_t jetzt)
{
    return laeuft ? qint64(laenge) - qint64(uint32_t(jetzt - start)) : qint64(minuten) * 60000 + sekunden * 1000;
}

// The board checks its connection only when the test calls for it, for as long as it lives.
struct NurAufAnruf {
    int pruefen = TFormTarvelSpiel::PruefIntervallMs;
    int wiederholen = TFormTarvelSpiel::WiederholIntervallMs;
    NurAufAnruf() { TFormTarvelSpiel::PruefIntervallMs = TFormTarvelSpiel::WiederholIntervallMs = 3600000; }
    ~NurAufAnruf()
    {
        TFormTarvelSpiel::PruefIntervallMs = pruefen;
        TFormTarvelSpiel::WiederholIntervallMs = wiederholen;
    }
};

} // namespace

class TstFormAnzeige : public QObject {
    Q_OBJECT
private:
    QStringList m_fehler;
    QStringList m_meldungen;

private slots:
    void initTestCase()
    {
        TAnwendung::SetzeFehlerProtokoll(&m_fehler);
        TFormTarvelSpiel::MeldungZeigen = [this](const QString& t) { m_meldungen << t; };
        Testhilfe::ServerStarten();
    }
    void init()
    {
        m_fehler.clear();
        m_meldungen.clear();
    }
    void cleanup() { QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join('\n'))); }

    // Opening while a game is on display: the game at once, with its stored time, and the
    // standings; full screen, no pointer; Esc closes it and gives everything back.
    void oeffnenMitLaufendemSpiel()
    {
        Umgebung u;
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());

        // Headless there is one screen of 800 x 800.
        QCOMPARE(m_meldungen, QStringList{"Bildschirmauflösung muss 1920 x 1080 sein!"});
        QVERIFY(f->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(f->windowState() & Qt::WindowMaximized);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

        QCOMPARE(f->palette().color(QPalette::Window), QColor(0x00, 0x1A, 0x40)); // "$00401A00"
        QCOMPARE(f->LWettbewerb->text(), QString("2. Bundesliga Süd"));
        QCOMPARE(f->LSpielname->text(), QString("Spiel 3"));
        // The row's right team is shown on the left, names and goals alike.
        QCOMPARE(f->LKurznameLinks->text(), QString("Möhringen"));
        QCOMPARE(f->LKurznameRechts->text(), QString("Großweier"));
        QCOMPARE(f->LLangnameLinks->text(), QString("Möhringen 1"));
        QCOMPARE(f->LLangnameRechts->text(), QString("Großweier"));
        QCOMPARE(f->LToreLinks->text(), QString("1"));
        QCOMPARE(f->LToreRechts->text(), QString("2"));
        QCOMPARE(f->LZeit->text(), QString("7:00"));
        QCOMPARE(f->LHalbzeit->text(), QString("1"));
        QVERIFY(!f->LHaelfte->isHidden());
        QCOMPARE(f->LHaelfte->text(), QString(". Halbzeit"));
        QCOMPARE(f->LTrennungTore->text(), QString(":"));

        // Placed and styled by the sample layout.
        QCOMPARE(f->LZeit->geometry(), QRect(700, 138, 520, 140));
        QCOMPARE(f->LZeit->font().pixelSize(), 124);
        QCOMPARE(f->LZeit->font().family(), QString("Arial Narrow"));
        QVERIFY(f->LZeit->font().bold());
        QVERIFY(f->LZeit->alignment() & Qt::AlignHCenter);
        QCOMPARE(textFarbe(f->LToreLinks), QColor(255, 255, 0));
        QCOMPARE(f->DrawLinie->geometry(), QRect(60, 124, 1800, 6));
        QCOMPARE(f->DrawLinie->Farbe(), QColor(255, 0xD7, 0));

        // Standings of the sample match day.
        QCOMPARE(f->LTextSpiele->text(), QString("Sp."));
        QVERIFY(!f->LTextSpiele->isHidden());
        QCOMPARE(f->LPlatz[0]->text(), QString("1. Möhringen 1"));
        QCOMPARE(f->LPunkte[0]->text(), QString("3"));
        QCOMPARE(f->LTore[0]->text(), QString("4"));
        QCOMPARE(f->LTorDiff[0]->text(), QString("1"));
        QCOMPARE(f->LAnzSpiele[0]->text(), QString("1"));
        QCOMPARE(f->LPlatz[4]->text(), QString("5. Ehrenberg"));
        QCOMPARE(f->LTorDiff[4]->text(), QString("-1"));
        QVERIFY(!f->LPlatz[4]->isHidden());
        QVERIFY(f->LPlatz[5]->isHidden());
        QVERIFY(f->LPunkte[5]->isHidden());

        // Esc closes it: events given back, the pointer shown again.
        QTest::keyClick(f.get(), Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        QCOMPARE(f->result(), int(QDialog::Rejected));
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(u.dm.IBDBTarvel.Db().driver()->subscribedToNotifications().isEmpty());
    }

    // "Tor1": only the goals are read; the standings follow only with "blitztabelle" 1.
    void tor_data()
    {
        QTest::addColumn<QString>("blitztabelle");
        QTest::newRow("Blitztabelle 1") << "1";
        QTest::newRow("Blitztabelle 0") << "0";
    }
    void tor()
    {
        QFETCH(QString, blitztabelle);
        Umgebung u;
        u.Sql(QString("update optionen set blitztabelle='%1'").arg(blitztabelle));
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());

        // The left team scores: 3:1, written into the game row as with "Blitztabelle".
        u.Sql("update spiele set tore1='3', tore2='1' where spiel_id='3'");
        Spielzeile z;
        z.torelinks = "3";
        z.minuten = "5"; // not read on a goal
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("TOR1"));
        QCOMPARE(f->LToreRechts->text(), QString("3"));
        QCOMPARE(f->LToreLinks->text(), QString("1"));
        QCOMPARE(f->LZeit->text(), QString("7:00"));
        QVERIFY(!f->WarEntscheidungsspiel);
        // Großweier now leads the standings, but the board shows it only with "blitztabelle" 1.
        QCOMPARE(f->LPlatz[0]->text(), blitztabelle == "1" ? QString("1. Großweier") : QString("1. Möhringen 1"));
    }

    // "Spielstart1": the whole row again; extra time shows "Overtime" instead of the half.
    void halbzeit()
    {
        Umgebung u;
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        const QRect normal = f->LHalbzeit->geometry();

        Spielzeile z;
        z.halbzeit = "V";
        z.minuten = "3";
        z.sekunden = "5";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("SPIELSTART1"));
        QCOMPARE(f->LHalbzeit->text(), QString("Overtime"));
        QCOMPARE(f->LHalbzeit->x(), 50);
        QCOMPARE(f->LHalbzeit->width(), 600);
        QVERIFY(f->LHalbzeit->alignment() & Qt::AlignLeft);
        QVERIFY(f->LHaelfte->isHidden());
        QCOMPARE(f->LZeit->text(), QString("3:05"));

        z.halbzeit = "2";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("SPIELSTART1"));
        QCOMPARE(f->LHalbzeit->text(), QString("2"));
        QCOMPARE(f->LHalbzeit->geometry(), normal);
        QVERIFY(!f->LHaelfte->isHidden());
    }

    // A decision game clears the standings; "Spielende1" keeps the flag, so they stay
    // cleared; the next normal game shows them again.
    void entscheidungsspiel()
    {
        Umgebung u;
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QCOMPARE(f->LPlatz[0]->text(), QString("1. Möhringen 1"));

        Spielzeile z;
        z.ausblenden = "j";
        z.spielname = "Spiel um Platz 3";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("SPIELSTART1"));
        QVERIFY(f->WarEntscheidungsspiel);
        for (int n = 0; n < 8; ++n) {
            QCOMPARE(f->LPlatz[n]->text(), QString());
            QCOMPARE(f->LPunkte[n]->text(), QString());
            QVERIFY(f->LAnzSpiele[n]->isHidden());
            QVERIFY(f->GPlatz[n]->isHidden());
        }
        QCOMPARE(f->LSpielname->text(), QString("Spiel um Platz 3"));
        QCOMPARE(f->LKurznameLinks->text(), QString("Möhringen"));

        // A goal in it: still cleared.
        z.torelinks = "4";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("TOR1"));
        QCOMPARE(f->LToreRechts->text(), QString("4"));
        QCOMPARE(f->LPlatz[0]->text(), QString());

        // The game screen closes: no row, the flag stays, the standings stay cleared.
        u.Sql("delete from anzeigetore where flaeche='0'");
        QVERIFY(u.ProcUndWarten("SPIELENDE1"));
        QVERIFY(f->WarEntscheidungsspiel);
        QCOMPARE(f->LPlatz[0]->text(), QString());
        for (QWidget* w : std::initializer_list<QWidget*>{f->LZeit, f->LHaelfte, f->LTrennungTore, f->LSpielname,
                                                           f->GrafikLinks, f->GrafikRechts, f->LHalbzeit})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
        for (QLabel* l : {f->LKurznameLinks, f->LKurznameRechts, f->LLangnameLinks, f->LLangnameRechts,
                          f->LToreLinks, f->LToreRechts})
            QCOMPARE(l->text(), QString());
        QCOMPARE(f->LWettbewerb->text(), QString("2. Bundesliga Süd"));

        // The next normal game, just opened at 0:0: standings again.
        Spielzeile naechstes;
        naechstes.torelinks = "0";
        naechstes.torerechts = "0";
        u.Spiel(naechstes);
        QVERIFY(u.ProcUndWarten("SPIELSTART1"));
        QVERIFY(!f->WarEntscheidungsspiel);
        QCOMPARE(f->LPlatz[0]->text(), QString("1. Möhringen 1"));
        QVERIFY(!f->LZeit->isHidden());
    }

    // "Spielende1" after a normal game shows the standings whatever "blitztabelle" says.
    void spielendeZeigtTabelle()
    {
        Umgebung u;
        u.Sql("update optionen set blitztabelle='0'");
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QCOMPARE(f->LPlatz[0]->text(), QString("1. Möhringen 1"));

        u.Sql("update spiele set tore1='5', tore2='0', gespielt='J' where spiel_id='3'");
        u.Proc("TABELLESPIEL1"); // posts nothing
        u.Sql("delete from anzeigetore where flaeche='0'");
        QVERIFY(u.ProcUndWarten("SPIELENDE1"));
        QCOMPARE(f->LPlatz[0]->text(), QString("1. Großweier"));
        QCOMPARE(f->LPunkte[0]->text(), QString("3"));
        QVERIFY(f->LZeit->isHidden());
    }

    // The four events the scoreboard registers but does not act on.
    void andereEreignisseOhneWirkung()
    {
        Umgebung u;
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        Spielzeile z;
        z.torelinks = "9";
        z.namekurzlinks = "Anders";
        z.halbzeit = "2";
        u.Spiel(z);
        u.Sql("delete from anzeige");
        for (const QString& name : {"Diashow1", "Tabelle1", "LeereBildschirm1", "TabelleSpiel1"})
            QVERIFY2(u.EreignisUndWarten(name), qPrintable(name));
        QCOMPARE(f->LToreRechts->text(), QString("2"));
        QCOMPARE(f->LKurznameRechts->text(), QString("Großweier"));
        QCOMPARE(f->LHalbzeit->text(), QString("1"));
        QCOMPARE(f->LWettbewerb->text(), QString("2. Bundesliga Süd"));
        QCOMPARE(f->LPlatz[0]->text(), QString("1. Möhringen 1"));
        QVERIFY(!f->Timer->Enabled());
    }

    // The clock between "StartZeit1" and "StopZeit1", from the moved tick source: one
    // second above the time shown, down to 0:00, where it stops.
    void uhr()
    {
        Umgebung u;
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QCOMPARE(f->LZeit->text(), QString("7:00"));

        QCOMPARE(f->Timer->Interval(), 30u);
        QVERIFY(!f->Timer->Enabled());
        QVERIFY(u.ProcUndWarten("STARTZEIT1"));
        QVERIFY(f->Timer->Enabled());
        QCOMPARE(f->Radballzeit, 421000u);
        QTest::qWait(100);
        QCOMPARE(f->LZeit->text(), QString("7:00")); // the first second stays 7:00
        Tick::Vorstellen(1000);
        QTRY_COMPARE(f->LZeit->text(), QString("6:59"));
        Tick::Vorstellen(418000);
        QTRY_COMPARE(f->LZeit->text(), QString("0:01"));
        // 0:00 is shown for the last part of a second; the tick after it stops the clock.
        Tick::Vorstellen(1000);
        QTRY_COMPARE(f->LZeit->text(), QString("0:00"));
        QTRY_VERIFY(!f->Timer->Enabled());
        QCOMPARE(f->LZeit->text(), QString("0:00"));
        QCOMPARE(f->Minuten, 0);
        QCOMPARE(f->Sekunden, 0);
    }

    // A tick that comes long after the end shows 0:00 and stops; it never wraps around.
    void uhrSpaeterTick()
    {
        Umgebung u;
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QVERIFY(u.ProcUndWarten("STARTZEIT1"));
        Tick::Vorstellen(3600000);
        QTRY_VERIFY(!f->Timer->Enabled());
        QCOMPARE(f->LZeit->text(), QString("0:00"));
    }

    // "StopZeit1" stops the clock and shows the time the operation program wrote.
    void stopZeit()
    {
        Umgebung u;
        u.Sql("update optionen set blitztabelle='0'");
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QVERIFY(u.ProcUndWarten("STARTZEIT1"));
        Tick::Vorstellen(90000);
        QTRY_COMPARE(f->LZeit->text(), QString("5:30"));

        Spielzeile z;
        z.minuten = "5";
        z.sekunden = "29";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("STOPZEIT1"));
        QVERIFY(!f->Timer->Enabled());
        QCOMPARE(f->LZeit->text(), QString("5:29"));
        Tick::Vorstellen(5000);
        QTest::qWait(100);
        QCOMPARE(f->LZeit->text(), QString("5:29"));

        // Started again: from 5:29 plus one second.
        QVERIFY(u.ProcUndWarten("STARTZEIT1"));
        QCOMPARE(f->Radballzeit, 330000u);
        Tick::Vorstellen(2000);
        QTRY_COMPARE(f->LZeit->text(), QString("5:27"));
        QVERIFY(u.ProcUndWarten("STOPZEIT1"));
        QCOMPARE(f->LZeit->text(), QString("5:29"));
    }

    // "Halbzeit Ende" while the clock runs posts only "Spielstart1": the board shows the
    // row's time and does not count on.
    void spielstartHaeltUhrAn()
    {
        Umgebung u;
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QVERIFY(u.ProcUndWarten("STARTZEIT1"));
        Tick::Vorstellen(60000);
        QTRY_COMPARE(f->LZeit->text(), QString("6:00"));

        Spielzeile z;
        z.minuten = "7";
        z.sekunden = "0";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("SPIELSTART1"));
        QVERIFY(!f->Timer->Enabled());
        QCOMPARE(f->LZeit->text(), QString("7:00"));
        Tick::Vorstellen(5000);
        QTest::qWait(100);
        QCOMPARE(f->LZeit->text(), QString("7:00"));
    }

    // A database error while an event is handled ends that handling only: the message is
    // shown, the window stays, and the next events arrive as before. (The error comes from
    // a renamed column, which only a select prepared anew notices: a select kept prepared
    // reads on under the name it was prepared with, so the window reads the driver's way.)
    void fehlerImEreignis()
    {
        Umgebung u;
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        f->SetzeVorbereitetLesen(false);
        u.Sql("alter table wettbewerb alter column nameanzeige to nameanzeige_alt");
        QVERIFY(u.ProcUndWarten("SPIELSTART1"));
        QTRY_COMPARE(m_fehler.size(), 1);
        QVERIFY2(m_fehler[0].contains("NAMEANZEIGE", Qt::CaseInsensitive), qPrintable(m_fehler[0]));
        m_fehler.clear();
        QVERIFY(f->isVisible());
        QVERIFY(f->VerbindungSteht());

        // The same event again, once the database is mended.
        u.Sql("alter table wettbewerb alter column nameanzeige_alt to nameanzeige");
        Spielzeile z;
        z.torelinks = "7";
        z.halbzeit = "2";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("SPIELSTART1"));
        QCOMPARE(f->LToreRechts->text(), QString("7"));
        QCOMPARE(f->LHalbzeit->text(), QString("2"));
        QCOMPARE(f->LWettbewerb->text(), QString("2. Bundesliga Süd"));
        QVERIFY(m_fehler.isEmpty());
    }

    // The events of one commit come from the server in no fixed order: after a lone
    // "Spielstart1" the next commit that posts it with "StartZeit1" is heard start first.
    // The board handles the catch-up's pair in its order all the same: the game anew, then
    // the clock started from the row's time (shown for the first second).
    void ereignisseEinesCommits_data()
    {
        QTest::addColumn<QString>("vorher"); // the procedure run alone before the commit
        QTest::addColumn<QString>("zuerst"); // the event the server hands out first
        QTest::newRow("nach Spielstart allein: StartZeit zuerst") << "SPIELSTART1" << "StartZeit1";
        QTest::newRow("nach StartZeit allein: Spielstart zuerst") << "STARTZEIT1" << "Spielstart1";
    }
    void ereignisseEinesCommits()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, zuerst);
        const QStringList ereignisse{"Spielstart1", "StartZeit1"};
        Umgebung u;
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QVERIFY(u.ProcUndWarten(vorher));
        QStringList gehoert;
        connect(u.dm.IBDBTarvel.Db().driver(), &QSqlDriver::notification, f.get(),
                [&gehoert](const QString& name) { gehoert << name; });

        Spielzeile z;
        z.minuten = "5";
        z.sekunden = "29";
        const int behandelt = u.ereignisse;
        {
            TDbTransaktion t(u.tarvel);
            u.Spiel(z);
            QString posten;
            for (const QString& e : ereignisse)
                posten += QString("post_event '%1'; ").arg(e);
            u.Sql("execute block as begin " + posten + "end");
            t.Commit();
        }
        QTRY_COMPARE(u.ereignisse, behandelt + int(ereignisse.size()));
        if (gehoert.value(0) != zuerst)
            QSKIP("The server handed the events out the other way round: nothing to see in this row.");
        QVERIFY(f->Timer->Enabled());
        QCOMPARE(f->Radballzeit, 330000u);
        QCOMPARE(f->LZeit->text(), QString("5:29"));
        Tick::Vorstellen(1000);
        QTRY_COMPARE(f->LZeit->text(), QString("5:28"));
    }

    // The server away while the game clock runs; TarvelSpiel's writes after it come before
    // the board has attached anew, so the board hears nothing of them. Once attached, the
    // board shows the game's time within a second, its clock running or standing as the
    // game's, and the score.
    void uhrNachAusfall_data()
    {
        QTest::addColumn<bool>("waehrend"); // stopped, a goal and (laeuft) started while it is away
        QTest::addColumn<bool>("laeuft");   // the game clock runs when the server is back
        // The clock stopped and started again and a goal counted: the catch-up commits first.
        QTest::newRow("nachgeholt, Uhr läuft") << true << true;
        QTest::newRow("nachgeholt, Uhr steht") << true << false;
        // Nothing typed meanwhile: the clock stopped right after, its write goes through.
        QTest::newRow("nichts ausgelassen, Uhr danach angehalten") << false << false;
    }
    void uhrNachAusfall()
    {
        QFETCH(bool, waehrend);
        QFETCH(bool, laeuft);
        NurAufAnruf anruf;
        Umgebung u(Testhilfe::Inhalt::Beispiel, Testhilfe::Server::Eigener);
        QVERIFY(u.ordner.Ok());
        u.Tabelle();
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());

        // TarvelSpiel's running game: game 3 opened as the game screen opens it.
        TIBQuery spielzeit(u.tarvel, "select disziplin.spielzeit from wettbewerb join disziplin "
                                     "on wettbewerb.diszi_id = disziplin.diszi_id where wettbewerb.id = :Wettbewerb");
        TIBQuery ergebnis(u.tarvel, "update spiele set tore1 = :Tore1, tore2 = :Tore2, gespielt = :Gespielt, "
                                    "spielende = :Spielende where spiel_id = :Spiel");
        TSpielAblauf a;
        a.NachholenMs = 0; // the test makes good what was left out
        a.Verbinden({&u.tarvel, &spielzeit, &ergebnis, [] { return QStringLiteral("0"); }});
        a.Schluessel = {"1", "3"};
        a.SpielLesen();
        a.Aufstellen();
        a.AnzeigeVorbereiten();
        a.AnzeigeAendern("TOR1");
        a.AnzeigeProzedur("SPIELSTART1");
        a.AnzeigeAendern("STOPZEIT1");
        const auto starten = [&a] {
            a.UhrSetzen(TSpielAblauf::TUhr::Spiel);
            a.UhrStarten(Tick::GetTickCount());
            a.AnzeigeProzedur("STARTZEIT1");
        };
        const auto anhalten = [&a] {
            a.Takt(Tick::GetTickCount());
            a.UhrSetzen(TSpielAblauf::TUhr::Steht);
            a.AnzeigeAendern("STOPZEIT1");
        };
        QTRY_COMPARE(f->LZeit->text(), QString("7:00"));
        starten();
        QTRY_VERIFY(f->Timer->Enabled());
        Tick::Vorstellen(30000);

        // The server away: the board notices it; the game stops its clock, counts a goal for
        // the left team and, after ten seconds, starts the clock again.
        QVERIFY(u.ordner.ServerAnhalten());
        f->VerbindungPruefen();
        QVERIFY(!f->VerbindungSteht());
        if (waehrend) {
            anhalten();
            a.Tor(true);
            a.TorMelden();
            QVERIFY(a.Ausstehend());
            Tick::Vorstellen(10000);
            if (laeuft) {
                starten();
                Tick::Vorstellen(5000);
            }
        }

        QVERIFY(u.ordner.ServerStarten());
        if (waehrend) {
            a.Takt(Tick::GetTickCount());
            QVERIFY(a.Nachholen());
        } else {
            Tick::Vorstellen(10000);
            anhalten();
            QVERIFY(!a.Ausstehend());
        }
        f->VerbindungPruefen();
        QVERIFY(f->VerbindungSteht());

        // Board and game agree: the board's countdown and the time it shows.
        const auto abstand = [&] {
            const uint32_t jetzt = Tick::GetTickCount();
            const qint64 spiel = rest(a.UhrLaeuft(), a.Radballzeit, a.Startzeit, a.MRest, a.SRest, jetzt);
            const qint64 tafel =
                rest(f->Timer->Enabled(), f->Radballzeit, f->Startzeit, f->Minuten, f->Sekunden, jetzt);
            return std::abs(spiel - tafel);
        };
        [[maybe_unused]] const bool einig =
            QTest::qWaitFor([&] { return f->Timer->Enabled() == laeuft && abstand() < 1000; }, 5000);
        QTest::qWait(300); // whatever else comes in changes nothing
        QCOMPARE(f->Timer->Enabled(), laeuft);
        QVERIFY2(abstand() < 1000, qPrintable(QString::number(abstand())));
        a.Takt(Tick::GetTickCount());
        QTRY_VERIFY(std::abs(sekunden(f->LZeit->text()) - (a.MRest * 60 + a.SRest)) <= 1);
        QCOMPARE(f->LToreLinks->text() + ":" + f->LToreRechts->text(), waehrend ? QString("0:1") : QString("0:0"));
        f->close();
    }

    void ereignisFehlerDialog()
    {
        Umgebung u;
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        f->IBEventsTarvelSpielError(QString());
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, QString("Fehler bei den Ereignissen !"));
        QCOMPARE(protokoll[0].Text, QString("Diese Funktion ist mit diesen Daten   N I C H T   erlaubt"));
        QCOMPARE(protokoll[0].Klasse, QString("TFormFehler"));
    }

    // The launcher opens a new scoreboard modally each time; Esc returns to the launcher.
    void ausDemLauncher()
    {
        Umgebung u;
        u.Spiel(Spielzeile{});
        TStartUmgebung start = TStartUmgebung::Standard();
        start.processExists = [](const QString&) { return true; };
        TFormGlimmtafel launcher(1, nullptr, start);
        launcher.show();
        QTRY_VERIFY(u.dm.IBDBTarvel.Connected());

        for (int runde = 0; runde < 2; ++runde) {
            bool modal = false;
            QString links;
            auto* beobachter = new QTimer(&launcher);
            QObject::connect(beobachter, &QTimer::timeout, [&] {
                TFormTarvelSpiel* a = FormTarvelSpiel;
                if (!a || !a->VerbindungSteht())
                    return;
                beobachter->stop();
                modal = QApplication::activeModalWidget() == a;
                links = a->LKurznameLinks->text();
                QTest::keyClick(a, Qt::Key_Escape);
            });
            beobachter->start(20);
            launcher.Anzeigen->click(); // returns when the scoreboard has closed
            delete beobachter;
            QVERIFY(modal);
            QCOMPARE(links, QString("Möhringen"));
            QVERIFY(!FormTarvelSpiel);
            QVERIFY(launcher.isVisible());
            QVERIFY(!QGuiApplication::overrideCursor());
        }
        launcher.close();
    }
};

int main(int argc, char* argv[])
{
    TAnwendung app(argc, argv);
    TstFormAnzeige t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_formanzeige.moc"
