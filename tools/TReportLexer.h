// TReportLexer: the tokens of the text form of a report (tools/README.md), line by line.
//
// Contract:
// - Split cuts a text into lines and each line into tokens; lines without tokens (blank, or only a
//   comment after ';') are dropped, the others keep their 1-based line number. Tokenize does one line.
// - Tokens: names (a letter or '_', then letters, digits, '_' and '.'), strings in double quotes (the
//   token holds the decoded bytes: escapes \\ \" \n \r \t \xHH), numbers as written (signed, hex,
//   exponents, "-inf"), raw numbers '#N' (the token holds the digits) and the punctuation ": = ( ) , & ->".
// - Every fault throws TExReportSource naming the source and the line.
// - NormaliseReportText gives the form two texts are compared in: comments, blank lines, indentation
//   and spacing removed, tokens joined by one blank, strings in their canonical escaping.
#pragma once

#include <string>
#include <vector>

enum class TReportTokenKind { Ident, String, Number, Raw, Punct };

struct TReportToken {
    TReportTokenKind kind;
    std::string text; // Ident, Number, Punct: as written; String: the decoded bytes; Raw: the digits
};

struct TReportLine {
    int number;
    std::vector<TReportToken> toks;
};

class TReportLexer {
public:
    // source names the text in messages.
    explicit TReportLexer(const std::string& source) : source_(source) {}

    std::vector<TReportLine> Split(const std::string& text) const;
    std::vector<TReportToken> Tokenize(const std::string& s, int line) const;

private:
    [[noreturn]] void Fail(int line, const std::string& what) const;
    std::string ReadString(const std::string& s, size_t& i, int line) const;

    std::string source_;
};

// The character classes of names.
bool IsReportIdentStart(char c);
bool IsReportIdentChar(char c);
bool IsReportDigit(char c);

// Whether the lexer reads word as one name: a letter or '_', then letters, digits, '_' and '.'.
bool IsReportIdentifier(const std::string& word);

// The escaped form of bytes inside double quotes, as the printer writes it.
std::string QuoteReportString(const std::string& bytes);

std::string NormaliseReportText(const std::string& text);
