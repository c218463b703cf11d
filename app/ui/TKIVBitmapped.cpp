#include "app/ui/TKIVBitmapped.h"

#include <algorithm>
#include <cstring>

#include "app/ui/ToolbarImages.h"
#include "platform/WinUser.h"

namespace {

TKIVBitmapped* first = nullptr;
bool variantsBuilt = false;

} // namespace

TKIVBitmapped::TKIVBitmapped(int32_t key, int32_t width, int32_t height, std::vector<uint8_t> pixels)
    : next_(first), pixels_(std::move(pixels)), width_(std::max(width, 0)), height_(std::max(height, 0)),
      key_(key) {
    pixels_.resize(size_t(width_) * size_t(height_) * 4, 0);
    first = this;
}

TKIVBitmapped::~TKIVBitmapped() {
    Free();
    for (TKIVBitmapped** link = &first; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

TKIVBitmapped* TKIVBitmapped::First() {
    return first;
}

TKIVBitmapped* TKIVBitmapped::Find(int32_t key) {
    for (TKIVBitmapped* image = first; image; image = image->next_)
        if (image->key_ == key)
            return image;
    return nullptr;
}

bool TKIVBitmapped::VariantsBuilt() {
    return variantsBuilt;
}

void TKIVBitmapped::MakeVariant(Variant variant, const uint8_t* from, uint8_t* to, size_t count) {
    for (size_t i = 0; i < count; ++i, from += 4, to += 4) {
        int b = from[0], g = from[1], r = from[2], a = from[3];
        switch (variant) {
        case Grey: {
            int grey = std::max((b + g + r) / 3 - 30, 0);
            b = g = r = grey;
            break;
        }
        case Darker:
            b = b * 7 / 10;
            g = g * 7 / 10;
            r = r * 7 / 10;
            break;
        case Lighter:
            // Premultiplied: a colour above its alpha would blend as more than opaque.
            b = std::min(b * 12 / 10, a);
            g = std::min(g * 12 / 10, a);
            r = std::min(r * 12 / 10, a);
            break;
        case Normal:
            break;
        }
        to[0] = uint8_t(b);
        to[1] = uint8_t(g);
        to[2] = uint8_t(r);
        to[3] = uint8_t(a);
    }
}

int TKIVBitmapped::ConstantAlpha(Variant variant, int alpha) {
    switch (variant) {
    case Normal:
        return std::clamp(alpha, 0, 255);
    case Grey:
        return 79;
    case Darker:
    case Lighter:
        break;
    }
    return std::clamp(alpha + 32, 0, 255);
}

void TKIVBitmapped::Initialize() {
    MakeToolbarImages();
    HDC screen = GetDC(nullptr);
    for (TKIVBitmapped* image = first; image; image = image->next_)
        image->Build(screen);
    if (screen)
        ReleaseDC(nullptr, screen);
    variantsBuilt = true;
}

void TKIVBitmapped::FreeAll() {
    for (TKIVBitmapped* image = first; image; image = image->next_)
        image->Free();
    variantsBuilt = false;
}

void TKIVBitmapped::Build(HDC screen) {
    Free();
    if (width_ == 0 || height_ == 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_; // top-down, as the pixels are kept
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    size_t count = size_t(width_) * size_t(height_);
    for (int v = 0; v < VariantCount; ++v) {
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap || !bits) {
            if (bitmap)
                DeleteObject(bitmap);
            continue; // that look is not drawn
        }
        // 32-bit rows need no padding: the section's memory is the pixels' layout exactly.
        MakeVariant(Variant(v), pixels_.data(), static_cast<uint8_t*>(bits), count);
        variants_[v] = bitmap;
    }
}

void TKIVBitmapped::Free() {
    for (HBITMAP& bitmap : variants_) {
        if (bitmap)
            DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

void TKIVBitmapped::Draw(HDC dc, int x, int y, Variant variant, int alpha) const {
    if (variant < 0 || variant >= VariantCount || !variants_[variant])
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    HGDIOBJ old = SelectObject(memory, variants_[variant]);
    if (old) {
        BLENDFUNCTION blend{AC_SRC_OVER, 0, BYTE(ConstantAlpha(variant, alpha)), AC_SRC_ALPHA};
        AlphaBlend(dc, x, y, width_, height_, memory, 0, 0, width_, height_, blend);
        SelectObject(memory, old);
    }
    DeleteDC(memory);
}
