// The game grid's popup menu of the main window: result entry and reset with their live
// post, inserting, changing and deleting inserted games, and the refusals for league
// match days and scheduled games. Against the tournament fixture and the sample league.
#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "formergebnisse.h"
#include "formfehler.h"
#include "formspielbearbeiten.h"
#include "formspielen.h"
#include "formtarvelspiel.h"
#include "livepost.h"
#include "plattform.h"
#include "stilledienste.h"
#include "tdblookupcombobox.h"
#include "testserver.h"
#include "turnierhilfe.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using Turnier::Spieltag;
using Turnier::TUmgebung;

namespace {

// The main window on the test database, started up, with its live posts recorded.
class TFenster : public TFormTarvelSpiel {
public:
    // The base window gets the services that StilleStartDienste returns. Each test builds its own
    // window, so recorded posts and grid state start fresh for every data row.
    TFenster() : TFormTarvelSpiel(StilleStartDienste()) {}
    // Holds the wettbewerb argument of each LiveStandPosten call while EchterPost is false. Tests
    // compare it with QStringList(n, "1"), so n calls for competition "1" are expected.
    QStringList LivePosts;
    // Only livePostAmEmpfaenger sets this, and it does so before Starten so that every post from
    // that window takes the real path to the test server.
    bool EchterPost = false; // the program's own post instead of the recorder

    // Start-up without live upload; then the mode given.
    void Starten(TUmgebung& u, const QString& liveUpload = QStringLiteral("0"))
    {
        // The answer is armed before FormActivate because the start-up question appears inside it.
        // With nullptr the answered dialog is not added to any protocol list.
        Testhilfe::DialogBeantworten(nullptr, "&Nein");
        FormActivate();
        // The mode is spliced into the SQL as text. The "ohne Modus" row passes an empty string,
        // which stores '' rather than a mode.
        u.Sql({"update tarvelspiel set liveupload = '" + liveUpload + "'"});
        // Close and reopen make the window's query read the row again. Without this the window
        // would keep the upload value it read during FormActivate, not the mode just written.
        u.Dm().IBQTarvelSpiel.Close();
        u.Dm().IBQTarvelSpiel.Open();
    }
    // Selects the game of this running number in the grid, as the operator does.
    void Waehlen(const QString& nummer)
    {
        // Rows are matched on the text of column 0, the running number. This is not the row index:
        // after a deletion, number 6 is no longer in row 5.
        QAbstractItemModel* m = DBGridSpiele->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == nummer) {
                // selectRow also moves the current index, and Aktuell reads that index back to see
                // where the grid stands.
                DBGridSpiele->selectRow(i);
                return;
            }
        // QFAIL marks the running test as failed and returns from Waehlen only.
        QFAIL("game not in the grid");
    }
    // Running number of the grid's row and of the list's current game.
    QString Aktuell() const
    {
        // With no current index the row is -1, the model index is invalid and its data is an empty
        // string. The result then starts with "/".
        const int zeile = DBGridSpiele->currentIndex().row();
        const QString grid = DBGridSpiele->model()->index(zeile, 0).data().toString();
        // Matching halves such as "4/4" show that the list follows the grid. A result like "13/4"
        // would mean the grid moved but the list's current game did not.
        return grid + "/" + IBQSpielListe->Text("Reihenfolge");
    }
    // The grid's cells of one row, joined by "|".
    QString Zeile(int zeile) const
    {
        // Empty cells stay as empty fields. An unplayed game 4 gives "4|Mötzingen U17|Jettingen
        // U17|||Vorrunde 4", with two empty score cells.
        QStringList z;
        for (int i = 0; i < DBGridSpiele->model()->columnCount(); ++i)
            z << DBGridSpiele->model()->index(zeile, i).data().toString();
        return z.join('|');
    }

protected:
    // Every live post of the window passes through here. The tests can therefore count posts
    // without a network, unless EchterPost hands the call on to the base class.
    void LiveStandPosten(const QString& wettbewerb) override
    {
        if (EchterPost)
            TFormTarvelSpiel::LiveStandPosten(wettbewerb);
        else
            LivePosts.append(wettbewerb);
    }
};

// This column list is passed to u.Spiel, which returns the values joined by "|". In "13|e|N|1|1|…"
// that reads reihenfolge 13, art e, gespielt N, spieltag2 1 and wettbewerb_id 1, followed by team
// names, ids, display names and spielname.
const QString SpielSpalten = QStringLiteral(
    "reihenfolge, art, gespielt, spieltag2, wettbewerb_id, mannschaft1, mannschaft1_id, anzeige1, mannschaft2, "
    "mannschaft2_id, anzeige2, spielname");

} // namespace

// Each test row starts from its own TUmgebung database and its own window. Errors reported while a
// row runs are gathered in m_fehler, which nearly every test expects to stay empty.
class TstSpielListeBearbeiten : public QObject {
    Q_OBJECT

    QStringList m_fehler;
    // Created by UeberwachungBeginnen in init and handed to UeberwachungBeenden in cleanup, so it
    // lives for exactly one test row.
    std::unique_ptr<Testhilfe::TWaechter> m_waechter;

    // All game rows, for "nothing changed".
    static QStringList Alles(TUmgebung& u)
    {
        // In SQL a concatenation with NULL yields NULL, so every nullable column is wrapped in
        // coalesce. Without it a row with one empty score would collapse to null and hide changes
        // in its other columns. Ordering by spiel_id keeps two snapshots comparable line by line.
        return u.Werte("select reihenfolge || '|' || coalesce(mannschaft1, '') || '|' || coalesce(mannschaft2, '') "
                       "|| '|' || coalesce(tore1, '') || '|' || coalesce(tore2, '') || '|' || coalesce(art, '') || "
                       "'|' || coalesce(spielname, '') || '|' || coalesce(gespielt, '') from spiele order by spiel_id");
    }

private slots:
    void init()
    {
        // Runs before every test function and before each of its data rows.
        Testhilfe::UeberwachungBeginnen(m_fehler, m_waechter);
    }
    void cleanup()
    {
        // Sets the library path back to the firebird folder under the program folder after every
        // row, so a path changed during one row does not carry into the next.
        Plattform::BibliothekspfadSetzen(Testhilfe::Programmordner() + "firebird");
        Testhilfe::UeberwachungBeenden(m_waechter);
    }

    // Only the menu's static content is checked here: no database or Starten is needed, just the
    // constructed window.
    void menue()
    {
        TFenster f;
        QStringList eintraege;
        // Separators become "-". An action without a shortcut yields an empty string, which is why
        // "Spiel Einfügen " keeps its trailing space.
        for (QAction* a : f.PMSpiele->actions())
            eintraege << (a->isSeparator() ? "-" : a->text() + " " + a->shortcut().toString());
        QCOMPARE(eintraege, (QStringList{"Ergebnis &Eintragen Ctrl+E", "-", "Ergebnis &Löschen Ctrl+L", "-",
                                         "Spiel Einfügen ", "Spiel Ändern ", "Spiel Löschen "}));
    }

    // A 12-game tournament: the new game is number 13 of kind "e", unplayed, at place "1",
    // with the team's name as display name. The lists start on the lowest seed and on the
    // next one; a game of a team against itself is refused and the dialog stays open.
    void einfuegen_data()
    {
        QTest::addColumn<QString>("knopf");
        // Index 0 is the first team of the second list, the same team the first list starts on.
        // That is why choosing it produces the self-play refusal.
        QTest::addColumn<int>("wahl2"); // row the operator chooses in the second list, -1 none
        QTest::addColumn<QStringList>("meldung");
        QTest::addColumn<QString>("neu");
        // The name "  Finale " typed in the dialog arrives trimmed as "Finale". Running number 13
        // is one above the fixture's 12 games.
        QTest::newRow("OK") << "OK" << -1 << QStringList()
                            << "13|e|N|1|1|Gärtringen U17|3|Gärtringen U17|Jettingen U17|8|Jettingen U17|Finale";
        // "<kein Spiel>" is what u.Spiel returns when the query found no game, here because no
        // game of kind e exists.
        QTest::newRow("Abbrechen") << "Abbrechen" << -1 << QStringList() << "<kein Spiel>";
        QTest::newRow("OK, gegen sich selbst")
            << "OK" << 0
            << QStringList{"TFormFehler", "Spiel Einfügen   ---   Meldung",
                           "Eine Mannschaft kann nicht gegen sich selbst spielen!"}
            << "<kein Spiel>";
    }
    void einfuegen()
    {
        QFETCH(QString, knopf);
        QFETCH(int, wahl2);
        QFETCH(QStringList, meldung);
        QFETCH(QString, neu);
        TUmgebung u;
        QVERIFY(u.Ok());
        TFenster f;
        f.Starten(u);
        f.Waehlen("4");
        QString caption, name, teams;
        QList<Testhilfe::Dialog> protokoll;
        bool offen = false;
        // The callback is armed before the action is triggered, because the trigger runs the
        // dialog and returns only after it closes. Everything read inside is copied to locals for
        // checking afterwards.
        Testhilfe::ImDialog<TFormSpielBearbeiten>([&](TFormSpielBearbeiten* d) {
            caption = d->windowTitle();
            name = d->ESpielname->text();
            teams = d->DBLookupComboBoxMannschaft1->currentText() + "/" + d->DBLookupComboBoxMannschaft2->currentText();
            d->ESpielname->setText("  Finale ");
            if (wahl2 >= 0)
                d->DBLookupComboBoxMannschaft2->setCurrentIndex(wahl2);
            // The refusal box opens inside the OK click, so its answer must be armed before that
            // click. It is recorded in protokoll so its class, caption and text can be checked.
            if (!meldung.isEmpty())
                Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
            (knopf == "OK" ? d->BitBtnOK : d->BitBtnAbbrechen)->click();
            // After a refused OK the dialog must still be visible. Abbrechen then closes it so
            // that trigger can return.
            offen = d->isVisible();
            if (offen)
                d->BitBtnAbbrechen->click();
        });
        f.SpielEinfuegen1->trigger();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(caption, QString("Spiel Einfügen"));
        QCOMPARE(name, QString());
        QCOMPARE(teams, QString("Gärtringen U17/Jettingen U17"));
        QStringList gezeigt;
        for (const Testhilfe::Dialog& d : protokoll)
            gezeigt << d.Klasse << d.Caption << d.Text;
        QCOMPARE(gezeigt, meldung);
        QCOMPARE(offen, !meldung.isEmpty());
        // The fixture holds no game of kind e, so this query can find only a game the dialog
        // inserted.
        QCOMPARE(u.Spiel(u.Wert("select spiel_id from spiele where art = 'e'"), SpielSpalten), neu);
        if (neu != "<kein Spiel>") {
            // A successful insert grows the grid to 13 rows and moves both grid and list onto the
            // new game. Otherwise both stay on game 4, where Waehlen put them.
            QCOMPARE(f.DBGridSpiele->model()->rowCount(), 13);
            QCOMPARE(f.Aktuell(), QString("13/13"));
        } else {
            QCOMPARE(f.DBGridSpiele->model()->rowCount(), 12);
            QCOMPARE(f.Aktuell(), QString("4/4"));
        }
        // Inserting a game never posts, whatever happens in the dialog.
        QCOMPARE(f.LivePosts, QStringList());
    }

    // After an inserted game in the middle went, the next one still takes a free number.
    void einfuegenNachLoeschen()
    {
        TUmgebung u;
        QVERIFY(u.Ok());
        // Game 5 is turned into an inserted game because only those may be deleted.
        u.Sql({"update spiele set art = 'e' where spiel_id = '5'"});
        TFenster f;
        f.Starten(u);
        f.Waehlen("5");
        // Answers the delete question; the count check that follows confirms the deletion before
        // the insert.
        Testhilfe::DialogBeantworten(nullptr, "&Ja");
        f.SpielLoeschen1->trigger();
        QCOMPARE(u.Wert("select count(*) from spiele"), QString("11"));
        Testhilfe::ImDialog<TFormSpielBearbeiten>([](TFormSpielBearbeiten* d) { d->BitBtnOK->click(); });
        f.SpielEinfuegen1->trigger();
        QCOMPARE(m_fehler, QStringList());
        // Worked numbers: after game 5 goes the highest number is still 12, so the new game gets
        // 13 and the gap at 5 stays open.
        QCOMPARE(u.Werte("select reihenfolge from spiele order by reihenfolge").join(','),
                 QString("1,2,3,4,6,7,8,9,10,11,12,13"));
        QCOMPARE(f.Aktuell(), QString("13/13"));
    }

    // Deleting: only inserted games, after a yes; the list then stands on its first game;
    // numbers, cards and 4 m rows stay.
    void spielLoeschen_data()
    {
        QTest::addColumn<bool>("liga");
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QStringList>("dialog");
        QTest::addColumn<bool>("geloescht");
        // The question's caption joins number and teams with two spaces and " - ". The refusal
        // captions below use "Meldung: 5_" and a bare "-".
        const QStringList frage{"Spiel Löschen   ---   5  Gültstein U17 - Kayh U17",
                                "Wollen Sie das ausgewählte Spiel wirklich löschen?"};
        QTest::newRow("eingefügt, Ja") << false << "e" << "&Ja" << frage << true;
        QTest::newRow("eingefügt, Nein") << false << "e" << "&Nein" << frage << false;
        // Closing the box by its close field counts as no, just like &Nein.
        QTest::newRow("eingefügt, Schliessfeld") << false << "e" << "<Schliessen>" << frage << false;
        QTest::newRow("angesetzt") << false << "r" << "Abbrechen"
                                   << QStringList{"Spiel Löschen   ---   Meldung: 5_Gültstein U17-Kayh U17",
                                                  "Dieses Spiel kann NICHT gelöscht werden!"}
                                   << false;
        // A league match day refuses inserting and changing, yet an inserted game in it can still
        // be deleted.
        QTest::newRow("Liga, eingefügt") << true << "e" << "&Ja"
                                         << QStringList{"Spiel Löschen   ---   5  Lützelbach - Großweier",
                                                        "Wollen Sie das ausgewählte Spiel wirklich löschen?"}
                                         << true;
        QTest::newRow("Liga, angesetzt") << true << "r" << "Abbrechen"
                                         << QStringList{"Spiel Löschen   ---   Meldung: 5_Lützelbach-Großweier",
                                                        "Dieses Spiel kann NICHT gelöscht werden!"}
                                         << false;
    }
    void spielLoeschen()
    {
        QFETCH(bool, liga);
        QFETCH(QString, art);
        QFETCH(QString, antwort);
        QFETCH(QStringList, dialog);
        QFETCH(bool, geloescht);
        TUmgebung u(liga ? Spieltag::Liga : Spieltag::Turnier);
        QVERIFY(u.Ok());
        // A card and a 4 m row are attached to game 5 before the window starts. The checks at the
        // end show that deleting the game leaves both in place.
        u.Sql({"update spiele set art = '" + art + "' where spiel_id = '5'",
               "insert into kartevergeben (spiel_id, person_id, gelb) values ('5', '1', '1')",
               "insert into viermeter (spiel_id, reihenfolge, art) values ('5', 1, 'v')"});
        const QString karten = u.Wert("select count(*) from kartevergeben where spiel_id = '5'");
        TFenster f;
        f.Starten(u);
        f.Waehlen("5");
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, antwort);
        f.SpielLoeschen1->trigger();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE((QStringList{protokoll[0].Caption, protokoll[0].Text}), dialog);
        QCOMPARE(u.Spiel("5", "spiel_id") == "<kein Spiel>", geloescht);
        // After a deletion the list stands on game 1 ("1/1") instead of a neighbour. A refusal or
        // a no leaves it on "5/5".
        QCOMPARE(f.Aktuell(), geloescht ? QString("1/1") : QString("5/5"));
        // The sample league has 10 games, the tournament fixture 12.
        const int anzahl = liga ? 10 : 12;
        QCOMPARE(f.DBGridSpiele->model()->rowCount(), geloescht ? anzahl - 1 : anzahl);
        // The game numbered 6 still exists with that number, so deleting game 5 renumbers nothing.
        QCOMPARE(u.Wert("select count(*) from spiele where reihenfolge = 6"), QString("1"));
        QCOMPARE(u.Wert("select count(*) from kartevergeben where spiel_id = '5'"), karten);
        QCOMPARE(u.Wert("select count(*) from viermeter where spiel_id = '5'"), QString("1"));
    }

    // Changing an inserted game: the dialog opens on the game's own teams and name;
    // without a choice they stay as stored; a choice is taken by key.
    void aendern_data()
    {
        QTest::addColumn<QString>("team1");
        QTest::addColumn<int>("wahl1");
        QTest::addColumn<int>("wahl2");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vorwahl");
        QTest::addColumn<QString>("danach");
        QTest::newRow("ohne Wahl")
            << "1" << -1 << -1 << "Vorrunde 7" << "Herrenberg U17/Gärtringen U17"
            << "7|e|N|1|1|Herrenberg U17|1|Herrenberg|Gärtringen U17|3|Gärtringen|Vorrunde 7";
        QTest::newRow("neue Teams und Name")
            << "1" << 3 << 12 << "  Halbfinale " << "Herrenberg U17/Gärtringen U17"
            << "7|e|N|1|1|Kayh U17|10|Kayh U17|Gärtringen U17|50|Gärtringen U17|Halbfinale";
        QTest::newRow("eigenes Team nicht in der Liste")
            << "-1" << -1 << 1 << "Vorrunde 7" << "/Gärtringen U17"
            << "7|e|N|1|1|Herrenberg U17|-1|Herrenberg|Jettingen U17|8|Jettingen U17|Vorrunde 7";
    }
    void aendern()
    {
        QFETCH(QString, team1);
        QFETCH(int, wahl1);
        QFETCH(int, wahl2);
        QFETCH(QString, name);
        QFETCH(QString, vorwahl);
        QFETCH(QString, danach);
        TUmgebung u;
        QVERIFY(u.Ok());
        // A team1 value of -1 points game 7's first team at an id the list does not hold. Team 50
        // repeats the name of team 3, so only its key can tell the two apart.
        u.Sql({"update spiele set art = 'e', mannschaft1_id = '" + team1 + "' where spiel_id = '7'",
               "insert into mannschaften (mannschaften_id, name, gesetzt, wettbewerb_id, vereine_id) "
               "values ('50', 'Gärtringen U17', '13', '1', '3')"});
        TFenster f;
        f.Starten(u);
        f.Waehlen("7");
        QString caption, gezeigt, teams;
        Testhilfe::ImDialog<TFormSpielBearbeiten>([&](TFormSpielBearbeiten* d) {
            caption = d->windowTitle();
            gezeigt = d->ESpielname->text();
            teams = d->DBLookupComboBoxMannschaft1->currentText() + "/" + d->DBLookupComboBoxMannschaft2->currentText();
            if (wahl1 >= 0)
                d->DBLookupComboBoxMannschaft1->setCurrentIndex(wahl1);
            if (wahl2 >= 0)
                d->DBLookupComboBoxMannschaft2->setCurrentIndex(wahl2);
            // The name is set in every row, and "  Halbfinale " is stored trimmed.
            d->ESpielname->setText(name);
            d->BitBtnOK->click();
        });
        f.SpielAendern1->trigger();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(caption, QString("Spiel Ändern"));
        QCOMPARE(gezeigt, QString("Vorrunde 7"));
        QCOMPARE(teams, vorwahl);
        // In "ohne Wahl" the stored display names "Herrenberg" and "Gärtringen" survive. A choice,
        // as in "neue Teams und Name", stores id 50 and replaces the display name with the team's
        // name.
        QCOMPARE(u.Spiel("7", SpielSpalten), danach);
        QCOMPARE(f.Aktuell(), QString("7/7"));
    }

    // Refusals: a league takes no inserted games and changes none (tested first), a
    // scheduled game is neither changed nor deleted. Nothing is written.
    void verweigert_data()
    {
        // The row "Liga, Ändern, eingefügt" uses an inserted game and still gets the league
        // message, so the league check comes before the kind check.
        QTest::addColumn<bool>("liga");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("Liga, Einfügen") << true << "einfuegen" << "r" << "Spiel Einfügen   ---   Meldung"
                                        << "Bei einem Liga-Spieltag können keine Spiele eingefügt werden!";
        QTest::newRow("Liga, Ändern, angesetzt") << true << "aendern" << "r" << "Spiel Ändern   ---   Meldung"
                                                 << "Bei einem Liga-Spieltag können keine Spiele geändert werden!";
        QTest::newRow("Liga, Ändern, eingefügt") << true << "aendern" << "e" << "Spiel Ändern   ---   Meldung"
                                                 << "Bei einem Liga-Spieltag können keine Spiele geändert werden!";
        QTest::newRow("Turnier, Ändern, angesetzt")
            << false << "aendern" << "r" << "Spiel Ändern   ---   Meldung: 2_Gärtringen U17-Ehningen U17"
            << "Dieses Spiel kann NICHT geändert werden!";
        QTest::newRow("Turnier, Löschen, angesetzt")
            << false << "loeschen" << "r" << "Spiel Löschen   ---   Meldung: 2_Gärtringen U17-Ehningen U17"
            << "Dieses Spiel kann NICHT gelöscht werden!";
    }
    void verweigert()
    {
        QFETCH(bool, liga);
        QFETCH(QString, befehl);
        QFETCH(QString, art);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        TUmgebung u(liga ? Spieltag::Liga : Spieltag::Turnier);
        QVERIFY(u.Ok());
        // The snapshot is taken after this setup update, so only writes made by the window can
        // make the comparison fail.
        u.Sql({"update spiele set art = '" + art + "' where spiel_id = '2'"});
        const QStringList vorher = Alles(u);
        TFenster f;
        f.Starten(u);
        f.Waehlen("2");
        QList<Testhilfe::Dialog> protokoll;
        // Exactly one message is expected, and Abbrechen is its only button used here.
        Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        (befehl == "einfuegen" ? f.SpielEinfuegen1 : befehl == "aendern" ? f.SpielAendern1 : f.SpielLoeschen1)
            ->trigger();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Klasse, QString("TFormFehler"));
        QCOMPARE(protokoll[0].Caption, caption);
        QCOMPARE(protokoll[0].Text, text);
        QCOMPARE(Alles(u), vorher);
        QCOMPARE(f.Aktuell(), QString("2/2"));
    }

    // Resetting a result of a scheduled league game: unplayed, no scores, referees, end,
    // kick-off or remark, both teams present; its cards go, its 4 m rows and the other
    // games' cards stay.
    void ergebnisLoeschen_data()
    {
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<bool>("geloescht");
        QTest::newRow("Ja") << "&Ja" << true;
        QTest::newRow("Nein") << "&Nein" << false;
        // The box closed with the Escape key counts as no.
        QTest::newRow("Esc") << "<Esc>" << false;
    }
    void ergebnisLoeschen()
    {
        QFETCH(QString, antwort);
        QFETCH(bool, geloescht);
        TUmgebung u(Spieltag::Liga);
        QVERIFY(u.Ok());
        // Referee, remark and absence flag are preset so that a reset visibly clears them. Game
        // 2's card and game 1's 4 m row are controls that must survive.
        u.Sql({"update spiele set chief_id = '14', spielleiter = 'Kößler', bemerkung = 'gut', "
               "nichtanwesend1 = '1' where spiel_id = '1'",
               "insert into kartevergeben (spiel_id, person_id, gelb) values ('1', '1', '1')",
               "insert into kartevergeben (spiel_id, person_id, gelb) values ('1', '3', '0')",
               "insert into kartevergeben (spiel_id, person_id, gelb) values ('2', '5', '1')",
               "insert into viermeter (spiel_id, reihenfolge, art) values ('1', 1, 't')"});
        const QString spalten = QStringLiteral(
            "tore1, tore2, halbzeittore1, halbzeittore2, gespielt, spielleiter_id, spielleiter2_id, chief_id, "
            "spielende, spielleiter, anspiel, bemerkung, nichtanwesend1, nichtanwesend2, reihenfolge, mannschaft1, "
            "mannschaft2, art, spielname, spieltag2");
        const QString vorher = u.Spiel("1", spalten);
        TFenster f;
        // Mode "1" is set so that a confirmed reset has to post.
        f.Starten(u, "1");
        f.Waehlen("1");
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, antwort);
        f.ErgebnisLoeschen1->trigger();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, QString("Ergebnis Löschen   ---   1  Möhringen 1 - Ehrenberg"));
        QCOMPARE(protokoll[0].Text, QString("Wollen Sie das ausgewählte Spielergebnis wirklich löschen?"));
        // After a reset, tore1 and tore2 read as empty strings while the half-time scores and
        // referee columns are <null>. Both absence flags read 0, so nichtanwesend1 drops from 1.
        // Number, teams, kind, name and spieltag2 stay as before.
        QCOMPARE(u.Spiel("1", spalten),
                 geloescht ? "||<null>|<null>|N|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|1|Möhringen 1|"
                             "Ehrenberg|r|Spiel 1|1"
                           : vorher);
        QCOMPARE(u.Wert("select count(*) from kartevergeben where spiel_id = '1'"), geloescht ? "0" : "2");
        QCOMPARE(u.Wert("select count(*) from kartevergeben where spiel_id = '2'"), QString("1"));
        QCOMPARE(u.Wert("select count(*) from viermeter where spiel_id = '1'"), QString("1"));
        QCOMPARE(f.Aktuell(), QString("1/1"));
        // Grid row 0 shows the scores 4 and 3 before the reset and empty cells after it.
        QCOMPARE(f.Zeile(0), geloescht ? QString("1|Möhringen 1|Ehrenberg|||Spiel 1")
                                       : QString("1|Möhringen 1|Ehrenberg|4|3|Spiel 1"));
        // A confirmed reset posts competition "1" once; no and Esc post nothing.
        QCOMPARE(f.LivePosts, geloescht ? QStringList{"1"} : QStringList());
    }

    // The cards and the result go together or not at all.
    void ergebnisLoeschenGanzOderGarNicht()
    {
        TUmgebung u;
        QVERIFY(u.Ok());
        TFenster f;
        f.Starten(u, "2");
        // The exception and trigger are created after Starten, so start-up is unaffected. From
        // then on every update of spiele fails with "Spiel gesperrt".
        u.Sql({"create exception gesperrt 'Spiel gesperrt'",
               "create trigger sperre for spiele active before update position 0 as begin exception gesperrt; end"});
        f.Waehlen("2");
        Testhilfe::DialogBeantworten(nullptr, "&Ja");
        f.ErgebnisLoeschen1->trigger();
        // The failure surfaces exactly once through the monitoring.
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY2(m_fehler[0].contains("Spiel gesperrt"), qPrintable(m_fehler[0]));
        // Game 2's three cards are still there although the card deletion was reached before the
        // blocked result update, so both must be undone together.
        QCOMPARE(u.Wert("select count(*) from kartevergeben where spiel_id = '2'"), QString("3"));
        QCOMPARE(u.Spiel("2", "tore1, tore2, gespielt"), QString("1|4|J"));
        QCOMPARE(f.LivePosts, QStringList());
    }

    // Result entry from the grid: after OK the list shows the stored result and stands on
    // the game it was opened on; Abbrechen leaves the list as shown, also when the dialog
    // stored a game on the way. Only OK and a reset post, and only in modes "1" and "2".
    void ergebnisEintragen_data()
    {
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QString>("weg"); // OK, Abbrechen, or weiter (store by arrow, then Abbrechen)
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<int>("posts");
        // Row index 3 of the grid is game 4. These are its cells with the entered 2:1 and with the
        // empty scores before entry.
        const QString neu = QStringLiteral("4|Mötzingen U17|Jettingen U17|2|1|Vorrunde 4");
        const QString alt = QStringLiteral("4|Mötzingen U17|Jettingen U17|||Vorrunde 4");
        QTest::newRow("Modus 0, OK") << "0" << "OK" << neu << 0;
        QTest::newRow("Modus 1, OK") << "1" << "OK" << neu << 1;
        QTest::newRow("Modus 2, OK") << "2" << "OK" << neu << 1;
        QTest::newRow("Modus 2, Abbrechen") << "2" << "Abbrechen" << alt << 0;
        // Worked trace: SBDown stores 2|1|J in the database, but after Abbrechen grid row 3 still
        // shows the empty scores of alt.
        QTest::newRow("Modus 2, weiter, Abbrechen") << "2" << "weiter" << alt << 0;
        // An empty upload mode behaves like "0" and posts nothing.
        QTest::newRow("ohne Modus, OK") << "" << "OK" << neu << 0;
    }
    void ergebnisEintragen()
    {
        QFETCH(QString, modus);
        QFETCH(QString, weg);
        QFETCH(QString, zeile);
        QFETCH(int, posts);
        TUmgebung u;
        QVERIFY(u.Ok());
        TFenster f;
        f.Starten(u, modus);
        f.Waehlen("4");
        QString caption;
        Testhilfe::ImDialog<TFormErgebnisse>([&](TFormErgebnisse* d) {
            caption = d->windowTitle();
            d->EGesamt1->setText("2");
            d->EGesamt2->setText("1");
            if (weg == "weiter")
                d->SBDown->click();
            (weg == "OK" ? d->BitBtnOK : d->BitBtnAbbrechen)->click();
        });
        f.ErgebnisEintragen1->trigger();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(caption, QString("Ergebnisse   Spiel Nr.:   4"));
        QCOMPARE(f.Zeile(3), zeile);
        QCOMPARE(f.Aktuell(), QString("4/4"));
        QCOMPARE(u.Spiel("4", "tore1, tore2, gespielt"), weg == "Abbrechen" ? QString("||N") : QString("2|1|J"));
        // QStringList(posts, "1") builds posts copies of "1": one for modes "1" and "2" after OK,
        // none otherwise.
        QCOMPARE(f.LivePosts, QStringList(posts, "1"));
    }

    // The whole way to a receiver: upload modes "0", "1" and "2" give 0, 1 and 1 posts of
    // the live document, with the changed result in it.
    void livePostAmEmpfaenger_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<int>("posts");
        QTest::addColumn<QString>("tore");
        // Two commands times three modes give six rows, such as "Löschen, Modus 2". After a reset,
        // game 2's Tore1 element is expected empty.
        for (const char* befehl : {"Eintragen", "Löschen"})
            for (const auto& [modus, posts] : {std::pair{"0", 0}, {"1", 1}, {"2", 1}})
                QTest::addRow("%s, Modus %s", befehl, modus)
                    << QString::fromUtf8(befehl) << QString::fromLatin1(modus) << posts
                    << (QString::fromUtf8(befehl) == "Eintragen" ? "<Tore1>7</Tore1>" : "<Tore1></Tore1>");
    }
    void livePostAmEmpfaenger()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, modus);
        QFETCH(int, posts);
        QFETCH(QString, tore);
        Testhilfe::TestServer empfaenger;
        QVERIFY(empfaenger.Ok());
        // The reachability check is made to answer true, so a missing network cannot suppress the
        // post to the local test server.
        TLivePost::Programm().SetzeErreichbar([] { return true; });
        TUmgebung u;
        QVERIFY(u.Ok());
        // The live document goes to the test server's path "/live", which a[.Pfad] is later
        // compared against.
        u.Sql({"update tarvelspiel set apilink = '" + empfaenger.Url("/live") + "'"});
        TFenster f;
        f.EchterPost = true;
        f.Starten(u, modus);
        f.Waehlen("2");
        if (befehl == "Eintragen") {
            Testhilfe::ImDialog<TFormErgebnisse>([](TFormErgebnisse* d) {
                d->EGesamt1->setText("7");
                d->BitBtnOK->click();
            });
            f.ErgebnisEintragen1->trigger();
        } else {
            Testhilfe::DialogBeantworten(nullptr, "&Ja");
            f.ErgebnisLoeschen1->trigger();
        }
        // The post is awaited, for at most 5000 ms, before requests are counted. Without the wait
        // a post still on its way would be missing from the count.
        QVERIFY(TLivePost::Programm().WarteBisFrei(5000));
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(empfaenger.Anfragen().size(), posts);
        if (posts) {
            const Testhilfe::Anfrage a = empfaenger.Anfragen().at(0);
            QCOMPARE(a.Methode, QByteArray("POST"));
            QCOMPARE(a.Pfad, QByteArray("/live"));
            const QString dokument = QString::fromUtf8(a.Rumpf);
            QVERIFY2(dokument.contains("<Wettbewerbsname>Pokal der Regionen U17</Wettbewerbsname>"),
                     qPrintable(dokument));
            // Game 2 with the result as it stands after the change.
            const int spiel2 = dokument.indexOf("<Reihenfolge>2</Reihenfolge>");
            QVERIFY(spiel2 > 0);
            // The score is searched only between game 2's and game 3's Reihenfolge elements, so a
            // Tore1 value of another game cannot satisfy the check.
            QVERIFY2(dokument.indexOf(tore, spiel2) > spiel2 &&
                         dokument.indexOf(tore, spiel2) < dokument.indexOf("<Reihenfolge>3</Reihenfolge>"),
                     qPrintable(dokument));
        }
    }
};

// QTEST_MAIN creates the application and runs every private slot; each data function supplies the
// rows of the test with the same name.
QTEST_MAIN(TstSpielListeBearbeiten)
#include "tst_spiellistebearbeiten.moc"
