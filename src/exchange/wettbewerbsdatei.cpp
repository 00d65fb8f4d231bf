/*
 * Reads an exchange file into a libxml2 tree and hands out TElement views of its nodes. TDokument
 * owns the tree through Daten, and each TElement holds a raw pointer into it. Elements are
 * therefore usable only while their document stays loaded: every Laden or LadenAusSpeicher
 * replaces Daten and frees the previous tree. Loading hooks the DOCTYPE callback to stop the
 * parse, then checks well-formedness, and records any refusal in Fehler.
 */
#include "wettbewerbsdatei.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

namespace Wettbewerbsdatei {

namespace {
xmlNode* knoten(void* k) { return static_cast<xmlNode*>(k); }

bool istElement(const xmlNode* n) { return n && n->type == XML_ELEMENT_NODE; }

bool heisst(const xmlNode* n, const char* name)
{
    // Names compare exactly, prefix included: "x:Spiel" is not "Spiel".
    if (n->ns && n->ns->prefix)
        return false;
    // n->name is the local name without the prefix, which is why the prefix case is ruled out
    // before this compare.
    return std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// A document type declaration is refused before its internal subset is read: no entity
// declared in it ever exists, so no entity can expand and none can point outside.
struct Abwehr {
    bool doctype = false;
};

// libxml2 calls this for the document type declaration, before any entity in it is read. It
// reaches Abwehr through ctxt->_private and stops the parse there.
void internesSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    static_cast<Abwehr*>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}
} // namespace

QString TElement::Name() const
{
    if (!m_knoten)
        return {};
    const xmlNode* n = knoten(m_knoten);
    QString name = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
    if (n->ns && n->ns->prefix)
        name = QString::fromUtf8(reinterpret_cast<const char*>(n->ns->prefix)) + QLatin1Char(':') + name;
    return name;
}

QString TElement::Text() const
{
    // Returns an empty but non-null QString, the same value as for an element with no text.
    if (!m_knoten)
        return QString("");
    // Concatenates the text of all descendants; the buffer belongs to libxml2 and must be freed
    // with xmlFree.
    xmlChar* inhalt = xmlNodeGetContent(knoten(m_knoten));
    if (!inhalt)
        return QString("");
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(inhalt));
    xmlFree(inhalt);
    return text;
}

TElement TElement::Kind(const char* name) const
{
    if (!m_knoten)
        return {};
    // Only direct children are searched, and the first match wins.
    for (xmlNode* k = knoten(m_knoten)->children; k; k = k->next)
        if (istElement(k) && heisst(k, name))
            return TElement(k);
    return {};
}

QList<TElement> TElement::Kinder() const
{
    QList<TElement> kinder;
    if (m_knoten)
        for (xmlNode* k = knoten(m_knoten)->children; k; k = k->next)
            if (istElement(k))
                kinder.append(TElement(k));
    return kinder;
}

QList<TElement> TElement::Kinder(const char* name) const
{
    QList<TElement> kinder;
    if (m_knoten)
        for (xmlNode* k = knoten(m_knoten)->children; k; k = k->next)
            if (istElement(k) && heisst(k, name))
                kinder.append(TElement(k));
    return kinder;
}

// Replacing m_daten runs this destructor, which frees any earlier document.
struct TDokument::Daten {
    xmlDocPtr doc = nullptr;
    ~Daten()
    {
        if (doc)
            xmlFreeDoc(doc);
    }
};

TDokument::TDokument() : m_daten(std::make_unique<Daten>()) {}

TDokument::~TDokument() = default;

bool TDokument::Laden(const QString& dateiname)
{
    QFile f(dateiname);
    if (!f.open(QIODevice::ReadOnly)) {
        // Drops any earlier document, so that after a failed open Wurzel reports a missing root.
        m_daten = std::make_unique<Daten>();
        m_fehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(dateiname, f.errorString());
        return false;
    }
    return LadenAusSpeicher(f.readAll());
}

bool TDokument::LadenAusSpeicher(const QByteArray& daten)
{
    // Reset first: any refusal below leaves nothing loaded and no stale error text.
    m_daten = std::make_unique<Daten>();
    m_fehler.clear();
    if (daten.isEmpty()) {
        m_fehler = QStringLiteral("Die Datei ist leer.");
        return false;
    }

    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        m_fehler = QStringLiteral("Kein Speicher für den XML-Leser.");
        return false;
    }
    Abwehr abwehr;
    // Abwehr lives on the stack; that is enough, because the callback runs only inside
    // xmlCtxtReadMemory below.
    ctxt->_private = &abwehr;
    ctxt->sax->internalSubset = internesSubset;
    // No network, no entity substitution, no DTD loading or validation; errors are
    // collected here instead of printed.
    const int optionen = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, daten.constData(), int(daten.size()), nullptr, nullptr, optionen);
    // Checked first: the stop may also make the parse look ill-formed, and this message names the
    // real reason.
    if (abwehr.doctype) {
        m_fehler = QStringLiteral("Die Datei enthält eine Dokumenttyp-Deklaration (DOCTYPE); "
                                  "solche Dateien werden nicht gelesen.");
    } else if (!doc || !ctxt->wellFormed) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        QString grund = e && e->message ? QString::fromUtf8(e->message).trimmed()
                                        : QStringLiteral("unbekannter Fehler");
        const int zeile = e ? e->line : 0;
        m_fehler = QStringLiteral("Die Datei ist keine gültige XML-Datei (Zeile %1): %2").arg(zeile).arg(grund);
    }
    if (!m_fehler.isEmpty()) {
        // A document may exist even though it was refused.
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return false;
    }
    xmlFreeParserCtxt(ctxt);
    // The tree now belongs to Daten and is freed with it.
    m_daten->doc = doc;
    return true;
}

TElement TDokument::Wurzel() const
{
    if (!m_daten->doc)
        return {};
    return TElement(xmlDocGetRootElement(m_daten->doc));
}

bool TDokument::IstWettbewerbsdatei() const
{
    const TElement w = Wurzel();
    // Compares the qualified name, so a prefixed root such as "x:TarvelWettbewerb" is not
    // accepted.
    return w.Vorhanden() && w.Name() == QLatin1String(Wettbewerbsdatei::Wurzel);
}

} // namespace Wettbewerbsdatei
