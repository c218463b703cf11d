// Trace dumps of a logical font, of text metrics and of a device context.
//
// Contract:
// - Each writes onto the given stream in the C locale and flushes after every newline it writes, so a
//   trace is complete up to the last line even when the program dies afterwards.
// - DumpLogFont and DumpTextMetric start with a newline and end without one; DumpDC likewise, or writes
//   only "NULL HDC" for a null device context. The caller ends the last line.
// - DumpDC asks the device through GetDeviceCaps and GetMapMode, so it dumps any device our layer has.
#pragma once

#include <ostream>

#include "platform/WinGdi.h"

void DumpLogFont(std::ostream& os, const LOGFONTA& font);
void DumpTextMetric(std::ostream& os, const TEXTMETRICA& metric);
void DumpDC(HDC dc, std::ostream& os);
