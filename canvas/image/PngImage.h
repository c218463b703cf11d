// PngImage: a PNG file decoded through libpng into rows of 8-bit R, G, B (or R, G, B, A) pixels, read
// through VFile so that a report attachment is found before a disk file.
//
// Contract:
// - PngLoadImage fills image and returns true, or returns false leaving image empty. Its texts go to
//   errors: only the opening failure ("Error opening '<path>': <system text>") has one; a file that is not
//   a PNG, a library error or a picture beyond kMaxImagePixels fails without a text (libpng's own message
//   goes to the error log).
// - Transformations: 16-bit samples are cut to 8 bits, palettes and small depths expanded, a tRNS chunk
//   becomes alpha, grey becomes RGB; a bKGD chunk composes the picture over that colour (no alpha left);
//   a gAMA chunk corrects for a screen gamma of 2.2. So the channels are 3 or 4.
// - A libpng error returns through the jump point of the read's own png_struct, to a frame that holds no
//   C++ object; the rows allocated so far are freed and the file closed on that path as on every other.
// - Physical size: a pHYs chunk in metres with both values non-zero gives pixels x 100000 / pixels per
//   metre (64-bit integer division), else the pixel size.
// - One PngImage owns its rows; it is movable, not copyable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>

class TAttachmentProvider;

struct PngImage {
    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, Free> data; // height rows of rowBytes bytes, top row first
    size_t rowBytes = 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    int physicalWidth = -1;
    int physicalHeight = -1;

    const uint8_t* Row(int y) const { return data.get() + size_t(y) * rowBytes; }
    void Reset() { *this = PngImage(); }
};

bool PngLoadImage(const char* path, TAttachmentProvider* provider, PngImage* image, std::ostream& errors);
