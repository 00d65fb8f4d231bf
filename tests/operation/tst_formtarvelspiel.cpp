// The main window of TarvelSpiel: its creation, the start-up sequence against real
// databases of the private server, and the loading methods.
#include "anwendung.h"
#include "audio.h"
#include "datenbank.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"
#include "formloeschabfrage.h"
#include "formtarvelspiel.h"
#include "plattform.h"
#include "stil/stil.h"
#include "testhilfe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>
#include <QTimer>

using Testhilfe::Inhalt;
using Testhilfe::Sql;
using Testhilfe::TestOrdner;
using Testhilfe::Werte;

namespace {

// A host name under the reserved .invalid domain, which never resolves; Netz(false) uses it as the
// ping host so that the network counts as unreachable.
const QString Unerreichbar = QStringLiteral("name.die.es.nicht.gibt.invalid");

// Records the button caption of every message dialog at the moment it shows.
class KnopfProtokoll : public QObject {
public:
    // The filter is installed on the whole application for exactly the lifetime of this object, so
    // a stack instance records only the dialogs of its own test.
    KnopfProtokoll() { qApp->installEventFilter(this); }
    ~KnopfProtokoll() override { qApp->removeEventFilter(this); }
    QStringList Knoepfe;

protected:
    // Only Show events of TFormFehler count. The caption of its BitBtnAbbrechen is recorded, which
    // lets a test tell an "OK" message from an "Abbrechen" one, and false lets every event go on
    // unchanged.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* f = qobject_cast<TFormFehler*>(o))
                Knoepfe << f->BitBtnAbbrechen->text();
        return false;
    }
};

// A main window whose "&Spielen" command only counts.
class ZaehlendesFenster : public TFormTarvelSpiel {
public:
    using TFormTarvelSpiel::TFormTarvelSpiel;
    // Counts the calls of BitBtnSpielenClick, which this class overrides, so the test can check
    // every path that leads to "&Spielen" without opening a game screen.
    int Spielen = 0;
    void BitBtnSpielenClick() override { ++Spielen; }
};

} // namespace

// Tests the main window with start-up services that record their calls. The global DMTarvelSpiel
// is pointed at a data module on the stack of each test that needs one, and cleanup() resets it.
class TstFormTarvelSpiel : public QObject {
    Q_OBJECT

    // What the stand-in services saw.
    QStringList m_aufrufe;
    // Answers the recording services give; init() sets each one back to true before every test.
    bool m_sperreFrei = true;
    bool m_firebirdLaeuft = true;
    bool m_audioOk = true;
    // How often a download window was asked for; DownloadFenster always returns 0.
    int m_downloads = 0;
    bool m_beendet = false;
    QStringList m_fehler;
    std::unique_ptr<Testhilfe::TWaechter> m_waechter;

    // Each callback appends a line to m_aufrufe in call order and answers from the fields above,
    // so formCreate can compare the exact sequence of calls. ProgrammBeenden only sets m_beendet.
    // The lambdas capture this, so the returned services must not outlive the test object.
    TStartDienste Dienste()
    {
        TStartDienste d;
        d.EinzelInstanzSperren = [this](const QString& name) {
            m_aufrufe << "Sperre " + name;
            return m_sperreFrei;
        };
        d.processExists = [this](const QString& exe) {
            m_aufrufe << "processExists " + exe;
            return m_firebirdLaeuft;
        };
        d.ExecuteFile = [this](const QString& datei, const QString& parameter, const QString& ordner) {
            m_aufrufe << QStringLiteral("ExecuteFile %1|%2|%3").arg(datei, parameter, ordner);
        };
        d.Schlafen = [this](int ms) { m_aufrufe << "Schlafen " + QString::number(ms); };
        d.AudioInitialisieren = [this] {
            m_aufrufe << "Audio";
            return m_audioOk;
        };
        d.DownloadFenster = [this](QWidget*) {
            ++m_downloads;
            return 0;
        };
        d.ProgrammBeenden = [this] { m_beendet = true; };
        return d;
    }

    void Netz(bool erreichbar, const QString& externDatei = {})
    {
        // Reachable means the local address, unreachable the name that never resolves. The
        // external server is this machine on the port that PrivaterServerPort reads from the
        // program folder, and an empty externDatei sets TARVEL_EXTERN_DATEI to an empty value.
        qputenv("TARVEL_PING_HOST", erreichbar ? "127.0.0.1" : Unerreichbar.toLatin1());
        qputenv("TARVEL_EXTERN_SERVER",
                QStringLiteral("localhost/%1").arg(PrivaterServerPort(Testhilfe::Programmordner())).toLatin1());
        qputenv("TARVEL_EXTERN_DATEI", externDatei.toUtf8());
    }

    QString Aktiv(const QString& datei, const QString& mannschaft)
    {
        // value(0) gives an empty string when no team has exactly this name, so a missing team
        // compares unequal to both "0" and "1".
        const QStringList w =
            Werte(datei, QStringLiteral("select aktiv from mannschaften where name = '%1'").arg(mannschaft));
        return w.value(0);
    }

private slots:
    void init()
    {
        m_aufrufe.clear();
        // The service answers, counters, sound flag and Spielflaeche are reset before every test,
        // and Netz(false) keeps each test off the network unless it calls Netz(true) itself.
        m_sperreFrei = m_firebirdLaeuft = m_audioOk = true;
        m_downloads = 0;
        m_beendet = false;
        SoundVorhanden = false;
        Spielflaeche.clear();
        Netz(false);
        // From here on the errors of the test are collected in m_fehler; the tests compare it with
        // the errors they expect.
        Testhilfe::UeberwachungBeginnen(m_fehler, m_waechter);
    }

    void cleanup()
    {
        // Undoes the program folder that many tests set, points the client library path back to
        // the firebird folder of the real program folder, and clears DMTarvelSpiel because it
        // points at a data module that has just gone out of scope.
        Plattform::SetzeProgrammOrdner({});
        Plattform::BibliothekspfadSetzen(Testhilfe::Programmordner() + "firebird");
        DMTarvelSpiel = nullptr;
        Testhilfe::UeberwachungBeenden(m_waechter);
    }

    // --- Placement by screen width ---

    void platzierung_data()
    {
        // At width 1920 the expected x of DBGridSpiele is 660, which is 1920/2 − 300. At 599 the
        // same sum gives −0.5 and the expectation is 0; at 301 it gives −149.5 and the expectation
        // is −149, both rounded toward zero as the row names say. The buttons move by the same
        // half width (1400 at 1920, 590 at 301), and the y values and sizes stay fixed.
        QTest::addColumn<int>("breite");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometrie");
        const int W = 1920;
        QTest::newRow("1920 Spiele") << W << "DBGridSpiele" << QRect(660, 80, 580, 625);
        QTest::newRow("1920 Spielen") << W << "BitBtnSpielen" << QRect(1400, 231, 140, 25);
        QTest::newRow("1920 Anzeige Starten") << W << "BitBtnAnzeigeStarten" << QRect(1400, 391, 140, 25);
        QTest::newRow("1920 Anzeige Beenden") << W << "BitBtnAnzeigeBeenden" << QRect(1400, 447, 140, 25);
        QTest::newRow("1920 Überschrift") << W << "STWettbewerb" << QRect(0, 8, 1920, 50);
        QTest::newRow("1920 Kommissäre") << W << "DBGridKommissaere" << QRect(180, 288, 360, 273);
        QTest::newRow("1920 Upload") << W << "LUploadAnzeige" << QRect(180, 623, 569, 52);
        QTest::newRow("1920 Datum") << W << "StDatum" << QRect(180, 112, 470, 46);
        QTest::newRow("1920 Ort") << W << "StOrt" << QRect(180, 192, 470, 46);
        // 1560 is the narrowest width at which the left column still starts at x 0; one pixel less
        // puts it at −1.
        QTest::newRow("1560 linke Spalte am Rand") << 1560 << "DBGridKommissaere" << QRect(0, 288, 360, 273);
        QTest::newRow("1559 linke Spalte abgeschnitten") << 1559 << "StOrt" << QRect(-1, 192, 470, 46);
        QTest::newRow("599 rundet gegen null") << 599 << "DBGridSpiele" << QRect(0, 80, 580, 625);
        QTest::newRow("301 rundet gegen null") << 301 << "DBGridSpiele" << QRect(-149, 80, 580, 625);
        QTest::newRow("301 Knöpfe") << 301 << "BitBtnSpielen" << QRect(590, 231, 140, 25);
        QTest::newRow("301 linke Spalte") << 301 << "LUploadAnzeige" << QRect(-629, 623, 569, 52);
    }
    void platzierung()
    {
        QFETCH(int, breite);
        QFETCH(QString, name);
        QFETCH(QRect, geometrie);
        const QVector<TPlatz> plaetze = SteuerelementePlatzieren(breite);
        // Exactly nine controls are placed for any width; the loop stops at the first one with the
        // wanted name and fails if none has it.
        QCOMPARE(plaetze.size(), 9);
        for (const TPlatz& p : plaetze)
            if (name == QLatin1String(p.Name)) {
                QCOMPARE(p.Geometrie, geometrie);
                return;
            }
        QFAIL("control not placed");
    }

    void fensterFolgtDerBildschirmbreite()
    {
        // A temporary program folder, so the window can be built without the real program folder.
        Plattform::SetzeProgrammOrdner(QDir::tempPath());
        TFormTarvelSpiel form(Dienste());
        // Uses the width of the screen the window is on, so the check holds on any test machine:
        // each placed name must be a child widget with exactly the computed geometry.
        const int breite = form.screen()->geometry().width();
        for (const TPlatz& p : SteuerelementePlatzieren(breite)) {
            auto* w = form.findChild<QWidget*>(QString::fromLatin1(p.Name));
            QVERIFY2(w, p.Name);
            QCOMPARE(w->geometry(), p.Geometrie);
        }
    }

    // --- Creation of the main window ---

    void formCreate_data()
    {
        QTest::addColumn<bool>("sperreFrei");
        QTest::addColumn<bool>("firebirdLaeuft");
        QTest::addColumn<bool>("audioOk");
        QTest::addColumn<QStringList>("aufrufe");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("beendet");

        // The expected call lines. ExecuteFile logs file, parameter and folder joined by '|', so
        // "firebird||" means the server is started from the program folder with an empty parameter
        // and an empty folder.
        const QString sperre = "Sperre TarvelSpiel.exe";
        const QString fb = "processExists firebird";
        const QString start = "ExecuteFile " + QDir::tempPath() + "/firebird/firebird||";
        QTest::newRow("alles bereit") << true << true << true << QStringList{sperre, fb, "Audio"} << "" << ""
                                      << false;
        // If the server is not running it is started and the start-up waits 2000 ms before audio
        // is set up.
        QTest::newRow("Server läuft nicht")
            << true << false << true << QStringList{sperre, fb, start, "Schlafen 2000", "Audio"} << "" << "" << false;
        // A second instance stops after the lock: one message, the program ends, and nothing else
        // is called.
        QTest::newRow("zweite Instanz") << false << true << true << QStringList{sperre}
                                        << "TarvelSpiel   ---   Meldung" << "TarvelSpiel ist bereits gestartet!!!"
                                        << true;
        // Failing audio gives one message, but the program goes on.
        QTest::newRow("ohne Ton") << true << true << false << QStringList{sperre, fb, "Audio"}
                                  << "Tarvel   ---   Meldung" << "Fehler beim Initialisieren des Audiosystems!"
                                  << false;
    }
    void formCreate()
    {
        QFETCH(bool, sperreFrei);
        QFETCH(bool, firebirdLaeuft);
        QFETCH(bool, audioOk);
        QFETCH(QStringList, aufrufe);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(bool, beendet);
        m_sperreFrei = sperreFrei;
        m_firebirdLaeuft = firebirdLaeuft;
        m_audioOk = audioOk;
        Plattform::SetzeProgrammOrdner(QDir::tempPath());
        // A marker value, so the test can see whether the constructor touched the client library
        // variable: it must stay when the program ends and become the firebird folder otherwise.
        qputenv("FIREBIRD", "unberuehrt");
        // Preset to the opposite of the expected result, so the check after construction proves
        // that the constructor set it.
        SoundVorhanden = !audioOk;

        QList<Testhilfe::Dialog> protokoll;
        // The answer is registered only when a message is expected, and protokoll must stay empty
        // in the other rows.
        if (!caption.isEmpty())
            Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        TFormTarvelSpiel form(Dienste());

        QCOMPARE(m_aufrufe, aufrufe);
        QCOMPARE(m_beendet, beendet);
        QCOMPARE(protokoll.size(), caption.isEmpty() ? 0 : 1);
        if (!caption.isEmpty()) {
            QCOMPARE(protokoll[0].Caption, caption);
            QCOMPARE(protokoll[0].Text, text);
            QCOMPARE(protokoll[0].Klasse, QString("TFormFehler"));
        }
        if (beendet) {
            // Nothing after the refusal: the client library's path stays as it was.
            QCOMPARE(qgetenv("FIREBIRD"), QByteArray("unberuehrt"));
            return;
        }
        QCOMPARE(QString::fromLocal8Bit(qgetenv("FIREBIRD")), QDir::tempPath() + "/firebird");
        QCOMPARE(SoundVorhanden, audioOk);
        QCOMPARE(Spielflaeche, QString("0"));
        QVERIFY(form.STWettbewerb->text().isEmpty());
        QVERIFY(form.StDatum->text().isEmpty());
        QVERIFY(form.StOrt->text().isEmpty());
        QVERIFY(form.LUploadAnzeige->text().isEmpty());
    }

    void audioSystem()
    {
        const QByteArray treiber = qgetenv("SDL_AUDIODRIVER");
        // "dummy" selects SDL's built-in audio driver that needs no sound device; the old value is
        // kept and restored at the end.
        qputenv("SDL_AUDIODRIVER", "dummy");
        QVERIFY2(Audio::Initialisieren(), qPrintable(Audio::LetzterFehler()));
        QVERIFY(Audio::Bereit());
        QCOMPARE(Audio::Format().freq, 44100);
        Audio::Beenden();
        QVERIFY(!Audio::Bereit());

        // An unknown driver name makes initialisation fail, leaves the system not ready and sets a
        // non-empty error.
        qputenv("SDL_AUDIODRIVER", "gibt_es_nicht");
        QVERIFY(!Audio::Initialisieren());
        QVERIFY(!Audio::Bereit());
        QVERIFY(!Audio::LetzterFehler().isEmpty());
        Audio::Beenden();
        qputenv("SDL_AUDIODRIVER", treiber);
    }

    // --- Design of the window ---

    void menues_data()
    {
        // Each expected entry is the action's object name and text, followed by its shortcut in
        // portable form; "-" stands for a separator.
        QTest::addColumn<QString>("menue");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QStringList>("eintraege");
        QTest::newRow("Spielen") << "Spielen1" << "Spielen"
                                 << QStringList{"DownloadSpiele1 Download Spiele",
                                                "ErgebnissezuStaffelleiter1 Ergebnisse zu Staffelleiter",
                                                "-",
                                                "Bemerkungen1 Bemerkungen",
                                                "-",
                                                "DatenLoeschen1 Daten Löschen",
                                                "-",
                                                "Beenden1 &Beenden Alt+F4"};
        QTest::newRow("Extras") << "Extras1" << "Extras"
                                << QStringList{"Optionen1 Optionen", "-", "Fernwartung1 Fernwartung"};
        QTest::newRow("Hilfe") << "Hilfe1" << "Hilfe" << QStringList{"Info1 Info"};
        // The two popups have no title and are not in the menu bar, so only their entries are
        // checked. Both use Ctrl+E and Ctrl+L, and startMitSpieltag shows that the grid with the
        // focus decides which one acts.
        QTest::newRow("Spiele") << "PMSpiele" << ""
                                << QStringList{"ErgebnisEintragen1 Ergebnis &Eintragen Ctrl+E",
                                               "-",
                                               "ErgebnisLoeschen1 Ergebnis &Löschen Ctrl+L",
                                               "-",
                                               "SpielEinfuegen1 Spiel Einfügen",
                                               "SpielAendern1 Spiel Ändern",
                                               "SpielLoeschen1 Spiel Löschen"};
        QTest::newRow("Spielleiter") << "PMSpielleiter" << ""
                                     << QStringList{"SpielleiterEinfuegen1 Spielleiter &Einfügen Ctrl+E", "-",
                                                    "SpielleiterLoeschen1 Spielleiter &Löschen Ctrl+L"};
    }
    void menues()
    {
        QFETCH(QString, menue);
        QFETCH(QString, titel);
        QFETCH(QStringList, eintraege);
        Plattform::SetzeProgrammOrdner(QDir::tempPath());
        TFormTarvelSpiel form(Dienste());
        auto* m = form.findChild<QMenu*>(menue);
        QVERIFY(m);
        if (!titel.isEmpty()) {
            QCOMPARE(m->title(), titel);
            QVERIFY(form.MainMenu->actions().contains(m->menuAction()));
        }
        QStringList ist;
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) {
                ist << "-";
                continue;
            }
            QString e = a->objectName() + " " + a->text();
            if (!a->shortcut().isEmpty())
                e += " " + a->shortcut().toString(QKeySequence::PortableText);
            ist << e;
        }
        QCOMPARE(ist, eintraege);
        // The menu bar holds exactly the three titled menus.
        QCOMPARE(form.MainMenu->actions().size(), 3);
    }

    void aufbau()
    {
        Plattform::SetzeProgrammOrdner(QDir::tempPath());
        TFormTarvelSpiel form(Dienste());
        QCOMPARE(form.windowTitle(), QString("Tarvel Kalvoro"));
        QVERIFY(form.windowState() & Qt::WindowMaximized);
        QCOMPARE(form.BitBtnSpielen->text(), QString("&Spielen"));
        QCOMPARE(form.BitBtnAnzeigeStarten->text(), QString("Anzeige Starten"));
        QCOMPARE(form.BitBtnAnzeigeBeenden->text(), QString("Anzeige Beenden"));
        QVERIFY(form.STWettbewerb->alignment().testFlag(Qt::AlignHCenter));
        QVERIFY(form.LUploadAnzeige->wordWrap());
        QCOMPARE(form.DBGridKommissaere->focusPolicy(), Qt::ClickFocus);

        struct Spalte {
            QString titel;
            int breite;
            Qt::Alignment ausrichtung;
        };
        // The second goals column is titled " Tore" with a leading blank, which keeps its title
        // different from the first.
        const QList<Spalte> spiele{{"SpielNr.", 70, Qt::AlignHCenter}, {"Mannschaft1", 152, Qt::AlignLeft},
                                   {"Mannschaft2", 152, Qt::AlignLeft}, {"Tore", 40, Qt::AlignHCenter},
                                   {" Tore", 40, Qt::AlignHCenter},     {"Spielname", 94, Qt::AlignHCenter}};
        const QList<Spalte> kommissaere{{"Art", 100, Qt::AlignLeft}, {"Kommissär", 228, Qt::AlignLeft}};
        for (auto [grid, spalten] : {std::pair{form.DBGridSpiele, spiele}, std::pair{form.DBGridKommissaere, kommissaere}}) {
            QCOMPARE(grid->model()->columnCount(), spalten.size());
            for (int i = 0; i < spalten.size(); ++i) {
                QCOMPARE(grid->model()->headerData(i, Qt::Horizontal).toString(), spalten[i].titel);
                QCOMPARE(grid->columnWidth(i), spalten[i].breite);
                const auto ausrichtung =
                    grid->model()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
                // Masking with AlignHorizontal_Mask compares only the horizontal part, so any
                // vertical alignment flags in the header data do not matter.
                QCOMPARE(ausrichtung & Qt::AlignHorizontal_Mask, spalten[i].ausrichtung);
            }
            QVERIFY(grid->AlwaysShowVScroll());
            QVERIFY(!grid->AlwaysShowHScroll());
            QCOMPARE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
            // The window is never shown here, so isVisible() is false; the check then only asks
            // that the vertical header was not hidden explicitly.
            QVERIFY(grid->verticalHeader()->isVisible() || !grid->verticalHeader()->isHidden());
            QVERIFY(!grid->horizontalHeader()->isHidden());
        }
    }

    void doppelklickUndKnopfSpielen()
    {
        Plattform::SetzeProgrammOrdner(QDir::tempPath());
        ZaehlendesFenster form(Dienste());
        // A double click on either grid's viewport and the button each reach BitBtnSpielenClick,
        // so the count goes 1, 2, 3.
        QTest::mouseDClick(form.DBGridSpiele->viewport(), Qt::LeftButton);
        QCOMPARE(form.Spielen, 1);
        QTest::mouseDClick(form.DBGridKommissaere->viewport(), Qt::LeftButton);
        QCOMPARE(form.Spielen, 2);
        form.BitBtnSpielen->click();
        QCOMPARE(form.Spielen, 3);
    }

    // --- Start-up sequence ---

    void liveUploadFrage_data()
    {
        // Only "&Ja" stores '2' and turns the label green (0,128,0). No, Esc, Enter and the close
        // box all store '0' and turn it red, and the "Enter" row shows that Enter lands on the No
        // button.
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QString>("liveUpload");
        QTest::addColumn<QColor>("farbe");
        QTest::addColumn<QString>("text");
        const QColor gruen(0, 128, 0), rot(255, 0, 0);
        QTest::newRow("Ja") << "&Ja" << "2" << gruen << "Upload ist aktiv pro Tor!";
        QTest::newRow("Nein") << "&Nein" << "0" << rot << "Upload ist NICHT aktiv!";
        QTest::newRow("Esc") << "<Esc>" << "0" << rot << "Upload ist NICHT aktiv!";
        QTest::newRow("Enter auf Nein") << "<Enter>" << "0" << rot << "Upload ist NICHT aktiv!";
        QTest::newRow("Schliessfeld") << "<Schliessen>" << "0" << rot << "Upload ist NICHT aktiv!";
    }
    void liveUploadFrage()
    {
        QFETCH(QString, antwort);
        QFETCH(QString, liveUpload);
        QFETCH(QColor, farbe);
        QFETCH(QString, text);
        TestOrdner ordner(Inhalt::Beispiel);
        QVERIFY(ordner.Ok());
        // liveupload '1' in the sample database makes the start-up ask the question.
        Sql(ordner.Datenbank(), "update tarvelspiel set liveupload = '1';");
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());

        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, antwort);
        // Runs the start-up directly, without showing the window; the registered answer closes the
        // one dialog it opens.
        form.FormActivate();

        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Klasse, QString("TFormLoeschAbfrage"));
        QCOMPARE(protokoll[0].Caption, QString("Live-Upload "));
        QCOMPARE(protokoll[0].Text, QString("Wollen Sie den Live-Upload starten?"));
        QCOMPARE(Werte(ordner.Datenbank(), "select liveupload from tarvelspiel"), QStringList{liveUpload});
        QCOMPARE(form.LUploadAnzeige->text(), text);
        QCOMPARE(form.LUploadAnzeige->palette().color(QPalette::WindowText), farbe);
    }

    void startMitSpieltag()
    {
        TestOrdner ordner(Inhalt::Beispiel);
        QVERIFY(ordner.Ok());
        // With liveupload '2' the start-up still shows exactly one dialog, answered with No.
        Sql(ordner.Datenbank(), "update tarvelspiel set liveupload = '2';");
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, "&Nein");
        form.show(); // the activation runs the start-up sequence
        // The start-up runs from the activation after show(), which happens in the event loop, so
        // the results are awaited with QTRY.
        QTRY_COMPARE(protokoll.size(), 1);
        QTRY_VERIFY(form.DBGridSpiele->hasFocus());

        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(m_downloads, 0);
        QVERIFY(!m_beendet);
        QCOMPARE(form.STWettbewerb->text(), QString("2. Bundesliga Süd Radball Spieltag 3"));
        QCOMPARE(form.StDatum->text(), QString("13.12.2026"));
        QCOMPARE(form.StOrt->text(), QString("Stuttgart-Möhringen"));
        QVERIFY(form.BitBtnSpielen->isEnabled());
        QVERIFY(form.windowState() & Qt::WindowMaximized);

        QAbstractItemModel* spiele = form.DBGridSpiele->model();
        // Ten games of the sample match day; the first row carries its number, the two teams, both
        // goal counts and the game name, and the last row is game 10.
        QCOMPARE(spiele->rowCount(), 10);
        QStringList ersteZeile;
        for (int i = 0; i < spiele->columnCount(); ++i)
            ersteZeile << spiele->index(0, i).data().toString();
        QCOMPARE(ersteZeile, (QStringList{"1", "Möhringen 1", "Ehrenberg", "4", "3", "Spiel 1"}));
        QCOMPARE(spiele->index(9, 0).data().toString(), QString("10"));
        QAbstractItemModel* kommissaere = form.DBGridKommissaere->model();
        QCOMPARE(kommissaere->rowCount(), 3);
        QCOMPARE(kommissaere->index(0, 0).data().toString(), QString("Schiedsrichter"));
        QCOMPARE(kommissaere->index(0, 1).data().toString(), QString("Dörr, Andreas"));

        // Every team of the game list is active; the program-state row is open.
        QCOMPARE(Werte(ordner.Datenbank(), "select distinct aktiv from mannschaften"), QStringList{"1"});
        QVERIFY(dm.IBQTarvelSpiel.Active());
        QCOMPARE(dm.IBQTarvelSpiel.RecordCount(), 1);

        // A later activation runs nothing again.
        form.FormActivate();
        QTest::qWait(100);
        QCOMPARE(protokoll.size(), 1);

        // The popup shortcuts act on the grid that has the focus.
        QSignalSpy ergebnis(form.ErgebnisEintragen1, &QAction::triggered);
        QSignalSpy spielleiter(form.SpielleiterEinfuegen1, &QAction::triggered);
        // (Ctrl+E on the game grid opens the result entry of the selected game.)
        Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        // Ctrl+E with the focus on the game grid triggers only the result entry, whose dialog for
        // game 1 is answered with "Abbrechen".
        QTest::keyClick(form.DBGridSpiele, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(ergebnis.size(), 1);
        QCOMPARE(spielleiter.size(), 0);
        QCOMPARE(protokoll.size(), 2);
        QCOMPARE(protokoll[1].Caption, QString("Ergebnisse   Spiel Nr.:   1"));
        form.activateWindow(); // without a window manager nobody gives it back after the dialog
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.DBGridKommissaere->setFocus();
        QTRY_VERIFY(form.DBGridKommissaere->hasFocus());
        // It opens the add-referee dialog.
        Testhilfe::DialogBeantworten(nullptr, "&Abbrechen");
        QTest::keyClick(form.DBGridKommissaere, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(ergebnis.size(), 1);
        QCOMPARE(spielleiter.size(), 1);

        // Closing the main window closes the local connection.
        form.close();
        // Closing the window must also close the local database connection.
        QVERIFY(!dm.IBDBTarvel.Connected());
    }

    void laufmarkenZuruecksetzen()
    {
        TestOrdner ordner(Inhalt::Beispiel);
        QVERIFY(ordner.Ok());
        // Running marks of different kinds. Whatever reihenfolge these games have, the expected
        // list keeps exactly one 'j' and one null, while 'L7', 'n', the empty string and 'Ja' all
        // end up as 'N'.
        Sql(ordner.Datenbank(), "update spiele set gespielt = 'j' where spiel_id = '3';\n"
                                "update spiele set gespielt = 'L7' where spiel_id = '4';\n"
                                "update spiele set gespielt = 'n' where spiel_id = '5';\n"
                                "update spiele set gespielt = null where spiel_id = '6';\n"
                                "update spiele set gespielt = '' where spiel_id = '7';\n"
                                "update spiele set gespielt = 'Ja' where spiel_id = '8';");
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, "&Nein");
        form.FormActivate();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(Werte(ordner.Datenbank(), "select gespielt from spiele order by reihenfolge"),
                 (QStringList{"J", "J", "j", "N", "N", "<null>", "N", "N", "N", "N"}));
    }

    void leereDatenbank()
    {
        TestOrdner ordner(Inhalt::Leer);
        QVERIFY(ordner.Ok());
        // An otherwise empty database with one active team, which the start-up is expected to set
        // to '0' because no game names it.
        Sql(ordner.Datenbank(), "insert into mannschaften (name, aktiv) values ('Übrig', '1');");
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        // The download opens over the main window, already maximised and filling the screen.
        TFormTarvelSpiel* fenster = nullptr;
        QStringList beimDownload;
        TStartDienste dienste = Dienste();
        // fenster is set only after the constructor, so this lambda relies on the download window
        // being asked for in FormActivate, not during construction. It records whether the main
        // window owns the download window and is visible, maximised and as large as the available
        // screen at that moment.
        dienste.DownloadFenster = [&](QWidget* owner) {
            ++m_downloads;
            const QRect bildschirm = fenster->screen()->availableGeometry();
            beimDownload << (owner == fenster ? "Besitzer" : "anderer Besitzer")
                         << (fenster->isVisible() ? "sichtbar" : "verborgen")
                         << (fenster->isMaximized() ? "maximiert" : "nicht maximiert")
                         << (fenster->geometry().size() == bildschirm.size() ? "Bildschirm" : "Entwurfsgröße");
            return 0;
        };
        TFormTarvelSpiel form(dienste);
        fenster = &form;
        form.FormActivate();

        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(beimDownload, (QStringList{"Besitzer", "sichtbar", "maximiert", "Bildschirm"}));
        QCOMPARE(m_downloads, 1); // without network: no version check, the window opens all the same
        QVERIFY(!m_beendet);
        QVERIFY(form.STWettbewerb->text().isEmpty());
        QVERIFY(form.StDatum->text().isEmpty());
        // Without games there is nothing to play: the button is disabled and the game grid is
        // empty.
        QVERIFY(!form.BitBtnSpielen->isEnabled());
        QCOMPARE(form.DBGridSpiele->model()->rowCount(), 0);
        QCOMPARE(Aktiv(ordner.Datenbank(), "Übrig"), QString("0"));
        // No dialog answer is registered and the label stays empty, so the upload question is not
        // expected here.
        QVERIFY(form.LUploadAnzeige->text().isEmpty());
    }

    void entfernteVersion_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("downloads");
        QTest::addColumn<bool>("beendet");
        QTest::addColumn<QString>("fehler");
        // The local database is empty, so the download window is expected once whenever the
        // version check lets the start-up go on.
        QTest::newRow("gleiche Version") << "" << 1 << false << "";
        QTest::newRow("ältere verlangt") << "update softwareversion set version = '1.0.0.0';" << 1 << false << "";
        QTest::newRow("keine Zeile gilt als 1.0.0.0") << "delete from softwareversion;" << 1 << false << "";
        QTest::newRow("Programm zu alt") << "update softwareversion set version = '99.0.0.0';" << 0 << true << "";
        QTest::newRow("Programm zu alt im letzten Teil")
            << "update softwareversion set version = '" TARVEL_PROJEKTVERSION "1';" << 0 << true << "";
        // A version with three parts is an error: one message in m_fehler, no download, and the
        // program does not end.
        QTest::newRow("Version mit drei Teilen")
            << "update softwareversion set version = '1.2.0';" << 0 << false << "Ungültige Versionsnummer: 1.2.0";
    }
    void entfernteVersion()
    {
        QFETCH(QString, sql);
        QFETCH(int, downloads);
        QFETCH(bool, beendet);
        QFETCH(QString, fehler);
        TestOrdner ordner(Inhalt::Leer);
        QVERIFY(ordner.Ok());
        const QString extern_ = ordner.Pfad() + "extern.gdb";
        // The external database is created next to the local one and given to the window through
        // Netz(true, extern_).
        QVERIFY(Testhilfe::DatenbankAnlegen(extern_, Inhalt::Extern));
        if (!sql.isEmpty())
            Sql(extern_, sql);
        Netz(true, extern_);
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());
        QList<Testhilfe::Dialog> protokoll;
        // Records the button caption of the message; when the program must end it reads "OK".
        KnopfProtokoll knoepfe;
        if (beendet)
            Testhilfe::DialogBeantworten(&protokoll, "OK");
        form.FormActivate();

        QCOMPARE(m_downloads, downloads);
        QCOMPARE(m_beendet, beendet);
        QCOMPARE(m_fehler, fehler.isEmpty() ? QStringList() : QStringList{fehler});
        // The external connection is closed again in every row.
        QVERIFY(!dm.IBDBExtern.Connected());
        if (beendet) {
            QCOMPARE(protokoll.size(), 1);
            QCOMPARE(protokoll[0].Caption, QString("TarvelSpiel   ---   Meldung"));
            QCOMPARE(protokoll[0].Text,
                     QString("Der Tarvel Kalvoro muss erst neu heruntergeladen und das Setup ausgeführt werden !"));
            QCOMPARE(knoepfe.Knoepfe, QStringList{"OK"});
            QVERIFY(!dm.IBDBTarvel.Connected());
        }
        // The sequence went on to the end only where the program neither ended nor failed.
        QCOMPARE(dm.IBQTarvelSpiel.Active(), !beendet && fehler.isEmpty());
    }

    void wettbewerbOhneSpiele()
    {
        TestOrdner ordner(Inhalt::Leer);
        QVERIFY(ordner.Ok());
        // A competition without games and a team marked active. Unlike leereDatenbank no download
        // window is expected, and the team is set to '0'.
        Sql(ordner.Datenbank(), "insert into wettbewerb (id, wettbewerbsname, art) values ('4', 'Leerlauf', 'Liga');\n"
                                "insert into mannschaften (name, aktiv) values ('Nirgends', '1');");
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());
        // A heading set in advance, which the start-up must clear.
        form.STWettbewerb->setText("alt");
        form.FormActivate();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(m_downloads, 0);
        QVERIFY(form.STWettbewerb->text().isEmpty());
        QVERIFY(!form.BitBtnSpielen->isEnabled());
        QCOMPARE(Aktiv(ordner.Datenbank(), "Nirgends"), QString("0"));
    }

    void ueberschrift_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QStringList>("erwartet");
        // Only the exact art "Turnier" uses the competition's own name, date and venue (7); any
        // other value, the lower-case spelling and null use the name with the match day number,
        // the match day's date and its venue (8).
        QTest::newRow("Turnier") << "Turnier" << QStringList{"Pokal", "01.05.2027", "Kirchheim"};
        QTest::newRow("Liga") << "Liga" << QStringList{"Pokal Spieltag 2", "08.05.2027", "Anderswo"};
        QTest::newRow("turnier klein ist Liga") << "turnier" << QStringList{"Pokal Spieltag 2", "08.05.2027", "Anderswo"};
        QTest::newRow("ohne Art ist Liga") << "" << QStringList{"Pokal Spieltag 2", "08.05.2027", "Anderswo"};
    }
    void ueberschrift()
    {
        QFETCH(QString, art);
        QFETCH(QStringList, erwartet);
        TestOrdner ordner(Inhalt::Leer);
        QVERIFY(ordner.Ok());
        Sql(ordner.Datenbank(),
            QStringLiteral(
                "insert into austragungsorte (austragungsorte_id, hallenname, ort) values ('7', 'Halle', 'Kirchheim');\n"
                "insert into austragungsorte (austragungsorte_id, hallenname, ort) values ('8', 'Halle 2', 'Anderswo');\n"
                "insert into wettbewerb (id, wettbewerbsname, datum, ort, art) values ('3', 'Pokal', '01.05.2027', '7', %1);\n"
                "insert into spieltage (spieltage_id, wettbewerb_id, spieltag, datum, austragungsorte_id) "
                "values ('5', '3', '2', '08.05.2027', '8');\n"
                "insert into spiele (wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, gespielt) "
                "values ('3', 1, 'A', 'B', 'N');")
                .arg(art.isEmpty() ? QStringLiteral("null") : "'" + art + "'"));
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, "&Ja");
        form.FormActivate();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE((QStringList{form.STWettbewerb->text(), form.StDatum->text(), form.StOrt->text()}), erwartet);
        QCOMPARE(protokoll.size(), 1);
        // No row in tarvelspiel: nothing to update, the label shows the choice all the same.
        QCOMPARE(form.LUploadAnzeige->text(), QString("Upload ist aktiv pro Tor!"));
    }

    void lokaleVersion_data()
    {
        QTest::addColumn<QString>("sql");
        // Each row makes the local database's version entry unusable in another way; each must end
        // the program with the same message.
        QTest::newRow("andere Version") << "update softwareversion set datenbank = '0.9.9';";
        QTest::newRow("vierteilig") << "update softwareversion set datenbank = '" TARVEL_PROJEKTVERSION "';";
        QTest::newRow("keine Zeile") << "delete from softwareversion;";
        QTest::newRow("andere Anwendung") << "update softwareversion set application = 'glimmtafel';";
        QTest::newRow("NULL") << "update softwareversion set datenbank = null;";
    }
    void lokaleVersion()
    {
        QFETCH(QString, sql);
        TestOrdner ordner(Inhalt::Beispiel);
        QVERIFY(ordner.Ok());
        // The running mark 'L3' shows whether any step after the version check ran, because the
        // start-up turns such marks into 'N' (see laufmarkenZuruecksetzen).
        Sql(ordner.Datenbank(), sql + "\nupdate spiele set gespielt = 'L3' where spiel_id = '3';");
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());
        QList<Testhilfe::Dialog> protokoll;
        KnopfProtokoll knoepfe;
        Testhilfe::DialogBeantworten(&protokoll, "Abbrechen");
        form.FormActivate();

        QVERIFY(m_beendet);
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, QString("Kalvoro   ---   Meldung"));
        QCOMPARE(protokoll[0].Text, QString("Bitte downloaden und installieren Sie den Kalvoro neu!"));
        // Here the message offers "Abbrechen", unlike the "OK" of the remote version check.
        QCOMPARE(knoepfe.Knoepfe, QStringList{"Abbrechen"});
        // Nothing after the check: the running mark is still there, no question was asked.
        QCOMPARE(Werte(ordner.Datenbank(), "select gespielt from spiele where spiel_id = '3'"), QStringList{"L3"});
        QCOMPARE(m_fehler, QStringList());
    }

    void mannschaftenGenauDerName()
    {
        TestOrdner ordner(Inhalt::Beispiel);
        QVERIFY(ordner.Ok());
        // The games now name "ehrenberg" in lower case and "Großweier" with a trailing blank, and
        // all teams start as active. Both teams are expected to be set to '0', so neither a
        // different letter case nor a trailing blank in the game counts as a match.
        Sql(ordner.Datenbank(), "update spiele set mannschaft1 = 'ehrenberg' where mannschaft1 = 'Ehrenberg';\n"
                                "update spiele set mannschaft2 = 'ehrenberg' where mannschaft2 = 'Ehrenberg';\n"
                                "update spiele set mannschaft1 = 'Großweier ' where mannschaft1 = 'Großweier';\n"
                                "update spiele set mannschaft2 = 'Großweier ' where mannschaft2 = 'Großweier';\n"
                                "update mannschaften set aktiv = '1';");
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, "&Nein");
        form.FormActivate();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(Aktiv(ordner.Datenbank(), "Ehrenberg"), QString("0"));
        QCOMPARE(Aktiv(ordner.Datenbank(), "Großweier"), QString("0"));
        QCOMPARE(Aktiv(ordner.Datenbank(), "Möhringen 1"), QString("1"));
        QCOMPARE(Aktiv(ordner.Datenbank(), "Lützelbach"), QString("1"));

        // The selected game stays selected.
        TScrollDBGrid* grid = form.DBGridSpiele;
        // Fifth row, game 5. AktiviereMannschaften() must leave the query on the same record
        // (RecNo 4, spiel_id 5) and the grid on the same row.
        grid->selectRow(4);
        QCOMPARE(form.IBQSpielListe->RecNo(), 4);
        form.AktiviereMannschaften();
        QCOMPARE(form.IBQSpielListe->RecNo(), 4);
        QCOMPARE(form.IBQSpielListe->Text("spiel_id"), QString("5"));
        QCOMPARE(grid->currentIndex().row(), 4);
    }

    void mannschaftenAktiv_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("erwartet"); // "name|aktiv" of every team, by name
        const QStringList beispiel{"Ehrenberg|1", "Großweier|1", "Lützelbach|1", "Möhringen 1|1", "Öhringen 2|1"};
        // Builds the expected list from the five sample teams, optionally replacing one entry and
        // adding more, and sorts it like the query in mannschaftenAktiv (by name, then shorter
        // first), so "Ehrenberg|1" comes before "Ehrenberg |1".
        const auto mit = [&](QStringList weitere, const QString& ersetzt = {}, const QString& durch = {}) {
            QStringList l = beispiel;
            if (!ersetzt.isEmpty())
                l.replaceInStrings(ersetzt, durch);
            l << weitere;
            std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) {
                return a.section('|', 0, 0).trimmed() < b.section('|', 0, 0).trimmed() ||
                       (a.section('|', 0, 0).trimmed() == b.section('|', 0, 0).trimmed() && a.size() < b.size());
            });
            return l;
        };
        QTest::newRow("Mannschaft ohne Spiel")
            << "insert into mannschaften (name, aktiv, wettbewerb_id) values ('Übrig', '1', '1');"
            << mit({"Übrig|0"});
        // A team of the same name in competition 9 is set active as well, so a game's name
        // activates each team of that name.
        QTest::newRow("gleicher Name in einem anderen Wettbewerb")
            << "insert into mannschaften (name, aktiv, wettbewerb_id) values ('Ehrenberg', '0', '9');"
            << mit({"Ehrenberg|1"});
        // The game names exactly "Ehrenberg"; the database finds the blank-ended name under it.
        QTest::newRow("Mannschaft mit Blank am Ende")
            << "insert into mannschaften (name, aktiv, wettbewerb_id) values ('Ehrenberg ', '0', '1');"
            << mit({"Ehrenberg |1"});
        // A trailing blank only in the game's name leaves "Lützelbach" inactive.
        QTest::newRow("Blank am Ende nur im Spiel")
            << "update spiele set mannschaft1 = 'Lützelbach ' where mannschaft1 = 'Lützelbach';\n"
               "update spiele set mannschaft2 = 'Lützelbach ' where mannschaft2 = 'Lützelbach';"
            << mit({}, "Lützelbach|1", "Lützelbach|0");
        QTest::newRow("Blank am Ende in Spiel und Mannschaft")
            << "update spiele set mannschaft1 = 'Lützelbach ' where mannschaft1 = 'Lützelbach';\n"
               "update spiele set mannschaft2 = 'Lützelbach ' where mannschaft2 = 'Lützelbach';\n"
               "insert into mannschaften (name, aktiv, wettbewerb_id) values ('Lützelbach ', '0', '1');"
            << mit({"Lützelbach |1"});
        // A game without a second team and a team with an empty name: the expectation is that the
        // empty-named team becomes active.
        QTest::newRow("Spiel ohne zweite Mannschaft")
            << "update spiele set mannschaft2 = null where spiel_id = '10';\n"
               "insert into mannschaften (name, aktiv, wettbewerb_id) values ('', '0', '1');"
            << mit({"|1"});
        // A game of competition 9 does not activate its team, while that team of competition 9 is
        // still reset to '0'.
        QTest::newRow("Spiel eines anderen Wettbewerbs")
            << "insert into mannschaften (name, aktiv, wettbewerb_id) values ('Übrig', '1', '9');\n"
               "insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2) "
               "values ('99', '9', 1, 'Übrig', 'Ehrenberg');"
            << mit({"Übrig|0"});
    }
    // Which teams are active after the start-up, and that marking them costs one change per
    // team, not one statement per side of every game.
    void mannschaftenAktiv()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, erwartet);
        TestOrdner ordner(Inhalt::Beispiel);
        QVERIFY(ordner.Ok());
        Sql(ordner.Datenbank(), sql);
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());
        Testhilfe::DialogBeantworten(nullptr, "&Nein");
        form.FormActivate();
        QCOMPARE(m_fehler, QStringList());
        const QString liste = "select name || '|' || coalesce(aktiv, '<null>') from mannschaften "
                              "order by name, char_length(name), mannschaften_id";
        QCOMPARE(Werte(ordner.Datenbank(), liste), erwartet);

        // Once more, counting the rows the window's connection changes.
        Sql(ordner.Datenbank(), "update mannschaften set aktiv = 'x';");
        // Firebird's monitoring tables give the number of record updates made so far by the
        // current connection; it is read through the window's own connection dm.IBDBTarvel before
        // and after the call.
        const QString geaendert = "select r.mon$record_updates from mon$attachments a "
                                  "join mon$record_stats r on r.mon$stat_id = a.mon$stat_id "
                                  "where a.mon$attachment_id = current_connection";
        const int vorher = Werte(dm.IBDBTarvel, geaendert).value(0).toInt();
        form.AktiviereMannschaften();
        const int nachher = Werte(dm.IBDBTarvel, geaendert).value(0).toInt();
        QCOMPARE(m_fehler, QStringList());
        QCOMPARE(Werte(ordner.Datenbank(), liste), erwartet);
        const int mannschaften = int(erwartet.size());
        const int aktiv = int(erwartet.filter(QRegularExpression("\\|1$")).size());
        // One update per team plus one more per active team. In the row "Mannschaft ohne Spiel"
        // there are six teams and five active ones, so eleven updates are expected.
        QCOMPARE(nachher - vorher, mannschaften + aktiv);
    }

    void datenbankFehler_data()
    {
        QTest::addColumn<bool>("serverAus");
        QTest::newRow("Datenbankdatei fehlt") << false;
        QTest::newRow("Server antwortet nicht") << true;
    }
    void datenbankFehler()
    {
        QFETCH(bool, serverAus);
        // The server is started first, so each row fails only for its own reason.
        Testhilfe::ServerStarten();
        QTemporaryDir ordner;
        if (serverAus) {
            // A program folder whose server port nobody listens on.
            const int port = 1;
            QVERIFY(QDir(ordner.path()).mkpath("firebird"));
            QFile conf(ordner.path() + "/firebird/firebird.conf");
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write(QStringLiteral("RemoteServicePort = %1\n").arg(port).toLatin1());
        } else {
            // The real firebird folder is linked into an empty program folder, so the server is
            // reachable but the database file is missing.
            QVERIFY(QFile::link(Testhilfe::Programmordner() + "firebird", ordner.path() + "/firebird"));
        }
        Plattform::SetzeProgrammOrdner(ordner.path());
        TDMTarvelSpiel dm;
        DMTarvelSpiel = &dm;
        TFormTarvelSpiel form(Dienste());
        form.FormActivate();
        // Exactly one error, a non-empty one; the program neither ends nor asks for a download,
        // and no connection stays open.
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY(!m_fehler[0].isEmpty());
        QVERIFY(!m_beendet);
        QCOMPARE(m_downloads, 0);
        QVERIFY(!dm.IBDBTarvel.Connected());
        // The window is still there and usable.
        form.show();
        QVERIFY(form.isVisible());
    }

    // Last: it leaves the style on the application.
    void stil()
    {
        const QString vorher = qApp->styleSheet();
        // An unknown style name returns false and leaves the application's style sheet as it was;
        // a known one sets a sheet that styles QMenuBar.
        QVERIFY(!Stil::Anwenden(*qApp, "Unbekannt"));
        QCOMPARE(qApp->styleSheet(), vorher);
        QVERIFY(Stil::Anwenden(*qApp, "Amethyst Kamri"));
        QVERIFY(qApp->styleSheet().contains("QMenuBar"));
    }
};

QTEST_MAIN(TstFormTarvelSpiel)
#include "tst_formtarvelspiel.moc"
