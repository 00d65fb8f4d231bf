#pragma once
// Reads a live document back with libxml2 (no network, no entities, no DTD) into a small
// tree the tests compare element by element.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace LiveXml {

struct TKnoten {
    QString Name;                              // with prefix, as written
    QList<QPair<QString, QString>> Attribute;  // in document order; namespace declarations apart
    QStringList Namensraeume;                  // "prefix=uri" declared here
    QString Text;                              // text content of an element without child elements
    QList<TKnoten> Kinder;

    const TKnoten* Kind(const QString& name) const
    {
        for (const TKnoten& k : Kinder)
            if (k.Name == name)
                return &k;
        return nullptr;
    }
    QString Attribut(const QString& name) const
    {
        for (const auto& a : Attribute)
            if (a.first == name)
                return a.second;
        return QStringLiteral("<fehlt>");
    }
    QStringList KinderNamen() const
    {
        QStringList n;
        for (const TKnoten& k : Kinder)
            n << k.Name;
        return n;
    }
    // The texts of the children, in order.
    QStringList KinderTexte() const
    {
        QStringList t;
        for (const TKnoten& k : Kinder)
            t << k.Text;
        return t;
    }
};

inline QString qs(const xmlChar* s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

inline TKnoten Umwandeln(xmlNodePtr n)
{
    TKnoten k;
    k.Name = n->ns && n->ns->prefix ? qs(n->ns->prefix) + ':' + qs(n->name) : qs(n->name);
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
        k.Namensraeume << qs(ns->prefix) + '=' + qs(ns->href);
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        xmlChar* wert = xmlNodeListGetString(n->doc, a->children, 1);
        const QString name = a->ns && a->ns->prefix ? qs(a->ns->prefix) + ':' + qs(a->name) : qs(a->name);
        k.Attribute.append({name, qs(wert)});
        xmlFree(wert);
    }
    bool elemente = false;
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) {
            elemente = true;
            k.Kinder.append(Umwandeln(c));
        }
    if (!elemente) {
        xmlChar* text = xmlNodeGetContent(n);
        k.Text = qs(text);
        xmlFree(text);
    }
    return k;
}

// The root element; *ok false when the text is not well-formed.
inline TKnoten Lesen(const QByteArray& text, bool* ok, QString* kodierung = nullptr)
{
    xmlDocPtr doc = xmlReadMemory(text.constData(), int(text.size()), "live.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    *ok = doc && xmlDocGetRootElement(doc);
    TKnoten wurzel;
    if (*ok) {
        wurzel = Umwandeln(xmlDocGetRootElement(doc));
        if (kodierung)
            *kodierung = qs(doc->encoding) + QStringLiteral(" ") + qs(doc->version);
    }
    if (doc)
        xmlFreeDoc(doc);
    return wurzel;
}

} // namespace LiveXml
