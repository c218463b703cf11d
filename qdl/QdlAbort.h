// The abort hook of the QDL machine: lets a progress dialog cancel report code that never ends.
//
// Contract:
// - One thread, process-wide state. The machine calls QdlPollAbort once per instruction; every
//   QdlAbortInterval instructions it asks the installed hook, and when the hook says aborted it throws
//   TExQdlAborted out of the running code (the frames unwind and clean their stack entries like any
//   other failure). Without a hook the poll only counts.
// - The hook is not owned: whoever installs it removes it (SetQdlAbortHook(nullptr)) before it dies.
//   Installing a hook restarts the count, so the first question comes after a full interval.
#pragma once

#include <cstdint>

#include "qdl/TExQdl.h"

class TQdlAbortHook {
public:
    virtual ~TQdlAbortHook() = default;
    virtual bool IsAborted() = 0;
};

class TExQdlAborted : public TExQdlRuntimeError {
public:
    // Prints "QDL runtime error: " message.
    explicit TExQdlAborted(const char* message) : TExQdlRuntimeError(message) {}
};

constexpr uint32_t QdlDefaultAbortInterval = 4096;

// interval 0 counts as 1.
void SetQdlAbortHook(TQdlAbortHook* hook, uint32_t interval = QdlDefaultAbortInterval);
TQdlAbortHook* QdlAbortHook();

// Instructions left until the next question; the machine's per-instruction cost is this decrement.
extern uint32_t QdlAbortCountdown;
// Asks the hook (when there is one) and restarts the count; throws TExQdlAborted when aborted.
void QdlCheckAbort();

inline void QdlPollAbort() {
    if (--QdlAbortCountdown == 0)
        QdlCheckAbort();
}
