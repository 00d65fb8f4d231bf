/*
 * Reads a program file's version through the platform layer and compares two dotted four-part
 * version texts by their numbers, raising TFehler or EKonvertierungsFehler on malformed input.
 */
#include "versionen.h"

#include "fehler.h"
#include "plattform.h"

#include <QStringList>

QString DateiVersionKurz(const QString& datei)
{
    int v[4];
    if (!Plattform::LeseDateiVersion(datei, v))
        return {};
    return QStringLiteral("%1.%2.%3").arg(v[0]).arg(v[1]).arg(v[2]);
}

QString FileVersionToString(const QString& datei)
{
    return Plattform::DateiVersion(datei);
}

namespace {
QStringList teile(const QString& version)
{
    const QString v = version.isEmpty() ? QStringLiteral("1.0.0.0") : version;
    const QStringList t = v.split('.');
    if (t.size() != 4)
        throw TFehler(QStringLiteral("Ungültige Versionsnummer: ") + version);
    return t;
}

int zahl(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw EKonvertierungsFehler(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return n;
}
} // namespace

int CompareFileVersion(const QString& A, const QString& B)
{
    const QStringList a = teile(A);
    const QStringList b = teile(B);
    for (int i = 0; i < 4; ++i) {
        const int x = zahl(a[i]);
        const int y = zahl(b[i]);
        if (x != y)
            return x - y;
    }
    return 0;
}
