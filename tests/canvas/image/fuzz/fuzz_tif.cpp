// libFuzzer target: arbitrary bytes as a TIFF image loaded through its library from an attachment, then
// written as JPEG when it decoded.
#include "tests/canvas/image/fuzz/ImageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzImageKind("fuzz.tif", data, size);
    return 0;
}
