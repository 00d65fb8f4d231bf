// The display channel's writer against a real database: a change is invisible to other
// connections until its one commit, the procedure's event arrives with the new row, the
// row's statements are prepared once per channel, a text is cut to its column at a
// character boundary, and a failed step keeps the steps before it.
#include "anzeigekanal.h"
#include "datenbank.h"
#include "testhilfe.h"

#include <QSqlDriver>
#include <QTest>

using Testhilfe::Inhalt;
using Testhilfe::TestOrdner;

namespace {
const char* Loeschen = "delete from anzeigetore where flaeche = :Flaeche";
const char* Einfuegen = "insert into anzeigetore (flaeche, namekurzlinks, torelinks, spiel_id) "
                        "values (:Flaeche, :NKLinks, :ToreLinks, :Spiel_Id)";
} // namespace

class TstAnzeigeKanal : public QObject {
    Q_OBJECT

    std::unique_ptr<TestOrdner> m_ordner;
    std::unique_ptr<TIBDatabase> m_schreiber; // the game screen's connection
    std::unique_ptr<TIBDatabase> m_leser;     // the scoreboard's

    std::unique_ptr<TIBDatabase> verbindung(const char* name)
    {
        auto db = std::make_unique<TIBDatabase>(QString::fromLatin1(name));
        LokalAnmelden(*db, LokaleDatenbankAdresse(m_ordner->Pfad(), m_ordner->Datenbank()));
        db->Open();
        return db;
    }
    QString zeile()
    {
        TIBQuery q(*m_leser, QStringLiteral("select list(namekurzlinks || ':' || torelinks) from anzeigetore"));
        q.Open();
        return q.Text(QStringLiteral("list"));
    }
    void sql(const QString& anweisung) { TIBQuery(*m_leser, anweisung).ExecSQL(); }
    // One change as the game screen makes it.
    static void aendern(TAnzeigeKanal& k, const QString& name, const QString& tore, const QString& prozedur = {})
    {
        TAnzeigeKanal::TAenderung a(k);
        k.ZeileLoeschen(QStringLiteral("0"));
        k.ParamText(QStringLiteral("Flaeche"), QStringLiteral("0"));
        k.ParamText(QStringLiteral("NKLinks"), name);
        k.ParamText(QStringLiteral("ToreLinks"), tore);
        k.ParamText(QStringLiteral("Spiel_Id"), QStringLiteral("3"));
        k.ZeileEinfuegen();
        if (!prozedur.isEmpty())
            k.Prozedur(prozedur);
        a.Festschreiben();
    }

private slots:
    void initTestCase()
    {
        m_ordner = std::make_unique<TestOrdner>(Inhalt::Beispiel);
        QVERIFY(m_ordner->Ok());
        bool ok = false;
        const QString ausgabe = Testhilfe::Isql(
            m_ordner->Datenbank(),
            "create exception kaputt 'Die Anzeige ist gestört';\ncommit;\nset term ^ ;\n"
            "create procedure kaputt1 as begin\n"
            "  insert into anzeigetore (flaeche, namekurzlinks) values ('9', 'kaputt');\n"
            "  exception kaputt;\nend^\nset term ; ^\ncommit;\n",
            &ok);
        QVERIFY2(ok, qPrintable(ausgabe));
        m_schreiber = verbindung("Schreiber");
        m_leser = verbindung("Leser");
    }
    void cleanupTestCase()
    {
        m_leser.reset();
        m_schreiber.reset();
        m_ordner.reset();
    }
    void init() { sql(QStringLiteral("delete from anzeigetore")); }

    // Until the commit every other connection sees the old row; then the new one, and the
    // procedure's event finds it already there.
    void einCommitJeAenderung()
    {
        TAnzeigeKanal k(*m_schreiber, QString::fromLatin1(Loeschen), QString::fromLatin1(Einfuegen));
        aendern(k, QStringLiteral("Großweier"), QStringLiteral("0"));
        QCOMPARE(zeile(), QString("Großweier:0"));

        QSqlDriver* treiber = m_leser->Db().driver();
        QVERIFY(treiber->subscribeToNotification(QStringLiteral("Tor1")));
        QStringList beimEreignis;
        connect(treiber, &QSqlDriver::notification, this, [&] { beimEreignis << zeile(); });

        k.Beginnen();
        k.ZeileLoeschen(QStringLiteral("0"));
        QCOMPARE(zeile(), QString("Großweier:0"));
        k.ParamText(QStringLiteral("NKLinks"), QStringLiteral("Großweier"));
        k.ParamText(QStringLiteral("ToreLinks"), QStringLiteral("1"));
        k.ZeileEinfuegen();
        k.Prozedur(QStringLiteral("TOR1"));
        QCOMPARE(zeile(), QString("Großweier:0"));
        QTest::qWait(100);
        QCOMPARE(beimEreignis, QStringList());
        k.Festschreiben();
        QVERIFY(!k.Offen());
        QCOMPARE(zeile(), QString("Großweier:1"));
        QTRY_COMPARE_WITH_TIMEOUT(beimEreignis, QStringList{"Großweier:1"}, 5000);
        treiber->unsubscribeFromNotification(QStringLiteral("Tor1"));
    }

    // The row's two statements are prepared at the first change and kept.
    void einmalVorbereitet()
    {
        TAnzeigeKanal k(*m_schreiber, QString::fromLatin1(Loeschen), QString::fromLatin1(Einfuegen));
        QCOMPARE(k.Vorbereitungen(), 0);
        for (int tor = 0; tor < 30; ++tor)
            aendern(k, QStringLiteral("Möhringen"), QString::number(tor), QStringLiteral("TOR1"));
        QCOMPARE(k.Vorbereitungen(), 2);
        QCOMPARE(zeile(), QString("Möhringen:29"));
    }

    // A text longer than its column's bytes is cut before the last whole character that
    // fits (torelinks: 10 characters, 40 bytes in UTF-8).
    void textAnDerZeichengrenzeGekuerzt()
    {
        TAnzeigeKanal k(*m_schreiber, QString::fromLatin1(Loeschen), QString::fromLatin1(Einfuegen));
        const QString zeichen = QString::fromUtf8("\xF0\x9F\x9A\xB2"); // four bytes
        aendern(k, QStringLiteral("Rad"), QStringLiteral("1") + zeichen.repeated(10));
        QCOMPARE(zeile(), QStringLiteral("Rad:1") + zeichen.repeated(9));
        aendern(k, QStringLiteral("Rad"), zeichen.repeated(10));
        QCOMPARE(zeile(), QStringLiteral("Rad:") + zeichen.repeated(10));
    }

    // A failed step is undone, the steps before it are committed, the rest does not
    // happen; the next change works again.
    void fehlerBehaeltDieSchritteDavor_data()
    {
        QTest::addColumn<QString>("prozedur");
        QTest::addColumn<QString>("danach");
        QTest::newRow("Prozedur fehlt") << "GIBTESNICHT" << "Zell:2";
        QTest::newRow("Prozedur scheitert") << "KAPUTT1" << "Zell:2";
    }
    void fehlerBehaeltDieSchritteDavor()
    {
        QFETCH(QString, prozedur);
        QFETCH(QString, danach);
        TAnzeigeKanal k(*m_schreiber, QString::fromLatin1(Loeschen), QString::fromLatin1(Einfuegen));
        aendern(k, QStringLiteral("Zell"), QStringLiteral("1"));
        bool fehler = false;
        try {
            aendern(k, QStringLiteral("Zell"), QStringLiteral("2"), prozedur);
        } catch (const EDatenbankFehler& e) {
            const QString erwartet = prozedur == "KAPUTT1" ? QString("Die Anzeige ist gestört") : prozedur;
            fehler = e.Text().contains(erwartet, Qt::CaseInsensitive);
        }
        QVERIFY(fehler);
        QVERIFY(!k.Offen());
        QCOMPARE(zeile(), danach);
        aendern(k, QStringLiteral("Zell"), QStringLiteral("3"), QStringLiteral("TOR1"));
        QCOMPARE(zeile(), QString("Zell:3"));
    }
};

QTEST_MAIN(TstAnzeigeKanal)
#include "tst_anzeigekanal.moc"
