// libFuzzer target: arbitrary bytes as a PNG image loaded through its library from an attachment, then
// written as JPEG when it decoded. Chunk CRCs are mended first (tests/support/ImageFuzzInput.h), so that
// mutations reach libpng past the checksums.
#include "tests/canvas/image/fuzz/ImageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxImageFuzzInput)
        return 0;
    const std::vector<uint8_t> png = PngWithCrcsMended(data, size);
    FuzzImageKind("fuzz.png", png.data(), png.size());
    return 0;
}
