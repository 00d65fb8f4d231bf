// The program's poster at the end of the application: a post that waits for a silent
// server gets its grace of two seconds, is then broken off, its worker is gone, and no
// outcome arrives. A program of its own, since the application object must end in it.
#include "livepost.h"
#include "plattform.h"
#include "testserver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {
// The poster's workers; other threads the libraries may start are not counted.
int threads()
{
    return Plattform::FaedenMitNamen(TLivePost::Fadenname);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("TARVEL_PING_HOST", "127.0.0.1");
    Testhilfe::TestServer server;
    server.StandardAntwort(Testhilfe::Antwort::Stille());
    bool gemeldet = false;
    int vorher = 0;
    QElapsedTimer t;
    {
        QApplication app(argc, argv);
        TLivePost::Programm().SetzeZeiten({3000, 30000, {}});
        TLivePost::Programm().Senden(server.Url("/live"), "<TarvelSpiel/>",
                                     [&gemeldet](const TLiveErgebnis&) { gemeldet = true; });
        QElapsedTimer warten;
        warten.start();
        while (server.Anfragen().isEmpty() && warten.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (server.Anfragen().isEmpty()) {
            std::fprintf(stderr, "FAIL: the post did not reach the server\n");
            return 1;
        }
        vorher = threads();
        t.start();
    }
    const qint64 dauer = t.elapsed();
    const int nachher = threads();
    std::printf("end of the application took %lld ms; threads %d -> %d; outcome delivered: %s\n",
                static_cast<long long>(dauer), vorher, nachher, gemeldet ? "yes" : "no");
    if (dauer < 1900 || dauer > 3500) {
        std::fprintf(stderr, "FAIL: the grace is two seconds\n");
        return 1;
    }
    if (nachher > vorher - 1) {
        std::fprintf(stderr, "FAIL: the poster's worker still runs\n");
        return 1;
    }
    if (gemeldet) {
        std::fprintf(stderr, "FAIL: an outcome arrived after the end\n");
        return 1;
    }
    std::printf("PASS\n");
    return 0;
}
