// The options dialog against a real database: loading, storing, the API test against the
// scripted server; and the main window's "Optionen" command with its upload label.
#include "anwendung.h"
#include "datenmodulhilfe.h"
#include "dmtarvelspiel.h"
#include "formoptionen.h"
#include "formtarvelspiel.h"
#include "stilledienste.h"
#include "testhilfe.h"
#include "testserver.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using Testhilfe::Antwort;
using Testhilfe::TestServer;

namespace {

} // namespace

// Tests the options dialog against a sample database that is opened once for all slots. Each test
// seeds the tarvelspiel table through zeileSetzen and reads it back through zeilen as
// "liveupload|apilink" strings. Each test builds its own dialog; when it must run modally,
// Testhilfe::ImDialog scripts it before exec. The API tests point the address at a local
// TestServer and capture the resulting message box with DialogBeantworten. init routes application
// errors into m_fehler and cleanup requires it to be empty, so any reported error fails the test
// that caused it.
class TstFormOptionen : public QObject {
    Q_OBJECT

    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    // Data module holding the IBDBTarvel connection used by every query here; because it lives for
    // the whole test case, each test first rewrites the tarvelspiel rows it depends on.
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    // Collects the errors the application reports during one test; cleanup fails the test unless
    // it is still empty.
    QStringList m_fehler;

    // Runs a statement that returns no rows, such as the delete in zeileSetzen.
    void sql(const QString& s)
    {
        TIBQuery q(m_dm->IBDBTarvel, s);
        q.ExecSQL();
    }
    // "liveupload|apilink" of every row.
    QStringList zeilen()
    {
        TIBQuery q(m_dm->IBDBTarvel, "select liveupload, apilink from tarvelspiel");
        q.Open();
        QStringList z;
        // Rows come in the table's own order, so tests that expect a single entry rely on
        // zeileSetzen having left at most one row; a NULL mode shows as "<null>" to keep it apart
        // from an empty mode.
        for (q.First(); !q.Eof(); q.Next())
            z << (q.IstNull("liveupload") ? "<null>" : q.Text("liveupload")) + "|" + q.Text("apilink");
        return z;
    }
    // Empties the table, then stores one row with token 'T' and the given address, unless the mode
    // is "<keine>"; "<null>" stores a NULL mode, and any other text is stored as the mode
    // unchanged.
    void zeileSetzen(const QString& modus, const QString& link)
    {
        sql("delete from tarvelspiel");
        if (modus == "<keine>")
            return;
        TIBQuery q(m_dm->IBDBTarvel, "insert into tarvelspiel (token, apilink, liveupload) values ('T', :L, :M)");
        q.ParamText("L", link);
        if (modus == "<null>")
            q.ParamNull("M");
        else
            q.ParamText("M", modus);
        q.ExecSQL();
    }

private slots:
    // Opened once rather than per test, so no test may depend on another's leftover rows;
    // zeileSetzen resets them.
    void initTestCase()
    {
        Testhilfe::DatenmodulOeffnen(m_ordner, m_dm, Testhilfe::Inhalt::Beispiel);
    }

    void cleanupTestCase() { Testhilfe::DatenmodulSchliessen(m_ordner, m_dm); }

    void init()
    {
        m_fehler.clear();
        // Installed before every test, so errors raised while a dialog loads or stores end up in
        // m_fehler.
        TAnwendung::SetzeFehlerProtokoll(&m_fehler);
    }

    void cleanup()
    {
        // Unhooked before the comparison, because a failing QCOMPARE returns at once and would
        // otherwise leave the log pointing at this member.
        TAnwendung::SetzeFehlerProtokoll(nullptr);
        QCOMPARE(m_fehler, QStringList());
    }

    void aufbau()
    {
        TFormOptionen d;
        QCOMPARE(d.windowTitle(), QString("Optionen"));
        QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(d.RGLiveUpload->title(), QString("Live Upload zu Pedalwelt-Zelk"));
        QStringList items;
        for (int i = 0; i < 3; ++i)
            items << d.RGLiveUploadItems->button(i)->text();
        // The third item has two blanks before "Tor", and the comparison demands them exactly.
        QCOMPARE(items, (QStringList{"Kein Upload", "Upload nach jedem Spiel", "Upload nach jedem  Tor"}));
        // Three columns: the items side by side.
        QCOMPARE(d.RBKeinUpload->parentWidget(), d.RGLiveUpload);
        // Widget positions are only laid out once the dialog is shown, so the x/y checks come
        // after show().
        d.show();
        QVERIFY(d.RBKeinUpload->y() == d.RBJedesTor->y() && d.RBKeinUpload->x() < d.RBJedesSpiel->x() &&
                d.RBJedesSpiel->x() < d.RBJedesTor->x());
        QCOMPARE(d.LAPILink->text(), QString("API-Link:"));
        QCOMPARE(d.LAPILink->buddy(), d.EAPILink);
        QCOMPARE(d.EAPILink->maxLength(), 250);
        // The address edit is kept out of the Tab chain.
        QVERIFY(!(d.EAPILink->focusPolicy() & Qt::TabFocus));
        QVERIFY(d.SBAPITest->autoRaise());
        QVERIFY(d.SBAPITest->text().isEmpty() && !d.SBAPITest->icon().isNull());
        QCOMPARE(d.SBAPITest->toolTip(), QString("Rest-API Test"));
        QCOMPARE(d.BitBtnOK->text(), QString("OK"));
        QCOMPARE(d.BitBtnAbbrechen->text(), QString("Abbrechen"));
        QCOMPARE(d.BitBtnHilfe->text(), QString("&Hilfe"));
        // Help does nothing.
        d.BitBtnHilfe->click();
        // Still visible after the click, so the help button neither accepts nor closes the dialog.
        QVERIFY(d.isVisible());
    }

    // Only the exact texts "0", "1" and "2" select items 0 to 2; "7", "2 " with a trailing blank,
    // an empty string, NULL and a missing row all fall back to item 0. The address shows as
    // stored, blanks included, and with no row the edit ends up empty.
    void laden_data()
    {
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("index");
        QTest::newRow("0") << "0" << "http://a.example/live" << 0;
        QTest::newRow("1") << "1" << "http://a.example/live" << 1;
        QTest::newRow("2") << "2" << " mit Blanks " << 2;
        QTest::newRow("anderer Wert") << "7" << "" << 0;
        QTest::newRow("2 mit Blank") << "2 " << "" << 0;
        QTest::newRow("leer") << "" << "x" << 0;
        QTest::newRow("NULL") << "<null>" << "x" << 0;
        QTest::newRow("keine Zeile") << "<keine>" << "" << 0;
    }
    void laden()
    {
        QFETCH(QString, modus);
        QFETCH(QString, link);
        QFETCH(int, index);
        zeileSetzen(modus, link);
        TFormOptionen d;
        // Preset to item 2 and a dummy address, so the expected values can only appear if showing
        // the dialog loads the row and overwrites both.
        d.SetItemIndex(2);
        d.EAPILink->setText("vorher");
        d.show();
        QCOMPARE(d.ItemIndex(), index);
        QCOMPARE(d.EAPILink->text(), link);
    }

    void speichern_data()
    {
        QTest::addColumn<QString>("modus");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("zeilen");
        QTest::newRow("Tor, Blanks weg") << "0" << 2 << "  http://a.example/live/  "
                                         << QStringList{"2|http://a.example/live/"};
        QTest::newRow("Spiel") << "2" << 1 << "b.example" << QStringList{"1|b.example"};
        QTest::newRow("kein Upload, leere Adresse") << "1" << 0 << "" << QStringList{"0|"};
        QTest::newRow("anderer Wert wird 0") << "7" << -1 << "x" << QStringList{"0|x"};
        QTest::newRow("keine Zeile: nichts") << "<keine>" << 2 << "x" << QStringList{};
    }
    void speichern()
    {
        QFETCH(QString, modus);
        QFETCH(int, index);
        QFETCH(QString, link);
        QFETCH(QStringList, zeilen);
        // Seeds the address "alt", so each expected row shows that the address was replaced.
        zeileSetzen(modus, "alt");
        TFormOptionen d;
        int ergebnis = -1;
        // The script runs once exec shows the dialog; index -1 leaves the loaded item untouched,
        // which is what the "7" row needs.
        Testhilfe::ImDialog<TFormOptionen>([&](TFormOptionen* o) {
            if (index >= 0)
                o->SetItemIndex(index);
            o->EAPILink->setText(link);
            o->BitBtnOK->click();
        });
        ergebnis = d.exec();
        QCOMPARE(ergebnis, TFormOptionen::mrOk);
        QCOMPARE(this->zeilen(), zeilen);
    }

    // The address edit takes what the address column takes.
    void adresseSoLangWieDieSpalte()
    {
        // Reads the declared character length of column APILINK from the system tables, so the
        // check follows the schema instead of a fixed number.
        TIBQuery q(m_dm->IBDBTarvel, "select f.rdb$character_length from rdb$relation_fields r "
                                     "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
                                     "where r.rdb$relation_name = 'TARVELSPIEL' and r.rdb$field_name = 'APILINK'");
        q.Open();
        TFormOptionen d;
        QCOMPARE(qint64(d.EAPILink->maxLength()), q.Int("rdb$character_length"));
        // Typed to the end of the column: stored whole.
        zeileSetzen("1", "");
        const QString lang = "https://live.example/" + QString(d.EAPILink->maxLength() - 21, 'a');
        Testhilfe::ImDialog<TFormOptionen>([&](TFormOptionen* o) {
            o->EAPILink->clear();
            QTest::keyClicks(o->EAPILink, lang + "zu");
            o->BitBtnOK->click();
        });
        QCOMPARE(d.exec(), TFormOptionen::mrOk);
        QCOMPARE(zeilen(), QStringList{"1|" + lang});
    }

    // An address the operator leaves as it is goes back as stored, whatever else changes:
    // no character cut, no blank taken away, NULL stays NULL; the rest of the row stays.
    void adresseUnberuehrt_data()
    {
        QTest::addColumn<QString>("link"); // "<null>": NULL
        // 21 prefix characters plus 223 'x' make 244; the next row's 229 'y' make 250, the full
        // column length.
        QTest::newRow("244 characters") << "https://live.example/" + QString(223, 'x');
        QTest::newRow("250 characters") << "https://live.example/" + QString(229, 'y');
        QTest::newRow("blanks around") << "  http://a.example/live  ";
        QTest::newRow("empty") << "";
        QTest::newRow("NULL") << "<null>";
    }
    void adresseUnberuehrt()
    {
        QFETCH(QString, link);
        sql("delete from tarvelspiel");
        // A fixed token lets the test check afterwards that OK leaves the token column untouched.
        TIBQuery einfuegen(m_dm->IBDBTarvel,
                           "insert into tarvelspiel (token, apilink, liveupload) values ('DEMO-2026', :L, '0')");
        if (link == "<null>")
            einfuegen.ParamNull("L");
        else
            einfuegen.ParamText("L", link);
        einfuegen.ExecSQL();
        TFormOptionen d;
        Testhilfe::ImDialog<TFormOptionen>([&](TFormOptionen* o) {
            // A NULL address loads as empty text.
            QCOMPARE(o->EAPILink->text(), link == "<null>" ? QString() : link);
            // Only the mode changes; the address must come back exactly as stored, so NULL stays
            // NULL instead of becoming an empty string.
            o->SetItemIndex(2);
            o->BitBtnOK->click();
        });
        QCOMPARE(d.exec(), TFormOptionen::mrOk);
        TIBQuery q(m_dm->IBDBTarvel, "select token, apilink, liveupload from tarvelspiel");
        q.Open();
        // The existing row is updated, never duplicated.
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.Text("token"), QString("DEMO-2026"));
        QCOMPARE(q.IstNull("apilink") ? QString("<null>") : q.Text("apilink"), link);
        QCOMPARE(q.Text("liveupload"), QString("2"));
    }

    // The three ways of leaving without OK: the Abbrechen button, the Escape key and the window's
    // close box.
    void abbrechen_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Abbrechen") << "knopf";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Schließfeld") << "schliessen";
    }
    void abbrechen()
    {
        QFETCH(QString, weg);
        zeileSetzen("1", "http://alt.example");
        TFormOptionen d;
        Testhilfe::ImDialog<TFormOptionen>([&](TFormOptionen* o) {
            o->SetItemIndex(2);
            o->EAPILink->setText("http://neu.example");
            if (weg == "knopf") {
                o->BitBtnAbbrechen->click();
            } else if (weg == "esc") {
                QTest::keyClick(o, Qt::Key_Escape);
            } else {
                // close() goes through the same close path as the title bar's close box.
                o->close();
            }
        });
        // Each route ends with mrCancel and leaves the seeded row unchanged despite the edits.
        QCOMPARE(d.exec(), TFormOptionen::mrCancel);
        QCOMPARE(zeilen(), QStringList{"1|http://alt.example"});
    }

    // The test asks the typed address, neither stored nor trimmed; the answer's code and
    // text appear in the standard message box; Cancel afterwards stores nothing.
    void apiTest()
    {
        // The server answers the first request with 201. The box shows the code and the standard
        // reason phrase "Created", two blanks apart, not the body "angelegt".
        TestServer s;
        s.Antworten({Antwort::Mit(201, "angelegt")});
        zeileSetzen("2", "http://alt.example");
        TFormOptionen d;
        d.show();
        d.EAPILink->setText(s.Url("/api/v1"));
        QList<Testhilfe::Dialog> dialoge;
        // Registered before the click, so the message box opened by the test is recorded and
        // answered with OK instead of blocking.
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        d.SBAPITest->click();
        QCOMPARE(dialoge.size(), 1);
        QCOMPARE(dialoge[0].Klasse, QString("QMessageBox"));
        QCOMPARE(dialoge[0].Text, QString("201  Created"));
        QCOMPARE(s.Anfragen().size(), 1);
        // The test sends HEAD, with no Content-Type, to the path that was typed, not to the stored
        // address.
        QCOMPARE(s.Anfragen().at(0).Methode, QByteArray("HEAD"));
        QCOMPARE(s.Anfragen().at(0).Pfad, QByteArray("/api/v1"));
        QCOMPARE(s.Anfragen().at(0).Kopfwert("Content-Type"), QByteArray());
        QVERIFY(d.isVisible());
        // Any busy cursor set for the request has been removed again once the click returns.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        d.BitBtnAbbrechen->click();
        QCOMPARE(zeilen(), QStringList{"2|http://alt.example"});
    }

    // Blanks around the address go to the test as typed; OK stores the address without them.
    void apiTestMitBlanks()
    {
        TestServer s;
        zeileSetzen("0", "");
        TFormOptionen d;
        // Connect 300 ms and read 400 ms keep a stuck request from holding up the test.
        d.TestZeiten = {300, 400, {}};
        d.show();
        const QString mitBlanks = "  " + s.Url("/x") + "  ";
        d.EAPILink->setText(mitBlanks);
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        d.SBAPITest->click();
        QCOMPARE(dialoge.size(), 1);
        // Such an address is no valid one: the failure's message, no request.
        QVERIFY2(dialoge[0].Text.contains("URL"), qPrintable(dialoge[0].Text));
        QCOMPARE(s.Anfragen().size(), 0);
        QCOMPARE(d.EAPILink->text(), mitBlanks);
        d.BitBtnOK->click();
        // OK stores the trimmed address, although the test above sent it untrimmed.
        QCOMPARE(zeilen(), QStringList{"0|" + s.Url("/x")});
    }

    // A server that accepts and never answers is given up once the answer's time has
    // passed: with short test times, and with the dialog's own time-outs 5000 ms after the
    // connection stood (connecting here takes no time), not after the connection's 3000 ms
    // and the answer's 5000 ms together.
    void apiTestOhneAntwort_data()
    {
        QTest::addColumn<bool>("eigeneZeiten"); // the dialog's own time-outs, else short test times
        QTest::addColumn<int>("mindestensMs");
        QTest::addColumn<int>("unterMs");
        // With 300/400 ms the request must give up within 1500 ms. With the dialog's own 3000/5000
        // ms it must take at least 4950 but under 6500 ms: roughly the 5000 ms read time, well
        // short of 3000 + 5000 = 8000.
        QTest::newRow("kurze Zeiten") << false << 0 << 1500;
        QTest::newRow("eigene Zeiten") << true << 4950 << 6500;
    }
    void apiTestOhneAntwort()
    {
        QFETCH(bool, eigeneZeiten);
        QFETCH(int, mindestensMs);
        QFETCH(int, unterMs);
        TestServer s;
        // The silent answer makes the server accept the connection and never reply, so only the
        // read time-out can end the request.
        s.StandardAntwort(Antwort::Stille());
        TFormOptionen d;
        if (eigeneZeiten) {
            QCOMPARE(d.TestZeiten.VerbindenMs, 3000);
            QCOMPARE(d.TestZeiten.LesenMs, 5000);
        } else {
            d.TestZeiten = {300, 400, {}};
        }
        d.show();
        d.EAPILink->setText(s.Url("/"));
        QList<Testhilfe::Dialog> dialoge;
        Testhilfe::DialogBeantworten(&dialoge, "OK");
        QElapsedTimer t;
        t.start();
        d.SBAPITest->click();
        // The click returns only after the request has ended and its box was answered, so the
        // elapsed time covers the whole attempt.
        const qint64 dauer = t.elapsed();
        QVERIFY2(dauer >= mindestensMs && dauer < unterMs, qPrintable(QString::number(dauer)));
        QCOMPARE(dialoge.size(), 1);
        // Leaving off the first letter matches both "timed out" and "Timed out".
        QVERIFY2(dialoge[0].Text.contains("imed out"), qPrintable(dialoge[0].Text));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Unlike the blank-address case, the request did reach the server.
        QCOMPARE(s.Anfragen().size(), 1);
    }

    // --- The main window's command ---

    void hauptfenster_data()
    {
        QTest::addColumn<QString>("zeile");     // the stored mode before, or "<keine>"
        QTest::addColumn<int>("index");         // chosen item; -1: Cancel
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("farbe");
        // vorher is a colour no code sets, so the Cancel row proves the label was not repainted.
        const QColor rot(255, 0, 0), gruen(0, 128, 0), vorher(1, 2, 3);
        QTest::newRow("pro Tor") << "0" << 2 << "Upload ist aktiv pro Tor!" << gruen;
        QTest::newRow("pro Spiel") << "2" << 1 << "Upload ist aktiv pro Spiel!" << gruen;
        // Going from per game to item 0 turns the label red with the "NICHT aktiv" text.
        QTest::newRow("kein Upload") << "2" << 0 << "Upload ist NICHT aktiv!" << rot;
        QTest::newRow("Abbrechen lässt das Schild") << "0" << -1 << "vorher" << vorher;
        // Nothing could be stored: the label says what is stored, not what was chosen.
        QTest::newRow("ohne Zeile") << "<keine>" << 2 << "Upload ist NICHT aktiv!" << rot;
    }
    void hauptfenster()
    {
        QFETCH(QString, zeile);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QColor, farbe);
        zeileSetzen(zeile, "http://a.example");
        // Builds the main window with silent start services and its database components, then
        // opens the competition query so the command has a current competition to pass to the
        // dialog.
        TFormTarvelSpiel haupt(StilleStartDienste());
        haupt.DatenbankKomponentenAnlegen();
        haupt.IBQWettbewerb->Open();
        // Marks the label with the text "vorher" and the colour (1, 2, 3), so the test can tell
        // whether the command rewrote it.
        QPalette p = haupt.LUploadAnzeige->palette();
        p.setColor(QPalette::WindowText, QColor(1, 2, 3));
        haupt.LUploadAnzeige->setPalette(p);
        haupt.LUploadAnzeige->setText("vorher");
        QString wettbewerb;
        bool geoeffnet = false;
        Testhilfe::ImDialog<TFormOptionen>([&](TFormOptionen* o) {
            geoeffnet = true;
            // Read inside the dialog: the window hands over the current competition's key, "1" in
            // the sample data.
            wettbewerb = o->Wettbewerb;
            if (index < 0) {
                o->BitBtnAbbrechen->click();
                return;
            }
            o->SetItemIndex(index);
            o->BitBtnOK->click();
        });
        QCOMPARE(haupt.Optionen1->text(), QString("Optionen"));
        // The trigger runs the scripted dialog modally and returns only after it has closed.
        haupt.Optionen1->trigger();
        QVERIFY(geoeffnet);
        QCOMPARE(wettbewerb, QString("1"));
        QCOMPARE(haupt.LUploadAnzeige->text(), text);
        QCOMPARE(haupt.LUploadAnzeige->palette().color(QPalette::WindowText), farbe);
        // No modal dialog is left open afterwards.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(TstFormOptionen)
#include "tst_formoptionen.moc"
