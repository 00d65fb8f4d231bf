// The dialog of the game's officials, remark and kick-off right, alone and from the game
// screen's tool button, against the sample match day.
//
// Game 2: Öhringen 2 (team 1) against Lützelbach (team 2); init() stores commissioners 12
// (Dörr) and 13 (Maier-Lüdtke), no chief, kick-off Lützelbach, and a referee text, date
// and time that the dialog must leave alone. On site (tarvelspiel_spielleiter): 11, 12, 13.
#include "anwendung.h"
#include "dialoghilfe.h"
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "formspielleiter.h"
#include "schluesselauswahl.h"
#include "tst_formspielen_hilfe.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace SpielTest;

namespace {

using Liste = QStringList;

// The three people init() puts on site for competition 1 (ids 11, 12 and 13), in the order every
// box is expected to list them: sorted by name, not by id.
const QStringList Vor_Ort{"Dörr, Andreas", "Kößler, Günter", "Maier-Lüdtke, Stefan"};

// Collects every item text in index order, so the comparisons check order and duplicates as well
// as membership; an empty box gives an empty list.
QStringList eintraege(const QComboBox* box)
{
    QStringList l;
    for (int i = 0; i < box->count(); ++i)
        l << box->itemText(i);
    return l;
}

} // namespace

class TstFormSpielleiter : public TSpielTestBasis {
    Q_OBJECT

    // The five columns and the three the dialog leaves alone.
    QString spalten()
    {
        // Each column is wrapped in coalesce on its own, because in SQL a single null would make
        // the whole concatenation null; '<null>' keeps a null apart from an empty string. Right
        // after init() this reads "<null>|12|13|alt|Lützelbach", while the ok_data expectations
        // such as "|12|13|alt|Lützelbach" show that OK stores an empty chief, commissioner or
        // kick-off as an empty string, not as null.
        return m_db->Wert("select coalesce(chief_id, '<null>') || '|' || coalesce(spielleiter_id, '<null>') || '|' "
                          "|| coalesce(spielleiter2_id, '<null>') || '|' || coalesce(bemerkung, '<null>') || '|' || "
                          "coalesce(anspiel, '<null>') from spiele where spiel_id = '2'");
    }
    QString unberuehrt()
    {
        // No coalesce here: init() sets all three columns, and ok() first checks that this really
        // gives the three stored values before it compares the result after OK.
        return m_db->Wert("select spielleiter || '|' || datum || '|' || uhrzeit from spiele where spiel_id = '2'");
    }

    std::unique_ptr<TFormSpielleiter> dialog()
    {
        // Opens the dialog directly, without the game screen. Wettbewerb and SpielId are set
        // before show(), and aufbau expects the title, boxes and kick-off choice of game 2 to be
        // filled right after this call.
        auto d = std::make_unique<TFormSpielleiter>();
        d->Wettbewerb = "1";
        d->SpielId = "2";
        d->show();
        return d;
    }

    std::unique_ptr<TFormSpielen> spiel()
    {
        // The game screen of game 2. ueberDasSpiel needs it because the dialog is reached only
        // through its tool button there.
        return SpielOeffnen<TFormSpielen>(QStringLiteral("2"));
    }

    // The tool button of the game screen; `aktion` acts in the dialog before it closes.
    void ueberDasSpiel(TFormSpielen& f, const std::function<void(TFormSpielleiter*)>& aktion)
    {
        // Set only inside the handler, so the QVERIFY after the click fails if the click never
        // opened the dialog. The handler has to be registered before the click, since the click is
        // what opens it.
        bool gesehen = false;
        Testhilfe::ImDialog<TFormSpielleiter>([&](TFormSpielleiter* d) {
            gesehen = true;
            aktion(d);
        });
        f.SBSpielprotokollinformationen->click();
        QVERIFY(gesehen);
    }

private slots:
    void initTestCase()
    {
        // The database is created once for the whole run; init() resets the rows that the tests
        // change before every test.
        DatenbankAnlegen({}, false);
        Spielflaeche = QStringLiteral("0");
    }

    void cleanupTestCase() { DatenbankSchliessen(); }

    void init()
    {
        // Every test starts from the same game 2 and the same on-site list, so the tests do not
        // depend on their order. Person 14 is flagged as a referee but is not on site, and each
        // person outside 11 to 14 is flagged '0'. angebot relies on both facts.
        m_db->Sql({
            "update spiele set mannschaft1 = 'Öhringen 2', mannschaft2 = 'Lützelbach', spielleiter_id = '12', "
            "spielleiter2_id = '13', chief_id = null, bemerkung = 'alt', anspiel = 'Lützelbach', "
            "spielleiter = 'Schiri Text', datum = '13.12.2026', uhrzeit = '10:20' where spiel_id = '2'",
            "delete from tarvelspiel_spielleiter",
            "insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '11', '2')",
            "insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '12', '2')",
            "insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '13', '2')",
            "update person set istkampfrichter = iif(person_id in ('11', '12', '13', '14'), '1', '0')",
            "update tarvelspiel set liveupload = '0'",
        });
        TestVorbereiten(false);
    }

    void cleanup() { TestAbschliessen(); }

    void aufbau()
    {
        auto d = dialog();
        // m_fehler collects the errors raised while the test runs; opening the dialog must raise
        // none.
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(d->windowTitle(), QString("Spielprotollinformationen   ---   Öhringen 2 - Lützelbach"));
        QCOMPARE(d->LChief->text(), QString("Chief:"));
        QCOMPARE(d->LSpielleiter->text(), QString("Kommissär 1:"));
        QCOMPARE(d->LSpielleiter2->text(), QString("Kommissär 2:"));
        QCOMPARE(d->LVorkommnisse->text(), QString("Bemerkung:"));
        QCOMPARE(d->RGAnspielRecht->title(), QString("Anspiel-Recht"));
        QCOMPARE(d->EVorkommnisse->maxLength(), 100);
        QCOMPARE(d->EVorkommnisse->text(), QString("alt"));
        QCOMPARE(d->Anspiel1->text(), QString("Öhringen 2"));
        QCOMPARE(d->Anspiel2->text(), QString("Lützelbach"));
        // The focus starts on the chief box, the first of the three boxes.
        QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->DBLookupComboBoxChief));
        // The stored commissioners by name, the chief empty.
        QCOMPARE(d->DBLookupComboBoxSpielleiter->currentText(), QString("Dörr, Andreas"));
        QCOMPARE(d->DBLookupComboBoxSpielleiter2->currentText(), QString("Maier-Lüdtke, Stefan"));
        // chief_id is null after init(), so no entry is selected; the box does not fall back to
        // its first entry.
        QCOMPARE(d->DBLookupComboBoxChief->currentIndex(), -1);
        QCOMPARE(d->BitBtnOK->text(), QString("OK"));
        QCOMPARE(d->BitBtnAbbrechen->text(), QString("&Abbrechen"));
        d->close();
    }

    // Who is offered: the officials on site whose person may referee, in every box.
    void angebot_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("liste");
        QTest::newRow("on site") << "" << Vor_Ort;
        // Person 1 is on site but flagged '0' by init(), so the offer stays the same three.
        QTest::newRow("on site but no referee")
            << "insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '1', '2')"
            << Vor_Ort;
        // Only the exact flag '1' counts. 'J' on person 11 drops "Kößler, Günter" from every box.
        QTest::newRow("referee flag other than 1")
            << "update person set istkampfrichter = 'J' where person_id = '11'"
            << QStringList{"Dörr, Andreas", "Maier-Lüdtke, Stefan"};
        // A second on-site row for person 11 with another kommissaer_id shows up as a second
        // entry: the offer is not deduplicated.
        QTest::newRow("on site twice")
            << "insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '11', '1')"
            << QStringList{"Dörr, Andreas", "Kößler, Günter", "Kößler, Günter", "Maier-Lüdtke, Stefan"};
        // Person 14 is on site only for competition 7, yet the expectation lists him as well, so
        // the offer is not limited to the dialog's competition 1.
        QTest::newRow("of another competition")
            << "insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('7', '14', '2')"
            << QStringList{"Dörr, Andreas", "Kößler, Günter", "Maier-Lüdtke, Stefan", "Strähle, Jörg"};
    }
    void angebot()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, liste);
        // An empty statement is the base row, which runs with what init() stored.
        if (!sql.isEmpty())
            m_db->Sql({sql});
        auto d = dialog();
        // All three boxes get the same list.
        QCOMPARE(eintraege(d->DBLookupComboBoxChief), liste);
        QCOMPARE(eintraege(d->DBLookupComboBoxSpielleiter), liste);
        QCOMPARE(eintraege(d->DBLookupComboBoxSpielleiter2), liste);
        d->close();
    }

    // The kick-off choice as stored: by exact name; with equal names the second.
    void anspielBeimOeffnen_data()
    {
        // The anspiel value is a literal SQL expression with its own quotes, so the rows can also
        // store null and an empty string; mannschaft2 is quoted by the statement itself.
        QTest::addColumn<QString>("anspiel");
        QTest::addColumn<QString>("mannschaft2");
        QTest::addColumn<int>("wahl");
        // AnspielWahl() is 1 or 2 for the checked team button and 0 when neither is checked.
        QTest::newRow("team 2") << "'Lützelbach'" << "Lützelbach" << 2;
        QTest::newRow("team 1") << "'Öhringen 2'" << "Lützelbach" << 1;
        QTest::newRow("none stored") << "null" << "Lützelbach" << 0;
        QTest::newRow("empty") << "''" << "Lützelbach" << 0;
        QTest::newRow("neither team") << "'Ehrenberg'" << "Lützelbach" << 0;
        // The match is case sensitive: "lützelbach" against team 2 "Lützelbach" checks neither
        // button.
        QTest::newRow("other letter case") << "'lützelbach'" << "Lützelbach" << 0;
        // When both teams carry the same name, the stored name matches both and the expectation is
        // 2, so team 2 wins.
        QTest::newRow("equal names") << "'Öhringen 2'" << "Öhringen 2" << 2;
    }
    void anspielBeimOeffnen()
    {
        QFETCH(QString, anspiel);
        QFETCH(QString, mannschaft2);
        QFETCH(int, wahl);
        m_db->Sql({QString("update spiele set anspiel = %1, mannschaft2 = '%2' where spiel_id = '2'")
                       .arg(anspiel, mannschaft2)});
        auto d = dialog();
        QCOMPARE(d->AnspielWahl(), wahl);
        d->close();
    }

    // OK from the game screen: the five columns, the label, and the three columns left alone.
    void ok_data()
    {
        // aktion names what the handler does in the dialog before OK. Words starting with
        // "Bemerkung" carry the new remark after those nine letters, and erwartet is the spalten()
        // string after OK.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<QString>("anspiel");
        QTest::newRow("unchanged") << "" << "" << "|12|13|alt|Lützelbach" << "Lützelbach";
        QTest::newRow("Ctrl+Del Kommissär 2") << "" << "Entf2" << "|12||alt|Lützelbach" << "Lützelbach";
        QTest::newRow("Ctrl+Del Kommissär 1") << "" << "Entf1" << "||13|alt|Lützelbach" << "Lützelbach";
        QTest::newRow("chief chosen") << "" << "Chief" << "11|12|13|alt|Lützelbach" << "Lützelbach";
        // aktion.mid(9) leaves three blanks, which are stored as an empty remark.
        QTest::newRow("remark of blanks") << "" << "Bemerkung   " << "|12|13||Lützelbach" << "Lützelbach";
        // Blanks and tabs at both ends are cut off, while the inner blank of "Fair play" stays.
        QTest::newRow("remark trimmed") << "" << "Bemerkung \t Fair play \t" << "|12|13|Fair play|Lützelbach"
                                        << "Lützelbach";
        QTest::newRow("team 1 chosen") << "" << "Team1" << "|12|13|alt|Öhringen 2" << "Öhringen 2";
        // With no kick-off stored, neither button is checked, the column becomes an empty string
        // and the label shows only its prefix.
        QTest::newRow("no kick-off team") << "update spiele set anspiel = null where spiel_id = '2'" << ""
                                          << "|12|13|alt|" << "";
        // Commissioner 1 is set to person 1 (not on site) and the chief to 99 (no such entry).
        // Both boxes show nothing, yet OK writes the two keys back unchanged.
        QTest::newRow("key not in the list kept")
            << "update spiele set spielleiter_id = '1', chief_id = '99' where spiel_id = '2'" << "LeerGezeigt"
            << "99|1|13|alt|Lützelbach" << "Lützelbach";
        // Ctrl+Del on the chief box clears the key 99 that the box could not show, so OK writes an
        // empty chief.
        QTest::newRow("key not in the list cleared")
            << "update spiele set chief_id = '99' where spiel_id = '2'" << "EntfChief" << "|12|13|alt|Lützelbach"
            << "Lützelbach";
    }
    void ok()
    {
        QFETCH(QString, sql);
        QFETCH(QString, aktion);
        QFETCH(QString, erwartet);
        QFETCH(QString, anspiel);
        if (!sql.isEmpty())
            m_db->Sql({sql});
        auto f = spiel();
        const QString vorher = unberuehrt();
        QCOMPARE(vorher, QString("Schiri Text|13.12.2026|10:20"));
        ueberDasSpiel(*f, [&](TFormSpielleiter* d) {
            if (aktion == "Entf2")
                QTest::keyClick(d->DBLookupComboBoxSpielleiter2, Qt::Key_Delete, Qt::ControlModifier);
            else if (aktion == "Entf1")
                QTest::keyClick(d->DBLookupComboBoxSpielleiter, Qt::Key_Delete, Qt::ControlModifier);
            else if (aktion == "EntfChief")
                QTest::keyClick(d->DBLookupComboBoxChief, Qt::Key_Delete, Qt::ControlModifier);
            else if (aktion == "Chief") {
                // Starting from no selection, two Down presses are expected to land on the second
                // entry, person 11, which the row expects as chief "11".
                QTest::keyClick(d->DBLookupComboBoxChief, Qt::Key_Down);
                QTest::keyClick(d->DBLookupComboBoxChief, Qt::Key_Down);
                QCOMPARE(d->DBLookupComboBoxChief->currentText(), QString("Kößler, Günter"));
            } else if (aktion.startsWith("Bemerkung"))
                d->EVorkommnisse->setText(aktion.mid(9));
            else if (aktion == "Team1")
                d->Anspiel1->click();
            else if (aktion == "LeerGezeigt") {
                QCOMPARE(d->DBLookupComboBoxChief->currentText(), QString());
                QCOMPARE(d->DBLookupComboBoxSpielleiter->currentText(), QString());
            }
            // OK is pressed inside the handler, so the dialog has closed and saved before
            // ueberDasSpiel returns and the columns are read.
            d->BitBtnOK->click();
        });
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(spalten(), erwartet);
        // The game screen's label must follow the saved team right away: "Anspiel:\r\n" plus the
        // team name, or the bare prefix when no team is stored.
        QCOMPARE(f->StAnspiel->text(), "Anspiel:\r\n" + anspiel);
        QCOMPARE(unberuehrt(), vorher);
        f->hide();
    }

    // Cancel, Esc and the close box write nothing and leave the label.
    void abbrechen_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Abbrechen") << "Abbrechen";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close box") << "Schliessen";
    }
    void abbrechen()
    {
        QFETCH(QString, weg);
        // The screen is opened while team 1 has kick-off, and the database is then changed to team
        // 2 behind its back. The label therefore shows team 1 while the dialog reads team 2 from
        // the database (AnspielWahl() 2), and the closing check can tell whether cancelling
        // touched the label.
        m_db->Sql({"update spiele set anspiel = 'Öhringen 2' where spiel_id = '2'"});
        auto f = spiel();
        m_db->Sql({"update spiele set anspiel = 'Lützelbach' where spiel_id = '2'"});
        const QString vorher = spalten();
        ueberDasSpiel(*f, [&](TFormSpielleiter* d) {
            QCOMPARE(d->AnspielWahl(), 2);
            // One change of each kind (a cleared commissioner, a new remark and the other team)
            // before leaving, so any write on the way out would show in spalten().
            QTest::keyClick(d->DBLookupComboBoxSpielleiter, Qt::Key_Delete, Qt::ControlModifier);
            d->EVorkommnisse->setText("neu");
            d->Anspiel1->click();
            if (weg == "Abbrechen")
                d->BitBtnAbbrechen->click();
            else if (weg == "Esc")
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->close();
        });
        QCOMPARE(spalten(), vorher);
        QCOMPARE(f->StAnspiel->text(), QString("Anspiel:\r\nÖhringen 2"));
        f->hide();
    }

    // A refused update is shown; the dialog stays open and the label shows no team that
    // was not stored.
    void speichernScheitert()
    {
        auto f = spiel();
        // A database exception plus a trigger that refuses any update of spiele setting team 1 as
        // kick-off. It is created after the screen is open, so only the dialog's save runs into
        // it.
        m_db->Sql({"create exception spiele_gesperrt 'Spiel gesperrt'",
                   "create trigger spiele_sperre for spiele active before update position 0 as "
                   "begin if (new.anspiel = 'Öhringen 2') then exception spiele_gesperrt; end"});
        const QString vorher = spalten();
        bool offen = false;
        ueberDasSpiel(*f, [&](TFormSpielleiter* d) {
            d->Anspiel1->click();
            d->BitBtnOK->click();
            // Read before cancelling: after the failed OK the dialog is still open.
            offen = d->isVisible();
            // Anspielrecht stays empty after the refused save, so the screen has no team to take
            // over.
            QCOMPARE(d->Anspielrecht, QString());
            d->BitBtnAbbrechen->click();
        });
        // Dropped before any check, so that a failing QVERIFY cannot leave the trigger behind for
        // later tests such as abbrechen, whose first update sets team 1 as kick-off.
        m_db->Sql({"drop trigger spiele_sperre", "drop exception spiele_gesperrt"});
        QVERIFY(offen);
        // Exactly one error is recorded, and it carries the text of the database exception.
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY2(m_fehler[0].contains("Spiel gesperrt"), qPrintable(m_fehler[0]));
        QCOMPARE(spalten(), vorher);
        QCOMPARE(f->StAnspiel->text(), QString("Anspiel:\r\nLützelbach"));
        f->hide();
    }

    // The button works while a clock runs.
    void waehrendDieUhrLaeuft()
    {
        auto f = spiel();
        // Starts the game clock; the dialog must still open and save while the clock runs.
        f->SBStarten->click();
        ueberDasSpiel(*f, [&](TFormSpielleiter* d) {
            d->Anspiel1->click();
            d->BitBtnOK->click();
        });
        QCOMPARE(f->StAnspiel->text(), QString("Anspiel:\r\nÖhringen 2"));
        // Using the dialog does not stop the clock, and the screen's clock is stopped again before
        // it is hidden.
        QVERIFY(f->SBStarten->isChecked());
        f->AnhaltenClick();
        f->hide();
    }
};

QTEST_MAIN(TstFormSpielleiter)

#include "tst_formspielleiter.moc"
