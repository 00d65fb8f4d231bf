// The schema of the exchange file and its validation, without network: what the schema
// accepts and refuses, and that neither the file nor the schema loads anything from
// outside.
#include "schemapruefung.h"
#include "testhilfe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using SchemaPruefung::Ergebnis;
// Registers Ergebnis as a metatype so that dateien_data can use it as a column type.
Q_DECLARE_METATYPE(SchemaPruefung::Ergebnis)

namespace {
// A missing file stops the whole test program through qFatal instead of returning empty bytes, so
// a lost fixture cannot pass for the "leer" row.
QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fehlt: %s", qPrintable(pfad));
    return f.readAll();
}
// Read afresh on each call from the source folder, so callers may change the returned copy.
QByteArray schema()
{
    return lesen(Testhilfe::Quellordner() + "/db/tarvelwettbewerb.xsd");
}
QByteArray gueltig()
{
    return lesen(Testhilfe::Testdaten("gueltig.xml"));
}
// The valid file with one piece of text replaced (the piece must occur).
QByteArray ersetzt(const QByteArray& alt, const QByteArray& neu)
{
    QByteArray d = gueltig();
    // Stopping here keeps a row from quietly testing the unchanged valid file after the fixture's
    // text changes.
    if (!d.contains(alt))
        qFatal("nicht in der Datei: %s", alt.constData());
    // QByteArray::replace changes every occurrence, not only the first.
    return d.replace(alt, neu);
}
// The first complete Sportler element, closing tag included, read once when the program starts.
const QByteArray Spieler = [] {
    const QByteArray d = gueltig();
    const int a = d.indexOf("<Sportler>");
    // The end index points just past the closing tag, so mid takes the whole element.
    const int e = d.indexOf("</Sportler>") + int(strlen("</Sportler>"));
    return d.mid(a, e - a);
}();
} // namespace

class TstSchemaPruefung : public QObject {
    Q_OBJECT
private slots:
    void schemaUebersetzt()
    {
        QString m;
        // On failure the compiler's message is shown as the reason.
        QVERIFY2(SchemaPruefung::SchemaUebersetzbar(schema(), &m), qPrintable(m));
    }

    void dateien_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Ergebnis>("erwartet");
        const QByteArray spiel = [] {
            const QByteArray d = gueltig();
            const int a = d.indexOf("<Spiel>");
            // The 8 is the length of "</Spiel>", so the first Spiel element is taken whole.
            return d.mid(a, d.indexOf("</Spiel>") + 8 - a);
        }();
        QTest::newRow("gueltig") << gueltig() << Ergebnis::Gueltig;
        // Everything from <Mannschaften> up to, but not including, </Spieltage> is replaced by
        // empty containers. The replacement ends with <Spieltage> so that the original closing tag
        // still pairs with it.
        QTest::newRow("leere Behaelter")
            << ersetzt(gueltig().mid(gueltig().indexOf("<Mannschaften>"),
                                     gueltig().indexOf("</Spieltage>") - gueltig().indexOf("<Mannschaften>")),
                       "<Mannschaften/><Spiele></Spiele><Kommissaere/><Spieltage>")
            << Ergebnis::Gueltig;
        QTest::newRow("zwei Spieler") << ersetzt(Spieler, Spieler + Spieler) << Ergebnis::Gueltig;
        // The three time elements are accepted right after the venue in this order. The next row
        // shows that Spielzeit before Pausenzeit is refused.
        QTest::newRow("mit Zeiten des Servers")
            << ersetzt("</Austragungsort>\n  </Wettbewerbsdaten>",
                       "</Austragungsort><Verletzungszeit>2</Verletzungszeit><Pausenzeit>3</Pausenzeit>"
                       "<Spielzeit>7</Spielzeit></Wettbewerbsdaten>")
            << Ergebnis::Gueltig;
        QTest::newRow("Zeiten vertauscht")
            << ersetzt("</Austragungsort>\n  </Wettbewerbsdaten>",
                       "</Austragungsort><Spielzeit>7</Spielzeit><Pausenzeit>3</Pausenzeit></Wettbewerbsdaten>")
            << Ergebnis::Ungueltig;
        // The schema also fixes the order of the root's first children.
        QTest::newRow("Versionen vertauscht")
            << ersetzt("<Hauptversion>1</Hauptversion>\n  <Nebenversion>2</Nebenversion>",
                       "<Nebenversion>2</Nebenversion><Hauptversion>1</Hauptversion>")
            << Ergebnis::Ungueltig;
        QTest::newRow("Element fehlt") << ersetzt("<Spielt>0</Spielt>", "") << Ergebnis::Ungueltig;
        // The officials move into an unknown element X after an empty Kommissaere.
        QTest::newRow("Behaelter fehlt") << ersetzt("<Kommissaere>", "<Kommissaere/><X>") .replace("</Kommissaere>", "</X>")
                                         << Ergebnis::Ungueltig;
        QTest::newRow("fremdes Element") << ersetzt("<Spielt>0</Spielt>", "<Spielt>0</Spielt><Farbe/>")
                                         << Ergebnis::Ungueltig;
        QTest::newRow("Spiel im falschen Behaelter")
            << ersetzt("<Kommissaere>", "<Kommissaere>" + spiel)
            << Ergebnis::Ungueltig;
        // Leaf elements take no attributes.
        QTest::newRow("Attribut an einem Blatt") << ersetzt("<Tore1>3</Tore1>", "<Tore1 a=\"1\">3</Tore1>")
                                                 << Ergebnis::Ungueltig;
        // Element names are case-sensitive, so a lowercase root is refused.
        QTest::newRow("Wurzel klein") << ersetzt("TarvelWettbewerb", "tarvelwettbewerb").replace("</TarvelWettbewerb>", "</tarvelwettbewerb>")
                                      << Ergebnis::Ungueltig;
        // The schema expects the root without a namespace, so a default namespace makes the file
        // invalid.
        QTest::newRow("mit Namensraum")
            << ersetzt("<TarvelWettbewerb ", "<TarvelWettbewerb xmlns=\"urn:tarvel\" ") << Ergebnis::Ungueltig;
        // DatumZeit needs the trailing Z and milliseconds, an hour from 00 to 23 and a month from
        // 1 to 12. Midnight passes, and an empty value does not.
        QTest::newRow("DatumZeit ohne Z") << ersetzt("09:05:07.042Z", "09:05:07.042") << Ergebnis::Ungueltig;
        QTest::newRow("DatumZeit ohne Millisekunden") << ersetzt("09:05:07.042Z", "09:05:07Z") << Ergebnis::Ungueltig;
        QTest::newRow("DatumZeit Stunde 24") << ersetzt("T09:05:07.042Z", "T24:05:07.042Z") << Ergebnis::Ungueltig;
        QTest::newRow("DatumZeit Monat 13") << ersetzt("2026-03-14T", "2026-13-14T") << Ergebnis::Ungueltig;
        QTest::newRow("DatumZeit Mitternacht") << ersetzt("T09:05:07.042Z", "T00:00:00.000Z") << Ergebnis::Gueltig;
        QTest::newRow("DatumZeit leer") << ersetzt("2026-03-14T09:05:07.042Z", "") << Ergebnis::Ungueltig;
        // An empty leaf and free text with escaped characters and spaces are both valid.
        QTest::newRow("leeres Blatt gilt") << ersetzt("<Tore1>3</Tore1>", "<Tore1/>") << Ergebnis::Gueltig;
        QTest::newRow("Zeichen und Leerraum") << ersetzt("<Tore1>3</Tore1>", "<Tore1>  * &amp; &lt; </Tore1>")
                                              << Ergebnis::Gueltig;
        // A UTF-8 byte order mark before the declaration is accepted.
        QTest::newRow("mit Bytefolgemarke") << QByteArray("\xEF\xBB\xBF") + gueltig() << Ergebnis::Gueltig;

        // The rows from here on fail to parse at all, so the result is DateiFehlerhaft rather than
        // Ungueltig.
        QTest::newRow("leer") << QByteArray() << Ergebnis::DateiFehlerhaft;
        QTest::newRow("abgeschnitten") << gueltig().left(gueltig().size() / 2) << Ergebnis::DateiFehlerhaft;
        QTest::newRow("kein XML") << QByteArray("Ergebnisse: 3:2") << Ergebnis::DateiFehlerhaft;
        // A lone Latin-1 byte is not valid UTF-8, so the reader stops before validation.
        QTest::newRow("Latin-1 als UTF-8") << ersetzt("Süd", "S\xFC" "d") << Ergebnis::DateiFehlerhaft;
        // A control character such as 0x01 is not allowed in XML 1.0 text.
        QTest::newRow("Steuerzeichen") << ersetzt("<Tore1>3</Tore1>", "<Tore1>3\x01</Tore1>")
                                       << Ergebnis::DateiFehlerhaft;
    }
    void dateien()
    {
        QFETCH(QByteArray, xml);
        QFETCH(Ergebnis, erwartet);
        const SchemaPruefung::Befund b = SchemaPruefung::Pruefen(xml, schema());
        QCOMPARE(b.Ausgang, erwartet);
        // Meldung is empty exactly when the file is valid, and every refusal carries a message.
        QCOMPARE(b.Meldung.isEmpty(), erwartet == Ergebnis::Gueltig);
    }

    // Neither a document type nor the file's own schema location is followed.
    void nichtsVonAussen()
    {
        QTemporaryDir dir;
        const QString geheim = dir.filePath("geheim.txt");
        {
            QFile f(geheim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A marker text that must never turn up in any result.
            f.write("GEHEIMNIS-4711");
        }
        // A document type declares an external entity that points at the marker file, and the
        // entity replaces a name in the file. The result must be a parse failure whose message
        // does not contain the marker.
        const QByteArray mitEntitaet = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                  "<!DOCTYPE TarvelWettbewerb [<!ENTITY g SYSTEM \"file://") +
                                       geheim.toUtf8() + "\">]>\n" +
                                       gueltig().mid(gueltig().indexOf("<TarvelWettbewerb")).replace("Erna Kühn", "&g;");
        SchemaPruefung::Befund b = SchemaPruefung::Pruefen(mitEntitaet, schema());
        QCOMPARE(b.Ausgang, Ergebnis::DateiFehlerhaft);
        QVERIFY(!b.Meldung.contains("GEHEIMNIS"));

        // A permissive schema that the file names for itself is never taken.
        const QString offen = dir.filePath("offen.xsd");
        {
            QFile f(offen);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // This schema only requires the root element, so it would accept the file below.
            f.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"TarvelWettbewerb\"/>"
                    "</xs:schema>");
        }
        // The file's own schema location is changed to the permissive schema, and Spielt is
        // removed. Ungueltig then shows that the schema passed in was used, not the file's own.
        const QByteArray eigeneAngabe =
            ersetzt("https://austausch.example/tarvelwettbewerb.xsd", QUrl::fromLocalFile(offen).toEncoded())
                .replace("<Spielt>0</Spielt>", "");
        QCOMPARE(SchemaPruefung::Pruefen(eigeneAngabe, schema()).Ausgang, Ergebnis::Ungueltig);
    }

    void schemaOhneNachladen_data()
    {
        // import also needs a target namespace on the included part, so the second column adds one
        // to it and stays empty for include and redefine.
        QTest::addColumn<QByteArray>("kopf");
        QTest::addColumn<QByteArray>("namensraum");
        QTest::newRow("include") << QByteArray("<xs:include schemaLocation=\"%1\"/>") << QByteArray();
        QTest::newRow("redefine") << QByteArray("<xs:redefine schemaLocation=\"%1\"/>") << QByteArray();
        QTest::newRow("import") << QByteArray("<xs:import namespace=\"urn:teil\" schemaLocation=\"%1\"/>")
                                << QByteArray(" targetNamespace=\"urn:teil\"");
    }
    void schemaOhneNachladen()
    {
        QFETCH(QByteArray, kopf);
        QFETCH(QByteArray, namensraum);
        QTemporaryDir dir;
        const QString teil = dir.filePath("teil.xsd");
        {
            QFile f(teil);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A minimal, well-formed part schema, so any failure comes from the loading directive
            // and not from the part.
            f.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"" + namensraum + ">"
                    "<xs:simpleType name=\"T\"><xs:restriction base=\"xs:string\"/></xs:simpleType></xs:schema>");
        }
        // The same schema is good as long as it names nothing to load.
        QByteArray s = schema();
        // Baseline: the unchanged schema compiles.
        QVERIFY(SchemaPruefung::SchemaUebersetzbar(s));
        // The directive goes just after the end of the opening xs:schema tag, where XML Schema
        // requires include, redefine and import to appear.
        const int nach = s.indexOf('>', s.indexOf("<xs:schema")) + 1;
        // %1 becomes the part's local file URL.
        s.insert(nach, QString::fromLatin1(kopf).arg(QUrl::fromLocalFile(teil).toString()).toUtf8());
        QString m;
        QVERIFY(!SchemaPruefung::SchemaUebersetzbar(s, &m));
        QVERIFY(!m.isEmpty());
        // With a schema that does not compile, the result is SchemaFehlerhaft, not a verdict on
        // the file.
        QCOMPARE(SchemaPruefung::Pruefen(gueltig(), s).Ausgang, Ergebnis::SchemaFehlerhaft);
    }

    void schemaFehlerhaft_data()
    {
        QTest::addColumn<QByteArray>("xsd");
        QTest::newRow("leer") << QByteArray();
        QTest::newRow("HTML-Fehlerseite") << QByteArray("<html><body>Not Found</body></html>");
        QTest::newRow("abgeschnitten") << schema().left(schema().size() / 2);
        // Refers to a type that the schema does not define.
        QTest::newRow("unbekannter Typ") << QByteArray(schema()).replace("type=\"Zeitstempel\"", "type=\"Gibtsnicht\"");
    }
    void schemaFehlerhaft()
    {
        QFETCH(QByteArray, xsd);
        QVERIFY(!SchemaPruefung::SchemaUebersetzbar(xsd));
        QCOMPARE(SchemaPruefung::Pruefen(gueltig(), xsd).Ausgang, Ergebnis::SchemaFehlerhaft);
    }

    void dateiPruefen()
    {
        QTemporaryDir dir;
        const QString xsd = dir.filePath("s.xsd");
        const QString xml = dir.filePath("d.xml");
        // No schema file: nothing else is looked at.
        SchemaPruefung::DateiBefund d = SchemaPruefung::DateiPruefen(xml, xsd);
        QVERIFY(!d.SchemaVorhanden);
        {
            QFile f(xsd);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(schema());
        }
        // A missing file is refused, not a crash.
        d = SchemaPruefung::DateiPruefen(xml, xsd);
        QVERIFY(d.SchemaVorhanden);
        QCOMPARE(d.Pruefung.Ausgang, Ergebnis::DateiFehlerhaft);
        {
            QFile f(xml);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(gueltig());
        }
        d = SchemaPruefung::DateiPruefen(xml, xsd);
        QVERIFY(d.Pruefung.Gueltig());
        // Daten holds the file's bytes exactly as read.
        QCOMPARE(d.Daten, gueltig());
    }
};

// No GUI application is created, so the validation runs without one.
QTEST_GUILESS_MAIN(TstSchemaPruefung)
#include "tst_schemapruefung.moc"
