#include "app/ui/ReportCallbackFailure.h"

#include "app/RunCatching.h"
#include "core/TExecutionLog.h"

void ReportCallbackFailure(std::exception_ptr e) noexcept {
    if (!e)
        return;
    try {
        TStr text;
        if (!FailureText(e, " while handling a window message", text))
            text = "EXCEPTION: unexpected failure while handling a window message";
        LogError(nullptr, text);
    } catch (...) {
        // Reporting failed too (memory exhausted): the message stays unreported rather than ending the
        // program inside the window layer.
    }
}
