#pragma once
// Built-in remote addresses of TarvelSpiel. Each can be overridden through an
// environment variable (tests and the demonstration point them at this machine).
#include <QString>

namespace Adressen {
// Exchange database: server ("host" or "host/port") and the server-side file.
inline constexpr const char* ExternServer = "datenbank.pedalwelt.de";
inline constexpr const char* ExternDatei = "c:\\pedalwelt\\tarvel\\TARVEL.GDB";
inline constexpr const char* ExternBenutzer = "USER_UPDOWN";
inline constexpr const char* ExternPasswort = "FlugKuhe1984$";
// The host name that every caller hands to the reachability test, and the server
// that is really pinged in its place.
inline constexpr const char* InternetZiel = "www.pedalwelt.de";
inline constexpr const char* PingServer = "erreichbar.pedalwelt.de";

// Exchange web server: the base address of the schema of the exchange file.
inline constexpr const char* XsdServer = "https://austausch.pedalwelt.de/";

QString Wert(const char* umgebung, const char* vorgabe);
inline QString ExternServerAdresse() { return Wert("TARVEL_EXTERN_SERVER", ExternServer); }
inline QString ExternDateiPfad() { return Wert("TARVEL_EXTERN_DATEI", ExternDatei); }
// Always ends in "/".
QString XsdServerAdresse();
inline QString PingServerName() { return Wert("TARVEL_PING_HOST", PingServer); }
} // namespace Adressen
