// The report author's entry points: text form to QDF file in one call, for qdfmake and for tests.
//
// Contract: MakeQdf parses, builds and writes (TReportParser, TReportBuilder, TQdfWriter); every fault
// throws TExReportSource with the source line, or the file errors of the writer. Nothing is left at
// `path` unless the whole file was written.
#pragma once

#include <string>

// text: the report; sourceName: for messages; baseDir: where attachment files are found.
void MakeQdf(const std::string& text, const std::string& sourceName, const std::string& baseDir,
             const std::string& path);
// Reads the source file; its folder is where attachment files are found.
void MakeQdfFromFile(const std::string& sourcePath, const std::string& path);
