// The performance counter's rate, for time measurements in milliseconds.
//
// Contract:
// - InitPerfCounter stores the counter ticks per millisecond, as the integer frequency / 1000 in
//   PerfCounterTicksPerMs and as the double frequency / 1000.0 in PerfCounterTicksPerMsExact. Called at
//   start-up; both stay 0 until then, so readers that divide must initialise first when they see 0.
#pragma once

#include <cstdint>

extern int64_t PerfCounterTicksPerMs;
extern double PerfCounterTicksPerMsExact;

void InitPerfCounter();
