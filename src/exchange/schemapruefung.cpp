/*
 * Checks exchange files and schemas with libxml2, entirely from memory. Each public entry holds an
 * AussenSperre for its whole run, so no external load can happen during parsing, schema
 * compilation or validation. lesen turns bytes into a document or a German message, uebersetzen
 * compiles a schema through it, and Pruefen validates the file, keeping the first reported error.
 * SchemaHolen combines HttpsAbruf with a compile check before it replaces a stored copy.
 */
#include "schemapruefung.h"

#include <QFile>
#include <QSaveFile>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace {

// Collects the first error text the library reports through a structured handler.
struct Fehlersammler {
    QString Text;
    static void Melden(void* ctx, const xmlError* e)
    {
        auto* s = static_cast<Fehlersammler*>(ctx);
        if (!s->Text.isEmpty() || !e)
            return;
        s->Text = QString::fromUtf8(e->message ? e->message : "").trimmed();
        if (e->line > 0)
            s->Text += QStringLiteral(" (Zeile %1)").arg(e->line);
    }
};
// libxml2 2.9 declares the handler with a non-const error.
void melden(void* ctx, xmlErrorPtr e)
{
    Fehlersammler::Melden(ctx, e);
}

// While it lives, every attempt of the library to load an outside document (an external
// entity, a DTD, a schema's include or import) fails.
xmlParserInputPtr nichtsLaden(const char*, const char*, xmlParserCtxtPtr)
{
    // A null input makes each load attempt fail instead of reading anything.
    return nullptr;
}
// The loader is process-wide. The constructor saves the current one and the destructor restores it
// on every exit, early returns included; copying is deleted so the old loader is restored exactly
// once.
class AussenSperre {
public:
    AussenSperre() : m_vorher(xmlGetExternalEntityLoader()) { xmlSetExternalEntityLoader(nichtsLaden); }
    ~AussenSperre() { xmlSetExternalEntityLoader(m_vorher); }
    AussenSperre(const AussenSperre&) = delete;
    AussenSperre& operator=(const AussenSperre&) = delete;

private:
    xmlExternalEntityLoader m_vorher;
};

struct DocFrei {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct SchemaFrei {
    void operator()(xmlSchema* s) const { xmlSchemaFree(s); }
};
using DocZeiger = std::unique_ptr<xmlDoc, DocFrei>;
using SchemaZeiger = std::unique_ptr<xmlSchema, SchemaFrei>;

// Parser options for documents from outside: no network, no entity substitution, no DTD
// loading, no huge-document relaxations; white space is kept as it stands.
constexpr int LeseOptionen = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

DocZeiger lesen(const QByteArray& daten, QString& meldung)
{
    if (daten.isEmpty()) {
        meldung = QStringLiteral("Die Datei ist leer.");
        return nullptr;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        meldung = QStringLiteral("Kein Speicher für den XML-Parser.");
        return nullptr;
    }
    DocZeiger doc(xmlCtxtReadMemory(ctxt, daten.constData(), static_cast<int>(daten.size()), "datei.xml", nullptr,
                                    LeseOptionen));
    // Error text and line are copied out before the context is freed, because the error record
    // belongs to the context.
    const bool wohlgeformt = ctxt->wellFormed != 0;
    const xmlError* e = xmlCtxtGetLastError(ctxt);
    const QString text = e && e->message ? QString::fromUtf8(e->message).trimmed() : QString();
    const int zeile = e ? e->line : 0;
    xmlFreeParserCtxt(ctxt);
    // Both a missing document and the well-formed flag are checked; when the library gave no
    // message, a fixed text is used.
    if (!doc || !wohlgeformt) {
        meldung = text.isEmpty() ? QStringLiteral("Die Datei ist kein wohlgeformtes XML.")
                                 : text + QStringLiteral(" (Zeile %1)").arg(zeile);
        return nullptr;
    }
    // A document type declaration has no place in an exchange file or a schema.
    if (doc->intSubset || doc->extSubset) {
        meldung = QStringLiteral("Die Datei enthält eine Dokumenttyp-Deklaration.");
        return nullptr;
    }
    if (!xmlDocGetRootElement(doc.get())) {
        meldung = QStringLiteral("Die Datei hat kein Wurzelelement.");
        return nullptr;
    }
    return doc;
}

SchemaZeiger uebersetzen(const QByteArray& xsd, QString& meldung)
{
    DocZeiger doc = lesen(xsd, meldung);
    if (!doc)
        return nullptr;
    // The schema parser works on a document that lesen already checked, so a schema must also pass
    // the DOCTYPE and root tests.
    xmlSchemaParserCtxtPtr pctxt = xmlSchemaNewDocParserCtxt(doc.get());
    if (!pctxt) {
        meldung = QStringLiteral("Das Schema kann nicht gelesen werden.");
        return nullptr;
    }
    Fehlersammler fehler;
    xmlSchemaSetParserStructuredErrors(pctxt, melden, &fehler);
    SchemaZeiger schema(xmlSchemaParse(pctxt));
    xmlSchemaFreeParserCtxt(pctxt);
    if (!schema)
        meldung = fehler.Text.isEmpty() ? QStringLiteral("Das Schema lässt sich nicht übersetzen.") : fehler.Text;
    return schema;
}

} // namespace

bool SchemaPruefung::SchemaUebersetzbar(const QByteArray& xsd, QString* meldung)
{
    AussenSperre sperre;
    QString m;
    // uebersetzen writes m only on failure, so meldung becomes empty when the schema compiles.
    const bool ok = uebersetzen(xsd, m) != nullptr;
    if (meldung)
        *meldung = m;
    return ok;
}

SchemaPruefung::Befund SchemaPruefung::Pruefen(const QByteArray& xml, const QByteArray& xsd)
{
    AussenSperre sperre;
    Befund b;
    // The schema is compiled first, so a broken schema is reported as SchemaFehlerhaft whatever
    // state the file is in.
    SchemaZeiger schema = uebersetzen(xsd, b.Meldung);
    if (!schema) {
        b.Ausgang = Ergebnis::SchemaFehlerhaft;
        return b;
    }
    DocZeiger doc = lesen(xml, b.Meldung);
    if (!doc) {
        b.Ausgang = Ergebnis::DateiFehlerhaft;
        return b;
    }
    xmlSchemaValidCtxtPtr vctxt = xmlSchemaNewValidCtxt(schema.get());
    if (!vctxt) {
        b.Ausgang = Ergebnis::SchemaFehlerhaft;
        b.Meldung = QStringLiteral("Kein Speicher für die Validierung.");
        return b;
    }
    Fehlersammler fehler;
    xmlSchemaSetValidStructuredErrors(vctxt, melden, &fehler);
    // libxml2 returns 0 for valid, a positive number for validation errors and a negative one for
    // internal errors; every non-zero result is reported as Ungueltig.
    const int rc = xmlSchemaValidateDoc(vctxt, doc.get());
    xmlSchemaFreeValidCtxt(vctxt);
    if (rc == 0) {
        b.Ausgang = Ergebnis::Gueltig;
        b.Meldung.clear();
    } else {
        b.Ausgang = Ergebnis::Ungueltig;
        b.Meldung = fehler.Text.isEmpty() ? QStringLiteral("Die Datei entspricht nicht dem Schema.") : fehler.Text;
    }
    return b;
}

SchemaPruefung::DateiBefund SchemaPruefung::DateiPruefen(const QString& xmlDatei, const QString& xsdDatei)
{
    DateiBefund d;
    QFile xsd(xsdDatei);
    // A missing or unreadable schema leaves SchemaVorhanden false and Pruefung at its default
    // DateiFehlerhaft with an empty message.
    if (!xsd.exists() || !xsd.open(QIODevice::ReadOnly))
        return d;
    d.SchemaVorhanden = true;
    const QByteArray schema = xsd.readAll();
    QFile xml(xmlDatei);
    if (!xml.open(QIODevice::ReadOnly)) {
        d.Pruefung.Ausgang = Ergebnis::DateiFehlerhaft;
        d.Pruefung.Meldung = QStringLiteral("Die Datei %1 lässt sich nicht lesen.").arg(xmlDatei);
        return d;
    }
    d.Daten = xml.readAll();
    d.Pruefung = Pruefen(d.Daten, schema);
    return d;
}

SchemaPruefung::Abruf SchemaPruefung::SchemaHolen(const QString& adresse, const QString& ordner,
                                                  const HttpsAbruf::Grenzen& grenzen, QString* grund)
{
    const HttpsAbruf::Antwort a = HttpsAbruf::Holen(adresse, grenzen);
    const auto begruenden = [grund](const QString& text) {
        if (grund)
            *grund = text;
    };
    if (a.Fehler) {
        begruenden(a.Fehlertext);
        return Abruf::Fehlgeschlagen;
    }
    // Only reached without error, so this is a status below 400, or 401 or 407 (a 204, say). The
    // stored copy is left as it is, and the call is not counted as failed.
    if (a.Status != 200) {
        begruenden(QStringLiteral("HTTP-Status %1").arg(a.Status));
        return Abruf::NichtErsetzt;
    }
    QString meldung;
    if (!SchemaUebersetzbar(a.Inhalt, &meldung)) {
        begruenden(meldung);
        return Abruf::Fehlgeschlagen;
    }
    // The name is the text after the last slash: an address ending in "x/schema.xsd" gives
    // "schema.xsd", and one ending in a slash gives an empty name. The folder is joined without a
    // separator, so it must already end in one.
    const QString name = adresse.section(QLatin1Char('/'), -1);
    if (name.isEmpty()) {
        begruenden(QStringLiteral("Die Adresse nennt keine Datei."));
        return Abruf::Fehlgeschlagen;
    }
    QSaveFile datei(ordner + name);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(a.Inhalt) != a.Inhalt.size() || !datei.commit()) {
        begruenden(datei.errorString());
        return Abruf::Fehlgeschlagen;
    }
    // Success clears any earlier reason.
    begruenden(QString());
    return Abruf::Ersetzt;
}
