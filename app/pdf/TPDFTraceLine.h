// TPDFTraceLine: one line of the PDF trace (PdfLog), "<head><name> (" items ")" and an ending.
//
// Contract:
// - Built after the operation it describes has succeeded; every method does nothing while PdfLog is
//   closed (core/TraceState.h), so callers never test the trace switch themselves.
// - Items are name "=[" value "]", separated by ", ". Texts (char pointers) print as they are (null as
//   ""), other pointers as the standard stream prints a pointer, everything else with its own operator<<
//   (reals as floats and doubles print, booleans as 1 and 0, points and rectangles in the geometry form).
// - End closes with ")", Result with ") => [" value "]"; both end the line and flush.
#pragma once

#include <ostream>
#include <type_traits>

#include "core/TraceState.h"

class TPDFTraceLine {
public:
    TPDFTraceLine(const char* head, const char* name) : log_(PdfLog) {
        if (log_)
            *log_ << head << name << " (";
    }
    TPDFTraceLine(const TPDFTraceLine&) = delete;
    TPDFTraceLine& operator=(const TPDFTraceLine&) = delete;

    template <class T> TPDFTraceLine& Arg(const char* name, const T& value) {
        if (log_) {
            if (count_++ > 0)
                *log_ << ", ";
            *log_ << name << "=[";
            Put(value);
            *log_ << "]";
        }
        return *this;
    }
    template <class T> void Result(const T& value) {
        if (log_) {
            *log_ << ") => [";
            Put(value);
            *log_ << "]" << std::endl;
        }
    }
    void End() {
        if (log_)
            *log_ << ")" << std::endl;
    }

private:
    template <class T> void Put(const T& value) {
        if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
            *log_ << (value ? value : "");
        else if constexpr (std::is_pointer_v<T>)
            *log_ << static_cast<const void*>(value);
        else
            *log_ << value;
    }

    std::ostream* log_;
    int count_ = 0;
};
