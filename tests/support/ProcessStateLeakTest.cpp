// A test that turns a process-wide switch on and leaves it on. The binary must fail (CTest expects it
// to: WILL_FAIL), which shows that every test binary's main catches such a test.
#include <gtest/gtest.h>

#include "core/TraceState.h"

TEST(ProcessStateLeak, LeavesTheInstructionTraceOn) {
    QdlTraceOn = 1;
}
