#pragma once
// What the measurement programs share: the clock and percentiles of their figures, one
// line per figure, and a temporary program folder with a new database (the sample match
// day) served by the build's private database server.
#include "plattform.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace Messung {

using Uhr = std::chrono::steady_clock;

inline double us(Uhr::duration d)
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) / 1000.0;
}

// CLOCK_MONOTONIC in microseconds: the same clock in every process of the machine, so
// that two processes can compare their times.
inline qint64 MonotonUs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

inline double perzentil(std::vector<double> werte, double anteil)
{
    if (werte.empty())
        return NAN;
    std::sort(werte.begin(), werte.end());
    const size_t rang = size_t(std::ceil(anteil * double(werte.size())));
    return werte[std::clamp<size_t>(rang, 1, werte.size()) - 1];
}

// One line: what was measured (in a column `breite` wide), how often, and p50, p95 and
// the maximum in ms with `stellen` decimals.
inline void zeigen(const char* was, const std::vector<double>& werteUs, int breite, int stellen)
{
    std::printf("%-*s n %4zu  p50 %8.*f ms  p95 %8.*f ms  max %8.*f ms\n", breite, was, werteUs.size(), stellen,
                perzentil(werteUs, 0.50) / 1000.0, stellen, perzentil(werteUs, 0.95) / 1000.0, stellen,
                perzentil(werteUs, 1.0) / 1000.0);
}

// Reads the options "--name N" of `argumente` into the numbers named in `zahlen` and the
// switches "--name" into the flags named in `schalter` (set to true); false for anything
// else (an unknown word, a name without its number).
inline bool ZahlOptionen(const QStringList& argumente, const std::vector<std::pair<const char*, int*>>& zahlen,
                         const std::vector<std::pair<const char*, bool*>>& schalter = {})
{
    for (int i = 0; i < argumente.size(); ++i) {
        bool bekannt = false;
        for (const auto& [name, zahl] : zahlen)
            if (argumente[i] == QLatin1String(name) && i + 1 < argumente.size()) {
                *zahl = argumente[++i].toInt();
                bekannt = true;
                break;
            }
        for (const auto& [name, an] : schalter)
            if (!bekannt && argumente[i] == QLatin1String(name)) {
                *an = true;
                bekannt = true;
                break;
            }
        if (!bekannt)
            return false;
    }
    return true;
}

inline QString programmordner() { return QStringLiteral(TARVEL_PROGRAMMORDNER "/"); }

// Starts the build's private server and makes `pfad` (an empty folder, trailing '/') the
// programs' folder with a new database holding the sample match day. On failure it says
// why and returns false.
inline bool MessordnerAnlegen(const QString& pfad)
{
    if (QProcess::execute(programmordner() + "firebird/start", {}) != 0) {
        std::fprintf(stderr, "Der Datenbankserver in %sfirebird startet nicht.\n", qPrintable(programmordner()));
        return false;
    }
    QFile::link(programmordner() + "firebird", pfad + "firebird");
    if (QProcess::execute(QStringLiteral(TARVEL_QUELLORDNER "/tools/neue-datenbank.sh"),
                          {programmordner(), pfad + "tarvelspiel.gdb", QStringLiteral(TARVEL_SQLORDNER), "--beispiel"}) !=
        0) {
        std::fprintf(stderr, "Die Messdatenbank konnte nicht angelegt werden.\n");
        return false;
    }
    Plattform::SetzeProgrammOrdner(pfad);
    Plattform::BibliothekspfadSetzen(pfad + "firebird");
    return true;
}

} // namespace Messung
