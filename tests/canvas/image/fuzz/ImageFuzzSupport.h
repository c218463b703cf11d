// Shared by the image fuzz targets: inputs within the image targets' limits, decoded from an attachment
// (tests/support/ImageFuzzInput.h), and every result checked against the decoders' contracts.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "canvas/image/ImageDecoding.h"
#include "canvas/image/TBitMap.h"
#include "tests/support/FuzzTarget.h"
#include "tests/support/ImageFuzzInput.h"

// A raw decoder keeps its contract: success gives width x height RGBA pixels within the limit, failure
// gives no pixels.
inline void FuzzRawDecoder(RawImageDecoder decoder, const char* name, const uint8_t* data, size_t size) {
    if (size > kMaxImageFuzzInput)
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
    if (size > kMaxImageFuzzInput)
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
