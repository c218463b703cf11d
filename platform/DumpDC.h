// DumpDC: the trace dump of a device context: its mapping mode and its capabilities.
//
// Contract: writes in the C locale and flushes after every newline it writes. For a null device context
// it writes only "NULL HDC"; otherwise it starts with a newline and ends without one, and the caller ends
// the last line. It asks the device through GetDeviceCaps and GetMapMode, so it dumps any device our
// layer has.
#pragma once

#include <ostream>

#include "platform/WinGdi.h"

void DumpDC(HDC dc, std::ostream& os);
