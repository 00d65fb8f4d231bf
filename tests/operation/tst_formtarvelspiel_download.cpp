// The main window's "Download Spiele" command and the start-up's download for an empty
// database, against real local and exchange databases of the private server; end to end
// from the access code to the game screen and the scoreboard beside it.
#include "anwendung.h"
#include "datenbank.h"
#include "dmglimmtafel.h"
#include "dmtarvelspiel.h"
#include "formanzeige.h"
#include "formdownload.h"
#include "formfehler.h"
#include "formloeschabfrage.h"
#include "formspielen.h"
#include "formtarvelspiel.h"
#include "plattform.h"
#include "stilledienste.h"
#include "testhilfe.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using Testhilfe::Inhalt;
using Testhilfe::Sql;
using Testhilfe::TestOrdner;
using Testhilfe::Werte;

namespace {

// A host name under the reserved ".invalid" top-level domain never resolves, so using it as the
// ping host makes the network count as unreachable.
const QString Unerreichbar = QStringLiteral("name.die.es.nicht.gibt.invalid");

// Plays the operator: every modal window that opens is recorded ("Klasse|Caption|Text")
// and handed to the script, which acts on it after the polling returned. A window the
// script leaves alone is closed after 1.5 s and recorded as unanswered.
class Drehbuch : public QObject {
public:
    using Handlung = std::function<void(QWidget*)>;
    explicit Drehbuch(Handlung handlung) : m_handlung(std::move(handlung))
    {
        m_timer.setInterval(20);
        // Each 20 ms tick looks only at the current active modal widget. A window not seen before
        // is recorded once and passed to the script through a zero-delay single shot, so the
        // script runs after this slot has returned. The QPointer drops the call if the window has
        // already gone.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            if (!bekannt(w)) {
                m_bekannt << w;
                m_seit = 0;
                QString text;
                // If neither label exists the text stays empty, which gives the trailing "|" in
                // entries such as "TFormDownload|Download Daten|".
                for (const char* name : {"LFehler", "LLoeschAbfrage"})
                    if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name)))
                        text = l->text();
                Fenster << QStringLiteral("%1|%2|%3").arg(QString::fromLatin1(w->metaObject()->className()),
                                                         w->windowTitle(), text);
                QPointer<QWidget> ziel(w);
                QTimer::singleShot(0, this, [this, ziel] {
                    if (ziel)
                        m_handlung(ziel);
                });
                return;
            }
            // Only the most recently recorded window is timed: 75 ticks of 20 ms make the 1.5 s.
            // The counter restarts after a close, so a window that refuses to close is closed
            // again every 1.5 s and recorded each time.
            if (w == m_bekannt.last() && ++m_seit >= 75) {
                Ungebeten << w->windowTitle();
                w->close();
                m_seit = 0;
            }
        });
        m_timer.start();
    }
    // Entries in the order the windows appeared, each as "Klasse|Caption|Text".
    QStringList Fenster;
    // Captions of the windows closed by the timeout rather than by the script.
    QStringList Ungebeten;

private:
    // A linear search over the recorded windows. A pointer whose window was deleted has become
    // null and no longer matches.
    bool bekannt(QWidget* w) const
    {
        for (const auto& p : m_bekannt)
            if (p == w)
                return true;
        return false;
    }
    Handlung m_handlung;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_bekannt;
    // Ticks since the last window was first recorded or last closed by the timeout.
    int m_seit = 0;
};

// Clicks the first visible button whose caption, with the mnemonic '&' removed, equals knopf. If
// no button matches, the window is closed instead so the run cannot stall on it.
void Klicken(QWidget* w, const QString& knopf)
{
    for (auto* b : w->findChildren<QPushButton*>())
        if (QString(b->text()).remove('&') == knopf && b->isVisible()) {
            b->click();
            return;
        }
    w->close();
}

// Matches the exact class name, so unlike qobject_cast it does not accept subclasses.
bool Ist(QWidget* w, const char* klasse)
{
    return qstrcmp(w->metaObject()->className(), klasse) == 0;
}

// The scoreboard opened as Glimmtafel opens it, on the folder's database: the background
// colour, then the long names, the goals and the clock as shown, "-" for a hidden element.
QStringList Anzeigetafel()
{
    TDMGlimmtafel dm;
    // The global points at this local module only while the scoreboard exists. It is reset below,
    // after the inner block has destroyed the window, so no pointer is left to the destroyed
    // module.
    DMGlimmtafel = &dm;
    QStringList gezeigt;
    {
        dm.IBDBTarvel.Open();
        // Messages from the scoreboard are dropped instead of shown. The assignment is static and
        // stays in force for the rest of the process.
        Glimmtafel::TFormTarvelSpiel::MeldungZeigen = [](const QString&) {};
        Glimmtafel::TFormTarvelSpiel tafel;
        tafel.setModal(false); // another program's window: the game screen stays the modal one
        tafel.show();
        // If no connection is made within 5 s, nothing is recorded and the caller compares an
        // empty list.
        if (QTest::qWaitFor([&] { return tafel.VerbindungSteht(); }, 5000)) {
            // The colour name has the form "#rrggbb", e.g. "#001a40".
            gezeigt << tafel.palette().color(QPalette::Window).name();
            for (QLabel* l : {tafel.LLangnameLinks, tafel.LLangnameRechts, tafel.LToreLinks, tafel.LToreRechts,
                              tafel.LZeit})
                gezeigt << (l->isHidden() ? QStringLiteral("-") : l->text());
        }
        tafel.close();
    }
    DMGlimmtafel = nullptr;
    return gezeigt;
}

} // namespace

class TstFormTarvelSpielDownload : public QObject {
    Q_OBJECT

    int m_downloads = 0;
    // The script for the download window. When it is empty, the window counts as cancelled.
    std::function<int(QWidget*)> m_download;
    bool m_beendet = false;
    QStringList m_fehler;

    // Based on the silent start services, with two replacements. The download window becomes a
    // counter plus m_download, and ending the program only sets a flag, so the test process keeps
    // running.
    TStartDienste Dienste()
    {
        TStartDienste d = StilleStartDienste();
        d.DownloadFenster = [this](QWidget* owner) {
            ++m_downloads;
            return m_download ? m_download(owner) : int(TFormDownload::mrCancel);
        };
        d.ProgrammBeenden = [this] { m_beendet = true; };
        return d;
    }

    void Netz(bool erreichbar, const QString& externDatei)
    {
        qputenv("TARVEL_PING_HOST", erreichbar ? "127.0.0.1" : Unerreichbar.toLatin1());
        qputenv("TARVEL_EXTERN_SERVER",
                QStringLiteral("localhost/%1").arg(PrivaterServerPort(Testhilfe::Programmordner())).toLatin1());
        qputenv("TARVEL_EXTERN_DATEI", externDatei.toUtf8());
    }

private slots:
    // Resets the state of the previous row and routes the application's error log into m_fehler,
    // which each test expects to stay empty.
    void init()
    {
        m_downloads = 0;
        m_download = nullptr;
        m_beendet = false;
        m_fehler.clear();
        TAnwendung::SetzeFehlerProtokoll(&m_fehler);
    }

    void cleanup()
    {
        TAnwendung::SetzeFehlerProtokoll(nullptr);
        Plattform::SetzeProgrammOrdner({});
        // Each test's data module is local, so the global must not outlive it.
        DMTarvelSpiel = nullptr;
    }

    // The version check comes first, then the stored competition, then the window.
    void downloadSpiele_data()
    {
        QTest::addColumn<bool>("gespeichert");
        QTest::addColumn<bool>("netz");
        QTest::addColumn<bool>("zuAlt");
        QTest::addColumn<QString>("meldung"); // "Caption|Text|Knopf", or empty
        // How often the download window is expected to open for the command.
        QTest::addColumn<int>("downloads");
        const QString vorhanden =
            "Download   ---   Meldung|Vorhandene Daten müssen erst gelöscht werden!|Abbrechen";
        const QString ende = "TarvelSpiel   ---   Meldung|Der Tarvel Kalvoro muss erst neu heruntergeladen und das "
                             "Setup ausgeführt werden !|OK";
        QTest::newRow("gespeichert") << true << true << false << vorhanden << 0;
        // With network the version check finds the exchange version too new, shows the end message
        // and ends the program before the stored data is looked at.
        QTest::newRow("gespeichert, zu alt: das Programm endet") << true << true << true << ende << 0;
        // Without network the version check cannot run, so the stored competition blocks the
        // download as in the first row.
        QTest::newRow("gespeichert, zu alt, kein Netz") << true << false << true << vorhanden << 0;
        QTest::newRow("leer") << false << true << false << "" << 1;
        QTest::newRow("leer, zu alt") << false << true << true << ende << 0;
        // The empty database falls through to the window, since the unreachable network skips the
        // version check.
        QTest::newRow("leer, zu alt, kein Netz") << false << false << true << "" << 1;
    }
    void downloadSpiele()
    {
        QFETCH(bool, gespeichert);
        QFETCH(bool, netz);
        QFETCH(bool, zuAlt);
        QFETCH(QString, meldung);
        QFETCH(int, downloads);
        TestOrdner ordner(gespeichert ? Inhalt::Beispiel : Inhalt::Leer);
        QVERIFY(ordner.Ok());
        const QString extern_ = ordner.Pfad() + "extern.gdb";
        QVERIFY(Testhilfe::DatenbankAnlegen(extern_, Inhalt::Extern));
        // An extra active team makes the recomputation after the window visible: it turns 'Übrig'
        // to '0'.
        Sql(ordner.Datenbank(), "insert into mannschaften (name, aktiv) values ('Übrig', '1');");
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());
        {
            // Start-up without network: a stored match day asks the live-upload question,
            // an empty database opens the (cancelled) download.
            Netz(false, extern_);
            Drehbuch antworten([](QWidget* w) { Klicken(w, "Nein"); });
            form.FormActivate();
            QCOMPARE(antworten.Ungebeten, QStringList());
        }
        QCOMPARE(m_fehler, QStringList());
        // The start-up may already have opened the download once, so only the command's openings
        // are counted from here.
        m_downloads = 0;
        Sql(extern_, zuAlt ? "update softwareversion set version = '99.0.0.0';" : "");
        // Activated again, because the start-up's download may have cleared it.
        Sql(ordner.Datenbank(), "update mannschaften set aktiv = '1' where name = 'Übrig';");
        // Preset to the value opposite to the one a recomputation gives in rows where the window
        // runs, so the check below can tell whether a recomputation happened.
        form.BitBtnSpielen->setEnabled(!gespeichert);
        Netz(netz, extern_);

        QStringList knoepfe;
        // Every error window is cancelled and its button caption recorded. Any other window is
        // left to the 1.5 s timeout, which the test requires never to fire.
        Drehbuch antworten([&](QWidget* w) {
            if (auto* f = qobject_cast<TFormFehler*>(w)) {
                knoepfe << f->BitBtnAbbrechen->text();
                f->BitBtnAbbrechen->click();
            }
        });
        form.DownloadSpiele1->trigger();

        QCOMPARE(antworten.Ungebeten, QStringList());
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(m_downloads, downloads);
        // The class name is dropped from each recorded window. For example "TFormFehler|Download
        // ---   Meldung|Vorhandene ..." becomes "Download   ---   Meldung|Vorhandene ...",
        // matching the first two fields of meldung.
        const QStringList erwartet = meldung.isEmpty() ? QStringList() : QStringList{meldung.section('|', 0, 1)};
        QStringList gezeigt;
        for (const QString& f : antworten.Fenster)
            gezeigt << f.section('|', 1, 2);
        QCOMPARE(gezeigt, erwartet);
        if (!meldung.isEmpty())
            QCOMPARE(knoepfe, QStringList{meldung.section('|', 2)});
        // The program ends exactly in the rows whose message is the Kalvoro one.
        QCOMPARE(m_beendet, meldung.contains("Kalvoro"));
        QVERIFY(!dm.IBDBExtern.Connected());
        // The local database stays connected unless the program was ended.
        QCOMPARE(dm.IBDBTarvel.Connected(), !m_beendet);
        // Active teams and the play button are recomputed after the window, cancelled or not,
        // and only then.
        const bool fensterLief = downloads == 1;
        QCOMPARE(Werte(ordner.Datenbank(), "select aktiv from mannschaften where name = 'Übrig'"),
                 QStringList{fensterLief ? "0" : "1"});
        QCOMPARE(form.BitBtnSpielen->isEnabled(), !fensterLief && !gespeichert);
    }

    // A completed download loads the new match day and asks the live-upload question; the
    // data module then reads the mode chosen.
    void nachDemDownload_data()
    {
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QString>("anzeige");
        QTest::newRow("Ja") << "Ja" << "2" << "Upload ist aktiv pro Tor!";
        QTest::newRow("Nein") << "Nein" << "0" << "Upload ist NICHT aktiv!";
    }
    void nachDemDownload()
    {
        QFETCH(QString, antwort);
        QFETCH(QString, modus);
        QFETCH(QString, anzeige);
        TestOrdner ordner(Inhalt::Leer);
        QVERIFY(ordner.Ok());
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        // Without network the start-up skips the version check. No exchange database is given.
        Netz(false, {});
        TFormTarvelSpiel form(Dienste());
        {
            // Every start-up window is closed without an answer. The download window is cancelled
            // because m_download is still empty.
            Drehbuch antworten([](QWidget* w) { w->close(); });
            form.FormActivate();
        }
        // The empty database has no program-state row yet.
        QCOMPARE(dm.IBQTarvelSpiel.RecordCount(), 0);
        // What a download leaves: a competition with games and the program-state row.
        m_download = [&](QWidget*) {
            Sql(ordner.Datenbank(),
                "insert into austragungsorte (austragungsorte_id, hallenname, ort) values ('1', 'Halle', 'Hallenort');\n"
                "insert into wettbewerb (id, wettbewerbsname, art, diszi_id) values ('7', 'Liga Nord', 'Liga', '1');\n"
                "insert into spieltage (spieltage_id, wettbewerb_id, spieltag, datum, austragungsorte_id) "
                "values ('1', '7', '4', '01.02.2027', '1');\n"
                "insert into mannschaften (name, aktiv, wettbewerb_id) values ('Ahlen', '0', '7');\n"
                "insert into mannschaften (name, aktiv, wettbewerb_id) values ('Bonn', '0', '7');\n"
                "insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, gespielt) "
                "values ('1', '7', 1, 'Ahlen', 'Bonn', 'N');\n"
                "insert into tarvelspiel (token, apilink, liveupload) values ('NORD', 'https://x.example/', '1');");
            // Reporting OK lets the form go on to load the inserted match day.
            return int(TFormDownload::mrOk);
        };
        Drehbuch antworten([&](QWidget* w) { Klicken(w, antwort); });
        form.DownloadSpiele1->trigger();

        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(antworten.Fenster, QStringList{"TFormLoeschAbfrage|Live-Upload |Wollen Sie den Live-Upload starten?"});
        QCOMPARE(form.STWettbewerb->text(), QString("Liga Nord Spieltag 4"));
        QCOMPARE(form.StOrt->text(), QString("Hallenort"));
        QCOMPARE(form.DBGridSpiele->model()->rowCount(), 1);
        QVERIFY(form.BitBtnSpielen->isEnabled());
        QCOMPARE(form.LUploadAnzeige->text(), anzeige);
        // Both teams were inserted inactive, and loading the match day makes them active.
        QCOMPARE(Werte(ordner.Datenbank(), "select aktiv from mannschaften order by name"),
                 (QStringList{"1", "1"}));
        // The inserted '1' is replaced by the chosen mode: '2' for Ja, '0' for Nein.
        QCOMPARE(Werte(ordner.Datenbank(), "select liveupload from tarvelspiel"), QStringList{modus});
        QCOMPARE(dm.IBQTarvelSpiel.RecordCount(), 1);
        QCOMPARE(dm.IBQTarvelSpiel.Text("LiveUpload"), modus);
        QCOMPARE(dm.IBQTarvelSpiel.Text("Token"), QString("NORD"));
    }

    // A fresh program folder: the start-up opens the download, the code of the published
    // match day brings its games, the game screen opens one of them and the scoreboard
    // shows it with the layout every new database carries; a second download is refused
    // while the match day is stored.
    void endeZuEnde()
    {
        TestOrdner ordner(Inhalt::Leer);
        QVERIFY(ordner.Ok());
        const QString extern_ = ordner.Pfad() + "extern.gdb";
        QVERIFY(Testhilfe::DatenbankAnlegen(extern_, Inhalt::ExternBeispiel));
        Netz(true, extern_);
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TStartDienste dienste = Dienste();
        // Here the real download window opens, so m_downloads is not counted.
        dienste.DownloadFenster = [](QWidget* owner) { return DownloadFensterOeffnen(owner); };
        TFormTarvelSpiel form(dienste);

        QString links, rechts;
        QStringList tafel;
        // The download window gets the access code followed by Return. The game screen records
        // both team names and a scoreboard snapshot, then is cancelled. Questions are answered Ja
        // only for "Spielende Abfrage", and error windows are cancelled.
        Drehbuch operator_([&](QWidget* w) {
            if (auto* d = qobject_cast<TFormDownload*>(w)) {
                QTest::keyClicks(d->EToken, "DEMO-2026");
                QTest::keyClick(d->EToken, Qt::Key_Return);
            } else if (auto* s = qobject_cast<TFormSpielen*>(w)) {
                links = s->STMannschaftLinks->text();
                rechts = s->STMannschaftrechts->text();
                // Read while the game screen is the open modal window, which is why the scoreboard
                // is shown non-modal.
                tafel = Anzeigetafel();
                s->BitBtnAbbrechen->click();
            } else if (Ist(w, "TFormLoeschAbfrage")) {
                Klicken(w, w->windowTitle() == "Spielende Abfrage" ? "Ja" : "Nein");
            } else if (auto* f = qobject_cast<TFormFehler*>(w)) {
                f->BitBtnAbbrechen->click();
            }
        });
        form.FormActivate();

        QCOMPARE(m_fehler, QStringList());
        // Three windows: the download window, the import message and the live-upload question.
        QCOMPARE(operator_.Fenster.size(), 3);
        QCOMPARE(operator_.Fenster[0], QString("TFormDownload|Download Daten|"));
        // Only the caption of the import message is fixed; its text is not compared.
        QVERIFY2(operator_.Fenster[1].startsWith("TFormFehler|Wettbewerb Importieren - Meldung|"),
                 qPrintable(operator_.Fenster[1]));
        QCOMPARE(operator_.Fenster[2], QString("TFormLoeschAbfrage|Live-Upload |Wollen Sie den Live-Upload starten?"));
        QCOMPARE(form.STWettbewerb->text(), QString("2. Bundesliga Süd Radball Spieltag 3"));
        QCOMPARE(form.StDatum->text(), QString("13.12.2026"));
        QCOMPARE(form.StOrt->text(), QString("Stuttgart-Möhringen"));
        QCOMPARE(form.DBGridSpiele->model()->rowCount(), 10);
        QCOMPARE(form.DBGridKommissaere->model()->rowCount(), 3);
        QVERIFY(form.BitBtnSpielen->isEnabled());
        // The live upload is stored as '0' because the question was answered Nein.
        QCOMPARE(Werte(ordner.Datenbank(), "select token || '|' || liveupload from tarvelspiel"),
                 QStringList{"DEMO-2026|0"});
        QCOMPARE(Werte(ordner.Datenbank(), "select count(*) from mannschaften where aktiv = '1'"), QStringList{"5"});
        QVERIFY(!dm.IBDBExtern.Connected());

        // The third game, on the game screen.
        form.IBQSpielListe->SetRecNo(2);
        form.BitBtnSpielenClick();
        QCOMPARE(m_fehler, QStringList());
        // Two more windows follow: the game screen and one after it.
        QVERIFY2(operator_.Fenster.size() == 5, qPrintable(operator_.Fenster.join("; ")));
        QVERIFY(operator_.Fenster[3].startsWith("TFormSpielen|"));
        QCOMPARE(links, QString("Großweier"));
        QCOMPARE(rechts, QString("Möhringen 1"));
        // Left and right exchanged on the scoreboard; the background of the layout, not black.
        QCOMPARE(tafel, (QStringList{"#001a40", "Möhringen 1", "Großweier", "0", "0", "7:00"}));

        // With the match day stored, the command only shows the refusal, which the script cancels.
        form.DownloadSpiele1->trigger();
        QCOMPARE(operator_.Fenster.size(), 6);
        QCOMPARE(operator_.Fenster[5],
                 QString("TFormFehler|Download   ---   Meldung|Vorhandene Daten müssen erst gelöscht werden!"));
        QCOMPARE(operator_.Ungebeten, QStringList());
        // The stored program state is still a single row.
        QCOMPARE(Werte(ordner.Datenbank(), "select count(*) from tarvelspiel"), QStringList{"1"});
    }
};

// The test class is declared in this source file, so its moc output is included here.
QTEST_MAIN(TstFormTarvelSpielDownload)
#include "tst_formtarvelspiel_download.moc"
