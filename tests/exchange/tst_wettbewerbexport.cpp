// The writer of the exchange file against a real local database: the whole document of a
// competition with every value rule, the records that are left out, the silent stop
// without a competition, replacing a file, and the round trip through the import.
#include "beschnitten.h"
#include "datenbank.h"
#include "grossturnier.h"
#include "schemapruefung.h"
#include "testhilfe.h"
#include "wettbewerbexport.h"
#include "wettbewerbimport.h"
#include "wettbewerbsdatei.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using Testhilfe::DateiLesen;

// Resolves a file name in the shared test data folder; the expected export and the round-trip
// sources are read through it.
QString datenPfad(const QString& name) { return Testhilfe::Testdaten(name); }
QByteArray schema()
{
    // Read again on each call from the source tree, so every validation checks against the schema
    // file as it currently stands.
    return DateiLesen(Testhilfe::Quellordner() + "/db/tarvelwettbewerb.xsd");
}

// Schema location handed to every Dokument and Schreiben call in these tests.
const QString SchemaOrt = QStringLiteral("https://austausch.example/tarvelwettbewerb.xsd");
// Fixed export time that makes the document in vollstaendig reproducible byte for byte; as
// datumZeit shows, it is written as 2026-12-13T18:04:05.067Z.
const QDateTime Zeit(QDate(2026, 12, 13), QTime(18, 4, 5, 67));

// A competition with every case of the value rules. Key 5 is exported; key 6 is another
// competition whose rows must not appear.
const char* const Bestand[] = {
    "insert into lv (lv_id, name, name_kurz) values ('30', ' Württemberg ', 'WÜ')",
    "insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('20', ' RV Möhringen ', 'M', '30')",
    "insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('21', 'Ohne LV', 'O', '99')",
    "insert into austragungsorte (austragungsorte_id, hallenname, strasse, plz, ort, telnr, vereine_id) "
    "values ('10', ' Halle Nord ', 'Weg 1', '70567', 'Stuttgart', ' 0711 ', '20')",
    "insert into wettbewerb (id, wettbewerbsname, dateinamelive, token, datum, beginn, veranstalter, ausrichter, "
    "ort, diszi_id, art, bemerkungen) values ('5', '  Liga Süd  ', null, ' TOK-1 ', '13.12.2026', '10:00', "
    "'BDR', null, '10', '1', 'Liga', ' Halle ' || ascii_char(1) || 'offen ' || ascii_char(10))",
    "insert into wettbewerb (id, wettbewerbsname, ort, diszi_id, art) values ('6', 'Andere', '10', '1', 'Liga')",
    "insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id) "
    "values ('40', 'Möhr' || ascii_char(1) || 'ingen 1 ', '2', '0', '5', '20')",
    "insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id) "
    "values ('41', 'A & \"B\" <C>', '1', '1', '5', '20')",
    "insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id) "
    "values ('42', 'Ohne LV', '3', '0', '5', '21')",
    "insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id) "
    "values ('43', 'Ohne Verein', '4', '0', '5', '77')",
    "insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id) "
    "values ('44', 'Fremd', '1', '0', '6', '20')",
    "insert into person (person_id, name, vorname, gebdat, splizenz, istsportler, istkampfrichter) "
    "values ('50', ' Kühn ', 'Jörg', '01.02.1990', 'UCI1', '1', '0')",
    "insert into person (person_id, name, vorname, istsportler, istkampfrichter, email) "
    "values ('51', 'Weiß', 'Anna', '0', '1', 'a@b.de')",
    "insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv) values ('60', '40', '50', '1')",
    "insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv) values ('61', '40', '51', '0')",
    "insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv) values ('62', '42', '50', '1')",
    "insert into spiele (spiel_id, wettbewerb_id, reihenfolge, spielname, mannschaft1, mannschaft2, tore1, tore2, "
    "gespielt, art, spieltag, spieltag2, nichtanwesend1, nichtanwesend2) values ('70', '5', 2, ' 2 ', "
    "'Möhringen 1', 'A & \"B\" <C>', ' 3', '*', 'J', 'r', '1', '1', '0', '1')",
    "insert into spiele (spiel_id, wettbewerb_id, reihenfolge, spielname, mannschaft1, mannschaft2, gespielt, art) "
    "values ('71', '5', 1, '1', 'A & \"B\" <C>', 'Ohne LV', 'N', 'e')",
    "insert into spiele (spiel_id, wettbewerb_id, reihenfolge, spielname) values ('72', '6', 1, 'fremd')",
    "insert into wettbewerb_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('5', '51', '1')",
    "insert into wettbewerb_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('5', '51', '999')",
    "insert into wettbewerb_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('5', '888', '1')",
    "insert into spieltage (spieltage_id, wettbewerb_id, spieltag, spieltag2, datum, beginn, austragungsorte_id, "
    "gruppe1, gruppe2, token, verantwortlich) values ('80', '5', ' 1', '1', '13.12.2026', '10:00', '10', 'A', '', "
    "'TOK-1', ' Erna ')",
    "insert into spieltage (spieltage_id, wettbewerb_id, spieltag, spieltag2, austragungsorte_id) "
    "values ('81', '5', '2', '1', '')",
    "insert into spielleiter_spieltage (spielleiter_spieltage_id, spieltage_id, person_id, kommissaer_id) "
    "values ('90', '80', '51', '2')",
    "insert into spielleiter_spieltage (spielleiter_spieltage_id, spieltage_id, person_id, kommissaer_id) "
    "values ('91', '80', '50', '1')",
};

// Each instance owns its own test folder and a connection to the database in it. ordner is
// declared before db, so the folder exists before the constructor body builds the connection
// address from ordner.Datenbank().
class Datenbank {
public:
    explicit Datenbank(Testhilfe::Inhalt inhalt = Testhilfe::Inhalt::Leer) : ordner(inhalt)
    {
        // The connection is configured for the local database first and opened only if the folder
        // was prepared; otherwise it stays closed, and each test stops at its
        // QVERIFY(d.ordner.Ok()) before any SQL runs.
        LokalAnmelden(db, LokaleDatenbankAdresse(Testhilfe::Programmordner(), ordner.Datenbank()));
        if (ordner.Ok())
            db.Open();
    }
    // Runs one statement that returns no rows; the fixture inserts and the delete in
    // zweimalInEineDatei go through here.
    void Sql(const QString& sql)
    {
        TIBQuery q(db, sql);
        q.ExecSQL();
    }
    // The table name is concatenated into the statement, so it must be a bare table name; the
    // count is read back through the alias n.
    int Anzahl(const QString& tabelle)
    {
        TIBQuery q(db, QStringLiteral("select count(*) as n from ") + tabelle);
        q.Open();
        return int(q.Int(QStringLiteral("n")));
    }
    Testhilfe::TestOrdner ordner;
    // Every instance uses the connection name TestExport. Each test holds only one Datenbank at a
    // time, and in rundreise each loop pass destroys its Datenbank before the next one is built.
    TIBDatabase db{QStringLiteral("TestExport")};
};
} // namespace

// Each test case builds its own Datenbank, so no rows carry over from one case to the next.
class TstWettbewerbExport : public QObject {
    Q_OBJECT
private slots:
    // The database server must be running before any Datenbank can open its connection.
    void initTestCase() { Testhilfe::ServerStarten(); }

    // Each row gives an input, what Beschnitten keeps (only the ends change) and what
    // OhneSteuerzeichen keeps (the interior changes too). In every row, the characters removed by
    // OhneSteuerzeichen are ones XML 1.0 does not allow, while tab, CR and LF stay.
    void textregeln_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("getrimmt");
        QTest::addColumn<QString>("ohneSteuerzeichen");
        QTest::newRow("leer") << "" << "" << "";
        QTest::newRow("Blanks") << "  a b  " << "a b" << "  a b  ";
        // Beschnitten strips the blanks and control characters at both ends, tab, CR and LF
        // included. OhneSteuerzeichen drops only \x01 and \x1f, leaving "\t a\r\n".
        QTest::newRow("Steuerzeichen am Rand") << "\x01\t a\r\n\x1f" << "a" << "\t a\r\n";
        // The literal is split after \x0c because "\x0cb" would be read as the single hex escape
        // \x0cb. Interior control characters survive the trim but not OhneSteuerzeichen.
        QTest::newRow("Steuerzeichen innen") << "a\x01\x0b\x0c" "b" << "a\x01\x0b\x0c" "b" << "ab";
        // U+00A0 counts neither as a blank for the trim nor as a control character.
        QTest::newRow("geschuetztes Leerzeichen bleibt") << QString::fromUtf8("\u00a0a\u00a0") << QString::fromUtf8("\u00a0a\u00a0")
                                                         << QString::fromUtf8("\u00a0a\u00a0");
        // The noncharacters U+FFFE and U+FFFF are removed by OhneSteuerzeichen but left by the
        // trim.
        QTest::newRow("Nichtzeichen") << QString(QChar(0xFFFE)) + "x" + QChar(0xFFFF) << QString(QChar(0xFFFE)) + "x" + QChar(0xFFFF)
                                      << "x";
        QTest::newRow("Umlaute") << QString::fromUtf8(" Größe ") << QString::fromUtf8("Größe") << QString::fromUtf8(" Größe ");
    }
    // The same input goes through both functions independently; neither result feeds the other.
    void textregeln()
    {
        QFETCH(QString, wert);
        QFETCH(QString, getrimmt);
        QFETCH(QString, ohneSteuerzeichen);
        QCOMPARE(Beschnitten(wert), getrimmt);
        QCOMPARE(WettbewerbExportText::OhneSteuerzeichen(wert), ohneSteuerzeichen);
    }

    // The format is the date, T, the time with exactly three millisecond digits, then a literal Z.
    // For example, 67 ms becomes .067 and midnight keeps .000.
    void datumZeit_data()
    {
        QTest::addColumn<QDateTime>("zeit");
        QTest::addColumn<QString>("text");
        QTest::newRow("Nachmittag") << QDateTime(QDate(2026, 12, 13), QTime(18, 4, 5, 67)) << "2026-12-13T18:04:05.067Z";
        QTest::newRow("Mitternacht") << QDateTime(QDate(2027, 1, 2), QTime(0, 0, 0, 0)) << "2027-01-02T00:00:00.000Z";
        QTest::newRow("letzte Millisekunde") << QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59, 999))
                                             << "2026-03-09T23:59:59.999Z";
        // Local wall-clock time, not converted to UTC.
        QTest::newRow("Ortszeit") << QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone("Europe/Berlin"))
                                  << "2026-07-01T12:00:00.000Z";
    }
    void datumZeit()
    {
        QFETCH(QDateTime, zeit);
        QFETCH(QString, text);
        QCOMPARE(WettbewerbExportText::DatumZeit(zeit), text);
    }

    // The whole document of a competition with every rule of the writer.
    void vollstaendig()
    {
        Datenbank d;
        QVERIFY(d.ordner.Ok());
        // The statements run in array order; they are UTF-8, so the umlauts and the ascii_char
        // controls reach the database as written.
        for (const char* sql : Bestand)
            d.Sql(QString::fromUtf8(sql));
        // The responsible person is passed with blanks at both ends, so the expected file shows
        // how the writer treats them; an empty optional would mean no document was produced.
        const std::optional<QByteArray> doc =
            TWettbewerbExport(d.db).Dokument(QStringLiteral("5"), QStringLiteral("  Erna K. "), SchemaOrt, Zeit);
        QVERIFY(doc.has_value());
        // The expected document must match exactly, byte for byte, with no normalisation of
        // whitespace or line ends.
        const QByteArray erwartet = DateiLesen(datenPfad("export_erwartet.xml"));
        QVERIFY(!erwartet.isEmpty());
        // On a mismatch the actual bytes are written to export_ist.xml in the system temp folder
        // so they can be diffed against the expected file; the test fails either way.
        if (*doc != erwartet) {
            QFile f(QDir::temp().filePath("export_ist.xml"));
            f.open(QIODevice::WriteOnly);
            f.write(*doc);
            QFAIL(qPrintable("Abweichung, geschrieben nach " + f.fileName()));
        }
        // Besides matching the expected bytes, the document must satisfy the schema; Meldung
        // carries the validator's finding.
        const SchemaPruefung::Befund b = SchemaPruefung::Pruefen(*doc, schema());
        QVERIFY2(b.Gueltig(), qPrintable(b.Meldung));
    }

    void leererWettbewerb()
    {
        Datenbank d;
        QVERIFY(d.ordner.Ok());
        // Competition 7 has no hall, no teams, games, officials or match days, so every container
        // is empty.
        d.Sql("insert into wettbewerb (id, wettbewerbsname, diszi_id, art) values ('7', 'Leer', '2', 'Turnier')");
        // An empty responsible person is accepted and still yields a document.
        const std::optional<QByteArray> doc = TWettbewerbExport(d.db).Dokument("7", "", SchemaOrt, Zeit);
        QVERIFY(doc.has_value());
        // Empty containers are written as self-closing elements rather than left out; the hall
        // check that follows also fixes an indentation of two spaces per level.
        for (const char* behaelter : {"<Mannschaften/>", "<Spiele/>", "<Kommissaere/>", "<Spieltage/>"})
            QVERIFY2(doc->contains(behaelter), behaelter);
        // The competition without a hall: six empty elements.
        QVERIFY(doc->contains("<Austragungsort>\n      <Hallenname/>\n      <Strasse/>\n      <PLZ/>\n      <Ort/>\n"
                              "      <TelNr/>\n      <Verein/>\n    </Austragungsort>"));
        // The schema must accept the empty containers and the empty hall elements.
        QVERIFY(SchemaPruefung::Pruefen(*doc, schema()).Gueltig());
    }

    // The officials of a match day are ordered by their kind, then by full name; neither
    // the order of entry nor the surname alone decides.
    void offizielleDesSpieltags()
    {
        Datenbank d;
        QVERIFY(d.ordner.Ok());
        d.Sql("insert into wettbewerb (id, wettbewerbsname, diszi_id, art) values ('7', 'Liga', '1', 'Liga')");
        // All five officials are attached to this single match day 80.
        d.Sql("insert into spieltage (spieltage_id, wettbewerb_id, spieltag, spieltag2) values ('80', '7', '1', '1')");
        // kinds: 1 Kommissär, 2 Schiedsrichter, 3 Zeitnehmer
        const QList<QStringList> offizielle{{"Adler", "Eva", "3"}, {"Berg", "Zoe", "2"}, {"Zander", "Jan", "1"},
                                            {"Berg", "Anna", "2"}, {"Albers", "Tim", "2"}};
        // n numbers the inserts: persons 101 to 105 and official rows 201 to 205, so the entry
        // order is Adler, Berg Zoe, Zander, Berg Anna, Albers.
        int n = 0;
        for (const QStringList& o : offizielle) {
            ++n;
            // .arg(100 + n) fills %1; the two-argument .arg then fills %2 and %3 with surname and
            // first name.
            d.Sql(QStringLiteral("insert into person (person_id, name, vorname) values ('%1', '%2', '%3')")
                      .arg(100 + n).arg(o[0], o[1]));
            d.Sql(QStringLiteral("insert into spielleiter_spieltage (spielleiter_spieltage_id, spieltage_id, person_id, "
                                 "kommissaer_id) values ('%1', '80', '%2', '%3')")
                      .arg(200 + n).arg(100 + n).arg(o[2]));
        }
        const std::optional<QByteArray> doc = TWettbewerbExport(d.db).Dokument("7", "", SchemaOrt, Zeit);
        QVERIFY(doc.has_value());
        // Only the text from <Spieltage> on is searched, so any officials written earlier in the
        // document cannot enter the sequence.
        const QByteArray spieltag = doc->mid(doc->indexOf("<Spieltage>"));
        // Captures surname, first name and the kind exactly as the export writes them.
        static const QRegularExpression satz(QStringLiteral("<Nachname>([^<]*)</Nachname>\\s*<Vorname>([^<]*)</Vorname>"
                                                            "\\s*<Eingesetzt>([^<]*)</Eingesetzt>"));
        QStringList reihe;
        for (auto it = satz.globalMatch(QString::fromUtf8(spieltag)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            reihe << m.captured(1) + ", " + m.captured(2) + " (" + m.captured(3) + ")";
        }
        // Kind 1 comes first even though Zander was entered third. Kind 2 follows sorted by
        // surname, then first name, so Berg Anna precedes Berg Zoe although she was entered later.
        // Adler comes last despite the first surname, because her kind is 3.
        QCOMPARE(reihe, QStringList({QString::fromUtf8("Zander, Jan (Kommissär)"), "Albers, Tim (Schiedsrichter)",
                                     "Berg, Anna (Schiedsrichter)", "Berg, Zoe (Schiedsrichter)",
                                     "Adler, Eva (Zeitnehmer)"}));
    }

    // Without a competition row (or without its class) nothing is written and a file of
    // that name stays as it was.
    void ohneWettbewerb_data()
    {
        // Key 8 has no row; key 9 has a row whose diszi_id 555 the test expects to find no class
        // for; the empty key matches nothing.
        QTest::addColumn<QString>("schluessel");
        QTest::newRow("kein Wettbewerb") << "8";
        QTest::newRow("Klasse fehlt") << "9";
        QTest::newRow("leerer Schluessel") << "";
    }
    void ohneWettbewerb()
    {
        QFETCH(QString, schluessel);
        Datenbank d;
        QVERIFY(d.ordner.Ok());
        d.Sql("insert into wettbewerb (id, wettbewerbsname, diszi_id, art) values ('9', 'Ohne Klasse', '555', 'Liga')");
        const QString datei = d.ordner.Pfad() + "alt.xml";
        {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alter Inhalt");
        }
        // An existing file is tried first: it must keep its old bytes, with nothing truncated.
        QVERIFY(!TWettbewerbExport(d.db).Schreiben(datei, schluessel, "x", SchemaOrt));
        QCOMPARE(DateiLesen(datei), QByteArray("alter Inhalt"));
        // A new name is tried second: no file may be created, not even an empty one.
        QVERIFY(!TWettbewerbExport(d.db).Schreiben(d.ordner.Pfad() + "neu.xml", schluessel, "x", SchemaOrt));
        QVERIFY(!QFile::exists(d.ordner.Pfad() + "neu.xml"));
    }

    // Two exports to one name leave only the second file, whole.
    void zweimalInEineDatei()
    {
        Datenbank d;
        QVERIFY(d.ordner.Ok());
        for (const char* sql : Bestand)
            d.Sql(QString::fromUtf8(sql));
        const QString datei = d.ordner.Pfad() + "export.xml";
        // The first export uses a long responsible name and includes all games, so its file is
        // larger than the second.
        QVERIFY(TWettbewerbExport(d.db).Schreiben(datei, "5", "Erster Verantwortlicher mit langem Namen", SchemaOrt));
        const QByteArray erste = DateiLesen(datei);
        // Removing the games shrinks the second document further. If the second write only
        // overwrote the start of the old file, the size check and the closing-tag check would
        // fail.
        d.Sql("delete from spiele");
        QVERIFY(TWettbewerbExport(d.db).Schreiben(datei, "5", "Zweiter", SchemaOrt));
        const QByteArray zweite = DateiLesen(datei);
        QVERIFY(zweite.size() < erste.size());
        QVERIFY(zweite.contains("<Verantwortlicher>Zweiter</Verantwortlicher>"));
        QVERIFY(zweite.contains("<Spiele/>"));
        QVERIFY(zweite.endsWith("</TarvelWettbewerb>\n"));
        // Only export.xml may match the pattern, so no side file with a suffix on that name is
        // left in the folder.
        QCOMPARE(QDir(d.ordner.Pfad()).entryList({"export.xml*"}, QDir::Files), QStringList{"export.xml"});
    }

    // Import the tournament, export it, import the export into a fresh database, export
    // again: the two exports are equal apart from DatumZeit, and both are valid.
    void rundreise_data()
    {
        // An empty file name selects the large tournament built in memory by Grossturnier::Datei.
        QTest::addColumn<QString>("datei");
        QTest::newRow("Liga-Spieltag") << "spieltag_liga.xml";
        QTest::newRow("Turnier") << "turnier_12.xml";
        QTest::newRow("grosses Turnier") << QString();
    }
    void rundreise()
    {
        QFETCH(QString, datei);
        // zwischen holds the large source and each intermediate export, and it lives through both
        // loop passes.
        QTemporaryDir zwischen;
        QString quelle = datenPfad(datei);
        if (datei.isEmpty()) {
            quelle = zwischen.filePath("gross.xml");
            QFile f(quelle);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Grossturnier::Datei());
        }
        QVERIFY2(QFile::exists(quelle), qPrintable(quelle));
        // Two passes: the first imports the source, the second imports the first pass's export,
        // each into a fresh Datenbank.
        QByteArray exporte[2];
        for (QByteArray& ergebnis : exporte) {
            Datenbank d;
            QVERIFY(d.ordner.Ok());
            // The competition is imported under the name Rundreise in both passes.
            const TImportErgebnis imp = TWettbewerbImport(d.db).Importieren(quelle, QStringLiteral("Rundreise"));
            QVERIFY2(imp.Ok(), qPrintable(imp.Meldung));
            const std::optional<QByteArray> doc =
                TWettbewerbExport(d.db).Dokument(imp.WettbewerbId, "Verantwortlich", SchemaOrt);
            QVERIFY(doc.has_value());
            const SchemaPruefung::Befund b = SchemaPruefung::Pruefen(*doc, schema());
            QVERIFY2(b.Gueltig(), qPrintable(b.Meldung));
            ergebnis = *doc;
            // From now on the source is the export, so the second pass reads what the first one
            // wrote.
            quelle = zwischen.filePath("export.xml");
            if (datei.isEmpty()) {
                // For the large tournament the counts pin down its size: 64 teams with six riders
                // each (384 Sportler), 300 games and 20 Tag elements.
                QCOMPARE(doc->count("<Mannschaft>"), 64);
                QCOMPARE(doc->count("<Sportler>"), 64 * 6);
                QCOMPARE(doc->count("<Spiel>"), 300);
                QCOMPARE(doc->count("<Tag>"), 20);
            }
            // The export is written only after every check has passed, because a failed QVERIFY
            // returns from the function.
            QFile f(quelle);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(*doc);
        }
        // Replacing every DatumZeit element with an empty one leaves only real data differences:
        // any data the import or export loses or changes fails the comparison.
        static const QRegularExpression zeit(QStringLiteral("<DatumZeit>[^<]*</DatumZeit>"));
        const QString a = QString::fromUtf8(exporte[0]).replace(zeit, "<DatumZeit/>");
        const QString b = QString::fromUtf8(exporte[1]).replace(zeit, "<DatumZeit/>");
        QCOMPARE(b, a);
        // The competition is stored under the caller's name, not the file's.
        QVERIFY(a.contains("<Wettbewerbsname>Rundreise</Wettbewerbsname>"));
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TstWettbewerbExport)
#include "tst_wettbewerbexport.moc"
