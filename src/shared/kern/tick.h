#pragma once
// The millisecond tick counter every clock of both programs reads (32 bits, wraps
// after about 49 days like the system's own counter). Tests move it forward.
#include <cstdint>

namespace Tick {
uint32_t GetTickCount();
// Moves the counter forward by ms, for tests of the clocks.
void Vorstellen(uint32_t ms);
}
