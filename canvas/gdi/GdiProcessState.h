// AddGdiProcessState: the process-wide state of the GDI device library, for the process-state check of
// the test binaries (core/ProcessState.h).
//
// Piece: "OLE cache factory" (canvas/gdi/TWinOleCache.h): the factory every new TWinCanvas asks for its
// OLE cache, installed by the OLE library (InstallOleObjectCache) or by the application at start-up and
// null while none is; shown as its address, restored by installing the captured factory again.
#pragma once

class TProcessState;

void AddGdiProcessState(TProcessState& state);
