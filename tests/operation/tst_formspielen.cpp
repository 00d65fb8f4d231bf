// The game screen against a real database of the private server. The test database logs
// every write of the display channel's rows, of card rows and of the game row, and every
// run of a display procedure, in order (tst_formspielen_hilfe); the tests assert that
// order for each action of the scorer.
//
// Game 3 of the sample match day: Großweier (team 1, key 5) against Möhringen 1 (team 2,
// key 1), unplayed; 7 minutes per half, injury time 2, break 1.
#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"
#include "formloeschabfrage.h"
#include "formspielen.h"
#include "formtarvelspiel.h"
#include "mythreadtimer.h"
#include "plattform.h"
#include "spieluhr.h"
#include "stilledienste.h"
#include "tick.h"
#include "tst_formspielen_hilfe.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace SpielTest;

namespace {

using Liste = QStringList;

// The log entry for the display row right after game 3 opens. Every row in this file reads as
// half, minutes:seconds, left-right team keys, then left:right goals. After the side change, for
// example, the keys read 1-5.
const QString Row0 = QStringLiteral("anzeigetore+ 1 7:0 5-1 0:0"); // the opened game 3

// A rewrite of the display row leaves two log entries: the delete of the old row, then the insert
// with the given content. Callers append the procedure that follows, such as STOPZEIT1 or TOR1.
Liste row(const QString& inhalt)
{
    return {QStringLiteral("anzeigetore-"), QStringLiteral("anzeigetore+ ") + inhalt};
}

// The end time is the time of day when OK was pressed (in the regional format).
bool jetztGesetzt(const QString& ende, const QTime& vorher)
{
    // Accepts the stored end time if it equals the formatted time of `vorher` or of any of the
    // next three seconds. This lets a slow OK, or one that crosses a second boundary, still count
    // as "now".
    for (int s = 0; s <= 3; ++s)
        if (ende == Spieluhr::Uhrzeit(vorher.addSecs(s)))
            return true;
    // Also false for an empty or null end time, since neither formats like a time of day.
    return false;
}

// Sends a lone double-click event at local (2, 2) straight to the label, with no press or release
// before it. Only the label's double-click handling runs. The global position is mapped so
// handlers that read it see the same spot.
void doppelklick(QWidget* w)
{
    // Left button as both the cause and the held button, no modifiers.
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Each private slot is one test. Qt Test calls init before each slot and before each data row, so
// every case starts from unplayed game 3 with an empty log. Most tests open the screen through
// oeffnen and then compare m_db's log against the writes and procedures they expect.
class TstFormSpielen : public TSpielTestBasis {
    Q_OBJECT

    std::unique_ptr<TSpielenMitProtokoll> oeffnen(const QString& spiel = QStringLiteral("3"), bool leeren = true)
    {
        // Shown as the main window shows it; the opening runs here, not queued.
        auto f = SpielOeffnen<TSpielenMitProtokoll>(spiel);
        // Clearing the log after opening leaves only the test's own actions in it. Pass false to
        // assert the opening's writes as well, as oeffnenReihenfolge does.
        if (leeren)
            m_db->ProtokollLeeren();
        return f;
    }

    // Runs one statement through the helper, which takes a list.
    void sql(const QString& anweisung) { m_db->Sql({anweisung}); }

private slots:
    // The database is created once for all tests; init only resets its rows.
    void initTestCase() { SpielDatenbankAnlegen(); }

    void cleanupTestCase() { DatenbankSchliessen(); }

    // Resets the data for every test and every data row, so no case depends on another.
    void init()
    {
        // Game 1 stays played at 4:3, with half-time 2:1 and end 10:14:30; okGespieltesSpiel and
        // abbrechen rely on that. Every game other than 1 and 2 goes back to unplayed with empty
        // goals. The options give the flash table on, no scorer log, no rotation and no live
        // upload. The competition sets injury time 2 and break 1.
        SpielZuruecksetzen({
            // rows of an earlier game, so that every delete shows in the log
            "insert into anzeigetore (flaeche, spiel_id) values ('0', 'alt')",
            "insert into anzeige (flaeche, art, wettbewerb_id) values ('0', 'TabelleSpiel', 'alt')",
            "update spiele set tore1 = '', tore2 = '', gespielt = 'N', halbzeittore1 = null, halbzeittore2 = null, "
            "spielende = null, art = 'r', reihenfolge = spiel_id where spiel_id not in ('1', '2')",
            "update spiele set tore1 = '4', tore2 = '3', gespielt = 'J', halbzeittore1 = '2', halbzeittore2 = '1', "
            "spielende = '10:14:30' where spiel_id = '1'",
            "update optionen set blitztabelle = '1', protokolltore = '0', gedreht1 = 0",
            "update tarvelspiel set liveupload = '0'",
            "update wettbewerb set anzeigeinspiel = '1', verletzungszeit = '2', pausenzeit = '1'",
            "update mannschaft_person set aktiv = 'ja'",
            "delete from protokoll",
        });
        // Cleared so that halbzeitSiebenMinuten can see the volume step at 0:05 set it.
        SoundGesetzt = false;
        // Playing area "0": every display and standings row the tests read carries flaeche '0'.
        Spielflaeche = QStringLiteral("0");
        TestVorbereiten();
    }

    void cleanup() { TestAbschliessen(); }

    // --- The window ---

    void aufbau()
    {
        // A bare form that was never opened, so the labels, buttons and timer show the form's
        // stored defaults.
        TFormSpielen f;
        QCOMPARE(f.windowTitle(), QString("Spiel"));
        // Without the close button and system menu, the screen is left only through OK or
        // Abbrechen.
        QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(f.windowFlags() & Qt::WindowSystemMenuHint));
        // Default texts before any game is loaded. The injury and break labels start at 1:00 and
        // 2:00; opening replaces them with the competition's values.
        const QList<std::pair<const char*, QString>> texte{
            {"StaticText1", "-"},           {"StaticText2", ":"},          {"StaticText4", " Restspielzeit"},
            {"StaticText3", ". Hälfte"},    {"StaticText6", "VL-Zeit"},    {"StaticText5", "Halbzeit"},
            {"StAnspiel", "Anspiel:"},      {"STHalbzeit", "1"},           {"STVLZeitrechts", "1:00"},
            {"STPausenZeit", "2:00"},       {"STSpielzeit", "0:00"},       {"STMannschaftLinks", ""},
            {"STMannschaftrechts", ""},     {"STSpielstandlinks", "0"},    {"STSpielstandrechts", "0"}};
        // QVERIFY2 with the object name reports which label is missing.
        for (const auto& [name, text] : texte) {
            auto* l = f.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(l, name);
            QCOMPARE(l->text(), text);
        }
        // The left team's name is right-aligned, so it stands against the "-" between the names.
        QVERIFY(f.STMannschaftLinks->alignment() & Qt::AlignRight);
        // The clock buttons' texts carry the German shortcut hint ("Strg"), while the menu below
        // reports the same keys as "Ctrl".
        const QList<std::pair<const char*, QString>> knoepfe{{"SBStarten", "&Start Strg+F8"},
                                                              {"SBAnhalten", "Sto&p Strg+F6"},
                                                              {"SBVLZeitrechts", "Start Strg+F12"},
                                                              {"SBHalbzeit", "Start Strg+F10"}};
        for (const auto& [name, text] : knoepfe) {
            auto* b = f.findChild<QToolButton*>(QString::fromLatin1(name));
            QVERIFY2(b, name);
            QCOMPARE(b->text(), text);
            QVERIFY(b->isCheckable());
            // All four clock buttons belong to the one group checked for exclusivity just below.
            QCOMPARE(b->group(), f.Uhrknoepfe);
        }
        QVERIFY(f.Uhrknoepfe->exclusive());
        // Pressed in the stored form until the opening presses the stop button.
        QVERIFY(f.SBStarten->isChecked());
        // The timer runs only while a clock counts. Its 300 ms interval is the step most tests use
        // when they call AufZeit.
        QVERIFY(!f.UhrTimer()->Enabled());
        QCOMPARE(f.UhrTimer()->Interval(), 300u);
        QCOMPARE(f.BitBtnOK->text(), QString("OK"));
        // As the default button, OK is what Enter presses when no other button has the focus (see
        // enterDruecktDenFokus).
        QVERIFY(f.BitBtnOK->isDefault());
        QCOMPARE(f.BitBtnAbbrechen->text(), QString("Abbrechen"));
        QVERIFY(f.findChild<QPushButton*>("BitBtnHilfe"));
        // The popup menu is shown by the form's own handler for custom context menu requests.
        QCOMPARE(f.contextMenuPolicy(), Qt::CustomContextMenu);
    }

    // Lists the popup's entries in order, skipping separators, as object name, text and portable
    // shortcut. Each entry must also be one of the window's own actions, so its key works while
    // the window is active even with the menu closed.
    void popupMenue()
    {
        TFormSpielen f;
        QStringList ist;
        for (QAction* a : f.PMSpiel->actions()) {
            if (a->isSeparator())
                continue;
            QString e = a->objectName() + " " + a->text();
            if (!a->shortcut().isEmpty())
                e += " " + a->shortcut().toString(QKeySequence::PortableText);
            ist << e;
            QVERIFY2(f.actions().contains(a), qPrintable(e)); // shortcut of the window
        }
        // Half, clock and display entries have Ctrl shortcuts; goals use F5/F9, and Shift on those
        // keys takes a goal back.
        QCOMPARE(ist, (QStringList{"SpielprotokollDruck Spielprotokoll Drucken",
                                   "N2HalbzeitSetzen1 2. Halbzeit Setzen",
                                   "Verlaengerung Verlängerung",
                                   "TorLinks Tor Links F5",
                                   "TorRechts Tor Rechts F9",
                                   "N4MeterSchiessen1 4 Meter-Schiessen",
                                   "TorLinksZurueck Tor Links Zurück Shift+F5",
                                   "TorRechtsZurueck Tor Rechts Zurück Shift+F9",
                                   "Anhalten &Anhalten Ctrl+F6",
                                   "Starten &Starten Ctrl+F8",
                                   "Halbzeit &Halbzeit Ctrl+F10",
                                   "HalbzeitEnde Halbzeit &Ende Ctrl+E",
                                   "VerletzungRechts Verletzung Ctrl+F12",
                                   "Restspielzeit Korrektur &Restspielzeit",
                                   "VLZeitrechts Korrektur &Verletzungszeit",
                                   "Pausenzeit Korrektur &Pausenzeit",
                                   "Seite Seite Vertauschen",
                                   "PMDiashow Diashow Starten",
                                   "TabelleAnzeigen Tabelle Anzeigen Ctrl+T",
                                   "SpielAnzeigen Spiel Anzeigen Ctrl+S"}));
    }

    // The toolbar must alternate enabled buttons with disabled spacer buttons. `vorher` holds the
    // last button seen. A disabled item with no button before it fails, so the bar starts with a
    // button and has no two spacers in a row. Two buttons in a row also fail. Only enabled buttons
    // are collected with their tooltips.
    void werkzeugleiste()
    {
        TFormSpielen f;
        QStringList knoepfe;
        QWidget* vorher = nullptr;
        for (QAction* a : f.ToolBar1->actions()) {
            auto* b = qobject_cast<QToolButton*>(f.ToolBar1->widgetForAction(a));
            QVERIFY(b);
            if (!b->isEnabled()) {
                QVERIFY2(vorher, "a spacer first");
                vorher = nullptr;
                continue;
            }
            QVERIFY2(!vorher, "buttons separated by disabled spacers");
            vorher = b;
            knoepfe << b->objectName() + " " + b->toolTip();
        }
        QCOMPARE(knoepfe, (QStringList{"SBSpielprotokollinformationen Spielprotokoll-Informationen",
                                       "SBKartenvergebenLinks Karten Links", "SBToorLinks Tor Links",
                                       "SBHalzeitWechseln 2. Halbzeit Setzen", "SBToorRechts Tor Rechts",
                                       "SBKartenvergebenrechts Karten Rechts", "SBVierMeter 4 Meter-Schiessen"}));
    }

    // Exactly one clock button is pressed; pressing one from code runs no handler;
    // clicking the pressed one runs its handler again.
    void uhrknoepfe()
    {
        // The opening leaves the stop button pressed and the log empty.
        auto f = oeffnen();
        QSignalSpy startKlicks(f->SBStarten, &QToolButton::clicked);
        // setChecked from code emits no clicked signal, so neither the spy nor the log sees
        // anything.
        f->SBStarten->setChecked(true);
        QVERIFY(!f->SBAnhalten->isChecked());
        QCOMPARE(startKlicks.size(), 0);
        QCOMPARE(m_db->Protokoll(), Liste{});
        // Checking stop from code releases start through the group's exclusivity, again without a
        // handler or a log entry.
        f->SBAnhalten->setChecked(true);
        QVERIFY(!f->SBStarten->isChecked());

        // Clicking an already pressed button of an exclusive group keeps it pressed but still
        // emits clicked. Two clicks therefore run STARTZEIT1 twice.
        f->SBStarten->click();
        f->SBStarten->click();
        QVERIFY(f->SBStarten->isChecked());
        QCOMPARE(m_db->Protokoll(), (Liste{"STARTZEIT1", "STARTZEIT1"}));
        // Counts the pressed buttons of the group; exactly one must remain.
        int gedrueckt = 0;
        for (QAbstractButton* b : f->Uhrknoepfe->buttons())
            gedrueckt += b->isChecked() ? 1 : 0;
        QCOMPARE(gedrueckt, 1);
        // Stops the running clock so the test ends with the timer off.
        f->SBAnhalten->click();
        QCOMPARE(m_fehler, QStringList());
    }

    // Every control, menu entry and double-click reaches its command.
    void bindungen_data()
    {
        // Columns: `art` picks the way in: "Menü" triggers the action, "Knopf" clicks the tool
        // button, anything else double-clicks the label. `antwort` is the dialog answer; empty
        // means no dialog may appear. `arten` is the expected log kinds. `gedrueckt` is the clock
        // button pressed afterwards.
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QStringList>("arten");
        QTest::addColumn<QString>("gedrueckt");

        // A goal writes the game row first because init turns the flash table on, then rewrites
        // the display row, then runs TOR1.
        const Liste tor{"spiele", "anzeigetore-", "anzeigetore+", "TOR1"};
        // Stopping, and starting the injury or break clock from standing, rewrites the display row
        // and runs STOPZEIT1.
        const Liste stop{"anzeigetore-", "anzeigetore+", "STOPZEIT1"};
        // Showing the game rewrites the row and runs SPIELSTART1.
        const Liste anzeige{"anzeigetore-", "anzeigetore+", "SPIELSTART1"};
        const Liste nichts;
        const QString anh = "SBAnhalten";
        QTest::newRow("Menü Tor Links") << "Menü" << "TorLinks" << "" << tor << anh;
        QTest::newRow("Menü Tor Rechts") << "Menü" << "TorRechts" << "" << tor << anh;
        QTest::newRow("Leiste Tor Links") << "Knopf" << "SBToorLinks" << "" << tor << anh;
        QTest::newRow("Leiste Tor Rechts") << "Knopf" << "SBToorRechts" << "" << tor << anh;
        QTest::newRow("Menü Seite") << "Menü" << "Seite" << "" << anzeige << anh;
        // Double-clicks on the team names, the scores and both separator labels all show the game.
        for (const char* n : {"STMannschaftLinks", "STMannschaftrechts", "STSpielstandlinks", "STSpielstandrechts",
                              "StaticText1", "StaticText2"})
            QTest::newRow(qPrintable(QString("Doppelklick %1").arg(n))) << "Doppelklick" << n << "" << anzeige << anh;
        QTest::newRow("Menü Spiel Anzeigen") << "Menü" << "SpielAnzeigen" << "" << anzeige << anh;
        // While every clock stands, "Tabelle Anzeigen" writes nothing; spielUndTabelleAnzeigen
        // shows the same.
        QTest::newRow("Menü Tabelle Anzeigen") << "Menü" << "TabelleAnzeigen" << "" << nichts << anh;
        QTest::newRow("Menü Anhalten") << "Menü" << "Anhalten" << "" << stop << anh;
        QTest::newRow("Knopf Stop") << "Knopf" << "SBAnhalten" << "" << stop << anh;
        // Starting the game clock runs only STARTZEIT1, with no row rewrite.
        QTest::newRow("Menü Starten") << "Menü" << "Starten" << "" << Liste{"STARTZEIT1"} << "SBStarten";
        QTest::newRow("Knopf Start") << "Knopf" << "SBStarten" << "" << Liste{"STARTZEIT1"} << "SBStarten";
        // The injury clock starts through its menu entry or button and leaves its own button
        // pressed.
        QTest::newRow("Menü Verletzung") << "Menü" << "VerletzungRechts" << "" << stop << "SBVLZeitrechts";
        QTest::newRow("Knopf VL-Zeit") << "Knopf" << "SBVLZeitrechts" << "" << stop << "SBVLZeitrechts";
        QTest::newRow("Menü Halbzeit") << "Menü" << "Halbzeit" << "" << stop << "SBHalbzeit";
        QTest::newRow("Knopf Halbzeit") << "Knopf" << "SBHalbzeit" << "" << stop << "SBHalbzeit";
        // The end of half shows the game rather than running STOPZEIT1.
        QTest::newRow("Menü Halbzeit Ende") << "Menü" << "HalbzeitEnde" << "" << anzeige << anh;
        QTest::newRow("Menü Verlängerung") << "Menü" << "Verlaengerung" << "" << stop << anh;
        // Double-clicking the half label only toggles the text and writes nothing.
        QTest::newRow("Doppelklick Hälfte") << "Doppelklick" << "STHalbzeit" << "" << nichts << anh;
        // The second half needs its confirmation answered "&Ja". It then writes the game row with
        // the half-time score before the row rewrite.
        QTest::newRow("Menü 2. Halbzeit") << "Menü" << "N2HalbzeitSetzen1" << "&Ja"
                                          << Liste{"spiele", "anzeigetore-", "anzeigetore+", "STOPZEIT1"} << anh;
        QTest::newRow("Leiste 2. Halbzeit") << "Knopf" << "SBHalzeitWechseln" << "&Ja"
                                            << Liste{"spiele", "anzeigetore-", "anzeigetore+", "STOPZEIT1"} << anh;
        // Entries that write nothing and open no dialog from this state.
        for (const char* n : {"SpielprotokollDruck", "PMDiashow", "TorLinksZurueck", "TorRechtsZurueck"})
            QTest::newRow(qPrintable(QString("Menü %1").arg(n))) << "Menü" << n << "" << nichts << anh;
        // The corrections and the officials open their dialog; cancelled, nothing changes.
        for (const char* n : {"Restspielzeit", "VLZeitrechts", "Pausenzeit"})
            QTest::newRow(qPrintable(QString("Menü %1").arg(n))) << "Menü" << n << "&Abbrechen" << nichts << anh;
        // The 4 m shoot-out (logged by the test's game screen) and the cards dialogs.
        const Liste vierMeter{"ToreProtokollieren"};
        // Both ways into the 4 m shoot-out leave the one "ToreProtokollieren" entry.
        QTest::newRow("Menü N4MeterSchiessen1") << "Menü" << "N4MeterSchiessen1" << "" << vierMeter << anh;
        QTest::newRow("Leiste SBVierMeter") << "Knopf" << "SBVierMeter" << "" << vierMeter << anh;
        // The cards dialogs are answered with the plain button text "Abbrechen", with no mnemonic,
        // unlike the other dialogs.
        for (const char* n : {"SBKartenvergebenLinks", "SBKartenvergebenrechts"})
            QTest::newRow(qPrintable(QString("Leiste %1").arg(n))) << "Knopf" << n << "Abbrechen" << nichts << anh;
        // Double-clicking a clock's time opens its correction dialog, which is cancelled here.
        for (const char* n : {"STSpielzeit", "STVLZeitrechts", "STPausenZeit"})
            QTest::newRow(qPrintable(QString("Doppelklick %1").arg(n)))
                << "Doppelklick" << n << "&Abbrechen" << nichts << anh;
        // The officials' dialog opened from the toolbar, also cancelled.
        QTest::newRow("Leiste SBSpielprotokollinformationen")
            << "Knopf" << "SBSpielprotokollinformationen" << "&Abbrechen" << nichts << anh;
    }
    void bindungen()
    {
        QFETCH(QString, art);
        QFETCH(QString, name);
        QFETCH(QString, antwort);
        QFETCH(QStringList, arten);
        QFETCH(QString, gedrueckt);
        // The log is cleared after opening, so `arten` compares only what the action wrote.
        auto f = oeffnen();
        QList<Testhilfe::Dialog> dialoge;
        // The answer is registered before the action, so the dialog the action opens is answered
        // and recorded in `dialoge`.
        if (!antwort.isEmpty())
            Testhilfe::DialogBeantworten(&dialoge, antwort);
        if (art == "Menü") {
            auto* a = f->findChild<QAction*>(name);
            QVERIFY(a);
            a->trigger();
        } else if (art == "Knopf") {
            auto* b = f->findChild<QToolButton*>(name);
            QVERIFY(b);
            b->click();
        } else {
            auto* l = f->findChild<QLabel*>(name);
            QVERIFY(l);
            doppelklick(l);
        }
        // Arten reduces each log entry to its first word, which is why "anzeigetore+ 1 7:0 …"
        // compares as "anzeigetore+".
        QCOMPARE(m_db->Arten(), arten);
        // A dialog is expected exactly when an answer was given.
        QCOMPARE(dialoge.size(), antwort.isEmpty() ? 0 : 1);
        // The check also fails if `gedrueckt` names no tool button.
        auto* b = f->findChild<QToolButton*>(gedrueckt);
        QVERIFY(b && b->isChecked());
        QCOMPARE(m_fehler, QStringList());
    }

    // The keys work whenever the game screen is the active window.
    void tastenkuerzel()
    {
        // Window shortcuts reach the form only while it is the active window, hence the wait for
        // activation.
        auto f = oeffnen();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        m_db->ProtokollLeeren();
        // F5 scores left (1:0), F9 twice scores right (1:2), Shift+F9 takes one back (1:1) and
        // Shift+F5 takes the left goal back (0:1). Each of the five steps ends in TOR1, because
        // neither take-back starts from 0.
        QTest::keyClick(f.get(), Qt::Key_F5);
        QTest::keyClick(f.get(), Qt::Key_F9);
        QTest::keyClick(f.get(), Qt::Key_F9);
        QTest::keyClick(f.get(), Qt::Key_F9, Qt::ShiftModifier);
        QTest::keyClick(f.get(), Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(f->TLinks, 0);
        QCOMPARE(f->TRechts, 1);
        QCOMPARE(m_db->Arten().count("TOR1"), 5);
        m_db->ProtokollLeeren();
        // Ctrl+F8 starts, Ctrl+F6 stops and Ctrl+S shows the game, giving STARTZEIT1, then row +
        // STOPZEIT1, then row + SPIELSTART1.
        QTest::keyClick(f.get(), Qt::Key_F8, Qt::ControlModifier);
        QVERIFY(f->SBStarten->isChecked());
        QTest::keyClick(f.get(), Qt::Key_F6, Qt::ControlModifier);
        QVERIFY(f->SBAnhalten->isChecked());
        QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_db->Arten(),
                 (Liste{"STARTZEIT1", "anzeigetore-", "anzeigetore+", "STOPZEIT1", "anzeigetore-", "anzeigetore+",
                        "SPIELSTART1"}));
        // Esc is the cancel button: its question.
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "&Nein");
        // "&Nein" keeps the screen open, so it is hidden by hand to end the test without OK or
        // Abbrechen.
        QTest::keyClick(f.get(), Qt::Key_Escape);
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Text, QString("Wollen Sie wirklich ohne Übernahme der Daten beenden?"));
        QVERIFY(f->isVisible());
        f->hide();
        QCOMPARE(m_fehler, QStringList());
    }

    // --- Opening ---

    void oeffnenReihenfolge()
    {
        // The log is kept, so the opening's own writes are checked.
        auto f = oeffnen("3", false);
        QCOMPARE(m_fehler, QStringList());
        const Liste protokoll = m_db->Protokoll();
        // Index by index: 0-1 replace the standings row, 2-5 create four card rows, 6 is
        // TABELLESPIEL1, 7-9 write the display row and run TOR1, and 10 runs SPIELSTART1 with no
        // rewrite of its own. Then 11-13 rewrite the row again and run STOPZEIT1.
        QCOMPARE(m_db->Arten(), (Liste{"anzeige-", "anzeige+", "karte+", "karte+", "karte+", "karte+",
                                       "TABELLESPIEL1", "anzeigetore-", "anzeigetore+", "TOR1", "SPIELSTART1",
                                       "anzeigetore-", "anzeigetore+", "STOPZEIT1"}));
        // The standings row's insert carries its kind and competition 1.
        QCOMPARE(protokoll[1], QString("anzeige+ TabelleSpiel 1"));
        // Team 1's players first.
        QVERIFY(protokoll[2].startsWith("karte+ 5/") && protokoll[3].startsWith("karte+ 5/"));
        // Team 2 (key 1) follows with its two players.
        QVERIFY(protokoll[4].startsWith("karte+ 1/") && protokoll[5].startsWith("karte+ 1/"));
        // Both display row inserts of the opening carry the same content.
        QCOMPARE(protokoll[8], Row0);
        QCOMPARE(protokoll[12], Row0);
        // Card rows are ordered by team key descending, so team 1 (key 5) comes first. "10" before
        // "9" shows the person ids compared as text. No card is set yet, so gelb is null and shows
        // as '-'.
        QCOMPARE(m_db->Werte("select person_id || '/' || wettbewerb_id || '/' || spiel_id || '/' || "
                             "coalesce(gelb, '-') from kartevergeben order by mannschaft_id desc, person_id"),
                 (Liste{"10/1/3/-", "9/1/3/-", "1/1/3/-", "2/1/3/-"}));
        // The standings row carries only the competition.
        QCOMPARE(m_db->Werte("select flaeche || art || wettbewerb_id || coalesce(seite, '-') || "
                             "coalesce(blaettern, '-') from anzeige"),
                 Liste{"0TabelleSpiel1--"});

        // The caption joins the game id and both long names with spaced separators.
        QCOMPARE(f->windowTitle(), QString("Spiel   ---   3   Großweier - Möhringen 1"));
        // The kick-off label gets a CR LF appended.
        QCOMPARE(f->StAnspiel->text(), QString("Anspiel:\r\n"));
        QCOMPARE(f->STMannschaftLinks->text(), QString("Großweier"));
        QCOMPARE(f->STMannschaftrechts->text(), QString("Möhringen 1"));
        // The clocks now come from the game and competition: a 7-minute half, injury 2:00 and
        // break 1:00.
        QCOMPARE(f->STSpielzeit->text(), QString("7:00"));
        QCOMPARE(f->STVLZeitrechts->text(), QString("2:00"));
        QCOMPARE(f->STPausenZeit->text(), QString("1:00"));
        QCOMPARE(f->STHalbzeit->text(), QString("1"));
        QCOMPARE(f->Verletzungszeit, 2);
        // The opening presses stop, so nothing runs and OK and Abbrechen are usable.
        QVERIFY(f->SBAnhalten->isChecked());
        QVERIFY(!f->UhrTimer()->Enabled());
        QVERIFY(f->BitBtnOK->isEnabled() && f->BitBtnAbbrechen->isEnabled());
        QVERIFY(!f->Bereitsgespielt);
        // Tore1Alt keeps the score the game had at opening for Abbrechen to restore; game 3's is
        // empty.
        QCOMPARE(f->Tore1Alt, QString(""));
        QCOMPARE(f->BerichtDrucken, QString("0"));
        // The row on display: every column.
        QCOMPARE(m_db->Werte("select flaeche || '|' || namelanglinks || '|' || namelangrechts || '|' || "
                             "namekurzlinks || '|' || namekurzrechts || '|' || torelinks || '|' || torerechts || '|' || "
                             "minuten || '|' || sekunden || '|' || halbzeit || '|' || mannschaftlinks || '|' || "
                             "mannschaftrechts || '|' || ausblenden || '|' || spielname || '|' || spiel_id "
                             "from anzeigetore"),
                 Liste{"0|Großweier|Möhringen 1|Großweier|Möhringen|0|0|7|0|1|5|1|n|Spiel 3|3"});
        // Without a sound device no sound is prepared.
        QCOMPARE(m_ton.Aufrufe, QStringList());
        // No stored copy of the sound either.
        QVERIFY(f->TonKopie().isEmpty());
    }

    // The screen is destroyed right after each opening, so every opening runs on a fresh form.
    void oeffnenKartenNurEinmal()
    {
        oeffnen("3", false).reset();
        // The first opening of game 3 creates one card row per active player: four.
        QCOMPARE(m_db->Arten().count("karte+"), 4);
        m_db->ProtokollLeeren();
        oeffnen("3", false).reset();
        // A second opening adds none and the four rows stay, so cards are never duplicated.
        QCOMPARE(m_db->Arten().count("karte+"), 0);
        QCOMPARE(m_db->Wert("select count(*) from kartevergeben where spiel_id = '3'"), QString("4"));

        // Only active players; one who becomes active later gets no row.
        sql("update mannschaft_person set aktiv = 'nein' where person_id = '6'");
        // Player 6 was inactive at game 4's first opening, so only players 3, 4 and 5 get rows.
        oeffnen("4").reset();
        QCOMPARE(m_db->Werte("select person_id from kartevergeben where spiel_id = '4' order by person_id"),
                 (Liste{"3", "4", "5"}));
        sql("update mannschaft_person set aktiv = 'ja' where person_id = '6'");
        m_db->ProtokollLeeren();
        // Reopening after player 6 becomes active adds nothing: cards are made only when a game
        // has none.
        oeffnen("4", false).reset();
        QCOMPARE(m_db->Arten().count("karte+"), 0);
        QCOMPARE(m_db->Wert("select count(*) from kartevergeben where spiel_id = '4'"), QString("3"));

        // No active player in either roster: no rows, nothing reported.
        sql("update mannschaft_person set aktiv = 'nein' where mannschaft_id in ('4', '5')");
        // With both teams' players inactive, game 5 opens with zero card rows and no error.
        oeffnen("5").reset();
        QCOMPARE(m_db->Wert("select count(*) from kartevergeben where spiel_id = '5'"), QString("0"));
        QCOMPARE(m_fehler, QStringList());
    }

    void oeffnenLiveUpload_data()
    {
        // `modus` is the live-upload setting; `ende` is the expected tail of the opening's log.
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QStringList>("ende");
        // Mode 2 ends the opening with the flash data set and a live upload after STOPZEIT1. Modes
        // 1 and 0 end with the row insert and STOPZEIT1.
        QTest::newRow("nach jedem Tor") << "2" << Liste{"STOPZEIT1", "SetzeBlitzdaten true", "XMLLiveStandard"};
        QTest::newRow("nach jedem Spiel") << "1" << Liste{"anzeigetore+ 1 7:0 5-1 0:0", "STOPZEIT1"};
        QTest::newRow("kein Upload") << "0" << Liste{"anzeigetore+ 1 7:0 5-1 0:0", "STOPZEIT1"};
    }
    void oeffnenLiveUpload()
    {
        QFETCH(QString, modus);
        QFETCH(QStringList, ende);
        sql("update tarvelspiel set liveupload = '" + modus + "'");
        auto f = oeffnen("3", false);
        // Compares only the last `ende.size()` log entries.
        QCOMPARE(m_db->Protokoll().mid(m_db->Protokoll().size() - ende.size()), ende);
    }

    void oeffnenSpielzeile_data()
    {
        // `aenderung` is an optional statement run before opening; the other columns are the
        // expected labels, score and played flag.
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("rechts");
        QTest::addColumn<QString>("tore");
        QTest::addColumn<bool>("gespielt");
        QTest::newRow("lange Namen") << "" << "Großweier" << "Möhringen 1" << "0:0" << false;
        // With anzeigeinspiel '0' the labels show the short name on the right; the caption keeps
        // the long names.
        QTest::newRow("kurze Namen") << "update wettbewerb set anzeigeinspiel = '0'" << "Großweier" << "Möhringen"
                                     << "0:0" << false;
        // A '*' in tore1 with an empty tore2 still opens at 0:0.
        QTest::newRow("nicht angetreten") << "update spiele set tore1 = '*', tore2 = '' where spiel_id = '3'"
                                          << "Großweier" << "Möhringen 1" << "0:0" << false;
        // Stored goals carry over to the labels and counters, including two-digit ones (2:11).
        QTest::newRow("Spielstand") << "update spiele set tore1 = '2', tore2 = '11' where spiel_id = '3'"
                                    << "Großweier" << "Möhringen 1" << "2:11" << false;
        // A lower-case 'j' counts as played.
        QTest::newRow("gespielt j") << "update spiele set gespielt = 'j' where spiel_id = '3'" << "Großweier"
                                    << "Möhringen 1" << "0:0" << true;
        // The live upload's running mark '1' does not count as played.
        QTest::newRow("Laufmarke") << "update spiele set gespielt = '1' where spiel_id = '3'" << "Großweier"
                                   << "Möhringen 1" << "0:0" << false;
    }
    void oeffnenSpielzeile()
    {
        QFETCH(QString, aenderung);
        QFETCH(QString, links);
        QFETCH(QString, rechts);
        QFETCH(QString, tore);
        QFETCH(bool, gespielt);
        if (!aenderung.isEmpty())
            sql(aenderung);
        auto f = oeffnen();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(f->STMannschaftLinks->text(), links);
        QCOMPARE(f->STMannschaftrechts->text(), rechts);
        // Labels and counters must agree with the stored score.
        QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), tore);
        QCOMPARE(QString::number(f->TLinks) + ":" + QString::number(f->TRechts), tore);
        QCOMPARE(f->Bereitsgespielt, gespielt);
        // The caption always carries the long names.
        QCOMPARE(f->windowTitle(), QString("Spiel   ---   3   Großweier - Möhringen 1"));
    }

    void oeffnenMitTon()
    {
        // With a sound device present, the opening loads the end-of-half sound.
        SoundVorhanden = true;
        // The blob's byte count is what the opening must pass to the audio stream.
        const QString laenge = m_db->Wert("select octet_length(spielendetonblob) from optionen");
        auto f = oeffnen();
        // The opening creates a stream from the blob and sets its position to 0. The stream it
        // gets back is 7, which Ton() must then hold.
        QCOMPARE(m_ton.Aufrufe, (QStringList{"Stream " + laenge, "Position 7 0"}));
        QCOMPARE(f->Ton(), Audio::Stream(7));
        // Closing releases the copy of the sound; the audio system's own stays until the
        // window goes.
        f->FormClose();
        QVERIFY(f->TonKopie().isEmpty());
        // Destroying the window releases stream 7 last.
        f.reset();
        QCOMPARE(m_ton.Aufrufe.last(), QString("Freigeben 7"));
    }

    // --- Clocks ---

    void startUndStop()
    {
        // Game 3 opened with the log cleared, all clocks standing.
        auto f = oeffnen();
        // Starting disables OK and Abbrechen, so the screen cannot close while the clock runs.
        f->SBStarten->click();
        QCOMPARE(m_db->Protokoll(), Liste{"STARTZEIT1"});
        QVERIFY(f->UhrTimer()->Enabled());
        QVERIFY(!f->BitBtnOK->isEnabled() && !f->BitBtnAbbrechen->isEnabled());
        // 421000 ms is the 7:00 half plus the one second that every start adds.
        QCOMPARE(f->LaufLaenge(), 421000u);
        // A stop before the first tick keeps the second the start added.
        m_db->ProtokollLeeren();
        f->SBAnhalten->click();
        // With no tick yet, the row shows 7:1, the added second still in the time.
        QCOMPARE(m_db->Protokoll(), row("1 7:1 5-1 0:0") + Liste{"STOPZEIT1"});
        QVERIFY(!f->UhrTimer()->Enabled());
        QVERIFY(f->BitBtnOK->isEnabled() && f->BitBtnAbbrechen->isEnabled());
        // A stop while everything stands: again.
        m_db->ProtokollLeeren();
        // Stopping while stopped is not refused: the same row and STOPZEIT1 are written again.
        f->Anhalten->trigger();
        QCOMPARE(m_db->Protokoll(), row("1 7:1 5-1 0:0") + Liste{"STOPZEIT1"});
    }

    // A 7-minute half from 7:00: 7:00 for the first second, 0:00 seven minutes after the
    // start; then it stops, writes 0:00, runs STOPZEIT1, enables OK and plays the sound once.
    void halbzeitSiebenMinuten()
    {
        // Sound present, so the volume calls and the final play show in m_ton.
        SoundVorhanden = true;
        auto f = oeffnen();
        // Drops the opening's stream calls so only the start's and the countdown's remain.
        m_ton.Aufrufe.clear();
        f->SBStarten->click();
        // The start itself makes three volume calls.
        QCOMPARE(m_ton.Aufrufe, (QStringList{"Lautstaerke", "Lautstaerke 1", "Lautstaerke 0.5"}));
        m_ton.Aufrufe.clear();
        // AufZeit's argument acts as milliseconds since the start. 421000 − 900 = 420100 ms still
        // shows 7:00, so the display drops the part of a second.
        for (uint32_t ms : {300u, 600u, 900u}) {
            AufZeit(*f, ms);
            f->TimerEvent();
            QCOMPARE(f->STSpielzeit->text(), QString("7:00"));
        }
        // 421000 − 1200 = 419800 ms shows 6:59.
        AufZeit(*f, 1200);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("6:59"));
        // 421000 − 415800 = 5200 ms shows 0:05, where the volume step fires.
        AufZeit(*f, 415'800);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("0:05"));
        // The volume step at 0:05, once.
        QCOMPARE(m_ton.Aufrufe, (QStringList{"Lautstaerke", "Lautstaerke 1", "Lautstaerke 0.5"}));
        QVERIFY(SoundGesetzt);
        // 5100 ms still shows 0:05, and the step does not repeat.
        AufZeit(*f, 415'900);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("0:05"));
        // 1010 ms shows 0:01. The bare "Lautstaerke" count stays 3 and nothing has been written
        // since the start.
        AufZeit(*f, 419'990);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("0:01"));
        QCOMPARE(m_ton.Anzahl("Lautstaerke"), 3);
        QCOMPARE(m_db->Protokoll(), Liste{"STARTZEIT1"});
        // 800 ms is under a second, so 0:00 shows and the clock ends, seven minutes after the
        // start.
        AufZeit(*f, 420'200);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("0:00"));
        QCOMPARE(m_db->Protokoll(), Liste{"STARTZEIT1"} + row("1 0:0 5-1 0:0") + Liste{"STOPZEIT1"});
        QVERIFY(f->SBAnhalten->isChecked());
        QVERIFY(!f->UhrTimer()->Enabled());
        QVERIFY(f->BitBtnOK->isEnabled() && f->BitBtnAbbrechen->isEnabled());
        // The end sound plays on stream 7.
        QCOMPARE(m_ton.Aufrufe.last(), QString("Abspielen 7 true"));
        // Later ticks change nothing.
        AufZeit(*f, 421'000);
        f->TimerEvent();
        QCOMPARE(m_ton.Anzahl("Abspielen"), 1);
        // The log still holds the four entries from the start and the end.
        QCOMPARE(m_db->Protokoll().size(), 4);
        QCOMPARE(m_fehler, QStringList());
    }

    // The timer's own ticks count the clock down (real time, about 1.3 s).
    void echteTakte()
    {
        // The real timer runs here, not TimerEvent calls.
        auto f = oeffnen();
        f->SBStarten->click();
        // Waits up to 5 s for the first tick past one second, which shows 6:59.
        QTRY_COMPARE_WITH_TIMEOUT(f->STSpielzeit->text(), QString("6:59"), 5000);
        f->SBAnhalten->click();
        QVERIFY(!f->UhrTimer()->Enabled());
        // The stop's row carries the time the real ticks reached.
        QCOMPARE(m_db->Protokoll().mid(0, 2), (Liste{"STARTZEIT1", "anzeigetore-"}));
        QCOMPARE(m_db->Protokoll().value(2), QString("anzeigetore+ 1 6:59 5-1 0:0"));
    }

    // A tick that comes only after the clock's end (the main thread was busy) shows 0:00
    // and ends the clock as the 0:00 tick does.
    void taktNachDemEnde()
    {
        // Sound present so the play count can be checked.
        SoundVorhanden = true;
        auto f = oeffnen();
        f->SBStarten->click();
        AufZeit(*f, 300);
        f->TimerEvent();
        // 430000 ms is past the 421000 ms length. The negative remainder shows as 0:00 and ends
        // the clock exactly as the 0:00 tick does.
        AufZeit(*f, 430'000);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("0:00"));
        QCOMPARE(m_db->Protokoll(), Liste{"STARTZEIT1"} + row("1 0:0 5-1 0:0") + Liste{"STOPZEIT1"});
        QVERIFY(f->SBAnhalten->isChecked());
        QCOMPARE(m_ton.Anzahl("Abspielen"), 1);
    }

    // Stopped while 5:31 shows, written as 5:31; a restart counts 5:32 and shows 5:31 first.
    void stopUndNeustart()
    {
        // Game clock started from 7:00.
        auto f = oeffnen();
        f->SBStarten->click();
        AufZeit(*f, 89'300); // 421000 - 89300 = 331700 ms: 5:31.7
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("5:31"));
        m_db->ProtokollLeeren();
        // The stop writes the shown time, 5:31, not the 5:31.7 it counts with.
        f->SBAnhalten->click();
        QCOMPARE(m_db->Protokoll(), row("1 5:31 5-1 0:0") + Liste{"STOPZEIT1"});
        // Restarting through the menu sets the length to the shown 5:31 plus one second: 332000
        // ms.
        f->Starten->trigger();
        QCOMPARE(f->LaufLaenge(), 332000u);
        // 332000 − 300 = 331700 ms, so 5:31 shows again first.
        AufZeit(*f, 300);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("5:31"));
        // Clicking the pressed start button restarts from the last shown time plus one.
        AufZeit(*f, 1500);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("5:30"));
        m_db->ProtokollLeeren();
        // Clicking the pressed start restarts from 5:30 + 1 s = 331000 ms and runs STARTZEIT1
        // alone, without stopping or writing a row.
        f->SBStarten->click();
        QCOMPARE(f->LaufLaenge(), 331000u);
        QCOMPARE(m_db->Protokoll(), Liste{"STARTZEIT1"});
        // Leaves the timer off.
        f->AnhaltenClick();
    }

    // The volume step happens once per start by the button; Ctrl+F8 does not repeat it.
    void lautstaerkeStufe()
    {
        auto f = oeffnen();
        f->SBStarten->click();
        // 421000 − 415500 = 5500 ms shows 0:05, and the button start's volume step fires.
        AufZeit(*f, 415'500);
        f->TimerEvent(); // 0:05
        f->SBAnhalten->click();
        // Drops the calls so far, so the menu start and its 0:05 tick must add none.
        m_ton.Aufrufe.clear();
        // The length becomes 0:05 + 1 s = 6000 ms. After 500 ms, 5500 ms shows 0:05 again, yet no
        // step runs.
        f->Starten->trigger(); // from 0:06
        AufZeit(*f, 500);
        f->TimerEvent(); // 0:05
        QCOMPARE(f->STSpielzeit->text(), QString("0:05"));
        QCOMPARE(m_ton.Aufrufe, QStringList());
        f->SBAnhalten->click();
        // A start by the button resets the step. The start and the step then each make one bare
        // "Lautstaerke" call: two in all.
        f->SBStarten->click(); // from 0:06, with the step reset
        AufZeit(*f, 500);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("0:05"));
        QCOMPARE(m_ton.Aufrufe.count("Lautstaerke"), 2);
        f->SBAnhalten->click();
    }

    void vlZeit()
    {
        // An injury time of one minute.
        sql("update wettbewerb set verletzungszeit = '1'");
        auto f = oeffnen();
        QCOMPARE(f->STVLZeitrechts->text(), QString("1:00"));
        // From standing, the injury start writes the row and runs STOPZEIT1, then runs the timer
        // with OK disabled.
        f->SBVLZeitrechts->click();
        QCOMPARE(m_db->Protokoll(), row("1 7:0 5-1 0:0") + Liste{"STOPZEIT1"});
        QVERIFY(f->UhrTimer()->Enabled());
        QVERIFY(!f->BitBtnOK->isEnabled());
        m_db->ProtokollLeeren();
        // No second is added to the injury clock: 60000 − 300 = 59700 ms shows 0:59.
        AufZeit(*f, 300);
        f->TimerEvent();
        QCOMPARE(f->STVLZeitrechts->text(), QString("0:59"));
        // 59000 ms gone leaves 1000 ms, so 0:01 shows and the injury button is still pressed.
        AufZeit(*f, 59'000);
        f->TimerEvent();
        QCOMPARE(f->STVLZeitrechts->text(), QString("0:01"));
        QVERIFY(f->SBVLZeitrechts->isChecked());
        // 700 ms left shows 0:00 and the clock ends, pressing stop.
        AufZeit(*f, 59'300);
        f->TimerEvent();
        QCOMPARE(f->STVLZeitrechts->text(), QString("0:00"));
        QVERIFY(f->SBAnhalten->isChecked());
        // Running out writes nothing; the timer stays on, OK stays as it was.
        QCOMPARE(m_db->Protokoll(), Liste{});
        QVERIFY(f->UhrTimer()->Enabled());
        QVERIFY(!f->BitBtnOK->isEnabled());
        // A further tick writes nothing and leaves the game clock untouched at 7:00.
        f->TimerEvent();
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(f->STSpielzeit->text(), QString("7:00"));
        // Starting the game clock resets the injury clock.
        f->StartenClick();
        QCOMPARE(f->STVLZeitrechts->text(), QString("1:00"));
        // Stops the game clock that StartenClick ran.
        f->AnhaltenClick();
    }

    void pausenZeit()
    {
        auto f = oeffnen();
        // From the menu while everything stands: OK stays enabled.
        f->Halbzeit->trigger();
        // From standing, the break clock writes the row and runs STOPZEIT1.
        QCOMPARE(m_db->Protokoll(), row("1 7:0 5-1 0:0") + Liste{"STOPZEIT1"});
        QVERIFY(f->SBHalbzeit->isChecked());
        QVERIFY(f->BitBtnOK->isEnabled());
        QCOMPARE(f->LaufLaenge(), 61000u); // the added second
        m_db->ProtokollLeeren();
        // 61000 − 300 = 60700 ms shows 1:00.
        AufZeit(*f, 300);
        f->TimerEvent();
        QCOMPARE(f->STPausenZeit->text(), QString("1:00"));
        // 500 ms left shows 0:00 and ends the break clock, writing nothing.
        AufZeit(*f, 60'500);
        f->TimerEvent();
        QCOMPARE(f->STPausenZeit->text(), QString("0:00"));
        QVERIFY(f->SBAnhalten->isChecked());
        QCOMPARE(m_db->Protokoll(), Liste{});
        // By its button: OK disabled. The break clock keeps its time between starts.
        f->SBAnhalten->click();
        sql("delete from protokoll");
        // The button start disables OK. The length is the standing 0:00 plus the added second:
        // 1000 ms.
        f->SBHalbzeit->click();
        QVERIFY(!f->BitBtnOK->isEnabled());
        QCOMPARE(f->LaufLaenge(), 1000u);
        // Starting the game clock while the break clock runs only releases its button.
        m_db->ProtokollLeeren();
        // Only STARTZEIT1 is logged and the break button is released; no row is written.
        f->SBStarten->click();
        QCOMPARE(m_db->Protokoll(), Liste{"STARTZEIT1"});
        QVERIFY(!f->SBHalbzeit->isChecked());
        // Starting the injury clock while the game clock runs stops it with a row.
        m_db->ProtokollLeeren();
        // 421000 − 2300 = 418700 ms, so the game clock shows 6:58 before the injury clock stops
        // it.
        AufZeit(*f, 2'300);
        f->TimerEvent();
        f->VerletzungRechts->trigger();
        QCOMPARE(m_db->Protokoll(), row("1 6:58 5-1 0:0") + Liste{"STOPZEIT1"});
        f->AnhaltenClick();
    }

    // "2. Halbzeit Setzen" at 3:2: team 2 with its 2 goals goes left; halbzeittore1 3.
    void zweiteHalbzeit()
    {
        auto f = oeffnen();
        // Three goals left and two right: 3:2.
        for (int i = 0; i < 3; ++i)
            f->TorLinksClick();
        f->TorRechtsClick();
        f->TorRechtsClick();
        m_db->ProtokollLeeren();
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "&Ja");
        // With the question answered "&Ja", the game row gets 3:2, not played, half-time 3:2. The
        // display row turns to half 2, keys 1-5 and goals 2:3, since team 2 now stands left.
        f->SBHalbzeitWechselnClick();
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Caption, QString("Halbzeit Abfrage"));
        QCOMPARE(dialoge[0].Text, QString("Wollen sie wirklich die 2. Halbzeit aktivieren?"));
        QCOMPARE(m_db->Protokoll(), Liste{"spiele 3:2 N 3:2"} + row("2 7:0 1-5 2:3") + Liste{"STOPZEIT1"});
        QCOMPARE(f->STMannschaftLinks->text(), QString("Möhringen 1"));
        QCOMPARE(f->STSpielstandlinks->text(), QString("2"));
        // The counters follow the sides: left is team 2 with 2.
        QCOMPARE(f->TLinks, 2);
        QCOMPARE(f->TRechts, 3);
        QVERIFY(f->SeitenTausch);
        QCOMPARE(f->STHalbzeit->text(), QString("2"));
        QCOMPARE(f->STSpielzeit->text(), QString("7:00"));

        // A second time: refused.
        m_db->ProtokollLeeren();
        // The refusal is a message answered "OK", writing nothing.
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        f->SBHalbzeitWechselnClick();
        QCOMPARE(dialoge[1].Caption, QString("Spiel   -   Meldung"));
        QCOMPARE(dialoge[1].Text, QString("2. Halbzeit oder Verlängerung Halbzeit ist bereits aktiv !!!"));
        QCOMPARE(m_db->Protokoll(), Liste{});

        // Label back to "1": accepted again; team 1 (now right) still goes to halbzeittore1.
        f->TorRechtsClick(); // team 1: 4
        // Toggles the half label back to "1", which lifts the refusal.
        f->MHalbzeitClick();
        QCOMPARE(f->STHalbzeit->text(), QString("1"));
        m_db->ProtokollLeeren();
        Testhilfe::DialogBeantworten(&dialoge, "<Schliessen>"); // the close box goes on
        f->SBHalbzeitWechselnClick();
        // Team 1 now has 4 and team 2 has 2. Changing back clears SeitenTausch, the keys return to
        // 5-1 and halbzeittore stays ordered by team: 4:2.
        QCOMPARE(m_db->Protokoll(), Liste{"spiele 4:2 N 4:2"} + row("2 7:0 5-1 4:2") + Liste{"STOPZEIT1"});
        QVERIFY(!f->SeitenTausch);
        QCOMPARE(m_db->Wert("select halbzeittore1 || ':' || halbzeittore2 from spiele where spiel_id = '3'"),
                 QString("4:2"));

        // Answered No: nothing.
        f->MHalbzeitClick();
        m_db->ProtokollLeeren();
        Testhilfe::DialogBeantworten(&dialoge, "&Nein");
        f->SBHalbzeitWechselnClick();
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(f->STHalbzeit->text(), QString("1"));

        // While a clock runs: refused.
        f->VerletzungRechtsClick();
        m_db->ProtokollLeeren();
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        f->SBHalbzeitWechselnClick();
        QCOMPARE(dialoge.last().Caption, QString("Spiel   -   Meldung"));
        QCOMPARE(dialoge.last().Text, QString("Erst muß die Zeit angehalten werden !!!"));
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(m_fehler, QStringList());
        // Stops the injury clock before the test ends.
        f->AnhaltenClick();
    }

    void verlaengerung()
    {
        auto f = oeffnen();
        // From standing, extra time writes the row with half 'V' and runs STOPZEIT1. The ".
        // Hälfte" label empties.
        f->VerlaengerungClick();
        QCOMPARE(m_db->Protokoll(), row("V 7:0 5-1 0:0") + Liste{"STOPZEIT1"});
        QCOMPARE(f->STHalbzeit->text(), QString("Verlängerung"));
        QCOMPARE(f->StaticText3->text(), QString());
        // Extra time: the second half is refused.
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        f->SBHalbzeitWechselnClick();
        QCOMPARE(dialoge[0].Text, QString("2. Halbzeit oder Verlängerung Halbzeit ist bereits aktiv !!!"));
        // The half label toggles "Verlängerung" to "1"; nothing written.
        m_db->ProtokollLeeren();
        // The half label toggles "Verlängerung" back to "1". The ". Hälfte" text stays empty and
        // nothing is written.
        f->MHalbzeitClick();
        QCOMPARE(f->STHalbzeit->text(), QString("1"));
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(f->StaticText3->text(), QString());
    }

    // The guards of extra time, half label and side change: "Fehler-Meldung".
    void korrekturNurBeiStillstand_data()
    {
        // The action name, or "STHalbzeit" for the label double-click.
        QTest::addColumn<QString>("befehl");
        QTest::newRow("Verlängerung") << "Verlaengerung";
        QTest::newRow("Hälfte") << "STHalbzeit";
        QTest::newRow("Seite") << "Seite";
    }
    void korrekturNurBeiStillstand()
    {
        QFETCH(QString, befehl);
        auto f = oeffnen();
        // The game clock runs during the attempt, which is what the guard checks.
        f->StartenClick();
        m_db->ProtokollLeeren();
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        if (befehl == "STHalbzeit")
            doppelklick(f->STHalbzeit);
        else
            f->findChild<QAction*>(befehl)->trigger();
        // One error message per attempt. Nothing is written, half and sides stay unchanged and the
        // clock keeps running.
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Caption, QString("Fehler-Meldung"));
        QCOMPARE(dialoge[0].Text,
                 QString("Korrekturen können NUR vorgenommen werden, wenn die Zeit angehalten wurde !!!"));
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(f->STHalbzeit->text(), QString("1"));
        QCOMPARE(f->STMannschaftLinks->text(), QString("Großweier"));
        QVERIFY(f->SBStarten->isChecked());
        // Stops the clock that StartenClick ran.
        f->AnhaltenClick();
    }

    // End of half while the game clock runs: row and SPIELSTART1, no STOPZEIT1; OK stays
    // disabled; the timer finds no running clock.
    void halbzeitEnde()
    {
        auto f = oeffnen();
        f->SBStarten->click();
        // 421000 − 100300 = 320700 ms, so the clock shows 5:20 at the end of half.
        AufZeit(*f, 100'300);
        f->TimerEvent();
        m_db->ProtokollLeeren();
        // Resets to half 2 at 7:0 and runs SPIELSTART1, with no STOPZEIT1. It presses stop yet
        // leaves OK disabled and the timer on.
        f->HalbzeitEnde->trigger();
        QCOMPARE(m_db->Protokoll(), row("2 7:0 5-1 0:0") + Liste{"SPIELSTART1"});
        QVERIFY(f->SBAnhalten->isChecked());
        QVERIFY(!f->BitBtnOK->isEnabled());
        QVERIFY(f->UhrTimer()->Enabled());
        QCOMPARE(f->STSpielzeit->text(), QString("7:00"));
        // The next tick leaves 7:00: no clock counts.
        AufZeit(*f, 101'300);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("7:00"));
        // The end of half changes no sides and stores no half-time score.
        QVERIFY(!f->SeitenTausch);
        QCOMPARE(m_db->Wert("select coalesce(halbzeittore1, '-') from spiele where spiel_id = '3'"), QString("-"));
        // Only an explicit stop enables OK again.
        f->AnhaltenClick();
        QVERIFY(f->BitBtnOK->isEnabled());
    }

    // Orientation of the row: options column gedreht1 and the side change.
    void orientierung_data()
    {
        // `gedreht` is the options' gedreht1. `zeile` is the long left name, the short right name,
        // the keys and the goals.
        QTest::addColumn<int>("gedreht");
        QTest::addColumn<bool>("seitenwechsel");
        QTest::addColumn<QString>("zeile");
        // Score 2 (team 1, Großweier, key 5) : 1 (team 2, Möhringen 1, key 1).
        QTest::newRow("0 wie gesetzt") << 0 << false << "Großweier|Möhringen|5-1 2:1";
        // A side change alone swaps the row.
        QTest::newRow("0 gewechselt") << 0 << true << "Möhringen 1|Großweier|1-5 1:2";
        QTest::newRow("1 wie gesetzt") << 1 << false << "Möhringen 1|Großweier|1-5 1:2";
        // Rotation and side change each swap the row, so both together give the order as set.
        QTest::newRow("1 gewechselt") << 1 << true << "Großweier|Möhringen|5-1 2:1";
    }
    void orientierung()
    {
        QFETCH(int, gedreht);
        QFETCH(bool, seitenwechsel);
        QFETCH(QString, zeile);
        // Set before opening, since the row is built at opening.
        sql(QStringLiteral("update optionen set gedreht1 = %1").arg(gedreht));
        auto f = oeffnen();
        // Two goals left and one right, before any side change: 2:1 for team 1.
        f->TorLinksClick();
        f->TorLinksClick();
        f->TorRechtsClick();
        if (seitenwechsel) {
            m_db->ProtokollLeeren();
            // The side change rewrites the row and runs SPIELSTART1, moving team 2 and its one
            // goal to the left.
            f->SeiteClick();
            QCOMPARE(m_db->Arten(), (Liste{"anzeigetore-", "anzeigetore+", "SPIELSTART1"}));
            QVERIFY(f->SeitenTausch);
            QCOMPARE(f->STMannschaftLinks->text(), QString("Möhringen 1"));
            QCOMPARE(f->TLinks, 1);
        }
        QCOMPARE(m_db->Wert("select namelanglinks || '|' || namekurzrechts || '|' || mannschaftlinks || '-' || "
                            "mannschaftrechts || ' ' || torelinks || ':' || torerechts from anzeigetore"),
                 zeile);
    }

    void ausblenden_data()
    {
        // `art` is the game's kind; `ausblenden` is the flag the display row must get.
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("ausblenden");
        // An inserted game ('e') is hidden on the display; regular and empty kinds are not.
        QTest::newRow("eingefügt") << "e" << "j";
        QTest::newRow("regulär") << "r" << "n";
        QTest::newRow("leer") << "" << "n";
    }
    void ausblenden()
    {
        QFETCH(QString, art);
        QFETCH(QString, ausblenden);
        sql("update spiele set art = '" + art + "' where spiel_id = '3'");
        auto f = oeffnen();
        QCOMPARE(m_db->Wert("select ausblenden from anzeigetore"), ausblenden);
    }

    void spielUndTabelleAnzeigen()
    {
        auto f = oeffnen();
        QList<Testhilfe::Dialog> dialoge;
        // Standing: "Spiel Anzeigen" rewrites and announces; "Tabelle Anzeigen" does nothing.
        f->SpielAnzeigenClick();
        f->TabelleAnzeigenClick();
        QCOMPARE(m_db->Protokoll(), row("1 7:0 5-1 0:0") + Liste{"SPIELSTART1"});
        // While the injury clock runs: carried out.
        f->VerletzungRechtsClick();
        m_db->ProtokollLeeren();
        f->SpielAnzeigenClick();
        QCOMPARE(m_db->Protokoll(), row("1 7:0 5-1 0:0") + Liste{"SPIELSTART1"});
        // While the game clock runs: both refused.
        f->StartenClick();
        m_db->ProtokollLeeren();
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        f->SpielAnzeigenClick();
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        f->TabelleAnzeigenClick();
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(dialoge.size(), 2);
        QCOMPARE(dialoge[0].Caption, QString("Fehler-Meldung"));
        QCOMPARE(dialoge[0].Text, QString("Spiel kann NUR angezeigt werden, wenn die Zeit angehalten wurde!!!"));
        QCOMPARE(dialoge[1].Caption, QString("Fehler-Meldung"));
        QCOMPARE(dialoge[1].Text, QString("Tabelle kann NUR angezeigt werden, wenn die Zeit angehalten wurde!!!"));
        // Stops the game clock.
        f->AnhaltenClick();
    }

    // --- Goals ---

    void tore_data()
    {
        // Each row sets the flash table and scorer log options and the live-upload mode. It then
        // triggers one goal action and expects that log and score.
        QTest::addColumn<QString>("blitztabelle");
        QTest::addColumn<QString>("protokollTore");
        QTest::addColumn<QString>("live");
        QTest::addColumn<QString>("taste");
        QTest::addColumn<QStringList>("protokoll");
        QTest::addColumn<QString>("stand");
        // A left goal: display row 1:0, then TOR1.
        const Liste tor = row("1 7:0 5-1 1:0") + Liste{"TOR1"};
        // With the flash table on, the game row's score is written first, with the half-time score
        // empty.
        QTest::newRow("Tor links") << "1" << "0" << "0" << "TorLinks" << Liste{"spiele 1:0 N :"} + tor << "1:0";
        QTest::newRow("Tor rechts") << "1" << "0" << "0" << "TorRechts"
                                    << Liste{"spiele 0:1 N :"} + row("1 7:0 5-1 0:1") + Liste{"TOR1"} << "0:1";
        // Flash table off: no game-row write.
        QTest::newRow("ohne Blitztabelle") << "0" << "0" << "0" << "TorLinks" << tor << "1:0";
        // Live upload per goal appends the flash data and an upload after TOR1.
        QTest::newRow("Upload nach jedem Tor")
            << "1" << "0" << "2" << "TorLinks"
            << Liste{"spiele 1:0 N :"} + tor + Liste{"SetzeBlitzdaten true", "XMLLiveStandard"} << "1:0";
        // Live upload per game adds nothing to a goal.
        QTest::newRow("Upload nach jedem Spiel") << "1" << "0" << "1" << "TorLinks" << Liste{"spiele 1:0 N :"} + tor
                                                 << "1:0";
        // Taking a goal back at 0 writes nothing and keeps 0:0.
        QTest::newRow("zurück bei 0 links") << "1" << "0" << "2" << "TorLinksZurueck" << Liste{} << "0:0";
        QTest::newRow("zurück bei 0 rechts") << "1" << "0" << "2" << "TorRechtsZurueck" << Liste{} << "0:0";
        // With the scorer log on, a goal only opens the test screen's scorer logging, recorded
        // with its side. The score stays 0:0.
        QTest::newRow("Torschützen links") << "1" << "1" << "2" << "TorLinks"
                                           << Liste{"ToreProtokollieren false <links>"} << "0:0";
        QTest::newRow("Torschützen rechts") << "1" << "1" << "0" << "TorRechts"
                                            << Liste{"ToreProtokollieren false <rechts>"} << "0:0";
        // The take-back also goes through the scorer logging, with no side.
        QTest::newRow("Torschützen zurück") << "1" << "1" << "0" << "TorRechtsZurueck"
                                            << Liste{"ToreProtokollieren false <>"} << "0:0";
    }
    void tore()
    {
        QFETCH(QString, blitztabelle);
        QFETCH(QString, protokollTore);
        QFETCH(QString, live);
        QFETCH(QString, taste);
        QFETCH(QStringList, protokoll);
        QFETCH(QString, stand);
        // Both option columns set in one statement.
        m_db->Sql({"update optionen set blitztabelle = '" + blitztabelle + "', protokolltore = '" + protokollTore +
                       "'",
                   "update tarvelspiel set liveupload = '" + live + "'"});
        auto f = oeffnen();
        // Triggers the action named by `taste`.
        f->findChild<QAction*>(taste)->trigger();
        QCOMPARE(m_db->Protokoll(), protokoll);
        QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), stand);
        QCOMPARE(m_fehler, QStringList());
    }

    void torZurueck()
    {
        auto f = oeffnen();
        // Two right goals, then one taken back: 0:1.
        f->TorRechtsClick();
        f->TorRechtsClick();
        m_db->ProtokollLeeren();
        f->TorRechtsZurueckClick();
        // The take-back writes the same three steps as a goal, with the lower score.
        QCOMPARE(m_db->Protokoll(), Liste{"spiele 0:1 N :"} + row("1 7:0 5-1 0:1") + Liste{"TOR1"});
        QCOMPARE(f->TRechts, 1);
    }

    // Goals count while the clock runs; the clock goes on.
    void torWaehrendDieUhrLaeuft()
    {
        auto f = oeffnen();
        f->SBStarten->click();
        // 421000 − 10300 = 410700 ms, so 6:50 shows before the goal.
        AufZeit(*f, 10'300);
        f->TimerEvent();
        m_db->ProtokollLeeren();
        // The goal's row carries the current 6:50, and start stays pressed with the timer on.
        f->TorLinks->trigger();
        QCOMPARE(m_db->Protokoll(), Liste{"spiele 1:0 N :"} + row("1 6:50 5-1 1:0") + Liste{"TOR1"});
        QVERIFY(f->SBStarten->isChecked());
        QVERIFY(f->UhrTimer()->Enabled());
        // 421000 − 11300 = 409700 ms shows 6:49: the goal did not interrupt the countdown.
        AufZeit(*f, 11'300);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("6:49"));
        f->AnhaltenClick();
    }

    // --- OK and Abbrechen ---

    void okUngespielt()
    {
        // Unplayed game 3, scored 3:1 before OK.
        auto f = oeffnen();
        f->TorLinksClick();
        f->TorLinksClick();
        f->TorLinksClick();
        f->TorRechtsClick();
        m_db->ProtokollLeeren();
        const QTime vorher = QTime::currentTime();
        // OK writes the game row as played with no half-time score. It deletes the display row
        // without a new insert and runs SPIELENDE1.
        f->BitBtnOK->click();
        QCOMPARE(m_db->Protokoll(), (Liste{"spiele 3:1 J :", "anzeigetore-", "SPIELENDE1"}));
        // The dialog result 1 marks acceptance.
        QCOMPARE(f->result(), 1);
        QVERIFY(!f->isVisible());
        QVERIFY(f->Bereitsgespielt);
        // The end time written is the time of day OK was pressed.
        const QString ende = m_db->Wert("select spielende from spiele where spiel_id = '3'");
        QVERIFY2(jetztGesetzt(ende, vorher), qPrintable(ende));
        // The scoreboard row is gone; the standings row stays.
        QCOMPARE(m_db->Wert("select count(*) from anzeigetore"), QString("0"));
        QCOMPARE(m_db->Wert("select count(*) from anzeige"), QString("1"));
        // OK also closes the game-time query.
        QVERIFY(!m_dm->IBQSpielzeit.Active());
    }

    void okSeitenGetauscht()
    {
        auto f = oeffnen();
        // After the side change, the left goals belong to team 2.
        f->SeiteClick();
        f->TorLinksClick();
        f->TorLinksClick();
        f->TorLinksClick();
        f->TorRechtsClick();
        // Goals are stored by team, not by side: team 1 has 1 and team 2 has 3.
        QCOMPARE(m_db->Wert("select tore1 || ':' || tore2 from spiele where spiel_id = '3'"), QString("1:3"));
        f->BitBtnOK->click();
        QCOMPARE(m_db->Wert("select tore1 || ':' || tore2 || gespielt from spiele where spiel_id = '3'"),
                 QString("1:3J"));
    }

    void okGespieltesSpiel_data()
    {
        // `neu` says whether the answer sets a new end time.
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<bool>("neu");
        QTest::newRow("Ja") << "&Ja" << true;
        QTest::newRow("Nein") << "&Nein" << false;
        QTest::newRow("Schliessfeld") << "<Schliessen>" << false;
    }
    void okGespieltesSpiel()
    {
        QFETCH(QString, antwort);
        QFETCH(bool, neu);
        // Game 1 was played 4:3 with end 10:14:30.
        auto f = oeffnen("1");
        QVERIFY(f->Bereitsgespielt);
        QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), QString("4:3"));
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, antwort);
        const QTime vorher = QTime::currentTime();
        // For a played game, OK first asks whether to set the end time anew.
        f->BitBtnOK->click();
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Caption, QString("Spielende Abfrage"));
        QCOMPARE(dialoge[0].Text, QString("Wollen sie das Spielende neu setzen?"));
        const QString ende = m_db->Wert("select spielende from spiele where spiel_id = '1'");
        // Yes stores now. No and the close box keep 10:14:30, yet both still accept and close.
        if (neu)
            QVERIFY2(jetztGesetzt(ende, vorher), qPrintable(ende));
        else
            QCOMPARE(ende, QString("10:14:30"));
        QCOMPARE(f->result(), 1);
        QCOMPARE(m_db->Arten(), (Liste{"spiele", "anzeigetore-", "SPIELENDE1"}));
    }

    void okLiveUpload_data()
    {
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QStringList>("protokoll");
        // Every mode ends with the display row's delete and SPIELENDE1.
        const Liste schluss{"anzeigetore-", "SPIELENDE1"};
        QTest::newRow("0") << "0" << Liste{"spiele 0:0 J :"} + schluss;
        // Modes 1 and 2 upload on OK, with the flash data false, between the game row and the row
        // delete. Mode 0 uploads nothing.
        QTest::newRow("1") << "1" << Liste{"spiele 0:0 J :", "SetzeBlitzdaten false", "XMLLiveStandard"} + schluss;
        QTest::newRow("2") << "2" << Liste{"spiele 0:0 J :", "SetzeBlitzdaten false", "XMLLiveStandard"} + schluss;
    }
    void okLiveUpload()
    {
        QFETCH(QString, modus);
        QFETCH(QStringList, protokoll);
        sql("update tarvelspiel set liveupload = '" + modus + "'");
        auto f = oeffnen();
        f->BitBtnOK->click();
        QCOMPARE(m_db->Protokoll(), protokoll);
    }

    void okUndAbbrechenNurBeiStillstand_data()
    {
        // `knopf` is the button whose handler is called; `uhr` is the action that starts a clock
        // first.
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("uhr");
        QTest::newRow("OK, Spielzeit") << "BitBtnOK" << "Starten";
        QTest::newRow("OK, VL-Zeit") << "BitBtnOK" << "VerletzungRechts";
        QTest::newRow("OK, Halbzeit") << "BitBtnOK" << "Halbzeit";
        QTest::newRow("Abbrechen, VL-Zeit") << "BitBtnAbbrechen" << "VerletzungRechts";
        QTest::newRow("Abbrechen, Halbzeit") << "BitBtnAbbrechen" << "Halbzeit";
    }
    void okUndAbbrechenNurBeiStillstand()
    {
        QFETCH(QString, knopf);
        QFETCH(QString, uhr);
        auto f = oeffnen();
        // Starts the chosen clock, which disables OK and Abbrechen.
        f->findChild<QAction*>(uhr)->trigger();
        m_db->ProtokollLeeren();
        // The button may be disabled (SetzeMenue); the handler guards on its own.
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        // Sets the modal result as a real click would set it, mrNone for OK and mrCancel for
        // Abbrechen. The handler must leave it at mrNone so the screen stays open.
        f->SetModalResult(knopf == "BitBtnOK" ? TFormSpielen::mrNone : TFormSpielen::mrCancel);
        if (knopf == "BitBtnOK")
            f->BitBtnOKClick();
        else
            f->BitBtnAbbrechenClick();
        // Both handlers refuse with the same stop-first message and write nothing.
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Caption, QString("Spiel   -   Meldung"));
        QCOMPARE(dialoge[0].Text, QString("Erst muß die Zeit angehalten werden !!!"));
        QCOMPARE(f->ModalResult(), TFormSpielen::mrNone);
        QCOMPARE(m_db->Protokoll(), Liste{});
        QVERIFY(f->isVisible());
        // Stop, then hide to end without OK or Abbrechen.
        f->AnhaltenClick();
        f->hide();
    }

    void abbrechen_data()
    {
        // `spiel` is the game to open, `modus` the live-upload mode and `protokoll` the expected
        // log of a confirmed cancel.
        QTest::addColumn<QString>("spiel");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QStringList>("protokoll");
        const Liste schluss{"anzeigetore-", "SPIELENDE1"};
        // The game row goes back to empty text, "N" and no end time.
        QTest::newRow("ungespielt") << "3" << "0" << Liste{"spiele : N :"} + schluss;
        // Live upload per goal also uploads the restored state; per game it does not.
        QTest::newRow("ungespielt, Upload je Tor") << "3" << "2" << Liste{"spiele : N :", "XMLLiveStandard"} + schluss;
        QTest::newRow("ungespielt, Upload je Spiel") << "3" << "1" << Liste{"spiele : N :"} + schluss;
        // A played game returns to 4:3, played, half-time 2:1.
        QTest::newRow("gespielt") << "1" << "0" << Liste{"spiele 4:3 J 2:1"} + schluss;
    }
    void abbrechen()
    {
        QFETCH(QString, spiel);
        QFETCH(QString, modus);
        QFETCH(QStringList, protokoll);
        sql("update tarvelspiel set liveupload = '" + modus + "'");
        // A goal on each side changes the stored score before the cancel.
        auto f = oeffnen(spiel);
        f->TorLinksClick();
        f->TorRechtsClick();
        // The running mark of a live upload, as the live state would leave it.
        sql("update spiele set gespielt = '1' where spiel_id = '" + spiel + "'");
        m_db->ProtokollLeeren();

        QList<Testhilfe::Dialog> dialoge;
        // Answered No: the screen stays and nothing is written.
        Testhilfe::DialogBeantworten(&dialoge, "&Nein");
        f->BitBtnAbbrechen->click();
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Caption, QString("Spielende Abfrage"));
        QCOMPARE(dialoge[0].Text, QString("Wollen Sie wirklich ohne Übernahme der Daten beenden?"));
        QVERIFY(f->isVisible());
        QCOMPARE(m_db->Protokoll(), Liste{});

        Testhilfe::DialogBeantworten(&dialoge, "&Ja");
        f->BitBtnAbbrechen->click();
        // Answered Yes: the score from opening is restored, the display row is deleted and
        // SPIELENDE1 runs.
        QCOMPARE(m_db->Protokoll(), protokoll);
        QVERIFY(!f->isVisible());
        // Result 2, unlike the 1 of OK.
        QCOMPARE(f->result(), 2);
        // Game 3's end time comes back as empty text, not null, since null would read "<null>"
        // here. Game 1 keeps 10:14:30.
        const QString ende = spiel == "1" ? "10:14:30" : "";
        QCOMPARE(m_db->Wert("select coalesce(spielende, '<null>') from spiele where spiel_id = '" + spiel + "'"), ende);
        QCOMPARE(m_db->Wert("select count(*) from anzeigetore"), QString("0"));
    }

    // Each change of the display channel is one transaction: the row's delete, its insert
    // and the procedure are committed together, so the scoreboard's event comes with the
    // new row. Counted by the transactions the server started meanwhile (the reading
    // statement's own not counted). The log shows the same steps as ever.
    void eineTransaktionJeAenderung_data()
    {
        // `aktion` names the change; `protokoll` is its full log.
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QStringList>("protokoll");
        // The row prefix for half 1 at 7:0 with keys 5-1, before the goals.
        const QString row = "anzeigetore+ 1 7:0 5-1 ";
        QTest::newRow("Tor") << "Tor" << Liste{"anzeigetore-", row + "1:0", "TOR1"};
        // The game row's score goes first, in the same change.
        QTest::newRow("Tor, Blitztabelle") << "Tor, Blitztabelle"
                                           << Liste{"spiele 1:0 N :", "anzeigetore-", row + "1:0", "TOR1"};
        QTest::newRow("Tor zurück") << "Tor zurück" << Liste{"anzeigetore-", row + "0:0", "TOR1"};
        QTest::newRow("Stop") << "Stop" << Liste{"anzeigetore-", row + "0:0", "STOPZEIT1"};
        QTest::newRow("Spiel Anzeigen") << "Spiel Anzeigen" << Liste{"anzeigetore-", row + "0:0", "SPIELSTART1"};
        // The side change writes keys 1-5.
        QTest::newRow("Seite") << "Seite" << Liste{"anzeigetore-", "anzeigetore+ 1 7:0 1-5 0:0", "SPIELSTART1"};
        QTest::newRow("Halbzeit Ende") << "Halbzeit Ende"
                                       << Liste{"anzeigetore-", "anzeigetore+ 2 7:0 5-1 0:0", "SPIELSTART1"};
        // Starting writes no row, only STARTZEIT1, still as one transaction.
        QTest::newRow("Start") << "Start" << Liste{"STARTZEIT1"};
        // Closing deletes the row and runs SPIELENDE1 together.
        QTest::newRow("Schliessen") << "Schliessen" << Liste{"anzeigetore-", "SPIELENDE1"};
    }
    void eineTransaktionJeAenderung()
    {
        QFETCH(QString, aktion);
        QFETCH(QStringList, protokoll);
        // The flash table is on only for the one row that expects the game-row write.
        sql(QString("update optionen set blitztabelle = '%1'").arg(aktion == "Tor, Blitztabelle" ? "1" : "0"));
        auto f = oeffnen();
        // A take-back needs a goal first; its log is then cleared.
        if (aktion == "Tor zurück") {
            f->TorLinksClick();
            m_db->ProtokollLeeren();
        }
        // Reads the server's current transaction number. Each read runs in a transaction of its
        // own.
        const auto transaktion = [this] {
            return m_db->Wert("select current_transaction from rdb$database").toLongLong();
        };
        const qint64 vorher = transaktion();
        if (aktion == "Tor" || aktion == "Tor, Blitztabelle")
            f->TorLinks->trigger();
        else if (aktion == "Tor zurück")
            f->TorLinksZurueck->trigger();
        else if (aktion == "Stop")
            f->SBAnhalten->click();
        else if (aktion == "Spiel Anzeigen")
            f->SpielAnzeigen->trigger();
        else if (aktion == "Seite")
            f->Seite->trigger();
        else if (aktion == "Halbzeit Ende")
            f->HalbzeitEnde->trigger();
        else if (aktion == "Start")
            f->StartenClick();
        else
            f->FormClose();
        // With vorher read in transaction T, the change in T + 1 and this read in T + 2, the
        // difference minus the read's own transaction is exactly 1. Two transactions for the
        // change would give 2.
        const qint64 nachher = transaktion();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(nachher - vorher - 1, 1);
        QCOMPARE(m_db->Protokoll(), protokoll);
        // Stops the clock Start ran before hiding.
        if (aktion == "Start")
            f->AnhaltenClick();
        // Hidden rather than closed, so no OK or Abbrechen runs.
        f->hide();
    }

    // Shown again while the game is on (goals, a run clock, the second half with its side
    // change): restored from minimised, hidden and shown, or a show event of the window
    // system. The opening does not run again: the clock, the half, the sides and the goals
    // stand as they were, nothing reaches the scoreboard, and Abbrechen still restores the
    // result the game had when it was opened.
    void wiederGezeigt_data()
    {
        // The way the window is taken away and shown again.
        QTest::addColumn<QString>("weg");
        QTest::newRow("minimiert") << "minimiert";
        QTest::newRow("versteckt") << "versteckt";
        QTest::newRow("Show-Ereignis") << "Show-Ereignis";
    }
    void wiederGezeigt()
    {
        QFETCH(QString, weg);
        auto f = oeffnen();
        // 2:1 for team 1, then 60300 ms run: 421000 − 60300 = 360700 ms stops at 6:00.
        f->TorLinksClick();
        f->TorLinksClick();
        f->TorRechtsClick();
        f->SBStarten->click();
        AufZeit(*f, 60'300);
        f->TimerEvent();
        f->AnhaltenClick();
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "&Ja");
        // The second half swaps the sides and resets the clock to 7:00.
        f->SBHalbzeitWechselnClick();
        f->SBStarten->click();
        // 421000 − 30300 = 390700 ms, stopped at 6:30.
        AufZeit(*f, 30'300);
        f->TimerEvent();
        f->AnhaltenClick();
        // Everything the opening would reset: labels, clocks, counters, sides, the stored old
        // score and the pressed button.
        const auto stand = [&f] {
            return QStringList{f->STMannschaftLinks->text(), f->STSpielstandlinks->text(),
                               f->STSpielstandrechts->text(), f->STMannschaftrechts->text(),
                               f->STSpielzeit->text(), f->STHalbzeit->text(), f->STVLZeitrechts->text(),
                               f->STPausenZeit->text(), QString::number(f->TLinks), QString::number(f->TRechts),
                               f->SeitenTausch ? "getauscht" : "nicht getauscht", f->Tore1Alt + ":" + f->Tore2Alt,
                               f->SBAnhalten->isChecked() ? "steht" : "läuft"};
        };
        const QStringList vorher = stand();
        // Team 2 stands left with 1 goal, half 2 at 6:30. The old score is empty because game 3
        // was unplayed.
        QCOMPARE(vorher, (QStringList{"Möhringen 1", "1", "2", "Großweier", "6:30", "2", "2:00", "1:00", "1", "2",
                                      "getauscht", ":", "steht"}));
        m_db->ProtokollLeeren();

        if (weg == "minimiert") {
            f->showMinimized();
            // Short waits let the window system deliver the state changes.
            QTest::qWait(20);
            f->showNormal();
        } else if (weg == "versteckt") {
            f->hide();
            QTest::qWait(20);
            f->show();
        } else {
            // A synthetic show event sent directly, without any real hide.
            QShowEvent zeigen;
            QApplication::sendEvent(f.get(), &zeigen);
        }
        QTest::qWait(50);
        QVERIFY(f->isVisible());
        // Nothing may be reset or written by showing again.
        QCOMPARE(stand(), vorher);
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(m_fehler, QStringList());

        Testhilfe::DialogBeantworten(&dialoge, "&Ja");
        f->BitBtnAbbrechen->click();
        QVERIFY(!f->isVisible());
        // The old score goes back; the half-time score stays.
        QCOMPARE(m_db->Protokoll(), (Liste{"spiele : N 2:1", "anzeigetore-", "SPIELENDE1"}));
    }

    // Enter presses the button that has the focus; with the focus on any other control
    // it presses OK, the default button. Enter on Abbrechen asks the cancel question and
    // never stores the game.
    void enterDruecktDenFokus_data()
    {
        // `fokus` names the widget given the focus, `taste` is Return or Enter and `erwartet` is
        // the outcome.
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<int>("taste");
        QTest::addColumn<QString>("erwartet");
        // Every case runs for both Return and the keypad Enter.
        for (const int taste : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            const QString t = taste == Qt::Key_Return ? "Return" : "Enter";
            QTest::addRow("Abbrechen, %s", qPrintable(t)) << "BitBtnAbbrechen" << taste << "Abbrechen-Frage";
            QTest::addRow("Hilfe, %s", qPrintable(t)) << "BitBtnHilfe" << taste << "nichts";
            QTest::addRow("OK, %s", qPrintable(t)) << "BitBtnOK" << taste << "OK";
            // A tool button holding the focus does not take Enter; OK, the default button, does.
            QTest::addRow("Stop-Knopf, %s", qPrintable(t)) << "SBAnhalten" << taste << "OK";
        }
    }
    void enterDruecktDenFokus()
    {
        QFETCH(QString, fokus);
        QFETCH(int, taste);
        QFETCH(QString, erwartet);
        auto f = oeffnen();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        auto* ziel = f->findChild<QWidget*>(fokus);
        QVERIFY(ziel);
        // Focus is set as by Tab; the next check makes sure it actually landed there.
        ziel->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), ziel);

        QList<Testhilfe::Dialog> dialoge;
        if (erwartet == "Abbrechen-Frage")
            Testhilfe::DialogBeantworten(&dialoge, "&Nein");
        // The key goes to whatever widget has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(taste));
        QTest::qWait(20);

        const QString spiel =
            m_db->Wert("select tore1 || ':' || tore2 || ' ' || gespielt from spiele where spiel_id = '3'");
        // OK closes with result 1 and stores game 3 as 0:0, played.
        if (erwartet == "OK") {
            QVERIFY(!f->isVisible());
            QCOMPARE(f->result(), 1);
            QCOMPARE(spiel, QString("0:0 J"));
            return;
        }
        QVERIFY(f->isVisible());
        // In every other case game 3 keeps its empty goals and unplayed flag, and nothing is
        // logged.
        QCOMPARE(spiel, QString(": N"));
        QCOMPARE(m_db->Protokoll(), Liste{});
        if (erwartet == "Abbrechen-Frage") {
            QCOMPARE(dialoge.size(), 1);
            QCOMPARE(dialoge[0].Text, QString("Wollen Sie wirklich ohne Übernahme der Daten beenden?"));
        }
        f->hide();
    }

    // No clock or tool button takes the focus, so neither Space nor Return works a clock:
    // right after the opening, after a mouse click on any of these buttons and after a
    // dialog of the screen closed. Space then does nothing at all; Return presses OK,
    // the default button, which runs no clock procedure either.
    void leertasteUndReturnOhneUhr_data()
    {
        // `vorher` lists space-separated steps run before the keys; `antwort` answers the last
        // step's dialog.
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("antwort");
        QTest::newRow("nach dem Öffnen") << "" << "";
        for (const char* n : {"SBStarten", "SBAnhalten", "SBVLZeitrechts", "SBHalbzeit", "SBToorLinks",
                              "SBToorRechts", "SBVierMeter"})
            QTest::addRow("Klick %s", n) << n << "";
        QTest::newRow("Klick SBHalzeitWechseln, Frage") << "SBHalzeitWechseln" << "&Nein";
        QTest::newRow("Klick SBSpielprotokollinformationen, Dialog")
            << "SBSpielprotokollinformationen" << "&Abbrechen";
        QTest::newRow("Klick SBKartenvergebenLinks, Dialog") << "SBKartenvergebenLinks" << "Abbrechen";
        QTest::newRow("Korrekturdialog") << "Restspielzeit" << "&Abbrechen";
        // Starts the clock, then tries the table, whose refusal is closed with Esc.
        QTest::newRow("Uhr läuft, Meldung") << "SBStarten TabelleAnzeigen" << "<Esc>";
    }
    void leertasteUndReturnOhneUhr()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, antwort);
        auto f = oeffnen();
        // No tool button may take the focus, so neither Space nor Return can reach a clock button.
        for (QToolButton* b : f->findChildren<QToolButton*>())
            QVERIFY2(b->focusPolicy() == Qt::NoFocus, qPrintable(b->objectName() + " takes the focus"));
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QList<Testhilfe::Dialog> dialoge;
        // A button is clicked with the mouse, a menu entry triggered; the last step's
        // dialog is answered.
        const QStringList schritte = vorher.split(' ', Qt::SkipEmptyParts);
        for (const QString& schritt : schritte) {
            // The answer is registered just before the last step, so only that step's dialog is
            // answered.
            if (!antwort.isEmpty() && schritt == schritte.last())
                Testhilfe::DialogBeantworten(&dialoge, antwort);
            // Names that are tool buttons get a real mouse click; the others are actions and are
            // triggered.
            if (auto* b = f->findChild<QToolButton*>(schritt))
                QTest::mouseClick(b, Qt::LeftButton);
            else
                f->findChild<QAction*>(schritt)->trigger();
        }
        QTest::qWait(20);
        // One dialog exactly when an answer was given.
        QCOMPARE(dialoge.size(), antwort.isEmpty() ? 0 : 1);
        // A closed dialog hands the activation back, as the window system does.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        // The clocks' state: the pressed button, whether the timer runs and the running
        // countdown's start and length, which a start sets anew. The shown times count
        // down while a clock runs, so they are compared only while every clock stands.
        const auto uhr = [&f] {
            // The pressed clock button, whether the timer runs, and the running countdown's start
            // and length. A start would set these anew, so any start caused by a key shows here.
            QString zustand = f->Uhrknoepfe->checkedButton()->objectName() +
                              (f->UhrTimer()->Enabled() ? " läuft " : " steht ") +
                              QString::number(f->LaufStartzeit()) + " " + QString::number(f->LaufLaenge());
            if (!f->UhrTimer()->Enabled())
                zustand += " " + f->STSpielzeit->text() + " " + f->STVLZeitrechts->text() + " " +
                           f->STPausenZeit->text();
            return zustand;
        };
        const QString uhrVorher = uhr();
        // Sends the key to the focused widget if it lies within the screen, else to the screen
        // itself. Returns the focus's name for the failure messages.
        const auto taste = [&f](Qt::Key k) {
            QWidget* fokus = QApplication::focusWidget();
            const QString wo = fokus ? fokus->objectName() : QString("keiner");
            QTest::keyClick(fokus && f->isAncestorOf(fokus) ? fokus : f.get(), k);
            QTest::qWait(20);
            return wo;
        };
        m_db->ProtokollLeeren();

        // Space must neither close the screen, log anything nor change the clocks.
        const QString fokus = taste(Qt::Key_Space);
        QVERIFY2(f->isVisible(), qPrintable("Space closed the screen, focus " + fokus));
        QVERIFY2(m_db->Protokoll().isEmpty(), qPrintable("Space, focus " + fokus + ": " + m_db->Protokoll().join(", ")));
        QCOMPARE(uhr(), uhrVorher);

        // Return may press OK but must run no clock procedure or change the clocks.
        const QString fokus2 = taste(Qt::Key_Return);
        const QStringList arten = m_db->Arten();
        QVERIFY2(!arten.contains("STARTZEIT1") && !arten.contains("STOPZEIT1"),
                 qPrintable("Return, focus " + fokus2 + ": " + arten.join(", ")));
        QCOMPARE(uhr(), uhrVorher);
        // OK closes the screen only while every clock stands.
        QCOMPARE(f->isVisible(), !f->SBAnhalten->isChecked());
        // If a clock still runs the screen stays, so it is stopped here.
        if (f->isVisible())
            f->AnhaltenClick();
        QCOMPARE(m_fehler, QStringList());
    }

    // Each clock's buttons stand under that clock, within its column: the game clock's
    // start and stop under the remaining time, the injury clock's under "VL-Zeit", the
    // break clock's under "Halbzeit".
    void uhrknoepfeUnterIhrerUhr()
    {
        auto f = oeffnen();
        // Waits for exposure so the layout has given the widgets their real geometry.
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // A widget's rectangle in the screen's coordinates, so widgets with different parents
        // compare.
        const auto rahmen = [&f](QWidget* w) { return QRect(w->mapTo(f.get(), QPoint(0, 0)), w->size()); };
        // For each clock: its heading and its time label, then its buttons.
        const QList<std::pair<QList<QWidget*>, QList<QToolButton*>>> uhren{
            {{f->StaticText4, f->STSpielzeit}, {f->SBStarten, f->SBAnhalten}},
            {{f->StaticText6, f->STVLZeitrechts}, {f->SBVLZeitrechts}},
            {{f->StaticText5, f->STPausenZeit}, {f->SBHalbzeit}}};
        for (const auto& [texte, knoepfe] : uhren) {
            const QRect kopf = rahmen(texte[0]);
            const QRect uhr = rahmen(texte[1]);
            for (QToolButton* b : knoepfe) {
                const QRect k = rahmen(b);
                const QString wer = b->objectName() + " unter " + texte[1]->objectName();
                // Each button must start at or below the bottom of its time label, and lie
                // horizontally within both the heading and the time label.
                QVERIFY2(k.top() >= uhr.bottom(), qPrintable(wer + ": not below the clock"));
                for (const QRect& spalte : {kopf, uhr})
                    QVERIFY2(k.left() >= spalte.left() && k.right() <= spalte.right(),
                             qPrintable(wer + QString(": %1..%2 outside %3..%4")
                                                  .arg(k.left()).arg(k.right()).arg(spalte.left()).arg(spalte.right())));
            }
        }
        // The clocks' text stands centred over their buttons.
        for (const auto& [texte, knoepfe] : uhren) {
            // The union of a clock's buttons; its centre must be within 2 pixels of the time
            // label's centre.
            QRect knopfFlaeche;
            for (QToolButton* b : knoepfe)
                knopfFlaeche |= rahmen(b);
            QVERIFY2(std::abs(knopfFlaeche.center().x() - rahmen(texte[1]).center().x()) <= 2,
                     qPrintable(texte[1]->objectName()));
        }
    }

    // --- From the main window ---

    void ausDemHauptfenster()
    {
        // The main window with silent services, with no game screen open yet.
        TFormTarvelSpiel haupt(StilleStartDienste());
        // The main window leaves the playing area at "0".
        QCOMPARE(Spielflaeche, QString("0"));
        haupt.DatenbankKomponentenAnlegen();
        haupt.IBQWettbewerb->Open();
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "&Nein"); // the live-upload question
        // Loading match day 1's games asks the live-upload question once.
        haupt.HoleSpiele("1");
        QCOMPARE(dialoge.size(), 1);
        // Row 4 of the game grid is game 5.
        haupt.DBGridSpiele->setCurrentIndex(haupt.DBGridSpiele->model()->index(4, 0));
        QCOMPARE(haupt.IBQSpielListe->Text("SPIEL_ID"), QString("5"));
        m_db->ProtokollLeeren();

        // While the game screen is open: a goal, game 5 moves to the top of the list, OK.
        QString titel;
        bool modal = false;
        // BitBtnSpielenClick shows the game screen modally and returns only after it closes. This
        // timer acts from inside that loop, every 10 ms, until the screen is visible with a game
        // caption.
        QTimer spieler;
        connect(&spieler, &QTimer::timeout, this, [&] {
            TFormSpielen* f = FormSpielen;
            if (!f || !f->isVisible() || !f->windowTitle().startsWith("Spiel   ---"))
                return;
            // Stopped first so the actions run only once.
            spieler.stop();
            titel = f->windowTitle();
            modal = QApplication::activeModalWidget() == f;
            f->TorLinks->trigger();
            // Moves game 5 to the top of the list order while its screen is still open.
            sql("update spiele set reihenfolge = 0 where spiel_id = '5'");
            f->BitBtnOK->click();
        });
        spieler.start(10);
        haupt.BitBtnSpielenClick();
        // Also stops the timer if the screen never appeared.
        spieler.stop();

        QCOMPARE(titel, QString("Spiel   ---   5   Lützelbach - Großweier"));
        QVERIFY(modal);
        // The global pointer to the game screen is cleared once the screen closes.
        QCOMPARE(FormSpielen, nullptr);
        // The OK ending: game row, row delete, SPIELENDE1.
        QCOMPARE(m_db->Arten().mid(m_db->Arten().size() - 3), (Liste{"spiele", "anzeigetore-", "SPIELENDE1"}));
        // The list is read anew and stands on the game just played, at its new place.
        QCOMPARE(haupt.IBQSpielListe->RecNo(), 0);
        QCOMPARE(haupt.IBQSpielListe->Text("SPIEL_ID"), QString("5"));
        QCOMPARE(haupt.DBGridSpiele->currentIndex().row(), 0);
        QCOMPARE(haupt.DBGridSpiele->model()->index(0, 3).data().toString(), QString("1"));

        // An empty game list: nothing opens.
        haupt.HoleSpiele("999");
        QVERIFY(haupt.IBQSpielListe->IsEmpty());
        m_db->ProtokollLeeren();
        haupt.BitBtnSpielenClick();
        QCOMPARE(FormSpielen, nullptr);
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(m_fehler, QStringList());
    }

    // A whole game: two halves, extra time, goals, side change, OK.
    void ganzesSpiel()
    {
        auto f = oeffnen();
        QList<Testhilfe::Dialog> dialoge;
        f->SBStarten->click();
        // 421000 − 60300 = 360700 ms, so the clock stands at 6:00 when team 1 scores 1:0.
        AufZeit(*f, 60'300);
        f->TimerEvent();
        f->TorLinksClick();
        // 421000 ms is past the last second, so 0:00 ends the first half with row and STOPZEIT1.
        AufZeit(*f, 421'000);
        f->TimerEvent(); // 0:00
        Testhilfe::DialogBeantworten(&dialoge, "&Ja");
        // The second half swaps the sides and stores the half-time score 1:0.
        f->SBHalbzeitWechselnClick();
        f->SBStarten->click();
        f->TorLinksClick(); // team 2
        // Past the end again: 0:00 and STOPZEIT1.
        AufZeit(*f, 500'000);
        f->TimerEvent();
        // Extra time from standing: row with half 'V' and STOPZEIT1.
        f->VerlaengerungClick();
        // The side change turns back the second half's swap, putting team 2 on the right again.
        f->SeiteClick();
        f->SBStarten->click();
        f->TorRechtsClick(); // team 2 again, now on the right
        f->AnhaltenClick();
        QCOMPARE(m_db->Arten(), (Liste{
                                     "STARTZEIT1",
                                     "spiele", "anzeigetore-", "anzeigetore+", "TOR1",       // goal
                                     "anzeigetore-", "anzeigetore+", "STOPZEIT1",            // 0:00
                                     "spiele", "anzeigetore-", "anzeigetore+", "STOPZEIT1",  // 2nd half
                                     "STARTZEIT1",
                                     "spiele", "anzeigetore-", "anzeigetore+", "TOR1",       // goal
                                     "anzeigetore-", "anzeigetore+", "STOPZEIT1",            // 0:00
                                     "anzeigetore-", "anzeigetore+", "STOPZEIT1",            // extra time
                                     "anzeigetore-", "anzeigetore+", "SPIELSTART1",          // side change
                                     "STARTZEIT1",
                                     "spiele", "anzeigetore-", "anzeigetore+", "TOR1",       // goal
                                     "anzeigetore-", "anzeigetore+", "STOPZEIT1",            // stop
                                 }));
        // Entry 6 is the first half's 0:00 row: half 1, keys 5-1, 1:0.
        QCOMPARE(m_db->Protokoll()[6], QString("anzeigetore+ 1 0:0 5-1 1:0"));
        // Entry 21 is the extra-time row, still with the second half's sides 1-5 and goals 1:1,
        // before the side change.
        QCOMPARE(m_db->Protokoll()[21], QString("anzeigetore+ V 7:0 1-5 1:1"));
        // Team 1 has 1 and team 2 has 2, with half-time 1:0, stored as played.
        f->BitBtnOK->click();
        QCOMPARE(m_db->Wert("select tore1 || ':' || tore2 || ' ' || halbzeittore1 || ':' || halbzeittore2 || ' ' || "
                            "gespielt from spiele where spiel_id = '3'"),
                 QString("1:2 1:0 J"));
        QCOMPARE(m_fehler, QStringList());
    }
};

// Creates the application and runs every private slot, each data row included; the moc include
// serves the Q_OBJECT class defined in this file.
QTEST_MAIN(TstFormSpielen)
#include "tst_formspielen.moc"
