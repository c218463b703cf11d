// TKIVBitmapped: one built-in image (a toolbar icon) with its four looks: normal, darker (pressed),
// grey (disabled) and lighter (hot).
//
// Contract:
// - Pixels are 32-bit rows, top row first, bytes blue, green, red, alpha, premultiplied (each colour at
//   most its alpha), as AlphaBlend takes them. The image keeps its own copy.
// - Every image joins one process-wide list when it is made (the latest first) and leaves it when it
//   is deleted; Find looks a key up in that list. One thread.
// - Initialize first makes the 14 toolbar images when they do not exist yet (keys 0 to 13, 48 x 48,
//   from the desktop's icon theme, app/ui/ToolbarImages.h), then builds the four variants of every
//   image of the list as DIB sections on the screen context, replacing older ones. FreeAll deletes every
//   variant; the images themselves live for the whole process. Draw before Initialize draws nothing.
// - Variants, per pixel (MakeVariant): grey g = (B + G + R) / 3 - 30, at least 0, for all three
//   colours; darker each colour x 0.7; lighter each colour x 1.2, at most the pixel's alpha (so the
//   pixel stays premultiplied); the alpha never changes. Fractions are truncated.
// - Draw blends a variant at (x, y) with its per-pixel alpha and a constant alpha: normal the alpha
//   given (0..255), grey always 79, darker and lighter the alpha given + 32 (at most 255).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/WinGdi.h"

class TKIVBitmapped {
public:
    enum Variant : int { Normal = 0, Darker = 1, Grey = 2, Lighter = 3 };
    static constexpr int VariantCount = 4;

    // pixels: width x height x 4 bytes as above (a shorter vector is padded with transparent pixels).
    TKIVBitmapped(int32_t key, int32_t width, int32_t height, std::vector<uint8_t> pixels);
    ~TKIVBitmapped();
    TKIVBitmapped(const TKIVBitmapped&) = delete;
    TKIVBitmapped& operator=(const TKIVBitmapped&) = delete;

    static void Initialize();
    static void FreeAll();
    static TKIVBitmapped* Find(int32_t key);
    // True while Initialize's variants exist (for the process-state check).
    static bool VariantsBuilt();

    void Draw(HDC dc, int x, int y, Variant variant, int alpha) const;

    int32_t Key() const { return key_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    TKIVBitmapped* Next() const { return next_; }
    HBITMAP VariantBitmap(Variant variant) const { return variants_[variant]; }

    // The variant's pixels from count premultiplied BGRA pixels (to may be from).
    static void MakeVariant(Variant variant, const uint8_t* from, uint8_t* to, size_t count);
    // The constant alpha Draw uses for a variant.
    static int ConstantAlpha(Variant variant, int alpha);
    static TKIVBitmapped* First();

private:
    void Build(HDC screen);
    void Free();

    TKIVBitmapped* next_;
    std::vector<uint8_t> pixels_;
    int32_t width_;
    int32_t height_;
    HBITMAP variants_[VariantCount] = {};
    int32_t key_;
};
