// The live document: built from given data and read back with libxml2, element by element;
// and the reading of the local database (sample match day).
#include "datenbank.h"
#include "livedokument.h"
#include "livexml.h"
#include "testhilfe.h"

#include <QTest>
#include <QTimeZone>

using LiveXml::TKnoten;

namespace {

// Checks LiveDokument from two sides. Erzeugen turns a TLiveDaten (competition name, team names,
// games as strings), a mode string and a time into XML bytes, which LiveXml::Lesen parses back
// into a TKnoten tree for comparison element by element. Lesen fills a TLiveDaten from the sample
// database after Isql has edited it. The helpers build games, parse with a warning and collect
// each team's mark from the Live attributes. Zeitpunkt carries 42 ms so the written time must show
// .042.
const QDateTime Zeitpunkt(QDate(2026, 12, 13), QTime(14, 5, 9, 42));

// Builds a game with the order fixed at "1", the two team names and the played value; every other
// field stays empty, so only these three reach the document.
TLiveSpiel spiel(const QString& m1, const QString& m2, const QString& gespielt)
{
    TLiveSpiel s;
    s.Reihenfolge = QStringLiteral("1");
    s.Mannschaft1 = m1;
    s.Mannschaft2 = m2;
    s.Gespielt = gespielt;
    return s;
}

// Parses with a warning on failure and returns an empty node then, so the expected children are
// absent and the comparisons fail, rather than a partly read tree being compared.
TKnoten lesen(const QByteArray& text)
{
    bool ok = false;
    const TKnoten k = LiveXml::Lesen(text, &ok);
    if (!ok)
        qWarning("not well-formed: %s", text.constData());
    return ok ? k : TKnoten{};
}

// "Mannschaft=Aktiv" of every Live element, in order.
QStringList liveMarken(const TKnoten& wurzel)
{
    // Without a Mannschaften child, for example after a failed parse, the list stays empty.
    QStringList m;
    if (const TKnoten* mannschaften = wurzel.Kind("Mannschaften"))
        for (const TKnoten& live : mannschaften->Kinder)
            m << live.Attribut("Mannschaft") + '=' + live.Attribut("Aktiv");
    return m;
}

// The ten child elements of every Spiel, in the order the document must write them; the same order
// as the fields of the TLiveSpiel brace initialisers below.
const QStringList SpielKinder{"Reihenfolge", "Mannschaft1", "Mannschaft2", "Tore1", "Tore2",
                              "Nichtanwesend1", "Nichtanwesend2", "Gespielt", "Art", "Spielname"};

} // namespace

class TstLiveDokument : public QObject {
    Q_OBJECT
private slots:
    void aufbau()
    {
        // The mode "2" below would mark teams, but the only game's played value " J " trims to
        // "J", which marks nobody, so both Live elements carry Aktiv 0.
        TLiveDaten d;
        d.Wettbewerbsname = QStringLiteral("  2. Bundesliga Süd ");
        d.Mannschaften = QStringList{"Möhringen 1", " Großweier  "};
        // Fields in declaration order: order, team 1, team 2, goals 1 and 2, absent 1 and 2,
        // played, kind, game name; each carries blanks to show which are trimmed on writing.
        TLiveSpiel s{" 7", " Großweier ", "Möhringen 1 ", " 3", "*", "0 ", " 1", " J ", " r ", " Spiel 3 "};
        // The second, default game stands for a database row of NULLs.
        d.Spiele = {s, TLiveSpiel{}};
        QString kodierung;
        bool ok = false;
        const QByteArray text = LiveDokument::Erzeugen(d, "2", Zeitpunkt);
        const TKnoten w = LiveXml::Lesen(text, &ok, &kodierung);
        QVERIFY2(ok, text.constData());
        // The second out-parameter reports the declared encoding and XML version as one string.
        QCOMPARE(kodierung, QString("UTF-8 1.0"));
        QCOMPARE(w.Name, QString("TarvelSpiel"));
        QCOMPARE(w.Attribute.size(), 1);
        QCOMPARE(w.Attribute.at(0).first, QString("xsi:noNamespaceSchemaLocation"));
        QVERIFY(w.Attribute.at(0).second.startsWith("https://"));
        QVERIFY(w.Attribute.at(0).second.endsWith("/tarvelspiel.xsd"));
        QCOMPARE(w.Namensraeume, QStringList{"xsi=http://www.w3.org/2001/XMLSchema-instance"});
        // The schema location is written before the namespace declaration.
        QVERIFY(text.indexOf("xsi:noNamespaceSchemaLocation") < text.indexOf("xmlns:xsi"));
        QCOMPARE(w.KinderNamen(), (QStringList{"Hauptversion", "Nebenversion", "DatumZeit", "Wettbewerbsname",
                                               "Mannschaften", "Spiele"}));
        // Both versions are 1 whatever mode is passed, so the mode does not reach these elements.
        QCOMPARE(w.Kind("Hauptversion")->Text, QString("1"));
        QCOMPARE(w.Kind("Nebenversion")->Text, QString("1"));
        QCOMPARE(w.Kind("DatumZeit")->Text, QString("2026-12-13T14:05:09.042Z"));
        // The competition name keeps its outer blanks, unlike the team names in the Live
        // attributes.
        QCOMPARE(w.Kind("Wettbewerbsname")->Text, QString("  2. Bundesliga Süd "));
        // Team names are trimmed: " Großweier  " becomes Großweier.
        QCOMPARE(liveMarken(w), (QStringList{"Möhringen 1=0", "Großweier=0"}));
        for (const TKnoten& live : w.Kind("Mannschaften")->Kinder) {
            QCOMPARE(live.Name, QString("Live"));
            QCOMPARE(live.Kinder.size(), 0);
            QCOMPARE(live.Text, QString());
        }
        const TKnoten& spiele = *w.Kind("Spiele");
        QCOMPARE(spiele.KinderNamen(), (QStringList{"Spiel", "Spiel"}));
        QCOMPARE(spiele.Kinder[0].KinderNamen(), SpielKinder);
        // Trimmed, except the order value, which is written as stored.
        QCOMPARE(spiele.Kinder[0].KinderTexte(), (QStringList{" 7", "Großweier", "Möhringen 1", "3", "*", "0", "1", "J",
                                                             "r", "Spiel 3"}));
        // A game of NULLs: all ten children, empty.
        QCOMPARE(spiele.Kinder[1].KinderNamen(), SpielKinder);
        QCOMPARE(spiele.Kinder[1].KinderTexte(), QStringList(10, QString()));
    }

    void leereBehaelter()
    {
        // Default data still yields all six root children; the containers and the name are written
        // empty rather than left out.
        const TKnoten w = lesen(LiveDokument::Erzeugen(TLiveDaten{}, "2", Zeitpunkt));
        QCOMPARE(w.KinderNamen(), (QStringList{"Hauptversion", "Nebenversion", "DatumZeit", "Wettbewerbsname",
                                               "Mannschaften", "Spiele"}));
        QCOMPARE(w.Kind("Mannschaften")->Kinder.size(), 0);
        QCOMPARE(w.Kind("Spiele")->Kinder.size(), 0);
        QCOMPARE(w.Kind("Wettbewerbsname")->Text, QString());
    }

    // Names with markup characters, umlauts and a stray control character stay readable.
    void sonderzeichen_data()
    {
        // gelesen is what must come back after a write and a read; it differs from name only where
        // a character cannot stand in XML.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gelesen");
        QTest::newRow("Markup") << QString("A & \"B\" <C> 'D'") << QString("A & \"B\" <C> 'D'");
        QTest::newRow("Umlaute") << QString("Öhringen Süß Groß") << QString("Öhringen Süß Groß");
        // The control character \x01 is dropped on writing while the tab survives, so the read
        // text is the name without it.
        QTest::newRow("Steuerzeichen") << QString("Tab\tund\x01" "Ende") << QString("Tab\tundEnde");
        QTest::newRow("ausserhalb BMP") << QString("Team \U0001F6B2") << QString("Team \U0001F6B2");
        QTest::newRow("CDATA-Ende") << QString("x]]>y") << QString("x]]>y");
    }
    void sonderzeichen()
    {
        QFETCH(QString, name);
        QFETCH(QString, gelesen);
        TLiveDaten d;
        d.Wettbewerbsname = name;
        d.Mannschaften = QStringList{name};
        // Mode "2" with played "1" marks the single team with 1, which the Live check below
        // expects.
        d.Spiele = {spiel(name, name, "1")};
        d.Spiele[0].Spielname = name;
        const QByteArray text = LiveDokument::Erzeugen(d, "2", Zeitpunkt);
        bool ok = false;
        const TKnoten w = LiveXml::Lesen(text, &ok);
        QVERIFY2(ok, text.constData());
        QCOMPARE(w.Kind("Wettbewerbsname")->Text, gelesen);
        // The Live attribute holds the trimmed name; the element texts hold it untrimmed.
        QCOMPARE(liveMarken(w), QStringList{gelesen.trimmed() + "=1"});
        QCOMPARE(w.Kind("Spiele")->Kinder[0].Kind("Mannschaft1")->Text, gelesen);
        QCOMPARE(w.Kind("Spiele")->Kinder[0].Kind("Spielname")->Text, gelesen);
        // UTF-8 bytes, not character references (a tab in an attribute must be one).
        if (!name.contains('\t'))
            QVERIFY(!text.contains("&#"));
        // Only the Umlaute row contains this character; the check proves its raw UTF-8 bytes are
        // in the text.
        if (name.contains(QChar(0xD6)))
            QVERIFY(text.contains("\xc3\x96hringen"));
    }

    // Which team shows which mark.
    void marken_data()
    {
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QStringList>("mannschaften");
        // Each inner list holds team 1, team 2 and the played value of one game, in game order.
        QTest::addColumn<QList<QStringList>>("spiele"); // m1, m2, gespielt
        QTest::addColumn<QStringList>("erwartet");
        // Only mode "2" marks teams, and only with a played value of "1" or "2", which goes to
        // both teams of that game.
        const QStringList drei{"A", "B", "C"};
        QTest::newRow("Modus 2, Marke 1") << "2" << drei << QList<QStringList>{{"A", "B", "1"}}
                                          << QStringList{"A=1", "B=1", "C=0"};
        QTest::newRow("Modus 2, Marke 2") << "2" << drei << QList<QStringList>{{"C", "A", "2"}}
                                          << QStringList{"A=2", "B=0", "C=2"};
        QTest::newRow("Modus 2, J und N markieren nicht")
            << "2" << drei << QList<QStringList>{{"A", "B", "J"}, {"B", "C", "N"}} << QStringList{"A=0", "B=0", "C=0"};
        QTest::newRow("Modus 2, Platz 3 markiert nicht") << "2" << drei << QList<QStringList>{{"A", "B", "3"}}
                                                         << QStringList{"A=0", "B=0", "C=0"};
        QTest::newRow("Modus 1 markiert nie") << "1" << drei << QList<QStringList>{{"A", "B", "1"}, {"C", "A", "2"}}
                                              << QStringList{"A=0", "B=0", "C=0"};
        QTest::newRow("Modus 0 markiert nie") << "0" << drei << QList<QStringList>{{"A", "B", "1"}}
                                              << QStringList{"A=0", "B=0", "C=0"};
        // A team in two games takes the mark of the later one: B is 1 after the first game and 2
        // after the second.
        QTest::newRow("das spätere Spiel gewinnt")
            << "2" << drei << QList<QStringList>{{"A", "B", "1"}, {"B", "C", "2"}} << QStringList{"A=1", "B=2", "C=2"};
        QTest::newRow("das spätere Spiel gewinnt, umgekehrt")
            << "2" << drei << QList<QStringList>{{"B", "C", "2"}, {"A", "B", "1"}} << QStringList{"A=1", "B=1", "C=2"};
        // Names and played value are compared trimmed on both sides: "A  " matches " A", and " 2 "
        // counts as 2.
        QTest::newRow("Blanks auf beiden Seiten")
            << "2" << QStringList{"A  ", " B"} << QList<QStringList>{{" A", "B   ", " 2 "}} << QStringList{"A=2", "B=2"};
        // The match is case-sensitive: "a" is not "A" and stays 0.
        QTest::newRow("Groß- und Kleinschreibung zählt") << "2" << QStringList{"a", "B"}
                                                          << QList<QStringList>{{"A", "B", "1"}} << QStringList{"a=0", "B=1"};
        // Only the listed teams get Live elements; X plays but has none.
        QTest::newRow("nicht aktive Mannschaft erscheint nicht")
            << "2" << QStringList{"A"} << QList<QStringList>{{"A", "X", "1"}} << QStringList{"A=1"};
        // Each duplicate entry gets its own Live element, both with the mark.
        QTest::newRow("gleicher Name zweimal") << "2" << QStringList{"A", "A"} << QList<QStringList>{{"A", "B", "2"}}
                                               << QStringList{"A=2", "A=2"};
    }
    void marken()
    {
        QFETCH(QString, modus);
        QFETCH(QStringList, mannschaften);
        QFETCH(QList<QStringList>, spiele);
        QFETCH(QStringList, erwartet);
        TLiveDaten d;
        d.Mannschaften = mannschaften;
        for (const QStringList& s : spiele)
            d.Spiele << spiel(s[0], s[1], s[2]);
        // The mode string goes straight to Erzeugen; Zeitpunkt has no effect on the marks.
        const TKnoten w = lesen(LiveDokument::Erzeugen(d, modus, Zeitpunkt));
        QCOMPARE(liveMarken(w), erwartet);
        // The played column shows the value as stored (trimmed), in every mode.
        QStringList gespielt;
        for (const TKnoten& s : w.Kind("Spiele")->Kinder)
            gespielt << s.Kind("Gespielt")->Text;
        QStringList stand;
        for (const QStringList& s : spiele)
            stand << s[2].trimmed();
        QCOMPARE(gespielt, stand);
    }

    void datumZeit_data()
    {
        QTest::addColumn<QDateTime>("zeit");
        QTest::addColumn<QString>("text");
        // Format year-month-day, T, hours:minutes:seconds, three-digit milliseconds, then Z;
        // single digits are zero-padded, as 7 ms gives .007.
        QTest::newRow("Mitternacht") << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 0)) << "2027-01-01T00:00:00.000Z";
        QTest::newRow("Millisekunden") << QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3, 7)) << "2026-03-07T09:05:03.007Z";
        QTest::newRow("Abend") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)) << "2026-12-31T23:59:59.999Z";
        // Local time as it stands: no conversion to UTC although it ends with Z.
        QTest::newRow("mit Zeitzone") << QDateTime(QDate(2026, 7, 1), QTime(14, 0), QTimeZone("Europe/Berlin"))
                                      << "2026-07-01T14:00:00.000Z";
    }
    void datumZeit()
    {
        QFETCH(QDateTime, zeit);
        QFETCH(QString, text);
        // DatumZeit is static and needs no document.
        QCOMPARE(LiveDokument::DatumZeit(zeit), text);
    }

    // The local database: name through the discipline join, active teams only, every game
    // in order of reihenfolge, NULL as empty.
    void ausDerDatenbank()
    {
        // A folder with the sample database; its contents fix the names and counts expected below.
        Testhilfe::TestOrdner ordner(Testhilfe::Inhalt::Beispiel);
        QVERIFY(ordner.Ok());
        bool ok = false;
        // Activates two teams, moves game 7 to order 0 with NULL goals and game name so it sorts
        // first, and gives the competition a name with outer blanks and an ampersand.
        const QString aus = Testhilfe::Isql(ordner.Datenbank(),
                                            "update mannschaften set aktiv = '1' where mannschaften_id in ('5', '2');\n"
                                            "update spiele set reihenfolge = 0, tore1 = null, spielname = null "
                                            "where spiel_id = '7';\n"
                                            "update wettbewerb set wettbewerbsname = '  Liga & Co ';\n"
                                            "commit;\n",
                                            &ok);
        QVERIFY2(ok, qPrintable(aus));
        TIBDatabase db("LiveLesen");
        db.DatabaseName = LokaleDatenbankAdresse(Testhilfe::Programmordner(), ordner.Datenbank());
        db.UserName = "sysdba";
        db.Password = LokalesPasswort;
        db.Open();
        // "1" is the competition key; the name comes only for a matching competition, the games
        // and teams do not depend on it.
        TLiveDaten d = LiveDokument::Lesen(db, "1");
        QCOMPARE(d.Wettbewerbsname, QString("  Liga & Co "));
        QStringList namen = d.Mannschaften;
        // Sorted because the order of the active teams is not part of the check.
        namen.sort();
        QCOMPARE(namen, (QStringList{"Ehrenberg", "Großweier"}));
        QCOMPARE(d.Spiele.size(), 10);
        // Game 7, now at order 0, heads the list; its NULL columns come back as empty strings.
        QCOMPARE(d.Spiele[0].Reihenfolge, QString("0"));
        QCOMPARE(d.Spiele[0].Mannschaft1, QString("Ehrenberg"));
        QCOMPARE(d.Spiele[0].Tore1, QString());
        QCOMPARE(d.Spiele[0].Spielname, QString());
        QCOMPARE(d.Spiele[1].Reihenfolge, QString("1"));
        const TLiveSpiel& eins = d.Spiele[1];
        QCOMPARE((QStringList{eins.Mannschaft1, eins.Mannschaft2, eins.Tore1, eins.Tore2, eins.Nichtanwesend1,
                              eins.Nichtanwesend2, eins.Gespielt, eins.Art, eins.Spielname}),
                 (QStringList{"Möhringen 1", "Ehrenberg", "4", "3", "0", "0", "J", "r", "Spiel 1"}));
        // Another competition key: no name, the same teams and games (one competition at a time).
        d = LiveDokument::Lesen(db, "2");
        // No competition matches key "2", so the name is empty while the games stay the same.
        QCOMPARE(d.Wettbewerbsname, QString());
        QCOMPARE(d.Spiele.size(), 10);
        // A competition whose discipline is missing has no name in the document.
        Testhilfe::Isql(ordner.Datenbank(), "update wettbewerb set diszi_id = '999';\ncommit;\n", &ok);
        // The name comes through the discipline join, so an unknown discipline id leaves it empty.
        QCOMPARE(LiveDokument::Lesen(db, "1").Wettbewerbsname, QString());
        db.Close();
    }
};

QTEST_GUILESS_MAIN(TstLiveDokument)
#include "tst_livedokument.moc"
