/*
 * Builds a file's full path by prefixing the program folder.
 */
#include "austausch.h"

#include "plattform.h"

QString Austausch::Pfad(const char* datei)
{
    return Plattform::ProgrammOrdner() + QString::fromLatin1(datei);
}
