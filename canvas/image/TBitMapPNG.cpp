/*
 * Keeps a PNG as decoded RGB or RGBA rows and converts them to blue, green, red when they are
 * shown or exported. Load fills the rows through PngLoadImage, and the null state of pngErrorText_
 * then marks the image valid.
 */
#include "canvas/image/TBitMapPNG.h"

#include "canvas/image/DIBSection.h"
#include "core/TStrStream.h"

TBitMapPNG::TBitMapPNG(HDC dc, const char* path, TAttachmentProvider* provider) : TBitMap(path) {
    Load(dc, path, provider);
}

void TBitMapPNG::GetPixelSize(int* width, int* height) const {
    *width = image_.width;
    *height = image_.height;
}

void TBitMapPNG::Load(HDC dc, const char* path, TAttachmentProvider* provider) {
    // Set before loading, so a failure that writes no text of its own still leaves the image
    // invalid.
    pngErrorText_ = "NO IMAGE";
    image_.Reset();
    SetPhysicalSize(-1, -1);
    TStrStream errors(&pngErrorText_);
    if (PngLoadImage(path, provider, &image_, errors)) {
        pngErrorText_.Assign(nullptr);
        SetPhysicalSize(image_.physicalWidth, image_.physicalHeight);
    }
}

TStr TBitMapPNG::DefaultErrorText() const {
    TStr text = pngErrorText_;
    text += " ";
    text += path_.c_str();
    return text;
}

void TBitMapPNG::DisplayPixel(int x, int y, uint8_t* bgr) const {
    const uint8_t* p = image_.Row(y) + size_t(x) * size_t(image_.channels);
    if (image_.channels < 4) {
        bgr[0] = p[2], bgr[1] = p[1], bgr[2] = p[0];
        return;
    }
    // Over white: c a + 255 (255 - a), rounded; opaque colours are kept exactly.
    const unsigned a = p[3];
    // With colour 100 and alpha 128: (12800 + 32385 + 127) / 255 = 177. The index 2 - i turns red,
    // green, blue into the section's order.
    for (int i = 0; i < 3; ++i)
        bgr[2 - i] = uint8_t((p[i] * a + 255 * (255 - a) + 127) / 255);
}

void TBitMapPNG::CopyPixelsTo(DIBSection* target) const {
    for (int y = 0; y < image_.height && y < target->Height(); ++y) {
        // Decoded rows run from the top and stored rows from the bottom: at height 10, row 0 goes
        // to stored row 9.
        uint8_t* out = target->StoredRow(target->Height() - 1 - y);
        for (int x = 0; x < image_.width; ++x, out += 3)
            DisplayPixel(x, y, out);
    }
}
