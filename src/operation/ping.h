#pragma once
// ICMP echo for the reachability test: one echo request, 1000 ms by default.
#include <QString>
#include <QVector>

#include <cstdint>

namespace Ping {

inline constexpr uint32_t KeineIcmpBibliothek = 0x20000002;
inline constexpr uint32_t KeinIcmpHandle = 0x20000003;
inline constexpr uint32_t NameNichtAufgeloest = 0x20000004;
inline constexpr uint32_t IpSuccess = 0;
inline constexpr uint32_t IpReqTimedOut = 11010;
// Name look-up codes of the socket library: host not found, try again.
inline constexpr uint32_t HostNichtGefunden = 11001;
inline constexpr uint32_t NochmalVersuchen = 11002;
inline constexpr uint32_t KeineWiederherstellung = 11003;

struct Antwort {
    uint32_t status = IpSuccess;
    uint32_t rundreiseMs = 0;
};

uint32_t LetzterFehler();
void SetzeLetzterFehler(uint32_t code);

// How the replies of one echo are judged: the first of at most three replies whose
// status is success gives its round-trip time; none succeeded gives -1.
int Auswerten(const QVector<Antwort>& antworten);

// Resolves a name to its first IPv4 address (empty name: this computer).
bool Aufloesen(const QString& name, uint32_t& adresse);
// One echo to an address (network byte order): round-trip ms, -1 or -2.
int Echo(uint32_t adresse, int zeitlimitMs);
// One echo to a host name: round-trip ms, -1 or -2.
int EchoName(const QString& name, int zeitlimitMs);

} // namespace Ping
