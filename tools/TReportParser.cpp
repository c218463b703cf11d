/*
 * Runs the lexer over the whole text and the grammar over the resulting lines, then attaches the
 * base directory to the result. Since Split finishes first, a bad token on a late line is reported
 * before a grammar fault on an earlier one. The two word helpers are shared with the printer, so
 * reading and writing agree on names.
 */
#include "tools/TReportParser.h"

#include <set>

#include "qdl/TEnum.h"
#include "tools/TReportGrammar.h"
#include "tools/TReportLexer.h"

TReportSource TReportParser::Parse(const std::string& text, const std::string& sourceName,
                                   const std::string& baseDir) {
    TReportLexer lexer(sourceName);
    TReportGrammar parser(sourceName, lexer.Split(text));
    TReportSource r = parser.Run();
    r.baseDir = baseDir;
    return r;
}

const char* ReportTypeName(int32_t type) {
    // The same names as the values print with; nothing past AnyType is a type of the file form.
    if (type < 0 || type > static_cast<int32_t>(BasicType::AnyType))
        return nullptr;
    return BasicTypeName(static_cast<BasicType>(type));
}

bool IsReportAttributeWord(const std::string& w) {
    static const std::set<std::string> words = {
        "tag",        "name",          "bind",     "variable", "field",   "constant",   "export",
        "transfer",   "local",         "byval",    "byref",    "storage", "visibility", "passing",
        "level",      "extra",         "kind",     "further",  "default", "in",         "id",
        "parentslot", "indexinparent", "disposed", "flags",    "from",    "data"};
    return words.count(w) != 0;
}
