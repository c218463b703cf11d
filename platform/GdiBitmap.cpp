#include "platform/GdiBitmap.h"

#include <cairo.h>
#include <cstdlib>
#include <cstring>

#include "platform/WinError.h"

std::shared_ptr<GdiBitmap> GdiBitmap::Create(int width, int height, int bitCount, DWORD* error) {
    // Widened before the negation, since the most negative int has no positive counterpart. It
    // becomes 2147483648 rows here, which the INT32_MAX check refuses.
    int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
    if (width <= 0 || rows == 0 || (bitCount != 24 && bitCount != 32)) {
        *error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    // Rounds the row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 words, 16 bytes.
    uint64_t stride = (uint64_t(width) * uint64_t(bitCount) + 31) / 32 * 4;
    uint64_t bytes = stride * uint64_t(rows);
    // Cairo addresses rows with an int stride; the cap keeps both the stride and the total well inside.
    if (bytes > MaxBytes || rows > INT32_MAX) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    auto* bits = static_cast<BYTE*>(std::calloc(size_t(bytes), 1));
    if (!bits) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    return std::shared_ptr<GdiBitmap>(
        new GdiBitmap(width, int(rows), bitCount, height < 0, size_t(stride), bits));
}

GdiBitmap::GdiBitmap(int width, int height, int bitCount, bool topDown, size_t stride, BYTE* bits)
    : GdiObject(ObjectKind), width_(width), height_(height), bitCount_(bitCount), topDown_(topDown),
      stride_(stride), bits_(bits) {}

GdiBitmap::~GdiBitmap() {
    // The surfaces point into bits_ or shadow_, so they go before the memory does.
    if (surface_)
        cairo_surface_destroy(surface_);
    if (alpha_)
        cairo_surface_destroy(alpha_);
    std::free(bits_);
}

GdiBitmap::View GdiBitmap::Acquire(bool withAlpha) {
    if (acquired_++ == 0) {
        if (!surface_) {
            if (bitCount_ == 32) {
                surface_ = cairo_image_surface_create_for_data(bits_, CAIRO_FORMAT_RGB24, width_, height_,
                                                               int(stride_));
            } else {
                // Sized once and not resized afterwards, because the surface keeps the pointer to
                // this buffer.
                shadow_.assign(size_t(width_) * 4 * size_t(height_), 0);
                surface_ = cairo_image_surface_create_for_data(shadow_.data(), CAIRO_FORMAT_RGB24, width_,
                                                               height_, width_ * 4);
            }
        }
        // Done by the outermost Acquire alone: a nested copy would overwrite what the outer pair
        // has drawn but not yet written back.
        if (bitCount_ == 24)
            CopyToShadow();
        // The program may have written the pixels since the last drawing.
        cairo_surface_mark_dirty(surface_);
        drew_ = false;
    }
    if (withAlpha && bitCount_ == 32) {
        if (!alpha_)
            alpha_ = cairo_image_surface_create_for_data(bits_, CAIRO_FORMAT_ARGB32, width_, height_,
                                                         int(stride_));
        cairo_surface_mark_dirty(alpha_);
        return {alpha_, !topDown_};
    }
    // The shadow is filled through VisualRow and is therefore top-down whatever the bitmap's
    // order; only a 32-bit bottom-up bitmap needs flipping.
    return {surface_, bitCount_ == 32 && !topDown_};
}

void GdiBitmap::Release(bool drew) {
    drew_ = drew_ || drew;
    if (--acquired_ > 0)
        return;
    // Flushing hands a copy to whatever recorded the pixels (a metafile), before the program writes them.
    cairo_surface_flush(surface_);
    if (alpha_)
        cairo_surface_flush(alpha_);
    if (bitCount_ == 24 && drew_)
        CopyFromShadow();
}

// The shadow holds the rows top-down as Cairo's native-endian 32-bit pixels, i.e. blue, green, red,
// unused bytes on the little-endian machines we build for, which is also the 32-bit DIB layout.
void GdiBitmap::CopyToShadow() {
    for (int y = 0; y < height_; ++y) {
        const BYTE* from = VisualRow(y);
        BYTE* to = shadow_.data() + size_t(y) * size_t(width_) * 4;
        for (int x = 0; x < width_; ++x, from += 3, to += 4) {
            uint32_t pixel = uint32_t(from[0]) | uint32_t(from[1]) << 8 | uint32_t(from[2]) << 16;
            std::memcpy(to, &pixel, 4);
        }
    }
}

void GdiBitmap::CopyFromShadow() {
    for (int y = 0; y < height_; ++y) {
        const BYTE* from = shadow_.data() + size_t(y) * size_t(width_) * 4;
        BYTE* to = VisualRow(y);
        for (int x = 0; x < width_; ++x, from += 4, to += 3) {
            uint32_t pixel;
            std::memcpy(&pixel, from, 4);
            // The fourth byte is dropped, and the padding at the end of the bitmap's row is left
            // as it was.
            to[0] = BYTE(pixel);
            to[1] = BYTE(pixel >> 8);
            to[2] = BYTE(pixel >> 16);
        }
    }
}
