// PerfCounterMilliseconds: a monotonic time in milliseconds from the performance counter.
//
// Contract: the counter divided by core/PerfCounter.h's integer ticks per millisecond; initialises that
// rate first when start-up has not (so it never divides by zero). Only differences are meaningful.
#pragma once

#include <cstdint>

uint64_t PerfCounterMilliseconds();
