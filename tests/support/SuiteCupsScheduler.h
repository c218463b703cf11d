// SuiteCupsScheduler: one private scheduler (tests/support/PrivateCupsScheduler.h) for a test suite,
// with its queues, the first of them the default one.
//
// Contract: header-only, free of GoogleTest. Start (from the suite's SetUpTestSuite) starts it and adds
// the queues, answering whether all of that worked (Error() says why not); Stop (from
// TearDownTestSuite) stops it and removes its folder. Get is the scheduler between the two; each test
// points libcups at it for its own time with a CupsServerScope of Get().Server().
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "tests/support/PrivateCupsScheduler.h"

class SuiteCupsScheduler {
public:
    static bool Start(std::initializer_list<const char*> queues) {
        Scheduler() = std::make_unique<PrivateCupsScheduler>();
        bool ok = Scheduler()->Start();
        bool first = true;
        for (const char* queue : queues) {
            ok = ok && Scheduler()->AddPrinter(queue, first);
            first = false;
        }
        Started() = ok;
        return ok;
    }
    static void Stop() {
        Scheduler().reset();
        Started() = false;
    }
    static bool IsUp() { return Started(); }
    static PrivateCupsScheduler& Get() { return *Scheduler(); }
    static std::string Error() {
        return Scheduler() ? Scheduler()->Error() : "the suite started no scheduler";
    }

private:
    static std::unique_ptr<PrivateCupsScheduler>& Scheduler() {
        static std::unique_ptr<PrivateCupsScheduler> scheduler;
        return scheduler;
    }
    static bool& Started() {
        static bool started = false;
        return started;
    }
};
