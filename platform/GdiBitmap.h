// GdiBitmap: the object behind an HBITMAP, a DIB section whose pixel memory the program writes directly.
//
// Contract:
// - The pixels are in the Windows layout: 24 or 32 bits per pixel (blue, green, red, reserved), each row
//   padded to 4 bytes, rows bottom-up unless the bitmap was made top-down. Sizes are computed in 64 bits
//   and Create refuses a bitmap whose bytes would not fit MaxBytes (ERROR_NOT_ENOUGH_MEMORY) or whose
//   width, height or depth is not one we draw (ERROR_INVALID_PARAMETER). The memory starts zeroed and is
//   owned by the bitmap.
// - Drawing reaches the pixels through Acquire/Release pairs (nested pairs allowed): a 32-bit bitmap is
//   drawn on in place (a Cairo surface over its memory, flipped when bottom-up); a 24-bit one through an
//   RGB24 copy read from the memory at the first Acquire and written back at the last Release when any
//   pair drew. So the bits are the truth between calls, whatever the program wrote into them.
// - selectedInto is the device context that has the bitmap selected (in its current or a saved state),
//   kept by that context; a bitmap is selected into one context at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GdiObject.h"

typedef struct _cairo_surface cairo_surface_t;
class DeviceContext;

class GdiBitmap : public GdiObject {
public:
    static constexpr GdiKind ObjectKind = GdiKind::Bitmap;
    static constexpr uint64_t MaxBytes = uint64_t(1) << 31;

    // height < 0 makes a top-down bitmap. Null with *error set on failure.
    static std::shared_ptr<GdiBitmap> Create(int width, int height, int bitCount, DWORD* error);
    ~GdiBitmap() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bitCount_; }
    bool TopDown() const { return topDown_; }
    size_t Stride() const { return stride_; }
    uint64_t ByteSize() const { return uint64_t(stride_) * uint64_t(height_); }
    BYTE* Bits() { return bits_; }
    // The memory of the row shown at y (0 the top row), whatever the row order.
    BYTE* VisualRow(int y) { return bits_ + size_t(topDown_ ? y : height_ - 1 - y) * stride_; }

    struct View {
        cairo_surface_t* surface; // rows in memory order
        bool flipped;             // true when the surface's first row is the bottom row shown
    };
    // withAlpha: a 32-bit bitmap's fourth byte as premultiplied alpha (ARGB32 over the same memory), for
    // AlphaBlend's sources; otherwise the fourth byte is ignored. A 24-bit bitmap is always opaque.
    View Acquire(bool withAlpha = false);
    void Release(bool drew);

    DeviceContext* selectedInto = nullptr;

private:
    GdiBitmap(int width, int height, int bitCount, bool topDown, size_t stride, BYTE* bits);
    void CopyToShadow();
    void CopyFromShadow();

    int width_, height_, bitCount_;
    bool topDown_;
    size_t stride_;
    BYTE* bits_;
    cairo_surface_t* surface_ = nullptr; // over bits_ (32 bits) or the shadow copy (24 bits)
    cairo_surface_t* alpha_ = nullptr;   // ARGB32 over bits_ (32 bits only)
    std::vector<BYTE> shadow_;
    int acquired_ = 0;
    bool drew_ = false;
};
