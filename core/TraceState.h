// The process-wide trace state: the three trace streams and the two switches.
//
// Contract:
// - PlaceLog ("trace.log"), CanvasLog ("canvas.log") and PdfLog ("pdftrace.log") are null while their
//   trace is off. Only the debug menu's toggles (app/TraceFiles.h) open, install, delete and clear them;
//   everyone else only writes to a stream that is not null, whole lines, flushing each.
// - QdlTraceOn turns on the instruction trace into PlaceLog (effective only while PlaceLog is open);
//   LogCommandOn lets the report language's Log method append to "orvex.log".
// - One thread; no locks.
// - While a layout or a print runs (core/BusyScope.h), the trace switches wait for its end (RunWhenIdle):
//   a placement wraps PlaceLog in an indenting layer and puts the stream it found back afterwards, so a
//   switch under it would delete a stream still wrapped (or the layer itself).
#pragma once

#include <ostream>

extern std::ostream* PlaceLog;
extern std::ostream* CanvasLog;
extern std::ostream* PdfLog;

extern int QdlTraceOn;
extern int LogCommandOn;

// The switch of the report language's Log method: LogCommandOn is set.
bool IsRuntimeLogOn();

// Writes the header of a pagination run into CanvasLog when it is open: "ORVEX VERSION " and the version,
// then, while a view has installed its printer-settings dumper, that dump and a newline.
void WriteCanvasTraceHeader();

// The view installs the dump of its printer's settings while it exists and removes it (nullptr) when it
// goes; the pagination loop, below the view, thereby reaches it without knowing it.
using PrinterSettingsDumper = void (*)(std::ostream& os);
void SetCanvasTracePrinterDumper(PrinterSettingsDumper dumper);
// The installed dumper, or nullptr.
PrinterSettingsDumper CanvasTracePrinterDumper();
