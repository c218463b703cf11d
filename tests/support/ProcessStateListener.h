// ProcessStateListener: fails every test that leaves a piece of process-wide state (core/ProcessState.h)
// changed, and puts the state back so the next test starts clean.
//
// Contract:
// - The test main of every test binary (tests/support/TestMain.cpp) fills the binary's list,
//   TestProcessState(), with the pieces of the libraries it links and appends one listener.
// - OnTestStart takes the list; OnTestEnd adds one failure to the test that just ran per changed
//   piece ("process-wide state left changed: <name> was <before>, is <after>") and restores every
//   restorable piece. Because listeners end in reverse order, the failure is in place before GoogleTest
//   prints and counts the test's result.
// - Check does the end-of-test part by hand (for the listener's own tests).
#pragma once

#include <gtest/gtest.h>

#include "core/ProcessState.h"

// The list of the running test binary (empty until its test main fills it).
TProcessState& TestProcessState();

class ProcessStateListener : public testing::EmptyTestEventListener {
public:
    explicit ProcessStateListener(const TProcessState& state) : state_(state) {}

    void OnTestStart(const testing::TestInfo&) override { Start(); }
    void OnTestEnd(const testing::TestInfo&) override { Check(); }

    void Start() { before_ = state_.Take(); }
    // One failure per changed piece, then the capture is put back. Returns the number of changes.
    size_t Check();

private:
    const TProcessState& state_;
    TProcessState::Capture before_;
};
