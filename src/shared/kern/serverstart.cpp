/*
 * Builds the real start environment from the platform's process check, detached start and thread
 * sleep, and starts the server through whichever environment it is given.
 */
#include "serverstart.h"

#include "plattform.h"

#include <QThread>

TStartUmgebung TStartUmgebung::Standard()
{
    TStartUmgebung u;
    u.processExists = [](const QString& name) { return Plattform::processExists(name); };
    u.Starten = [](const QString& datei) { Plattform::ExecuteFile(datei, QString(), QString()); };
    u.Pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    return u;
}

bool DatenbankServerStarten(const QString& programmordner, const TStartUmgebung& umgebung)
{
    // A running "firebird" process means no start and no pause, and the result is false.
    if (umgebung.processExists(QStringLiteral("firebird")))
        return false;
    umgebung.Starten(programmordner + QStringLiteral("firebird/firebird"));
    umgebung.Pause(ServerstartPauseMs);
    return true;
}
