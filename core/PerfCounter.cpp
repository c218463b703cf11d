/*
 * Derives both rates from a single frequency query.
 */
#include "core/PerfCounter.h"

#include "platform/WinBase.h"

int64_t PerfCounterTicksPerMs = 0;
double PerfCounterTicksPerMsExact = 0.0;

void InitPerfCounter() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    // Integer division drops the remainder: 3579545 gives 3579 here and 3579.545 below.
    PerfCounterTicksPerMs = frequency.QuadPart / 1000;
    PerfCounterTicksPerMsExact = double(frequency.QuadPart) / 1000.0;
}
