/*
 * Switches the runtime log and the canvas trace through their globals and checks what follows,
 * then checks the performance counter's rate; each switch is put back to off for later tests in
 * the process.
 */
#include "core/TraceState.h"

#include <gtest/gtest.h>
#include <sstream>

#include "core/PerfCounter.h"

namespace {

TEST(TraceState, RuntimeLogFollowsLogCommandOn) {
    LogCommandOn = 0;
    EXPECT_FALSE(IsRuntimeLogOn());
    LogCommandOn = 1;
    EXPECT_TRUE(IsRuntimeLogOn());
    LogCommandOn = 0;
}

void DumpPrinter(std::ostream& os) {
    os << "DEVMODE dump";
}

TEST(TraceState, CanvasTraceHeader) {
    std::ostringstream canvas;
    WriteCanvasTraceHeader(); // trace off: nothing happens, and nothing crashes
    CanvasLog = &canvas;
    WriteCanvasTraceHeader();
    EXPECT_EQ(canvas.str(), "ORVEX VERSION 2.0.0.49\n");
    SetCanvasTracePrinterDumper(DumpPrinter);
    WriteCanvasTraceHeader();
    SetCanvasTracePrinterDumper(nullptr);
    // The global points at a local stream, so it must be cleared before that stream is destroyed.
    CanvasLog = nullptr;
    // The stream accumulates: one header without a dumper, then a second followed by the dump.
    EXPECT_EQ(canvas.str(), "ORVEX VERSION 2.0.0.49\nORVEX VERSION 2.0.0.49\nDEVMODE dump\n");
}

TEST(TraceState, PerfCounterRateIsTicksPerMillisecond) {
    InitPerfCounter();
    // 1,000,000,000 ticks a second / 1000 = 1,000,000 a millisecond.
    EXPECT_EQ(PerfCounterTicksPerMs, 1000000); // the counter counts nanoseconds
    EXPECT_DOUBLE_EQ(PerfCounterTicksPerMsExact, 1000000.0);
}

} // namespace
