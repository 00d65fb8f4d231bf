// Result entry against the tournament fixture: opening, the absent boxes, the four checks
// in their order, storing, walking with the arrows and the commissioner lists.
#include "anwendung.h"
#include "formergebnisse.h"
#include "tdblookupcombobox.h"
#include "turnierhilfe.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using Turnier::TUmgebung;

namespace {

// Caption expected on every refusal dialog. The four Pruefung texts follow the order in which the
// checks fire, as the pruefungen rows show.
const QString Meldung = QStringLiteral("Ergebnisse   ---   Meldung");
// Fires first: with both scores empty and no box set, the row "nichts eingetragen" expects this
// message and not Pruefung2.
const QString Pruefung1 = QStringLiteral(
    "Endstand Mannschaft1 muss eingetragen sein oder Mannschaft1 Nichtanwesend muss gesetzt sein!");
// Reached once side 1 has a score or its absent box, e.g. "3" with "" and no boxes.
const QString Pruefung2 = QStringLiteral(
    "Endstand Mannschaft2 muss eingetragen sein oder Mannschaft2 Nichtanwesend muss gesetzt sein!");
// Reached when each side has either a score or its absent box but only one score is typed, e.g.
// "3","" with box 2 set.
const QString Pruefung3 = QStringLiteral("Es müssen beide Ergebnisse eingetragen sein!");
// Checked last: both scores typed but only one of the two boxes set.
const QString Pruefung4 = QStringLiteral("Es müssen beide Mannschaften Nichtanwesend gesetzt werden oder keine!");

// Columns read back after storing. u.Spiel returns the values joined by '|' in this order, so
// "4|10|2|0|J|13|12|0|0" maps position by position onto these nine names.
const QString ErgebnisSpalten = QStringLiteral(
    "tore1, tore2, halbzeittore1, halbzeittore2, gespielt, spielleiter_id, spielleiter2_id, nichtanwesend1, "
    "nichtanwesend2");

// What the controls show: caption, pairing, the four scores, the boxes, the arrows.
QStringList Anzeige(const TFormErgebnisse& f)
{
    // Each flag becomes one character, so a pair reads e.g. "-x": first unset, second set.
    const auto an = [](bool b) { return b ? QStringLiteral("x") : QStringLiteral("-"); };
    // Six entries in a fixed order. Tests slice them: mid(2,3) gives half-time, final score and
    // boxes; mid(2,2) gives the two scores; last() gives the arrows.
    return {f.windowTitle(),
            f.StSpielmannschaften->text(),
            f.EHalbzeit1->text() + ":" + f.EHalbzeit2->text(),
            f.EGesamt1->text() + ":" + f.EGesamt2->text(),
            an(f.CBNichtanwesend1->isChecked()) + an(f.CBNichtanwesend2->isChecked()),
            an(f.SBHoch->isEnabled()) + an(f.SBDown->isEnabled())};
}

} // namespace

// Each data row runs with fresh monitoring. A test asserts that nothing was reported by comparing
// m_fehler with an empty list.
class TstFormErgebnisse : public QObject {
    Q_OBJECT

    QStringList m_fehler;
    // Created in init and released in cleanup, so it lives exactly one test row.
    std::unique_ptr<Testhilfe::TWaechter> m_waechter;

    // Competition and game must be set before FormActivate, which loads the game from them. The
    // dialog is never shown here; the load happens without a window.
    std::unique_ptr<TFormErgebnisse> Oeffnen(const QString& spiel)
    {
        auto f = std::make_unique<TFormErgebnisse>();
        f->Wettbew = "1";
        f->Spiel = spiel;
        f->FormActivate();
        return f;
    }

private slots:
    // Qt Test calls init before every test function and every data row.
    void init()
    {
        Testhilfe::UeberwachungBeginnen(m_fehler, m_waechter);
    }
    void cleanup() { Testhilfe::UeberwachungBeenden(m_waechter); }

    // Checks the defaults of a dialog that has no environment and has not loaded a game: plain
    // caption, both arrows disabled, fixed labels.
    void vorgaben()
    {
        TFormErgebnisse f;
        QCOMPARE(f.windowTitle(), QString("Ergebnisse"));
        QVERIFY(!f.SBHoch->isEnabled());
        QVERIFY(!f.SBDown->isEnabled());
        QCOMPARE(f.CBNichtanwesend1->text(), QString("Nichtanwesend"));
        QCOMPARE(f.StHalbzeit->text(), QString("Halbzeitstand:"));
        QCOMPARE(f.StEndstand->text(), QString("Endstand:"));
        QCOMPARE(f.LSpielleiter->text(), QString("Kommissär 1:"));
        QCOMPARE(f.LSpielleiter2->text(), QString("Kommissär 2:"));
        // Goals: two digits at most, nothing else.
        for (QLineEdit* e : {f.EHalbzeit1, f.EHalbzeit2, f.EGesamt1, f.EGesamt2}) {
            e->clear();
            // Typing "1a-2 3" keeps only "12": the letter, minus sign and blank are rejected, and
            // the '3' would be a third digit.
            QTest::keyClicks(e, "1a-2 3");
            QCOMPARE(e->text(), QString("12"));
        }
        // Tab order.
        QList<QWidget*> erwartet{f.EHalbzeit1, f.EHalbzeit2, f.EGesamt1, f.EGesamt2,
                                 f.DBLookupComboBoxSpielleiter, f.BitBtnOK, f.BitBtnAbbrechen, f.BitBtnHilfe,
                                 f.CBNichtanwesend1, f.CBNichtanwesend2, f.DBLookupComboBoxSpielleiter2};
        // Walks the focus chain and skips widgets without tab focus, such as labels, so it returns
        // the next widget Tab would reach.
        const auto naechster = [](QWidget* w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        // Only neighbouring pairs are compared: eleven widgets give ten checks, and the wrap from
        // last to first is not tested.
        for (int i = 0; i + 1 < erwartet.size(); ++i)
            QCOMPARE(naechster(erwartet[i]), erwartet[i + 1]);
    }

    void oeffnen_data()
    {
        // Each row gives a game number and the six expected Anzeige entries.
        QTest::addColumn<QString>("spiel");
        QTest::addColumn<QStringList>("anzeige");
        // A played game shows its stored scores, and both arrows are enabled because game 2 has
        // neighbours on both sides.
        QTest::newRow("gespieltes Spiel")
            << "2"
            << QStringList{"Ergebnisse   Spiel Nr.:   2", "Spielpaarung:   Gärtringen U17   -   Ehningen U17", "0:2",
                           "1:4", "--", "xx"};
        // A game stored with both sides absent shows "*:*" as its final score, an empty half-time
        // and both boxes set.
        QTest::newRow("beide abwesend")
            << "3"
            << QStringList{"Ergebnisse   Spiel Nr.:   3", "Spielpaarung:   Nufringen U17   -   Bondorf U17", ":",
                           "*:*", "xx", "xx"};
        QTest::newRow("nicht gespielt")
            << "4"
            << QStringList{"Ergebnisse   Spiel Nr.:   4", "Spielpaarung:   Mötzingen U17   -   Jettingen U17", ":",
                           ":", "--", "xx"};
        // An unknown number falls back to the first game. The up arrow is off there, hence "-x".
        QTest::newRow("unbekanntes Spiel: das erste")
            << "999"
            << QStringList{"Ergebnisse   Spiel Nr.:   1", "Spielpaarung:   Herrenberg U17   -   Öschelbronn U17",
                           "1:1", "3:2", "--", "-x"};
        // Game 12 is the last one, so only the up arrow is enabled ("x-").
        QTest::newRow("letztes Spiel ohne Weiter")
            << "12"
            << QStringList{"Ergebnisse   Spiel Nr.:   12", "Spielpaarung:   Kayh U17   -   Haslach U17", ":", ":",
                           "--", "x-"};
    }
    void oeffnen()
    {
        QFETCH(QString, spiel);
        QFETCH(QStringList, anzeige);
        TUmgebung u;
        QVERIFY(u.Ok());
        auto f = Oeffnen(spiel);
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(Anzeige(*f), anzeige);
        // Holds even in the 999 row, where the dialog shows game 1 but Spiel stays "999".
        QCOMPARE(f->Spiel, spiel); // the dialog never changes it
        // Loading a game leaves the final-score fields enabled.
        QVERIFY(f->EGesamt1->isEnabled());
        QVERIFY(f->EGesamt2->isEnabled());
    }

    void nichtanwesend_data()
    {
        QTest::addColumn<int>("box");
        QTest::newRow("Mannschaft 1") << 1;
        QTest::newRow("Mannschaft 2") << 2;
    }
    // Clicking either box sets both boxes, shows "*:*" and disables the final-score fields; the
    // half-time "0:2" stays. A second click clears both boxes and empties the final score to ":".
    // It does not bring back "1:4".
    void nichtanwesend()
    {
        QFETCH(int, box);
        TUmgebung u;
        QVERIFY(u.Ok());
        auto f = Oeffnen("2");
        QCheckBox* b = box == 1 ? f->CBNichtanwesend1 : f->CBNichtanwesend2;

        b->click();
        QCOMPARE(Anzeige(*f).mid(2, 3), (QStringList{"0:2", "*:*", "xx"}));
        QVERIFY(!f->EGesamt1->isEnabled());
        QVERIFY(!f->EGesamt2->isEnabled());

        b->click();
        QCOMPARE(Anzeige(*f).mid(2, 3), (QStringList{"0:2", ":", "--"}));
        QVERIFY(f->EGesamt1->isEnabled());
        QVERIFY(f->EGesamt2->isEnabled());
    }

    // Moving the focus onto a box with the keyboard leaves the typed scores; the space bar
    // changes the box's state and so acts.
    void nichtanwesendTastatur()
    {
        TUmgebung u;
        QVERIFY(u.Ok());
        TFormErgebnisse f;
        f.Wettbew = "1";
        f.Spiel = "4";
        // The window must be shown and active for focus and key events to reach the widgets.
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(f.windowTitle(), QString("Ergebnisse   Spiel Nr.:   4"));
        // On opening, focus lands on the first half-time field.
        QTRY_COMPARE(QApplication::focusWidget(), f.EHalbzeit1);
        f.EGesamt1->setText("5");
        f.EGesamt2->setText("2");
        f.BitBtnHilfe->setFocus();
        // Tab from the help button reaches the first box, per the tab order checked in vorgaben.
        QTest::keyClick(f.BitBtnHilfe, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), f.CBNichtanwesend1);
        QTest::keyClick(f.CBNichtanwesend1, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), f.CBNichtanwesend2);
        // Focus passing over both boxes leaves the typed "5:2" and both boxes unset.
        QCOMPARE(Anzeige(f).mid(3, 2), (QStringList{"5:2", "--"}));

        // Space toggles box 2, which sets both boxes and replaces "5:2" with "*:*".
        QTest::keyClick(f.CBNichtanwesend2, Qt::Key_Space);
        QCOMPARE(Anzeige(f).mid(3, 2), (QStringList{"*:*", "xx"}));
        f.hide();
    }

    void pruefungen_data()
    {
        // Rows for game 4 with final scores, box states and the expected message; an empty message
        // means the store succeeds.
        QTest::addColumn<QString>("tore1");
        QTest::addColumn<QString>("tore2");
        QTest::addColumn<bool>("ab1");
        QTest::addColumn<bool>("ab2");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("nichts eingetragen") << "" << "" << false << false << Pruefung1;
        QTest::newRow("nur Mannschaft 1") << "3" << "" << false << false << Pruefung2;
        QTest::newRow("nur Mannschaft 2") << "" << "3" << false << false << Pruefung1;
        QTest::newRow("Tor 1, Mannschaft 2 abwesend") << "3" << "" << false << true << Pruefung3;
        QTest::newRow("Tor 2, Mannschaft 1 abwesend") << "" << "3" << true << false << Pruefung3;
        QTest::newRow("beide Tore, einer abwesend") << "3" << "2" << true << false << Pruefung4;
        QTest::newRow("beide Tore, anderer abwesend") << "3" << "2" << false << true << Pruefung4;
        // Stars with both boxes set pass, and the stars are stored as typed.
        QTest::newRow("beide abwesend mit *") << "*" << "*" << true << true << "";
        // Both boxes set with empty scores pass as well, and empty scores are stored.
        QTest::newRow("beide abwesend ohne Tore") << "" << "" << true << true << "";
        QTest::newRow("Ergebnis") << "5" << "0" << false << false << "";
    }
    void pruefungen()
    {
        QFETCH(QString, tore1);
        QFETCH(QString, tore2);
        QFETCH(bool, ab1);
        QFETCH(bool, ab2);
        QFETCH(QString, meldung);
        TUmgebung u;
        QVERIFY(u.Ok());
        // Snapshot of the row, used to prove that a refused check writes nothing.
        const QString vorher = u.Spiel("4", ErgebnisSpalten);
        auto f = Oeffnen("4");
        f->EGesamt1->setText(tore1);
        f->EGesamt2->setText(tore2);
        // setChecked sets each box on its own. The rows with one box set rely on the other staying
        // unset, as their expected Pruefung3 and Pruefung4 show.
        f->CBNichtanwesend1->setChecked(ab1);
        f->CBNichtanwesend2->setChecked(ab2);

        QList<Testhilfe::Dialog> protokoll;
        // The answering helper is set up only when a dialog is expected. It answers with
        // "Abbrechen" and logs the dialog in protokoll.
        if (!meldung.isEmpty())
            Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        // Called directly rather than through the button, so the checks and the store run at once.
        f->BitBtnOKClick();

        QCOMPARE(m_fehler, QStringList());
        if (meldung.isEmpty()) {
            QCOMPARE(f->result(), int(TFormErgebnisse::mrOk));
            // The half-time stays as typed (empty), nobody chosen stores empty keys.
            QCOMPARE(u.Spiel("4", ErgebnisSpalten), QStringList({tore1, tore2, "", "", "J", "", "",
                                                                 ab1 ? "1" : "0", ab2 ? "1" : "0"})
                                                        .join('|'));
        } else {
            QCOMPARE(protokoll.size(), 1);
            QCOMPARE(protokoll[0].Caption, Meldung);
            QCOMPARE(protokoll[0].Text, meldung);
            // mrNone means the dialog stays open after a refusal.
            QCOMPARE(f->result(), int(TFormErgebnisse::mrNone));
            QCOMPARE(u.Spiel("4", ErgebnisSpalten), vorher);
        }
    }

    void speichernMitHalbzeitUndKommissaeren()
    {
        TUmgebung u;
        QVERIFY(u.Ok());
        auto f = Oeffnen("4");
        // Three referees are offered for game 4.
        QCOMPARE(f->DBLookupComboBoxSpielleiter->count(), 3);
        f->EHalbzeit1->setText("2");
        f->EHalbzeit2->setText("0");
        f->EGesamt1->setText("4");
        f->EGesamt2->setText("10");
        f->DBLookupComboBoxSpielleiter->setCurrentIndex(f->DBLookupComboBoxSpielleiter->findText("Zeller, Björn"));
        f->DBLookupComboBoxSpielleiter2->setCurrentIndex(f->DBLookupComboBoxSpielleiter2->findText("Ade, Margit"));
        f->BitBtnOKClick();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(f->result(), int(TFormErgebnisse::mrOk));
        // 13 and 12 are the keys the fixture gives the two chosen names. The half-time "2:0" and
        // the two-digit "10" are stored as typed.
        QCOMPARE(u.Spiel("4", ErgebnisSpalten), QString("4|10|2|0|J|13|12|0|0"));
        // Only the result columns: the rest of the row stays.
        QCOMPARE(u.Spiel("4", "spielende, chief_id, bemerkung, anspiel, art"),
                 QString("<null>|<null>|<null>|<null>|r"));
    }

    // Scores stored longer than the fields (the import stores them as it reads them) show
    // whole and go back exactly as stored when the operator leaves them: on OK and on the
    // arrows, which show the next game whole as well.
    void gespeicherteToreGanz_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("OK") << "5" << "OK" << "5";
        QTest::newRow("weiter") << "5" << "weiter" << "6";
        QTest::newRow("zurück") << "6" << "zurück" << "5";
    }
    void gespeicherteToreGanz()
    {
        QFETCH(QString, start);
        QFETCH(QString, weg);
        QFETCH(QString, ziel);
        TUmgebung u;
        QVERIFY(u.Ok());
        // Scores padded with blanks or longer than two characters, which the two-digit input could
        // never produce.
        u.Sql({"update spiele set tore1 = ' 10', tore2 = '10 ', halbzeittore1 = '123', halbzeittore2 = ' 1' "
               "where spiel_id = '5'",
               "update spiele set tore1 = '007', tore2 = ' 3', halbzeittore1 = '', halbzeittore2 = '12345' "
               "where spiel_id = '6'"});
        const QString spalten = "halbzeittore1, halbzeittore2, tore1, tore2";
        // tore is the stored text, expected back unchanged. anzeige shows it whole with its
        // blanks, e.g. game 6 becomes ":12345" and "007: 3".
        const QMap<QString, QString> tore{{"5", "123| 1| 10|10 "}, {"6", "|12345|007| 3"}};
        const QMap<QString, QStringList> anzeige{{"5", {"123: 1", " 10:10 "}}, {"6", {":12345", "007: 3"}}};
        auto f = Oeffnen(start);
        QCOMPARE(Anzeige(*f).mid(2, 2), anzeige[start]);
        // Clicks the real OK button, so its connection to the OK handler is exercised too.
        if (weg == "OK")
            f->BitBtnOK->click();
        else
            (weg == "weiter" ? f->SBDown : f->SBHoch)->click();
        QCOMPARE(m_fehler, QStringList());
        // The left game keeps its odd text and is only marked played with "J".
        QCOMPARE(u.Spiel(start, spalten + ", gespielt"), tore[start] + "|J");
        QCOMPARE(f->windowTitle(), "Ergebnisse   Spiel Nr.:   " + ziel);
        QCOMPARE(Anzeige(*f).mid(2, 2), anzeige[ziel]);
        // Moving to the target game does not write its row.
        QCOMPARE(u.Spiel(ziel, spalten), tore[ziel]);
    }

    // Editing such a score ends in typed goals (digits, two at most) or is refused: the
    // field never holds a cut stored score.
    void gespeicherteToreBearbeiten_data()
    {
        QTest::addColumn<QString>("tore");
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        // Backspace would leave " 1", a cut stored score, so the key is refused and " 10" stays.
        QTest::newRow("backspace at the end refused") << " 10" << "ende-rueck" << "" << " 10";
        QTest::newRow("a digit added refused") << " 10" << "ende-tippen" << "5" << " 10";
        // Deleting the leading blank leaves "10", which is valid typed goals.
        QTest::newRow("the blank deleted") << " 10" << "anfang-entf" << "" << "10";
        // "123" loses its last digit and becomes "12", within the two-digit limit.
        QTest::newRow("three digits shortened") << "123" << "ende-rueck" << "" << "12";
        // Replacing the selection with "456" keeps two digits: "45".
        QTest::newRow("replaced by typed goals") << "123" << "alles-tippen" << "456" << "45";
        // A star takes no digit after it.
        QTest::newRow("no digit after a stored star") << "*" << "ende-tippen" << "3" << "*";
        QTest::newRow("the blank after a score deleted") << "10 " << "ende-rueck" << "" << "10";
    }
    void gespeicherteToreBearbeiten()
    {
        QFETCH(QString, tore);
        QFETCH(QString, aktion);
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        TUmgebung u;
        QVERIFY(u.Ok());
        u.Sql({"update spiele set tore1 = '" + tore + "', tore2 = '2' where spiel_id = '5'"});
        auto f = Oeffnen("5");
        QLineEdit* e = f->EGesamt1;
        QCOMPARE(e->text(), tore);
        // The prefix of aktion places the cursor and the suffix picks the key.
        if (aktion.startsWith("ende"))
            e->end(false);
        else if (aktion.startsWith("anfang"))
            e->home(false);
        else
            e->selectAll();
        if (aktion.endsWith("rueck"))
            QTest::keyClick(e, Qt::Key_Backspace);
        else if (aktion.endsWith("entf"))
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
        QCOMPARE(e->text(), erwartet);
        f->BitBtnOKClick();
        QCOMPARE(m_fehler, QStringList());
        // What the field shows is exactly what is stored; tore2 stays "2".
        QCOMPARE(u.Spiel("5", "tore1, tore2"), erwartet + "|2");
    }

    // The lists: the referees of the match days, by full name; a commissioner of the game
    // who is not among them shows as an empty box and is stored unchanged.
    void kommissaere_data()
    {
        QTest::addColumn<QString>("spielleiter2");
        QTest::addColumn<QString>("wahl2");
        QTest::addColumn<QString>("anzeige2");
        QTest::addColumn<QString>("gespeichert");
        // Game 1's first commissioner is stored as 11, the key shown as "Kübler, Horst".
        QTest::newRow("beide in der Liste") << "12" << "" << "Ade, Margit" << "11|12";
        // Key 15 is not in the list: the box shows empty and 15 is stored again unchanged.
        QTest::newRow("nicht in der Liste, behalten") << "15" << "" << "" << "11|15";
        // Choosing a name in the box replaces the unlisted 15 with that name's key, 13.
        QTest::newRow("nicht in der Liste, ersetzt") << "15" << "Zeller, Björn" << "" << "11|13";
        QTest::newRow("keiner") << "" << "" << "" << "11|";
    }
    void kommissaere()
    {
        QFETCH(QString, spielleiter2);
        QFETCH(QString, wahl2);
        QFETCH(QString, anzeige2);
        QFETCH(QString, gespeichert);
        TUmgebung u;
        QVERIFY(u.Ok());
        // With an empty argument the column is set to ''.
        u.Sql({QStringLiteral("update spiele set spielleiter2_id = '%1' where spiel_id = '1'").arg(spielleiter2)});
        auto f = Oeffnen("1");
        QStringList liste;
        for (int i = 0; i < f->DBLookupComboBoxSpielleiter->count(); ++i)
            liste << f->DBLookupComboBoxSpielleiter->itemText(i);
        // Three full names, surname first, in alphabetical order.
        QCOMPARE(liste, (QStringList{"Ade, Margit", "Kübler, Horst", "Zeller, Björn"}));
        QCOMPARE(f->DBLookupComboBoxSpielleiter->currentText(), QString("Kübler, Horst"));
        QCOMPARE(f->DBLookupComboBoxSpielleiter2->currentText(), anzeige2);
        if (!wahl2.isEmpty())
            f->DBLookupComboBoxSpielleiter2->setCurrentIndex(f->DBLookupComboBoxSpielleiter2->findText(wahl2));
        f->BitBtnOKClick();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(u.Spiel("1", "spielleiter_id, spielleiter2_id"), gespeichert);
    }

    // Arrows walk the list by position: store, then move; the ends have no arrow.
    void pfeile_data()
    {
        // Rows give a game to delete, the start, the direction (hoch means back), the target and
        // the expected arrows.
        QTest::addColumn<QString>("geloescht");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("hoch");
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<QString>("pfeile");
        QTest::newRow("weiter") << "" << "1" << false << "2" << "xx";
        QTest::newRow("zurück") << "" << "2" << true << "1" << "-x";
        QTest::newRow("zurück zum vorletzten") << "" << "12" << true << "11" << "xx";
        // With game 6 deleted, moving on from 5 reaches 7: the arrows go by list position, not by
        // number plus one.
        QTest::newRow("über eine Lücke weiter") << "6" << "5" << false << "7" << "xx";
        // From 11 the next position is 12, the last one, so its down arrow is off despite the gap.
        QTest::newRow("zum letzten trotz Lücke") << "6" << "11" << false << "12" << "x-";
        QTest::newRow("über eine Lücke zurück") << "6" << "7" << true << "5" << "xx";
    }
    void pfeile()
    {
        QFETCH(QString, geloescht);
        QFETCH(QString, start);
        QFETCH(bool, hoch);
        QFETCH(QString, ziel);
        QFETCH(QString, pfeile);
        TUmgebung u;
        QVERIFY(u.Ok());
        if (!geloescht.isEmpty())
            u.Sql({"delete from spiele where spiel_id = '" + geloescht + "'"});
        // Rows with an empty tore1 get both scores, so the start game passes the checks once tore1
        // is set to "9".
        u.Sql({"update spiele set tore1 = '1', tore2 = '1' where tore1 = ''"});
        auto f = Oeffnen(start);
        f->EGesamt1->setText("9");
        // The arrow in the tested direction must be enabled before it is clicked.
        QVERIFY(hoch ? f->SBHoch->isEnabled() : f->SBDown->isEnabled());
        (hoch ? f->SBHoch : f->SBDown)->click();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(f->windowTitle(), "Ergebnisse   Spiel Nr.:   " + ziel);
        QCOMPARE(Anzeige(*f).last(), pfeile);
        // The game left was stored first.
        QCOMPARE(u.Spiel(start, "tore1, gespielt"), QString("9|J"));
        // The field shows the target's stored score, not the typed "9".
        QCOMPARE(f->EGesamt1->text(), u.Spiel(ziel, "tore1"));
        // Moving with an arrow does not close the dialog.
        QCOMPARE(f->result(), int(TFormErgebnisse::mrNone));
    }

    // A refused check on an arrow stays on the game and shows it again as stored.
    void pfeilVerweigert()
    {
        TUmgebung u;
        QVERIFY(u.Ok());
        auto f = Oeffnen("2");
        // The half-time change rides along with a refused store and must vanish.
        f->EHalbzeit1->setText("7");
        // An empty second final score triggers Pruefung2 on the arrow.
        f->EGesamt2->clear();
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        f->SBDown->click();
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Text, Pruefung2);
        // The dialog stays on game 2 and reloads it, so the typed "7" gives way to the stored
        // "0:2".
        QCOMPARE(Anzeige(*f).mid(0, 4),
                 (QStringList{"Ergebnisse   Spiel Nr.:   2", "Spielpaarung:   Gärtringen U17   -   Ehningen U17", "0:2",
                              "1:4"}));
        // The row is unchanged.
        QCOMPARE(u.Spiel("2", "halbzeittore1, tore2"), QString("0|4"));
    }

    // A game deleted while the dialog shows it: nothing is stored, and OK does not say so.
    void spielVerschwunden()
    {
        TUmgebung u;
        QVERIFY(u.Ok());
        auto f = Oeffnen("4");
        // The row vanishes after the load, while the dialog still shows it.
        u.Sql({"delete from spiele where spiel_id = '4'"});
        f->EGesamt1->setText("1");
        f->EGesamt2->setText("1");
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        f->BitBtnOKClick();
        QCOMPARE(m_fehler, QStringList());
        // One message dialog appears; only its caption is checked, not its text.
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, Meldung);
        QCOMPARE(f->result(), int(TFormErgebnisse::mrNone));
        // No row was written back for the deleted game.
        QCOMPARE(u.Wert("select count(*) from spiele"), QString("11"));
    }

    // Modal: OK closes with 1 after a store, Abbrechen with 2 and stores nothing.
    void modal_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<QString>("tore");
        // exec returns 1 after OK and 2 after cancelling, the dialog's own codes, not
        // QDialog::Rejected (0).
        QTest::newRow("OK") << "OK" << 1 << "6|6|J";
        // The typed "6:6" is discarded: the row stays unplayed.
        QTest::newRow("Abbrechen") << "Abbrechen" << 2 << "||N";
        QTest::newRow("Schliessfeld") << "<Schliessen>" << 2 << "||N";
    }
    void modal()
    {
        QFETCH(QString, knopf);
        QFETCH(int, ergebnis);
        QFETCH(QString, tore);
        TUmgebung u;
        QVERIFY(u.Ok());
        TFormErgebnisse f;
        f.Wettbew = "1";
        f.Spiel = "5";
        // exec blocks, so the lambda acts on the open dialog from inside the modal loop.
        Testhilfe::ImDialog<TFormErgebnisse>([knopf](TFormErgebnisse* d) {
            d->EGesamt1->setText("6");
            d->EGesamt2->setText("6");
            if (knopf == "OK")
                d->BitBtnOK->click();
            else if (knopf == "Abbrechen")
                d->BitBtnAbbrechen->click();
            else
                d->close();
        });
        QCOMPARE(f.exec(), ergebnis);
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(u.Spiel("5", "tore1, tore2, gespielt"), tore);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is required
// because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TstFormErgebnisse)
#include "tst_formergebnisse.moc"
