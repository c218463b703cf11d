// TReportGrammar: the statements of the report text, read from the lexer's lines into a TReportSource;
// the engine behind TReportParser::Parse (tools/TReportParser.h), private to the report author.
//
// Contract:
// - Run reads every line once, top to bottom, and returns the whole report source; names stay
//   unresolved. Every fault throws TExReportSource naming the source and the line.
// - The grammar is one class defined in parts, by what they read: TReportGrammar.cpp (statements,
//   nodes, attachments), TReportGrammarValues.cpp (values, types, tags, variables) and
//   TReportGrammarCode.cpp (classes, ports, method tables, methods and their code lines). A part takes
//   the lines of its block with Take and leaves at the block's 'end'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/TReportCursor.h"
#include "tools/TReportLexer.h"
#include "tools/TReportSource.h"

class TReportGrammar {
public:
    TReportGrammar(const std::string& source, std::vector<TReportLine> lines)
        : source_(source), lines_(std::move(lines)) {}

    TReportSource Run();

private:
    TReportCursor Take();
    bool More() const { return next_ < lines_.size(); }
    [[noreturn]] void Fail(int line, const std::string& what) const;

    // values, types, tags, variables (TReportGrammarValues.cpp)
    int32_t Coord(TReportCursor& c);
    TSrcValue Value(TReportCursor& c, bool allowUndefined);
    int32_t Type(TReportCursor& c);
    TSrcTag Tag(TReportCursor& c);
    bool IsVarLine(const TReportCursor& c) const;
    TSrcVar ParseVar(TReportCursor& c);
    void ParseVarBlock(std::vector<TSrcVar>& vars, int startLine);

    // classes, ports, methods (TReportGrammarCode.cpp)
    TSrcClass ParseClass(TReportCursor& h);
    bool ParseCodeOwnerLine(const std::string& w, TReportCursor& c, TSrcCodeOwner& o);
    TSrcPort ParsePort(TReportCursor& h);
    void ParseVTable(std::vector<TSrcVEntry>& table, int startLine);
    TSrcMethod ParseMethod(TReportCursor& h);
    void ParseCodeLine(TReportCursor& c, TSrcMethod& m);

    // nodes and attachments (TReportGrammar.cpp)
    TSrcNode ParseNode(TReportCursor& h, bool isRoot);
    TSrcAttachment ParseAttachment(TReportCursor& c);

    std::string source_;
    std::vector<TReportLine> lines_;
    size_t next_ = 0;
};
