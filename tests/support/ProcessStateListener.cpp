/*
 * Reports each difference from the last capture as a test failure, then puts the captured values
 * back.
 */
#include "tests/support/ProcessStateListener.h"

TProcessState& TestProcessState() {
    static TProcessState state;
    return state;
}

size_t ProcessStateListener::Check() {
    const std::vector<TProcessState::Change> changes = state_.Changed(before_);
    for (const TProcessState::Change& c : changes)
        ADD_FAILURE() << "process-wide state left changed: " << c.name << " was " << c.before << ", is "
                      << c.after << " (restore it, e.g. with the guards of tests/support/ScopedState.h)";
    // Must follow Changed, which compares against the values still left behind.
    state_.Restore(before_);
    return changes.size();
}
