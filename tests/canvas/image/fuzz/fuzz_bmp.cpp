// libFuzzer target: arbitrary bytes as a BMP file for the system's own decoder, read from an attachment.
#include "canvas/image/BmpDecode.h"
#include "tests/canvas/image/fuzz/ImageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzRawDecoder(BmpDecode, "fuzz.bmp", data, size);
    return 0;
}
