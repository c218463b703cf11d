/*
 * Holds the process-wide trace streams and flags, and delays trace switches while a layout runs.
 * TTraceLayoutScope objects count their nesting; RunOrDeferTraceSwitch queues while that count is
 * above zero, and the outermost scope's destructor runs the queue in order.
 */
#include "core/TraceState.h"

#include "core/ClassicLocale.h"
#include "core/OrvexVersion.h"

#include <vector>

std::ostream* PlaceLog = nullptr;
std::ostream* CanvasLog = nullptr;
std::ostream* PdfLog = nullptr;

int QdlTraceOn = 0;
int LogCommandOn = 0;

namespace {

PrinterSettingsDumper printerDumper = nullptr;

int layoutDepth = 0;
std::vector<void (*)()> deferredSwitches;

} // namespace

TTraceLayoutScope::TTraceLayoutScope() {
    ++layoutDepth;
}

TTraceLayoutScope::~TTraceLayoutScope() {
    // With two nested scopes the inner exit leaves 1 and returns; the outer one reaches 0 and
    // drains the queue.
    if (--layoutDepth > 0)
        return;
    // A switch queued by a switch runs in the same round; none may throw out of a destructor.
    for (size_t i = 0; i < deferredSwitches.size(); ++i) {
        // Each switch has its own try, so one that throws does not stop those after it.
        try {
            deferredSwitches[i]();
        } catch (...) {
        }
    }
    deferredSwitches.clear();
}

bool TraceLayoutActive() {
    return layoutDepth > 0;
}

void RunOrDeferTraceSwitch(void (*traceSwitch)()) {
    if (layoutDepth > 0)
        deferredSwitches.push_back(traceSwitch);
    else
        traceSwitch();
}

bool IsRuntimeLogOn() {
    return LogCommandOn != 0;
}

// Passing null leaves the header with its version line alone.
void SetCanvasTracePrinterDumper(PrinterSettingsDumper dumper) {
    printerDumper = dumper;
}

PrinterSettingsDumper CanvasTracePrinterDumper() {
    return printerDumper;
}

void WriteCanvasTraceHeader() {
    if (!CanvasLog)
        return;
    ClassicLocaleScope classic(*CanvasLog);
    *CanvasLog << "ORVEX VERSION " << OrvexVersionText << std::endl;
    if (printerDumper) {
        printerDumper(*CanvasLog);
        *CanvasLog << std::endl;
    }
}
