// TPDFTraceLine: one line of the PDF trace (PdfLog), "<head><name> (" items ")" and an ending: the Listed
// form of the trace-line builder (core/TTraceBuilder.h).
//
// Contract:
// - Built after the operation it describes has succeeded; every method does nothing while PdfLog is
//   closed (core/TraceState.h), so callers never test the trace switch themselves.
// - Items are name "=[" value "]", separated by ", ". Texts (char pointers) print as they are (null as
//   ""), other pointers as the standard stream prints a pointer, everything else with its own operator<<
//   (reals as floats and doubles print, booleans as 1 and 0, points and rectangles in the geometry form).
// - End closes with ")", Result with ") => [" value "]"; both end the line and flush.
#pragma once

#include "core/TTraceBuilder.h"
#include "core/TraceState.h"

class TPDFTraceLine : public TTraceBuilder {
public:
    TPDFTraceLine(const char* head, const char* name) : TTraceBuilder(PdfLog, Form::Listed, head, name) {}

    template <class T> TPDFTraceLine& Arg(const char* name, const T& value) {
        TTraceBuilder::Arg(name, value);
        return *this;
    }
};
