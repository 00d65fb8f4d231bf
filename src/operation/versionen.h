#pragma once
// File versions of the program and their comparison.
#include <QString>

QString DateiVersionKurz(const QString& datei);     // major.minor.release
QString FileVersionToString(const QString& datei);  // "%d.%d.%d.%d", empty without version
// Negative when A is the older version. Raises TFehler "Ungültige Versionsnummer: " for
// a version of other than four parts, EKonvertierungsFehler for a part that is no number.
int CompareFileVersion(const QString& A, const QString& B);
