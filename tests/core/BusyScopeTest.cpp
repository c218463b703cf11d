// The busy guard: work asked for while a run polls messages waits for the outermost run's end.
#include "core/BusyScope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(BusyScope, WorkWaitsForTheOutermostScopeAndRunsInOrderWhenIdle) {
    std::string ran;
    RunWhenIdle([&] { ran += "a"; }); // nothing runs: at once
    EXPECT_EQ(ran, "a");
    {
        TBusyScope run;
        {
            TBusyScope node;
            EXPECT_TRUE(IsBusy());
            RunWhenIdle([&] {
                ran += IsBusy() ? "B" : "b"; // the waiting work runs with no scope open
                RunWhenIdle([&] { ran += "c"; });
            });
            RunWhenIdle([&] { ran += "d"; });
        }
        EXPECT_EQ(ran, "a"); // the inner scope's end is still inside the run
        EXPECT_EQ(BusyQueued(), 2u);
    }
    EXPECT_EQ(ran, "abcd");
    EXPECT_FALSE(IsBusy());
    EXPECT_EQ(BusyQueued(), 0u);
}

TEST(BusyScope, WorkThatStartsARunOfItsOwnQueuesIntoThatRun) {
    std::string ran;
    {
        TBusyScope print;
        RunWhenIdle([&] {
            TBusyScope layout; // a deferred relayout
            RunWhenIdle([&] { ran += "inner"; });
            ran += "layout,";
        });
    }
    EXPECT_EQ(ran, "layout,inner");
}

TEST(BusyScope, AThrowingWorkIsDroppedAndTheRestStillRuns) {
    int ran = 0;
    {
        TBusyScope run;
        RunWhenIdle([] { throw std::runtime_error("a failing switch"); });
        RunWhenIdle([&] { ++ran; });
    }
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(BusyDepth(), 0);
}

} // namespace
