// Shared by the image fuzz targets: inputs are capped at 64 KB (small files reach every decoder path;
// larger ones only cost time), decoded from an attachment so that VFile's memory handles are what the
// decoders read, and every result is checked against the decoders' contracts.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "canvas/image/ImageDecoding.h"
#include "canvas/image/TBitMap.h"
#include "core/TAttachmentList.h"
#include "tests/support/FuzzTarget.h"

constexpr size_t kMaxFuzzInput = 64 * 1024;
// Pictures beyond 2^20 pixels fail as too large, so no run spends its time filling a huge zero picture;
// the size checks themselves are the product's.
constexpr uint64_t kFuzzPixelLimit = uint64_t(1) << 20;

inline void FuzzLimitPictures() {
    static const bool set = (SetImagePixelLimit(kFuzzPixelLimit), true);
    (void)set;
}

// A list holding the input as the one attachment `name`.
inline std::unique_ptr<TAttachmentList> FuzzAttachment(const char* name, const uint8_t* data, size_t size) {
    auto list = std::make_unique<TAttachmentList>();
    list->Add(name, data, int32_t(size));
    return list;
}

// A raw decoder keeps its contract: success gives width x height RGBA pixels within the limit, failure
// gives no pixels.
inline void FuzzRawDecoder(RawImageDecoder decoder, const char* name, const uint8_t* data, size_t size) {
    if (size > kMaxFuzzInput)
        return;
    FuzzLimitPictures();
    auto list = FuzzAttachment(name, data, size);
    unsigned width = 0, height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;
    std::ostringstream errors;
    if (decoder(name, list.get(), false, &width, &height, &channels, &pixels, errors)) {
        FUZZ_CHECK(channels == 4);
        FUZZ_CHECK(uint64_t(width) * height <= kFuzzPixelLimit);
        FUZZ_CHECK(pixels.size() == uint64_t(width) * height * 4);
    } else {
        FUZZ_CHECK(pixels.empty());
    }
}

// An image of a library kind loads from the attachment, valid or with its error text, and a valid one
// can be written as JPEG (to the scratch file).
inline void FuzzImageKind(const char* name, const uint8_t* data, size_t size) {
    if (size > kMaxFuzzInput)
        return;
    FuzzLimitPictures();
    auto list = FuzzAttachment(name, data, size);
    std::unique_ptr<TBitMap> image(TBitMap::Create(name, list.get(), nullptr));
    FUZZ_CHECK(image != nullptr);
    int width = 0, height = 0;
    image->GetPixelSize(&width, &height);
    if (!image->IsValid()) {
        FUZZ_CHECK(image->PhysicalWidth() == -1 && image->PhysicalHeight() == -1);
        FUZZ_CHECK(!image->ErrorBoxText().IsNull());
        return;
    }
    FUZZ_CHECK(width > 0 && height > 0 && uint64_t(width) * uint64_t(height) <= kFuzzPixelLimit);
    // JPEG holds at most 65500 pixels a side; within that every valid picture can be written.
    const bool written = image->SaveAsJpeg(FuzzScratchPath().c_str(), 75, 150);
    FUZZ_CHECK(written || width > 65500 || height > 65500);
}
