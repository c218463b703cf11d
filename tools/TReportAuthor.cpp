#include "tools/TReportAuthor.h"

#include <fstream>
#include <sstream>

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
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in)
        throw TExReportSource(sourcePath, 0, "cannot read the source file");
    std::ostringstream text;
    text << in.rdbuf();
    size_t slash = sourcePath.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : sourcePath.substr(0, slash);
    MakeQdf(text.str(), sourcePath, dir, path);
}
