// The holder window of the exchange import: the outcome it returns, the messages it
// shows (caption, text, button) and its silence without the message window.
#include "datenmodulhilfe.h"
#include "dmtarvelspiel.h"
#include "formfehler.h"
#include "formwettbewerbimport.h"
#include "testhilfe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// One recorded message dialog: its caption, its text and the label of its only button.
struct Meldung {
    QString Caption;
    QString Text;
    QString Knopf;
};

// Records the next message dialog and presses its button. The caller ends a recorder
// that saw no dialog by deleting it.
QPointer<QTimer> MeldungAufnehmen(QList<Meldung>* protokoll)
{
    // Only TFormFehler windows count as messages; other modal windows are left alone.
    const auto meldung = [](QWidget* w) { return qobject_cast<TFormFehler*>(w) != nullptr; };
    return Testhilfe::BeiModal(meldung, [=](QWidget* w) {
        auto* d = static_cast<TFormFehler*>(w);
        // BitBtnAbbrechen is the button both for "OK" and for "Abbrechen", as the knopf column
        // shows, so clicking it answers every message.
        protokoll->append({d->windowTitle(), d->LFehler->text(), d->BitBtnAbbrechen->text()});
        d->BitBtnAbbrechen->click();
    });
}

QString daten(const QString& name) { return Testhilfe::Testdaten(name); }
} // namespace

class TstFormWettbewerbImport : public QObject {
    Q_OBJECT

    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    std::unique_ptr<TDMTarvelSpiel> m_dm;

    // Runs sql and returns the first column of the first row as text. A count(*) query therefore
    // yields "1" or "0", compared as strings.
    QString einWert(const QString& sql)
    {
        TIBQuery q(m_dm->IBDBTarvel, sql);
        q.Open();
        return q.Text(q.Zeilen().value(0).fieldName(0));
    }
    // Empties every table an import can fill. init calls it before each test, and meldungen calls
    // it again between its two halves.
    void leeren()
    {
        for (const char* t : {"wettbewerb_spielleiter", "tarvelspiel_spielleiter", "spiele", "spieltage",
                              "mannschaften", "wettbewerb", "spielleiter_spieltage", "vereine", "mannschaft_person",
                              "person", "austragungsorte"}) {
            TIBQuery q(m_dm->IBDBTarvel, QStringLiteral("delete from ") + t);
            q.ExecSQL();
        }
    }

private slots:
    void initTestCase()
    {
        // One empty database serves all tests; leeren resets its contents.
        Testhilfe::DatenmodulOeffnen(m_ordner, m_dm, Testhilfe::Inhalt::Leer);
    }

    void cleanupTestCase() { Testhilfe::DatenmodulSchliessen(m_ordner, m_dm); }

    void init() { leeren(); }

    void fenster()
    {
        TFormWettbewerbImport f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Tarvel-Wettbewerb Importieren"));
        // The import button starts disabled.
        QVERIFY(!f.BitBtnImportieren->isEnabled());
        QVERIFY(!f.isVisible());
    }

    // A text beginning with "~" is matched as a substring of the message; any other text must
    // match exactly. wettbewerbe is the expected count for the name: "1" for success and "0" for
    // every failure, so a failure stores nothing.
    void meldungen_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("wettbewerbe");
        QTest::newRow("Spieltag") << "spieltag_liga.xml" << true << "Spieltag wurde erfolgreich importiert !" << "OK"
                                  << "1";
        QTest::newRow("Turnier") << "turnier_12.xml" << true << "Turnier wurde erfolgreich importiert !" << "OK"
                                 << "1";
        QTest::newRow("falsche Wurzel") << "wurzel_falsch.xml" << false << "Keine Wettbewerbsdatei" << "Abbrechen"
                                        << "0";
        QTest::newRow("Spielklasse fehlt")
            << "spielklasse_unbekannt.xml" << false
            << "Spielklasse ist NICHT in den Stammdaten vorhanden - Kein Import möglich!" << "Abbrechen" << "0";
        QTest::newRow("Wert zu lang") << "spielname_zu_lang.xml" << false << "~NICHT importiert" << "Abbrechen"
                                      << "0";
        // A file with an external entity is refused, with a message that mentions DOCTYPE.
        QTest::newRow("externe Entitaet") << "externe_entitaet.xml" << false << "~DOCTYPE" << "Abbrechen" << "0";
    }

    void meldungen()
    {
        QFETCH(QString, datei);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QFETCH(QString, knopf);
        QFETCH(QString, wettbewerbe);

        // With the message window: one message, under the import's caption.
        QList<Meldung> protokoll;
        // The returned timer is dropped because a dialog is expected here, and that dialog ends
        // the recorder.
        MeldungAufnehmen(&protokoll);
        {
            TFormWettbewerbImport f;
            QCOMPARE(f.WettbewerbImport(daten(datei), "Import 1", true), ok);
        }
        // Exactly one message, even for files refused early.
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, QStringLiteral("Wettbewerb Importieren - Meldung"));
        if (text.startsWith('~'))
            QVERIFY2(protokoll[0].Text.contains(text.mid(1)), qPrintable(protokoll[0].Text));
        else
            QCOMPARE(protokoll[0].Text, text);
        QCOMPARE(protokoll[0].Knopf, knopf);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(einWert("select count(*) from wettbewerb where wettbewerbsname = 'Import 1'"), wettbewerbe);

        // Without it: the same outcome, no message.
        leeren();
        QList<Meldung> still;
        // The pointer is kept because no dialog is expected, so this recorder must be deleted by
        // hand.
        QPointer<QTimer> aufnahme = MeldungAufnehmen(&still);
        bool ergebnis = !ok;
        {
            TFormWettbewerbImport f;
            ergebnis = f.WettbewerbImport(daten(datei), "Import 2", false);
        }
        // Gives a late dialog 100 ms to appear and be recorded before the recorder is removed.
        QTest::qWait(100);
        // QPointer::data is null if the recorder is already gone, and deleting null does nothing.
        delete aufnahme.data();
        QCOMPARE(ergebnis, ok);
        QVERIFY(still.isEmpty());
        QCOMPARE(einWert("select count(*) from wettbewerb where wettbewerbsname = 'Import 2'"), wettbewerbe);
        QVERIFY(!QApplication::overrideCursor());
    }

    // The window's own button refuses a name that exists and imports under the trimmed name.
    void importierenKnopf()
    {
        QList<Meldung> protokoll;
        TFormWettbewerbImport f;
        // The button imports from this path.
        f.OpenDialogImportFileName = daten("spieltag_liga.xml");
        f.EWettbewerbsname->setText("  Liga 3  ");
        MeldungAufnehmen(&protokoll);
        f.BitBtnImportierenClick();
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Text, QStringLiteral("Spieltag wurde erfolgreich importiert !"));
        QCOMPARE(einWert("select count(*) from wettbewerb where wettbewerbsname = 'Liga 3'"), QStringLiteral("1"));
        // A new recorder for the second click, because each recorder handles one message.
        MeldungAufnehmen(&protokoll);
        f.BitBtnImportierenClick();
        QCOMPARE(protokoll.size(), 2);
        QCOMPARE(protokoll[1].Text, QStringLiteral("Wettbewerb ist bereits vorhanden!"));
        QCOMPARE(protokoll[1].Caption, QStringLiteral("Wettbewerb Importieren - Meldung"));
        // Still one competition in total, so the refused second click stored nothing.
        QCOMPARE(einWert("select count(*) from wettbewerb"), QStringLiteral("1"));
    }
};

QTEST_MAIN(TstFormWettbewerbImport)
#include "tst_formwettbewerbimport.moc"
