// libFuzzer target: arbitrary bytes dumped as qdfdump does (the node streamer, the whole tree, the text
// form). A file that loads must dump to a text that makes a file again, and, unless the dump had to note
// what the text cannot say, that file must dump to the same text. Seeded with the examples.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/TExBase.h"
#include "tests/support/FuzzLimits.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/QdfFuzzInput.h"
#include "tools/TReportAuthor.h"
#include "tools/TReportParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxFuzzInput)
        return 0;
    std::string text;
    if (!DumpQdfBytes(data, size, &text, nullptr))
        return 0;
    const std::string made = TestTempBase() + "/orvex-fuzz-dump-" + std::to_string(getpid()) + ".qdf";
    try {
        MakeQdf(text, "dump", "", made);
    } catch (const TExBase& e) {
        std::fprintf(stderr, "the dump does not make a file: %s\n%s", e.Text().c_str(), text.c_str());
        std::abort();
    }
    const std::string bytes = ReadWholeFile(made);
    std::remove(made.c_str());
    std::string again;
    std::string error;
    if (!DumpQdfBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &again, &error)) {
        std::fprintf(stderr, "the made file does not load: %s\n", error.c_str());
        std::abort();
    }
    if (text.find("; stored") == std::string::npos &&
        NormaliseReportText(again) != NormaliseReportText(text)) {
        std::fprintf(stderr, "the made file dumps otherwise:\n%s----\n%s", text.c_str(), again.c_str());
        std::abort();
    }
    return 0;
}
