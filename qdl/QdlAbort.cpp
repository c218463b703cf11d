/*
 * Reloads the shared countdown and polls the installed hook, throwing when it reports an abort.
 */
#include "qdl/QdlAbort.h"

uint32_t QdlAbortCountdown = QdlDefaultAbortInterval;

namespace {
TQdlAbortHook* gHook = nullptr;
uint32_t gInterval = QdlDefaultAbortInterval;
} // namespace

void SetQdlAbortHook(TQdlAbortHook* hook, uint32_t interval) {
    gHook = hook;
    // 0 becomes 1, so the countdown never restarts at zero.
    gInterval = interval == 0 ? 1 : interval;
    QdlAbortCountdown = gInterval;
}

TQdlAbortHook* QdlAbortHook() {
    return gHook;
}

void QdlCheckAbort() {
    // Comes before the throw, so an abort also leaves a full countdown.
    QdlAbortCountdown = gInterval;
    if (gHook && gHook->IsAborted())
        throw TExQdlAborted("report code aborted");
}
