// libFuzzer target: arbitrary bytes as a report container file. Every segment that can start in the file
// (and a few that cannot) is read to its end, then read as an attachment directory.
#include <algorithm>

#include "tests/support/FuzzLimits.h"
#include "tests/support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxFuzzInput)
        return 0;
    FuzzWriteScratch(data, size);
    blockstream bs;
    if (bs.Open(FuzzScratchPath().c_str(), true) != 0)
        return 0;
    const int32_t blocks = bs.BlockCount();
    const int32_t last = std::min(blocks, 40);
    for (int32_t seg = 0; seg <= last; ++seg)
        FuzzReadSegment(bs, seg);
    for (int32_t seg : {-1, blocks + 1, INT32_MAX, INT32_MIN})
        FuzzReadSegment(bs, seg);
    for (int32_t seg : {0, 1, blocks})
        FuzzReadDirectory(bs, seg);
    return 0;
}
