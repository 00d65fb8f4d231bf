// The 4 m shoot-out and goal-scorer log, opened from the game screen against a real
// database of the private server. The test database logs every write of the display
// channel's rows and of the game row and every run of a display procedure
// (tst_formspielen_hilfe); the entries themselves are read from table viermeter.
//
// Game 3 of the sample match day: Großweier (team 1, key 5: Dominik Fröhlich 9, Marco
// Schüle 10) against Möhringen 1 (team 2, key 1: Lukas Müller 1, Jonas Schäfer 2),
// unplayed; 7 minutes per half.
#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "formloeschabfrage.h"
#include "formspielen.h"
#include "formviermeter.h"
#include "mythreadtimer.h"
#include "tscrolldbgrid.h"
#include "tst_formspielen_hilfe.h"

#include <QAction>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <utility>

using namespace SpielTest;

namespace {

using Liste = QStringList;

// The eight buttons in the order hit 1 left, hit 2 left, hit 1 right, hit 2 right, then
// the four miss buttons alike: "1" enabled, "0" disabled.
QString freigabe(const TFormVierMeter* d)
{
    // One character is appended per button in the fixed order, giving an eight-character pattern
    // that the tests compare as a whole. For example, "11000000" means only the two left hit
    // buttons are enabled, and "00110011" means every right button is enabled and every left
    // button is disabled.
    QString s;
    for (const QToolButton* b : {d->SBTreffer1Links, d->SBTreffer2Links, d->SBTreffer1Rechts, d->SBTreffer2Rechts,
                                 d->SBDaneben1Links, d->SBDaneben2Links, d->SBDaneben1Rechts, d->SBDaneben2Rechts})
        s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

void zeileWaehlen(TFormVierMeter* d, int zeile)
{
    TScrollDBGrid* g = d->DBGridVierMeter;
    // Only the current index is set, in column 0. Because the grid selects whole rows, this picks
    // the entry, and the later delete and move steps in these tests act on that row. A row index
    // past the end gives an invalid index, which leaves no row chosen.
    g->setCurrentIndex(g->model()->index(zeile, 0));
}

} // namespace

// Each test function follows the same path. It opens game 3 on the game screen with oeffnen, then
// drives the dialog through imDialog. Only after the dialog has ended does it check the stored
// entries, the write log, the score counters and m_fehler. init restores the shared database rows
// before every function and every data row, so no test depends on an earlier one.
class TstFormVierMeter : public TSpielTestBasis {
    Q_OBJECT

    std::unique_ptr<TSpielenLive> oeffnen()
    {
        auto f = SpielOeffnen<TSpielenLive>(QStringLiteral("3"));
        // FormSpielen keeps only a plain pointer, while the returned unique_ptr owns the game
        // screen. The screen is destroyed when the test function returns, which is why cleanup
        // sets the pointer back to null.
        FormSpielen = f.get();
        // The log is emptied after the game screen has opened, so every later Protokoll check sees
        // only what the dialog did. This is why modus can expect an empty list.
        m_db->ProtokollLeeren();
        return f;
    }

    // Runs `oeffnen`, which opens the dialog; `aktion` works in it, and OK ends it unless
    // the action closed it.
    void imDialog(const std::function<void()>& oeffnen, const std::function<void(TFormVierMeter*)>& aktion)
    {
        DialogBedienen<TFormVierMeter>(oeffnen, aktion, &TFormVierMeter::BitBtnOK);
    }

    // The game's entries: number, person, hit, team, minute, kind.
    Liste eintraege()
    {
        // The columns are joined with single spaces into one string per entry, in the order of the
        // stored number. For example, "1 9 ja 5 0 v" is entry 1, person 9, a hit, team 5, minute
        // 0, kind v. In these tests kind v comes from the shoot-out button and kind t from the
        // goal-log keys.
        return m_db->Werte("select reihenfolge || ' ' || person_id || ' ' || getroffen || ' ' || mannschaften_id || "
                           "' ' || zeit || ' ' || art from viermeter where spiel_id = '3' order by reihenfolge");
    }

    void eintragen(const QString& id, int nr, const QString& person, const QString& getroffen,
                   const QString& mannschaft, const QString& zeit, const QString& art)
    {
        // Each arg call fills the lowest placeholder still present. The id goes into %1, the
        // number into %2 (unquoted, because the column is numeric), and the five remaining strings
        // fill %3 to %7 in a single call.
        m_db->Sql({QStringLiteral("insert into viermeter (viermeter_id, spiel_id, reihenfolge, person_id, getroffen, "
                                  "mannschaften_id, zeit, art) values ('%1', '3', %2, '%3', '%4', '%5', '%6', '%7')")
                       .arg(id)
                       .arg(nr)
                       .arg(person, getroffen, mannschaft, zeit, art)});
    }

private slots:
    // The database is built once for the whole class, and cleanupTestCase closes it after the last
    // test.
    void initTestCase() { SpielDatenbankAnlegen(); }

    void cleanupTestCase() { DatenbankSchliessen(); }

    void init()
    {
        // The tests change the roster, the options and the game row, so all of them are put back
        // here. Team 5's roster is rebuilt with only persons 9 and 10, the two persons a spieler
        // data row adds are removed, and game 3 becomes unplayed with empty goal fields. The goal
        // log is switched off, so tests of the log mode set protokolltore to '1' themselves.
        SpielZuruecksetzen({
            "delete from viermeter",
            "update spiele set tore1 = '', tore2 = '', gespielt = 'N', halbzeittore1 = null, halbzeittore2 = null "
            "where spiel_id = '3'",
            "update optionen set blitztabelle = '1', protokolltore = '0', gedreht1 = 0",
            "update tarvelspiel set liveupload = '2'",
            "delete from mannschaft_person where mannschaft_id = '5'",
            "delete from person where person_id in ('20', '21')",
            "insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) "
            "values ('9', '5', '9', 'ja', 'ja')",
            "insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) "
            "values ('10', '5', '10', 'ja', 'ja')",
            "delete from protokoll",
        });
        Spielflaeche = QStringLiteral("0");
        TestVorbereiten();
    }

    void cleanup()
    {
        // The unique_ptr returned by oeffnen has already destroyed the screen by the time cleanup
        // runs. Nulling the pointer before TestAbschliessen keeps that step away from a dead
        // window.
        FormSpielen = nullptr;
        TestAbschliessen();
    }

    // --- The window ---

    void aufbau()
    {
        // The dialog is built on its own, with no game opened, so this test checks only its fixed
        // layout. That layout has no close button in the frame, no cancel button, and OK as the
        // default button.
        TFormVierMeter d;
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!d.findChild<QPushButton*>("BitBtnAbbrechen"));
        QCOMPARE(d.BitBtnOK->text(), QString("OK"));
        QVERIFY(d.BitBtnOK->isDefault());
        QVERIFY(d.findChild<QPushButton*>("BitBtnHilfe"));
        QStringList titel;
        for (int i = 0; i < d.DBGridVierMeter->model()->columnCount(); ++i)
            titel << d.DBGridVierMeter->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // The first column's title is a single non-breaking space (U+00A0). It looks blank on
        // screen but is not an empty string.
        QCOMPARE(titel, (QStringList{QString(QChar(0x00A0)), "Spieler", "Treffer", "Min."}));
        // A permanent scroll bar, whole-row selection and no edit triggers together mean entries
        // can change only through the buttons and menus, never by typing in a cell.
        QCOMPARE(d.DBGridVierMeter->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(d.DBGridVierMeter->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(d.DBGridVierMeter->editTriggers(), QAbstractItemView::NoEditTriggers);

        // Each action is written as its text plus its shortcut in PortableText. This gives the
        // same form, such as "Tor Links zurück Shift+F5", on every platform and in every locale.
        const auto eintraege = [](QMenu* m) {
            QStringList e;
            for (QAction* a : m->actions())
                e << a->text() + " " + a->shortcut().toString(QKeySequence::PortableText);
            return e;
        };
        QCOMPARE(eintraege(d.PMVierMeter), (QStringList{"Tor Links F5", "Tor Rechts F9", "Tor Links zurück Shift+F5",
                                                        "Tor Rechts zurück Shift+F9"}));
        // The goal-key actions are added to the dialog itself, so F5 and F9 reach them from
        // anywhere in the window. torTasten relies on this when it sends keys to the dialog.
        for (QAction* a : d.PMVierMeter->actions())
            QVERIFY(d.actions().contains(a));
        QCOMPARE(eintraege(d.PMSpieler), (QStringList{"Tor Ändern Ctrl+A", "Tor Löschen Del"}));
        // The player actions sit on the grid with WidgetWithChildrenShortcut context, so Del and
        // Ctrl+A fire only while the grid or a child has focus. protokollZurueck therefore focuses
        // the grid before pressing Del.
        for (QAction* a : d.PMSpieler->actions()) {
            QVERIFY(d.DBGridVierMeter->actions().contains(a));
            QCOMPARE(a->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        }
        for (QToolButton* b : {d.SBTreffer1Links, d.SBTreffer2Links, d.SBTreffer1Rechts, d.SBTreffer2Rechts})
            QCOMPARE(b->text(), QString("Treffer"));
        for (QToolButton* b : {d.SBDaneben1Links, d.SBDaneben2Links, d.SBDaneben1Rechts, d.SBDaneben2Rechts})
            QCOMPARE(b->text(), QString("Kein Treffer"));
    }

    // The last button clicked stays pressed, a second click releases it; every click
    // records its entry all the same.
    void knopfGruppe()
    {
        auto f = oeffnen();
        imDialog([&] { f->SBVierMeterClick(); },
                 [&](TFormVierMeter* d) {
                     // Schussknoepfe must hold all eight shot buttons. The checks below expect
                     // only one button pressed at a time, yet a second click on the pressed button
                     // releases it, which an exclusive QButtonGroup does not do by itself.
                     QCOMPARE(d->Schussknoepfe->buttons().size(), 8);
                     d->SBTreffer1Links->click();
                     QVERIFY(d->SBTreffer1Links->isChecked());
                     d->SBDaneben1Rechts->click();
                     QVERIFY(d->SBDaneben1Rechts->isChecked());
                     QVERIFY(!d->SBTreffer1Links->isChecked());
                     d->SBDaneben1Rechts->click();
                     QVERIFY(!d->SBDaneben1Rechts->isChecked());
                 });
        // Three clicks give three entries. The first is a hit by person 9 of team 5. The next two
        // are misses by person 1 of team 1, because the click that releases the button still
        // records one. All three carry minute 0 and kind v.
        QCOMPARE(eintraege(), (Liste{"1 9 ja 5 0 v", "2 1 nein 1 0 v", "3 1 nein 1 0 v"}));
        QCOMPARE(m_fehler, QStringList());
    }

    // Mode, caption and enabled buttons by the command that opens the dialog.
    void modus_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("freigabe");
        const QString teile = "Spiel-Nr:  3   ---   Mannschaften:  Großweier - Möhringen 1";
        // Each caption is the mode's title, then three spaces, three dashes and three spaces, then
        // the game part. Shoot-out mode enables all eight buttons. A left or right goal key
        // enables only that side's two hit buttons, and either goal-back key enables the four hit
        // buttons but no miss button.
        QTest::newRow("4 Meter-Schiessen") << "N4MeterSchiessen1" << "4 Meter Schießen   ---   " + teile
                                           << "11111111";
        QTest::newRow("Tor Links") << "TorLinks" << "Tore Protokollieren   ---   " + teile << "11000000";
        QTest::newRow("Tor Rechts") << "TorRechts" << "Tore Protokollieren   ---   " + teile << "00110000";
        QTest::newRow("Tor Links zurück") << "TorLinksZurueck" << "Tore Protokollieren   ---   " + teile
                                          << "11110000";
        QTest::newRow("Tor Rechts zurück") << "TorRechtsZurueck" << "Tore Protokollieren   ---   " + teile
                                           << "11110000";
    }
    void modus()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, caption);
        QFETCH(QString, freigabe);
        // init leaves the goal log off, so it is switched on here for every row. The goal-key
        // commands are among the ones tested.
        m_db->Sql({"update optionen set protokolltore = '1'"});
        auto f = oeffnen();
        QString ist, istFreigabe;
        // The command is looked up by its action's object name on the game screen, so each data
        // row needs a QAction of exactly that name.
        imDialog([&] { f->findChild<QAction*>(befehl)->trigger(); },
                 [&](TFormVierMeter* d) {
                     // The title and button pattern are copied out and compared only after the
                     // dialog has ended. A failing QCOMPARE inside the lambda returns only from
                     // the lambda.
                     ist = d->windowTitle();
                     istFreigabe = ::freigabe(d);
                     QCOMPARE(d->STMannschaftlinks->text(), QString("Großweier"));
                     QCOMPARE(d->StMannschaftLinks2->text(), QString("Großweier"));
                     QCOMPARE(d->STMannschaftrechts->text(), QString("Möhringen 1"));
                     QCOMPARE(d->StMannschaftRechts2->text(), QString("Möhringen 1"));
                     QCOMPARE(d->Spiel, QString("3"));
                     // Without swapped sides, team 5 is on the left and team 1 on the right, so
                     // the dialog's own fields read 5/1.
                     QCOMPARE(d->MannschaftLinks + "/" + d->MannschaftRechts, QString("5/1"));
                     QCOMPARE(d->Wettb, QString("1"));
                 });
        QCOMPARE(ist, caption);
        QCOMPARE(istFreigabe, freigabe);
        // Opening alone changes nothing on the game screen or the scoreboard.
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(f->TLinks + f->TRechts, 0);
        QCOMPARE(m_fehler, QStringList());
    }

    // The player rows: the first two of the roster by name and first name, whatever their
    // active flag; a roster of one twice; an empty roster leaves its rows without buttons.
    void spieler_data()
    {
        // In the third row, persons 20 and 9 share a surname and person 20's first name sorts
        // first, so it takes the first left row even though its aktiv flag is 'nein'. In the
        // fourth row, team 5 has no roster at all. Its labels and keys are empty and the pattern
        // "00110011" leaves only the right side's buttons enabled.
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("namen");
        QTest::addColumn<QString>("personen");
        QTest::addColumn<QString>("freigabe");
        QTest::newRow("zwei") << QStringList{} << "Dominik Fröhlich|Marco Schüle|Lukas Müller|Jonas Schäfer"
                              << "9|10|1|2" << "11111111";
        QTest::newRow("einer") << QStringList{"delete from mannschaft_person where person_id = '10'"}
                               << "Dominik Fröhlich|Dominik Fröhlich|Lukas Müller|Jonas Schäfer" << "9|9|1|2"
                               << "11111111";
        QTest::newRow("drei, einer nicht aktiv")
            << QStringList{"insert into person (person_id, name, vorname) values ('20', 'Fröhlich', 'Anton')",
                           "insert into person (person_id, name, vorname) values ('21', 'Zahn', 'Bert')",
                           "insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv) "
                           "values ('20', '5', '20', 'nein')",
                           "insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv) "
                           "values ('21', '5', '21', 'ja')"}
            << "Anton Fröhlich|Dominik Fröhlich|Lukas Müller|Jonas Schäfer" << "20|9|1|2" << "11111111";
        QTest::newRow("keiner") << QStringList{"delete from mannschaft_person where mannschaft_id = '5'"}
                                << "||Lukas Müller|Jonas Schäfer" << "||1|2" << "00110011";
    }
    void spieler()
    {
        QFETCH(QStringList, sql);
        QFETCH(QString, namen);
        QFETCH(QString, personen);
        QFETCH(QString, freigabe);
        m_db->Sql(sql);
        auto f = oeffnen();
        QString istNamen, istPersonen, istFreigabe;
        imDialog([&] { f->SBVierMeterClick(); },
                 [&](TFormVierMeter* d) {
                     // The labels are joined with '|', so empty labels still hold their place.
                     // That is why an empty roster shows as "||" before the right side's names.
                     istNamen = QStringList{d->STSpieler1MannschaftLinks->text(), d->STSpieler2MannschaftLinks->text(),
                                            d->STSpieler1MannschaftRechts->text(),
                                            d->STSpieler2MannschaftRechts->text()}
                                    .join('|');
                     istPersonen =
                         QStringList{d->Spieler1Links, d->Spieler2Links, d->Spieler1Rechts, d->Spieler2Rechts}.join('|');
                     istFreigabe = ::freigabe(d);
                     // A button without a player records nothing, even when clicked.
                     d->SBTreffer1Links->click();
                 });
        QCOMPARE(istNamen, namen);
        QCOMPARE(istPersonen, personen);
        QCOMPARE(istFreigabe, freigabe);
        // The first character of the pattern tells whether the first left hit button was enabled.
        // Only then does the click yield one entry and one goal on the left counter.
        QCOMPARE(eintraege().size(), freigabe.startsWith('1') ? 1 : 0);
        QCOMPARE(f->TLinks, freigabe.startsWith('1') ? 1 : 0);
        QCOMPARE(m_fehler, QStringList());
    }

    // Shoot-out: two hits of the left team and a miss of the right team after two earlier
    // entries. The numbers continue after the renumbered earlier ones; each hit counts at
    // once on the scoreboard; the game row is not written, not even with Blitztabelle.
    void vierMeterSchiessen()
    {
        // The earlier entries have gaps in their numbers, 4 and 9. By the time the dialog is open
        // they read 1 and 2, and the new shots continue with 3, 4 and 5.
        eintragen("501", 4, "1", "ja", "1", "3", "t");
        eintragen("502", 9, "9", "nein", "5", "5", "t");
        auto f = oeffnen();
        QString stand;
        imDialog([&] { f->SBVierMeterClick(); },
                 [&](TFormVierMeter* d) {
                     QCOMPARE(eintraege(), (Liste{"1 1 ja 1 3 t", "2 9 nein 5 5 t"}));
                     QCOMPARE(d->DBGridVierMeter->model()->rowCount(), 2);
                     // The clock has not been started, so every shot of this test takes minute 0.
                     QCOMPARE(d->ZeitTor, QString("0"));
                     d->SBTreffer1Links->click();
                     d->SBTreffer2Links->click();
                     d->SBDaneben1Rechts->click();
                     QCOMPARE(d->DBGridVierMeter->model()->rowCount(), 5);
                     // The grid shows the player as surname, comma, first name, and the hit column
                     // as ja or nein. Row 4 is the last shot, the right team's miss by person 1.
                     QCOMPARE(d->DBGridVierMeter->model()->index(4, 1).data().toString(), QString("Müller, Lukas"));
                     QCOMPARE(d->DBGridVierMeter->model()->index(4, 2).data().toString(), QString("nein"));
                     stand = d->STSpielstandlinks->text() + ":" + d->STSpielstandrechts->text();
                 });
        QCOMPARE(stand, QString("2:0"));
        QCOMPARE(eintraege(), (Liste{"1 1 ja 1 3 t", "2 9 nein 5 5 t", "3 9 ja 5 0 v", "4 10 ja 5 0 v",
                                     "5 1 nein 1 0 v"}));
        // Each of the two hits writes one scoreboard row and runs TOR1, with the score part going
        // from 1:0 to 2:0. The miss writes nothing.
        QCOMPARE(m_db->Protokoll(),
                 TorZeile("1 7:0 5-1 1:0") + Liste{"TOR1"} + TorZeile("1 7:0 5-1 2:0") + Liste{"TOR1"});
        // init set both goal fields to empty strings, so the joined value ":" proves the game row
        // was not written.
        QCOMPARE(m_db->Wert("select tore1 || ':' || tore2 from spiele where spiel_id = '3'"), QString(":"));
        QCOMPARE(f->TLinks, 2);
        QCOMPARE(f->TRechts, 0);
        QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), QString("2:0"));
        QCOMPARE(m_fehler, QStringList());
    }

    // Goal-scorer log from the right goal key with the sides swapped: the right label
    // goes into tore1 (team 1 plays on the right now).
    void protokollRechtsGetauscht()
    {
        m_db->Sql({"update optionen set protokolltore = '1'"});
        auto f = oeffnen();
        // Swapping sides moves team 1 to the right. The log is emptied again after the swap, so
        // the checks below see only what the dialog did.
        f->SeiteClick();
        m_db->ProtokollLeeren();
        QString freigabe;
        imDialog([&] { f->TorRechts->trigger(); },
                 [&](TFormVierMeter* d) {
                     freigabe = ::freigabe(d);
                     // After the swap, team 5's first player heads the right column, and a right
                     // hit is recorded for team 5.
                     QCOMPARE(d->STSpieler1MannschaftRechts->text(), QString("Dominik Fröhlich"));
                     d->SBTreffer1Rechts->click();
                 });
        QCOMPARE(freigabe, QString("00110000"));
        QCOMPARE(eintraege(), Liste{"1 9 ja 5 0 t"});
        QCOMPARE(f->TRechts, 1);
        QCOMPARE(f->TLinks, 0);
        const Liste protokoll = m_db->Protokoll();
        // With Blitztabelle on, the goal-log mode writes the game row first. It then writes the
        // scoreboard twice, one entry of each of the two kinds, and finally runs TOR1.
        QCOMPARE(m_db->Arten(), (Liste{"spiele", "anzeigetore-", "anzeigetore+", "TOR1"}));
        // The game-row entry begins with 1:0, which puts team 1's goal first even though it was
        // shot on the right.
        QCOMPARE(protokoll[0], QString("spiele 1:0 N :"));
        QCOMPARE(f->STSpielstandrechts->text(), QString("1"));
        QCOMPARE(m_fehler, QStringList());
    }

    // Goal-scorer log with Blitztabelle off: the hit counts on the scoreboard only.
    void protokollOhneBlitztabelle()
    {
        m_db->Sql({"update optionen set protokolltore = '1', blitztabelle = '0'"});
        auto f = oeffnen();
        // Compared with protokollRechtsGetauscht, switching Blitztabelle off removes the game-row
        // write. The second left hit button records person 10 of team 5.
        imDialog([&] { f->TorLinks->trigger(); }, [&](TFormVierMeter* d) { d->SBTreffer2Links->click(); });
        QCOMPARE(eintraege(), Liste{"1 10 ja 5 0 t"});
        QCOMPARE(m_db->Protokoll(), TorZeile("1 7:0 5-1 1:0") + Liste{"TOR1"});
        QCOMPARE(f->STSpielstandlinks->text(), QString("1"));
    }

    // Opened from a goal-back key: the score is lowered with the score key and the entry
    // deleted with Del.
    void protokollZurueck()
    {
        // The game row starts at 2:1, and team 5 already has two entries, at minutes 4 and 6.
        m_db->Sql({"update optionen set protokolltore = '1'",
                   "update spiele set tore1 = '2', tore2 = '1' where spiel_id = '3'"});
        eintragen("501", 1, "9", "ja", "5", "4", "t");
        eintragen("502", 2, "10", "ja", "5", "6", "t");
        auto f = oeffnen();
        QList<Testhilfe::Dialog> dialoge;
        imDialog([&] { f->TorLinksZurueck->trigger(); },
                 [&](TFormVierMeter* d) {
                     QCOMPARE(::freigabe(d), QString("11110000"));
                     // The goal-back action inside the dialog lowers the left score from 2 to 1
                     // without touching any entry.
                     d->TorLinkszurueck->trigger();
                     QCOMPARE(d->STSpielstandlinks->text(), QString("1"));
                     // Row 1 is entry 2, person 10. The answer is queued before Del because the
                     // confirmation opens as a modal window that would otherwise block.
                     zeileWaehlen(d, 1);
                     Testhilfe::DialogBeantworten(&dialoge, "&Ja");
                     // The window is activated and the grid focused, because the Del shortcut
                     // lives on the grid and fires only with focus there.
                     d->activateWindow();
                     QVERIFY(QTest::qWaitForWindowActive(d));
                     d->DBGridVierMeter->setFocus();
                     QTest::keyClick(d->DBGridVierMeter, Qt::Key_Delete);
                 });
        QCOMPARE(dialoge.size(), 1);
        // The caption is "Torschütze", three dashes, then the entry's number, the player as
        // surname and first name, and the hit flag.
        QCOMPARE(dialoge[0].Caption, QString("Torschütze --- 2 - Schüle, Marco - ja"));
        QCOMPARE(dialoge[0].Text, QString("Wollen Sie diesen 4 Meter wirklich löschen?"));
        QCOMPARE(eintraege(), Liste{"1 9 ja 5 4 t"});
        // The score key wrote no game row; the deletion nothing at all.
        QCOMPARE(m_db->Protokoll(), TorZeile("1 7:0 5-1 1:1") + Liste{"TOR1"});
        // The left counter follows the label down to 1. The right side keeps the 1 loaded from the
        // game row, so the screen shows 1:1.
        QCOMPARE(f->TLinks, 1);
        QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), QString("1:1"));
        QCOMPARE(m_fehler, QStringList());
    }

    // The score keys in both modes: label and counter of the side, the scoreboard row and
    // TOR1; never an entry or the game row. Taking back at 0 does nothing.
    void torTasten_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("taste");
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("nachher");
        QTest::addColumn<QStringList>("protokoll");
        const Liste tor{"TOR1"};
        // The mode does not matter to the keys. F5 raises the left score and F9 the right, and
        // Shift lowers them. For example, F5 at 2:1 gives 3:1, and Shift+F9 at 2:0 leaves 2:0 with
        // nothing logged.
        QTest::newRow("F5, 4 Meter")
            << "N4MeterSchiessen1" << "F5" << "2:1" << "3:1" << TorZeile("1 7:0 5-1 3:1") + tor;
        QTest::newRow("F9, Protokoll") << "TorLinks" << "F9" << "2:1" << "2:2" << TorZeile("1 7:0 5-1 2:2") + tor;
        QTest::newRow("Shift+F5")
            << "N4MeterSchiessen1" << "Shift+F5" << "2:1" << "1:1" << TorZeile("1 7:0 5-1 1:1") + tor;
        QTest::newRow("Shift+F9") << "TorRechts" << "Shift+F9" << "2:1" << "2:0" << TorZeile("1 7:0 5-1 2:0") + tor;
        QTest::newRow("Shift+F5 bei 0") << "N4MeterSchiessen1" << "Shift+F5" << "0:1" << "0:1" << Liste{};
        QTest::newRow("Shift+F9 bei 0") << "TorLinks" << "Shift+F9" << "2:0" << "2:0" << Liste{};
    }
    void torTasten()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, taste);
        QFETCH(QString, vorher);
        QFETCH(QString, nachher);
        QFETCH(QStringList, protokoll);
        // section splits the starting score at the colon. For "2:1", tore1 becomes '2' and tore2
        // '1', which the game screen loads as its counters.
        m_db->Sql({"update optionen set protokolltore = '1'",
                   QString("update spiele set tore1 = '%1', tore2 = '%2' where spiel_id = '3'")
                       .arg(vorher.section(':', 0, 0), vorher.section(':', 1, 1))});
        auto f = oeffnen();
        imDialog([&] { f->findChild<QAction*>(befehl)->trigger(); },
                 [&](TFormVierMeter* d) {
                     // Window-context shortcuts fire only in the active window, so the test waits
                     // until the dialog is active before sending the key sequence.
                     d->activateWindow();
                     QVERIFY(QTest::qWaitForWindowActive(d));
                     QTest::keySequence(d, QKeySequence(taste));
                 });
        QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), nachher);
        QCOMPARE(QString("%1:%2").arg(f->TLinks).arg(f->TRechts), nachher);
        QCOMPARE(m_db->Protokoll(), protokoll);
        // The score keys never create an entry, in either mode.
        QCOMPARE(eintraege(), Liste{});
        QCOMPARE(m_fehler, QStringList());
    }

    // Deleting an entry keeps the score; No keeps the entry.
    void loeschen_data()
    {
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QStringList>("danach");
        // After Ja, the remaining miss moves up from number 2 to number 1.
        QTest::newRow("Ja") << "&Ja" << Liste{"1 1 nein 1 0 v"};
        QTest::newRow("Nein") << "&Nein" << Liste{"1 9 ja 5 0 v", "2 1 nein 1 0 v"};
        QTest::newRow("Esc") << "<Esc>" << Liste{"1 9 ja 5 0 v", "2 1 nein 1 0 v"};
    }
    void loeschen()
    {
        QFETCH(QString, antwort);
        QFETCH(QStringList, danach);
        auto f = oeffnen();
        QList<Testhilfe::Dialog> dialoge;
        imDialog([&] { f->SBVierMeterClick(); },
                 [&](TFormVierMeter* d) {
                     d->SBTreffer1Links->click();
                     d->SBDaneben1Rechts->click();
                     // The log is emptied after the two shots, so the final empty-log check covers
                     // only the deletion.
                     m_db->ProtokollLeeren();
                     zeileWaehlen(d, 0);
                     Testhilfe::DialogBeantworten(&dialoge, antwort);
                     d->VierMeterLoeschenClick();
                     // Deleting the hit does not take back its goal; the left label stays 1 while
                     // the dialog is still open.
                     QCOMPARE(d->STSpielstandlinks->text(), QString("1"));
                 });
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Caption, QString("Torschütze --- 1 - Fröhlich, Dominik - ja"));
        QCOMPARE(eintraege(), danach);
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(f->TLinks, 1);
        QCOMPARE(f->STSpielstandlinks->text(), QString("1"));
        QCOMPARE(m_fehler, QStringList());
    }

    // Moving entries up and down; at the ends and on an empty list nothing changes.
    void verschieben_data()
    {
        QTest::addColumn<int>("eintraege");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<bool>("hoch");
        QTest::addColumn<QString>("reihenfolge");
        QTest::addColumn<int>("danachGewaehlt");
        // The three entries are persons 9, 10 and 1 in that order, and the selection follows the
        // moved entry. For example, moving row 1 (person 10) up gives "10 9 1" with row 0
        // selected. A move past either end leaves the order and the selection as they were.
        QTest::newRow("hoch in der Mitte") << 3 << 1 << true << "10 9 1" << 0;
        QTest::newRow("runter in der Mitte") << 3 << 1 << false << "9 1 10" << 2;
        QTest::newRow("hoch ganz unten") << 3 << 2 << true << "9 1 10" << 1;
        QTest::newRow("runter ganz oben") << 3 << 0 << false << "10 9 1" << 1;
        QTest::newRow("hoch auf dem ersten") << 3 << 0 << true << "9 10 1" << 0;
        QTest::newRow("runter auf dem letzten") << 3 << 2 << false << "9 10 1" << 2;
        // With an empty list no row is selected, so the current row is -1.
        QTest::newRow("hoch, leere Liste") << 0 << 0 << true << "" << -1;
        QTest::newRow("runter, leere Liste") << 0 << 0 << false << "" << -1;
    }
    void verschieben()
    {
        QFETCH(int, eintraege);
        QFETCH(int, zeile);
        QFETCH(bool, hoch);
        QFETCH(QString, reihenfolge);
        QFETCH(int, danachGewaehlt);
        const QStringList personen{"9", "10", "1"};
        for (int i = 0; i < eintraege; ++i)
            eintragen(QString::number(501 + i), i + 1, personen[i], "ja", i < 2 ? "5" : "1", "2", "v");
        auto f = oeffnen();
        // The value -2 differs from every expected row, including -1 for the empty list, so a
        // lambda that never ran cannot pass.
        int gewaehlt = -2;
        imDialog([&] { f->SBVierMeterClick(); },
                 [&](TFormVierMeter* d) {
                     // With an empty list no row is chosen, but the move button is still clicked
                     // to prove it does nothing.
                     if (eintraege > 0)
                         zeileWaehlen(d, zeile);
                     (hoch ? d->SBHoch : d->SBDown)->click();
                     gewaehlt = d->DBGridVierMeter->currentIndex().row();
                     // The query cursor has to follow the grid. Its record number equals the
                     // selected row, and for the empty list it is 0, hence qMax.
                     QCOMPARE(d->IBQVierMeter->RecNo(), qMax(0, danachGewaehlt));
                 });
        QCOMPARE(m_db->Werte("select person_id from viermeter where spiel_id = '3' order by reihenfolge").join(' '),
                 reihenfolge);
        // Moving only swaps entries, so the numbers stay contiguous from 1. mid gives an empty
        // string when there are no entries.
        QCOMPARE(m_db->Werte("select reihenfolge from viermeter where spiel_id = '3' order by reihenfolge").join(' '),
                 QStringList({"1", "2", "3"}).mid(0, eintraege).join(' '));
        QCOMPARE(gewaehlt, danachGewaehlt);
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(m_fehler, QStringList());
    }

    // OK, Esc and the window's close all carry the score back to the game screen.
    void endeWieOk_data()
    {
        QTest::addColumn<QString>("ende");
        QTest::newRow("OK") << "OK";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Schliessen") << "Schliessen";
    }
    void endeWieOk()
    {
        QFETCH(QString, ende);
        auto f = oeffnen();
        imDialog([&] { f->SBVierMeterClick(); },
                 [&](TFormVierMeter* d) {
                     d->SBTreffer1Rechts->click();
                     // A right hit and the left score key give 1:1. Whichever way the dialog ends,
                     // both the labels and the counters of the game screen must show that score.
                     d->TorlinksClick();
                     if (ende == "OK")
                         d->BitBtnOK->click();
                     else if (ende == "Esc")
                         QTest::keyClick(d, Qt::Key_Escape);
                     else
                         d->close();
                     // Each way of ending must hide the dialog, so the helper's OK press is not
                     // needed afterwards.
                     QVERIFY(!d->isVisible());
                 });
        QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), QString("1:1"));
        QCOMPARE(QString("%1:%2").arg(f->TLinks).arg(f->TRechts), QString("1:1"));
        QCOMPARE(m_fehler, QStringList());
    }

    // The clock runs on while the dialog is open, even to 0:00; every entry keeps the
    // minute of the opening.
    void uhrLaeuftWeiter()
    {
        auto f = oeffnen();
        f->SBStarten->click();
        // Moving the clock 4 minutes 300 ms into a 7-minute half leaves about 2:59. The label's
        // minutes part is therefore 2, or 3 if a timer tick lags.
        AufZeit(*f, 4 * 60'000 + 300);
        f->TimerEvent();
        const int rest = f->STSpielzeit->text().section(':', 0, 0).toInt();
        QVERIFY2(rest >= 2 && rest <= 3, qPrintable(f->STSpielzeit->text()));
        // The minute is the time played in this half. For example, with 2 minutes left it is 7 - 2
        // = 5.
        const QString minute = QString::number(7 - rest);
        // The log is emptied after the clock start, so the STOPZEIT1 check below can only be met
        // by the stop inside the dialog.
        m_db->ProtokollLeeren();
        imDialog([&] { f->SBVierMeterClick(); },
                 [&](TFormVierMeter* d) {
                     QCOMPARE(d->ZeitTor, minute);
                     d->SBTreffer1Links->click();
                     // Jumping past 8 minutes runs the half out. The clock stops at 0:00 with the
                     // stop button pressed, while the dialog stays open.
                     AufZeit(*f, 8 * 60'000);
                     f->TimerEvent();
                     QVERIFY(f->SBAnhalten->isChecked());
                     QCOMPARE(f->STSpielzeit->text(), QString("0:00"));
                     // The miss recorded after the stop still carries the minute taken when the
                     // dialog opened.
                     d->SBDaneben2Links->click();
                 });
        QCOMPARE(eintraege(), (Liste{"1 9 ja 5 " + minute + " v", "2 10 nein 5 " + minute + " v"}));
        QVERIFY(m_db->Arten().contains("STOPZEIT1"));
        QVERIFY(f->SBAnhalten->isChecked());
        QCOMPARE(f->TLinks, 1);
        QCOMPARE(m_fehler, QStringList());
    }

    // The minute of the second half and of extra time.
    void minute_data()
    {
        QTest::addColumn<QString>("halbzeit");
        QTest::addColumn<QString>("minute");
        // These values match 7 minutes per half. The second half counts from minute 7, and extra
        // time from 14, which is 2 × 7.
        QTest::newRow("2. Hälfte") << "2" << "7";
        QTest::newRow("Verlängerung") << "Verlängerung" << "14";
    }
    void minute()
    {
        QFETCH(QString, halbzeit);
        QFETCH(QString, minute);
        auto f = oeffnen();
        // The half is set through the game's run control rather than by a click, and the label
        // shows it at once.
        f->Ablauf().HalbzeitSetzen(halbzeit);
        QCOMPARE(f->STHalbzeit->text(), halbzeit);
        QString ist;
        imDialog([&] { f->SBVierMeterClick(); }, [&](TFormVierMeter* d) { ist = d->ZeitTor; });
        QCOMPARE(ist, minute);
    }

    // A shot and the renumbering with it stand or fall together: when a number cannot be
    // written, the shot is not stored either and nothing is counted.
    void schussInEinerTransaktion()
    {
        // The trigger fires only on update and only for number 2. The test's own inserts below
        // therefore pass, and only a renumbering that sets an entry to 2 is refused.
        m_db->Sql({"create exception keine_zwei 'Nummer zwei abgelehnt'",
                   "create trigger viermeter_zwei for viermeter active before update position 0 as\n"
                   "begin\n  if (new.reihenfolge = 2) then exception keine_zwei;\nend"});
        // Its destructor drops the trigger and the exception even when a failing check leaves the
        // function early. Without that, every later test would meet the trigger.
        struct Aufraeumen {
            TPruefDb* Db;
            ~Aufraeumen() { Db->Sql({"drop trigger viermeter_zwei", "drop exception keine_zwei"}); }
        } aufraeumen{m_db.get()};
        eintragen("501", 1, "1", "ja", "1", "2", "v");
        eintragen("502", 2, "2", "ja", "1", "2", "v");
        auto f = oeffnen();
        imDialog([&] { f->SBVierMeterClick(); },
                 [&](TFormVierMeter* d) {
                     // Another entry moved meanwhile: with the shot the list must be renumbered,
                     // and the number 2 is refused.
                     m_db->Sql({"update viermeter set reihenfolge = 7 where viermeter_id = '502'"});
                     d->SBTreffer1Links->click();
                     // The hit is refused along with the renumbering, so the left score is not
                     // counted and stays 0.
                     QCOMPARE(d->STSpielstandlinks->text(), QString("0"));
                     // The list shows what is stored.
                     QCOMPARE(d->DBGridVierMeter->model()->rowCount(), 2);
                     // The query behind the grid agrees with the grid. Both show the two stored
                     // entries, not the refused shot.
                     QCOMPARE(d->IBQVierMeter->RecordCount(), 2);
                 });
        // The refusal shows up as exactly one reported error carrying the exception's message.
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY2(m_fehler.value(0).contains("Nummer zwei abgelehnt"), qPrintable(m_fehler.value(0)));
        // Entry 502 still has number 7, so the renumbering was rolled back together with the shot.
        QCOMPARE(eintraege(), (Liste{"1 1 ja 1 2 v", "7 2 ja 1 2 v"}));
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(f->TLinks, 0);
        QCOMPARE(f->STSpielstandlinks->text(), QString("0"));
    }

    // An entry whose commit goes unanswered (stored, but the dialog cannot know it): a hit
    // counts at once and no window opens; the catch-up finds the entry stored and does not
    // write it again, and the next entry follows it. After an earlier entry of the game.
    void eintragOhneAntwort_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("stand");
        QTest::addColumn<QStringList>("danach");
        QTest::newRow("Treffer") << "SBTreffer1Links" << "2:0"
                                 << Liste{"1 1 ja 1 2 v", "2 9 ja 5 0 v", "3 10 ja 5 0 v"};
        // A miss counts nothing: the catch-up comes by itself.
        QTest::newRow("kein Treffer") << "SBDaneben1Links" << "1:0"
                                      << Liste{"1 1 ja 1 2 v", "2 9 nein 5 0 v", "3 10 ja 5 0 v"};
    }
    void eintragOhneAntwort()
    {
        QFETCH(QString, knopf);
        QFETCH(QString, stand);
        QFETCH(QStringList, danach);
        eintragen("501", 1, "1", "ja", "1", "2", "v");
        auto f = oeffnen();
        int listeDanach = 0;
        imDialog([&] { f->SBVierMeterClick(); },
                 [&](TFormVierMeter* d) {
                     bool einmal = true;
                     // The hook runs after each commit. Its first call throws a lost-connection
                     // error after the row is already stored, and std::exchange makes every later
                     // commit pass.
                     TIBDatabase::NachDemFestschreiben = [&](TIBDatabase&) {
                         if (std::exchange(einmal, false))
                             throw EVerbindungVerloren(QStringLiteral("Die Antwort blieb aus."), true);
                     };
                     // The guard clears the hook whenever the lambda ends, so no later test meets
                     // it.
                     const auto zurueck = qScopeGuard([] { TIBDatabase::NachDemFestschreiben = {}; });
                     d->findChild<QToolButton*>(knopf)->click();
                     // einmal is false only if the hook ran, which proves a commit took place.
                     QVERIFY(!einmal);
                     // QTRY_VERIFY keeps polling until the game screen reports nothing pending,
                     // that is, until the catch-up has finished.
                     QTRY_VERIFY(!f->Ablauf().Ausstehend());
                     // The second left hit button records person 10, who must get the number after
                     // the entry whose answer was lost.
                     d->SBTreffer2Links->click();
                     listeDanach = d->DBGridVierMeter->model()->rowCount();
                 });
        QCOMPARE(eintraege(), danach);
        QCOMPARE(listeDanach, 3);
        // Only the dialog's hits count. The hit row has two, giving 2:0, and the miss row has one,
        // giving 1:0. The earlier entry of team 1 adds nothing.
        QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), stand);
        // The scoreboard table must hold the same score as the labels, so the catch-up did not
        // leave it behind.
        QCOMPARE(m_db->Wert("select torelinks || ':' || torerechts from anzeigetore"), stand);
        // An empty live message shows that the lost answer left no warning on the game screen.
        QCOMPARE(f->StLiveMeldung->text(), QString());
        QCOMPARE(m_fehler, QStringList());
    }
};

// QTEST_MAIN creates the application object the widgets need, then runs every private slot in
// order, once per data row for functions with a _data companion.
QTEST_MAIN(TstFormVierMeter)
#include "tst_formviermeter.moc"
