#pragma once
// Competition exchange: file of a match day, download and upload.
#include <QString>

namespace Austausch {
// Name of the competition exchange file's schema in the program folder.
inline constexpr const char* SchemaDatei = "tarvelwettbewerb.xsd";
inline constexpr const char* DownloadDatei = "download.xml";
inline constexpr const char* ExportDatei = "exportspielergebnisse.xml";
QString Pfad(const char* datei);
}
