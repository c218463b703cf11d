// TReportCursor: reads the tokens of one line of the report text (TReportLexer) in order, with the
// checks and messages every statement of the parser shares.
//
// Contract:
// - The cursor does not own its line or its source name; both outlive it. `i` is the next token,
//   `line` the line number messages give.
// - Peek* look without moving; Skip moves one token; Word, Punct, Name, Ref, Int and String take one
//   token of their kind or throw TExReportSource ("expected <what>, found <token>"); End throws when
//   tokens are left.
// - ReportTextToInt32 reads a decimal (int32 range) or hexadecimal (32-bit pattern) integer,
//   ReportTextToDouble a number in the C form; both throw TExReportSource for anything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/TReportLexer.h"
#include "tools/TReportSource.h"

int32_t ReportTextToInt32(const std::string& text, const std::string& source, int line);
double ReportTextToDouble(const std::string& text, const std::string& source, int line);

struct TReportCursor {
    const std::string* source;
    const TReportLine* ln;
    size_t i = 0;
    int line = 0;

    bool AtEnd() const { return i >= ln->toks.size(); }
    const TReportToken* Peek(size_t ahead = 0) const {
        return i + ahead < ln->toks.size() ? &ln->toks[i + ahead] : nullptr;
    }
    bool PeekPunct(const char* s, size_t ahead = 0) const {
        const TReportToken* t = Peek(ahead);
        return t && t->kind == TReportTokenKind::Punct && t->text == s;
    }
    bool PeekWord(const char* w) const {
        const TReportToken* t = Peek();
        return t && t->kind == TReportTokenKind::Ident && t->text == w;
    }
    void Skip() { ++i; }
    std::string Describe() const {
        const TReportToken* t = Peek();
        if (!t)
            return "the end of the line";
        if (t->kind == TReportTokenKind::String)
            return "a string";
        return "'" + (t->kind == TReportTokenKind::Raw ? "#" + t->text : t->text) + "'";
    }
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void Expected(const std::string& what) const {
        Fail("expected " + what + ", found " + Describe());
    }

    std::string Word(const char* what) {
        const TReportToken* t = Peek();
        if (!t || t->kind != TReportTokenKind::Ident)
            Expected(what);
        ++i;
        return t->text;
    }
    void Punct(const char* s) {
        if (!PeekPunct(s))
            Expected(std::string("'") + s + "'");
        ++i;
    }
    void End() {
        if (!AtEnd())
            Fail("unexpected " + Describe());
    }
    bool PeekName() const {
        const TReportToken* t = Peek();
        return t && (t->kind == TReportTokenKind::Ident || t->kind == TReportTokenKind::String);
    }
    std::string Name(const char* what) {
        if (!PeekName())
            Expected(what);
        return ln->toks[i++].text;
    }
    TSrcRef Ref(const char* what) {
        const TReportToken* t = Peek();
        if (t && t->kind == TReportTokenKind::Raw) {
            ++i;
            return TSrcRef::Raw(ReportTextToInt32(t->text, *source, line));
        }
        return TSrcRef::Name(Name(what));
    }
    bool PeekNumber() const {
        const TReportToken* t = Peek();
        return t && t->kind == TReportTokenKind::Number;
    }
    int32_t Int(const char* what) {
        const TReportToken* t = Peek();
        if (!t || t->kind != TReportTokenKind::Number)
            Expected(what);
        ++i;
        return ReportTextToInt32(t->text, *source, line);
    }
    std::string String(const char* what) {
        const TReportToken* t = Peek();
        if (!t || t->kind != TReportTokenKind::String)
            Expected(what);
        ++i;
        return t->text;
    }
};
