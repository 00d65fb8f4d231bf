/*
 * Pings a host with one ICMP echo request and records why it failed in a per-thread last error.
 * Aufloesen turns a name into an IPv4 address, Echo sends one request and waits for the matching
 * reply, and EchoName joins the two. Each of them gives a number: the round trip in milliseconds
 * (0 or more) on success. A failure gives -1 or -2, with the reason left in the last error.
 */
#include "ping.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Per thread, like the system's own last error: the live post pings from its worker.
thread_local uint32_t g_letzterFehler = 0;

// Computes the ones' complement sum of big-endian 16-bit words. An odd last byte counts as a high
// byte, and carries are folded back until the sum fits 16 bits (0x1FFFE folds to 0xFFFF). The
// complement is returned in network order.
uint16_t pruefsumme(const void* daten, size_t laenge)
{
    const auto* p = static_cast<const uint8_t*>(daten);
    uint32_t summe = 0;
    for (size_t i = 0; i + 1 < laenge; i += 2)
        summe += static_cast<uint32_t>(p[i] << 8 | p[i + 1]);
    if (laenge & 1)
        summe += static_cast<uint32_t>(p[laenge - 1] << 8);
    while (summe >> 16)
        summe = (summe & 0xFFFF) + (summe >> 16);
    return htons(static_cast<uint16_t>(~summe));
}

uint32_t statusCode(uint32_t code)
{
    // Codes from 11001 to 11004 get 0x20000000 added, and any other code passes unchanged; for
    // example, 11002 becomes 0x20002AFA.
    return code >= 11001 && code <= 11004 ? 0x20000000u + code : code;
}
} // namespace

namespace Ping {

uint32_t LetzterFehler() { return g_letzterFehler; }
void SetzeLetzterFehler(uint32_t code) { g_letzterFehler = statusCode(code); }

int Auswerten(const QVector<Antwort>& antworten)
{
    // Only the first three answers are looked at, and the first success gives its round trip. Echo
    // itself never records more than one answer.
    const int anzahl = std::min<int>(3, antworten.size());
    for (int i = 0; i < anzahl; ++i)
        if (antworten[i].status == IpSuccess)
            return static_cast<int>(antworten[i].rundreiseMs);
    return -1;
}

bool Aufloesen(const QString& name, uint32_t& adresse)
{
    QByteArray host = name.toLocal8Bit();
    // An empty name means this machine's own host name. The size minus one keeps the zeroed last
    // byte as its terminator.
    if (host.isEmpty()) {
        char eigener[256] = {};
        ::gethostname(eigener, sizeof eigener - 1);
        host = eigener;
    }
    addrinfo hinweis{};
    hinweis.ai_family = AF_INET;
    addrinfo* ergebnis = nullptr;
    const int rc = ::getaddrinfo(host.constData(), nullptr, &hinweis, &ergebnis);
    if (rc != 0 || !ergebnis) {
        g_letzterFehler = rc == EAI_NONAME || rc == EAI_NODATA ? HostNichtGefunden
                          : rc == EAI_AGAIN                    ? NochmalVersuchen
                                                               : KeineWiederherstellung;
        return false;
    }
    // Takes the first IPv4 result, kept in network byte order as `Echo` expects it.
    adresse = reinterpret_cast<sockaddr_in*>(ergebnis->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(ergebnis);
    g_letzterFehler = 0;
    return true;
}

int Echo(uint32_t adresse, int zeitlimitMs)
{
    // An unprivileged ICMP socket where the system allows it, else a raw one.
    bool roh = false;
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s < 0) {
        s = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        roh = true;
    }
    if (s < 0) {
        g_letzterFehler = KeinIcmpHandle;
        return -2;
    }
    static std::atomic<uint16_t> folge{0};
    icmphdr anfrage{};
    anfrage.type = ICMP_ECHO;
    anfrage.un.echo.id = htons(static_cast<uint16_t>(::getpid()));
    anfrage.un.echo.sequence = htons(++folge);
    // The checksum is computed while its own field is still zero, as the zero-initialised header
    // leaves it.
    anfrage.checksum = pruefsumme(&anfrage, sizeof anfrage);

    sockaddr_in ziel{};
    ziel.sin_family = AF_INET;
    ziel.sin_addr.s_addr = adresse;
    QElapsedTimer uhr;
    uhr.start();
    if (::sendto(s, &anfrage, sizeof anfrage, 0, reinterpret_cast<sockaddr*>(&ziel), sizeof ziel) < 0) {
        g_letzterFehler = statusCode(static_cast<uint32_t>(errno));
        ::close(s);
        return -2;
    }
    QVector<Antwort> antworten;
    for (;;) {
        const qint64 rest = zeitlimitMs - uhr.elapsed();
        if (rest <= 0)
            break;
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(rest)) <= 0)
            break;
        uint8_t puffer[1500];
        sockaddr_in von{};
        socklen_t vonLaenge = sizeof von;
        const ssize_t n = ::recvfrom(s, puffer, sizeof puffer, 0, reinterpret_cast<sockaddr*>(&von), &vonLaenge);
        if (n <= 0)
            continue;
        const uint8_t* icmp = puffer;
        ssize_t laenge = n;
        if (roh) {
            // A raw socket delivers the IP header in front of the ICMP message; its length is
            // `ihl` 32-bit words, usually 5, which gives 20 bytes.
            const auto* ip = reinterpret_cast<const iphdr*>(puffer);
            icmp += ip->ihl * 4;
            laenge -= ip->ihl * 4;
        }
        if (laenge < static_cast<ssize_t>(sizeof(icmphdr)) || von.sin_addr.s_addr != adresse)
            continue;
        icmphdr kopf;
        std::memcpy(&kopf, icmp, sizeof kopf);
        // On a datagram ICMP socket the system sets the identifier itself, so only a raw socket's
        // reply is matched by it. The sequence number is checked in both cases.
        if (kopf.type == ICMP_ECHOREPLY && (!roh || kopf.un.echo.id == anfrage.un.echo.id) &&
            kopf.un.echo.sequence == anfrage.un.echo.sequence) {
            // The round trip in whole milliseconds, rounded up: a reply that came back
            // took time, however little.
            const qint64 ns = uhr.nsecsElapsed();
            // Example: 1.2 ms, that is 1200000 ns, becomes (1200000 + 999999) / 1000000 = 2.
            antworten.append({IpSuccess, static_cast<uint32_t>((ns + 999999) / 1000000)});
            break;
        }
        if (kopf.type == ICMP_DEST_UNREACH) {
            // This answer is not a success, so Auswerten returns -1 for it.
            antworten.append({11003, 0});
            break;
        }
    }
    ::close(s);
    if (antworten.isEmpty()) {
        g_letzterFehler = IpReqTimedOut;
        return -1;
    }
    return Auswerten(antworten);
}

int EchoName(const QString& name, int zeitlimitMs)
{
    uint32_t adresse = 0;
    if (!Aufloesen(name, adresse))
        return g_letzterFehler == HostNichtGefunden || g_letzterFehler == NochmalVersuchen ? -1 : -2;
    return Echo(adresse, zeitlimitMs);
}

} // namespace Ping
