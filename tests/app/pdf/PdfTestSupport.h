// Helpers of the PDF tests: running the PDF tools nobody here wrote, the text of a PDF exception, and
// replacing pointers in trace text so that lines compare across runs.
//
// Contract: header-only. The PDF trace is captured with TPdfTraceCapture (tests/support/TraceCapture.h).
// RunTool (tests/support/ToolRun.h) runs the PDF tools. PdfErrorOf runs f and gives the text of the
// TPDFException it throws, "(no exception)" when it returns. NormalizePointers replaces every "0x..." by
// "P1", "P2", ... in order of first appearance.
#pragma once

#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/pdf/TPDFException.h"
#include "core/TraceState.h"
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

template <class F> std::string PdfErrorOf(F&& f) {
    try {
        f();
    } catch (const TPDFException& e) {
        return e.Text();
    }
    return "(no exception)";
}
