// The cards of a team, opened from the game screen's card buttons against a real
// database of the private server; the display channel and the game row are logged by the
// test database (tst_formspielen_hilfe), the card rows read from table kartevergeben.
//
// Game 3 of the sample match day: Großweier (team 1, key 5: Fröhlich 9, Schüle 10)
// against Möhringen 1 (team 2, key 1: Müller 1, Schäfer 2); opening the game screen
// creates the four card rows with empty flags.
#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"
#include "formkartenvergeben.h"
#include "formspielen.h"
#include "mythreadtimer.h"
#include "tst_formspielen_hilfe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace SpielTest;

namespace {

using Liste = QStringList;

// Names of the rows whose input controls show.
QStringList sichtbareZeilen(const TFormKartenVergeben* d)
{
    // A row counts as shown only when all nine of its controls (card box, reason list and time
    // field for each of the three card kinds) are visible. Rows with no visible control are
    // skipped. A row with a mix gets a "halb: " entry, so a comparison fails on it instead of
    // silently dropping it.
    QStringList namen;
    for (const auto& z : d->Zeile) {
        // Each widget can only clear one of the two flags: all visible keeps alle, none visible
        // keeps keine, and a mix clears both.
        bool alle = true, keine = true;
        for (int k = 0; k < 3; ++k)
            for (const QWidget* w : {static_cast<QWidget*>(z.Karte[k]), static_cast<QWidget*>(z.Grund[k]),
                                     static_cast<QWidget*>(z.Zeit[k])}) {
                alle = alle && w->isVisible();
                keine = keine && !w->isVisible();
            }
        if (alle)
            namen << z.DBTSpieler->text();
        else if (!keine)
            namen << "halb: " + z.DBTSpieler->text();
    }
    return namen;
}

// Item texts in list order, independent of the current selection, so the offered reasons can be
// compared as a whole.
QStringList eintraege(const QComboBox* c)
{
    QStringList e;
    for (int i = 0; i < c->count(); ++i)
        e << c->itemText(i);
    return e;
}

} // namespace

// Each test opens the game screen of game 3 with oeffnen, drives the cards dialog through
// imDialog, and then checks the stored card rows (karten), the logged database changes
// (m_db->Protokoll) and the reported errors (m_fehler).
class TstFormKartenVergeben : public TSpielTestBasis {
    Q_OBJECT

    std::unique_ptr<TSpielenLive> oeffnen()
    {
        auto f = SpielOeffnen<TSpielenLive>(QStringLiteral("3"));
        // Opening the screen writes to the database (the card rows of game 3), so the log is
        // cleared afterwards; later comparisons then see only what the dialog adds.
        m_db->ProtokollLeeren();
        return f;
    }

    // Runs `oeffnen`; `aktion` works in the cards dialog and ends it (Abbrechen when it
    // does not).
    void imDialog(const std::function<void()>& oeffnen, const std::function<void(TFormKartenVergeben*)>& aktion)
    {
        // The Abbrechen button is the fallback so the modal dialog is always ended and the test
        // does not hang in its event loop.
        DialogBedienen<TFormKartenVergeben>(oeffnen, aktion, &TFormKartenVergeben::BitBtnAbbrechen);
    }

    // The card columns of a team's rows, by full name.
    Liste karten(const QString& mannschaft = QStringLiteral("5"))
    {
        // Builds one string per card row: "Name", then the yellow, yellow-red and red flags, then
        // the three reason keys, then the three times. NULL becomes '-'. Example: "Fröhlich
        // 100|3|-|-|3:15|-|-" means yellow 1, the others 0, yellow reason 3, yellow time 3:15. The
        // rows are sorted by full name, the same order the dialog uses for its rows.
        return m_db->Werte(
            "select person.name || ' ' || coalesce(gelb, '-') || coalesce(gelbrot, '-') || coalesce(rot, '-') || "
            "'|' || coalesce(grundgelb_id, '-') || '|' || coalesce(grundgelbrot_id, '-') || '|' || "
            "coalesce(grundrot_id, '-') || '|' || coalesce(zeitgelb, '-') || '|' || coalesce(zeitgelbrot, '-') || "
            "'|' || coalesce(zeitrot, '-') from kartevergeben join person on kartevergeben.person_id = "
            "person.person_id where spiel_id = '3' and mannschaft_id = '" +
            mannschaft + "' order by person.vollname");
    }

    // Further players of team 5 with card rows in game 3 (after the game screen opened).
    void weitereSpieler(const QStringList& namen)
    {
        // The keys run from 31 upward because of the pre-increment, inside the 30–39 range that
        // init deletes from person.
        int nr = 30;
        for (const QString& name : namen) {
            const QString id = QString::number(++nr);
            // Each player gets first name Ulf, so it shows as "Name, Ulf", plus an empty card row
            // for team 5, competition 1, game 3.
            m_db->Sql({"insert into person (person_id, name, vorname) values ('" + id + "', '" + name + "', 'Ulf')",
                       "insert into kartevergeben (person_id, mannschaft_id, wettbewerb_id, spiel_id) values ('" + id +
                           "', '5', '1', '3')"});
        }
    }

private slots:
    void initTestCase() { SpielDatenbankAnlegen(); }

    void cleanupTestCase() { DatenbankSchliessen(); }

    void init()
    {
        // Tests change these values (inactive players, Blitztabelle, goals of game 3, the log), so
        // each test starts from the same game, options and player state.
        SpielZuruecksetzen({
            "delete from person where person_id >= '30' and person_id < '40'",
            "update spiele set tore1 = '', tore2 = '', gespielt = 'N', halbzeittore1 = null, halbzeittore2 = null "
            "where spiel_id = '3'",
            "update optionen set blitztabelle = '1', protokolltore = '0', gedreht1 = 0",
            "update tarvelspiel set liveupload = '2'",
            "update mannschaft_person set aktiv = 'ja'",
            "delete from protokoll",
        });
        Spielflaeche = QStringLiteral("0");
        TestVorbereiten();
    }

    void cleanup() { TestAbschliessen(); }

    void aufbau()
    {
        // A bare dialog with no game loaded, to check only its fixed layout.
        TFormKartenVergeben d;
        QCOMPARE(d.BitBtnOK->text(), QString("OK"));
        QVERIFY(d.BitBtnOK->isDefault());
        QCOMPARE(d.BitBtnAbbrechen->text(), QString("Abbrechen"));
        QVERIFY(d.findChild<QPushButton*>("BitBtnHilfe"));
        QVERIFY(!d.RoteKarteGesetzt);
        for (int n = 1; n <= 7; ++n) {
            const QString nr = QString::number(n);
            QVERIFY(d.findChild<QLabel*>("DBTSpieler" + nr));
            const QList<std::pair<QString, QString>> kaesten{
                {"DBCBGelb", "Gelbe Karte"}, {"DBCBGelbRot", "Gelb-Rote Karte"}, {"DBCBRot", "Rote Karte"}};
            for (const auto& [name, text] : kaesten) {
                auto* c = d.findChild<QCheckBox*>(name + nr);
                QVERIFY2(c, qPrintable(name + nr));
                QCOMPARE(c->text(), text);
            }
            for (const char* art : {"Gelb", "GelbRot", "Rot"}) {
                QVERIFY(d.findChild<QComboBox*>("DBLB" + QString(art) + nr));
                auto* e = d.findChild<QLineEdit*>("DBEZeit" + QString(art) + nr);
                QVERIFY(e);
                // Five characters hold a time such as "12:01"; speichernUndWiederZeigen relies on
                // this to cut off extra typing.
                QCOMPARE(e->maxLength(), 5);
            }
        }
    }

    // A team without active players: the message, and no cards dialog.
    void keineSportler()
    {
        auto f = oeffnen();
        // The players are deactivated only after the game screen is open; the left card button
        // then finds none active for team 5.
        m_db->Sql({"update mannschaft_person set aktiv = 'nein' where mannschaft_id = '5'"});
        bool gefunden = false;
        QString caption, text;
        QColor farbe;
        // Registers a handler for the message before the click that shows it. The handler records
        // caption, text and text colour, then closes the message. gefunden reports whether the
        // message appeared at all.
        Testhilfe::ImDialog<TFormFehler>(
            [&](TFormFehler* d) {
                caption = d->windowTitle();
                text = d->LFehler->text();
                farbe = d->LFehler->palette().color(QPalette::WindowText);
                d->BitBtnAbbrechen->click();
            },
            &gefunden);
        f->SBKartenvergebenLinks->click();
        QVERIFY(gefunden);
        QCOMPARE(caption, QString("Karten Vergeben   ---   Meldung"));
        QCOMPARE(text, QString("Es sind keine Sportler zugeordnet!!!"));
        QCOMPARE(farbe, QColor(255, 0, 0));
        // The message path writes nothing to the database.
        QCOMPARE(m_db->Protokoll(), Liste{});
        // The other team has its players.
        imDialog([&] { f->SBKartenvergebenrechts->click(); }, [&](TFormKartenVergeben* d) {
            // Team 1 still has active players, so the right button opens the dialog for key "1".
            QCOMPARE(d->KartenMannschaft, QString("1"));
        });
        QCOMPARE(m_fehler, QStringList());
    }

    void anzeige()
    {
        auto f = oeffnen();
        imDialog([&] { f->SBKartenvergebenLinks->click(); },
                 [&](TFormKartenVergeben* d) {
                     QCOMPARE(d->windowTitle(), QString("Karten Vergeben   ---   Spiel: 3   Großweier - Möhringen 1"));
                     QCOMPARE(d->KartenMannschaft, QString("5"));
                     QCOMPARE(d->Spielid, QString("3"));
                     QCOMPARE(d->DBTMannschaft->text(), QString("Großweier"));
                     // Only the two players with card rows fill rows. The other five of the seven
                     // rows stay fully hidden, otherwise a "halb: " entry would appear.
                     QCOMPARE(sichtbareZeilen(d), (QStringList{"Fröhlich, Dominik", "Schüle, Marco"}));
                     for (const auto& z : {d->Zeile[0], d->Zeile[1]}) {
                         // Index 0 holds the yellow, 1 the yellow-red and 2 the red reasons,
                         // matching the Gelb, GelbRot, Rot order of the controls.
                         QCOMPARE(eintraege(z.Grund[0]),
                                  (QStringList{"Reklamieren", "Unsportliches Verhalten", "Verzögerung des Spiels"}));
                         QCOMPARE(eintraege(z.Grund[1]), (QStringList{"Wiederholtes Foulspiel", "Zweite Verwarnung"}));
                         QCOMPARE(eintraege(z.Grund[2]), (QStringList{"Beleidigung", "Grobes Foulspiel", "Tätlichkeit"}));
                         for (int k = 0; k < 3; ++k) {
                             QVERIFY(!z.Karte[k]->isChecked());
                             // Empty flags show as an unchecked box, no chosen reason (index -1)
                             // and an empty time.
                             QCOMPARE(z.Grund[k]->currentIndex(), -1);
                             QCOMPARE(z.Zeit[k]->text(), QString());
                         }
                     }
                 });
        imDialog([&] { f->SBKartenvergebenrechts->click(); },
                 [&](TFormKartenVergeben* d) {
                     QCOMPARE(d->DBTMannschaft->text(), QString("Möhringen 1"));
                     QCOMPARE(sichtbareZeilen(d), (QStringList{"Müller, Lukas", "Schäfer, Jonas"}));
                 });
        QCOMPARE(m_fehler, QStringList());
    }

    // Active players but no card rows for this game: the caption and no input rows.
    void keineKartenzeilen()
    {
        auto f = oeffnen();
        // Team 5's players stay active but lose their card rows for game 3, so the dialog opens
        // without any input row.
        m_db->Sql({"delete from kartevergeben where mannschaft_id = '5'"});
        imDialog([&] { f->SBKartenvergebenLinks->click(); },
                 [&](TFormKartenVergeben* d) {
                     QCOMPARE(d->windowTitle(), QString("Karten Vergeben   ---   Spiel: 3   Großweier - Möhringen 1"));
                     QCOMPARE(sichtbareZeilen(d), QStringList{});
                     d->BitBtnOK->click();
                     QVERIFY(!d->isVisible());
                 });
        // OK without rows stores nothing, so the log stays empty.
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(m_fehler, QStringList());
    }

    // Nine card rows: the first seven by full name get a row; OK without a change stores
    // "0" for the empty flags of these seven only.
    void neunZeilen()
    {
        auto f = oeffnen();
        // Team 5 now has nine card rows. Sorted by full name, Berg, Dorn, Eck, Fröhlich, Haas,
        // Kern and Lang take the seven rows; Schüle and Zorn fall beyond them.
        weitereSpieler({"Berg", "Dorn", "Eck", "Haas", "Kern", "Lang", "Zorn"});
        // The inserts above ran after oeffnen cleared the log, so it is cleared again.
        m_db->ProtokollLeeren();
        imDialog([&] { f->SBKartenvergebenLinks->click(); },
                 [&](TFormKartenVergeben* d) {
                     QCOMPARE(sichtbareZeilen(d), (QStringList{"Berg, Ulf", "Dorn, Ulf", "Eck, Ulf", "Fröhlich, Dominik",
                                                               "Haas, Ulf", "Kern, Ulf", "Lang, Ulf"}));
                     d->BitBtnOK->click();
                 });
        // Only the seven shown players get "000" for their flags; reasons and times stay NULL.
        // Schüle and Zorn keep "---", and team 1's rows are untouched.
        QCOMPARE(karten(), (Liste{"Berg 000|-|-|-|-|-|-", "Dorn 000|-|-|-|-|-|-", "Eck 000|-|-|-|-|-|-",
                                  "Fröhlich 000|-|-|-|-|-|-", "Haas 000|-|-|-|-|-|-", "Kern 000|-|-|-|-|-|-",
                                  "Lang 000|-|-|-|-|-|-", "Schüle ---|-|-|-|-|-|-", "Zorn ---|-|-|-|-|-|-"}));
        QCOMPARE(karten("1"), (Liste{"Müller ---|-|-|-|-|-|-", "Schäfer ---|-|-|-|-|-|-"}));
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(m_fehler, QStringList());
    }

    // Abbrechen and the close box store nothing, not even the "0"s.
    void abbrechen_data()
    {
        QTest::addColumn<QString>("ende");
        QTest::newRow("Abbrechen") << "Abbrechen";
        QTest::newRow("Schliessen") << "Schliessen";
        QTest::newRow("Esc") << "Esc";
    }
    void abbrechen()
    {
        QFETCH(QString, ende);
        auto f = oeffnen();
        imDialog([&] { f->SBKartenvergebenLinks->click(); },
                 [&](TFormKartenVergeben* d) {
                     // A red card and a time are entered first, so any store would show up in
                     // karten.
                     d->Zeile[0].Karte[2]->setChecked(true);
                     d->Zeile[1].Zeit[0]->setText("4:00");
                     if (ende == "Abbrechen")
                         d->BitBtnAbbrechen->click();
                     else if (ende == "Esc")
                         QTest::keyClick(d, Qt::Key_Escape);
                     else
                         d->close();
                     QVERIFY(!d->isVisible());
                 });
        QCOMPARE(karten(), (Liste{"Fröhlich ---|-|-|-|-|-|-", "Schüle ---|-|-|-|-|-|-"}));
        QCOMPARE(m_db->Protokoll(), Liste{});
        // The left score stays "0": the checked red card had no effect without OK.
        QCOMPARE(f->STSpielstandlinks->text(), QString("0"));
    }

    // Cards with reasons and times are stored, shown again at the next opening and can be
    // taken back; an unknown reason key stays as it is.
    void speichernUndWiederZeigen()
    {
        auto f = oeffnen();
        // Gives Schüle a red-card reason key that none of the listed reasons carries.
        m_db->Sql({"update kartevergeben set grundrot_id = '99' where person_id = '10'"});
        imDialog([&] { f->SBKartenvergebenLinks->click(); },
                 [&](TFormKartenVergeben* d) {
                     auto& z1 = d->Zeile[0];
                     z1.Karte[0]->setChecked(true);
                     // Chooses by text, so the test does not depend on where a reason sits in the
                     // list.
                     z1.Grund[0]->setCurrentIndex(z1.Grund[0]->findText("Reklamieren"));
                     z1.Zeit[0]->setText("3:15");
                     auto& z2 = d->Zeile[1];
                     z2.Karte[1]->setChecked(true);
                     z2.Grund[1]->setCurrentIndex(z2.Grund[1]->findText("Zweite Verwarnung"));
                     // Typed key by key, the sixth character "x" is refused by the field's length
                     // limit of 5, so "12:01" is stored.
                     QTest::keyClicks(z2.Zeit[1], "12:01x");
                     d->BitBtnOK->click();
                 });
        // Fröhlich: yellow with reason key 3 and time 3:15. Schüle: yellow-red with reason key 5
        // and time 12:01, and his red reason 99 survives although no list entry matches it.
        QCOMPARE(karten(), (Liste{"Fröhlich 100|3|-|-|3:15|-|-", "Schüle 010|-|5|99|-|12:01|-"}));
        imDialog([&] { f->SBKartenvergebenLinks->click(); },
                 [&](TFormKartenVergeben* d) {
                     auto& z1 = d->Zeile[0];
                     QVERIFY(z1.Karte[0]->isChecked() && !z1.Karte[1]->isChecked() && !z1.Karte[2]->isChecked());
                     QCOMPARE(z1.Grund[0]->currentText(), QString("Reklamieren"));
                     QCOMPARE(z1.Zeit[0]->text(), QString("3:15"));
                     auto& z2 = d->Zeile[1];
                     QVERIFY(z2.Karte[1]->isChecked());
                     QCOMPARE(z2.Grund[1]->currentText(), QString("Zweite Verwarnung"));
                     QCOMPARE(z2.Zeit[1]->text(), QString("12:01"));
                     // Takes the yellow card back and empties its time, but leaves the chosen
                     // reason as it is.
                     z1.Karte[0]->setChecked(false);
                     z1.Zeit[0]->clear();
                     d->BitBtnOK->click();
                 });
        // The flag is back to 0 and the time to NULL, while reason key 3 stays stored because the
        // selection still holds it.
        QCOMPARE(karten(), (Liste{"Fröhlich 000|3|-|-|-|-|-", "Schüle 010|-|5|99|-|12:01|-"}));
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(m_fehler, QStringList());
    }

    // A failed store shows the error, stores none of the rows and leaves the dialog open.
    void speichernFehlgeschlagen()
    {
        // The Firebird trigger rejects any update of kartevergeben whose new red-card time is 'X',
        // raising "Zeit abgelehnt".
        m_db->Sql({"create exception keine_zeit 'Zeit abgelehnt'",
                   "create trigger karte_zeit for kartevergeben active before update position 0 as\n"
                   "begin\n  if (new.zeitrot = 'X') then exception keine_zeit;\nend"});
        // The destructor drops the trigger and exception at scope end, also when a failed check
        // leaves the test early, so later tests see the plain table.
        struct Aufraeumen {
            TPruefDb* Db;
            ~Aufraeumen() { Db->Sql({"drop trigger karte_zeit", "drop exception keine_zeit"}); }
        } aufraeumen{m_db.get()};
        auto f = oeffnen();
        bool offen = false, rot = true;
        Liste zwischendurch;
        imDialog([&] { f->SBKartenvergebenLinks->click(); },
                 [&](TFormKartenVergeben* d) {
                     d->Zeile[0].Karte[2]->setChecked(true);
                     // Fröhlich's red card alone could be stored; Schüle's red time "X" makes the
                     // update fail.
                     d->Zeile[1].Zeit[2]->setText("X");
                     d->BitBtnOK->click();
                     // These are read inside the action because the dialog is closed once
                     // Abbrechen is clicked.
                     offen = d->isVisible();
                     rot = d->RoteKarteGesetzt;
                     zwischendurch = karten();
                     d->BitBtnAbbrechen->click();
                 });
        QVERIFY(offen);
        // rot starts as true, so this check proves the flag was false after the failed store, even
        // with a red card checked.
        QVERIFY(!rot);
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY2(m_fehler.value(0).contains("Zeit abgelehnt"), qPrintable(m_fehler.value(0)));
        // Neither row changed, not even Fröhlich's, which the trigger would have let through.
        QCOMPARE(zwischendurch, (Liste{"Fröhlich ---|-|-|-|-|-|-", "Schüle ---|-|-|-|-|-|-"}));
        QCOMPARE(karten(), zwischendurch);
        QCOMPARE(m_db->Protokoll(), Liste{});
    }

    // The red-card ruling: after OK with a red card the question; Yes sets 5:0 (left
    // button) or 0:5 (right) on the screen and the scoreboard, the game row only with
    // Blitztabelle, team 1's goals into tore1. The clock is not touched; nothing is
    // uploaded live.
    void ruling_data()
    {
        QTest::addColumn<bool>("links");
        QTest::addColumn<bool>("getauscht");
        QTest::addColumn<QString>("blitztabelle");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<int>("roteZeile");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<bool>("uhrLaeuft");
        QTest::addColumn<QString>("frage");
        QTest::addColumn<QString>("stand");
        QTest::addColumn<QString>("spielzeile");
        QTest::addColumn<QStringList>("protokoll");
        // The question names the final score from the left side's point of view: 5:0 after the
        // left button, 0:5 after the right.
        const QString f50 = "Wollen sie den Spielendstand 5:0 setzen?";
        const QString f05 = "Wollen sie den Spielendstand 0:5 setzen?";
        const Liste tor1{"TOR1"};
        // With sides swapped team 1 is on the right, so the screen's 5:0 is stored as tore1 0,
        // tore2 5 ("0:5"). The goal log line then has "1-5" instead of "5-1".
        QTest::newRow("links, Seiten getauscht, Blitztabelle")
            << true << true << "1" << Liste{} << 0 << "&Ja" << false << f50 << "5:0" << "0:5"
            << Liste{"spiele 0:5 N :"} + TorZeile("1 7:0 1-5 5:0") + tor1;
        // Without Blitztabelle the game row keeps its empty goals (":") and no "spiele" entry is
        // logged, though the goal log lines still appear.
        QTest::newRow("links ohne Blitztabelle") << true << false << "0" << Liste{} << 0 << "&Ja" << false << f50
                                                 << "5:0" << ":" << TorZeile("1 7:0 5-1 5:0") + tor1;
        QTest::newRow("rechts, Blitztabelle")
            << false << false << "1" << Liste{} << 1 << "&Ja" << false << f05 << "0:5" << "0:5"
            << Liste{"spiele 0:5 N :"} + TorZeile("1 7:0 5-1 0:5") + tor1;
        // Declining the question, by Nein here or Esc in the next row, leaves the score at 0:0 and
        // logs nothing.
        QTest::newRow("Antwort Nein") << true << false << "1" << Liste{} << 0 << "&Nein" << false << f50 << "0:0"
                                      << ":" << Liste{};
        QTest::newRow("Esc") << false << false << "1" << Liste{} << 0 << "<Esc>" << false << f05 << "0:0" << ":"
                             << Liste{};
        // Needs a third card row, so player Zorn is added; his name sorts after Schüle and puts
        // him in Zeile[2].
        QTest::newRow("rote Karte in Zeile 3")
            << true << false << "1"
            << Liste{"insert into person (person_id, name, vorname) values ('31', 'Zorn', 'Ulf')",
                     "insert into kartevergeben (person_id, mannschaft_id, wettbewerb_id, spiel_id) "
                     "values ('31', '5', '1', '3')"}
            << 2 << "&Ja" << false << f50 << "5:0" << "5:0"
            << Liste{"spiele 5:0 N :"} + TorZeile("1 7:0 5-1 5:0") + tor1;
        // No box is ticked (row -1), yet the red flag stored earlier for person 10 (Schüle) still
        // leads to the question after OK.
        QTest::newRow("früher gespeicherte rote Karte")
            << true << false << "1" << Liste{"update kartevergeben set rot = '1' where person_id = '10'"} << -1
            << "&Ja" << false << f50 << "5:0" << "5:0" << Liste{"spiele 5:0 N :"} + TorZeile("1 7:0 5-1 5:0") + tor1;
        // No red card at all: no question, no answer registered, nothing changes.
        QTest::newRow("keine rote Karte") << true << false << "1" << Liste{} << -1 << "" << false << "" << "0:0"
                                          << ":" << Liste{};
        // After 10.3 seconds of running clock the goal log line carries 6:50 instead of 7:0.
        QTest::newRow("Uhr läuft") << true << false << "1" << Liste{} << 0 << "&Ja" << true << f50 << "5:0" << "5:0"
                                   << Liste{"spiele 5:0 N :"} + TorZeile("1 6:50 5-1 5:0") + tor1;
    }
    void ruling()
    {
        QFETCH(bool, links);
        QFETCH(bool, getauscht);
        QFETCH(QString, blitztabelle);
        QFETCH(QStringList, sql);
        QFETCH(int, roteZeile);
        QFETCH(QString, antwort);
        QFETCH(bool, uhrLaeuft);
        QFETCH(QString, frage);
        QFETCH(QString, stand);
        QFETCH(QString, spielzeile);
        QFETCH(QStringList, protokoll);
        // Set before the screen opens, replacing the '1' from init.
        m_db->Sql({"update optionen set blitztabelle = '" + blitztabelle + "'"});
        auto f = oeffnen();
        // Runs after opening, because opening creates the card rows that these statements rely on.
        m_db->Sql(sql);
        if (getauscht)
            f->SeiteClick();
        if (uhrLaeuft) {
            f->SBStarten->click();
            // Moves the test clock forward by 10,300 ms; TimerEvent then handles the tick so the
            // screen's time advances.
            AufZeit(*f, 10'300);
            f->TimerEvent();
        }
        // Clears the effects of opening, side swap and clock, so only the ruling's writes are
        // compared.
        m_db->ProtokollLeeren();
        QList<Testhilfe::Dialog> dialoge;
        imDialog([&] { (links ? f->SBKartenvergebenLinks : f->SBKartenvergebenrechts)->click(); },
                 [&](TFormKartenVergeben* d) {
                     if (roteZeile >= 0)
                         d->Zeile[roteZeile].Karte[2]->setChecked(true);
                     // A yellow card in the first row is always set, so OK stores a change in
                     // every case.
                     d->Zeile[0].Karte[0]->setChecked(true);
                     // An answer is registered only when a question is expected; DialogBeantworten
                     // also records every dialog shown, which the next check counts.
                     if (!antwort.isEmpty())
                         Testhilfe::DialogBeantworten(&dialoge, antwort);
                     d->BitBtnOK->click();
                 });
        QCOMPARE(dialoge.size(), frage.isEmpty() ? 0 : 1);
        if (!frage.isEmpty()) {
            QCOMPARE(dialoge[0].Caption, QString("Spielstand Abfrage"));
            QCOMPARE(dialoge[0].Text, frage);
        }
        // The screen labels and the TLinks/TRechts counters must both carry the new score.
        QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), stand);
        QCOMPARE(QString("%1:%2").arg(f->TLinks).arg(f->TRechts), stand);
        QCOMPARE(m_db->Wert("select tore1 || ':' || tore2 from spiele where spiel_id = '3'"), spielzeile);
        QCOMPARE(m_db->Protokoll(), protokoll);
        // The ruling leaves the clock as it was: running only in the case that started it.
        QCOMPARE(f->SBStarten->isChecked(), uhrLaeuft);
        QCOMPARE(f->UhrTimer()->Enabled(), uhrLaeuft);
        QCOMPARE(m_fehler, QStringList());
        if (uhrLaeuft)
            f->AnhaltenClick();
    }
};

QTEST_MAIN(TstFormKartenVergeben)
#include "tst_formkartenvergeben.moc"
