// The insert and change dialog of games: design, the team lists in seed order, choice
// by key, preselection and the dialog's results.
#include "formspielbearbeiten.h"
#include "tdblookupcombobox.h"
#include "turnierhilfe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Turnier::TUmgebung;

namespace {

// Tests the game insert and change dialog on a TUmgebung database. MannschaftenLaden loads a
// competition's teams into both lookup combo boxes, Vorwaehlen preselects a team by key, and
// GewaehlteMannschaft reads the choice back. Eintraege and Wahl turn a combo box's entries and an
// optional chosen team into strings, so whole lists and choices compare in one step. Dialog
// results are scripted through ImDialog before exec, and message boxes are captured with
// DialogBeantworten.
QStringList Eintraege(const TDBLookupComboBox* b)
{
    QStringList e;
    for (int i = 0; i < b->count(); ++i)
        e << b->itemText(i);
    return e;
}

// No team becomes "<keine>"; otherwise key, name and display name are joined with '|'.
QString Wahl(const std::optional<TSpielMannschaft>& m)
{
    return m ? m->Id + "|" + m->Name + "|" + m->Anzeige : QStringLiteral("<keine>");
}

} // namespace

class TstFormSpielBearbeiten : public QObject {
    Q_OBJECT
private slots:
    void vorgaben()
    {
        TFormSpielBearbeiten f;
        // Fixed size 514 x 335 with a 12-pixel font.
        QCOMPARE(f.size(), QSize(514, 335));
        QCOMPARE(f.font().pixelSize(), 12);
        QCOMPARE(f.LMannschaft1->text(), QString("Mannschaft 1:"));
        QCOMPARE(f.LMannschaft2->text(), QString("Mannschaft 2:"));
        QCOMPARE(f.LSpielname->text(), QString("Spielname:"));
        QCOMPARE(f.ESpielname->maxLength(), 40);
        // Of 45 typed characters the edit keeps 40.
        QTest::keyClicks(f.ESpielname, QString(45, 'x'));
        QCOMPARE(f.ESpielname->text().size(), 40);
    }

    void mannschaftenNachSetzung()
    {
        TUmgebung u;
        QVERIFY(u.Ok());
        // A team of another competition and a team whose seed is no number.
        u.Sql({"insert into mannschaften (mannschaften_id, name, gesetzt, wettbewerb_id, vereine_id) "
               "values ('40', 'Fremd', '0', '2', '1')",
               "insert into mannschaften (mannschaften_id, name, gesetzt, wettbewerb_id, vereine_id) "
               "values ('41', 'Nachrücker', 'R', '1', '1')"});
        TFormSpielBearbeiten f;
        f.MannschaftenLaden("1");
        // The team of competition 2 is left out, and the team whose seed is not a number comes
        // after all seeded teams.
        const QStringList erwartet{"Gärtringen U17", "Jettingen U17", "Herrenberg U17", "Kayh U17",
                                   "Bondorf U17",    "Affstätt U17",  "Ehningen U17",   "Haslach U17",
                                   "Gültstein U17",  "Mötzingen U17", "Öschelbronn U17", "Nufringen U17",
                                   "Nachrücker"};
        QCOMPARE(Eintraege(f.DBLookupComboBoxMannschaft1), erwartet);
        QCOMPARE(Eintraege(f.DBLookupComboBoxMannschaft2), erwartet);
        // With no other side given, each list yields the key of its first entry, "3".
        QCOMPARE(f.ErsteMannschaft(1), QString("3"));
        QCOMPARE(f.ErsteMannschaft(2), QString("3"));
        // The first team other than the one the other list holds.
        QCOMPARE(f.ErsteMannschaft(2, "3"), QString("8"));
        // When the other side holds 8, the first entry 3 is free again.
        QCOMPARE(f.ErsteMannschaft(2, "8"), QString("3"));
    }

    // Preselection and choice by key: two teams of one name stay apart, and the display
    // name is the team's name.
    void wahl_data()
    {
        // Keys "-1" and "" match no team and leave no choice. Index 12 is the added second team of
        // the same name (seed 13) and index 0 the first; only the key in the result tells them
        // apart.
        QTest::addColumn<QString>("vorwahl");
        QTest::addColumn<int>("index"); // row chosen by the operator, -1 none
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("vorgewählt") << "7" << -1 << "7|Mötzingen U17|Mötzingen U17";
        QTest::newRow("unbekannt: keine") << "-1" << -1 << "<keine>";
        QTest::newRow("leer: keine") << "" << -1 << "<keine>";
        QTest::newRow("gewählt") << "7" << 1 << "8|Jettingen U17|Jettingen U17";
        QTest::newRow("zweite gleichen Namens") << "3" << 12 << "50|Gärtringen U17|Gärtringen U17";
        QTest::newRow("erste gleichen Namens") << "50" << 0 << "3|Gärtringen U17|Gärtringen U17";
    }
    void wahl()
    {
        QFETCH(QString, vorwahl);
        QFETCH(int, index);
        QFETCH(QString, ergebnis);
        TUmgebung u;
        QVERIFY(u.Ok());
        u.Sql({"insert into mannschaften (mannschaften_id, name, gesetzt, wettbewerb_id, vereine_id) "
               "values ('50', 'Gärtringen U17', '13', '1', '3')"});
        TFormSpielBearbeiten f;
        f.MannschaftenLaden("1");
        // Both sides get the same preselection and choice, so both results must match the same
        // row.
        for (int seite : {1, 2}) {
            f.Vorwaehlen(seite, vorwahl);
            if (index >= 0)
                (seite == 1 ? f.DBLookupComboBoxMannschaft1 : f.DBLookupComboBoxMannschaft2)->setCurrentIndex(index);
        }
        QCOMPARE(Wahl(f.GewaehlteMannschaft(1)), ergebnis);
        QCOMPARE(Wahl(f.GewaehlteMannschaft(2)), ergebnis);
    }

    void leereListe()
    {
        TUmgebung u;
        QVERIFY(u.Ok());
        TFormSpielBearbeiten f;
        // Competition 77 has no teams: both lists are empty, the first key is empty, and
        // preselecting that empty key chooses nothing.
        f.MannschaftenLaden("77");
        QCOMPARE(f.DBLookupComboBoxMannschaft1->count(), 0);
        QCOMPARE(f.ErsteMannschaft(1), QString());
        f.Vorwaehlen(1, f.ErsteMannschaft(1));
        QCOMPARE(Wahl(f.GewaehlteMannschaft(1)), QString("<keine>"));
    }

    void ergebnis_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<int>("ergebnis");
        // exec returns 1 for OK and 2 for every way of leaving without OK.
        QTest::newRow("OK") << "OK" << 1;
        QTest::newRow("Abbrechen") << "Abbrechen" << 2;
        QTest::newRow("Esc") << "<Esc>" << 2;
        QTest::newRow("Schliessfeld") << "<Schliessen>" << 2;
    }
    void ergebnis()
    {
        QFETCH(QString, knopf);
        QFETCH(int, ergebnis);
        TUmgebung u;
        QVERIFY(u.Ok());
        TFormSpielBearbeiten f;
        f.setWindowTitle("Spiel Einfügen");
        f.MannschaftenLaden("1");
        QWidget* fokus = nullptr;
        Testhilfe::ImDialog<TFormSpielBearbeiten>([&](TFormSpielBearbeiten* d) {
            // Read while the dialog is up, to show that the first team list has the focus when the
            // dialog opens.
            fokus = QApplication::focusWidget();
            Testhilfe::Druecken(d, knopf);
        });
        QCOMPARE(f.exec(), ergebnis);
        QCOMPARE(fokus, f.DBLookupComboBoxMannschaft1);
    }

    // OK with one team on both sides is refused with a message and the dialog stays open;
    // two teams of one name are two teams, and a side without a team is no game against
    // itself.
    void gegenSichSelbst_data()
    {
        QTest::addColumn<QString>("team1");
        QTest::addColumn<QString>("team2");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<bool>("verweigert");
        QTest::newRow("eine Mannschaft") << "8" << "8" << "Spiel Einfügen" << true;
        QTest::newRow("eine Mannschaft, Ändern") << "3" << "3" << "Spiel Ändern" << true;
        QTest::newRow("zwei Mannschaften") << "3" << "8" << "Spiel Einfügen" << false;
        QTest::newRow("gleichen Namens") << "3" << "50" << "Spiel Einfügen" << false;
        // "-1" selects no team on side 2, and that does not count as a game against itself.
        QTest::newRow("eine Seite ohne") << "8" << "-1" << "Spiel Einfügen" << false;
    }
    void gegenSichSelbst()
    {
        QFETCH(QString, team1);
        QFETCH(QString, team2);
        QFETCH(QString, titel);
        QFETCH(bool, verweigert);
        TUmgebung u;
        QVERIFY(u.Ok());
        u.Sql({"insert into mannschaften (mannschaften_id, name, gesetzt, wettbewerb_id, vereine_id) "
               "values ('50', 'Gärtringen U17', '13', '1', '3')"});
        TFormSpielBearbeiten f;
        f.setWindowTitle(titel);
        f.MannschaftenLaden("1");
        f.Vorwaehlen(1, team1);
        f.Vorwaehlen(2, team2);
        QList<Testhilfe::Dialog> meldungen;
        bool offen = false;
        Testhilfe::ImDialog<TFormSpielBearbeiten>([&](TFormSpielBearbeiten* d) {
            // Only refused cases expect a message, answered with Abbrechen so it does not block.
            if (verweigert)
                Testhilfe::DialogBeantworten(&meldungen, "Abbrechen");
            d->BitBtnOK->click();
            // Still visible after OK means the dialog refused; it is then cancelled so exec can
            // return.
            offen = d->isVisible();
            if (offen)
                d->BitBtnAbbrechen->click();
        });
        QCOMPARE(f.exec(), verweigert ? TFormSpielBearbeiten::mrCancel : TFormSpielBearbeiten::mrOk);
        QCOMPARE(offen, verweigert);
        QCOMPARE(meldungen.size(), verweigert ? 1 : 0);
        if (verweigert) {
            // The message comes from TFormFehler with the dialog's title plus "   ---   Meldung",
            // so the insert and change captions differ.
            QCOMPARE(meldungen[0].Klasse, QString("TFormFehler"));
            QCOMPARE(meldungen[0].Caption, titel + "   ---   Meldung");
            QCOMPARE(meldungen[0].Text, QString("Eine Mannschaft kann nicht gegen sich selbst spielen!"));
        }
    }
};

QTEST_MAIN(TstFormSpielBearbeiten)
#include "tst_formspielbearbeiten.moc"
