/*
 * Switches three trace streams on and off through the global pointers of core/TraceState.h, where
 * null means off. ToggleTraceFile takes the pointer by reference, so the change reaches whoever
 * reads that global.
 */
#include "app/TraceFiles.h"

#include <fstream>
#include <locale>

#include "core/BusyScope.h"
#include "core/TraceState.h"

void ToggleTraceFile(std::ostream*& stream, const char* fileName) {
    if (stream) {
        delete stream;
        stream = nullptr;
        return;
    }
    auto* file = new std::ofstream(fileName, std::ios::out | std::ios::trunc | std::ios::binary);
    file->imbue(std::locale::classic());
    stream = file;
}

// The switches wait for a running layout or print to end (core/BusyScope.h).
void TogglePlaceLog() {
    RunWhenIdle([] { ToggleTraceFile(PlaceLog, "trace.log"); });
}

void ToggleCanvasLog() {
    RunWhenIdle([] { ToggleTraceFile(CanvasLog, "canvas.log"); });
}

void TogglePdfLog() {
    RunWhenIdle([] { ToggleTraceFile(PdfLog, "pdftrace.log"); });
}

void CloseTraceFiles() {
    RunWhenIdle([] {
        // Deleting a null pointer does nothing, so traces that are off need no test.
        for (std::ostream** stream : {&PlaceLog, &CanvasLog, &PdfLog}) {
            delete *stream;
            *stream = nullptr;
        }
    });
}
