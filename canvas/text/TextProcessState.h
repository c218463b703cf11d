// AddTextProcessState: the process-wide state of the text library and the platform's graphics below it,
// for the process-state check of the test binaries (core/ProcessState.h).
//
// Pieces: "GDI handles" (the count of live non-stock GDI handles, platform/GdiObject.h; checked only: a
// test that leaks a device context or a font fails) and "installed-font table" (TSystemFontTable: built
// once per process, a cache; restored by emptying it when a test left it empty before).
#pragma once

class TProcessState;

void AddTextProcessState(TProcessState& state);
