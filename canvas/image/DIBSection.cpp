/*
 * Manages the lifetime of a GDI bitmap together with the fields that describe it. Both are set
 * together once creation has succeeded and are cleared together by Release, so a failed Create
 * leaves an empty section.
 */
#include "canvas/image/DIBSection.h"

#include <cstring>

#include "canvas/image/ImageDecoding.h"

DIBSection::~DIBSection() {
    Release();
}

bool DIBSection::Create(HDC dc, int width, int height, int bitsPerPixel, int resolution) {
    Release();
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || !ImageSizeAllowed(width, height))
        return false;
    // Rounds up to whole groups of 4 pixels: width 5 gives 8, so a 24-bit row takes 24 bytes. The
    // bitmap itself is made this wide, while width_ keeps the 5.
    const int rowLength = int((int64_t(width) + 3) / 4 * 4);
    BITMAPINFO info = {};
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = rowLength;
    h.biHeight = height; // positive: bottom-up
    h.biPlanes = 1;
    h.biBitCount = WORD(bitsPerPixel);
    h.biCompression = BI_RGB;
    if (resolution != 0)
        h.biXPelsPerMeter = h.biYPelsPerMeter = LONG(resolution) * 254;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        return false;
    }
    bitmap_ = bitmap;
    bits_ = static_cast<uint8_t*>(bits);
    header_ = h;
    width_ = width;
    height_ = height;
    rowLength_ = rowLength;
    bitsPerPixel_ = bitsPerPixel;
    return true;
}

void DIBSection::Release() {
    if (bitmap_)
        DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
    physicalWidth_ = physicalHeight_ = 0;
    rowLength_ = bitsPerPixel_ = 0;
    header_ = BITMAPINFOHEADER{};
}

bool DIBSection::CopyFrom(const DIBSection& other) {
    // Copying onto itself must stop here, since Create would release the source pixels first.
    if (&other == this)
        return bits_ != nullptr;
    if (!other.bits_) {
        Release();
        return false;
    }
    if (!Create(nullptr, other.width_, other.height_, other.bitsPerPixel_, 0))
        return false;
    // Both sections derive their row length from the same width, so one block copy fits.
    std::memcpy(bits_, other.bits_, size_t(height_) * RowBytes());
    // Brings over the resolution, which Create was given as 0.
    header_ = other.header_;
    SetPhysicalSize(other.physicalWidth_, other.physicalHeight_);
    return true;
}
