#include "mythreadtimer.h"

#include "plattform.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

TTimerWorkerThread::TTimerWorkerThread(TMyThreadTimer* AOwner)
    : FOwner(AOwner), m_thread([this] { Execute(); })
{
}

TTimerWorkerThread::~TTimerWorkerThread()
{
    Terminate();
    if (m_thread.joinable())
        m_thread.join();
}

void TTimerWorkerThread::Terminate()
{
    {
        std::lock_guard lock(m_mutex);
        m_terminated = true;
    }
    m_wecker.notify_all();
}

void TTimerWorkerThread::Execute()
{
    Plattform::FadenBenennen(Fadenname);
    const uint64_t generation = FOwner->m_generation.load();
    std::unique_lock lock(m_mutex);
    while (!m_terminated) {
        // Sleep for the current interval; ending the timer wakes the worker early.
        const auto dauer = std::chrono::milliseconds(FOwner->FInterval.load());
        m_wecker.wait_for(lock, dauer, [this] { return m_terminated; });
        if (m_terminated)
            break;
        if (FOwner->FEnabled.load() && FOwner->m_hatHandler.load())
            FOwner->TickEinreihen(generation);
    }
}

TMyThreadTimer::TMyThreadTimer(QObject* AOwner) : QObject(AOwner) {}

TMyThreadTimer::~TMyThreadTimer()
{
    SetEnabled(false);
}

void TMyThreadTimer::SetInterval(uint32_t value)
{
    FInterval = value;
}

void TMyThreadTimer::SetOnTimer(std::function<void(QObject*)> handler)
{
    FOnTimer = std::move(handler);
    m_hatHandler = static_cast<bool>(FOnTimer);
}

void TMyThreadTimer::SetEnabled(bool value)
{
    if (value == FEnabled.load())
        return;
    FEnabled = value;
    if (value) {
        if (!FThread) {
            ++m_generation;
            FThread = new TTimerWorkerThread(this);
        }
    } else if (FThread) {
        delete FThread; // waits for the worker
        FThread = nullptr;
        ++m_generation;
    }
}

void TMyThreadTimer::TickEinreihen(uint64_t generation)
{
    // Queued with the timer as context: when the timer is freed, Qt discards the call.
    // A tick of an earlier worker, or one arriving after the timer was switched off,
    // is dropped on the main thread.
    QPointer<TMyThreadTimer> timer(this);
    QMetaObject::invokeMethod(
        this,
        [timer, generation] {
            if (timer && timer->FEnabled.load() && timer->m_generation.load() == generation)
                timer->DoTimer();
        },
        Qt::QueuedConnection);
}

void TMyThreadTimer::DoTimer()
{
    if (FOnTimer)
        FOnTimer(this);
}
