/*
 * Registers three entries, each with a function that shows its state as text; two also save the
 * state and return the function that restores it.
 */
#include "app/ui/UiProcessState.h"

#include <string>

#include "app/ui/TKIVBitmapped.h"
#include "app/ui/TKIVStrings.h"
#include "app/ui/ToolbarImages.h"
#include "core/ProcessState.h"

void AddUiProcessState(TProcessState& state) {
    // Has no restore, as the images stay for good; the last function accepts just the change from
    // none to made.
    state.Add(
        "toolbar images", [] { return std::string(ToolbarImagesMade() ? "made" : "none"); }, nullptr,
        [](const std::string& before, const std::string& after) {
            return before == "none" && after == "made";
        });
    state.Add(
        "toolbar image variants",
        [] { return std::string(TKIVBitmapped::VariantsBuilt() ? "built" : "freed"); },
        [] {
            bool built = TKIVBitmapped::VariantsBuilt();
            return TProcessState::RestoreFn([built] {
                if (!built)
                    TKIVBitmapped::FreeAll();
            });
        });
    state.Add(
        "string cache",
        [] {
            return std::to_string(TKIVStrings::CachedCount()) + " texts, module " +
                   TProcessState::ShowAddress(TKIVStrings::Module());
        },
        [] {
            bool empty = TKIVStrings::CachedCount() == 0;
            HINSTANCE module = TKIVStrings::Module();
            // Both values are captured by copy before the change. With 3 texts before and 5 after,
            // Clear is skipped and the 5 stay; the module is set again either way.
            return TProcessState::RestoreFn([empty, module] {
                if (empty)
                    TKIVStrings::Clear();
                TKIVStrings::SetModule(module);
            });
        });
}
