// The main window's commands on the match day's data: "Daten Löschen", "Bemerkungen",
// "Spielleiter &Einfügen", "Spielleiter &Löschen", "Fernwartung" and "&Beenden", each
// from its menu entry, against a new sample database per test.
#include "anwendung.h"
#include "dialoghilfe.h"
#include "dmtarvelspiel.h"
#include "formbemerkungen.h"
#include "formperson.h"
#include "formtarvelspiel.h"
#include "plattform.h"
#include "stilledienste.h"
#include "testhilfe.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using Testhilfe::TAntworter;
using Testhilfe::Inhalt;
using Testhilfe::TestOrdner;

namespace {

// The match day's tables.
const QStringList Geleert{"wettbewerb_spielleiter", "tarvelspiel_spielleiter", "spiele", "spieltage",
                          "mannschaften", "wettbewerb", "spielleiter_spieltage", "vereine", "tarvelspiel",
                          "mannschaft_person", "person"};

// Expected dialog texts in the " | " form that TAntworter::Texte() yields. On yes, datenLoeschen
// sees Frage and then Erfolg, in that order. The declined and refused cases see only Frage.
const QString Erfolg = QStringLiteral("Löschen   ---   Meldung | Daten wurden erfolgreich gelöscht!");
const QString Frage = QStringLiteral("Daten Löschen | Wollen Sie die Daten wirklich löschen?");

} // namespace

// Every test slot runs between init and cleanup. So each test gets a new sample folder, data
// module and main window, and tests cannot leak rows into one another.
class TstHauptfensterbefehle : public QObject {
    Q_OBJECT

    std::unique_ptr<TestOrdner> m_ordner;
    // While a test runs, the data module is also published through the global DMTarvelSpiel. That
    // pointer is set in init and reset to null in cleanup, right after the module is destroyed.
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    std::unique_ptr<TFormTarvelSpiel> m_form;
    // Collects the error messages that TAnwendung reports while SetzeFehlerProtokoll points here.
    // Tests assert that it stays empty, or that it holds exactly one message.
    QStringList m_fehler;

    // Each value without its padding.
    QStringList werte(const QString& sql)
    {
        // Trimming lets comparisons such as "Zeile 1\nZeile 2" or the wettbewerb_id lists ignore
        // any trailing blanks the database returns.
        QStringList w = Testhilfe::Werte(m_dm->IBDBTarvel, sql);
        for (QString& wert : w)
            wert = wert.trimmed();
        return w;
    }
    // Runs a statement directly on the connection, not through the form. It is used to add rows,
    // change settings and add an exception and trigger before the form acts.
    void sql(const QString& anweisung)
    {
        TIBQuery q(m_dm->IBDBTarvel, anweisung);
        q.ExecSQL();
    }
    // Rows of every table of the database: "name count".
    QStringList bestand() { return Testhilfe::Zeilenzahlen(m_dm->IBDBTarvel); }
    // Reads column 1 of each grid row, giving the displayed referee names in grid order, e.g.
    // "Dörr, Andreas".
    QStringList kommissaere()
    {
        QStringList l;
        QAbstractItemModel* m = m_form->DBGridKommissaere->model();
        for (int i = 0; i < m->rowCount(); ++i)
            l << m->index(i, 1).data().toString();
        return l;
    }

private slots:
    // The error log is attached first, so that anything reported during setup is caught. The
    // global DMTarvelSpiel is set before the form is built and the database opened.
    void init()
    {
        m_fehler.clear();
        TAnwendung::SetzeFehlerProtokoll(&m_fehler);
        m_ordner = std::make_unique<TestOrdner>(Inhalt::Beispiel);
        QVERIFY(m_ordner->Ok());
        m_dm = std::make_unique<TDMTarvelSpiel>();
        DMTarvelSpiel = m_dm.get();
        m_form = std::make_unique<TFormTarvelSpiel>(StilleStartDienste());
        // The connection must be open before the extra rows below can be inserted.
        m_dm->IBDBTarvel.Open();
        // Rows that the data deletion must keep: a card, a 4 m shot, display rows.
        sql("insert into kartevergeben (person_id, mannschaft_id, wettbewerb_id, spiel_id, gelb) "
            "values ('1', '1', '1', '1', '1')");
        sql("insert into viermeter (spiel_id, reihenfolge, person_id, mannschaften_id, getroffen) "
            "values ('1', 1, '1', '1', 'j')");
        sql("insert into anzeigetore (flaeche, spiel_id) values ('0', '1')");
        sql("insert into anzeige (flaeche, art, wettbewerb_id) values ('0', 'TabelleSpiel', '1')");
        sql("insert into tabellenanzeige (platz, wettbewerb_id, flaeche) values (1, '1', '0')");
        // The setting is changed before the form loads its data.
        sql("update tarvelspiel set liveupload = '0'");
        // Loaded as after the start: the live-upload question answered no.
        TAntworter antworter;
        // Only one dialog is shown while loading. With no queued answer, the test requires exactly
        // that one and the "NICHT aktiv" label.
        m_form->DatenbankKomponentenAnlegen();
        m_form->IBQWettbewerb->Open();
        // Loads the games of "1". The other tests count on the 10 grid rows this produces as the
        // unchanged state.
        m_form->HoleSpiele("1");
        QCOMPARE(antworter.Dialoge.size(), 1);
        QCOMPARE(m_form->LUploadAnzeige->text(), QString("Upload ist NICHT aktiv!"));
    }
    // Teardown runs in reverse order of init: form, data module, global pointer, folder, and
    // finally the error log.
    void cleanup()
    {
        m_form.reset();
        m_dm.reset();
        DMTarvelSpiel = nullptr;
        m_ordner.reset();
        TAnwendung::SetzeFehlerProtokoll(nullptr);
    }

    // --- "Daten Löschen" ---

    // Exactly the match day's tables are emptied; everything else keeps its rows (the
    // standings' record of changes gains the deletion's).
    void datenLoeschen()
    {
        // The expected list follows bestand()'s order line for line, so the final QCOMPARE also
        // checks table order and names.
        const QStringList vorher = bestand();
        QStringList erwartet;
        for (const QString& zeile : vorher) {
            const QString tabelle = zeile.section(' ', 0, 0);
            if (Geleert.contains(tabelle)) {
                // Guards against a test that proves nothing: a table that was already empty would
                // pass without any deletion.
                QVERIFY2(!zeile.endsWith(" 0"), qPrintable("sample without rows: " + zeile));
                erwartet << tabelle + " 0";
            } else if (tabelle == QLatin1String("tabelle_aenderungen")) {
                // the standings' record of changes: the deletion of the sample's finished
                // games is one, of its one competition
                erwartet << tabelle + " " + QString::number(zeile.section(' ', 1).toInt() + 1);
            } else {
                erwartet << zeile;
            }
        }
        // These kept tables must start with rows, so that "keeps its rows" is really tested. The
        // inserts in init supply kartevergeben, viermeter, anzeigetore, anzeige and
        // tabellenanzeige.
        for (const char* bleibt : {"austragungsorte", "kartevergeben", "viermeter", "optionen", "softwareversion",
                                   "darstellung", "anzeigetore", "anzeige", "tabellenanzeige", "disziplin", "lv",
                                   "nation", "kommissaer", "kartegrund", "kartetyp"}) {
            // Anchoring to "^name " keeps "anzeige" from matching "anzeigetore". value(0) gives an
            // empty string when nothing matches, and the check rejects that.
            const QString z = erwartet.filter(QRegularExpression(QString("^%1 ").arg(bleibt))).value(0);
            QVERIFY2(!z.isEmpty() && !z.endsWith(" 0"), bleibt);
        }
        TAntworter antworter;
        // One yes for the question. After the two dialogs, the Knoepfe check expects just "OK".
        antworter.Antworten << "&Ja";
        m_form->DatenLoeschen1->trigger();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(antworter.Texte(), (QStringList{Frage, Erfolg}));
        QCOMPARE(antworter.Knoepfe, QStringList{"OK"});
        QCOMPARE(bestand(), erwartet);
        // Lists, headline and label empty; the competition query open and empty.
        QCOMPARE(m_form->LUploadAnzeige->text(), QString());
        QCOMPARE(m_form->STWettbewerb->text(), QString());
        QCOMPARE(m_form->StDatum->text(), QString());
        QCOMPARE(m_form->StOrt->text(), QString());
        QCOMPARE(m_form->DBGridSpiele->model()->rowCount(), 0);
        QCOMPARE(m_form->DBGridKommissaere->model()->rowCount(), 0);
        QVERIFY(!m_form->BitBtnSpielen->isEnabled());
        // After the deletion the competition query is active again but holds no record.
        QVERIFY(m_form->IBQWettbewerb->Active());
        QVERIFY(m_form->IBQWettbewerb->IsEmpty());
    }

    // Any answer but yes changes nothing, not even the label.
    void datenLoeschenNein_data()
    {
        // Three ways to decline: the No button, Escape and the window's close box. Each must
        // behave as no.
        QTest::addColumn<QString>("antwort");
        QTest::newRow("Nein") << "&Nein";
        QTest::newRow("Esc") << "<Esc>";
        QTest::newRow("close box") << "<Schliessen>";
    }
    void datenLoeschenNein()
    {
        QFETCH(QString, antwort);
        const QStringList vorher = bestand();
        TAntworter antworter;
        antworter.Antworten << antwort;
        m_form->DatenLoeschen1->trigger();
        QCOMPARE(antworter.Texte(), QStringList{Frage});
        QCOMPARE(bestand(), vorher);
        QCOMPARE(m_form->LUploadAnzeige->text(), QString("Upload ist NICHT aktiv!"));
        // 10 is the game count loaded in init, so the grid was not cleared.
        QCOMPARE(m_form->DBGridSpiele->model()->rowCount(), 10);
    }

    // A delete refused part-way (first, middle, last table) leaves every table as it was.
    void datenLoeschenScheitert_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::newRow("first") << "wettbewerb_spielleiter";
        QTest::newRow("middle") << "mannschaften";
        QTest::newRow("after the program-state row") << "mannschaft_person";
        QTest::newRow("last") << "person";
    }
    // A before-delete trigger that raises the exception makes the delete of the chosen table fail.
    // Because bestand() must equal the earlier state, deletes of tables handled earlier must be
    // undone too.
    void datenLoeschenScheitert()
    {
        QFETCH(QString, tabelle);
        // Its message is the text that the single entry in m_fehler must contain.
        sql("create exception loeschen_gesperrt 'Loeschen gesperrt'");
        sql(QString("create trigger loeschsperre for %1 active before delete position 0 as "
                    "begin exception loeschen_gesperrt; end")
                .arg(tabelle));
        const QStringList vorher = bestand();
        TAntworter antworter;
        antworter.Antworten << "&Ja";
        m_form->DatenLoeschen1->trigger();
        QCOMPARE(antworter.Texte(), QStringList{Frage});
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY2(m_fehler[0].contains("Loeschen gesperrt"), qPrintable(m_fehler[0]));
        QCOMPARE(bestand(), vorher);
        QCOMPARE(m_form->LUploadAnzeige->text(), QString("Upload ist NICHT aktiv!"));
        // The label keeps both its text and its red colour.
        QCOMPARE(m_form->LUploadAnzeige->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The stored competition is seen by the commands that follow.
        QVERIFY(m_form->IBQWettbewerb->Active());
        // The competition query still holds the sample's one competition.
        QCOMPARE(m_form->IBQWettbewerb->RecordCount(), 1);
        QCOMPARE(m_form->DBGridSpiele->model()->rowCount(), 10);
    }

    // --- "Bemerkungen" ---

    void bemerkungen()
    {
        // gesehen proves the dialog was actually shown. Without it, a command that never opened
        // the dialog would pass.
        bool gesehen = false;
        Testhilfe::ImDialog<TFormBemerkungen>([&](TFormBemerkungen* d) {
            gesehen = true;
            QCOMPARE(d->Spieltag, QString("1"));
            d->MemoBemerkungen->setPlainText("Zeile 1\nZeile 2");
            d->BitBtnOK->click();
        });
        m_form->Bemerkungen1->trigger();
        QVERIFY(gesehen);
        // The text is stored as typed, including the line break.
        QCOMPARE(werte("select bemerkungen from spieltage where spieltage_id = '1'"),
                 QStringList{"Zeile 1\nZeile 2"});
    }

    // --- "Spielleiter &Einfügen" ---

    void spielleiterEinfuegen_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QStringList>("liste");
        // With OK, "Neumann, Klaus" appears after the three sample referees. With Abbrechen, the
        // list stays as loaded.
        QTest::newRow("OK") << "OK"
                            << QStringList{"Dörr, Andreas", "Kößler, Günter", "Maier-Lüdtke, Stefan",
                                           "Neumann, Klaus"};
        QTest::newRow("Abbrechen") << "Abbrechen"
                                   << QStringList{"Dörr, Andreas", "Kößler, Günter", "Maier-Lüdtke, Stefan"};
    }
    void spielleiterEinfuegen()
    {
        QFETCH(QString, knopf);
        QFETCH(QStringList, liste);
        Testhilfe::ImDialog<TFormPerson>([&](TFormPerson* d) {
            QCOMPARE(d->Wettbew, QString("1"));
            QTest::keyClicks(d->EditName, "Neumann");
            QTest::keyClicks(d->EditVorname, "Klaus");
            (knopf == "OK" ? d->BitBtnOK : d->BitBtnAbbrechen)->click();
        });
        m_form->SpielleiterEinfuegen1->trigger();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(kommissaere(), liste);
        // The grid must come back with its controls enabled after the command.
        QVERIFY(!m_form->DBGridKommissaere->ControlsDisabled());
    }

    // --- "Spielleiter &Löschen" ---

    void spielleiterLoeschen_data()
    {
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QStringList>("zeilen");
        // Yes removes Kößler from the list and removes every row of person 11, including the one
        // for competition 7. No keeps the rows for 1 and 7.
        QTest::newRow("Ja") << "&Ja" << QStringList{"Dörr, Andreas", "Maier-Lüdtke, Stefan"} << QStringList{};
        QTest::newRow("Nein") << "&Nein"
                              << QStringList{"Dörr, Andreas", "Kößler, Günter", "Maier-Lüdtke, Stefan"}
                              << QStringList{"1", "7"};
    }
    void spielleiterLoeschen()
    {
        QFETCH(QString, antwort);
        QFETCH(QStringList, liste);
        QFETCH(QStringList, zeilen);
        // Person 11 is also on site for another competition.
        sql("insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('7', '11', '1')");
        // Row 1 is the second row, "Kößler, Günter", which the question then names.
        m_form->DBGridKommissaere->selectRow(1);
        TAntworter antworter;
        antworter.Antworten << antwort;
        m_form->SpielleiterLoeschen1->trigger();
        QCOMPARE(antworter.Texte(),
                 QStringList{"Kößler, Günter Löschen | Wollen Sie den Kommissär wirklich löschen?"});
        QCOMPARE(kommissaere(), liste);
        QCOMPARE(werte("select wettbewerb_id from tarvelspiel_spielleiter where person_id = '11' "
                       "order by wettbewerb_id"),
                 zeilen);
        // The person stays.
        QCOMPARE(werte("select vollname from person where person_id = '11'"), QStringList{"Kößler, Günter"});
        QVERIFY(!m_form->DBGridKommissaere->ControlsDisabled());
    }

    // An empty list names nobody: yes deletes nothing (not even rows without a person).
    void spielleiterLoeschenLeereListe()
    {
        // A row for competition 1 with an empty person_id, which yes must not remove.
        sql("insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '', '2')");
        {
            TAntworter antworter;
            // "-1" loads nothing and leaves the grid empty. This scoped antworter takes any dialog
            // shown while loading, so it does not count in the check below.
            m_form->HoleSpiele("-1");
        }
        QCOMPARE(m_form->DBGridKommissaere->model()->rowCount(), 0);
        const QStringList vorher = bestand();
        TAntworter antworter;
        antworter.Antworten << "&Ja";
        m_form->SpielleiterLoeschen1->trigger();
        // With nobody selected, the name part is empty, hence the leading space.
        QCOMPARE(antworter.Texte(), QStringList{" Löschen | Wollen Sie den Kommissär wirklich löschen?"});
        QCOMPARE(bestand(), vorher);
        QCOMPARE(m_fehler, QStringList());
    }

    // --- "Fernwartung" and "&Beenden" ---

    void fernwartungOhneProgramm()
    {
        TAntworter antworter;
        m_form->Fernwartung1->trigger();
        // Only a message is shown when the remote maintenance module is not found.
        QCOMPARE(antworter.Texte(), QStringList{"Fernwartung   ---   Meldung | Modul Rustdesk ist NICHT vorhanden!"});
    }

    // The window closes and with it the local connection; the database server runs on.
    void beenden()
    {
        // Triggers the same action as the menu entry.
        m_form->Beenden1->trigger();
        QVERIFY(!m_form->isVisible());
        QVERIFY(!m_dm->IBDBTarvel.Connected());
        bool ok = false;
        // A separate isql client queries the database file. ok shows that the server still serves
        // it after the window has closed.
        const QString ausgabe = Testhilfe::Isql(m_ordner->Datenbank(), "select count(*) from wettbewerb;\n", &ok);
        QVERIFY2(ok, qPrintable(ausgabe));
        // Reopened so that cleanup finds the connection in the same state as after the other
        // tests.
        m_dm->IBDBTarvel.Open();
    }
};

// Creates the application object and runs every private slot of the class as a test, with init
// before and cleanup after each one.
QTEST_MAIN(TstHauptfensterbefehle)

#include "tst_hauptfensterbefehle.moc"
