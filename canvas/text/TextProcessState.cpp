/*
 * Registers two pieces of process-wide state, each with a function that describes it as text; the
 * font table also gets a way to put it back.
 */
#include "canvas/text/TextProcessState.h"

#include <string>

#include "canvas/text/TSystemFontTable.h"
#include "core/ProcessState.h"
#include "platform/GdiObject.h"

void AddTextProcessState(TProcessState& state) {
    state.Add(
        "GDI handles", [] { return std::to_string(LiveGdiHandleCount()); }, nullptr);
    state.Add(
        "installed-font table",
        [] { return TSystemFontTable::Instance().Count() > 0 ? std::string("built") : std::string("empty"); },
        [] {
            // Taken when the snapshot is made and captured by value, so the restore step compares
            // with the earlier state and leaves a table that was already filled alone.
            bool empty = TSystemFontTable::Instance().Count() == 0;
            return TProcessState::RestoreFn([empty] {
                if (empty)
                    TSystemFontTable::Instance().ResetForTests();
            });
        },
        [](const std::string& before, const std::string& after) {
            return before == "empty" && after == "built";
        });
}
