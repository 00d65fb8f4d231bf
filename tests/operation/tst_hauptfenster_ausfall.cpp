// The main window when its database server goes away for a moment: result entry, result
// reset and the download of a match day after the server was stopped and started again,
// with and without a command tried while it was away; such a command shows one window
// that says what did not happen, and once the server is back the lists show what is stored
// without any command. On a program folder with a database server of the test's own.
#include "datenbank.h"
#include "datenloeschen.h"
#include "dialoghilfe.h"
#include "dmtarvelspiel.h"
#include "formdownload.h"
#include "formergebnisse.h"
#include "formfehler.h"
#include "formtarvelspiel.h"
#include "stilledienste.h"
#include "testhilfe.h"
#include "wettbewerbimport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using Testhilfe::Inhalt;
using Testhilfe::TestOrdner;

namespace {

const QString Code = QStringLiteral("DEMO-2026");
const QString Wettbewerbsname = QStringLiteral("2. Bundesliga Süd Radball");
const QString AntwortetNicht = QStringLiteral("Die Datenbank antwortet nicht");
const QString MeldungDerDatenbank = QStringLiteral("Meldung der Datenbank:");

// Plays the operator: every modal window is recorded once ("Klasse|Titel|Text"; a message
// box with its detail line) and handed to the script; what the script leaves alone gets
// the usual answer (a message its button, the live-upload question "Nein", any other
// question "Ja"). A window that stays the active one for 3 s is closed and recorded as
// unanswered.
class TBediener : public QObject {
public:
    using Skript = std::function<bool(QWidget*)>; // true: the script has acted

    explicit TBediener(Skript skript = {}) : m_skript(std::move(skript))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { pruefen(); });
        m_timer.start();
    }

    QStringList Fenster;
    QStringList Ungebeten;

    // The windows that report a failure: message boxes of the application and message
    // dialogs, except the import's report of success.
    QStringList Fehler() const
    {
        QStringList f;
        for (const QString& w : Fenster)
            if ((w.startsWith("QMessageBox|") || w.startsWith("TFormFehler|")) &&
                !w.endsWith(QString::fromUtf8(WettbewerbImportTexte::SpieltagImportiert)))
                f << w.section('|', 2);
        return f;
    }
    QStringList Klassen() const
    {
        QStringList k;
        for (const QString& w : Fenster)
            k << w.section('|', 0, 0);
        return k;
    }

private:
    void pruefen()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (w != m_letztes) {
            m_letztes = w;
            m_seit = 0;
        } else if (++m_seit >= 300) {
            Ungebeten << w->windowTitle();
            m_seit = 0;
            w->close();
            return;
        }
        for (const auto& p : m_bekannt)
            if (p == w)
                return;
        m_bekannt << w;
        const Testhilfe::Dialog d = Testhilfe::Aufnehmen(w);
        QString text = d.Text;
        if (auto* box = qobject_cast<QMessageBox*>(w); box && !box->informativeText().isEmpty())
            text += "\n\n" + box->informativeText();
        Fenster << d.Klasse + "|" + d.Caption + "|" + text;
        QPointer<QWidget> ziel(w);
        QTimer::singleShot(0, this, [this, ziel] {
            if (ziel && !(m_skript && m_skript(ziel)))
                antworten(ziel);
        });
    }

    static void antworten(QWidget* w)
    {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->close();
        } else if (auto* f = qobject_cast<TFormFehler*>(w))
            f->BitBtnAbbrechen->click();
        else if (w->inherits("TFormLoeschAbfrage"))
            Testhilfe::Druecken(w, w->windowTitle().startsWith("Live-Upload") ? "&Nein" : "&Ja");
    }

    Skript m_skript;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_bekannt;
    QPointer<QWidget> m_letztes;
    int m_seit = 0;
};

} // namespace

class TstHauptfensterAusfall : public QObject {
    Q_OBJECT

    std::unique_ptr<TestOrdner> m_ordner;
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    std::unique_ptr<TFormTarvelSpiel> m_form;
    QStringList m_leer;     // rows of every table of the empty database
    bool m_download = false; // the start-up leaves the download window shut

    // Through a connection of the test's own, new for each call.
    QStringList werte(const QString& sql) { return Testhilfe::Werte(m_ordner->Datenbank(), sql); }
    void schreiben(const QStringList& anweisungen)
    {
        TIBDatabase db(QStringLiteral("Pruefer"));
        m_ordner->Oeffnen(db);
        TDbTransaktion t(db);
        for (const QString& a : anweisungen) {
            TIBQuery q(db, a);
            q.ExecSQL();
        }
        t.Commit();
    }
    // Rows of every table of match-day data (not the standings' record of changes, which
    // only grows).
    QStringList bestand()
    {
        return Testhilfe::Zeilenzahlen(m_ordner->Datenbank()).filter(QRegularExpression("^(?!tabelle_aenderungen )"));
    }
    // "stored: games | competitions | program-state rows".
    QString gespeichert()
    {
        return werte("select (select count(*) from spiele) || '|' || (select count(*) from wettbewerb) || '|' || "
                     "(select count(*) from tarvelspiel) from rdb$database")
            .value(0);
    }
    // Final score and finished mark of the game with that number, as stored.
    QString ergebnis(int nummer)
    {
        return werte(QStringLiteral("select coalesce(tore1, '') || ':' || coalesce(tore2, '') || '|' || gespielt "
                                    "from spiele where reihenfolge = %1")
                         .arg(nummer))
            .value(0);
    }
    // The same as the main window's game list shows it.
    QString angezeigt(int nummer) const
    {
        const QAbstractItemModel* m = m_form->DBGridSpiele->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == QString::number(nummer))
                return m->index(i, 3).data().toString() + ":" + m->index(i, 4).data().toString();
        return QStringLiteral("<fehlt>");
    }
    void spielWaehlen(int nummer) { m_form->DBGridSpiele->selectRow(nummer - 1); }

    // The match day as the download leaves it, imported once.
    void spieltagSicherstellen()
    {
        if (werte("select count(*) from wettbewerb") != QStringList{"1"}) {
            TIBDatabase db(QStringLiteral("Import"));
            m_ordner->Oeffnen(db);
            TWettbewerbImport import(db);
            import.Abschluss = [&db] {
                TIBQuery q(db, "insert into tarvelspiel (token, apilink, liveupload) values ('DEMO-2026', '', '0')");
                q.ExecSQL();
            };
            const TImportErgebnis e =
                import.Importieren(Testhilfe::Quellordner() + "/db/beispiel-spieltag.xml", Wettbewerbsname);
            QVERIFY2(e.Ok(), qPrintable(e.Meldung));
        }
        QCOMPARE(gespeichert(), QString("10|1|1"));
    }
    // The local database as new, without a match day.
    void spieltagEntfernen()
    {
        QStringList anweisungen;
        for (const QString& t : DatenLoeschenTabellen() + QStringList{"austragungsorte"})
            anweisungen << "delete from " + t;
        schreiben(anweisungen);
        QCOMPARE(bestand(), m_leer);
    }

    // Data module and main window, started as the program starts them (the live-upload
    // question answered "Nein").
    void starten()
    {
        m_dm = std::make_unique<TDMTarvelSpiel>();
        DMTarvelSpiel = m_dm.get();
        TStartDienste dienste = StilleStartDienste();
        dienste.DownloadFenster = [this](QWidget* owner) {
            return m_download ? DownloadFensterOeffnen(owner) : int(TFormDownload::mrCancel);
        };
        m_form = std::make_unique<TFormTarvelSpiel>(dienste);
        TBediener bediener;
        m_form->FormActivate();
        QCOMPARE(bediener.Fehler(), QStringList());
        QCOMPARE(bediener.Ungebeten, QStringList());
        QVERIFY(m_dm->IBDBTarvel.Connected());
        m_download = true;
    }

    // One window for a command that failed while the server was away, under the caption of
    // the command's messages: the command's sentence first, then that the database does not
    // answer, then the engine's text.
    static void ausfallMeldungPruefen(const TBediener& bediener, const QString& satz, const QString& titel)
    {
        const QStringList fehler = bediener.Fehler();
        QVERIFY2(fehler.size() == 1, qPrintable(bediener.Fenster.join("\n---\n")));
        const QStringList fenster = bediener.Fenster.filter(QRegularExpression("^(QMessageBox|TFormFehler)\\|"));
        QCOMPARE(fenster.value(0).section('|', 1, 1), titel);
        const QString& text = fehler[0];
        QVERIFY2(text.startsWith(satz + " "), qPrintable(text));
        QVERIFY2(text.contains(AntwortetNicht), qPrintable(text));
        const qsizetype detail = text.indexOf("\n\n" + MeldungDerDatenbank);
        QVERIFY2(detail > 0, qPrintable(text));
        QVERIFY2(text.size() > detail + MeldungDerDatenbank.size() + 3, qPrintable(text)); // the engine's words
        QCOMPARE(bediener.Ungebeten, QStringList());
    }

private slots:
    void initTestCase()
    {
        QElapsedTimer uhr;
        uhr.start();
        m_ordner = std::make_unique<TestOrdner>(Inhalt::Leer, Testhilfe::Server::Eigener);
        QVERIFY(m_ordner->Ok());
        qInfo("program folder with its own server laid out in %lld ms", qint64(uhr.elapsed()));
        m_leer = bestand();
        QVERIFY2(m_leer.size() > 10 && m_leer.contains("spiele 0"), qPrintable(m_leer.join(", ")));
        // The exchange database of the folder, on the same server.
        qputenv("TARVEL_PING_HOST", "127.0.0.1");
        qputenv("TARVEL_EXTERN_SERVER", m_ordner->ServerAdresse().toLatin1());
        qputenv("TARVEL_EXTERN_DATEI", m_ordner->Extern().toUtf8());
    }

    void cleanup()
    {
        TIBDatabase::NachDemFestschreiben = nullptr;
        TIBQuery::NachDemFestschreiben = nullptr;
        m_form.reset();
        m_dm.reset();
        DMTarvelSpiel = nullptr;
        m_download = false;
        // A failed row must not leave the next without its server.
        QVERIFY(m_ordner->ServerStarten());
    }

    void cleanupTestCase()
    {
        m_ordner.reset();
    }

    // "Ergebnis &Eintragen" and "Ergebnis &Löschen" after the server was stopped and started
    // again. Tried while it is away, a command fails with one window; once the server is
    // back the game list shows what is stored, without any command, and the command works.
    void ergebnisNachNeustart_data()
    {
        QTest::addColumn<QString>("befehl");     // the command after the restart
        QTest::addColumn<QString>("vorher");     // the command tried while the server is away
        QTest::addColumn<QString>("satz");       // its sentence of what did not happen
        QTest::addColumn<QString>("titel");      // the caption of its window
        QTest::newRow("eintragen") << "eintragen" << "" << "" << "";
        QTest::newRow("löschen") << "loeschen" << "" << "" << "";
        QTest::newRow("eintragen, vorher löschen")
            << "eintragen" << "loeschen" << "Das Ergebnis wurde nicht gelöscht."
            << "Ergebnis Löschen   ---   Meldung";
        QTest::newRow("löschen, vorher eintragen")
            << "loeschen" << "eintragen" << "Das Ergebnis wurde nicht eingetragen." << "Ergebnisse   ---   Meldung";
        QTest::newRow("eintragen, vorher Daten löschen")
            << "eintragen" << "datenloeschen" << "Die Daten wurden nicht gelöscht." << "Löschen   ---   Meldung";
    }
    void ergebnisNachNeustart()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, vorher);
        QFETCH(QString, satz);
        QFETCH(QString, titel);
        spieltagSicherstellen();
        // Game 2 played, games 3 and 5 not.
        schreiben({"update spiele set tore1 = '', tore2 = '', halbzeittore1 = null, halbzeittore2 = null, "
                   "gespielt = 'N', spielleiter_id = null, spielleiter2_id = null, nichtanwesend1 = '0', "
                   "nichtanwesend2 = '0' where reihenfolge in (3, 5)",
                   "update spiele set tore1 = '3', tore2 = '1', gespielt = 'J' where reihenfolge = 2"});
        starten();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(angezeigt(2), QString("3:1"));
        QCOMPARE(angezeigt(3), QString(":"));

        QElapsedTimer uhr;
        uhr.start();
        QVERIFY(m_ordner->ServerAnhalten());
        if (!vorher.isEmpty()) {
            // A result dialog still open is used as the operator would: a result typed, OK.
            TBediener bediener([](QWidget* w) {
                auto* d = qobject_cast<TFormErgebnisse*>(w);
                if (!d)
                    return false;
                if (d->isVisible()) {
                    QTest::keyClicks(d->EGesamt1, "4");
                    QTest::keyClicks(d->EGesamt2, "2");
                    d->BitBtnOK->click();
                }
                if (d->isVisible())
                    d->BitBtnAbbrechen->click();
                return true;
            });
            if (vorher == "eintragen") {
                spielWaehlen(3);
                m_form->ErgebnisEintragen1->trigger();
            } else if (vorher == "loeschen") {
                spielWaehlen(2);
                m_form->ErgebnisLoeschen1->trigger();
            } else {
                m_form->DatenLoeschen1->trigger();
            }
            ausfallMeldungPruefen(bediener, satz, titel);
            if (QTest::currentTestFailed())
                return;
            // Nothing shown is gone.
            QCOMPARE(m_form->DBGridSpiele->model()->rowCount(), 10);
            QCOMPARE(angezeigt(2), QString("3:1"));
            QCOMPARE(m_form->STWettbewerb->text(), Wettbewerbsname + " Spieltag 3");
            QCOMPARE(m_form->LUploadAnzeige->text(), QString("Upload ist NICHT aktiv!"));
        }
        QVERIFY(m_ordner->ServerStarten());
        if (!vorher.isEmpty()) {
            // Meanwhile another attachment stored a result: the list shows it by itself, and
            // the competition and the games are there again for the commands.
            schreiben({"update spiele set tore1 = '7', tore2 = '7', gespielt = 'J' where reihenfolge = 5"});
            QTRY_COMPARE_WITH_TIMEOUT(angezeigt(5), QString("7:7"), 5000);
            QCOMPARE(m_form->IBQWettbewerb->RecordCount(), 1);
            QCOMPARE(m_form->IBQSpielListe->RecordCount(), 10);
            QCOMPARE(m_form->DBGridSpiele->model()->rowCount(), 10);
            QVERIFY(!m_dm->IBDBTarvel.Verloren());
            // The command that failed changed nothing.
            QCOMPARE(ergebnis(2), QString("3:1|J"));
            QCOMPARE(ergebnis(3), QString(":|N"));
            QCOMPARE(gespeichert(), QString("10|1|1"));
        }
        qInfo("server away and back in %lld ms", qint64(uhr.elapsed()));

        TBediener bediener([](QWidget* w) {
            if (auto* d = qobject_cast<TFormErgebnisse*>(w)) {
                QTest::keyClicks(d->EGesamt1, "4");
                QTest::keyClicks(d->EGesamt2, "2");
                d->BitBtnOK->click();
                return true;
            }
            return false;
        });
        if (befehl == "eintragen") {
            spielWaehlen(3);
            m_form->ErgebnisEintragen1->trigger();
            QCOMPARE(bediener.Klassen(), QStringList{"TFormErgebnisse"});
            QCOMPARE(ergebnis(3), QString("4:2|J"));
            QCOMPARE(angezeigt(3), QString("4:2"));
        } else {
            spielWaehlen(2);
            m_form->ErgebnisLoeschen1->trigger();
            QCOMPARE(bediener.Klassen(), QStringList{"TFormLoeschAbfrage"});
            QCOMPARE(ergebnis(2), QString(":|N"));
            QCOMPARE(angezeigt(2), QString(":"));
        }
        QCOMPARE(bediener.Fehler(), QStringList());
        QCOMPARE(bediener.Ungebeten, QStringList());
        QCOMPARE(m_form->DBGridSpiele->model()->rowCount(), 10);
    }

    // "Download Spiele" on an empty database after the server was stopped and started
    // again: before the command, after the command failed while it was away, or with the
    // download window open, where the code was entered once while it was away.
    void downloadNachNeustart_data()
    {
        QTest::addColumn<QString>("ausfall");
        QTest::addColumn<QString>("satz"); // of the window while the server is away
        QTest::newRow("vor dem Befehl") << "neustart" << "";
        // The exchange lives on the same server: the version check cannot reach it.
        QTest::newRow("Befehl während des Ausfalls")
            << "befehl"
            << "Die Austauschdatenbank ist nicht erreichbar. Der Download kann wiederholt werden, sobald sie wieder "
               "antwortet.";
        QTest::newRow("Code während des Ausfalls") << "fenster" << "Die Austauschdatenbank ist nicht erreichbar.";
    }
    void downloadNachNeustart()
    {
        QFETCH(QString, ausfall);
        QFETCH(QString, satz);
        spieltagEntfernen();
        starten();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_form->DBGridSpiele->model()->rowCount(), 0);

        if (ausfall == "neustart") {
            QVERIFY(m_ordner->ServerAnhalten());
            QVERIFY(m_ordner->ServerStarten());
        } else if (ausfall == "befehl") {
            QVERIFY(m_ordner->ServerAnhalten());
            TBediener bediener;
            m_form->DownloadSpiele1->trigger();
            QVERIFY2(!bediener.Klassen().contains("TFormDownload"), qPrintable(bediener.Fenster.join('\n')));
            QCOMPARE(bediener.Fehler().size(), 1);
            QVERIFY2(bediener.Fehler()[0].startsWith(satz), qPrintable(bediener.Fehler()[0]));
            QVERIFY2(bediener.Fehler()[0].contains("\n\n" + MeldungDerDatenbank), qPrintable(bediener.Fehler()[0]));
            QCOMPARE(bediener.Fenster.value(0).section('|', 0, 1), QString("QMessageBox|Download   ---   Meldung"));
            QVERIFY(m_ordner->ServerStarten());
        }

        int eingaben = 0;
        QStringList waehrendAusfall;
        TBediener bediener([&](QWidget* w) {
            auto* d = qobject_cast<TFormDownload*>(w);
            if (!d)
                return false;
            QTest::keyClicks(d->EToken, Code);
            if (ausfall == "fenster") {
                m_ordner->ServerAnhalten();
                const int vorher = bediener.Fehler().size();
                QTest::keyClick(d->EToken, Qt::Key_Return);
                ++eingaben;
                waehrendAusfall = bediener.Fehler().mid(vorher);
                m_ordner->ServerStarten();
            }
            QTest::keyClick(d->EToken, Qt::Key_Return);
            ++eingaben;
            return true;
        });
        m_form->DownloadSpiele1->trigger();

        QCOMPARE(bediener.Ungebeten, QStringList());
        QCOMPARE(eingaben, ausfall == "fenster" ? 2 : 1);
        if (ausfall == "fenster") {
            QCOMPARE(waehrendAusfall.size(), 1);
            QVERIFY2(waehrendAusfall[0].startsWith(satz), qPrintable(waehrendAusfall[0]));
            QVERIFY2(waehrendAusfall[0].contains("\n\n" + MeldungDerDatenbank), qPrintable(waehrendAusfall[0]));
        }
        QCOMPARE(bediener.Fehler(), waehrendAusfall);
        // The download window, the import's report, the live-upload question; once each.
        QStringList erwartet{"TFormDownload", "TFormFehler", "TFormLoeschAbfrage"};
        if (ausfall == "fenster")
            erwartet.insert(1, "QMessageBox");
        QCOMPARE(bediener.Klassen(), erwartet);
        QVERIFY2(bediener.Fenster.filter(QString::fromUtf8(WettbewerbImportTexte::SpieltagImportiert)).size() == 1,
                 qPrintable(bediener.Fenster.join('\n')));

        // Imported exactly once, and shown.
        QCOMPARE(gespeichert(), QString("10|1|1"));
        QCOMPARE(werte("select token from tarvelspiel"), QStringList{Code});
        QCOMPARE(m_form->DBGridSpiele->model()->rowCount(), 10);
        QCOMPARE(m_form->STWettbewerb->text(), Wettbewerbsname + " Spieltag 3");
        QVERIFY(m_form->BitBtnSpielen->isEnabled());
        QVERIFY(!m_dm->IBDBExtern.Connected());
    }

    // The server stopped while the import commits: the commit's answer lost with it, or
    // the commit answered and the server gone before what follows. The match day is stored
    // once, whether the operator presses "Download" again or waits, and what follows the
    // download (headline, list, live-upload question) is done once the server answers.
    void downloadImAusfall_data()
    {
        QTest::addColumn<bool>("antwortVerloren"); // else: the server goes right after the commit
        QTest::addColumn<bool>("wiederholen");     // "Download" again once the server is back
        QTest::newRow("Antwort verloren, wiederholt") << true << true;
        QTest::newRow("Antwort verloren, gewartet") << true << false;
        QTest::newRow("Server nach dem Speichern weg") << false << false;
    }
    void downloadImAusfall()
    {
        QFETCH(bool, antwortVerloren);
        QFETCH(bool, wiederholen);
        spieltagEntfernen();
        starten();
        if (QTest::currentTestFailed())
            return;
        m_dm->IBDBTarvel.WiederverbindenMs = 100;

        bool scharf = true;
        TIBDatabase::NachDemFestschreiben = [&](TIBDatabase&) {
            if (!scharf)
                return;
            scharf = false;
            m_ordner->ServerAnhalten();
            if (antwortVerloren)
                throw EVerbindungVerloren(QStringLiteral("Die Verbindung brach beim Festschreiben ab."), true);
        };
        QString standImAusfall;
        bool offenImAusfall = false;
        bool gestartet = false;
        bool geschlossen = false;
        TBediener bediener([&](QWidget* w) {
            QPointer<TFormDownload> d = qobject_cast<TFormDownload*>(w);
            if (!d)
                return false;
            QTest::keyClicks(d->EToken, Code);
            QTest::keyClick(d->EToken, Qt::Key_Return);
            if (!d || !d->isVisible())
                return true;
            offenImAusfall = true;
            standImAusfall = d->LStand->text();
            gestartet = m_ordner->ServerStarten();
            if (wiederholen)
                QTest::keyClick(d->EToken, Qt::Key_Return);
            geschlossen = QTest::qWaitFor([&] { return !d || !d->isVisible(); }, 5000);
            return true;
        });
        m_form->DownloadSpiele1->trigger();
        QCOMPARE(scharf, false);

        QCOMPARE(offenImAusfall, antwortVerloren);
        if (antwortVerloren) {
            // What is known: not yet whether it is stored; the window stays until it is.
            QVERIFY(gestartet);
            QVERIFY(geschlossen);
            QCOMPARE(standImAusfall,
                     QString("Ob der Wettbewerb gespeichert ist, wird geprüft, sobald die Datenbank antwortet."));
        } else {
            QVERIFY(m_ordner->ServerStarten());
        }
        // The headline and the live-upload question follow as soon as the server answers.
        QTRY_COMPARE_WITH_TIMEOUT(m_form->STWettbewerb->text(), Wettbewerbsname + " Spieltag 3", 5000);
        QVERIFY(!m_form->DownloadNacharbeitOffen());

        QStringList erwartet{"TFormDownload|Download Daten|Code:"};
        if (antwortVerloren) {
            erwartet << "TFormFehler|Wettbewerb Importieren - Meldung|Noch nicht bekannt, ob der Wettbewerb "
                        "gespeichert ist: die Datenbank antwortet nicht. Es wird geprüft, sobald sie antwortet.";
        } else {
            erwartet << "TFormFehler|Wettbewerb Importieren - Meldung|Spieltag wurde erfolgreich importiert !"
                     << "TFormFehler|Download   ---   Meldung|Der Spieltag ist gespeichert. Spiele und "
                        "Live-Upload-Frage folgen, sobald die Datenbank wieder antwortet.";
        }
        erwartet << "TFormLoeschAbfrage|Live-Upload |Wollen Sie den Live-Upload starten?";
        QCOMPARE(bediener.Fenster, erwartet);
        QCOMPARE(bediener.Ungebeten, QStringList());

        // One copy, its code and the mode asked for; shown in full.
        QCOMPARE(gespeichert(), QString("10|1|1"));
        QCOMPARE(werte("select token || '|' || liveupload from tarvelspiel"), QStringList{Code + "|0"});
        QCOMPARE(m_form->LUploadAnzeige->text(), QString("Upload ist NICHT aktiv!"));
        QCOMPARE(m_form->DBGridSpiele->model()->rowCount(), 10);
        QVERIFY(m_form->BitBtnSpielen->isEnabled());
        QCOMPARE(werte("select count(*) from mannschaften where aktiv = '1'"), QStringList{"5"});
    }

    // A write of the main window whose commit's answer was lost with the server: the
    // window says that it is not known yet; once the server answers, the write is looked up
    // (by itself, or by the same command given again) and never run a second time.
    void schreibungUngewiss_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("titel");   // of the window that says it is not known
        QTest::addColumn<QString>("ob");      // what is not known
        QTest::addColumn<QString>("dann");    // what follows, in that window
        QTest::addColumn<QString>("stand");   // the status bar once it is known (result entry: none)
        QTest::addColumn<QString>("danach"); // games 2 and 3, and stored: games | competitions | state rows
        QTest::addColumn<int>("spiel");       // the game whose score the list then shows (0: an empty list)
        QTest::addColumn<QString>("gezeigt");
        const QString geprueft = "Es wird geprüft, sobald sie antwortet.";
        QTest::newRow("Ergebnis eintragen")
            << "eintragen" << "Ergebnisse   ---   Meldung" << "das Ergebnis gespeichert ist"
            << "OK prüft es, sobald sie antwortet." << "" << "3:1|J 4:2|J 10|1|1" << 3 << "4:2";
        QTest::newRow("Ergebnis löschen") << "loeschen" << "Ergebnis Löschen   ---   Meldung"
                                          << "das Ergebnis gelöscht ist" << geprueft
                                          << "Spiel 2: das Ergebnis ist gelöscht." << ":|N :|N 10|1|1" << 2 << ":";
        QTest::newRow("Daten löschen") << "datenloeschen" << "Löschen   ---   Meldung" << "die Daten gelöscht sind"
                                       << geprueft << "Die Daten sind gelöscht." << "  0|0|0" << 0 << "";
    }
    void schreibungUngewiss()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, titel);
        QFETCH(QString, ob);
        QFETCH(QString, dann);
        QFETCH(QString, stand);
        QFETCH(QString, danach);
        QFETCH(int, spiel);
        QFETCH(QString, gezeigt);
        spieltagSicherstellen();
        schreiben({"update spiele set tore1 = '', tore2 = '', halbzeittore1 = null, halbzeittore2 = null, "
                   "gespielt = 'N', spielleiter_id = null, spielleiter2_id = null, nichtanwesend1 = '0', "
                   "nichtanwesend2 = '0' where reihenfolge = 3",
                   "update spiele set tore1 = '3', tore2 = '1', gespielt = 'J' where reihenfolge = 2"});
        starten();
        if (QTest::currentTestFailed())
            return;
        m_dm->IBDBTarvel.WiederverbindenMs = 100;

        // The command's write: the first commit's answer is lost, and the server with it.
        int commits = 0;
        const auto festgeschrieben = [&] {
            if (++commits == 1) {
                m_ordner->ServerAnhalten();
                throw EVerbindungVerloren(QStringLiteral("Die Antwort ging verloren."), true);
            }
        };
        if (befehl == "eintragen")
            TIBQuery::NachDemFestschreiben = [&](TIBQuery& q) {
                if (q.SQL().contains("nichtanwesend2 = :nichtanwesend2"))
                    festgeschrieben();
            };
        else
            TIBDatabase::NachDemFestschreiben = [&](TIBDatabase&) { festgeschrieben(); };

        bool dialogOffen = false;
        TBediener bediener([&](QWidget* w) {
            auto* d = qobject_cast<TFormErgebnisse*>(w);
            if (!d)
                return false;
            QTest::keyClicks(d->EGesamt1, "4");
            QTest::keyClicks(d->EGesamt2, "2");
            d->BitBtnOK->click();
            dialogOffen = d->isVisible();
            // Once the server answers, the same entry again: it is looked up, not written.
            m_ordner->ServerStarten();
            d->BitBtnOK->click();
            return true;
        });
        if (befehl == "eintragen") {
            spielWaehlen(3);
            m_form->ErgebnisEintragen1->trigger();
            QVERIFY(dialogOffen);
        } else {
            if (befehl == "loeschen") {
                spielWaehlen(2);
                m_form->ErgebnisLoeschen1->trigger();
            } else {
                m_form->DatenLoeschen1->trigger();
            }
            QVERIFY(m_form->SchreibungOffen());
            QVERIFY(m_ordner->ServerStarten());
            QTRY_COMPARE_WITH_TIMEOUT(m_form->statusBar()->currentMessage(), stand, 5000);
            QVERIFY(!m_form->SchreibungOffen());
        }
        QCOMPARE(commits, 1);

        // Said: not known yet, under the command's caption; nothing else went wrong.
        const QString unbekannt = "TFormFehler|" + titel + "|Noch nicht bekannt, ob " + ob +
                                  ": die Datenbank antwortet nicht. " + dann;
        QVERIFY2(bediener.Fenster.contains(unbekannt), qPrintable(bediener.Fenster.join("\n")));
        QCOMPARE(bediener.Fehler(), QStringList{unbekannt.section('|', 2)});
        QCOMPARE(bediener.Ungebeten, QStringList());

        // Stored once, and shown.
        QCOMPARE(ergebnis(2) + " " + ergebnis(3) + " " + gespeichert(), danach);
        if (spiel == 0) {
            QTRY_COMPARE(m_form->DBGridSpiele->model()->rowCount(), 0);
            QCOMPARE(m_form->STWettbewerb->text(), QString());
        } else {
            QTRY_COMPARE(angezeigt(spiel), gezeigt);
        }
    }

    // The results upload while the server is away: its window opens without the responsible
    // person, and each of its failures says what did not happen and that it can be done
    // again once the database answers, under the upload's caption.
    void uploadImAusfall()
    {
        spieltagSicherstellen();
        starten();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_ordner->ServerAnhalten());
        TBediener bediener([](QWidget* w) {
            if (w->objectName() != "FormUpload")
                return false;
            w->findChild<QPushButton*>("BitBtnUpload")->click();
            w->close();
            return true;
        });
        m_form->ErgebnissezuStaffelleiter1->trigger();
        QCOMPARE(bediener.Ungebeten, QStringList());
        const QStringList fehler = bediener.Fehler();
        QVERIFY2(fehler.size() == 2, qPrintable(bediener.Fenster.join("\n---\n")));
        QVERIFY2(fehler[0].startsWith("Der Verantwortliche wurde nicht gelesen, er kann eingetragen werden. " +
                                      AntwortetNicht),
                 qPrintable(fehler[0]));
        QVERIFY2(fehler[1].startsWith("Die Ergebnisse wurden nicht hochgeladen. " + AntwortetNicht +
                                      ". Der Befehl kann wiederholt werden, sobald sie wieder erreichbar ist."),
                 qPrintable(fehler[1]));
        for (const QString& f : bediener.Fenster.filter(QRegularExpression("^QMessageBox\\|")))
            QCOMPARE(f.section('|', 1, 1), QString("TarvelSpielErgebnisse Upload   ---   Meldung"));
    }
};

QTEST_MAIN(TstHauptfensterAusfall)
#include "tst_hauptfenster_ausfall.moc"
