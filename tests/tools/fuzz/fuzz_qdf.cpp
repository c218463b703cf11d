// libFuzzer target: arbitrary bytes opened as a report file through the node streamer, with the whole
// tree loaded. Seeded with the examples (built by qdfmake); scripts/run-fuzz.sh runs it.

#include <cstddef>
#include <cstdint>

#include "tests/support/FuzzLimits.h"
#include "tests/tools/QdfFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxFuzzInput)
        return 0;
    LoadQdfBytes(data, size, nullptr);
    return 0;
}
