#pragma once
// The main window's start-up services for tests: the instance lock is free, the database
// server runs, audio starts; nothing is executed, slept, downloaded or ended.
#include "formtarvelspiel.h"

inline TStartDienste StilleStartDienste()
{
    TStartDienste d;
    d.EinzelInstanzSperren = [](const QString&) { return true; };
    d.processExists = [](const QString&) { return true; };
    d.ExecuteFile = [](const QString&, const QString&, const QString&) {};
    d.Schlafen = [](int) {};
    d.AudioInitialisieren = [] { return true; };
    d.DownloadFenster = [](QWidget*) { return 0; };
    d.ProgrammBeenden = [] {};
    return d;
}
