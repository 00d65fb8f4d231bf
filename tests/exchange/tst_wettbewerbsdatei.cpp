// The exchange file's reader: what counts as a record, missing elements, encodings,
// and files that must be refused without taking anything from outside the file.
#include "testhilfe.h"
#include "wettbewerbsdatei.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace Wettbewerbsdatei;

namespace {
using Testhilfe::Testdaten;

// Reads a test data file by its bare name into raw bytes so that the data-driven tests can alter
// it before parsing.
QByteArray lesen(const QString& name) { return Testhilfe::DateiLesen(Testdaten(name)); }
} // namespace

// Qt Test runs each slot ending in _data first and then runs the slot of the same name without the
// suffix once per row, fetching that row's columns with QFETCH.
class TstWettbewerbsdatei : public QObject {
    Q_OBJECT
private slots:
    void ligaSpieltagLesen();
    void kodierungUndZeilenenden_data();
    void kodierungUndZeilenenden();
    void satzregeln();
    void wurzelname_data();
    void wurzelname();
    void abgewiesen_data();
    void abgewiesen();
    void externesNichtGelesen_data();
    void externesNichtGelesen();
    void grosserMuell();
};

void TstWettbewerbsdatei::ligaSpieltagLesen()
{
    TDokument d;
    // Loads from a path, unlike the in-memory rows below. On failure, QVERIFY2 prints the reader's
    // own error text, so a broken test file shows why it was refused.
    QVERIFY2(d.Laden(Testdaten("spieltag_liga.xml")), qPrintable(d.Fehler()));
    QVERIFY(d.IstWettbewerbsdatei());
    const TElement w = d.Wurzel();
    const TElement wb = w.Kind(W::Wettbewerbsdaten);
    QCOMPARE(wb.Text(Wb::Spielklasse), QStringLiteral("Elite Männer"));
    QCOMPARE(wb.Text(Wb::Ausrichter), QStringLiteral("RV Möhringen"));
    QCOMPARE(wb.Kind(Wb::Austragungsort).Text(Ao::Strasse), QStringLiteral("Filderbahnstraße 12"));
    // Kinder() keeps document order, so the fixed indices below point at particular teams in the
    // file.
    const auto mannschaften = w.Kind(W::Mannschaften).Kinder();
    QCOMPARE(mannschaften.size(), 5);
    QCOMPARE(mannschaften[2].Text(Ms::Mannschaftsname), QStringLiteral("Öhringen 2"));
    QCOMPARE(mannschaften[3].Kinder(Ms::Sportler).size(), 2);
    QCOMPARE(mannschaften[3].Kinder(Ms::Sportler)[1].Text(Sp::Nachname), QStringLiteral("Bäuerle"));
    // The UCI ID is compared as text, so all 11 digits must come back unchanged and are not read
    // as a number.
    QCOMPARE(mannschaften[0].Kinder(Ms::Sportler)[0].Text(Sp::UCIId), QStringLiteral("10045120331"));
    QCOMPARE(w.Kind(W::Spiele).Kinder().size(), 10);
    const auto tage = w.Kind(W::Spieltage).Kinder();
    QCOMPARE(tage.size(), 1);
    QCOMPARE(tage[0].Kinder(St::Kommissaer).size(), 3);
    QCOMPARE(tage[0].Kinder(St::Kommissaer)[0].Text(Ko::Nachname), QStringLiteral("Kößler"));
    QCOMPARE(tage[0].Text(St::Verantwortlich), QStringLiteral("Sabine Würthner"));
}

// UTF-8 with and without byte-order mark, with or without declaration, and line ends of
// either kind, read alike.
void TstWettbewerbsdatei::kodierungUndZeilenenden_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray liga = lesen("spieltag_liga.xml");
    QByteArray crlf = liga;
    // Every LF becomes CRLF. This row is only tried together with a byte-order mark, not on its
    // own.
    crlf.replace("\n", "\r\n");
    QTest::newRow("ohne BOM") << liga;
    QTest::newRow("mit BOM") << QByteArray("\xEF\xBB\xBF") + liga;
    QTest::newRow("CRLF mit BOM") << QByteArray("\xEF\xBB\xBF") + crlf;
    // Drops everything up to and including the first newline. This removes the XML declaration
    // only because it is the file's first line.
    QByteArray ohneDeklaration = liga.mid(liga.indexOf('\n') + 1);
    QTest::newRow("ohne Deklaration") << ohneDeklaration;
    // A file that declares its own encoding correctly is read in that encoding.
    QTest::newRow("Latin-1 erklaert") << QString::fromUtf8(liga).replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"")
                                              .toLatin1();
}

void TstWettbewerbsdatei::kodierungUndZeilenenden()
{
    QFETCH(QByteArray, bytes);
    TDokument d;
    QVERIFY2(d.LadenAusSpeicher(bytes), qPrintable(d.Fehler()));
    QVERIFY(d.IstWettbewerbsdatei());
    const TElement wb = d.Wurzel().Kind(W::Wettbewerbsdaten);
    QCOMPARE(wb.Text(Wb::Ausrichter), QStringLiteral("RV Möhringen"));
    // Index 4 is the fifth team, and its "ß" checks that a non-ASCII character late in the file is
    // read correctly in every row.
    QCOMPARE(d.Wurzel().Kind(W::Mannschaften).Kinder()[4].Text(Ms::Mannschaftsname), QStringLiteral("Großweier"));
}

// Every element child of a container is a record, whatever its name; text, comments
// and processing instructions are not. Missing elements read as empty text; texts are
// not trimmed; CDATA and character references read as their text.
void TstWettbewerbsdatei::satzregeln()
{
    // The second record is named Team rather than Mannschaft, and the first team also holds a
    // Spieler element. Together they show that container children count regardless of name, while
    // named lookups filter.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<TarvelWettbewerb>\n"
                           "  <Mannschaften>\n"
                           "    freier Text\n"
                           "    <!-- Kommentar -->\n"
                           "    <?verarbeitung anweisung?>\n"
                           "    <Mannschaft><Mannschaftsname> Möhringen 1 </Mannschaftsname>\n"
                           "      <Spieler><Nachname>Kein</Nachname></Spieler>\n"
                           "      <Sportler><Nachname>M&#252;ller</Nachname></Sportler>\n"
                           "    </Mannschaft>\n"
                           "    <Team><Mannschaftsname><![CDATA[A & B]]></Mannschaftsname></Team>\n"
                           "  </Mannschaften>\n"
                           "</TarvelWettbewerb>\n";
    TDokument d;
    QVERIFY2(d.LadenAusSpeicher(xml), qPrintable(d.Fehler()));
    const auto m = d.Wurzel().Kind(W::Mannschaften).Kinder();
    // Only two of the container's children are elements. The free text, the comment and the
    // processing instruction are not counted.
    QCOMPARE(m.size(), 2);
    // The spaces around the name stay, because texts are not trimmed.
    QCOMPARE(m[0].Text(Ms::Mannschaftsname), QStringLiteral(" Möhringen 1 "));
    QCOMPARE(m[1].Name(), QStringLiteral("Team"));
    QCOMPARE(m[1].Text(Ms::Mannschaftsname), QStringLiteral("A & B"));
    // Kinder(name) keeps only children with that exact name, so Spieler is excluded and Sportler
    // is kept.
    QCOMPARE(m[0].Kinder(Ms::Sportler).size(), 1);
    QCOMPARE(m[0].Kinder(Ms::Sportler)[0].Text(Sp::Nachname), QStringLiteral("Müller"));
    // Without a name, all three element children of the first team count: Mannschaftsname, Spieler
    // and Sportler.
    QCOMPARE(m[0].Kinder().size(), 3);
    // Missing elements and containers: empty text, no records.
    QVERIFY(!d.Wurzel().Kind(W::Spiele).Vorhanden());
    QVERIFY(d.Wurzel().Kind(W::Spiele).Kinder().isEmpty());
    // Text of a missing element is an empty QString, not a null one, so callers can compare with
    // "" without testing for null.
    QVERIFY(!m[0].Text(Ms::Gesetzt).isNull());
    QCOMPARE(m[0].Text(Ms::Gesetzt), QString(""));
    // Wettbewerbsdaten is absent here, yet Kind and Text chain on through it and still yield empty
    // text.
    QCOMPARE(d.Wurzel().Kind(W::Wettbewerbsdaten).Kind(Wb::Austragungsort).Text(Ao::Verein), QString(""));
}

void TstWettbewerbsdatei::wurzelname_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("wettbewerbsdatei");
    QTest::newRow("richtig") << QByteArray("<TarvelWettbewerb/>") << true;
    QTest::newRow("mit Attributen") << QByteArray("<TarvelWettbewerb xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                                  "xsi:noNamespaceSchemaLocation=\"x.xsd\"/>")
                                    << true;
    QTest::newRow("klein") << QByteArray("<tarvelwettbewerb/>") << false;
    QTest::newRow("gross") << QByteArray("<TARVELWETTBEWERB/>") << false;
    QTest::newRow("anderer Name") << QByteArray("<Wettbewerb/>") << false;
    QTest::newRow("mit Praefix") << QByteArray("<t:TarvelWettbewerb xmlns:t=\"urn:x\"/>") << false;
    QTest::newRow("Leerzeichen") << QByteArray("<TarvelWettbewerb >\n</TarvelWettbewerb>") << true;
}

void TstWettbewerbsdatei::wurzelname()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, wettbewerbsdatei);
    TDokument d;
    // Parsing succeeds for every row. The root name is judged separately by IstWettbewerbsdatei,
    // so a well-formed file with another root loads but is not a competition file.
    QVERIFY2(d.LadenAusSpeicher(xml), qPrintable(d.Fehler()));
    // The name match is exact and case-sensitive. A namespace prefix fails even with the same
    // local name, while attributes and whitespace inside the start tag are accepted.
    QCOMPARE(d.IstWettbewerbsdatei(), wettbewerbsdatei);
}

// Files that are refused as a whole, each with a message that says why.
void TstWettbewerbsdatei::abgewiesen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("grund");
    // An empty file gets its own message containing "leer". A file of only whitespace instead
    // fails as XML.
    QTest::newRow("leer") << lesen("leer.xml") << "leer";
    QTest::newRow("nur Leerzeichen") << QByteArray("  \n ") << "XML";
    QTest::newRow("Latin-1 als UTF-8") << lesen("latin1_als_utf8.xml") << "XML";
    // The unclosed Spiele element must be reported with its line, so the message names "Zeile 1".
    QTest::newRow("nicht geschlossen") << QByteArray("<TarvelWettbewerb><Spiele></TarvelWettbewerb>") << "Zeile 1";
    QTest::newRow("zwei Wurzeln") << QByteArray("<TarvelWettbewerb/><TarvelWettbewerb/>") << "XML";
    QTest::newRow("unbekannte Entitaet") << QByteArray("<TarvelWettbewerb>&geheim;</TarvelWettbewerb>") << "XML";
    // A single lead byte is followed directly by "<", so the UTF-8 sequence is incomplete and the
    // parse must fail.
    QTest::newRow("UTF-8 abgeschnitten")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TarvelWettbewerb>\xC3</TarvelWettbewerb>") << "XML";
}

void TstWettbewerbsdatei::abgewiesen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, grund);
    TDokument d;
    // Refusal is all or nothing: after a failed load there is no root, and the document is not
    // treated as a competition file.
    QVERIFY(!d.LadenAusSpeicher(bytes));
    QVERIFY2(d.Fehler().contains(grund), qPrintable(d.Fehler()));
    QVERIFY(!d.Wurzel().Vorhanden());
    QVERIFY(!d.IstWettbewerbsdatei());
}

// A document type declaration is refused before anything it declares is read: no local
// file, no network address, no expansion.
void TstWettbewerbsdatei::externesNichtGelesen_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QByteArray>("bytes");
    // File rows leave bytes empty, and in-memory rows leave the path empty. The test method uses
    // this to choose how to load.
    QTest::newRow("externe Entitaet") << Testdaten("externe_entitaet.xml") << QByteArray();
    QTest::newRow("Entitaeten-Bombe") << Testdaten("entitaeten_bombe.xml") << QByteArray();
    QTest::newRow("externe DTD") << QString()
                                 << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE TarvelWettbewerb SYSTEM \"geheim.txt\">\n"
                                               "<TarvelWettbewerb/>");
    QTest::newRow("DTD ueber Netz") << QString()
                                    << QByteArray("<!DOCTYPE TarvelWettbewerb PUBLIC \"-//x//y\" "
                                                  "\"http://127.0.0.1:9/t.dtd\"><TarvelWettbewerb/>");
    QTest::newRow("Parameter-Entitaet") << QString()
                                        << QByteArray("<!DOCTYPE TarvelWettbewerb [<!ENTITY % p SYSTEM \"geheim.txt\"> %p;]>"
                                                      "<TarvelWettbewerb/>");
    // Even an empty internal subset is refused, so any DOCTYPE at all is rejected and not only
    // harmful ones.
    QTest::newRow("leere DTD") << QString() << QByteArray("<!DOCTYPE TarvelWettbewerb []><TarvelWettbewerb/>");
}

void TstWettbewerbsdatei::externesNichtGelesen()
{
    QFETCH(QString, datei);
    QFETCH(QByteArray, bytes);
    TDokument d;
    QElapsedTimer uhr;
    uhr.start();
    // An empty path selects loading from memory; otherwise the named test file is loaded from
    // disk.
    const bool gelesen = datei.isEmpty() ? d.LadenAusSpeicher(bytes) : d.Laden(datei);
    QVERIFY(!gelesen);
    // The one-second bound fails the row if the reader waits on a network fetch or expands
    // entities before refusing.
    QVERIFY(uhr.elapsed() < 1000);
    // The message must name DOCTYPE, showing that the declaration itself caused the refusal and
    // not some later content.
    QVERIFY2(d.Fehler().contains("DOCTYPE"), qPrintable(d.Fehler()));
    // The error text must not carry this marker string through into the message.
    QVERIFY(!d.Fehler().contains("GEHEIMNIS"));
    QVERIFY(!d.Wurzel().Vorhanden());
}

// 50 MB of bytes that are no XML: refused at once.
void TstWettbewerbsdatei::grosserMuell()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.path() + "/muell.xml";
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One block is 1 << 20 = 1,048,576 bytes, and writing it 50 times gives 52,428,800 bytes.
    QByteArray block(1 << 20, '\0');
    // x carries over between blocks, so each of the 50 blocks holds different bytes while the
    // whole file stays the same on every run.
    quint32 x = 2463534242u;
    for (int i = 0; i < 50; ++i) {
        for (char& c : block) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // Each byte is the low eight bits of the state after one xorshift step of shifts 13,
            // 17 and 5.
            c = char(x);
        }
        f.write(block);
    }
    f.close();
    TDokument d;
    QElapsedTimer uhr;
    uhr.start();
    QVERIFY(!d.Laden(pfad));
    // Five seconds for the whole 50 MB means the reader has to stop at the first error instead of
    // scanning on to the end.
    QVERIFY(uhr.elapsed() < 5000);
    QVERIFY2(d.Fehler().contains("XML"), qPrintable(d.Fehler()));
}

// This generates main() with a non-GUI application object. The moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstWettbewerbsdatei)
#include "tst_wettbewerbsdatei.moc"
