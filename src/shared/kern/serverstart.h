#pragma once
// The start of the program folder's database server, as both programs do it when they
// come up.
#include <QString>

#include <functional>

// What the server start does with processes and time. Tests replace single parts, so
// that they need not start a server or wait two seconds.
struct TStartUmgebung {
    std::function<bool(const QString& exeFileName)> processExists;
    std::function<void(const QString& datei)> Starten; // without parameters, in the file's own folder
    std::function<void(int ms)> Pause;

    static TStartUmgebung Standard();
};

// The fixed pause that lets a freshly started server come up.
inline constexpr int ServerstartPauseMs = 2000;

// Starts the program folder's database server unless a "firebird" process runs, and then
// gives it ServerstartPauseMs to come up. True when it was started. Whether the server
// came up is not checked: opening the database reports it.
bool DatenbankServerStarten(const QString& programmordner, const TStartUmgebung& umgebung);
