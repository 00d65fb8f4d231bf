#pragma once
// The schema's download client: one synchronous GET over HTTP 1.0, IPv4 only, no proxy,
// at most five redirects (to http and https addresses only), TLS 1.2 or newer with the
// library's own cipher defaults and without checking the server's certificate or host
// name. The request is abandoned when no data arrived for the idle time-out, when the
// whole fetch takes longer than its total time, or when the body grows beyond its
// largest size; only the body of the last response of a redirect chain is kept.
#include <QByteArray>
#include <QString>

namespace HttpsAbruf {

// Time without data after which a request is abandoned.
inline constexpr int ZeitlimitOhneDatenMs = 30000;
// The whole fetch, redirects included. A schema is a few kilobytes: even a slow line
// brings it in seconds, so a server that still sends after a minute (a byte now and then,
// which the idle time-out never sees) is not delivering a schema.
inline constexpr int GesamtzeitMs = 60000;
// The largest body accepted: a schema of a few kilobytes with ample room to grow; a larger
// body is no schema and is not held in memory.
inline constexpr qint64 HoechstgroesseBytes = 1024 * 1024;
inline constexpr long MaxWeiterleitungen = 5;

struct Grenzen {
    int OhneDatenMs = ZeitlimitOhneDatenMs;
    int GesamtMs = GesamtzeitMs;
    qint64 HoechstBytes = HoechstgroesseBytes;
};

struct Antwort {
    // The request failed: no connection, time-out (idle or total), a body beyond the
    // largest size, TLS failure, too many redirects, a redirect to another scheme, or a
    // response status of 400 and above other than 401 and 407.
    bool Fehler = false;
    long Status = 0;    // last response status (0 when none came)
    QByteArray Inhalt;  // the body of the last response
    QString Fehlertext; // what went wrong, for the log of tests
};

Antwort Holen(const QString& adresse, const Grenzen& grenzen = {});

} // namespace HttpsAbruf
