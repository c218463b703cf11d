/*
 * Divides the raw counter by whole ticks per millisecond and drops the remainder: at 10000 ticks
 * per millisecond, 25000 ticks give 2.
 */
#include "app/PerfCounterMilliseconds.h"

#include "core/PerfCounter.h"
#include "platform/WinBase.h"

uint64_t PerfCounterMilliseconds() {
    if (PerfCounterTicksPerMs <= 0)
        InitPerfCounter();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return uint64_t(now.QuadPart) / uint64_t(PerfCounterTicksPerMs);
}
