// TExReportSource: a fault in a report's text form, or in what it asks the writer to make.
//
// Contract: thrown by value by the parser, the builder and the writer. It prints as
// "SOURCE:LINE: what is wrong" (without the line when it is 0), the form compilers use, so editors and
// test logs can jump to the line.
#pragma once

#include <ostream>
#include <string>

#include "core/TExBase.h"

class TExReportSource : public TExBase {
public:
    TExReportSource(const std::string& source, int line, const std::string& what)
        : TExBase(what.c_str()), source_(source.c_str()), line_(line) {}

    std::ostream& Print(std::ostream& os) const override {
        os << source_;
        if (line_ > 0)
            os << ':' << line_;
        return os << ": " << message_;
    }
    int Line() const { return line_; }

private:
    TStr source_;
    int line_;
};
