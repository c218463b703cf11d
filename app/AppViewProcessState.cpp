/*
 * Registers two addresses with a null capture function, so they can be shown and compared but not
 * restored from here.
 */
#include "app/AppViewProcessState.h"

#include "app/TOVXProgress.h"
#include "app/TOVXView.h"
#include "core/ProcessState.h"

void AddAppViewProcessState(TProcessState& state) {
    state.Add(
        "traced view", [] { return TProcessState::ShowAddress(TracedView()); }, nullptr);
    state.Add(
        "current print progress", [] { return TProcessState::ShowAddress(CurrentPrintProgress()); }, nullptr);
}
