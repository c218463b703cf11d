// Switching the trace files on and off (the debug menu's toggles).
//
// Contract:
// - Each toggle closes its trace when it is open (deleting the stream, clearing the pointer of
//   core/TraceState.h) and otherwise opens its file in the current directory, truncated, formatted in the
//   C locale, and installs the stream. The stream is installed even when the file cannot be opened; writes
//   to it then fail silently. So switching a trace off and on starts its file anew.
// - CloseTraceFiles closes whichever traces are open (when the view's debug data goes).
// - While a layout or a print runs, the toggles and CloseTraceFiles take effect when it ends
//   (core/BusyScope.h).
#pragma once

#include <ostream>

// Opens fileName as a fresh trace into stream, or closes stream when it is open.
void ToggleTraceFile(std::ostream*& stream, const char* fileName);

void TogglePlaceLog();  // "trace.log"
void ToggleCanvasLog(); // "canvas.log"
void TogglePdfLog();    // "pdftrace.log"
void CloseTraceFiles();
