/*
 * Both entry points pass their work to one helper that puts the bytes in a scratch file, runs the
 * work on its path and turns the program's own exceptions into a false result.
 */
#include "tests/tools/QdfFuzzInput.h"

#include <memory>

#include "engine/TNodeStreamer.h"
#include "qdl/RegisterQdlClasses.h"
#include "qdl/TNode.h"
#include "tests/support/FuzzTarget.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThrownText.h"
#include "tools/TReportExtractor.h"

namespace {

// Goes depth first with one budget shared by reference, so it caps the whole tree, not each level.
// The root is not charged: with a budget of 2, its first child and that child's child use it up,
// and a second child is never fetched.
void Walk(TNode& node, int& budget) {
    for (int32_t i = 0; i < node.children.Count() && budget > 0; ++i) {
        --budget;
        Walk(*node.children.Get(i), budget);
    }
}

// Runs work(path) on the process's scratch file holding the bytes; the families' exceptions become false.
template <class Work> bool OnTempFile(const uint8_t* data, size_t size, std::string* error, Work work) {
    RegisterQdlClasses();
    FuzzWriteScratch(data, size);
    ScopedCurrentDir keep; // the node streamer changes into the report's folder
    return !Threw([&] { work(FuzzScratchPath()); }, error);
}

} // namespace

bool LoadQdfBytes(const uint8_t* data, size_t size, std::string* error, int maxNodes) {
    return OnTempFile(data, size, error, [&](const std::string& path) {
        TNodeStreamer streamer(path.c_str());
        // Declared after the streamer, so the tree is destroyed while the streamer still exists.
        std::unique_ptr<TNode> root(streamer.LoadRoot());
        int budget = maxNodes;
        Walk(*root, budget);
    });
}

bool DumpQdfBytes(const uint8_t* data, size_t size, std::string* text, std::string* error, int maxNodes) {
    return OnTempFile(data, size, error, [&](const std::string& path) {
        TDumpOptions options;
        options.maxNodes = maxNodes;
        *text = DumpQdf(path, options);
    });
}
