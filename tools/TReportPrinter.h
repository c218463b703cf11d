// TReportPrinter: writes a TReportSource in the text form (tools/README.md), the inverse of the parser.
//
// Contract:
// - Prints every item that is present; items whose `has...` flag is clear, and attributes equal to
//   their defaults, are left out. TReportExtractor clears the flags of items equal to their defaults,
//   so a dump prints only what a source had to say.
// - Output is canonical: two-blank indentation per level, one statement a line, names quoted when
//   they are keywords or not identifiers, numbers in the shortest form that reads back exactly.
// - Parsing the output gives back an equal TReportSource (line numbers aside).
#pragma once

#include <string>

#include "tools/TReportSource.h"

class TReportPrinter {
public:
    static std::string Print(const TReportSource& report);
    // One value in its text form.
    static std::string Value(const TSrcValue& v);
    // A name, quoted when needed.
    static std::string Name(const std::string& name);
};
