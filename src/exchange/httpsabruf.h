#pragma once
// The schema's download client: one synchronous GET over HTTP 1.0, IPv4 only, no proxy,
// at most five redirects, TLS 1.2 or newer with the library's own cipher defaults and
// without checking the server's certificate or host name. The request is abandoned when
// no data arrived for the idle time-out.
#include <QByteArray>
#include <QString>

namespace HttpsAbruf {

// Time without data after which a request is abandoned.
inline constexpr int ZeitlimitOhneDatenMs = 30000;
inline constexpr long MaxWeiterleitungen = 5;

struct Antwort {
    // The request failed: no connection, time-out, TLS failure, too many redirects, or a
    // response status of 400 and above other than 401 and 407.
    bool Fehler = false;
    long Status = 0;    // last response status (0 when none came)
    QByteArray Inhalt;  // the body of the last response
    QString Fehlertext; // what went wrong, for the log of tests
};

Antwort Holen(const QString& adresse, int zeitlimitOhneDatenMs = ZeitlimitOhneDatenMs);

} // namespace HttpsAbruf
