// TReportParser: reads the text form of a report (tools/README.md) into a TReportSource.
//
// Contract:
// - Parse is pure: it reads no file and needs nothing of the product but the instruction list and the
//   exception base. Names stay unresolved; attachment files are read later by the builder.
// - Every fault throws TExReportSource naming the source and the line.
// - The work is done by TReportLexer (tokens), TReportCursor (the tokens of one line) and
//   TReportGrammar (the statements, in parts by what they read); this header also gives the lexer's
//   text helpers (NormaliseReportText, IsReportIdentifier, QuoteReportString).
#pragma once

#include <string>

#include "tools/TReportLexer.h"
#include "tools/TReportSource.h"

class TReportParser {
public:
    // sourceName names the text in messages; baseDir is where attachment files are looked for.
    static TReportSource Parse(const std::string& text, const std::string& sourceName = "<text>",
                               const std::string& baseDir = "");
};

// Whether a word is an attribute keyword: the optional name of a `result` or `nparm` line that is one
// must be quoted.
bool IsReportAttributeWord(const std::string& word);

// The text of a type number (NoType ... AnyType), or null for a number outside them.
const char* ReportTypeName(int32_t type);
