// TReportParser: reads the text form of a report (tools/README.md) into a TReportSource.
//
// Contract:
// - Parse is pure: it reads no file and needs nothing of the product but the instruction list and the
//   exception base. Names stay unresolved; attachment files are read later by the builder.
// - Every fault throws TExReportSource naming the source and the line.
// - NormaliseReportText gives the form two texts are compared in: comments, blank lines, indentation
//   and spacing removed, tokens joined by one blank, strings in their canonical escaping.
#pragma once

#include <string>

#include "tools/TReportSource.h"

class TReportParser {
public:
    // sourceName names the text in messages; baseDir is where attachment files are looked for.
    static TReportSource Parse(const std::string& text, const std::string& sourceName = "<text>",
                               const std::string& baseDir = "");
};

std::string NormaliseReportText(const std::string& text);

// Whether the lexer reads word as one name: a letter or '_', then letters, digits, '_' and '.'.
bool IsReportIdentifier(const std::string& word);

// Whether a word is an attribute keyword: the optional name of a `result` or `nparm` line that is one
// must be quoted.
bool IsReportAttributeWord(const std::string& word);

// The text of a type number (NoType ... AnyType), or null for a number outside them.
const char* ReportTypeName(int32_t type);

// The escaped form of bytes inside double quotes, as the printer writes it.
std::string QuoteReportString(const std::string& bytes);
