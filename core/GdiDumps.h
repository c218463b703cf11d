// Trace dumps of a logical font and of text metrics.
//
// Contract:
// - Each writes onto the given stream in the C locale and flushes after every newline it writes, so a
//   trace is complete up to the last line even when the program dies afterwards.
// - Both start with a newline and end without one. The caller ends the last line.
// - They need only the GDI structures; the device-context dump, which calls GDI, is DumpDC in the
//   platform's gdi target (platform/DumpDC.h).
#pragma once

#include <ostream>

#include "platform/WinGdi.h"

void DumpLogFont(std::ostream& os, const LOGFONTA& font);
void DumpTextMetric(std::ostream& os, const TEXTMETRICA& metric);
