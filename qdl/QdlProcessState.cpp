#include "qdl/QdlProcessState.h"

#include <string>

#include "core/TCrc32.h"
#include "qdl/QdlAbort.h"
#include "qdl/QdlFastPath.h"
#include "qdl/TCode.h"
#include "qdl/TSystemCode.h"

namespace {

constexpr const char* kTablesNotBuilt = "not built, empty";

// The method counts of the tables and a checksum over every method's name and handler, so that a
// replaced, added or removed method shows.
std::string ShowSystemTables() {
    bool empty = true;
    for (const TSystemCodeTable& t : SystemCodeTables)
        empty = empty && t.Count() == 0;
    // Tables that hold methods while the flag is unset don't take this exit; they are shown as
    // "not built" with their counts and sum.
    if (!SystemTablesBuilt && empty)
        return kTablesNotBuilt;
    std::string shown = SystemTablesBuilt ? "built" : "not built";
    TCrc32 sum;
    for (const TSystemCodeTable& t : SystemCodeTables) {
        shown += " " + std::to_string(t.Count());
        for (int32_t i = 0; i < t.Count(); ++i) {
            const TSystemCode* m = t.At(i);
            sum.Update(m->name.c_str(), m->name.Length());
            // Hashes the handler's bytes as stored in the entry.
            sum.Update(&m->handler, static_cast<int>(sizeof m->handler));
        }
    }
    return shown + " methods, sum " + std::to_string(sum.Value());
}

} // namespace

void AddQdlProcessState(TProcessState& state) {
    state.Add(
        "abort hook", [] { return TProcessState::ShowAddress(QdlAbortHook()); },
        [] {
            TQdlAbortHook* saved = QdlAbortHook();
            return TProcessState::RestoreFn([saved] {
                if (QdlAbortHook() != saved)
                    SetQdlAbortHook(saved);
            });
        });
    state.Add(
        "call depth", [] { return std::to_string(TCode::CallDepth()); }, nullptr);
    state.Add(
        "frozen code", [] { return std::to_string(TQdlFrozenCode::Holds()); }, nullptr);
    state.Add("system tables", ShowSystemTables, nullptr,
              [](const std::string& before, const std::string&) { return before == kTablesNotBuilt; });
}
