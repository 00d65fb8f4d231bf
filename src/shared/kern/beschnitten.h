#pragma once
// Text trimmed the way the programs trim typed and exported values: blanks and control
// characters (every code up to 32) go at both ends, everything else stays.
#include <QString>

QString Beschnitten(const QString& text);
