#pragma once
// Timer whose worker thread sleeps for the interval and queues each tick to the main
// thread without waiting. The tick handler always runs on the main thread.
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class TMyThreadTimer;

class TTimerWorkerThread {
public:
    static constexpr const char* Fadenname = "tarvel-uhr";
    explicit TTimerWorkerThread(TMyThreadTimer* AOwner);
    ~TTimerWorkerThread(); // tells the worker to end and waits for it

    void Terminate();

private:
    void Execute();

    TMyThreadTimer* FOwner;
    std::mutex m_mutex;
    std::condition_variable m_wecker;
    bool m_terminated = false;
    std::thread m_thread;
};

class TMyThreadTimer : public QObject {
    Q_OBJECT
public:
    explicit TMyThreadTimer(QObject* AOwner = nullptr);
    ~TMyThreadTimer() override;

    uint32_t Interval() const { return FInterval.load(); }
    void SetInterval(uint32_t value);
    bool Enabled() const { return FEnabled.load(); }
    void SetEnabled(bool value);
    const std::function<void(QObject*)>& OnTimer() const { return FOnTimer; }
    void SetOnTimer(std::function<void(QObject*)> handler);

    // Runs the tick handler; main thread only.
    void DoTimer();

private:
    friend class TTimerWorkerThread;
    void TickEinreihen(uint64_t generation);

    std::atomic<uint32_t> FInterval{1000};
    std::atomic<bool> FEnabled{false};
    std::atomic<bool> m_hatHandler{false};
    std::function<void(QObject*)> FOnTimer;
    TTimerWorkerThread* FThread = nullptr;
    // Each worker serves one generation; a tick queued by an earlier worker is dropped.
    std::atomic<uint64_t> m_generation{0};
};
