// Helpers shared by the canvas tests: capturing the canvas trace.
#pragma once

#include "core/TraceState.h"

#include <sstream>
#include <string>

// Opens the canvas trace into a string for the life of the object; the previous stream comes back after.
class TCanvasTraceCapture {
public:
    TCanvasTraceCapture() : saved_(CanvasLog) { CanvasLog = &text_; }
    ~TCanvasTraceCapture() { CanvasLog = saved_; }
    TCanvasTraceCapture(const TCanvasTraceCapture&) = delete;
    TCanvasTraceCapture& operator=(const TCanvasTraceCapture&) = delete;

    std::string Text() const { return text_.str(); }

private:
    std::ostream* saved_;
    std::ostringstream text_;
};
