// Helpers shared by the canvas tests: capturing the canvas trace.
#pragma once

#include "core/TraceState.h"
#include "tests/support/TraceCapture.h"

// Opens the canvas trace into a string for the life of the object; the previous stream comes back after.
class TCanvasTraceCapture : public TTraceCapture {
public:
    TCanvasTraceCapture() : TTraceCapture(CanvasLog) {}
};
