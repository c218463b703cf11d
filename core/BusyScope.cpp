#include "core/BusyScope.h"

#include <vector>

namespace {

int depth = 0;
std::vector<std::function<void()>> queued;

} // namespace

TBusyScope::TBusyScope() {
    ++depth;
}

TBusyScope::~TBusyScope() {
    if (--depth > 0)
        return;
    // The waiting work runs with no scope open, so it is not refused as busy itself; a run it starts
    // has scopes of its own, which take whatever it queues.
    while (!queued.empty()) {
        std::vector<std::function<void()>> round;
        round.swap(queued);
        for (std::function<void()>& work : round) {
            try {
                work();
            } catch (...) {
            }
        }
    }
}

bool IsBusy() {
    return depth > 0;
}

void RunWhenIdle(std::function<void()> work) {
    if (depth > 0)
        queued.push_back(std::move(work));
    else
        work();
}

int BusyDepth() {
    return depth;
}

size_t BusyQueued() {
    return queued.size();
}
