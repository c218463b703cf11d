#include "canvas/image/DIBSection.h"

#include <cstdlib>
#include <cstring>

#include "canvas/image/ImageDecoding.h"

DIBSection::~DIBSection() {
    Release();
}

bool DIBSection::Create(HDC dc, int width, int height, int bitsPerPixel, int resolution) {
    Release();
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || !ImageSizeAllowed(width, height))
        return false;
    width_ = width;
    height_ = height;
    rowLength_ = int((int64_t(width) + 3) / 4 * 4);
    bitsPerPixel_ = bitsPerPixel;
    pixelsPerMetre_ = resolution != 0 ? resolution * 254 : 0;
    // calloc: a new section is all zero, and untouched pages of a large one cost nothing yet.
    bits_ = static_cast<uint8_t*>(std::calloc(size_t(height), RowBytes()));
    if (!bits_)
        Release();
    return bits_ != nullptr;
}

void DIBSection::Release() {
    std::free(bits_);
    bits_ = nullptr;
    width_ = height_ = 0;
    physicalWidth_ = physicalHeight_ = 0;
    rowLength_ = bitsPerPixel_ = pixelsPerMetre_ = 0;
}

bool DIBSection::CopyFrom(const DIBSection& other) {
    if (&other == this)
        return bits_ != nullptr;
    if (!other.bits_) {
        Release();
        return false;
    }
    if (!Create(nullptr, other.width_, other.height_, other.bitsPerPixel_, 0))
        return false;
    std::memcpy(bits_, other.bits_, size_t(height_) * RowBytes());
    pixelsPerMetre_ = other.pixelsPerMetre_;
    SetPhysicalSize(other.physicalWidth_, other.physicalHeight_);
    return true;
}
