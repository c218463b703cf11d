// The process-state check itself: the listener fails a test that leaves a switch changed and puts it
// back, settled caches do not count, and the guards restore what they change.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/TraceState.h"
#include "tests/support/ProcessStateListener.h"
#include "tests/support/ScopedState.h"

namespace {

// The expected failure is caught by EXPECT_NONFATAL_FAILURE, so this test itself passes. Check
// also resets the switch, which the last line confirms.
TEST(ProcessState, ASwitchLeftOnFailsTheTestAndIsTurnedOffAgain) {
    ProcessStateListener listener(TestProcessState());
    listener.Start();
    QdlTraceOn = 1;
    EXPECT_NONFATAL_FAILURE(listener.Check(), "process-wide state left changed: QdlTraceOn was 0, is 1");
    EXPECT_EQ(QdlTraceOn, 0);
}

TEST(ProcessState, NothingChangedIsNoFailure) {
    ProcessStateListener listener(TestProcessState());
    // The guard's scope closes before Check runs, so LogCommandOn already has its old value and no
    // change is counted.
    listener.Start();
    { ScopedValue<int> on(LogCommandOn, 1); }
    EXPECT_EQ(listener.Check(), 0u);
}

TEST(ProcessState, EveryChangedPieceIsNamed) {
    ProcessStateListener listener(TestProcessState());
    std::ostringstream out;
    listener.Start();
    PlaceLog = &out;
    LogCommandOn = 1;
    testing::TestPartResultArray failures;
    size_t changes = 0;
    {
        // EXPECT_NONFATAL_FAILURE accepts exactly one failure, and two are expected here. The
        // reporter lives in its own block because expectations made while it exists would land in
        // the array instead of failing this test.
        testing::ScopedFakeTestPartResultReporter intercept(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        changes = listener.Check();
    }
    EXPECT_EQ(changes, 2u);
    // An assertion, not an expectation: GetTestPartResult aborts on an index outside the array.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("PlaceLog was null, is 0x"),
              std::string::npos);
    EXPECT_NE(std::string(failures.GetTestPartResult(1).message()).find("LogCommandOn was 0, is 1"),
              std::string::npos);
    EXPECT_EQ(PlaceLog, nullptr);
    EXPECT_EQ(LogCommandOn, 0);
}

// The last callback excuses a change whose old value is "empty". So "empty" to "filled" is
// ignored, while "filled" to "other" counts. The second Take matters: compared with the first
// capture, "other" would be excused as well.
TEST(ProcessState, ACacheFilledOnceIsNotAChange) {
    TProcessState state;
    std::string value = "empty";
    state.Add(
        "cache", [&] { return value; }, nullptr,
        [](const std::string& before, const std::string&) { return before == "empty"; });
    TProcessState::Capture before = state.Take();
    value = "filled";
    EXPECT_TRUE(state.Changed(before).empty());
    before = state.Take();
    value = "other";
    ASSERT_EQ(state.Changed(before).size(), 1u);
    EXPECT_EQ(state.Changed(before)[0].before, "filled");
}

int Refuse(HWND, LPCSTR, LPCSTR, UINT) {
    return 0;
}

TEST(ProcessState, TheGuardsPutEveryPieceBack) {
    TProcessState::Capture before = TestProcessState().Take();
    {
        ScopedProcessState keep;
        QdlTraceOn = 1;
        SetMessageBoxHandler(Refuse);
        // Proves that the guard has something to undo; without it the check after the block could
        // pass trivially. If it fails and leaves the test early, keep still restores.
        ASSERT_FALSE(TestProcessState().Changed(before).empty());
    }
    EXPECT_TRUE(TestProcessState().Changed(before).empty());
    {
        ScopedMessageBoxHandler boxes(Refuse);
        ScopedValue<std::ostream*> log(CanvasLog, nullptr);
    }
    EXPECT_TRUE(TestProcessState().Changed(before).empty());
}

} // namespace
