// The download window against a real exchange database on the private server: which
// rows an access code finds, the version check, every refusal and what it leaves, the
// file, the import and the program-state row.
#include "anwendung.h"
#include "datenbank.h"
#include "dmtarvelspiel.h"
#include "formdownload.h"
#include "formfehler.h"
#include "plattform.h"
#include "testhilfe.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using Testhilfe::Inhalt;
using Testhilfe::Sql;
using Testhilfe::TestOrdner;
using Testhilfe::Werte;

namespace {

// A name in the reserved .invalid top-level domain never resolves.
const QString Unerreichbar = QStringLiteral("name.die.es.nicht.gibt.invalid");
const QString MeldungTarvelSpiel = QStringLiteral("TarvelSpiel   ---   Meldung");
const QString CodeLeer = QStringLiteral("Code darf NICHT leer sein!!!");
const QString KeinNetz = QStringLiteral("Keine Internetverbindung vorhanden!!!");
// This caption differs from MeldungTarvelSpiel only in letter case, so the tests can tell the
// version refusal from the others by its caption.
const QString MeldungVersion = QStringLiteral("Tarvelspiel   ---   Meldung");
const QString VersionFalsch =
    QStringLiteral("Die Version des Programms passt NICHT, bitte downloaden Sie zuerst Tarvel-Spiel neu!");
const QString MeldungDownload = QStringLiteral("Download   ---   Meldung");
const QString NichtEindeutig = QStringLiteral(
    "Der eingegebene Code ist NICHT eindeutig oder Gültigkeit ist abgelaufen, kein Download möglich!");
const QString NichtDurchgefuehrt = QStringLiteral("Download konnte NICHT durchgeführt werden!!!");

// The version of this build as major.minor.release with one part changed by `um`.
QString VersionGeaendert(int teil, int um)
{
    // For example, a version "2.4.1" gives "3.4.1" for (0, 1) and "2.3.1" for (1, -1).
    QStringList teile = QStringLiteral(TARVEL_VERSION_KURZ).split('.');
    teile[teil] = QString::number(teile[teil].toInt() + um);
    return teile.join('.');
}

} // namespace

class TstFormDownload : public QObject {
    Q_OBJECT

    std::unique_ptr<TestOrdner> m_ordner;
    // Path of the exchange database file that the test creates in its own folder.
    QString m_extern;
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    QStringList m_fehler;
    std::unique_ptr<Testhilfe::TWaechter> m_waechter;

    // download.xml in the test's program folder, which is the file the tests check.
    QString Datei() const { return m_ordner->Pfad() + "download.xml"; }

    void Netz(bool erreichbar)
    {
        // Loopback answers the reachability check. The .invalid name makes it fail, and
        // vorpruefung expects KeinNetz for that case.
        qputenv("TARVEL_PING_HOST", erreichbar ? "127.0.0.1" : Unerreichbar.toLatin1());
    }

    // One download attempt with this code; the message it shows is answered with its button.
    QList<Testhilfe::Dialog> Versuch(TFormDownload& f, const QString& code, bool meldung = true)
    {
        QList<Testhilfe::Dialog> protokoll;
        f.EToken->setText(code);
        if (meldung)
            Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        f.BitBtnDownLoadClick();
        return protokoll;
    }

    // Publishes a row with a file under a code, through a connection of the test's own.
    void Veroeffentlichen(const QString& code, const QString& name, const QByteArray& datei, const QString& apilink)
    {
        // A named connection of its own, so publishing does not touch the data module's
        // connections.
        TIBDatabase db(QStringLiteral("Veroeffentlichung"));
        LokalAnmelden(db, LokaleDatenbankAdresse(Testhilfe::Programmordner(), m_extern));
        db.Open();
        // art is fixed to 'Spieltag', the only kind auswahl shows as found.
        TIBQuery q(db, QStringLiteral("insert into wettbewerbextern (wettbewerbsname, token, art, xmldatei, apilink) "
                                      "values (:Name, :Token, 'Spieltag', :Datei, :Apilink)"));
        q.ParamText(QStringLiteral("Name"), name);
        q.ParamText(QStringLiteral("Token"), code);
        q.ParamBlob(QStringLiteral("Datei"), datei);
        q.ParamText(QStringLiteral("Apilink"), apilink);
        q.ExecSQL();
        db.Close();
    }

    static QByteArray Beispiel()
    {
        QFile f(Testhilfe::Quellordner() + "/db/beispiel-spieltag.xml");
        // If the sample cannot be read, the result is empty, and the download tests fail on the
        // file content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Counts program-state rows in the test folder's database; value(0).toInt() gives 0 when no
    // row comes back.
    int TarvelSpielZeilen() { return Werte(m_ordner->Datenbank(), "select count(*) from tarvelspiel").value(0).toInt(); }

private slots:
    void initTestCase()
    {
        m_ordner = std::make_unique<TestOrdner>(Inhalt::Leer);
        QVERIFY(m_ordner->Ok());
        m_extern = m_ordner->Pfad() + "extern.gdb";
        QVERIFY(Testhilfe::DatenbankAnlegen(m_extern, Inhalt::Extern));
        // The exchange server is localhost on the port of the private server; the database file
        // follows in TARVEL_EXTERN_DATEI.
        qputenv("TARVEL_EXTERN_SERVER",
                QStringLiteral("localhost/%1").arg(PrivaterServerPort(Testhilfe::Programmordner())).toLatin1());
        qputenv("TARVEL_EXTERN_DATEI", m_extern.toUtf8());
    }

    void cleanupTestCase()
    {
        m_ordner.reset();
    }

    void init()
    {
        Testhilfe::UeberwachungBeginnen(m_fehler, m_waechter);
        Netz(true);
        // Set again because plattformFehler points it at a file that does not exist.
        qputenv("TARVEL_EXTERN_DATEI", m_extern.toUtf8());
        // Exactly one softwareversion row for 'tarvelspiel' whose datenbank column holds this
        // build's short version. The version rows change only that column and the application.
        Sql(m_extern, QStringLiteral("delete from wettbewerbextern;\ndelete from softwareversion;\n"
                                     "insert into softwareversion (application, version, datenbank) "
                                     "values ('tarvelspiel', '1.0.0.0', '" TARVEL_VERSION_KURZ "');"));
        Plattform::SetzeProgrammOrdner(m_ordner->Pfad());
        // Each test starts with no program-state row and no old download.xml.
        Sql(m_ordner->Datenbank(), "delete from tarvelspiel;");
        QFile::remove(Datei());
        m_dm = std::make_unique<TDMTarvelSpiel>();
        // The form finds the data module through this global, so it is set before any
        // TFormDownload is created.
        DMTarvelSpiel = m_dm.get();
    }

    void cleanup()
    {
        m_dm.reset();
        // The global is cleared with the module, so nothing keeps a pointer to a destroyed module.
        DMTarvelSpiel = nullptr;
        Testhilfe::UeberwachungBeenden(m_waechter);
    }

    // --- The window ---

    void aufbau()
    {
        TFormDownload f;
        QCOMPARE(f.windowTitle(), QString("Download Daten"));
        QCOMPARE(f.LToken->text(), QString("Code:"));
        QCOMPARE(f.LToken->buddy(), f.EToken);
        QVERIFY(f.EToken->text().isEmpty());
        QCOMPARE(f.EToken->maxLength(), 40);
        QVERIFY(!(f.EToken->focusPolicy() & Qt::TabFocus));
        QCOMPARE(f.BitBtnDownLoad->text(), QString("&Download"));
        QVERIFY(f.BitBtnDownLoad->isDefault());
        QCOMPARE(f.BitBtnAbbrechen->text(), QString("&Abbrechen"));
        // Creating the window does not connect to the exchange.
        QVERIFY(!m_dm->IBDBExtern.Connected());
    }

    void abbrechen_data()
    {
        QTest::addColumn<QString>("wie");
        QTest::newRow("Knopf") << "Knopf";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Schliessfeld") << "Schliessen";
    }
    // Every way out but a completed download is Cancel, and closing closes the remote connection.
    void abbrechen()
    {
        QFETCH(QString, wie);
        TFormDownload f;
        // The connection is opened first, so the check afterwards shows that closing the window
        // closes it.
        m_dm->IBDBExtern.Open();
        // Runs inside exec()'s event loop. The code field must already have focus by then.
        QTimer::singleShot(50, &f, [&] {
            QCOMPARE(QApplication::focusWidget(), f.EToken);
            if (wie == "Knopf")
                f.BitBtnAbbrechen->click();
            else if (wie == "Esc")
                QTest::keyClick(f.EToken, Qt::Key_Escape);
            else
                f.close();
        });
        QCOMPARE(f.exec(), int(TFormDownload::mrCancel));
        QVERIFY(!m_dm->IBDBExtern.Connected());
    }

    // After a refusal the window stays open; Enter in the code field runs the download.
    void bleibtNachAblehnungOffen()
    {
        TFormDownload f;
        QList<Testhilfe::Dialog> protokoll;
        bool offen = false;
        QTimer::singleShot(50, &f, [&] {
            // Blanks only, so the empty-code refusal follows and no connection is needed.
            f.EToken->setText("   ");
            Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
            QTest::keyClick(f.EToken, Qt::Key_Return);
            // Read inside exec(), after the refusal's message has been answered.
            offen = f.isVisible();
            f.BitBtnAbbrechen->click();
        });
        QCOMPARE(f.exec(), int(TFormDownload::mrCancel));
        QVERIFY(offen);
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Text, CodeLeer);
    }

    // --- Refusals before the exchange is asked ---

    void vorpruefung_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("netz");
        QTest::addColumn<QString>("text");
        QTest::newRow("leer") << "" << true << CodeLeer;
        QTest::newRow("nur Blanks") << "    " << true << CodeLeer;
        QTest::newRow("Tabulator") << "\t" << true << CodeLeer;
        QTest::newRow("leer ohne Netz: leer zuerst") << "" << false << CodeLeer;
        QTest::newRow("kein Netz") << "DEMO" << false << KeinNetz;
    }
    void vorpruefung()
    {
        QFETCH(QString, code);
        QFETCH(bool, netz);
        QFETCH(QString, text);
        // A valid row exists, so each refusal comes from the pre-check and not from the lookup.
        Sql(m_extern, "insert into wettbewerbextern (token, art, xmldatei) values ('DEMO', 'Spieltag', '<a/>');");
        Netz(netz);
        TFormDownload f;
        const auto protokoll = Versuch(f, code);
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, MeldungTarvelSpiel);
        QCOMPARE(protokoll[0].Text, text);
        QCOMPARE(f.result(), int(TFormDownload::mrNone));
        QVERIFY(!m_dm->IBDBExtern.Connected()); // the exchange was not asked
        QVERIFY(!QFile::exists(Datei()));
        QCOMPARE(TarvelSpielZeilen(), 0);
        QCOMPARE(m_fehler, QStringList());
    }

    // --- Program version against the exchange ---

    void version_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("passt");
        QTest::newRow("gleich") << "" << true;
        QTest::newRow("Programm älter: Hauptversion")
            << "update softwareversion set datenbank = '" + VersionGeaendert(0, 1) + "';" << false;
        QTest::newRow("Programm älter: Nebenversion")
            << "update softwareversion set datenbank = '" + VersionGeaendert(1, 1) + "';" << false;
        QTest::newRow("Programm älter: Release")
            << "update softwareversion set datenbank = '" + VersionGeaendert(2, 1) + "';" << false;
        QTest::newRow("Programm neuer")
            << "update softwareversion set datenbank = '" + VersionGeaendert(1, -1) + "';" << false;
        // A version with a fourth part is refused even though it begins with the build's version,
        // so the comparison is on the whole text.
        QTest::newRow("vierteilig") << "update softwareversion set datenbank = '" TARVEL_VERSION_KURZ ".0';" << false;
        QTest::newRow("keine Zeile") << "delete from softwareversion;" << false;
        QTest::newRow("nur eine andere Anwendung")
            << "update softwareversion set application = 'glimmtafel';" << false;
        QTest::newRow("leer") << "update softwareversion set datenbank = null;" << false;
    }
    void version()
    {
        QFETCH(QString, sql);
        QFETCH(bool, passt);
        if (!sql.isEmpty())
            Sql(m_extern, sql);
        TFormDownload f;
        // No row for the code: a version that fits goes on to the row's refusal.
        const auto protokoll = Versuch(f, "DEMO");
        // Only one of the two refusals is shown.
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, passt ? MeldungDownload : MeldungVersion);
        QCOMPARE(protokoll[0].Text, passt ? NichtEindeutig : VersionFalsch);
        QCOMPARE(f.result(), int(TFormDownload::mrNone));
        // Once the version has been read, the connection stays open as long as the window does.
        QVERIFY(m_dm->IBDBExtern.Connected()); // stays open while the window is
        QCOMPARE(m_fehler, QStringList());
    }

    // --- The one valid row of a code ---

    void auswahl_data()
    {
        QTest::addColumn<QString>("zeilen"); // rows "token|art|tokenabgelaufen|gueltigvon|gueltigbis", SQL values
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("gefunden");
        const auto zeile = [](const QString& token, const QString& art, const QString& abgelaufen,
                              const QString& von, const QString& bis) {
            // The five values are inserted as SQL literals, so "null" and expressions like
            // current_date + 1 pass through unquoted. xmldatei is always null here.
            return QStringLiteral("insert into wettbewerbextern (token, art, tokenabgelaufen, gueltigvon, gueltigbis, "
                                  "xmldatei) values (%1, %2, %3, %4, %5, null);\n")
                .arg(token, art, abgelaufen, von, bis);
        };
        const auto gueltig = [&](const QString& abgelaufen = "null", const QString& von = "null",
                                 const QString& bis = "null") {
            // By default: code T1, kind Spieltag, and no expiry or validity dates.
            return zeile("'T1'", "'Spieltag'", abgelaufen, von, bis);
        };
        QTest::newRow("abgelaufen null") << gueltig() << "T1" << true;
        QTest::newRow("abgelaufen 0") << gueltig("'0'") << "T1" << true;
        // NULL, '0' and '' count as not expired; '1', 'x' and '00' count as expired.
        QTest::newRow("abgelaufen leer") << gueltig("''") << "T1" << true;
        QTest::newRow("abgelaufen 1") << gueltig("'1'") << "T1" << false;
        QTest::newRow("abgelaufen x") << gueltig("'x'") << "T1" << false;
        QTest::newRow("abgelaufen 00") << gueltig("'00'") << "T1" << false;
        // Firebird compares texts without their trailing blanks: a blank is empty.
        QTest::newRow("abgelaufen Blank") << gueltig("' '") << "T1" << true;
        QTest::newRow("ab heute") << gueltig("null", "current_date") << "T1" << true;
        QTest::newRow("ab morgen") << gueltig("null", "current_date + 1") << "T1" << false;
        QTest::newRow("bis heute") << gueltig("null", "null", "current_date") << "T1" << true;
        QTest::newRow("bis gestern") << gueltig("null", "null", "current_date - 1") << "T1" << false;
        // Both bounds are inclusive: a row valid from today until today is found.
        QTest::newRow("nur heute") << gueltig("null", "current_date", "current_date") << "T1" << true;
        QTest::newRow("gestern bis morgen") << gueltig("'0'", "current_date - 1", "current_date + 1") << "T1" << true;
        QTest::newRow("Turnier") << zeile("'T1'", "'Turnier'", "null", "null", "null") << "T1" << false;
        // The kind is compared with its letter case.
        QTest::newRow("spieltag klein") << zeile("'T1'", "'spieltag'", "null", "null", "null") << "T1" << false;
        // Two valid rows for one code make it not unique, so neither is taken.
        QTest::newRow("zwei gültige") << gueltig() + gueltig("'0'") << "T1" << false;
        // Rows that are expired, out of date or of another kind do not count against the valid
        // one.
        QTest::newRow("neben abgelaufenem Zwilling") << gueltig() + gueltig("'1'") << "T1" << true;
        QTest::newRow("neben verfallenem Zwilling")
            << gueltig() + gueltig("null", "null", "current_date - 1") << "T1" << true;
        QTest::newRow("neben Turnier-Zwilling") << gueltig() + zeile("'T1'", "'Turnier'", "null", "null", "null")
                                                << "T1" << true;
        QTest::newRow("anderer Code") << gueltig() << "T2" << false;
        QTest::newRow("Code klein geschrieben") << gueltig() << "t1" << false;
        QTest::newRow("Code länger") << gueltig() << "T12" << false;
        // The code is looked up as typed; Firebird ignores trailing blanks, not leading ones.
        QTest::newRow("Blank hinten") << gueltig() << "T1 " << true;
        QTest::newRow("Blank vorn") << gueltig() << " T1" << false;
        // A stored leading blank matches the same code typed with it.
        QTest::newRow("Blank vorn gespeichert") << zeile("' T1'", "'Spieltag'", "null", "null", "null") << " T1"
                                                << true;
        QTest::newRow("keine Zeile") << "" << "T1" << false;
    }
    void auswahl()
    {
        QFETCH(QString, zeilen);
        QFETCH(QString, code);
        QFETCH(bool, gefunden);
        if (!zeilen.isEmpty())
            Sql(m_extern, zeilen);
        TFormDownload f;
        // The rows carry no file: a row found ends at the empty file, none at the code.
        const auto protokoll = Versuch(f, code);
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, gefunden ? MeldungTarvelSpiel : MeldungDownload);
        QCOMPARE(protokoll[0].Text, gefunden ? NichtDurchgefuehrt : NichtEindeutig);
        QCOMPARE(QFile::exists(Datei()), gefunden);
        QCOMPARE(f.result(), int(TFormDownload::mrNone));
        QCOMPARE(TarvelSpielZeilen(), 0);
        QCOMPARE(m_fehler, QStringList());
    }

    // --- The file ---

    void leereDatei_data()
    {
        QTest::addColumn<QString>("blob");
        QTest::newRow("NULL") << "null";
        QTest::newRow("leer") << "''";
    }
    // An empty file is refused; it replaces an older download and stays.
    void leereDatei()
    {
        QFETCH(QString, blob);
        Sql(m_extern, "insert into wettbewerbextern (token, art, xmldatei) values ('DEMO', 'Spieltag', " + blob + ");");
        {
            // The scope closes the old file before the attempt.
            QFile alt(Datei());
            QVERIFY(alt.open(QIODevice::WriteOnly));
            alt.write("<TarvelWettbewerb/>");
        }
        TFormDownload f;
        const auto protokoll = Versuch(f, "DEMO");
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, MeldungTarvelSpiel);
        QCOMPARE(protokoll[0].Text, NichtDurchgefuehrt);
        QVERIFY(QFile::exists(Datei()));
        // The older download has been overwritten with the empty blob.
        QCOMPARE(QFile(Datei()).size(), 0);
        QVERIFY(m_dm->IBDBExtern.Connected());
        QCOMPARE(TarvelSpielZeilen(), 0);
        QCOMPARE(f.result(), int(TFormDownload::mrNone));
    }

    // --- The download ---

    void download_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("apilink");
        // The remote column's longest address fits the local row.
        const QString lang = "https://live.pedalwelt.de/api/" + QString(250 - 30, 'x');
        QTest::newRow("Code wie gespeichert") << "DEMO-2026" << "DEMO-2026" << lang;
        // Found although Firebird ignores the blank, and stored as typed.
        QTest::newRow("Blank hinten") << "DEMO-2026" << "DEMO-2026 " << "";
        QTest::newRow("Blanks vorn gespeichert") << "  DEMO" << "  DEMO" << "https://x.example/";
    }
    void download()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, getippt);
        QFETCH(QString, apilink);
        // The checks below expect download.xml and the imported data in this folder.
        TestOrdner lokal(Inhalt::Leer); // a fresh folder without competition
        QVERIFY(lokal.Ok());
        m_dm->IBDBTarvel.Open();
        Veroeffentlichen(gespeichert, "Radball Süd, 3. Spieltag", Beispiel(), apilink);
        TFormDownload f;
        QList<Testhilfe::Dialog> protokoll;
        f.EToken->setText(getippt);
        // The import's success report is answered with OK.
        Testhilfe::DialogBeantworten(&protokoll, "OK");
        f.BitBtnDownLoadClick();

        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(f.result(), int(TFormDownload::mrOk));
        QCOMPARE(protokoll.size(), 1); // the import's own report
        QCOMPARE(protokoll[0].Caption, QString("Wettbewerb Importieren - Meldung"));
        // The remote connection is closed after a completed download.
        QVERIFY(!m_dm->IBDBExtern.Connected());
        QFile datei(lokal.Pfad() + "download.xml");
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), Beispiel());
        // Stored under the row's name, not the file's.
        QCOMPARE(Werte(lokal.Datenbank(), "select wettbewerbsname from wettbewerb"),
                 QStringList{"Radball Süd, 3. Spieltag"});
        QCOMPARE(Werte(lokal.Datenbank(), "select count(*) from spiele"), QStringList{"10"});
        // The bars make an empty apilink visible as "||". If any column were NULL, the whole SQL
        // concatenation would be NULL.
        QCOMPARE(Werte(lokal.Datenbank(), "select '|' || token || '|' || apilink || '|' || liveupload from tarvelspiel"),
                 QStringList{"|" + getippt + "|" + apilink + "|1"});
        // The data module reads the row just written.
        QVERIFY(m_dm->IBQTarvelSpiel.Active());
        QCOMPARE(m_dm->IBQTarvelSpiel.RecordCount(), 1);
        // The code is stored as typed, including the trailing blank of the "Blank hinten" row.
        QCOMPARE(m_dm->IBQTarvelSpiel.Text("Token"), getippt);
        QCOMPARE(m_dm->IBQTarvelSpiel.Text("apilink"), apilink);
        QCOMPARE(m_dm->IBQTarvelSpiel.Text("LiveUpload"), QString("1"));
    }

    // The competition and its program-state row are committed before the import reports
    // its success: a program ended while that message is open keeps the access code.
    void gespeichertVorDerMeldung()
    {
        TestOrdner lokal(Inhalt::Leer);
        QVERIFY(lokal.Ok());
        m_dm->IBDBTarvel.Open();
        Veroeffentlichen("DEMO-2026", "Radball Süd, 3. Spieltag", Beispiel(), "https://x.example/");
        TFormDownload f;
        f.EToken->setText("DEMO-2026");
        QStringList gespeichert;
        bool gefunden = false;
        // The callback runs while the TFormFehler message is shown; gefunden records that it
        // appeared.
        Testhilfe::ImDialog<TFormFehler>(
            [&](TFormFehler* d) {
                // Another connection sees what is committed while the message is open.
                gespeichert << d->LFehler->text()
                            << Werte(lokal.Datenbank(), "select count(*) from wettbewerb")
                            << Werte(lokal.Datenbank(), "select token || '|' || liveupload from tarvelspiel");
                // Cancel on the success message still leaves the download as mrOk.
                d->BitBtnAbbrechen->click();
            },
            &gefunden);
        f.BitBtnDownLoadClick();

        QVERIFY(gefunden);
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(gespeichert, (QStringList{"Spieltag wurde erfolgreich importiert !", "1", "DEMO-2026|1"}));
        QCOMPARE(f.result(), int(TFormDownload::mrOk));
    }

    void zustandNichtGeschrieben_data()
    {
        QTest::addColumn<QString>("sql");
        // A before-insert trigger raises an exception, so writing the program-state row fails
        // after the import. set term lets the trigger body hold semicolons.
        QTest::newRow("Trigger weist die Zeile ab")
            << "create exception zustand_abgewiesen 'Programmzustand abgewiesen';\n"
               "set term ^ ;\n"
               "create trigger zustand_abweisen for tarvelspiel before insert as\n"
               "begin exception zustand_abgewiesen; end^\n"
               "set term ; ^\n";
        // Without the table, the program-state row cannot be written at all.
        QTest::newRow("Tabelle fehlt") << "drop table tarvelspiel;\n";
    }
    // A failure between the import and the program-state row leaves neither: no
    // competition without its access code, the window open for another attempt.
    void zustandNichtGeschrieben()
    {
        QFETCH(QString, sql);
        TestOrdner lokal(Inhalt::Leer);
        QVERIFY(lokal.Ok());
        // The failure is prepared in the fresh local database before the download.
        Sql(lokal.Datenbank(), sql);
        m_dm->IBDBTarvel.Open();
        Veroeffentlichen("DEMO-2026", "Radball Süd, 3. Spieltag", Beispiel(), "https://x.example/");
        TFormDownload f;
        QList<Testhilfe::Dialog> protokoll;
        f.EToken->setText("DEMO-2026");
        Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        f.BitBtnDownLoadClick();

        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, QString("Wettbewerb Importieren - Meldung"));
        QVERIFY2(protokoll[0].Text.startsWith("Der Wettbewerb wurde NICHT importiert"), qPrintable(protokoll[0].Text));
        QCOMPARE(f.result(), int(TFormDownload::mrNone));
        // None of the import's tables keeps a row, so the import is undone together with the
        // failed program-state row.
        for (const char* tabelle : {"wettbewerb", "spiele", "mannschaften", "person", "spieltage"})
            QCOMPARE(Werte(lokal.Datenbank(), QStringLiteral("select count(*) from %1").arg(tabelle)),
                     QStringList{"0"});
        // After drop table the table does not exist to count.
        if (!sql.startsWith("drop"))
            QCOMPARE(Werte(lokal.Datenbank(), "select count(*) from tarvelspiel"), QStringList{"0"});
        // The busy cursor is restored on this failure path.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void importAbgelehnt_data()
    {
        QTest::addColumn<QByteArray>("datei");
        // The root element is compared with its letter case.
        QTest::newRow("Wurzel klein geschrieben")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tarvelwettbewerb/>\n");
        // Only the class name in the sample is changed, so the rest of the file is valid.
        QTest::newRow("Spielklasse unbekannt")
            << Beispiel().replace("<Spielklasse>Elite Männer</Spielklasse>", "<Spielklasse>Elite</Spielklasse>");
        QTest::newRow("kein XML") << QByteArray("Dies ist kein Spieltag.");
    }
    // A file the import refuses is no download: its message, no program-state row, the window open.
    void importAbgelehnt()
    {
        QFETCH(QByteArray, datei);
        TestOrdner lokal(Inhalt::Leer);
        QVERIFY(lokal.Ok());
        m_dm->IBDBTarvel.Open();
        Veroeffentlichen("DEMO", "Abgelehnt", datei, "https://x.example/");
        TFormDownload f;
        QList<Testhilfe::Dialog> protokoll;
        f.EToken->setText("DEMO");
        Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        f.BitBtnDownLoadClick();

        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, QString("Wettbewerb Importieren - Meldung"));
        QCOMPARE(f.result(), int(TFormDownload::mrNone));
        QCOMPARE(Werte(lokal.Datenbank(), "select count(*) from tarvelspiel"), QStringList{"0"});
        QCOMPARE(Werte(lokal.Datenbank(), "select count(*) from wettbewerb"), QStringList{"0"});
        // The refused file stays on disk; only the import and the program-state row are missing.
        QVERIFY(QFile::exists(lokal.Pfad() + "download.xml"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // --- Errors of the platform: shown, nothing written, the window open ---

    void plattformFehler_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("Server nicht erreichbar") << "Server";
        QTest::newRow("Datei fehlt auf dem Server") << "Datei";
        QTest::newRow("download.xml nicht ersetzbar") << "Ordner";
    }
    void plattformFehler()
    {
        QFETCH(QString, fall);
        Sql(m_extern, "insert into wettbewerbextern (token, art, xmldatei) values ('DEMO', 'Spieltag', "
                      "'<TarvelWettbewerb/>');");
        // Saved so the server setting can be restored after the attempt.
        const QByteArray server = qgetenv("TARVEL_EXTERN_SERVER");
        if (fall == "Server")
            qputenv("TARVEL_EXTERN_SERVER", QStringLiteral("127.0.0.1/%1").arg(Testhilfe::FreierPort()).toLatin1());
        else if (fall == "Datei")
            qputenv("TARVEL_EXTERN_DATEI", (m_ordner->Pfad() + "gibt-es-nicht.gdb").toUtf8());
        else
            QVERIFY(QDir().mkpath(Datei())); // a folder where the file belongs
        TFormDownload f;
        QStringList titel;
        // The titles of reported errors are collected as well as their texts.
        TAnwendung::SetzeFehlerProtokoll(&m_fehler, &titel);
        Versuch(f, "DEMO", false); // a message would stay unanswered and fail the test
        // Restored before the checks, so a failing QCOMPARE cannot leave a changed server setting
        // or a folder for the next test.
        qputenv("TARVEL_EXTERN_SERVER", server);
        QDir().rmdir(Datei());

        QCOMPARE(m_fehler.size(), 1);
        QCOMPARE(titel, QStringList{"Download   ---   Meldung"});
        QVERIFY(!m_fehler[0].isEmpty());
        // The operator learns what failed: the exchange, or the file.
        if (fall == "Ordner") {
            QVERIFY2(m_fehler[0].contains("download.xml"), qPrintable(m_fehler[0]));
        } else {
            // What to do comes with it.
            QVERIFY2(m_fehler[0].startsWith("Die Austauschdatenbank ist nicht erreichbar. Der Download kann wiederholt "
                                            "werden, sobald sie wieder antwortet.\n"),
                     qPrintable(m_fehler[0]));
            // The server case's text must name the network failure, and the file case the missing
            // database file.
            QVERIFY2(m_fehler[0].contains(fall == "Server" ? "network request" : "gibt-es-nicht.gdb"),
                     qPrintable(m_fehler[0]));
            // When the exchange fails, no download.xml is written.
            QVERIFY(!QFile::exists(Datei()));
        }
        QCOMPARE(TarvelSpielZeilen(), 0);
        QCOMPARE(f.result(), int(TFormDownload::mrNone));
        QVERIFY(QApplication::overrideCursor() == nullptr); // the normal cursor again
    }
};

QTEST_MAIN(TstFormDownload)
#include "tst_formdownload.moc"
