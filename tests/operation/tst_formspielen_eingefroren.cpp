// A running game while the database server hangs: the folder's own server is frozen
// (SIGSTOP) with the clock running, and thawed later. A goal key waits no longer than the
// connection's time for an answer, once; every later key is answered at once. The goals
// count on the screen, the status line tells it, no window opens over the game, and once
// the server answers again the scoreboard's row and the game row get what was typed,
// without a key. OK then stores it.
//
// Game 3 of the sample match day: Großweier (team 1, left) against Möhringen 1, unplayed.
#include "anwendung.h"
#include "aufrufwache.h"
#include "dmtarvelspiel.h"
#include "formspielen.h"
#include "tst_formspielen_hilfe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace SpielTest;

namespace {

const QString Stoerung =
    QStringLiteral("Die Datenbank antwortet nicht - alle Eingaben bleiben erhalten und werden nachgetragen.");
constexpr int FristMs = 500;

// A key as the scorer types it: to the focused control of the active game screen.
void taste(QWidget* fenster, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : fenster;
    QTest::keyClick(ziel, k, m);
}

} // namespace

class TstFormSpielenEingefroren : public TSpielTestBasis {
    Q_OBJECT

    QString spiel(const QString& spalten)
    {
        return m_db->Werte("select " + spalten + " from spiele where spiel_id = 3").join('|');
    }

private slots:
    void initTestCase()
    {
        SpielDatenbankAnlegen(Testhilfe::Server::Eigener);
        m_dm->IBDBTarvel.WiederverbindenMs = 100;
        m_dm->IBDBTarvel.AntwortfristMs = FristMs;
    }
    void cleanupTestCase()
    {
        m_ordner->ServerAuftauen();
        DatenbankSchliessen();
    }

    void init()
    {
        m_ordner->ServerAuftauen();
        QVERIFY(m_ordner->ServerStarten());
        QTRY_VERIFY_WITH_TIMEOUT(Aufrufwache::Antwortet(m_dm->IBDBTarvel.DatabaseName), 5000);
        SpielZuruecksetzen({"update spiele set tore1 = '', tore2 = '', gespielt = 'N', spielende = null "
                            "where spiel_id = 3",
                            "update tarvelspiel set apilink = '', liveupload = '0'"});
        TestVorbereiten(false);
    }
    void cleanup()
    {
        m_ordner->ServerAuftauen();
        TestAbschliessen();
    }

    // Goal keys while the server hangs; with "Blitztabelle" every goal writes the game row
    // too, on the program's other attachment.
    void eingefroren_data()
    {
        QTest::addColumn<QString>("blitz");
        QTest::newRow("ohne Blitztabelle") << "0";
        QTest::newRow("Blitztabelle") << "1";
    }
    void eingefroren()
    {
        QFETCH(QString, blitz);
        m_db->Sql({"update optionen set blitztabelle = '" + blitz + "', protokolltore = '0'"});
        auto f = SpielOeffnen<TFormSpielen>("3");
        f->Ablauf().NachholenMs = 100;
        QTRY_VERIFY(f->Ablauf().Aufgestellt());
        QApplication::setActiveWindow(f.get());
        QTRY_VERIFY(QApplication::activeWindow() == f.get());
        taste(f.get(), Qt::Key_F8, Qt::ControlModifier); // the clock runs
        QVERIFY(f->Ablauf().UhrLaeuft());
        taste(f.get(), Qt::Key_F5);
        QTRY_COMPARE(m_db->Wert("select torelinks || ':' || torerechts from anzeigetore"), QString("1:0"));

        QVERIFY(m_ordner->ServerEinfrieren());
        // The first key finds the server hanging: answered within the time, once.
        QElapsedTimer uhr;
        uhr.start();
        taste(f.get(), Qt::Key_F5);
        QVERIFY2(uhr.elapsed() < FristMs + 1000, qPrintable(QString::number(uhr.elapsed())));
        QCOMPARE(f->STSpielstandlinks->text(), QString("2"));
        QCOMPARE(f->StLiveMeldung->text(), Stoerung);
        // The next keys are answered at once.
        for (Qt::Key k : {Qt::Key_F9, Qt::Key_F5, Qt::Key_F9}) {
            uhr.restart();
            taste(f.get(), k);
            QVERIFY2(uhr.elapsed() < 300, qPrintable(QString::number(uhr.elapsed())));
        }
        QCOMPARE(f->STSpielstandlinks->text() + ':' + f->STSpielstandrechts->text(), QString("3:2"));
        // The clock went on meanwhile.
        QVERIFY(f->Ablauf().UhrLaeuft());
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join('\n')));

        // The server answers again: what was typed reaches both rows by itself. (The test's
        // own connection asks only once the server is known to answer: until then every
        // call to it is cut.)
        QVERIFY(m_ordner->ServerAuftauen());
        uhr.restart();
        QTRY_VERIFY_WITH_TIMEOUT(Aufrufwache::Antwortet(m_dm->IBDBTarvel.DatabaseName), 20000);
        QVERIFY2(uhr.elapsed() < 5000, qPrintable(QString::number(uhr.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(m_db->Wert("select torelinks || ':' || torerechts from anzeigetore"),
                                  QString("3:2"), 10000);
        if (blitz == "1")
            QTRY_COMPARE(spiel("tore1 || ':' || tore2"), QString("3:2"));
        QTRY_COMPARE(f->StLiveMeldung->text(), QString());

        taste(f.get(), Qt::Key_F6, Qt::ControlModifier);
        QVERIFY(!f->Ablauf().UhrLaeuft());
        f->BitBtnOK->click();
        QCOMPARE(spiel("tore1 || '|' || tore2 || '|' || gespielt"), QString("3|2|J"));
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join('\n')));
    }
};

int main(int argc, char* argv[])
{
    TAnwendung app(argc, argv);
    TstFormSpielenEingefroren t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_formspielen_eingefroren.moc"
