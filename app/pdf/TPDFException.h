// TPDFException: a failure of the PDF output, carrying the text shown to the user.
//
// Contract: a plain class (no virtual operations, no base), thrown by value and caught by reference. Every
// libharu error becomes one through the trace layer (app/pdf/PDFTrace.h); the PDF road writes its text to
// the run's messages and reports failure.
#pragma once

#include "core/TStr.h"

class TPDFException {
public:
    explicit TPDFException(const TStr& message) : message_(message) {}

    const TStr& Message() const { return message_; }
    const char* Text() const { return message_.c_str(); }

private:
    TStr message_;
};
