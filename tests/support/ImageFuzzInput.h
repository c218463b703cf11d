// ImageFuzzInput: what every fuzz target over image files shares (the decoders' own targets and the PDF
// road's): the bounds that keep each run small and make a reader that takes a length, a count or a size
// at its word show as a failure instead of a slow run, and the input as a report attachment.
//
// Contract: header-only, core level. kMaxImageFuzzInput is the largest input such a target takes
// (scripts/run-fuzz.sh passes the same as -max_len, with the memory limits of these targets): real images of
// a few hundred kilobytes reach every path and every chunk or scan a file can claim. FuzzLimitPictures lowers
// the decoders' pixel limit (canvas/image/ImageDecoding.h) to kFuzzPixelLimit once per process: a picture
// beyond it fails as too large, so no run spends its time filling a huge zero picture; the size checks
// themselves are the product's. FuzzAttachment gives a list holding the input as its one attachment, so
// that VFile's memory handles are what the readers see. PngWithCrcsMended gives the input with the CRC of
// every whole chunk after the PNG signature recomputed: libpng is not instrumented, so the fuzzer cannot
// learn checksums, and a mutation inside a chunk would otherwise end at its CRC check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/image/ImageDecoding.h"
#include "core/TAttachmentList.h"
#include "core/TCrc32.h"

constexpr size_t kMaxImageFuzzInput = 256 * 1024;
constexpr uint64_t kFuzzPixelLimit = uint64_t(1) << 20;

inline void FuzzLimitPictures() {
    static const bool set = (SetImagePixelLimit(kFuzzPixelLimit), true);
    (void)set;
}

inline std::unique_ptr<TAttachmentList> FuzzAttachment(const char* name, const uint8_t* data, size_t size) {
    auto list = std::make_unique<TAttachmentList>();
    list->Add(name, data, int32_t(size));
    return list;
}

inline std::vector<uint8_t> PngWithCrcsMended(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    size_t at = 8;
    while (size >= 12 && at <= size - 12) {
        const uint32_t length = (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) |
                                (uint32_t(bytes[at + 2]) << 8) | uint32_t(bytes[at + 3]);
        if (length > size - 12 - at)
            break;
        const uint32_t crc = TCrc32::Of(bytes.data() + at + 4, size_t(length) + 4);
        uint8_t* field = bytes.data() + at + 8 + length;
        field[0] = uint8_t(crc >> 24), field[1] = uint8_t(crc >> 16), field[2] = uint8_t(crc >> 8),
        field[3] = uint8_t(crc);
        at += size_t(length) + 12;
    }
    return bytes;
}
