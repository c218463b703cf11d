/*
 * Loads BMP and GIF files into a 32-bit section and copies its colours out into a 24-bit one. Load
 * picks the decoder by extension; Decode runs it into a temporary buffer, then reorders the pixels
 * into a new section. The members take the result only once all of that has succeeded.
 */
#include "canvas/image/TBitMapRaw.h"

#include <new>

#include "canvas/image/BmpDecode.h"
#include "canvas/image/GifDecode.h"
#include "core/TStrStream.h"

TBitMapRaw::TBitMapRaw(HDC dc, const char* path, TAttachmentProvider* provider) : TBitMap(path) {
    Load(dc, path, provider);
}

void TBitMapRaw::GetPixelSize(int* width, int* height) const {
    *width = width_;
    *height = height_;
}

void TBitMapRaw::Load(HDC dc, const char* path, TAttachmentProvider* provider) {
    // Dropped first, so a failed reload does not leave the previous picture in place.
    section_.reset();
    switch (KindFromPath(path)) {
    case KindBmp:
        Decode(dc, BmpDecode, KindBmp, provider);
        break;
    case KindGif:
        Decode(dc, GifDecode, KindGif, provider);
        break;
    default: {
        // Goes to the text that the error box shows for this image.
        TStrStream errors(&errorText_);
        errors << "Image format not supported: " << path;
        break;
    }
    }
}

void TBitMapRaw::Decode(HDC dc, RawImageDecoder decoder, int kind, TAttachmentProvider* provider) {
    std::vector<uint8_t> pixels;
    unsigned width = 0, height = 0;
    int channels = 0;
    {
        TStrStream errors(&errorText_);
        if (!decoder(path_.c_str(), provider, false, &width, &height, &channels, &pixels, errors))
            return;
    }
    // With nothrow, a failed allocation gives null and ends in the same quiet return as a failed
    // Create.
    std::unique_ptr<DIBSection> section(new (std::nothrow) DIBSection);
    if (!section || !section->Create(dc, int(width), int(height), 32, 0))
        return; // no bitmap: the image stays invalid
    // The decoder's rows run from the top; the section stores the bottom row first.
    for (unsigned y = 0; y < height; ++y) {
        // Each decoded pixel takes four bytes: in a picture 10 wide, row 2 starts at byte 80.
        const uint8_t* in = pixels.data() + size_t(y) * width * 4;
        uint8_t* out = section->StoredRow(int(height - 1 - y));
        for (unsigned x = 0; x < width; ++x, in += 4, out += 4) {
            // The decoder delivers red first, while the section stores blue first; alpha keeps its
            // place.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    }
    // Section and size change together, because Draw and CopyPixelsTo use width_ and height_ to
    // address the section.
    section_ = std::move(section);
    kind_ = kind;
    width_ = int(width);
    height_ = int(height);
    // Pixels are taken directly as hundredths of a millimetre: 200 pixels count as 2 mm.
    SetPhysicalSize(width_, height_);
}

void TBitMapRaw::CopyPixelsTo(DIBSection* target) const {
    // As a copy that ignores alpha shows it: the colour bytes as they are.
    for (int y = 0; y < height_ && y < target->Height(); ++y) {
        // Both sections store the bottom row first, so equal indices match without a flip; the
        // input steps four bytes and the output three, which drops alpha.
        const uint8_t* in = section_->StoredRow(y);
        uint8_t* out = target->StoredRow(y);
        for (int x = 0; x < width_; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}
