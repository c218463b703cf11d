// Helpers of the PDF tests: running the PDF tools nobody here wrote, the text of a PDF exception,
// replacing pointers in trace text so that lines compare across runs, the word boxes poppler finds and
// the glyph origins the trace gives.
//
// Contract: header-only. The PDF trace is captured with TPdfTraceCapture (tests/support/TraceCapture.h).
// RunTool (tests/support/ToolRun.h) runs the PDF tools. PdfErrorOf runs f and gives the text of the
// TPDFException it throws, "(no exception)" when it returns. NormalizePointers replaces every "0x..." by
// "P1", "P2", ... in order of first appearance; CountOf counts a text's occurrences. WordBoxes runs pdftotext
// -bbox on a PDF (writing html) and gives the words of its pages with the first page's height; TracedTextOuts
// reads the TextOut calls of a trace; WritingStart gives, for a word turned by an escapement, where its box
// starts along its writing direction and the same coordinate of a traced origin.
#pragma once

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/pdf/TPDFException.h"
#include "core/TraceState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/support/TraceCapture.h"

inline std::string NormalizePointers(const std::string& text) {
    static const std::regex pointer("0x[0-9a-fA-F]+");
    std::map<std::string, std::string> names;
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), pointer), end; it != end; ++it) {
        out.append(last, text.cbegin() + it->position());
        auto [entry, fresh] = names.try_emplace(it->str(), "P" + std::to_string(names.size() + 1));
        out += entry->second;
        last = text.cbegin() + it->position() + it->length();
    }
    out.append(last, text.cend());
    return out;
}

// How many times `what` stands in `text`.
inline size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

template <class F> std::string PdfErrorOf(F&& f) {
    try {
        f();
    } catch (const TPDFException& e) {
        return e.Text();
    }
    return "(no exception)";
}

struct TWordBox {
    std::string word;
    double xMin, yMin, xMax, yMax; // points, y from the top of the page
};

inline std::vector<TWordBox> WordBoxes(const std::string& pdf, const std::string& html,
                                       double* pageHeight = nullptr) {
    std::vector<TWordBox> words;
    if (RunTool("pdftotext -bbox " + ShellQuote(pdf) + " " + ShellQuote(html)).status != 0)
        return words;
    const std::string text = ReadWholeFile(html);
    static const std::regex page(R"re(<page width="[0-9.]+" height="([0-9.]+)">)re");
    std::smatch m;
    if (pageHeight)
        *pageHeight = std::regex_search(text, m, page) ? std::stod(m[1]) : 0;
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
        words.push_back(
            {(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return words;
}

// One HPDF_Page_TextOut of a trace: the origin in user space, the text, and whether it is the first one
// of its text object.
struct TTracedTextOut {
    double x, y;
    std::string text;
    bool first;
};

inline std::vector<TTracedTextOut> TracedTextOuts(const std::string& trace) {
    static const std::regex call(
        R"re(INVOKED HPDF_Page_BeginText|INVOKED HPDF_Page_TextOut \(page=\[[^\]]*\], )re"
        R"re(xpos=\[([-0-9.e+]+)\], ypos=\[([-0-9.e+]+)\], text=\[([^\]]*)\]\))re");
    std::vector<TTracedTextOut> calls;
    bool first = false;
    for (std::sregex_iterator it(trace.begin(), trace.end(), call), end; it != end; ++it) {
        if (!(*it)[1].matched) {
            first = true;
            continue;
        }
        calls.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3], first});
        first = false;
    }
    return calls;
}

struct TWritingStart {
    double box;    // the box's left, top, right or bottom edge
    double origin; // the origin's x or y, y from the top of the page
};

// Writing turned by `escapement` (tenths of a degree; turned text runs clockwise on the page, y growing
// downwards) starts at the left, top, right or bottom edge of a box, whichever it mostly runs away from.
inline TWritingStart WritingStart(const TWordBox& box, const TTracedTextOut& origin, double pageHeight,
                                  int escapement) {
    const double angle = escapement / 1800.0 * 3.141592;
    const double dx = std::cos(angle), dy = std::sin(angle);
    if (std::abs(dx) >= std::abs(dy))
        return {dx > 0 ? box.xMin : box.xMax, origin.x};
    return {dy > 0 ? box.yMin : box.yMax, pageHeight - origin.y};
}
