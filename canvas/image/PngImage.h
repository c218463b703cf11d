// PngImage: a PNG file decoded through libpng into rows of 8-bit samples, read through VFile (so that a
// report attachment is found before a disk file) or from bytes in memory.
//
// Contract:
// - PngLoadImage and PngDecodeBytes fill image and return true, or return false leaving image empty. Only
//   PngLoadImage's opening failure has a text ("Error opening '<path>': <system text>", to errors); a file
//   that is not a PNG, a library error, a damaged chunk structure or a picture beyond ImagePixelLimit()
//   fails without one (the reason goes to the error log).
// - What a read gives (PngRead):
//   Display: R, G, B or R, G, B, A for the screen: 16-bit samples cut to 8 bits, palettes and small depths
//     expanded, a tRNS chunk becomes alpha, grey becomes RGB, a bKGD chunk composes the picture over that
//     colour (no alpha left), a gAMA chunk corrects for a screen gamma of 2.2. Channels 3 or 4.
//   Stored: the stored channels at 8 bits, values as stored (no background, no gamma): grey 1, grey and
//     alpha 2, RGB 3, RGB and alpha 4; a palette gives RGB, a tRNS chunk an alpha channel. Every chunk
//     libpng knows is parsed, as a reader with libpng's default handling parses it, so that warned says
//     whether such a reader would be warned (libharu's PNG loader takes any warning as its error).
//   Header: the size, physical size and format only, read up to the image data; no rows.
// - format is what the file's IHDR and tRNS state, whatever the read gives; warned is set when libpng
//   warned during the read (a benign error, such as a damaged ancillary chunk, included).
// - Bounded whatever the file says: the chunk structure is walked before libpng sees the file, and a
//   chunk whose length passes the end of the file (or 2^31 - 1) refuses the file before anything is
//   allocated for it, so no chunk asks for more memory than the file's size. libpng's chunk and user
//   limits are set (kPngChunkLimit, kPngSideLimit); a Display or Header read has libpng read only the
//   chunks the picture needs (PLTE, tRNS, bKGD, gAMA, pHYs) and skip every other ancillary chunk
//   (texts, profiles, ...) unread.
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

// The most one ancillary chunk may ask libpng for, and the widest and tallest picture libpng takes.
constexpr size_t kPngChunkLimit = size_t(1) << 20;
constexpr uint32_t kPngSideLimit = 1000000;

enum class PngRead { Display, Stored, Header };

struct PngFormat {
    int depth = 0;
    int colourType = -1; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGB and alpha
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk
};

struct PngImage {
    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, Free> data; // height rows of rowBytes bytes, top row first; null for Header
    size_t rowBytes = 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    int physicalWidth = -1;
    int physicalHeight = -1;
    PngFormat format;
    bool warned = false;

    const uint8_t* Row(int y) const { return data.get() + size_t(y) * rowBytes; }
    void Reset() { *this = PngImage(); }
};

bool PngLoadImage(const char* path, TAttachmentProvider* provider, PngImage* image, std::ostream& errors,
                  PngRead read = PngRead::Display);
bool PngDecodeBytes(const uint8_t* data, size_t size, PngImage* image, PngRead read);
