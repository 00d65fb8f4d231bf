#include "mythreadtimer.h"
#include "plattform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <thread>

namespace {
// Counts the worker threads of this process (one per running timer); other threads
// the library may start meanwhile are not counted.
int Threads()
{
    return Plattform::FaedenMitNamen(TTimerWorkerThread::Fadenname);
}

// Counts the queued calls delivered to an object.
struct TEreignisZaehler : QObject {
    int Anzahl = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MetaCall)
            ++Anzahl;
        return false;
    }
};

void Warten(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

class TstThreadTimer : public QObject {
    Q_OBJECT
private slots:
    void vorgaben()
    {
        TMyThreadTimer t;
        QCOMPARE(t.Interval(), 1000u);
        QVERIFY(!t.Enabled());
    }

    void ticksLaufenAufDemHauptthread()
    {
        TMyThreadTimer t;
        t.SetInterval(20);
        int ticks = 0;
        bool hauptthread = true;
        QObject* sender = nullptr;
        t.SetOnTimer([&](QObject* s) {
            ++ticks;
            sender = s;
            hauptthread = hauptthread && QThread::currentThread() == qApp->thread();
        });
        t.SetEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 2000);
        t.SetEnabled(false);
        QVERIFY(hauptthread);
        QCOMPARE(sender, &t);
    }

    void doppeltEinUndAusSchaltenTutNichts()
    {
        const int vorher = Threads();
        TMyThreadTimer t;
        t.SetInterval(10000);
        t.SetEnabled(true);
        t.SetEnabled(true);
        QTRY_COMPARE_WITH_TIMEOUT(Threads(), vorher + 1, 1000); // the worker names itself first
        QElapsedTimer uhr;
        uhr.start();
        t.SetEnabled(false);
        t.SetEnabled(false);
        QVERIFY(uhr.elapsed() < 2000); // switching off does not sit out the 10 s sleep
        QCOMPARE(Threads(), vorher);
    }

    // Without a handler the worker queues nothing: no call reaches the main thread's
    // queue (each queued tick is a meta-call event for the timer), so a handler set
    // later finds nothing waiting for it.
    void ohneHandlerWirdNichtsEingereiht()
    {
        TMyThreadTimer t;
        TEreignisZaehler eingereiht;
        t.installEventFilter(&eingereiht);
        t.SetInterval(5);
        t.SetEnabled(true);
        // Sleep without handling events, so that queued ticks wait in the queue; then
        // deliver whatever waits. The handler is set only after the worker has stopped:
        // a running worker may rightly queue a tick the moment a handler exists.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        QCoreApplication::processEvents();
        t.SetEnabled(false);
        QCoreApplication::processEvents();
        QCOMPARE(eingereiht.Anzahl, 0);
        int ticks = 0;
        t.SetOnTimer([&](QObject*) { ++ticks; });
        QCoreApplication::processEvents();
        QCOMPARE(ticks, 0);

        // The counter does see queued ticks once a handler is set.
        t.SetEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 2000);
        t.SetEnabled(false);
        QVERIFY(eingereiht.Anzahl >= 2);
    }

    void intervallWirktAbDemNaechstenSchlaf()
    {
        TMyThreadTimer t;
        t.SetInterval(400);
        QElapsedTimer uhr;
        QList<qint64> zeiten;
        t.SetOnTimer([&](QObject*) { zeiten << uhr.elapsed(); });
        uhr.start();
        t.SetEnabled(true);
        Warten(100);
        t.SetInterval(50); // the current 400 ms sleep is not cut short
        QTRY_VERIFY_WITH_TIMEOUT(zeiten.size() >= 3, 3000);
        t.SetEnabled(false);
        QVERIFY2(zeiten[0] >= 380, qPrintable(QString::number(zeiten[0])));
        QVERIFY2(zeiten[2] - zeiten[1] < 300, qPrintable(QString::number(zeiten[2] - zeiten[1])));
    }

    void wiedereinschaltenWartetEinIntervall()
    {
        TMyThreadTimer t;
        t.SetInterval(300);
        QElapsedTimer uhr;
        QList<qint64> zeiten;
        t.SetOnTimer([&](QObject*) { zeiten << uhr.elapsed(); });
        t.SetEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(zeiten.size() >= 1, 2000);
        t.SetEnabled(false);
        zeiten.clear();
        uhr.start();
        t.SetEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(zeiten.size() >= 1, 2000);
        t.SetEnabled(false);
        QVERIFY2(zeiten[0] >= 280, qPrintable(QString::number(zeiten[0])));
    }

    // Ticks queued before the timer was switched off or freed never reach it.
    void spaeteTicksErreichenKeinenAbgeschaltetenTimer()
    {
        TMyThreadTimer t;
        t.SetInterval(1);
        int ticks = 0;
        t.SetOnTimer([&](QObject*) { ++ticks; });
        t.SetEnabled(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // ticks pile up unhandled
        t.SetEnabled(false);
        Warten(50);
        QCOMPARE(ticks, 0);
    }

    void spaeteTicksErreichenKeinenFreigegebenenTimer()
    {
        int ticks = 0;
        {
            auto* besitzer = new QObject;
            auto* t = new TMyThreadTimer(besitzer);
            t->SetInterval(1);
            t->SetOnTimer([&](QObject*) { ++ticks; });
            t->SetEnabled(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            delete besitzer; // frees the timer, which stops its worker first
        }
        Warten(50);
        QCOMPARE(ticks, 0);
    }

    // A tick of the worker before a switch-off must not arrive early after switching on again.
    void alterTickNachWiedereinschaltenVerworfen()
    {
        TMyThreadTimer t;
        t.SetInterval(1);
        QElapsedTimer uhr;
        QList<qint64> zeiten;
        t.SetOnTimer([&](QObject*) { zeiten << uhr.elapsed(); });
        t.SetEnabled(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        t.SetEnabled(false);
        t.SetInterval(500);
        uhr.start();
        t.SetEnabled(true);
        Warten(100);
        t.SetEnabled(false);
        QVERIFY2(zeiten.isEmpty(), "tick of the earlier worker delivered");
    }
};

QTEST_MAIN(TstThreadTimer)
#include "tst_threadtimer.moc"
