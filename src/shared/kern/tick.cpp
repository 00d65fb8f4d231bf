/*
 * Adds a test offset to the steady clock's milliseconds, keeping the low 32 bits, so the unsigned
 * sum wraps modulo 2^32.
 */
#include "tick.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<uint32_t> g_versatz{0};
}

uint32_t Tick::GetTickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms)) + g_versatz.load();
}

void Tick::Vorstellen(uint32_t ms)
{
    g_versatz += ms;
}
