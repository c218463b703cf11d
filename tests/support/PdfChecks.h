// PDF files checked with outside tools: qpdf's structure check and poppler's page count.
//
// Contract: header-only and free of GoogleTest; the tools are installed by scripts/install-deps.sh.
// QpdfAccepts: `qpdf --check` passes. PdfPages: the page count pdfinfo reports, -1 when it reports none
// (no file, not a PDF).
#pragma once

#include <string>

#include "tests/support/ToolRun.h"

inline bool QpdfAccepts(const std::string& pdf) {
    return RunTool("qpdf --check " + ShellQuote(pdf) + " >/dev/null 2>&1").status == 0;
}

inline int PdfPages(const std::string& pdf) {
    TToolResult info = RunTool("pdfinfo " + ShellQuote(pdf) + " 2>/dev/null");
    const size_t at = info.output.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.output.substr(at + 6));
}
