/*
 * Turns three traces on and off through their global stream pointers, where null means off and a
 * set pointer owns its stream.
 */
#include "app/TraceFiles.h"

#include <fstream>
#include <locale>

#include "core/TraceState.h"

void ToggleTraceFile(std::ostream*& stream, const char* fileName) {
    if (stream) {
        // The stream's virtual destructor flushes and closes the file.
        delete stream;
        stream = nullptr;
        return;
    }
    auto* file = new std::ofstream(fileName, std::ios::out | std::ios::trunc | std::ios::binary);
    // Keeps numbers in the same form whatever the global locale is, with a point as decimal sign.
    file->imbue(std::locale::classic());
    stream = file;
}

// The switches wait for a running layout to end (core/TraceState.h).
void TogglePlaceLog() {
    RunOrDeferTraceSwitch([] { ToggleTraceFile(PlaceLog, "trace.log"); });
}

void ToggleCanvasLog() {
    RunOrDeferTraceSwitch([] { ToggleTraceFile(CanvasLog, "canvas.log"); });
}

void TogglePdfLog() {
    RunOrDeferTraceSwitch([] { ToggleTraceFile(PdfLog, "pdftrace.log"); });
}

void CloseTraceFiles() {
    RunOrDeferTraceSwitch([] {
        for (std::ostream** stream : {&PlaceLog, &CanvasLog, &PdfLog}) {
            delete *stream;
            *stream = nullptr;
        }
    });
}
