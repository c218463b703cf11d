// TTestReport: a report made from its text form for a C++ test, opened as the product opens it.
//
// Contract:
// - The constructor makes the QDF file in a fresh temporary folder (TReportAuthor's MakeQdf), opens it
//   with TNodeStreamer and loads the root, so a test reads as the report it tests. Faults of the text
//   throw TExReportSource; faults of the loaders pass through.
// - The streamer makes the report's folder the current directory (as the product does); the
//   destructor puts the previous one back, deletes the tree before the streamer, and removes the folder
//   with everything in it, files that report code wrote included.
// - Attachment files named in the text are looked for in attachmentDir.
#pragma once

#include <memory>
#include <string>

class TNode;
class TNodeClassTable;
class TNodeStreamer;

class TTestReport {
public:
    explicit TTestReport(const std::string& text, const std::string& attachmentDir = "");
    ~TTestReport();
    TTestReport(const TTestReport&) = delete;
    TTestReport& operator=(const TTestReport&) = delete;

    TNodeStreamer& Streamer() { return *streamer_; }
    TNodeClassTable& Classes();
    TNode& Root() { return *root_; }
    // The temporary folder (the current directory while the report is open) and the report's path.
    const std::string& Folder() const { return folder_; }
    const std::string& Path() const { return path_; }

    // Runs the node method `name` of node on it, with no arguments and no canvas, as the engine calls a
    // node method (TCallFrame). Throws TExReportSource when the class has no such method.
    void RunNodeMethod(TNode& node, const std::string& name);

private:
    std::string folder_;
    std::string path_;
    std::string previousDir_;
    std::unique_ptr<TNodeStreamer> streamer_;
    std::unique_ptr<TNode> root_;
};
