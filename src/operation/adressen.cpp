/*
 * Resolves built-in addresses, letting environment variables override them.
 */
#include "adressen.h"

QString Adressen::Wert(const char* umgebung, const char* vorgabe)
{
    const QByteArray w = qgetenv(umgebung);
    // An unset or empty variable falls back to the built-in value.
    return w.isEmpty() ? QString::fromUtf8(vorgabe) : QString::fromLocal8Bit(w);
}

QString Adressen::XsdServerAdresse()
{
    QString a = Wert("TARVEL_XSD_SERVER", XsdServer);
    if (!a.endsWith(QLatin1Char('/')))
        a += QLatin1Char('/');
    return a;
}
