/*
 * Drops every character with a code up to 32 from both ends of a text and keeps the rest
 * unchanged.
 */
#include "beschnitten.h"

QString Beschnitten(const QString& text)
{
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text.at(anfang).unicode() <= 32)
        ++anfang;
    // Stops at anfang, so a text of only blanks gives an empty result, e.g. " \t" yields "".
    while (ende > anfang && text.at(ende - 1).unicode() <= 32)
        --ende;
    return text.mid(anfang, ende - anfang);
}
