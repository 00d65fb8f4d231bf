// A running game while the database server is away: the folder's own server is stopped
// during a game opened from the main window with its clock running, and started again.
// Goals typed meanwhile count on the screen, no window opens over the game, the status line
// tells it, and nothing typed is lost: OK after the server is back stores the goals,
// Abbrechen puts the game back, the list shows what is stored, and "Spielen" opens the
// next game. Without a restart of the program.
//
// Game 3 of the sample match day: Großweier (team 1, left) against Möhringen 1, unplayed;
// game 4: Ehrenberg against Öhringen 2, unplayed.
#include "anwendung.h"
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "formtarvelspiel.h"
#include "stilledienste.h"
#include "tst_formspielen_hilfe.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace SpielTest;
using Testhilfe::TAntworter;

namespace {

const QString Stoerung =
    QStringLiteral("Die Datenbank antwortet nicht - alle Eingaben bleiben erhalten und werden nachgetragen.");

// A key as the scorer types it: to the focused control of the active window.
void taste(QWidget* fenster, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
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
        SpielDatenbankAnlegen(Testhilfe::Server::Eigener);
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
                            "update tarvelspiel set apilink = ''"});
        m_fehler.clear();
        TAnwendung::SetzeFehlerProtokoll(&m_fehler);
    }
    void cleanup()
    {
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

        // Only during: OK stores them although no write after the outage carried them.
        QTest::newRow("nur waehrend, OK") << "0" << "0" << QPoint(2, 1) << QPoint(0, 0) << "OK" << "2|1|J";
        QTest::newRow("nur waehrend, Blitztabelle") << "1" << "0" << QPoint(0, 3) << QPoint(0, 0) << "OK" << "0|3|J";
        QTest::newRow("waehrend und danach") << "1" << "0" << QPoint(1, 0) << QPoint(1, 1) << "OK" << "2|1|J";
        QTest::newRow("Upload pro Tor") << "0" << "2" << QPoint(1, 2) << QPoint(0, 0) << "OK" << "1|2|J";
        // OK while the server is away is refused; the screen stays and OK works later.
        QTest::newRow("OK waehrend des Ausfalls") << "0" << "0" << QPoint(1, 1) << QPoint(0, 0) << "OK-vorher"
                                                  << "1|1|J";
        // Abbrechen puts the game back, the running score written meanwhile included.
        QTest::newRow("Abbrechen") << "1" << "2" << QPoint(2, 0) << QPoint(0, 1) << "Abbrechen" << "||N";
        // Made good without any key after the outage: the game row and the scoreboard's.
        QTest::newRow("von selbst nachgetragen") << "1" << "0" << QPoint(3, 0) << QPoint(0, 0) << "warten"
                                                 << "3|0|J";
    }

    void ausfall()
    {
        QFETCH(QString, blitz);
        QFETCH(QString, upload);
        QFETCH(QPoint, waehrend);
        QFETCH(QPoint, danach);
        QFETCH(QString, ende);
        QFETCH(QString, gespeichert);
        m_db->Sql({"update optionen set blitztabelle = '" + blitz + "'"});
        spieltagLaden(upload);

        // Every dialog of the whole game; the answer to "ohne Übernahme der Daten beenden?".
        TAntworter antworter;
        antworter.Antworten << "&Ja";
        Testhilfe::TWaechter waechter("TFormSpielen");
        QStringList waehrendDesSpiels;   // dialogs while the screen was open, before its end
        QString zeileImAusfall, zeileDanach, torstand;
        bool gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                f->Ablauf().NachholenMs = 100;
                QTRY_VERIFY(f->Ablauf().Gelesen());
                taste(f, Qt::Key_F8, Qt::ControlModifier); // the clock runs
                QVERIFY(f->Ablauf().UhrLaeuft());

                QVERIFY(m_ordner->ServerAnhalten());
                tore(f, waehrend.x(), waehrend.y());
                QTest::qWait(150);
                taste(f, Qt::Key_F6, Qt::ControlModifier); // and stops
                QVERIFY(!f->Ablauf().UhrLaeuft());
                zeileImAusfall = f->StLiveMeldung->text();
                torstand = f->STSpielstandlinks->text() + ':' + f->STSpielstandrechts->text();
                if (ende == "OK-vorher") {
                    f->BitBtnOK->click();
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
                if (ende == "Abbrechen")
                    f->BitBtnAbbrechen->click();
                else
                    f->BitBtnOK->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        QVERIFY(gefunden);

        // While the server was away: counted on the screen, told on the line, no window
        // (but the refusal of an OK pressed meanwhile).
        QCOMPARE(torstand, QString("%1:%2").arg(waehrend.x()).arg(waehrend.y()));
        QCOMPARE(zeileImAusfall, Stoerung);
        const QStringList erwartet =
            ende == "OK-vorher"
                ? QStringList{"Spiel   -   Meldung | Das Ergebnis wurde NICHT gespeichert: die Datenbank antwortet "
                              "nicht.\nAlle Eingaben bleiben erhalten. Bitte OK noch einmal drücken, sobald die "
                              "Datenbank wieder erreichbar ist."}
                : QStringList{};
        QCOMPARE(waehrendDesSpiels, erwartet);
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join("\n")));
        QVERIFY2(waechter.Ungebeten.isEmpty(), qPrintable(waechter.Ungebeten.join(", ")));

        // Stored as shown; the scoreboard's row is gone with the screen.
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), gespeichert);
        QCOMPARE(m_db->Wert("select count(*) from anzeigetore"), QString("0"));
        Q_UNUSED(zeileDanach);

        // The list shows what is stored, on the game just played.
        QCOMPARE(Feld(*m_form->IBQSpielListe, "Spiel_Id"), QString("3"));
        QCOMPARE(Feld(*m_form->IBQSpielListe, "tore1") + '|' + Feld(*m_form->IBQSpielListe, "tore2") + '|' +
                     Feld(*m_form->IBQSpielListe, "gespielt"),
                 gespeichert);

        // "Spielen" opens the next game, which OK stores.
        QVERIFY(m_form->IBQSpielListe->Locate("Spiel_Id", "4"));
        gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                QTRY_VERIFY(f->Ablauf().Gelesen());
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

    // "Spielen" while the server is away: one window tells that the game did not open;
    // the screen without a game closes with Abbrechen and writes nothing; once the server
    // is back "Spielen" opens it.
    void oeffnenImAusfall()
    {
        spieltagLaden("0");
        QVERIFY(m_ordner->ServerAnhalten());
        TAntworter antworter;
        antworter.Antworten << "&Ja";
        Testhilfe::TWaechter waechter("TFormSpielen");
        bool gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                QTRY_COMPARE(m_fehler.size(), 1);
                QVERIFY(!f->Ablauf().Gelesen());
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
        QCOMPARE(antworter.Texte(),
                 QStringList({"Spiel   -   Meldung | Das Spiel ist nicht geladen, es kann kein Ergebnis gespeichert "
                              "werden. Bitte mit Abbrechen schließen.",
                              "Spielende Abfrage | Wollen Sie wirklich ohne Übernahme der Daten beenden?"}));
        QVERIFY2(waechter.Ungebeten.isEmpty(), qPrintable(waechter.Ungebeten.join(", ")));

        QVERIFY(m_ordner->ServerStarten());
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), QString("||N"));
        QVERIFY(m_form->IBQSpielListe->Locate("Spiel_Id", "3"));
        gefunden = false;
        Testhilfe::ImDialog<TFormSpielen>(
            [&](TFormSpielen* f) {
                QTRY_VERIFY(f->Ablauf().Gelesen());
                tore(f, 1, 0);
                f->BitBtnOK->click();
            },
            &gefunden);
        m_form->BitBtnSpielenClick();
        QVERIFY(gefunden);
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt", "3"), QString("1|0|J"));
    }
};

QTEST_MAIN(TstFormSpielenAusfall)
#include "tst_formspielen_ausfall.moc"
