// Latency of the display channel's goal event: from the start of "execute procedure TOR1"
// in this process to the handler of event "Tor1" in a second process, the way the
// scoreboard receives it.
//
//   tor1_latenz [--runden N] [DATEI]
//
// Without DATEI a new database is created in a temporary folder through the build's
// private server (started when it does not run). The second process is this program
// started again as "tor1_latenz --hoerer ADRESSE": it subscribes to "Tor1" and writes one
// line per event with its CLOCK_MONOTONIC time in microseconds; that clock is the same in
// every process of the machine, so the two times can be subtracted.
#include "datenbank.h"
#include "messhilfe.h"
#include "plattform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 WarteGrenzeUs = 2'000'000; // a round without event after 2 s is lost

using Messung::MonotonUs;
using Messung::programmordner;

// ---- The listening process ----------------------------------------------------------

int hoeren(const QString& adresse)
{
    TIBDatabase db(QStringLiteral("Hoerer"));
    LokalAnmelden(db, adresse);
    try {
        db.Open();
    } catch (const TFehler& e) {
        std::fprintf(stderr, "Hörer: %s\n", qPrintable(e.Text()));
        return 2;
    }
    QSqlDriver* treiber = db.Db().driver();
    if (!treiber->subscribeToNotification(QStringLiteral("Tor1"))) {
        std::fprintf(stderr, "Hörer: Ereignis Tor1 nicht abonniert\n");
        return 2;
    }
    QObject::connect(treiber, &QSqlDriver::notification, [](const QString& name) {
        const qint64 t = MonotonUs();
        if (name == QLatin1String("Tor1")) {
            std::printf("%lld\n", static_cast<long long>(t));
            std::fflush(stdout);
        }
    });
    // Ends when the measuring process closes this process's input (or ends itself).
    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, [&eingabe] {
        char puffer[256];
        if (::read(STDIN_FILENO, puffer, sizeof puffer) <= 0) {
            eingabe.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    std::printf("bereit\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// ---- The measuring process ----------------------------------------------------------

// The next line of the listener, waiting until the monotonic deadline at most.
bool zeileLesen(QProcess& p, QByteArray& zeile, qint64 bisUs)
{
    while (!p.canReadLine()) {
        const qint64 rest = bisUs - MonotonUs();
        if (rest <= 0 || p.state() != QProcess::Running)
            return false;
        p.waitForReadyRead(int(std::max<qint64>(1, rest / 1000)));
    }
    zeile = p.readLine().trimmed();
    return true;
}

void verwerfen(QProcess& p, int ms)
{
    QByteArray zeile;
    while (zeileLesen(p, zeile, MonotonUs() + ms * 1000LL)) {
    }
}

// A percentile of figures in microseconds, in ms.
double perzentilMs(const std::vector<double>& werteUs, double anteil)
{
    return Messung::perzentil(werteUs, anteil) / 1000.0;
}

int messen(int runden, QString datei)
{
    if (QProcess::execute(programmordner() + "firebird/start", {}) != 0) {
        std::fprintf(stderr, "Der Datenbankserver in %sfirebird startet nicht.\n", qPrintable(programmordner()));
        return 2;
    }
    Plattform::BibliothekspfadSetzen(programmordner() + "firebird");

    QTemporaryDir ordner;
    if (datei.isEmpty()) {
        datei = ordner.path() + "/tor1_latenz.gdb";
        const int rc = QProcess::execute(QStringLiteral(TARVEL_QUELLORDNER "/tools/neue-datenbank.sh"),
                                         {programmordner(), datei, QStringLiteral(TARVEL_SQLORDNER)});
        if (rc != 0) {
            std::fprintf(stderr, "Die Messdatenbank konnte nicht angelegt werden.\n");
            return 2;
        }
    }
    const QString adresse = LokaleDatenbankAdresse(programmordner(), QFileInfo(datei).absoluteFilePath());

    TIBDatabase db(QStringLiteral("Messung"));
    LokalAnmelden(db, adresse);
    try {
        db.Open();
    } catch (const TFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 2;
    }
    TIBStoredProc tor1(db, QStringLiteral("TOR1"));

    QProcess hoerer;
    hoerer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hoerer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hoerer"), adresse});
    auto beenden = [&hoerer] {
        hoerer.closeWriteChannel();
        if (!hoerer.waitForFinished(3000)) {
            hoerer.kill();
            hoerer.waitForFinished(1000);
        }
    };
    QByteArray zeile;
    if (!hoerer.waitForStarted(5000) || !zeileLesen(hoerer, zeile, MonotonUs() + 10'000'000) || zeile != "bereit") {
        std::fprintf(stderr, "Der Hörer-Prozess meldet sich nicht.\n");
        beenden();
        return 2;
    }

    try {
        // Until the subscription is in place at the server, an event can pass unseen.
        bool angekommen = false;
        for (int versuch = 0; versuch < 20 && !angekommen; ++versuch) {
            tor1.ExecProc();
            angekommen = zeileLesen(hoerer, zeile, MonotonUs() + 500'000);
        }
        if (!angekommen) {
            std::fprintf(stderr, "Der Hörer empfängt keine Ereignisse.\n");
            beenden();
            return 2;
        }
        verwerfen(hoerer, 200);

        std::vector<double> latenz, ausfuehrung;
        int verloren = 0;
        for (int runde = 0; runde < runden; ++runde) {
            const qint64 start = MonotonUs();
            tor1.ExecProc();
            ausfuehrung.push_back(double(MonotonUs() - start));
            bool empfangen = false;
            while (zeileLesen(hoerer, zeile, start + WarteGrenzeUs)) {
                bool ok = false;
                const qint64 t = zeile.toLongLong(&ok);
                if (ok && t >= start) { // an older line belongs to an earlier round
                    latenz.push_back(double(t - start));
                    empfangen = true;
                    break;
                }
            }
            if (!empfangen) {
                ++verloren;
                std::fprintf(stderr, "Runde %d: kein Ereignis innerhalb von 2 s\n", runde + 1);
                if (hoerer.state() != QProcess::Running) {
                    std::fprintf(stderr, "Der Hörer-Prozess ist beendet.\n");
                    break;
                }
                verwerfen(hoerer, 200); // a late event must not count for the next round
            }
        }
        beenden();

        std::printf("TOR1 -> \"Tor1\" im zweiten Prozess: %d Runden, %zu empfangen, %d verloren\n", runden,
                    latenz.size(), verloren);
        std::printf("Latenz ms:                     p50 %.3f  p95 %.3f  max %.3f\n", perzentilMs(latenz, 0.50),
                    perzentilMs(latenz, 0.95), perzentilMs(latenz, 1.0));
        std::printf("davon execute procedure ms:    p50 %.3f  p95 %.3f  max %.3f\n", perzentilMs(ausfuehrung, 0.50),
                    perzentilMs(ausfuehrung, 0.95), perzentilMs(ausfuehrung, 1.0));
        return verloren == 0 ? 0 : 1;
    } catch (const TFehler& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        beenden();
        return 2;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments().mid(1);
    if (argumente.size() == 2 && argumente[0] == QLatin1String("--hoerer"))
        return hoeren(argumente[1]);

    int runden = 200;
    QString datei;
    for (int i = 0; i < argumente.size(); ++i) {
        if (argumente[i] == QLatin1String("--runden") && i + 1 < argumente.size()) {
            runden = argumente[++i].toInt();
        } else if (!argumente[i].startsWith(QLatin1String("--")) && datei.isEmpty()) {
            datei = argumente[i];
        } else {
            runden = 0;
            break;
        }
    }
    if (runden < 1) {
        std::fprintf(stderr, "Aufruf: tor1_latenz [--runden N] [DATEI]\n");
        return 2;
    }
    return messen(runden, datei);
}
