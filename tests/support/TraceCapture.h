// TTraceCapture: one trace stream (PlaceLog, CanvasLog or PdfLog of core/TraceState.h) opened into a
// string for the life of the object; TPlaceTraceCapture, TCanvasTraceCapture and TPdfTraceCapture are
// the captures of the three streams.
//
// Contract: header-only, core level. The constructor installs the capture in the given stream pointer;
// the destructor puts back whatever that pointer held before, so tests leave the process state as found.
#pragma once

#include <ostream>
#include <sstream>
#include <string>

#include "core/TraceState.h"

class TTraceCapture {
public:
    explicit TTraceCapture(std::ostream*& stream) : stream_(stream), saved_(stream) { stream_ = &text_; }
    ~TTraceCapture() { stream_ = saved_; }
    TTraceCapture(const TTraceCapture&) = delete;
    TTraceCapture& operator=(const TTraceCapture&) = delete;

    std::string Text() const { return text_.str(); }
    void Clear() { text_.str(""); }

private:
    std::ostream*& stream_;
    std::ostream* saved_;
    std::ostringstream text_;
};

class TPlaceTraceCapture : public TTraceCapture {
public:
    TPlaceTraceCapture() : TTraceCapture(PlaceLog) {}
};

class TCanvasTraceCapture : public TTraceCapture {
public:
    TCanvasTraceCapture() : TTraceCapture(CanvasLog) {}
};

class TPdfTraceCapture : public TTraceCapture {
public:
    TPdfTraceCapture() : TTraceCapture(PdfLog) {}
};
