// libFuzzer target: arbitrary bytes as the payload of an attachment directory segment, in a container
// whose first blocks hold three valid attachments a directory can name: block 0 "hello" (5 bytes),
// block 1 an empty one, blocks 2-4 300 bytes.
#include <string>
#include <vector>

#include "tests/support/ContainerWriter.h"
#include "tests/support/FuzzLimits.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxFuzzInput)
        return 0;
    static const ContainerWriter attachments = [] {
        ContainerWriter w;
        for (const std::vector<uint8_t>& a : FuzzAttachmentPayloads())
            w.Add(a);
        return w;
    }();
    ContainerWriter file = attachments;
    const int32_t dirSeg = file.Add(std::vector<uint8_t>(data, data + size));
    FuzzWriteScratch(reinterpret_cast<const uint8_t*>(file.Bytes().data()), file.Bytes().size());
    blockstream in;
    if (in.Open(FuzzScratchPath().c_str(), true) != 0)
        abort();
    FuzzReadDirectory(in, dirSeg);
    return 0;
}
