// DIBSection: the in-memory bitmap that TIFF and JPEG pictures are decoded into and that the JPEG writer
// reads, in the Windows DIB layout.
//
// Contract:
// - Layout: rows bottom-up (stored row 0 is the bottom of the picture); each stored row holds RowLength()
//   pixels, the width rounded up to a multiple of 4, so a 24-bit row is a whole number of 32-bit words;
//   a pixel is blue, green, red (and a fourth byte at 32 bits). Pixels beyond the width are not part of
//   the picture. A new section is all zero bytes.
// - Create releases what was there, then makes the bitmap; it returns false and leaves the section
//   without pixels (Bits() null) when the size is not positive, beyond kMaxImagePixels, or the memory is
//   not available. It never throws.
// - The section owns its pixel memory; it is not copyable. Release (also the destructor) frees it and
//   clears every field. The physical size (hundredths of a millimetre) is set by the decoders.
// - Made with CreateDIBSection on dc (the screen's when null); the section owns the HBITMAP and deletes
//   it. It is never selected into dc: whoever draws from it selects it into a memory context of its own
//   (selecting it into the caller's context would take the place of a memory context's own bitmap, and a
//   bitmap can be selected into one context only). dc is not kept, as the section outlives the screen
//   context a load borrows.
// - resolution, when not 0, is recorded as resolution x 254 pixels per metre in both directions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinGdi.h"

class DIBSection {
public:
    DIBSection() = default;
    virtual ~DIBSection();
    DIBSection(const DIBSection&) = delete;
    DIBSection& operator=(const DIBSection&) = delete;

    bool Create(HDC dc, int width, int height, int bitsPerPixel, int resolution);
    void Release();
    // A copy of other's pixels, size and physical size; false (and no pixels) when memory is short.
    bool CopyFrom(const DIBSection& other);

    HBITMAP Bitmap() const { return bitmap_; }
    const BITMAPINFOHEADER& Header() const { return header_; }
    uint8_t* Bits() const { return bits_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int RowLength() const { return rowLength_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    int PixelsPerMetre() const { return header_.biXPelsPerMeter; }
    // Bytes of one stored row.
    size_t RowBytes() const { return size_t(rowLength_) * size_t(bitsPerPixel_ / 8); }
    // Stored row i (0 is the bottom of the picture); the section must have pixels and i be in range.
    uint8_t* StoredRow(int i) const { return bits_ + size_t(i) * RowBytes(); }

    int PhysicalWidth() const { return physicalWidth_; }
    int PhysicalHeight() const { return physicalHeight_; }
    void SetPhysicalSize(int width, int height) {
        physicalWidth_ = width;
        physicalHeight_ = height;
    }

private:
    HBITMAP bitmap_ = nullptr;
    uint8_t* bits_ = nullptr; // owned by the bitmap
    int width_ = 0;
    int height_ = 0;
    int physicalWidth_ = 0;
    int physicalHeight_ = 0;
    int rowLength_ = 0;
    BITMAPINFOHEADER header_ = {};
    int bitsPerPixel_ = 0;
};
