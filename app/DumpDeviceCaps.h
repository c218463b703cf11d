// DumpDeviceCaps: the device-capability dump of the canvas, preview and printing traces.
//
// Contract: one "NAME=value" line per capability, then "MAPMODE=" with the mode's name and a newline;
// flushed at the end, written in the C locale. A null device context dumps its capabilities as the layer
// answers them for it (all 0, mode "unknown (0)").
#pragma once

#include <ostream>

#include "platform/WinGdi.h"

class TWinCanvas;

void DumpDeviceCaps(std::ostream& os, HDC dc);
// The dump of the context a GDI canvas draws on; "(NULL)" and a newline without a canvas.
void DumpDeviceCaps(std::ostream& os, const TWinCanvas* holder);
