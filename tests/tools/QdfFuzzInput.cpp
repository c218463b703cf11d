#include "tests/tools/QdfFuzzInput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/TNodeStreamer.h"
#include "qdl/RegisterQdlClasses.h"
#include "qdl/TNode.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThrownText.h"
#include "tools/TReportExtractor.h"

namespace {

void Walk(TNode& node, int& budget) {
    for (int32_t i = 0; i < node.children.Count() && budget > 0; ++i) {
        --budget;
        Walk(*node.children.Get(i), budget);
    }
}

// Runs work(path) on a temporary file holding the bytes; the families' exceptions become false.
template <class Work> bool OnTempFile(const uint8_t* data, size_t size, std::string* error, Work work) {
    RegisterQdlClasses();
    std::string path = TestTempBase() + "/orvex-fuzz-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0)
        std::abort();
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
    close(fd);
    bool ok;
    {
        ScopedCurrentDir keep; // the node streamer changes into the report's folder
        ok = !Threw([&] { work(path); }, error);
    }
    std::remove(path.c_str());
    return ok;
}

} // namespace

bool LoadQdfBytes(const uint8_t* data, size_t size, std::string* error, int maxNodes) {
    return OnTempFile(data, size, error, [&](const std::string& path) {
        TNodeStreamer streamer(path.c_str());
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
