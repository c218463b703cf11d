// libFuzzer target: arbitrary bytes as a GIF file for the system's own decoder, read from an attachment.
#include "canvas/image/GifDecode.h"
#include "tests/canvas/image/fuzz/ImageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzRawDecoder(GifDecode, "fuzz.gif", data, size);
    return 0;
}
