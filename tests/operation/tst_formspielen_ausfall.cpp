// A running game while the database server is away: the folder's own server is stopped
// during a game opened from the main window with its clock running, and started again.
// Goals typed meanwhile count on the screen, no window opens over the game, the status line
// tells it, and nothing typed is lost: OK after the server is back stores the goals,
// Abbrechen puts the game back, the list shows what is stored, and "Spielen" opens the
// next game. Without a restart of the program.
//
// Game 3 of the sample match day: Großweier (team 1, left; key 5: Dominik Fröhlich 9, Marco
// Schüle 10) against Möhringen 1, unplayed; game 4: Ehrenberg against Öhringen 2, unplayed.
#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "formtarvelspiel.h"
#include "formviermeter.h"
#include "stilledienste.h"
#include "tscrolldbgrid.h"
#include "tst_formspielen_hilfe.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace SpielTest;
using Testhilfe::TAntworter;

namespace {

const QString Stoerung =
    QStringLiteral("Die Datenbank antwortet nicht - alle Eingaben bleiben erhalten und werden nachgetragen.");
const QString OkAbgelehnt = QStringLiteral("Spiel   -   Meldung | Ergebnis NICHT gespeichert: die Datenbank "
                                          "antwortet nicht.\nAlle Eingaben bleiben erhalten. Bitte später OK "
                                          "erneut drücken.");
const QString AbbrechenAbgelehnt = QStringLiteral("Spiel   -   Meldung | Spiel NICHT zurückgesetzt: die Datenbank "
                                                  "antwortet nicht.\nBitte später Abbrechen erneut drücken.");
const QString OhneUebernahme =
    QStringLiteral("Spielende Abfrage | Wollen Sie wirklich ohne Übernahme der Daten beenden?");
const QString NichtGeladen = QStringLiteral("Spiel   -   Meldung | Das Spiel ist nicht geladen.\nBitte mit "
                                            "Abbrechen schließen und das Spiel erneut öffnen.");
const QString TorOhneSchuetze = QStringLiteral("Das Tor ist gezählt, der Torschütze aber NICHT protokolliert: die "
                                               "Datenbank antwortet nicht. Bitte notieren.");

// A key as the scorer types it: to the focused control of the active window, once the
// game screen has the keyboard back from a dialog that closed over it.
void taste(QWidget* fenster, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTRY_VERIFY(QApplication::activeWindow() == fenster->window());
    QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : fenster;
    QTest::keyClick(ziel, k, m);
}

void tore(QWidget* fenster, int links, int rechts)
{
    for (int i = 0; i < links; ++i)
        taste(fenster, Qt::Key_F5);
    for (int i = 0; i < rechts; ++i)
        taste(fenster, Qt::Key_F9);
}

// A goal of the left side in the goal-scorer log: F5 opens the log, `aktion` works in it,
// and OK closes it.
void protokollieren(QWidget* fenster, const std::function<void(TFormVierMeter*)>& aktion)
{
    bool offen = false;
    Testhilfe::ImDialog<TFormVierMeter>(
        [&](TFormVierMeter* d) {
            aktion(d);
            if (d->isVisible())
                d->BitBtnOK->click();
        },
        &offen);
    taste(fenster, Qt::Key_F5);
    QVERIFY2(offen, "the goal-scorer log did not open");
}

} // namespace

class TstFormSpielenAusfall : public TSpielTestBasis {
    Q_OBJECT

    std::unique_ptr<TFormTarvelSpiel> m_form;

    QString spiel(const QString& spalten, const QString& id)
    {
        return m_db->Werte("select " + spalten + " from spiele where spiel_id = " + id).join('|');
    }

    // The match day loaded in the main window, the upload mode set, the list on game 3.
    void spieltagLaden(const QString& upload)
    {
        m_form->DatenbankKomponentenAnlegen();
        m_form->IBQWettbewerb->NeuOeffnen();
        {
            TAntworter frage; // the live-upload question of the loading: no
            m_form->HoleSpiele("1");
        }
        m_db->Sql({"update tarvelspiel set liveupload = '" + upload + "'"});
        m_dm->TarvelSpielNeuLesen();
        QVERIFY(m_form->IBQSpielListe->Locate("Spiel_Id", "3"));
    }

private slots:
    void initTestCase()
    {
        // As in the program: the window below a closed dialog gets the keyboard back.
        qApp->installEventFilter(new TFokusRueckgabe(qApp));
        SpielDatenbankAnlegen(Testhilfe::Server::Eigener);
        // A switch that makes every insert of the scoreboard's row fail (not for an absent
        // server: for a refusal of the database itself).
        Testhilfe::Sql(m_ordner->Datenbank(),
                       "create table sperre (an integer);\n"
                       "create exception zeile_gesperrt 'Die Zeile ist gesperrt.';\n"
                       "set term ^ ;\n"
                       "create trigger anzeigetore_sperre for anzeigetore before insert as begin\n"
                       "  if (exists(select 1 from sperre)) then exception zeile_gesperrt;\n"
                       "end^\n"
                       "set term ; ^");
        m_dm->IBDBTarvel.WiederverbindenMs = 100;
        m_form = std::make_unique<TFormTarvelSpiel>(StilleStartDienste());
    }
    void cleanupTestCase()
    {
        m_form.reset();
        DatenbankSchliessen();
    }

    void init()
    {
        QVERIFY(m_ordner->ServerStarten());
        SpielZuruecksetzen({"update spiele set tore1 = '', tore2 = '', gespielt = 'N', spielende = null, "
                            "halbzeittore1 = null, halbzeittore2 = null where spiel_id in (3, 4)",
                            "update tarvelspiel set apilink = ''",
                            "update optionen set protokolltore = '0', blitztabelle = '0'", "delete from sperre",
                            "delete from viermeter"});
        m_fehler.clear();
        TAnwendung::SetzeFehlerProtokoll(&m_fehler);
    }
    void cleanup()
    {
        TIBQuery::VorDemFestschreiben = nullptr;
        TIBQuery::NachDemFestschreiben = nullptr;
        TAnwendung::SetzeFehlerProtokoll(nullptr);
    }

    void ausfall_data()
    {
        QTest::addColumn<QString>("blitz");       // option Blitztabelle
        QTest::addColumn<QString>("upload");      // upload mode
        QTest::addColumn<QPoint>("waehrend");     // goals left, right while the server is away
        QTest::addColumn<QPoint>("danach");       // goals after it is back
        QTest::addColumn<QString>("ende");        // how the game ends
        QTest::addColumn<QString>("gespeichert"); // tore1|tore2|gespielt of game 3 afterwards
        QTest::addColumn<QString>("protokoll");   // option ProtokollTore
        QTest::addColumn<bool>("halbzeit");       // the second half begins during the outage
        QTest::addColumn<QString>("halbzeitTore"); // halbzeittore1|halbzeittore2 afterwards

        const QString ohne = QStringLiteral("<null>");
        // Only during: OK stores them although no write after the outage carried them.
        QTest::newRow("nur waehrend, OK") << "0" << "0" << QPoint(2, 1) << QPoint(0, 0) << "OK" << "2|1|J" << "0"
                                          << false << ohne;
        QTest::newRow("nur waehrend, Blitztabelle") << "1" << "0" << QPoint(0, 3) << QPoint(0, 0) << "OK" << "0|3|J"
                                                    << "0" << false << ohne;
        QTest::newRow("waehrend und danach") << "1" << "0" << QPoint(1, 0) << QPoint(1, 1) << "OK" << "2|1|J" << "0"
                                             << false << ohne;
        QTest::newRow("Upload pro Tor") << "0" << "2" << QPoint(1, 2) << QPoint(0, 0) << "OK" << "1|2|J" << "0"
                                        << false << ohne;
        // OK while the server is away is refused; the screen stays and OK works later.
        QTest::newRow("OK waehrend des Ausfalls") << "0" << "0" << QPoint(1, 1) << QPoint(0, 0) << "OK-vorher"
                                                  << "1|1|J" << "0" << false << ohne;
        // Abbrechen puts the game back, the running score written meanwhile included.
        QTest::newRow("Abbrechen") << "1" << "2" << QPoint(2, 0) << QPoint(0, 1) << "Abbrechen" << "||N" << "0"
                                   << false << ohne;
        // Abbrechen while the server is away is refused as well; later it puts the game back.
        QTest::newRow("Abbrechen waehrend des Ausfalls") << "0" << "0" << QPoint(1, 2) << QPoint(0, 0)
                                                         << "Abbrechen-vorher" << "||N" << "0" << false << ohne;
        // Made good without any key after the outage: the game row and the scoreboard's.
        QTest::newRow("von selbst nachgetragen") << "1" << "0" << QPoint(3, 0) << QPoint(0, 0) << "warten"
                                                 << "3|0|J" << "0" << false << ohne;
        // The second half begun meanwhile (sides change: then one goal for team 2 on the
        // left): its half-time score is stored as well.
        QTest::newRow("zweite Halbzeit im Ausfall") << "0" << "0" << QPoint(1, 0) << QPoint(0, 0) << "OK" << "1|1|J"
                                                    << "0" << true << "1|0";
        // With the goal-scorer log, and no players read before the outage, the goal keys
        // count as without it and the status line says that their scorer is not logged;
        // the log's window never stays over the game.
        QTest::newRow("Torschuetzenprotokoll") << "1" << "0" << QPoint(2, 1) << QPoint(0, 0) << "OK" << "2|1|J"
                                               << "1" << false << ohne;
    }

    void ausfall()
    {
        QFETCH(QString, blitz);
        QFETCH(QString, upload);
        QFETCH(QPoint, waehrend);
        QFETCH(QPoint, danach);
        QFETCH(QString, ende);
        QFETCH(QString, gespeichert);
        QFETCH(QString, protokoll);
        QFETCH(bool, halbzeit);
        QFETCH(QString, halbzeitTore);
        m_db->Sql({"update optionen set blitztabelle = '" + blitz + "', protokolltore = '" + protokoll + "'"});
        spieltagLaden(upload);

        // Every dialog of the whole game; the answers to "2. Halbzeit aktivieren?" and to
        // "ohne Übernahme der Daten beenden?".
        TAntworter antworter;
        antworter.Antworten << "&Ja" << "&Ja";
        Testhilfe::TWaechter waechter("TFormSpielen");
        QStringList waehrendDesSpiels;   // dialogs while the screen was open, before its end
        QString zeileImAusfall, zeileDanach, torstand;
        bool gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                f->Ablauf().NachholenMs = 100;
                QTRY_VERIFY(f->Ablauf().Aufgestellt());
                taste(f, Qt::Key_F8, Qt::ControlModifier); // the clock runs
                QVERIFY(f->Ablauf().UhrLaeuft());

                QVERIFY(m_ordner->ServerAnhalten());
                tore(f, waehrend.x(), waehrend.y());
                QTest::qWait(150);
                taste(f, Qt::Key_F6, Qt::ControlModifier); // and stops
                QVERIFY(!f->Ablauf().UhrLaeuft());
                if (halbzeit) {
                    f->N2HalbzeitSetzen1->trigger();
                    QCOMPARE(f->STHalbzeit->text(), QString("2"));
                    tore(f, 1, 0);
                }
                zeileImAusfall = f->StLiveMeldung->text();
                torstand = f->STSpielstandlinks->text() + ':' + f->STSpielstandrechts->text();
                if (ende == "OK-vorher" || ende == "Abbrechen-vorher") {
                    (ende == "OK-vorher" ? f->BitBtnOK : f->BitBtnAbbrechen)->click();
                    QVERIFY(f->isVisible());
                }
                waehrendDesSpiels = antworter.Texte();

                QVERIFY(m_ordner->ServerStarten());
                tore(f, danach.x(), danach.y());
                if (ende == "warten") {
                    // Nothing typed after the outage: the game row and the scoreboard's row
                    // get the goals by themselves, and the line clears.
                    QTRY_COMPARE_WITH_TIMEOUT(spiel("tore1 || '|' || tore2", "3"), QString("3|0"), 10000);
                    QTRY_COMPARE(m_db->Wert("select torelinks || ':' || torerechts from anzeigetore"),
                                 QString("3:0"));
                    QTRY_COMPARE(f->StLiveMeldung->text(), QString());
                }
                zeileDanach = f->StLiveMeldung->text();
                if (waehrendDesSpiels.isEmpty())
                    waehrendDesSpiels = antworter.Texte();
                if (ende.startsWith("Abbrechen"))
                    f->BitBtnAbbrechen->click();
                else
                    f->BitBtnOK->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        QVERIFY(gefunden);

        // While the server was away: counted on the screen, told on the line, no window
        // (but the refusal of an OK pressed meanwhile).
        QCOMPARE(torstand, halbzeit ? QString("1:1") : QString("%1:%2").arg(waehrend.x()).arg(waehrend.y()));
        QCOMPARE(zeileImAusfall, protokoll == "1" ? TorOhneSchuetze : Stoerung);
        QStringList erwartet;
        if (halbzeit)
            erwartet << "Halbzeit Abfrage | Wollen sie wirklich die 2. Halbzeit aktivieren?";
        if (ende == "OK-vorher")
            erwartet << OkAbgelehnt;
        if (ende == "Abbrechen-vorher")
            erwartet << OhneUebernahme << AbbrechenAbgelehnt;
        QCOMPARE(waehrendDesSpiels, erwartet);
        // A write after the server is back clears the line.
        if (danach != QPoint(0, 0))
            QCOMPARE(zeileDanach, QString());
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join("\n")));
        QVERIFY2(waechter.Ungebeten.isEmpty(), qPrintable(waechter.Ungebeten.join(", ")));

        // Stored as shown; the scoreboard's row is gone with the screen.
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), gespeichert);
        QCOMPARE(spiel("halbzeittore1 || '|' || halbzeittore2", "3"), halbzeitTore);
        QCOMPARE(m_db->Wert("select count(*) from anzeigetore"), QString("0"));

        // The list shows what is stored, on the game just played.
        QCOMPARE(Feld(*m_form->IBQSpielListe, "Spiel_Id"), QString("3"));
        QCOMPARE(Feld(*m_form->IBQSpielListe, "tore1") + '|' + Feld(*m_form->IBQSpielListe, "tore2") + '|' +
                     Feld(*m_form->IBQSpielListe, "gespielt"),
                 gespeichert);

        // "Spielen" opens the next game, which OK stores (its goal key counting at once).
        m_db->Sql({"update optionen set protokolltore = '0'"});
        QVERIFY(m_form->IBQSpielListe->Locate("Spiel_Id", "4"));
        gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                QTRY_VERIFY(f->Ablauf().Aufgestellt());
                QCOMPARE(f->STMannschaftLinks->text(), QString("Ehrenberg"));
                tore(f, 0, 1);
                f->BitBtnOK->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        QVERIFY(gefunden);
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "4"), QString("0|1|J"));
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join("\n")));
    }

    // The catch-up with the game clock running and a goal typed while the server was away:
    // in one change the game row's score (upload mode "2": with its running mark, the playing
    // place, not "N"), the scoreboard's row with one second less than the screen shows (the
    // scoreboard adds one when it starts), then SPIELSTART1 and STARTZEIT1: the scoreboard's
    // clock runs on, it is not stopped.
    void nachholenMitLaufenderUhr_data()
    {
        QTest::addColumn<QString>("upload");
        QTest::addColumn<bool>("angehalten"); // stopped and started again while the server is away
        QTest::addColumn<QString>("spielzeile"); // the game row's entry of the change, if any
        QTest::newRow("Upload pro Tor") << "2" << false << "spiele 1:0 1 :";
        QTest::newRow("Upload pro Tor, Uhr im Ausfall angehalten") << "2" << true << "spiele 1:0 1 :";
        QTest::newRow("ohne Upload") << "0" << false << "";
    }
    void nachholenMitLaufenderUhr()
    {
        QFETCH(QString, upload);
        QFETCH(bool, angehalten);
        QFETCH(QString, spielzeile);
        spieltagLaden(upload);
        TAntworter antworter;
        Testhilfe::TWaechter waechter("TFormSpielen");
        QStringList protokoll;
        QString zeit;
        bool gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                TSpielAblauf& a = f->Ablauf();
                a.NachholenMs = 0; // the test makes good what was left out, at a moment it knows
                QTRY_VERIFY(a.Aufgestellt());
                taste(f, Qt::Key_F8, Qt::ControlModifier);
                QVERIFY(m_ordner->ServerAnhalten());
                tore(f, 1, 0);
                if (angehalten) {
                    taste(f, Qt::Key_F6, Qt::ControlModifier);
                    taste(f, Qt::Key_F8, Qt::ControlModifier);
                }
                QVERIFY(a.UhrLaeuft());
                QVERIFY(m_ordner->ServerStarten());
                m_db->ProtokollLeeren();
                QVERIFY(a.Ausstehend());
                // The time the screen shows, as the catch-up takes it.
                const int sekunden = a.MRest * 60 + a.SRest - 1;
                zeit = QString("%1:%2").arg(sekunden / 60).arg(sekunden % 60);
                QVERIFY(a.Nachholen());
                protokoll = m_db->Protokoll();
                QVERIFY(a.UhrLaeuft());
                taste(f, Qt::Key_F6, Qt::ControlModifier);
                f->BitBtnOK->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        QVERIFY(gefunden);

        QStringList erwartet;
        if (!spielzeile.isEmpty())
            erwartet << spielzeile;
        erwartet << "anzeigetore-" << "anzeigetore+ 1 " + zeit + " 5-1 1:0" << "SPIELSTART1" << "STARTZEIT1";
        QCOMPARE(protokoll, erwartet);
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), QString("1|0|J"));
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join("\n")));
        QVERIFY2(waechter.Ungebeten.isEmpty(), qPrintable(waechter.Ungebeten.join(", ")));
    }

    // "Spielen" while the server is away: one window tells that the game did not open;
    // the screen without a game closes with Abbrechen and writes nothing; once the server
    // is back "Spielen" opens it.
    void oeffnenImAusfall()
    {
        spieltagLaden("0");
        QStringList titel;
        TAnwendung::SetzeFehlerProtokoll(&m_fehler, &titel);
        QVERIFY(m_ordner->ServerAnhalten());
        TAntworter antworter;
        antworter.Antworten << "&Ja";
        Testhilfe::TWaechter waechter("TFormSpielen");
        bool gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                QTRY_COMPARE(m_fehler.size(), 1);
                QVERIFY(!f->Ablauf().Aufgestellt());
                // The game's keys, menu entries and buttons are refused as OK is.
                taste(f, Qt::Key_F5);
                taste(f, Qt::Key_F9, Qt::ShiftModifier);
                taste(f, Qt::Key_F8, Qt::ControlModifier);
                taste(f, Qt::Key_S, Qt::ControlModifier);
                f->SBVierMeter->click();
                f->SBKartenvergebenLinks->click();
                QTest::mouseDClick(f->STSpielzeit, Qt::LeftButton);
                QCOMPARE(f->STSpielstandlinks->text() + ":" + f->STSpielstandrechts->text(), QString("0:0"));
                QVERIFY(!f->Ablauf().Ausstehend());
                f->BitBtnOK->click(); // refused: nothing to store
                QVERIFY(f->isVisible());
                f->BitBtnAbbrechen->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        QVERIFY(gefunden);
        // One window: closing a screen without a game writes nothing, so nothing fails.
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY2(m_fehler.value(0).startsWith("Das Spiel wurde nicht vollständig geöffnet. Die Datenbank antwortet "
                                              "nicht."),
                 qPrintable(m_fehler.value(0)));
        QVERIFY2(m_fehler.value(0).contains("\n\nMeldung der Datenbank: "), qPrintable(m_fehler.value(0)));
        // Under the game screen's caption of its messages.
        QCOMPARE(titel, QStringList{"Spiel   -   Meldung"});
        QStringList erwartet;
        for (int i = 0; i < 8; ++i)
            erwartet << NichtGeladen;
        QCOMPARE(antworter.Texte(), erwartet << OhneUebernahme);
        QVERIFY2(waechter.Ungebeten.isEmpty(), qPrintable(waechter.Ungebeten.join(", ")));

        QVERIFY(m_ordner->ServerStarten());
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), QString("||N"));
        QVERIFY(m_form->IBQSpielListe->Locate("Spiel_Id", "3"));
        gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                QTRY_VERIFY(f->Ablauf().Aufgestellt());
                tore(f, 1, 0);
                f->BitBtnOK->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        QVERIFY(gefunden);
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), QString("1|0|J"));
    }

    // The goal-scorer log across an outage: the log names the players it read before it,
    // a goal recorded meanwhile counts at once and its entry is written by the catch-up,
    // numbered after the entries stored before and ahead of those that come after; no
    // window opens by itself. Three goals of the left side: Fröhlich before, Schüle during,
    // Fröhlich after the outage.
    void protokollImAusfall_data()
    {
        QTest::addColumn<bool>("dialogOffen");
        QTest::addColumn<int>("listeImAusfall"); // entries the log lists meanwhile
        // The log was open when the server went away: its entry fails there, and the list
        // keeps the entry it showed.
        QTest::newRow("Eintrag im offenen Protokoll") << true << 1;
        // The goal key opens the log while the server is away: it has no list to show.
        QTest::newRow("Protokoll im Ausfall geoeffnet") << false << 0;
    }
    void protokollImAusfall()
    {
        QFETCH(bool, dialogOffen);
        QFETCH(int, listeImAusfall);
        m_db->Sql({"update optionen set blitztabelle = '1', protokolltore = '1'", "delete from viermeter"});
        spieltagLaden("0");
        TAntworter antworter;
        Testhilfe::TWaechter waechter("TFormSpielen");
        QString zeileImAusfall, spielerImAusfall, torstand;
        int listeZuletzt = 0; // entries the log lists after its last goal
        int listeSchuele = -1; // and after the goal during the outage
        const auto fuerSchuele = [&](TFormVierMeter* d) {
            spielerImAusfall = d->STSpieler2MannschaftLinks->text();
            d->SBTreffer2Links->click();
            zeileImAusfall = FormSpielen->StLiveMeldung->text();
            listeSchuele = d->DBGridVierMeter->model()->rowCount();
        };
        const auto fuerFroehlich = [&](TFormVierMeter* d) {
            d->SBTreffer1Links->click();
            listeZuletzt = d->DBGridVierMeter->model()->rowCount();
        };
        bool gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                // No attempt of its own: the entry after the outage comes before any catch-up.
                f->Ablauf().NachholenMs = 0;
                QTRY_VERIFY(f->Ablauf().Aufgestellt());
                protokollieren(f, fuerFroehlich);
                if (dialogOffen) {
                    protokollieren(f, [&](TFormVierMeter* d) {
                        QVERIFY(m_ordner->ServerAnhalten());
                        fuerSchuele(d);
                        QVERIFY(m_ordner->ServerStarten());
                        fuerFroehlich(d);
                    });
                } else {
                    QVERIFY(m_ordner->ServerAnhalten());
                    protokollieren(f, fuerSchuele);
                    QVERIFY(m_ordner->ServerStarten());
                    protokollieren(f, fuerFroehlich);
                }
                QTRY_VERIFY(!f->Ablauf().Ausstehend());
                QCOMPARE(f->StLiveMeldung->text(), QString());
                torstand = f->STSpielstandlinks->text() + ':' + f->STSpielstandrechts->text();
                f->BitBtnOK->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        QVERIFY(gefunden);

        QCOMPARE(spielerImAusfall, QString("Marco Schüle"));
        QCOMPARE(zeileImAusfall, Stoerung);
        QCOMPARE(torstand, QString("3:0"));
        QCOMPARE(listeSchuele, listeImAusfall);
        QCOMPARE(listeZuletzt, 3);
        QCOMPARE(m_db->Werte("select reihenfolge || ' ' || person_id || ' ' || getroffen || ' ' || mannschaften_id || "
                             "' ' || zeit || ' ' || art from viermeter where spiel_id = 3 order by reihenfolge"),
                 QStringList({"1 9 ja 5 0 t", "2 10 ja 5 0 t", "3 9 ja 5 0 t"}));
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), QString("3|0|J"));
        QCOMPARE(antworter.Texte(), QStringList());
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join("\n")));
        QVERIFY2(waechter.Ungebeten.isEmpty(), qPrintable(waechter.Ungebeten.join(", ")));
    }

    // Stopped and started again while nothing was typed: the first goal afterwards reaches
    // the scoreboard at once, not only with the next attempt.
    void neustartOhneEingabe()
    {
        spieltagLaden("0");
        TAntworter antworter;
        Testhilfe::TWaechter waechter("TFormSpielen");
        bool gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                f->Ablauf().NachholenMs = 0; // no attempt of its own: the goal must do it
                QTRY_VERIFY(f->Ablauf().Aufgestellt());
                taste(f, Qt::Key_F8, Qt::ControlModifier);
                QVERIFY(m_ordner->ServerAnhalten());
                QVERIFY(m_ordner->ServerStarten());
                taste(f, Qt::Key_F5);
                QCOMPARE(m_db->Wert("select torelinks || ':' || torerechts from anzeigetore"), QString("1:0"));
                QVERIFY(!f->Ablauf().Ausstehend());
                QCOMPARE(f->StLiveMeldung->text(), QString());
                taste(f, Qt::Key_F6, Qt::ControlModifier);
                f->BitBtnOK->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        QVERIFY(gefunden);
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), QString("1|0|J"));
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join("\n")));
        QCOMPARE(antworter.Texte(), QStringList());
    }

    // The database refuses the writes left out once it is back (not an absent server):
    // that is told, nothing left out is dropped, and it is all made good once it accepts
    // them.
    void nachtragenTrotzFehler()
    {
        spieltagLaden("0");
        TAntworter antworter;
        antworter.Antworten << "&Ja";
        Testhilfe::TWaechter waechter("TFormSpielen");
        QString zeileBeimFehler;
        bool gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                f->Ablauf().NachholenMs = 0;
                QTRY_VERIFY(f->Ablauf().Aufgestellt());
                QVERIFY(m_ordner->ServerAnhalten());
                tore(f, 2, 0);
                f->N2HalbzeitSetzen1->trigger(); // half-time 2:0, then sides changed
                tore(f, 0, 1);                   // team 1, now on the right: 3:0
                QVERIFY(m_ordner->ServerStarten());
                m_db->Sql({"insert into sperre (an) values (1)"});
                f->Ablauf().NachholenMs = 100;
                tore(f, 1, 0); // team 2: the attempt is refused, and shown as an error
                QCOMPARE(m_fehler.size(), 1);
                QTRY_VERIFY(f->StLiveMeldung->text().startsWith("Die Eingaben werden nachgetragen"));
                zeileBeimFehler = f->StLiveMeldung->text();
                QTest::qWait(300); // attempts keep failing: nothing is dropped
                QVERIFY(f->Ablauf().Ausstehend());
                m_db->Sql({"delete from sperre"});
                QTRY_VERIFY(!f->Ablauf().Ausstehend());
                QCOMPARE(f->StLiveMeldung->text(), QString());
                f->BitBtnOK->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        QVERIFY(gefunden);
        QVERIFY2(m_fehler.value(0).contains("Die Zeile ist gesperrt."), qPrintable(m_fehler.value(0)));
        QVERIFY2(zeileBeimFehler.contains("Die Zeile ist gesperrt."), qPrintable(zeileBeimFehler));
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), QString("3|1|J"));
        QCOMPARE(spiel("halbzeittore1 || '|' || halbzeittore2", "3"), QString("2|0"));
    }

    // OK and Abbrechen whose write loses the server at its commit: the answer lost after the
    // commit (stored), or the server gone before it (not stored). The window says only what
    // is known; the game row tells once the server answers. Stored, the screen closes as the
    // scorer asked, by itself or at the next press of the button; not stored, the status line
    // says so, the screen stays, and the button stores it then. Never written twice.
    void ergebnisUngewiss_data()
    {
        QTest::addColumn<QString>("knopf");    // "OK" or "Abbrechen"
        QTest::addColumn<bool>("gespeichert"); // the commit went through, its answer was lost
        QTest::addColumn<bool>("erneut");      // the button pressed again once the server is back
        QTest::addColumn<QString>("ergebnis"); // tore1|tore2|gespielt of game 3 afterwards
        QTest::newRow("OK, gespeichert") << "OK" << true << false << "2|1|J";
        QTest::newRow("OK, gespeichert, OK erneut") << "OK" << true << true << "2|1|J";
        QTest::newRow("OK, nicht gespeichert") << "OK" << false << true << "2|1|J";
        QTest::newRow("Abbrechen, gespeichert") << "Abbrechen" << true << false << "||N";
        QTest::newRow("Abbrechen, nicht gespeichert") << "Abbrechen" << false << true << "||N";
    }
    void ergebnisUngewiss()
    {
        QFETCH(QString, knopf);
        QFETCH(bool, gespeichert);
        QFETCH(bool, erneut);
        QFETCH(QString, ergebnis);
        const bool ok = knopf == "OK";
        // The running score in the game row, so that putting it back changes the row.
        m_db->Sql({"update optionen set blitztabelle = '1'"});
        spieltagLaden(ok ? "1" : "0");

        // The write of OK and Abbrechen; its commits are counted.
        const auto istErgebnis = [](TIBQuery& q) { return q.SQL().contains("spielende = :Spielende"); };
        bool scharf = false;
        int commits = 0;
        TIBQuery::VorDemFestschreiben = [&](TIBQuery& q) {
            if (istErgebnis(q) && !gespeichert && std::exchange(scharf, false))
                m_ordner->ServerAnhalten();
        };
        TIBQuery::NachDemFestschreiben = [&](TIBQuery& q) {
            if (!istErgebnis(q))
                return;
            ++commits;
            if (gespeichert && std::exchange(scharf, false)) {
                m_ordner->ServerAnhalten();
                throw EVerbindungVerloren(QStringLiteral("Die Antwort ging verloren."), true);
            }
        };

        const QString wort = ok ? "das Ergebnis gespeichert ist" : "das Spiel zurückgesetzt ist";
        TAntworter antworter;
        antworter.Antworten << "&Ja" << "&Ja";
        Testhilfe::TWaechter waechter("TFormSpielen");
        QStringList texte;
        QString zeileImAusfall, zeileDanach;
        bool offenImAusfall = false, offenDanach = false;
        bool gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                f->Ablauf().NachholenMs = 100;
                // Looked up by itself, but where a stored write is found by the button pressed
                // again.
                const bool vonSelbst = !(gespeichert && erneut);
                f->Ablauf().NachschlagenMs = vonSelbst ? 100 : 0;
                m_dm->IBDBTarvel.WiederverbindenMs = vonSelbst ? 100 : 0;
                QTRY_VERIFY(f->Ablauf().Aufgestellt());
                tore(f, 2, 1);
                scharf = true;
                (ok ? f->BitBtnOK : f->BitBtnAbbrechen)->click();
                QCOMPARE(scharf, false);
                offenImAusfall = f->isVisible();
                zeileImAusfall = f->StLiveMeldung->text();
                texte = antworter.Texte();

                QVERIFY(m_ordner->ServerStarten());
                if (!erneut) {
                    QTRY_VERIFY_WITH_TIMEOUT(!f->isVisible(), 5000);
                    return;
                }
                if (!gespeichert) {
                    QTRY_VERIFY_WITH_TIMEOUT(f->StLiveMeldung->text().contains("NICHT"), 5000);
                    zeileDanach = f->StLiveMeldung->text();
                    offenDanach = f->isVisible();
                }
                (ok ? f->BitBtnOK : f->BitBtnAbbrechen)->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        m_dm->IBDBTarvel.WiederverbindenMs = 100;
        QVERIFY(gefunden);

        // While the server was away: not known, and said so; the screen stays.
        QVERIFY(offenImAusfall);
        QStringList erwartet;
        if (!ok)
            erwartet << OhneUebernahme;
        erwartet << "Spiel   -   Meldung | Noch nicht bekannt, ob " + wort +
                        ": die Datenbank antwortet nicht. Es wird geprüft, sobald sie antwortet.";
        QCOMPARE(texte, erwartet);
        QCOMPARE(zeileImAusfall, "Ob " + wort + ", wird geprüft, sobald die Datenbank antwortet.");
        if (!gespeichert) {
            QVERIFY(offenDanach);
            QCOMPARE(zeileDanach, ok ? QString("Das Ergebnis ist NICHT gespeichert: bitte OK erneut drücken.")
                                     : QString("Das Spiel ist NICHT zurückgesetzt: bitte Abbrechen erneut drücken."));
        }
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join("\n")));
        QVERIFY2(waechter.Ungebeten.isEmpty(), qPrintable(waechter.Ungebeten.join(", ")));

        // Stored once, as the scorer asked; the list shows it.
        QCOMPARE(commits, 1);
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), ergebnis);
        QCOMPARE(m_db->Wert("select count(*) from anzeigetore"), QString("0"));
        QCOMPARE(Feld(*m_form->IBQSpielListe, "Spiel_Id"), QString("3"));
        QCOMPARE(Feld(*m_form->IBQSpielListe, "tore1") + '|' + Feld(*m_form->IBQSpielListe, "tore2") + '|' +
                     Feld(*m_form->IBQSpielListe, "gespielt"),
                 ergebnis);
    }
};

QTEST_MAIN(TstFormSpielenAusfall)
#include "tst_formspielen_ausfall.moc"
