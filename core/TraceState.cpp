/*
 * Defines the trace globals, all off at start, and writes the canvas log's header, calling back
 * through one installed function pointer.
 */
#include "core/TraceState.h"

#include "core/ClassicLocale.h"
#include "core/OrvexVersion.h"

std::ostream* PlaceLog = nullptr;
std::ostream* CanvasLog = nullptr;
std::ostream* PdfLog = nullptr;

int QdlTraceOn = 0;
int LogCommandOn = 0;

namespace {

// A single slot: installing again replaces the previous dumper.
PrinterSettingsDumper printerDumper = nullptr;

} // namespace

bool IsRuntimeLogOn() {
    return LogCommandOn != 0;
}

void SetCanvasTracePrinterDumper(PrinterSettingsDumper dumper) {
    printerDumper = dumper;
}

PrinterSettingsDumper CanvasTracePrinterDumper() {
    return printerDumper;
}

void WriteCanvasTraceHeader() {
    if (!CanvasLog)
        return;
    // Stays in scope until the function returns, so it spans the dumper's output too.
    ClassicLocaleScope classic(*CanvasLog);
    *CanvasLog << "ORVEX VERSION " << OrvexVersionText << std::endl;
    if (printerDumper) {
        printerDumper(*CanvasLog);
        *CanvasLog << std::endl;
    }
}
