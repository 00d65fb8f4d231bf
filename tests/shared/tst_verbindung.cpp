// The database components when the server goes away for a moment: a statement that finds
// its attachment gone attaches anew and runs once more only when its transaction never
// committed; while the server is away every statement fails at once, and the connection
// stands again by itself as soon as the server answers. Other errors stay what they are.
// On a server of the test's own, which it stops and starts.
#include "datenbank.h"
#include "fehler.h"
#include "testhilfe.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

enum class Ausgang { Ok, Verloren, Ungewiss, Fehler };

// Runs a statement; which error, if any, ended it.
Ausgang ausgang(const std::function<void()>& schritt, QString* text = nullptr)
{
    try {
        schritt();
        return Ausgang::Ok;
    } catch (const EVerbindungVerloren& e) {
        if (text)
            *text = e.Text();
        return e.Ungewiss() ? Ausgang::Ungewiss : Ausgang::Verloren;
    } catch (const EDatenbankFehler& e) {
        if (text)
            *text = e.Text();
        return Ausgang::Fehler;
    }
}

} // namespace

Q_DECLARE_METATYPE(Ausgang)

class TstVerbindung : public QObject {
    Q_OBJECT

    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    std::unique_ptr<TIBDatabase> m_db;       // the connection under test
    std::unique_ptr<TIBDatabase> m_aufsicht; // the test's own

    void oeffnen(TIBDatabase& db) { m_ordner->Oeffnen(db); }
    static void ausfuehren(TIBDatabase& db, const QString& sql) { Testhilfe::Ausfuehren(db, sql); }

    QString anbindung(TIBDatabase& db)
    {
        return Testhilfe::Werte(db, QStringLiteral("select current_connection from rdb$database")).value(0);
    }

    // The server cuts the attachment, as when it shuts it down.
    void trennen(const QString& id)
    {
        if (!m_aufsicht->Connected() || m_aufsicht->Verloren())
            oeffnen(*m_aufsicht);
        ausfuehren(*m_aufsicht, QStringLiteral("delete from mon$attachments where mon$attachment_id = ") + id);
    }

    QString gezaehlt()
    {
        oeffnen(*m_aufsicht);
        return Testhilfe::Werte(*m_aufsicht, QStringLiteral("select count(*) from zaehler")).value(0);
    }

private slots:
    void initTestCase()
    {
        m_ordner = std::make_unique<Testhilfe::TestOrdner>(Testhilfe::Inhalt::Leer, Testhilfe::Server::Eigener);
        QVERIFY(m_ordner->Ok());
        Testhilfe::Sql(m_ordner->Datenbank(), QStringLiteral("create table zaehler (n integer);"));
        m_aufsicht = std::make_unique<TIBDatabase>(QStringLiteral("Aufsicht"));
    }

    void init()
    {
        QVERIFY(m_ordner->ServerStarten());
        oeffnen(*m_aufsicht);
        ausfuehren(*m_aufsicht, QStringLiteral("delete from zaehler"));
        m_db = std::make_unique<TIBDatabase>(QStringLiteral("Pruefling"));
        m_db->Wiederherstellen = true;
        m_db->WiederverbindenMs = 50;
        oeffnen(*m_db);
    }

    void cleanup()
    {
        TIBQuery::VorDemFestschreiben = {};
        m_db.reset();
    }

    void cleanupTestCase()
    {
        m_db.reset();
        m_aufsicht.reset();
        m_ordner.reset();
    }

    // The attachment cut by the server between two statements, or while one runs.
    void anbindungGetrennt_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("wiederherstellen");
        QTest::addColumn<Ausgang>("erwartet");
        QTest::addColumn<QString>("zeilen");       // rows of the written table afterwards
        QTest::addColumn<bool>("neueAnbindung");   // the next statement runs on a new attachment

        // A read runs again on a new attachment, unnoticed by the caller.
        QTest::newRow("lesen") << "lesen" << true << Ausgang::Ok << "0" << true;
        // A write whose transaction never began runs again: once.
        QTest::newRow("schreiben") << "schreiben" << true << Ausgang::Ok << "1" << true;
        // Lost while it commits: whether it committed is unknown, so it never runs twice,
        // and the caller hears that it is unknown.
        QTest::newRow("beim Festschreiben") << "festschreiben" << true << Ausgang::Ungewiss << "0" << true;
        // Inside a transaction of several statements: none of them runs again alone.
        QTest::newRow("in einer Transaktion") << "transaktion" << true << Ausgang::Verloren << "0" << true;
        // Not every error is a lost attachment.
        QTest::newRow("andere Fehler") << "fehler" << true << Ausgang::Fehler << "0" << false;
        // Without recovery the owner hears of the loss and nothing runs again.
        QTest::newRow("ohne Wiederherstellen") << "lesen" << false << Ausgang::Verloren << "0" << true;
    }

    void anbindungGetrennt()
    {
        QFETCH(QString, fall);
        QFETCH(bool, wiederherstellen);
        QFETCH(Ausgang, erwartet);
        QFETCH(QString, zeilen);
        QFETCH(bool, neueAnbindung);
        m_db->Wiederherstellen = wiederherstellen;
        const QString vorher = anbindung(*m_db);
        QSignalSpy verlust(m_db.get(), &TIBDatabase::Verbindungsverlust);
        QSignalSpy wieder(m_db.get(), &TIBDatabase::Wiederverbunden);

        QString text;
        Ausgang a = Ausgang::Ok;
        if (fall == "lesen") {
            trennen(vorher);
            a = ausgang([&] { QCOMPARE(Testhilfe::Werte(*m_db, "select count(*) from zaehler"), QStringList{"0"}); },
                        &text);
        } else if (fall == "schreiben") {
            trennen(vorher);
            a = ausgang([&] { ausfuehren(*m_db, "insert into zaehler (n) values (1)"); }, &text);
        } else if (fall == "festschreiben") {
            bool einmal = true;
            TIBQuery::VorDemFestschreiben = [&](TIBQuery&) {
                if (std::exchange(einmal, false))
                    trennen(vorher);
            };
            a = ausgang([&] { ausfuehren(*m_db, "insert into zaehler (n) values (1)"); }, &text);
        } else if (fall == "transaktion") {
            a = ausgang(
                [&] {
                    TDbTransaktion t(*m_db);
                    ausfuehren(*m_db, "insert into zaehler (n) values (1)");
                    trennen(vorher);
                    ausfuehren(*m_db, "insert into zaehler (n) values (2)");
                    t.Commit();
                },
                &text);
        } else {
            a = ausgang([&] { ausfuehren(*m_db, "insert into gibtesnicht (n) values (1)"); }, &text);
        }
        QVERIFY2(a == erwartet, qPrintable(text));
        QCOMPARE(gezaehlt(), zeilen);
        // Without recovery the exception alone tells the owner.
        QCOMPARE(verlust.count(), wiederherstellen && erwartet != Ausgang::Fehler ? 1 : 0);

        if (!wiederherstellen) {
            // The owner attaches anew.
            QVERIFY(!m_db->Verloren());
            m_db->Close();
            m_db->Open();
        }
        // The next statement works, on the attachment the test expects.
        ausfuehren(*m_db, "insert into zaehler (n) values (9)");
        QCOMPARE(gezaehlt(), QString::number(zeilen.toInt() + 1));
        QCOMPARE(anbindung(*m_db) != vorher, neueAnbindung);
        QCoreApplication::processEvents();
        QCOMPARE(wieder.count(), wiederherstellen && neueAnbindung ? 1 : 0);
    }

    // The server stopped: every statement fails at once; once it runs again the
    // connection stands again by itself, before any statement asks for it.
    void serverFort()
    {
        QSignalSpy wieder(m_db.get(), &TIBDatabase::Wiederverbunden);
        ausfuehren(*m_aufsicht, "insert into zaehler (n) values (7)");
        TIBQuery liste(*m_db, "select n from zaehler");
        liste.Open();
        TIBQuery frage(*m_db, "select n from zaehler where n = :N");
        frage.ParamInt("N", 7);
        frage.Open();
        QCOMPARE(frage.RecordCount(), 1);
        ausfuehren(*m_aufsicht, "delete from zaehler");
        QVERIFY(m_ordner->ServerAnhalten());
        // A list read anew meanwhile keeps what it showed.
        QVERIFY(ausgang([&] { liste.NeuOeffnen(); }) == Ausgang::Verloren);
        QVERIFY(liste.Active());
        QCOMPARE(liste.RecordCount(), 1);
        QCOMPARE(liste.Text("n"), QString("7"));
        // Not so a list asked another question: its old rows would be no answer to it.
        frage.ParamInt("N", 8);
        QVERIFY(ausgang([&] { frage.Open(); }) == Ausgang::Verloren);
        QVERIFY(!frage.Active());
        QCOMPARE(frage.RecordCount(), 0);
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer uhr;
            uhr.start();
            QString text;
            QVERIFY(ausgang([&] { ausfuehren(*m_db, "insert into zaehler (n) values (1)"); }, &text) ==
                    Ausgang::Verloren);
            QVERIFY2(uhr.elapsed() < 2000, qPrintable(QString::number(uhr.elapsed())));
            QVERIFY(m_db->Verloren());
            QVERIFY(m_db->Connected());
        }
        QVERIFY(m_ordner->ServerStarten());
        QTRY_COMPARE_WITH_TIMEOUT(wieder.count(), 1, 5000);
        QVERIFY(!m_db->Verloren());
        ausfuehren(*m_db, "insert into zaehler (n) values (1)");
        QCOMPARE(gezaehlt(), QString("1"));
    }

    // A kept select (prepared once on the driver's attachment) after the attachment was cut
    // or the server restarted: with recovery it runs again on the new attachment, prepared
    // anew there, also inside a read transaction; without, the loss is reported and the
    // select is prepared anew after the owner attached anew.
    void behaltenNachVerlust_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("wiederherstellen");
        QTest::addColumn<bool>("lesetransaktion");
        QTest::addColumn<Ausgang>("erwartet");
        QTest::newRow("getrennt") << "trennen" << true << false << Ausgang::Ok;
        QTest::newRow("Neustart") << "neustart" << true << false << Ausgang::Ok;
        QTest::newRow("getrennt in einer Lesetransaktion") << "trennen" << true << true << Ausgang::Ok;
        QTest::newRow("getrennt, ohne Wiederherstellen") << "trennen" << false << false << Ausgang::Verloren;
        QTest::newRow("Neustart, ohne Wiederherstellen") << "neustart" << false << false << Ausgang::Verloren;
    }

    void behaltenNachVerlust()
    {
        QFETCH(QString, fall);
        QFETCH(bool, wiederherstellen);
        QFETCH(bool, lesetransaktion);
        QFETCH(Ausgang, erwartet);
        m_db->Wiederherstellen = wiederherstellen;
        ausfuehren(*m_aufsicht, "insert into zaehler (n) values (5)");
        std::optional<TLeseTransaktion> lesen;
        if (lesetransaktion)
            lesen.emplace(*m_db);
        TIBQuery q(*m_db, QStringLiteral("select n from zaehler where n = :n"));
        q.VorbereitetBehalten = true;
        q.ParamText(QStringLiteral("n"), QStringLiteral("5"));
        q.Open();
        QCOMPARE(q.Vorbereitungen(), 1);
        const quint64 anmeldungen = m_db->Anmeldungen();
        if (fall == "trennen") {
            trennen(anbindung(*m_db));
        } else {
            QVERIFY(m_ordner->ServerAnhalten());
            QVERIFY(m_ordner->ServerStarten());
        }
        QString text;
        QVERIFY2(ausgang([&] { q.Open(); }, &text) == erwartet, qPrintable(text));
        if (erwartet != Ausgang::Ok) {
            // The rows read before stay; the owner attaches anew.
            QCOMPARE(q.Text("n"), QString("5"));
            m_db->Close();
            m_db->Open();
            q.Open();
        }
        QCOMPARE(q.Text("n"), QString("5"));
        QCOMPARE(q.Vorbereitungen(), 2);
        QCOMPARE(m_db->Anmeldungen(), anmeldungen + 1);
    }

    // Stopped and started again between two statements: the next one finds the old
    // attachment dead, attaches anew and runs, once.
    void serverNeuGestartet()
    {
        QSignalSpy wieder(m_db.get(), &TIBDatabase::Wiederverbunden);
        QVERIFY(m_ordner->ServerAnhalten());
        QVERIFY(m_ordner->ServerStarten());
        ausfuehren(*m_db, "insert into zaehler (n) values (1)");
        QCOMPARE(gezaehlt(), QString("1"));
        QTRY_COMPARE(wieder.count(), 1);
        // An explicit close is no loss: nothing attaches behind the owner's back.
        m_db->Close();
        QVERIFY(!m_db->Verloren());
        QVERIFY(!m_db->Connected());
    }

    // What the operator reads of a failed command: the command's sentence of what did not
    // happen, and the engine's text as a detail, never the engine's text alone.
    void fehlermeldung_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("satz");
        QTest::addColumn<QString>("detail");
        const QString was = "Das Spiel wurde nicht geöffnet.";
        QTest::newRow("Datenbankfehler") << 0 << was << was << "Meldung der Datenbank: Motor";
        QTest::newRow("ohne Satz des Befehls")
            << 0 << QString() << "Der Befehl wurde nicht ausgeführt." << "Meldung der Datenbank: Motor";
        QTest::newRow("Verbindung verloren")
            << 1 << was
            << was + " Die Datenbank antwortet nicht. Der Befehl kann wiederholt werden, sobald sie wieder "
                     "erreichbar ist."
            << "Meldung der Datenbank: Motor";
        // Whether it happened is unknown: no sentence says it did not.
        QTest::newRow("beim Festschreiben verloren")
            << 2 << was
            << "Die Verbindung zur Datenbank brach ab, während die Änderung gespeichert wurde: ob sie gespeichert "
               "ist, ist ungewiss. Bitte die Daten prüfen, bevor der Befehl wiederholt wird."
            << "Meldung der Datenbank: Motor";
        // The program's own sentences stand alone.
        QTest::newRow("eigener Text") << 3 << was << "Motor" << QString();
    }
    void fehlermeldung()
    {
        QFETCH(int, art);
        QFETCH(QString, was);
        QFETCH(QString, satz);
        QFETCH(QString, detail);
        const QString text = "Motor";
        const std::unique_ptr<TFehler> f(art == 0   ? new EDatenbankFehler(text)
                                         : art == 1 ? new EVerbindungVerloren(text)
                                         : art == 2 ? static_cast<TFehler*>(new EVerbindungVerloren(text, true))
                                                    : new TFehler(text));
        const TFehlermeldung m = Fehlermeldung(*f, was);
        QCOMPARE(m.Satz, satz);
        QCOMPARE(m.Detail, detail);
        QCOMPARE(m.Text(), detail.isEmpty() ? satz : satz + "\n\n" + detail);
    }
};

QTEST_GUILESS_MAIN(TstVerbindung)
#include "tst_verbindung.moc"
