// libFuzzer target: arbitrary bytes as the payload of an attachment directory segment, in a container
// whose first blocks hold three valid attachments a directory can name: block 0 "hello" (5 bytes),
// block 1 an empty one, blocks 2-4 300 bytes.
#include <vector>

#include "tests/core/fuzz/FuzzCommon.h"
#include "tests/support/FuzzLimits.h"
#include "tests/support/LeRecord.h"

namespace {

void PutSegment(blockstream& bs, const std::vector<uint8_t>& sizeAndBytes) {
    bs.StartSegment();
    bs.Output().Write(sizeAndBytes.data(), static_cast<int>(sizeAndBytes.size()));
}

std::vector<uint8_t> Sized(const std::vector<uint8_t>& bytes) {
    return LeRecord().u32(static_cast<uint32_t>(bytes.size())).raw(bytes).bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxFuzzInput)
        return 0;
    int32_t dirSeg;
    {
        blockstream out;
        if (out.Open(FuzzScratchPath().c_str(), false) != 0)
            abort();
        PutSegment(out, Sized({'h', 'e', 'l', 'l', 'o'}));
        PutSegment(out, Sized({}));
        std::vector<uint8_t> big(300);
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<uint8_t>(i * 13);
        PutSegment(out, Sized(big));
        dirSeg = out.StartSegment();
        if (size > 0)
            out.Output().Write(data, static_cast<int>(size));
    }
    blockstream in;
    if (in.Open(FuzzScratchPath().c_str(), true) != 0)
        abort();
    FuzzReadDirectory(in, dirSeg);
    return 0;
}
