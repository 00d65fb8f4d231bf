// The competition import against a real database: the fixtures' values as stored, the
// lookups' edge cases, and bad files that must leave the database exactly as it was.
#include "datenbank.h"
#include "testhilfe.h"
#include "wettbewerbimport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlField>
#include <QtTest>

namespace {
using Testhilfe::Testdaten;

// Loads a fixture from the test data folder into memory so it can be passed through importieren as
// bytes.
QByteArray lesen(const QString& name) { return Testhilfe::DateiLesen(Testdaten(name)); }

// A small exchange file: the competition's data (class "Elite Männer", hall "Halle A" of
// club "RV A") and the given containers.
QByteArray dokument(const QString& innen, const QString& art = "Liga", const QString& halle = {})
{
    // An empty halle gives the default hall "Halle A" of club "RV A", including a phone number; a
    // non-empty one replaces the whole content of Austragungsort.
    const QString ort = halle.isEmpty() ? QStringLiteral("<Hallenname>Halle A</Hallenname><Strasse>Weg 1</Strasse>"
                                                         "<PLZ>12345</PLZ><Ort>Adorf</Ort><TelNr>0711 1</TelNr>"
                                                         "<Verein>RV A</Verein>")
                                        : halle;
    // Every randfaelle row imports successfully with DatumZeit "x", so that value is not checked.
    // The multi-argument arg fills %1 to %3 in a single pass, so a percent sign inside a value is
    // not taken as a placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarvelWettbewerb>"
                          "<Hauptversion>9</Hauptversion><Nebenversion>9</Nebenversion><DatumZeit>x</DatumZeit>"
                          "<Wettbewerbsdaten><Wettbewerbsname>Name in der Datei</Wettbewerbsname>"
                          "<DateinameLive>live.xml</DateinameLive><Code>C0DE</Code>"
                          "<Datum>01.02.2027</Datum><Bemerkungen>Bem</Bemerkungen>"
                          "<Verantwortlicher>Ver</Verantwortlicher><Spielklasse>Elite Männer</Spielklasse><Art>%1</Art>"
                          "<Austragungsort>%2</Austragungsort></Wettbewerbsdaten>%3</TarvelWettbewerb>\n")
        .arg(art, ort, innen)
        .toUtf8();
}

QString mannschaft(const QString& name, const QString& verein, const QString& sportler = {})
{
    // Every team gets the same LV, Gesetzt 1 and Ausserkonkurrenz 0; optional Sportler XML goes
    // inside the team after Spielt.
    return QStringLiteral("<Mannschaft><Mannschaftsname>%1</Mannschaftsname><Verein>%2</Verein>"
                          "<LV>Bayerischer Radsportverband</LV><Gesetzt>1</Gesetzt><Ausserkonkurrenz>0</Ausserkonkurrenz>"
                          "<Spielt>1</Spielt>%3</Mannschaft>")
        .arg(name, verein, sportler);
}

QString sportler(const QString& name, const QString& vorname, const QString& mehr = {})
{
    // mehr appends further person elements after the two names.
    return QStringLiteral("<Sportler><Nachname>%1</Nachname><Vorname>%2</Vorname>%3</Sportler>").arg(name, vorname, mehr);
}

QString kommissaer(const QString& name, const QString& rolle)
{
    // The first name is always V, and the role text goes into Eingesetzt; the Rollen row shows it
    // is matched exactly.
    return QStringLiteral("<Kommissaer><Nachname>%1</Nachname><Vorname>V</Vorname><Eingesetzt>%2</Eingesetzt>"
                          "</Kommissaer>")
        .arg(name, rolle);
}

QString halle(const QString& name, const QString& verein, const QString& strasse = "Weg 1")
{
    // The template uses %3 for the street before %2 for the club. The multi-argument arg assigns
    // by placeholder number, so %1 is the name, %2 the club and %3 the street. No TelNr is
    // written.
    return QStringLiteral("<Austragungsort><Hallenname>%1</Hallenname><Strasse>%3</Strasse><PLZ>12345</PLZ>"
                          "<Ort>Adorf</Ort><Verein>%2</Verein></Austragungsort>")
        .arg(name, verein, strasse);
}

QString spieltag(const QString& tag, const QString& datum, const QString& ort, const QString& mehr = {})
{
    // Ort is always 1. The hall XML goes between Datum and Beginn, and mehr, such as a Kommissaer,
    // goes after Beginn.
    return QStringLiteral("<Spieltag><Tag>%1</Tag><Ort>1</Ort><Datum>%2</Datum>%3<Beginn>10:00</Beginn>%4</Spieltag>")
        .arg(tag, datum, ort, mehr);
}

// Teams A (club RV A) and B (club RV B), which the game rows name as Mannschaft1 and Mannschaft2.
const QString zweiMannschaften = "<Mannschaften>" + mannschaft("A", "RV A") + mannschaft("B", "RV B") + "</Mannschaften>";

// Every table a match day or the master data can touch.
const QStringList tabellen{"wettbewerb", "disziplin", "spieltage", "austragungsorte", "vereine", "lv",
                           "mannschaften", "mannschaft_person", "person", "kommissaer", "wettbewerb_spielleiter",
                           "spielleiter_spieltage", "tarvelspiel_spielleiter", "spiele", "tarvelspiel"};
} // namespace

// One database serves the whole run, opened in initTestCase. init empties the competition tables
// before each test, so no case sees another's rows. disziplin, lv and kommissaer are never
// emptied, so the classes, associations and kinds of official stay as created.
class TstWettbewerbImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void ligaSpieltag();
    void turnier();
    void randfaelle_data();
    void randfaelle();
    void abgewiesen_data();
    void abgewiesen();
    void serverfehlerMittendrin();
    void einmal_data();
    void einmal();

private:
    QString abfrage(const QString& sql);
    void ausfuehren(const QString& sql);
    QString stand();
    TImportErgebnis importieren(const QByteArray& xml, const QString& name = "Testwettbewerb");

    // Members are destroyed in reverse order, so m_tmp and m_db go before m_ordner, and the
    // connection is gone before its folder is removed.
    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    std::unique_ptr<TIBDatabase> m_db;
    // Holds import.xml and muell.xml for the whole run.
    QTemporaryDir m_tmp;
};

void TstWettbewerbImport::initTestCase()
{
    // Unlike the export test, this connects by setting the address, user sysdba and
    // LokalesPasswort directly.
    m_ordner = std::make_unique<Testhilfe::TestOrdner>(Testhilfe::Inhalt::Leer);
    QVERIFY(m_ordner->Ok());
    m_db = std::make_unique<TIBDatabase>("Import");
    m_db->DatabaseName = LokaleDatenbankAdresse(Testhilfe::Programmordner(), m_ordner->Datenbank());
    m_db->UserName = "sysdba";
    m_db->Password = LokalesPasswort;
    m_db->Open();
}

// QtTest calls this before every test function and every data row. The listed tables are emptied,
// but the master tables disziplin, lv and kommissaer are not.
void TstWettbewerbImport::init()
{
    for (const char* t : {"wettbewerb_spielleiter", "tarvelspiel_spielleiter", "spiele", "spieltage", "mannschaften",
                          "wettbewerb", "spielleiter_spieltage", "vereine", "tarvelspiel", "mannschaft_person",
                          "person", "austragungsorte"})
        ausfuehren(QStringLiteral("delete from ") + t);
}

// Rows of a select: columns joined by '|', rows by ';', NULL as "NULL".
QString TstWettbewerbImport::abfrage(const QString& sql)
{
    TIBQuery q(*m_db, sql);
    q.Open();
    QStringList zeilen;
    for (const QSqlRecord& r : q.Zeilen()) {
        QStringList spalten;
        for (int i = 0; i < r.count(); ++i)
            spalten << (r.value(i).isNull() ? QStringLiteral("NULL") : r.value(i).toString());
        zeilen << spalten.join('|');
    }
    return zeilen.join(';');
}

void TstWettbewerbImport::ausfuehren(const QString& sql)
{
    TIBQuery q(*m_db, sql);
    q.ExecSQL();
}

// Row counts of every table and a digest of all their contents.
QString TstWettbewerbImport::stand()
{
    QStringList teile;
    for (const QString& t : tabellen) {
        // Each table's rows are sorted before hashing, so the digest does not depend on the order
        // the server returns them; only the first 8 hex digits of the SHA-1 are kept.
        QCryptographicHash h(QCryptographicHash::Sha1);
        TIBQuery q(*m_db, "select * from " + t);
        q.Open();
        QStringList zeilen;
        for (const QSqlRecord& r : q.Zeilen()) {
            QString z;
            for (int i = 0; i < r.count(); ++i)
                z += (r.value(i).isNull() ? QStringLiteral("\x01") : r.value(i).toString()) + QChar(0x02);
            zeilen << z;
        }
        zeilen.sort();
        h.addData(zeilen.join('\n').toUtf8());
        // Each part reads table=count:digest, and the parts are joined by blanks, so two snapshots
        // are equal only if every table has the same count and contents.
        teile << QStringLiteral("%1=%2:%3").arg(t).arg(q.RecordCount()).arg(QString::fromLatin1(h.result().toHex().left(8)));
    }
    return teile.join(' ');
}

TImportErgebnis TstWettbewerbImport::importieren(const QByteArray& xml, const QString& name)
{
    // Every call overwrites the same import.xml, truncating it first. The default name
    // Testwettbewerb is the one the "ignorierte Elemente" row expects as the stored name.
    const QString pfad = m_tmp.path() + "/import.xml";
    QFile f(pfad);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(xml);
    f.close();
    return TWettbewerbImport(*m_db).Importieren(pfad, name);
}

void TstWettbewerbImport::ligaSpieltag()
{
    // The league fixture is imported under the caller's name "2. BL Süd 3", and the stored rows
    // are then checked table by table.
    const TImportErgebnis e = TWettbewerbImport(*m_db).Importieren(Testdaten("spieltag_liga.xml"), "2. BL Süd 3");
    QVERIFY2(e.Ok(), qPrintable(e.Meldung));
    QCOMPARE(e.Meldung, QStringLiteral("Spieltag wurde erfolgreich importiert !"));
    QCOMPARE(e.Art, QStringLiteral("Liga"));
    // The competition id is put into the filters, so only this import's rows are counted.
    const QString w = e.WettbewerbId;

    // Each pair is a query and its expected abfrage text. spielsystem_id and ligasystem_id are
    // empty strings, not NULL, while the hall's phone and the games' nichtanwesend1 are NULL.
    // downloadzeitpunkt must lie within the last ten minutes. The count of 10 shows that every
    // game's ids and names point to the same team.
    const QList<QPair<QString, QString>> erwartet{
        {"select wettbewerbsname, datum, beginn, veranstalter, ausrichter, verletzungszeit, pausenzeit, spielzeit, "
         "art, aktuell, live, spielsystem_id, ligasystem_id from wettbewerb",
         "2. BL Süd 3|13.12.2026|10:00|Bund Deutscher Radfahrer e.V.|RV Möhringen|2|1|7|Liga|0|1||"},
        {"select d.text from wettbewerb w join disziplin d on d.diszi_id = w.diszi_id", "Elite Männer"},
        {"select a.hallenname, a.strasse, a.plz, a.ort, a.telnr, v.vereinsname, v.anzeigename, v.lv_id "
         "from wettbewerb w join austragungsorte a on a.austragungsorte_id = w.ort "
         "join vereine v on v.vereine_id = a.vereine_id",
         "Körschtalhalle|Filderbahnstraße 12|70567|Stuttgart-Möhringen|NULL|RV Möhringen|RV Möhringen|1"},
        {"select count(*) from wettbewerb where downloadzeitpunkt > dateadd(-10 minute to current_timestamp)", "1"},
        {"select m.name, m.gesetzt, m.ausserkonkurrenz, v.vereinsname, v.lv_id from mannschaften m "
         "join vereine v on v.vereine_id = m.vereine_id where m.wettbewerb_id = '" + w + "' order by m.gesetzt",
         "Möhringen 1|1|0|RV Möhringen|1;Ehrenberg|2|0|RSV Ehrenberg 1904|1;Öhringen 2|3|0|RKV Öhringen|1;"
         "Lützelbach|4|0|RSG Lützelbach|1;Großweier|5|0|RMV Großweier|1"},
        {"select count(*) from vereine", "5"},
        {"select p.name, p.vorname, p.gebdat, p.plz, p.lkz, p.ort, p.splizenz, p.istsportler, p.istkampfrichter, "
         "p.disziplin_id, mp.stamm, mp.aktiv, m.name, v.vereinsname from mannschaft_person mp "
         "join person p on p.person_id = mp.person_id join mannschaften m on m.mannschaften_id = mp.mannschaft_id "
         "join vereine v on v.vereine_id = p.vereine_id where p.name = 'Bäuerle'",
         "Bäuerle|Niklas|25.12.1999|64750|D|Lützelbach|10051230887|1|0||ja|ja|Lützelbach|RSG Lützelbach"},
        {"select count(*) from mannschaft_person", "10"},
        {"select reihenfolge, spielname, mannschaft1, anzeige1, mannschaft2, anzeige2, tore1, tore2, gespielt, art, "
         "spieltag, spieltag2, nichtanwesend1 from spiele order by reihenfolge rows 2",
         "1|Spiel 1|Möhringen 1|Möhringen 1|Ehrenberg|Ehrenberg|||N|r|3|1|NULL;"
         "2|Spiel 2|Öhringen 2|Öhringen 2|Lützelbach|Lützelbach|||N|r|3|1|NULL"},
        {"select count(*) from spiele s join mannschaften m1 on m1.mannschaften_id = s.mannschaft1_id "
         "and m1.name = s.mannschaft1 join mannschaften m2 on m2.mannschaften_id = s.mannschaft2_id "
         "and m2.name = s.mannschaft2 where s.wettbewerb_id = '" + w + "'",
         "10"},
        {"select p.name, p.vorname, p.istkampfrichter, p.istsportler, k.typ from wettbewerb_spielleiter l "
         "join person p on p.person_id = l.person_id join kommissaer k on k.kommissaer_id = l.kommissaer_id "
         "where l.wettbewerb_id = '" + w + "'",
         "Strähle|Jörg|1|0|Staffelleiter"},
        {"select s.spieltag, s.spieltag2, s.datum, s.beginn, s.token, s.verantwortlich, a.hallenname "
         "from spieltage s join austragungsorte a on a.austragungsorte_id = s.austragungsorte_id",
         "3|1|13.12.2026|10:00|BLS-2026-03|Sabine Würthner|Körschtalhalle"},
        {"select count(*) from austragungsorte", "1"},
        {"select p.name, k.typ from spielleiter_spieltage l join person p on p.person_id = l.person_id "
         "join kommissaer k on k.kommissaer_id = l.kommissaer_id order by p.name",
         "Dörr|Schiedsrichter;Kößler|Schiedsrichter;Maier-Lüdtke|Schiedsrichter"},
        // A league: the match day's officials are the ones on site.
        {"select p.name, t.kommissaer_id from tarvelspiel_spielleiter t join person p on p.person_id = t.person_id "
         "where t.wettbewerb_id = '" + w + "' order by p.name",
         "Dörr|2;Kößler|2;Maier-Lüdtke|2"},
    };
    // QCOMPARE returns at the first mismatch, so later queries are not run after a failure.
    for (const auto& [sql, wert] : erwartet)
        QCOMPARE(abfrage(sql), wert);
}

void TstWettbewerbImport::turnier()
{
    const TImportErgebnis e = TWettbewerbImport(*m_db).Importieren(Testdaten("turnier_12.xml"), "DM U19 Frauen");
    QVERIFY2(e.Ok(), qPrintable(e.Meldung));
    QCOMPARE(e.Meldung, QStringLiteral("Turnier wurde erfolgreich importiert !"));
    // No game uses team id -1, which "unknown team" in randfaelle shows is stored for a team not
    // in the file. 24 riders plus the 4 officials give the 28 persons. The officials go to
    // wettbewerb_spielleiter, none to spielleiter_spieltage, and the one match day carries groups
    // A and B.
    const QList<QPair<QString, QString>> erwartet{
        {"select count(*), min(art) from wettbewerb", "1|Turnier"},
        {"select count(*) from mannschaften", "12"},
        {"select count(*) from person", "28"},
        {"select count(*) from mannschaft_person", "24"},
        {"select count(*) from spiele where mannschaft1_id = '-1' or mannschaft2_id = '-1'", "0"},
        {"select count(*) from spiele s join mannschaften m1 on m1.mannschaften_id = s.mannschaft1_id "
         "and m1.name = s.mannschaft1 join mannschaften m2 on m2.mannschaften_id = s.mannschaft2_id "
         "and m2.name = s.mannschaft2",
         "30"},
        {"select reihenfolge, spielname, spieltag2 from spiele where reihenfolge in (1, 2, 30) order by reihenfolge",
         "1|Gruppe A - Spiel 1|1;2|Gruppe B - Spiel 1|2;30|Gruppe B - Spiel 15|2"},
        // A tournament: the competition's officials are the ones on site.
        {"select p.name, p.vorname, k.typ from tarvelspiel_spielleiter t join person p on p.person_id = t.person_id "
         "join kommissaer k on k.kommissaer_id = t.kommissaer_id order by p.name",
         "Größle|Hans-Jürgen|Kommissär;Lüders|Björn|Zeitnehmer;Tränkle|Özgür|Schiedsrichter;"
         "Weißenbäck|Ulrike|Schiedsrichter"},
        {"select count(*) from wettbewerb_spielleiter", "4"},
        {"select count(*) from spielleiter_spieltage", "0"},
        {"select gruppe1, gruppe2, bemerkungen from spieltage", "A|B|Hallenöffnung 8:00 Uhr"},
    };
    for (const auto& [sql, wert] : erwartet)
        QCOMPARE(abfrage(sql), wert);
}

void TstWettbewerbImport::randfaelle_data()
{
    // Each row gives the statements run before the import (split on ';'), the file, a query and
    // its expected abfrage text.
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("erwartet");

    // %1 is the order, %2 the second team, and %3 extra elements inside the game.
    const QString spiel = "<Spiele><Spiel><Spielname>S1</Spielname><Reihenfolge>%1</Reihenfolge>"
                          "<Mannschaft1>A</Mannschaft1><Mannschaft2>%2</Mannschaft2>%3</Spiel></Spiele>";
    // An empty Spieltag and Spielort store 1|1, the same as missing ones; given values are stored
    // as they are.
    QTest::newRow("leerer Spieltag und Spielort")
        << "" << dokument(zweiMannschaften + spiel.arg("1", "B", "<Spieltag></Spieltag><Spielort></Spielort>"))
        << "select spieltag, spieltag2 from spiele" << "1|1";
    QTest::newRow("fehlender Spieltag und Spielort")
        << "" << dokument(zweiMannschaften + spiel.arg("1", "B", "")) << "select spieltag, spieltag2 from spiele"
        << "1|1";
    QTest::newRow("Spieltag und Spielort gesetzt")
        << "" << dokument(zweiMannschaften + spiel.arg("1", "B", "<Spieltag>4</Spieltag><Spielort>2</Spielort>"))
        << "select spieltag, spieltag2 from spiele" << "4|2";
    // A team that is not in the file is stored by name, with the same display name and team id -1,
    // while the first team still resolves to A.
    QTest::newRow("unbekannte Mannschaft")
        << "" << dokument(zweiMannschaften + spiel.arg("1", "Gastmannschaft X", ""))
        << "select s.mannschaft2, s.anzeige2, s.mannschaft2_id, m.name from spiele s "
           "join mannschaften m on m.mannschaften_id = s.mannschaft1_id"
        << "Gastmannschaft X|Gastmannschaft X|-1|A";
    // Missing Tore, Gespielt and Art are stored as empty strings, not NULL.
    QTest::newRow("fehlende Elemente lesen leer")
        << "" << dokument(zweiMannschaften + spiel.arg("1", "B", ""))
        << "select tore1, tore2, gespielt, art from spiele" << "|||";
    {
        // Only a value makes a team hors concours; an empty element is what the export
        // writes for a ranked team.
        QString mannschaften = "<Mannschaften>";
        // M0 stays 0. M1 (empty), M2 (only a blank) and M3 (no element) all give NULL. M4 and M5
        // keep their text, including the leading blank of " 1".
        const QStringList werte{"<Ausserkonkurrenz>0</Ausserkonkurrenz>", "<Ausserkonkurrenz></Ausserkonkurrenz>",
                                "<Ausserkonkurrenz> </Ausserkonkurrenz>", "", "<Ausserkonkurrenz>1</Ausserkonkurrenz>",
                                "<Ausserkonkurrenz> 1</Ausserkonkurrenz>"};
        // The first .arg(i) fills both %1, name and Gesetzt, so the names M0 to M5 sort in the
        // same order as werte.
        for (int i = 0; i < werte.size(); ++i)
            mannschaften += QStringLiteral("<Mannschaft><Mannschaftsname>M%1</Mannschaftsname><Verein>RV A</Verein>"
                                           "<Gesetzt>%1</Gesetzt>%2</Mannschaft>")
                                .arg(i)
                                .arg(werte[i]);
        QTest::newRow("Ausserkonkurrenz nur mit Wert")
            << "" << dokument(mannschaften + "</Mannschaften>")
            << "select name, ausserkonkurrenz from mannschaften order by name"
            << "M0|0;M1|NULL;M2|NULL;M3|NULL;M4|1;M5| 1";
    }
    // " 7 " is trimmed before conversion and stored as 7.
    QTest::newRow("Reihenfolge mit Leerzeichen")
        << "" << dokument(zweiMannschaften + spiel.arg(" 7 ", "B", "")) << "select reihenfolge from spiele" << "7";
    // Both ends of the 32-bit range are stored unchanged; the rows in abgewiesen refuse values one
    // beyond them.
    QTest::newRow("Reihenfolge an den Grenzen der Spalte")
        << "" << dokument(zweiMannschaften + "<Spiele><Spiel><Reihenfolge>2147483647</Reihenfolge></Spiel>"
                          "<Spiel><Reihenfolge>-2147483648</Reihenfolge></Spiel></Spiele>")
        << "select reihenfolge from spiele order by reihenfolge" << "-2147483648;2147483647";
    // An empty order is stored as NULL, whereas text that is not a number is refused in
    // abgewiesen.
    QTest::newRow("Reihenfolge leer")
        << "" << dokument(zweiMannschaften + spiel.arg("", "B", "")) << "select reihenfolge from spiele" << "NULL";
    // Nichtanwesend, the hall's TelNr, the code, the live file name and the remarks are not
    // stored, and the name is the caller's. The comma joins give one row only because each table
    // holds one matching row here.
    QTest::newRow("ignorierte Elemente")
        << "" << dokument(zweiMannschaften + spiel.arg("1", "B", "<Nichtanwesend1>1</Nichtanwesend1>"
                                                                 "<Nichtanwesend2>1</Nichtanwesend2>"))
        << "select s.nichtanwesend1, s.nichtanwesend2, a.telnr, w.wettbewerbsname, w.token, w.dateinamelive, "
           "w.bemerkungen, v.lv_id from spiele s, austragungsorte a, wettbewerb w, mannschaften m "
           "join vereine v on v.vereine_id = m.vereine_id where m.name = 'A'"
        << "NULL|NULL|NULL|Testwettbewerb|NULL|NULL|NULL|1";

    // The stored Müller Lukas is found by name and first name. He keeps his birth date, NULL Ort,
    // club 77 and licence ALT despite the file's values, and is still linked once to the team.
    QTest::newRow("gespeicherte Person behaelt ihre Werte")
        << "insert into person (name, vorname, gebdat, ort, vereine_id, istsportler, splizenz) "
           "values ('Müller', 'Lukas', '14.03.1996', NULL, '77', '1', 'ALT')"
        << dokument("<Mannschaften>" +
                    mannschaft("A", "RV A",
                               sportler("Müller", "Lukas",
                                        "<Gebdat>01.01.2000</Gebdat><Ort>Berlin</Ort><UCI-Id>NEU</UCI-Id>")) +
                    "</Mannschaften>")
        << "select count(*), min(p.gebdat), min(p.ort), min(p.vereine_id), min(p.splizenz), "
           "(select count(*) from mannschaft_person mp where mp.person_id = min(p.person_id)) "
           "from person p where p.name = 'Müller'"
        << "1|14.03.1996|NULL|77|ALT|1";
    // The first name is compared with case, so "lukas" creates a second person.
    QTest::newRow("Vorname in anderer Schreibweise ist neue Person")
        << "insert into person (name, vorname) values ('Müller', 'Lukas')"
        << dokument("<Mannschaften>" + mannschaft("A", "RV A", sportler("Müller", "lukas")) + "</Mannschaften>")
        << "select count(*) from person where name = 'Müller'" << "2";
    // Every listed element lands in its column, UCI-Id in splizenz. disziplin_id stays empty, and
    // the person's club is the team's club RV B.
    QTest::newRow("neue Person aus der Datei")
        << ""
        << dokument("<Mannschaften>" +
                    mannschaft("A", "RV B",
                               sportler("Groß", "Anna",
                                        "<Gebdat>02.03.2004</Gebdat><Strasse>Hauptstraße 1</Strasse><PLZ>74613</PLZ>"
                                        "<LKZ>D</LKZ><Ort>Öhringen</Ort><Telefon>1</Telefon><Fax>2</Fax><Mobil>3</Mobil>"
                                        "<EMail>a@b.de</EMail><KRLizenz>K7</KRLizenz><UCI-Id>U9</UCI-Id>"
                                        "<IstKampfrichter>1</IstKampfrichter><IstSportler>1</IstSportler>"
                                        "<Art>Spielerin</Art><IstVereinsAdresse>0</IstVereinsAdresse>"
                                        "<IstStaffelleiter>0</IstStaffelleiter><BDRLizenz>B5</BDRLizenz>")) +
                    "</Mannschaften>")
        << "select p.gebdat, p.strasse, p.plz, p.lkz, p.ort, p.telefon, p.fax, p.mobil, p.email, p.krlizenz, "
           "p.splizenz, p.istkampfrichter, p.istsportler, p.art, p.istvereinsadresse, p.iststaffelleiter, "
           "p.bdrlizenz, p.disziplin_id, v.vereinsname from person p join vereine v on v.vereine_id = p.vereine_id"
        << "02.03.2004|Hauptstraße 1|74613|D|Öhringen|1|2|3|a@b.de|K7|U9|1|1|Spielerin|0|0|B5||RV B";
    // The same name and first name in two teams give one person with two links.
    QTest::newRow("eine Person in zwei Mannschaften")
        << ""
        << dokument("<Mannschaften>" + mannschaft("A", "RV A", sportler("Böhm", "Tobias")) +
                    mannschaft("B", "RV B", sportler("Böhm", "Tobias")) + "</Mannschaften>")
        << "select (select count(*) from person), count(*), count(distinct mannschaft_id) from mannschaft_person"
        << "1|2|2";
    // The team under <Team> still gives one team and the match day is stored. The rider under
    // <Spieler> and the official under <Schiedsrichter> give no person.
    QTest::newRow("Sportler und Kommissaer nur unter ihrem Namen")
        << ""
        << dokument("<Mannschaften><Team><Mannschaftsname>A</Mannschaftsname>"
                    "<Spieler><Nachname>X</Nachname><Vorname>Y</Vorname></Spieler></Team></Mannschaften>"
                    "<Spieltage>" +
                    spieltag("1", "d", halle("Halle A", "RV A"),
                             "<Schiedsrichter><Nachname>Z</Nachname><Vorname>V</Vorname></Schiedsrichter>") +
                    "</Spieltage>")
        << "select (select count(*) from mannschaften), (select count(*) from person), "
           "(select count(*) from spieltage) from rdb$database"
        << "1|0|1";

    // Clubs created from the team and from the competition's hall get LV 1. A club seen only at a
    // match-day hall gets an empty LV, and the existing RV D keeps its display name D and LV 5.
    QTest::newRow("Vereine neu: LV 1 oder leer, vorhandener behaelt")
        << "insert into vereine (vereinsname, anzeigename, lv_id) values ('RV D', 'D', '5')"
        << dokument("<Mannschaften>" + mannschaft("A", "RV B") + "</Mannschaften><Spieltage>" +
                    spieltag("1", "d", halle("Halle C", "RV C")) + spieltag("2", "d", halle("Halle D", "RV D")) +
                    "</Spieltage>")
        << "select vereinsname, anzeigename, lv_id from vereine order by vereinsname"
        << "RV A|RV A|1;RV B|RV B|1;RV C|RV C|;RV D|D|5";
    // Halls are matched exactly. "halle A", "Halle A " and the street "Weg  1" each create a hall,
    // which with the competition's hall makes 4; only day 4 shares the competition's hall,
    // although the file gives that one a phone and day 4 none.
    QTest::newRow("Hallen unterscheiden Gross/Klein und Leerzeichen")
        << ""
        << dokument("<Spieltage>" + spieltag("1", "d", halle("halle A", "RV A")) +
                    spieltag("2", "d", halle("Halle A ", "RV A")) + spieltag("3", "d", halle("Halle A", "RV A", "Weg  1")) +
                    spieltag("4", "d", halle("Halle A", "RV A")) + "</Spieltage>")
        << "select (select count(*) from austragungsorte), count(*) from spieltage s "
           "join wettbewerb w on w.ort = s.austragungsorte_id"
        << "4|1";
    // Hall 500 is found by its data, but its club 999 does not exist. A new club RV A with LV 1 is
    // created for it, and the competition points to hall 500.
    QTest::newRow("Halle gefunden, ihr Verein geloescht")
        << "insert into austragungsorte (austragungsorte_id, hallenname, strasse, plz, ort, vereine_id) "
           "values ('500', 'Halle A', 'Weg 1', '12345', 'Adorf', '999')"
        << dokument("")
        << "select a.austragungsorte_id, v.vereinsname, v.lv_id, w.ort from austragungsorte a "
           "join vereine v on v.vereine_id = a.vereine_id, wettbewerb w"
        << "500|RV A|1|500";
    // Hall 500's club 77 exists, so it is kept and no club RV A is created; the club count stays
    // 1.
    QTest::newRow("Halle gefunden, ihr Verein vorhanden")
        << "insert into vereine (vereine_id, vereinsname, lv_id) values ('77', 'RV Alt', '3');"
           "insert into austragungsorte (austragungsorte_id, hallenname, strasse, plz, ort, vereine_id) "
           "values ('500', 'Halle A', 'Weg 1', '12345', 'Adorf', '77')"
        << dokument("")
        << "select a.austragungsorte_id, v.vereinsname, (select count(*) from vereine) from austragungsorte a "
           "join vereine v on v.vereine_id = a.vereine_id"
        << "500|RV Alt|1";

    // Roles are matched exactly: "Zeitnehmer" gives kind 3, while "Oberschiedsrichter" and
    // "zeitnehmer" give an empty kind. The person is stored either way.
    QTest::newRow("Rollen: bekannt und unbekannt")
        << ""
        << dokument("<Kommissaere>" + kommissaer("K1", "Zeitnehmer") + kommissaer("K2", "Oberschiedsrichter") +
                    kommissaer("K3", "zeitnehmer") + "</Kommissaere>")
        << "select p.name, l.kommissaer_id from wettbewerb_spielleiter l join person p on p.person_id = l.person_id "
           "order by p.name"
        << "K1|3;K2|;K3|";
    // The new K1 becomes a judge with the flags 1|0|0|0 and an empty birth date. The stored K2
    // keeps its flags and its NULLs.
    QTest::newRow("Kommissaer neu als Kampfrichter, vorhandener bleibt")
        << "insert into person (name, vorname, istkampfrichter, istsportler) values ('K2', 'V', '0', '1')"
        << dokument("<Kommissaere>" + kommissaer("K1", "Kommissär") + kommissaer("K2", "Kommissär") + "</Kommissaere>")
        << "select name, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, gebdat from person "
           "order by name"
        << "K1|1|0|0|0|;K2|0|1|NULL|NULL|NULL";
    // Same Tag and hall on two dates give two stored match days, yet both officials end up at the
    // one dated 13.12.2026.
    QTest::newRow("zwei Spieltage mit gleichem Tag und Ort")
        << ""
        << dokument("<Spieltage>" + spieltag("3", "13.12.2026", halle("Halle A", "RV A"), kommissaer("K1", "Schiedsrichter")) +
                    spieltag("3", "14.12.2026", halle("Halle A", "RV A"), kommissaer("K2", "Schiedsrichter")) +
                    "</Spieltage>")
        << "select (select count(*) from spieltage), s.datum, count(*) from spielleiter_spieltage l "
           "join spieltage s on s.spieltage_id = l.spieltage_id group by s.datum"
        << "2|13.12.2026|2";

    // Officials on site: the competition's in a tournament, the match days' in a league.
    const QString beide = "<Kommissaere>" + kommissaer("Wettbewerbskommissaer", "Kommissär") + "</Kommissaere><Spieltage>" +
                          spieltag("1", "d", halle("Halle A", "RV A"), kommissaer("Spieltagskommissaer", "Schiedsrichter")) +
                          "</Spieltage>";
    // Lists the officials on site with their kind: the Kommissär of the competition has kind 1,
    // the Schiedsrichter of the match day kind 2.
    const QString vorOrt = "select p.name, t.kommissaer_id from tarvelspiel_spielleiter t "
                           "join person p on p.person_id = t.person_id";
    QTest::newRow("vor Ort: Liga") << "" << dokument(beide, "Liga") << vorOrt << "Spieltagskommissaer|2";
    QTest::newRow("vor Ort: Turnier") << "" << dokument(beide, "Turnier") << vorOrt << "Wettbewerbskommissaer|1";
    // Art is compared with case, so "liga" gives no officials on site at all.
    QTest::newRow("vor Ort: andere Art") << "" << dokument(beide, "liga") << vorOrt << "";
}

void TstWettbewerbImport::randfaelle()
{
    QFETCH(QString, vorher);
    QFETCH(QByteArray, xml);
    QFETCH(QString, sql);
    QFETCH(QString, erwartet);
    // SkipEmptyParts makes an empty vorher run nothing; the hall rows run two statements, so no
    // value in vorher may contain ';'.
    for (const QString& s : vorher.split(';', Qt::SkipEmptyParts))
        ausfuehren(s);
    const TImportErgebnis e = importieren(xml);
    QVERIFY2(e.Ok(), qPrintable(e.Meldung));
    QCOMPARE(abfrage(sql), erwartet);
}

// Bad files: refused with a message, and the database stays exactly as it was.
void TstWettbewerbImport::abgewiesen_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("datei"); // a file instead of xml
    QTest::addColumn<int>("ausgang");
    QTest::addColumn<QString>("meldung"); // the whole message, or "~" and a part of it
    using A = TImportErgebnis::Ausgang;

    // The root element is matched with case; the lowercase root is refused like a wrong one.
    QTest::newRow("falsche Wurzel") << lesen("wurzel_falsch.xml") << "" << int(A::KeineWettbewerbsdatei)
                                    << "Keine Wettbewerbsdatei";
    QTest::newRow("Wurzel kleingeschrieben") << lesen("wurzel_kleingeschrieben.xml") << "" << int(A::KeineWettbewerbsdatei)
                                             << "Keine Wettbewerbsdatei";
    QTest::newRow("unbekannte Spielklasse")
        << lesen("spielklasse_unbekannt.xml") << "" << int(A::KeineSpielklasse)
        << "Spielklasse ist NICHT in den Stammdaten vorhanden - Kein Import möglich!";
    // The class is found by its exact text: case and blanks count.
    for (const char* klasse : {"elite Männer", "Elite männer", "ELITE MÄNNER", "Elite Männer ", " Elite Männer"})
        QTest::addRow("Spielklasse \"%s\"", klasse)
            << dokument("").replace("<Spielklasse>Elite Männer</Spielklasse>",
                                    QByteArray("<Spielklasse>") + klasse + "</Spielklasse>")
            << "" << int(A::KeineSpielklasse)
            << "Spielklasse ist NICHT in den Stammdaten vorhanden - Kein Import möglich!";
    // Without Wettbewerbsdaten there is no class, so the file is refused like one with an unknown
    // class.
    QTest::newRow("ohne Wettbewerbsdaten")
        << QByteArray("<TarvelWettbewerb><Mannschaften><Mannschaft><Mannschaftsname>A</Mannschaftsname></Mannschaft>"
                      "</Mannschaften></TarvelWettbewerb>")
        << "" << int(A::KeineSpielklasse) << "Spielklasse ist NICHT in den Stammdaten vorhanden - Kein Import möglich!";
    // A game name the database refuses gives DatenbankFehler, and the message quotes the game's
    // name.
    QTest::newRow("Spielname im letzten Spiel zu lang")
        << lesen("spielname_zu_lang.xml") << "" << int(A::DatenbankFehler)
        << "~Spiel \"Spiel 10 - Entscheidungsspiel um Platz 1 der Staffel Süd\"";
    // The second day's hall has a club name of 101 'ä' characters; the message names day "2".
    QTest::newRow("Verein der letzten Spieltagshalle zu lang")
        << dokument(zweiMannschaften + "<Spieltage>" + spieltag("1", "d", halle("Halle A", "RV A")) +
                    spieltag("2", "d", halle("Halle B", QString(101, QChar(u'ä')))) + "</Spieltage>")
        << "" << int(A::DatenbankFehler) << "~Spieltag \"2\"";
    QTest::newRow("Latin-1 als UTF-8") << lesen("latin1_als_utf8.xml") << "" << int(A::DateiFehler)
                                       << "~keine gültige XML-Datei";
    // This row gives a path instead of bytes; the external entity is refused at its DOCTYPE.
    QTest::newRow("externe Entitaet") << QByteArray() << Testdaten("externe_entitaet.xml") << int(A::DateiFehler)
                                      << "~DOCTYPE";
    QTest::newRow("Entitaeten-Bombe") << lesen("entitaeten_bombe.xml") << "" << int(A::DateiFehler) << "~DOCTYPE";
    QTest::newRow("leere Datei") << lesen("leer.xml") << "" << int(A::DateiFehler) << "~leer";
    // "<muell>" is not a path: abgewiesen recognises it and writes a 50 MiB file of bytes that are
    // not XML.
    QTest::newRow("50 MB Muell") << QByteArray() << "<muell>" << int(A::DateiFehler) << "~keine gültige XML-Datei";
    // A path that does not exist gives DateiFehler, not an exception.
    QTest::newRow("Datei fehlt") << QByteArray() << "/nicht/vorhanden.xml" << int(A::DateiFehler)
                                 << "~kann nicht gelesen werden";
    // S1 is valid, and only S2 carries the order under test, so the refusal comes after one good
    // game.
    const QString spiel = "<Spiele><Spiel><Spielname>S1</Spielname><Reihenfolge>1</Reihenfolge></Spiel>"
                          "<Spiel><Spielname>S2</Spielname><Reihenfolge>%1</Reihenfolge></Spiel></Spiele>";
    QTest::newRow("Reihenfolge keine Zahl") << dokument(zweiMannschaften + spiel.arg("2a")) << "" << int(A::Abgewiesen)
                                            << "~Die Reihenfolge \"2a\" des Spiels \"S2\" ist keine ganze Zahl";
    QTest::newRow("Reihenfolge Dezimalzahl") << dokument(zweiMannschaften + spiel.arg("2.5")) << "" << int(A::Abgewiesen)
                                             << "~keine ganze Zahl";
    // 4294967297 is 2^32 + 1, beyond even the unsigned 32-bit range.
    QTest::newRow("Reihenfolge zu gross") << dokument(zweiMannschaften + spiel.arg("4294967297")) << ""
                                          << int(A::Abgewiesen) << "~keine ganze Zahl";
    // Beyond the column's 32 bits, also where the unsigned range would still hold it.
    for (const char* zahl : {"2147483648", "3000000000", "4294967295", "4294967296", "-2147483649", "+2147483648"})
        QTest::addRow("Reihenfolge %s", zahl) << dokument(zweiMannschaften + spiel.arg(zahl)) << "" << int(A::Abgewiesen)
                                             << QStringLiteral("~Die Reihenfolge \"%1\" des Spiels \"S2\" ist keine "
                                                               "ganze Zahl - Kein Import möglich!").arg(zahl);
    // A repeated team name is refused even with a different club.
    QTest::newRow("zwei Mannschaften gleichen Namens")
        << dokument("<Mannschaften>" + mannschaft("A", "RV A") + mannschaft("B", "RV B") + mannschaft("A", "RV C") +
                    "</Mannschaften>")
        << "" << int(A::Abgewiesen) << "~Die Mannschaft \"A\" steht mehrfach in der Datei";
}

void TstWettbewerbImport::abgewiesen()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, datei);
    QFETCH(int, ausgang);
    QFETCH(QString, meldung);

    // Something stored before: the tournament and a hall whose club is gone.
    QVERIFY(TWettbewerbImport(*m_db).Importieren(Testdaten("turnier_12.xml"), "Vorher").Ok());
    ausfuehren("insert into austragungsorte (hallenname, strasse, plz, ort, vereine_id) "
               "values ('Körschtalhalle', 'Filderbahnstraße 12', '70567', 'Stuttgart-Möhringen', '999')");
    const QString vorher = stand();

    TImportErgebnis e;
    // datei chooses the source: the marker "<muell>" builds the large file, any other non-empty
    // value is a path, and otherwise the bytes go through importieren.
    if (datei == "<muell>") {
        const QString pfad = m_tmp.path() + "/muell.xml";
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A block of 1 << 20 = 1,048,576 varying bytes, written 50 times, gives 50 MiB.
        QByteArray block(1 << 20, 'x');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 7919) ^ (i >> 5));
        for (int i = 0; i < 50; ++i)
            f.write(block);
        f.close();
        e = TWettbewerbImport(*m_db).Importieren(pfad, "Neu");
    } else if (!datei.isEmpty()) {
        e = TWettbewerbImport(*m_db).Importieren(datei, "Neu");
    } else {
        e = importieren(xml, "Neu");
    }
    // The outcome and the message are compared first. A message given with a leading "~" only has
    // to contain the rest.
    QVERIFY(!e.Ok());
    QCOMPARE(int(e.ausgang), ausgang);
    if (meldung.startsWith('~'))
        QVERIFY2(e.Meldung.contains(meldung.mid(1)), qPrintable(e.Meldung));
    else
        QCOMPARE(e.Meldung, meldung);
    // Whichever file was read, the message must not contain the word GEHEIMNIS.
    QVERIFY(!e.Meldung.contains("GEHEIMNIS"));
    // Every table's count and digest must equal the snapshot taken before the import.
    QCOMPARE(stand(), vorher);
    QCOMPARE(abfrage("select count(*) from wettbewerb where wettbewerbsname = 'Neu'"), QStringLiteral("0"));
}

// The server refuses a row near the end (here a trigger on the match days): nothing of
// the competition stays, and the message names the step.
void TstWettbewerbImport::serverfehlerMittendrin()
{
    // The trigger raises its exception on every insert into spieltage, so the league import fails
    // only when it reaches the match day.
    ausfuehren("create exception spieltag_gesperrt 'Spieltage gesperrt'");
    ausfuehren("create trigger spieltag_sperre for spieltage active before insert position 5 as "
               "begin exception spieltag_gesperrt; end");
    // The snapshot is taken after creating the trigger and exception, which are not among the
    // compared tables.
    const QString vorher = stand();
    const TImportErgebnis e = TWettbewerbImport(*m_db).Importieren(Testdaten("spieltag_liga.xml"), "Neu");
    // Trigger and exception are dropped before any check, so a failing check cannot leave them to
    // block later cases.
    ausfuehren("drop trigger spieltag_sperre");
    ausfuehren("drop exception spieltag_gesperrt");
    QVERIFY(!e.Ok());
    QCOMPARE(int(e.ausgang), int(TImportErgebnis::Ausgang::DatenbankFehler));
    // The message names the fixture's match day "3" and carries the server's exception text.
    QVERIFY2(e.Meldung.contains("Spieltag \"3\"") && e.Meldung.contains("Spieltage gesperrt"), qPrintable(e.Meldung));
    QCOMPARE(stand(), vorher);
    // The same file goes in once the server accepts it again.
    QVERIFY(TWettbewerbImport(*m_db).Importieren(Testdaten("spieltag_liga.xml"), "Neu").Ok());
}

void TstWettbewerbImport::einmal_data()
{
    QTest::addColumn<QString>("zweiterName"); // the second import's name
    QTest::addColumn<bool>("antwortVerloren"); // the first commit's answer is lost (it is stored)
    QTest::addColumn<int>("ausgang");          // of the second import
    QTest::addColumn<int>("wettbewerbe");      // stored afterwards
    using A = TImportErgebnis::Ausgang;
    // The same name a second time gives Vorhanden and still one stored competition.
    QTest::newRow("derselbe Name") << "Neu" << false << int(A::Vorhanden) << 1;
    QTest::newRow("Antwort verloren, derselbe Name") << "Neu" << true << int(A::Vorhanden) << 1;
    // The database ignores trailing blanks in its comparison; the import does not.
    QTest::newRow("Name mit Blank") << "Neu " << false << int(A::Importiert) << 2;
    QTest::newRow("anderer Name") << "Anders" << false << int(A::Importiert) << 2;
}

// A competition goes in once: a second import of the same name writes nothing and names the
// one stored, also after a first import whose commit's answer was lost (found stored).
void TstWettbewerbImport::einmal()
{
    QFETCH(QString, zweiterName);
    QFETCH(bool, antwortVerloren);
    QFETCH(int, ausgang);
    QFETCH(int, wettbewerbe);
    // A local copy lets the hook clear it; std::exchange makes the hook throw only on its first
    // call.
    bool verlieren = antwortVerloren;
    // The hook runs after the commit. Throwing EVerbindungVerloren there means the data is stored,
    // but the import sees the answer as lost.
    TIBDatabase::NachDemFestschreiben = [&](TIBDatabase&) {
        if (std::exchange(verlieren, false))
            throw EVerbindungVerloren(QStringLiteral("Die Antwort ging verloren."), true);
    };
    const TImportErgebnis erster = TWettbewerbImport(*m_db).Importieren(Testdaten("spieltag_liga.xml"), "Neu");
    // The hook is cleared before any check can return, so no later import or test case runs it.
    TIBDatabase::NachDemFestschreiben = nullptr;
    QVERIFY2(erster.Ok(), qPrintable(erster.Meldung));
    // verlieren is false either way afterwards, so this shows the hook really ran when
    // antwortVerloren was set.
    QCOMPARE(verlieren, false);
    // The competition is found by its name and has the first import's id, also after the lost
    // answer.
    QCOMPARE(TWettbewerbImport::GespeicherterWettbewerb(*m_db, "Neu"), erster.WettbewerbId);
    const QString vorher = stand();

    const TImportErgebnis zweiter = TWettbewerbImport(*m_db).Importieren(Testdaten("spieltag_liga.xml"), zweiterName);
    QCOMPARE(int(zweiter.ausgang), ausgang);
    // Gespeichert holds for both Vorhanden and Importiert.
    QVERIFY(zweiter.Gespeichert());
    QCOMPARE(abfrage("select count(*) from wettbewerb"), QString::number(wettbewerbe));
    // Only for Vorhanden must the database be unchanged and the stored competition's id and
    // message be reported.
    if (ausgang == int(TImportErgebnis::Ausgang::Vorhanden)) {
        QCOMPARE(stand(), vorher);
        QCOMPARE(zweiter.WettbewerbId, erster.WettbewerbId);
        QCOMPARE(zweiter.Meldung, QString::fromUtf8(WettbewerbImportTexte::Vorhanden));
    }
}

QTEST_GUILESS_MAIN(TstWettbewerbImport)
#include "tst_wettbewerbimport.moc"
