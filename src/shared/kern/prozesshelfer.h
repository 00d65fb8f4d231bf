#pragma once
// The process and version routines both programs' data module units offer.
#include "plattform.h"

inline void ExecuteFile(const QString& datei, const QString& parameter, const QString& ordner,
                        bool warten = false, const Plattform::WarteRueckruf& rueckruf = {})
{
    Plattform::ExecuteFile(datei, parameter, ordner, warten, rueckruf);
}

// major.minor.release.build of a file, empty for a file without version record.
inline QString DateiVersion(const QString& datei)
{
    return Plattform::DateiVersion(datei);
}
