/*
 * Registers the installed OLE cache factory as process state: one callback shows it, the other
 * captures it and returns a closure that reinstalls it.
 */
#include "canvas/gdi/GdiProcessState.h"

#include "canvas/gdi/TWinOleCache.h"
#include "core/ProcessState.h"

void AddGdiProcessState(TProcessState& state) {
    state.Add(
        "OLE cache factory",
        [] { return TProcessState::ShowAddress(reinterpret_cast<const void*>(WinOleCacheFactory())); },
        [] {
            TWinOleCacheFactory saved = WinOleCacheFactory();
            return TProcessState::RestoreFn([saved] { SetWinOleCacheFactory(saved); });
        });
}
