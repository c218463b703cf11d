/*
 * Runs parser, builder and writer in turn, each stage taking the finished result of the one
 * before, so a fault in the text or the build is thrown before the writer has created anything.
 */
#include "tools/TReportAuthor.h"

#include <string>

#include "platform/RegularFile.h"
#include "qdl/TNodeClassTable.h"
#include "tools/TExReportSource.h"
#include "tools/TQdfWriter.h"
#include "tools/TReportBuilder.h"
#include "tools/TReportParser.h"

void MakeQdf(const std::string& text, const std::string& sourceName, const std::string& baseDir,
             const std::string& path) {
    TReportSource source = TReportParser::Parse(text, sourceName, baseDir);
    TBuiltReport built = TReportBuilder::Build(source);
    TQdfWriter::Write(built, path);
}

void MakeQdfFromFile(const std::string& sourcePath, const std::string& path) {
    // A FIFO or folder named on the command line is refused at once instead of blocking the read.
    std::string text;
    if (ReadRegularFile(sourcePath.c_str(), text) != 0)
        throw TExReportSource(sourcePath, 0, "cannot read the source file");
    size_t slash = sourcePath.find_last_of('/');
    // "a/b.txt" gives "a", while a bare "b.txt" has no slash and gives "", which leaves attachment
    // paths as written.
    std::string dir = slash == std::string::npos ? "" : sourcePath.substr(0, slash);
    MakeQdf(text, sourcePath, dir, path);
}
