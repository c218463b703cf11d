/*
 * Turns report text into a file in a fresh folder, opens it and keeps the loaded tree for a test
 * to use. A constructor that throws gets no destructor call, so its catch block repeats the
 * destructor's teardown in the same order.
 */
#include "tools/TTestReport.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "core/TemporaryFolder.h"
#include "engine/TNodeStreamer.h"
#include "qdl/TCallFrame.h"
#include "qdl/TCode.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "tools/TExReportSource.h"
#include "tools/TReportAuthor.h"

TTestReport::TTestReport(const std::string& text, const std::string& attachmentDir) {
    char cwd[PATH_MAX];
    // Read before the streamer changes the current directory; if getcwd fails, previousDir_ stays
    // empty and teardown skips the chdir.
    if (getcwd(cwd, sizeof cwd))
        previousDir_ = cwd;
    std::string tmpl = TemporaryFolder() + "/orvex-report-XXXXXX";
    // mkdtemp replaces the X's inside tmpl, so folder_ takes the real name afterwards.
    if (!mkdtemp(tmpl.data()))
        throw TExReportSource("test report", 0, "cannot make a temporary folder");
    folder_ = tmpl;
    path_ = folder_ + "/report.qdf";
    try {
        MakeQdf(text, "test report", attachmentDir, path_);
        streamer_ = std::make_unique<TNodeStreamer>(path_.c_str());
        root_.reset(streamer_->LoadRoot());
    } catch (...) {
        root_.reset();
        streamer_.reset();
        if (!previousDir_.empty() && chdir(previousDir_.c_str()) != 0) {
        }
        // Given an error_code, remove_all reports file errors there instead of throwing, so the
        // exception already caught is the one rethrown.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        throw;
    }
}

TTestReport::~TTestReport() {
    root_.reset();
    streamer_.reset();
    if (!previousDir_.empty() && chdir(previousDir_.c_str()) != 0) {
        // The previous folder is gone; stay where we are.
    }
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

TNodeClassTable& TTestReport::Classes() {
    return *streamer_->ClassTable();
}

void TTestReport::RunNodeMethod(TNode& node, const std::string& name) {
    TCode* code = node.Class()->codes.Find(name.c_str());
    // A null result ends here, before the frame would take the pointer.
    if (!code)
        throw TExReportSource("test report", 0,
                              "class '" + std::string(node.Class()->Name()) + "' has no method '" + name +
                                  "'");
    TCallFrame frame(code, &node, -1, nullptr);
    frame.Run();
    frame.End();
}
