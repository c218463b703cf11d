/*
 * Turns an uncompressed BMP file into top-down RGBA rows. The fixed header is read and checked
 * first, and the size is reported before any pixel memory is requested. After that come the
 * palette, for indexed pixels only, and the rows, one at a time through a single buffer. Header
 * faults end the decode with a text, whereas missing palette or pixel data merely leave zeros and
 * the call still succeeds.
 */
#include "canvas/image/BmpDecode.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/VFile.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kMinInfoSize = 40;

const char* CompressionText(uint32_t compression) {
    switch (compression) {
    case 1:
        return "Error: unsupported BMP compression RLE8";
    case 2:
        return "Error: unsupported BMP compression RLE4";
    case 3:
        return "Error: unsupported BMP compression BITFIELDS";
    case 4:
        return "Error: unsupported BMP compression JPEG";
    case 5:
        return "Error: unsupported BMP compression PNG";
    default:
        return "Error: unsupported BMP compression";
    }
}

} // namespace

bool BmpDecode(const char* path, TAttachmentProvider* provider, bool sizeOnly, unsigned int* width,
               unsigned int* height, int* channels, std::vector<uint8_t>* pixels, std::ostream& errors) {
    pixels->clear();
    VFilePtr file = OpenImageFile(path, provider, errors);
    if (!file)
        return false;
    uint8_t header[kFileHeaderSize + kMinInfoSize];
    // One read covers both headers up to byte 54; a longer info header is accepted and its extra
    // fields are ignored.
    if (VFile::Read(header, 1, sizeof header, file.get()) != sizeof header || header[0] != 'B' ||
        header[1] != 'M' || LeU32(header + 14) < uint32_t(kMinInfoSize)) {
        errors << "Error: invalid BMP header";
        return false;
    }
    const uint32_t dataOffset = LeU32(header + 10);
    const uint32_t infoSize = LeU32(header + 14);
    const int32_t w = int32_t(LeU32(header + 18));
    // The cast to a signed type brings out the negative height that marks top-down rows.
    const int32_t storedHeight = int32_t(LeU32(header + 22));
    const int bits = LeU16(header + 28);
    const uint32_t compression = LeU32(header + 30);
    const uint32_t coloursUsed = LeU32(header + 46);

    if (bits == 4) {
        errors << "Error: unsupported BMP format (4bpp)";
        return false;
    }
    if (bits != 1 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        errors << "Error: unsupported BMP format (" << bits << "bpp)";
        return false;
    }
    if (compression != 0) {
        errors << CompressionText(compression);
        return false;
    }
    // A negative height means rows stored top-down; INT32_MIN has no positive counterpart.
    const bool topDown = storedHeight < 0;
    // Widened before negating, so that -2147483648 becomes 2147483648 instead of overflowing.
    const int64_t h = topDown ? -int64_t(storedHeight) : int64_t(storedHeight);
    if (w <= 0 || h <= 0) {
        errors << "Error: invalid BMP size " << w << " x " << storedHeight;
        return false;
    }
    if (!ImageSizeAllowed(w, h)) {
        errors << "Error: BMP image too large (" << w << " x " << h << ")";
        return false;
    }
    *width = unsigned(w);
    *height = unsigned(h);
    *channels = 4;
    // Size queries stop only after the format checks, so they refuse the same headers as a full
    // decode; pixels stays empty.
    if (sizeOnly)
        return true;

    uint8_t palette[256][4] = {}; // blue, green, red, unused; black where the file has no entry
    if (bits <= 8) {
        // With no stated count, 1 bit gives 2 entries and 8 bits give 256. The cap keeps the read
        // below inside the array.
        uint32_t entries = coloursUsed == 0 ? (1u << bits) : coloursUsed;
        if (entries > 256)
            entries = 256;
        // The palette follows the info header at its stated size, for example at 14 + 40 = 54. The
        // range test protects the cast to a signed 32-bit offset; if it or the seek fails, the
        // palette stays black.
        if (uint64_t(kFileHeaderSize) + infoSize <= uint64_t(INT32_MAX) &&
            VFile::Seek(file.get(), int32_t(kFileHeaderSize + infoSize), SEEK_SET) == 0)
            VFile::Read(palette, 4, entries, file.get());
    }

    // Width x bits is at most 2^27 x 32, so the row size cannot overflow 64 bits.
    const uint64_t rowBytes = ((uint64_t(w) * bits + 7) / 8 + 3) / 4 * 4;
    // Holds one file row with its padding to 4 bytes: 5 pixels of 24 bits are 15 bytes, stored as
    // 16.
    std::vector<uint8_t> row;
    try {
        row.resize(rowBytes);
        pixels->resize(uint64_t(w) * uint64_t(h) * 4);
    } catch (const std::bad_alloc&) {
        pixels->clear();
        errors << "Error: out of memory for BMP image (" << w << " x " << h << ")";
        return false;
    }
    // An offset that cannot be reached counts as data that ended before the first row, not as an
    // error.
    bool more =
        dataOffset <= uint32_t(INT32_MAX) && VFile::Seek(file.get(), int32_t(dataOffset), SEEK_SET) == 0;
    for (int64_t i = 0; i < h; ++i) {
        // A file that ends early leaves the rest of its rows zero.
        if (more && VFile::Read(row.data(), 1, rowBytes, file.get()) != rowBytes)
            more = false;
        // Also wipes what a partial read left behind, so a cut-off row is blank as a whole.
        if (!more)
            std::memset(row.data(), 0, rowBytes);
        // Output rows run from the top: with h = 3, the first stored row of a bottom-up file goes
        // to y = 2.
        const int64_t y = topDown ? i : h - 1 - i;
        uint8_t* out = pixels->data() + uint64_t(y) * uint64_t(w) * 4;
        for (int32_t x = 0; x < w; ++x, out += 4) {
            const uint8_t* p;
            switch (bits) {
            case 1:
                // The leftmost pixel is the highest bit of its byte: x = 10 takes byte 1, shifted
                // right by 5.
                p = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
                break;
            case 8:
                p = palette[row[x]];
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
                break;
            case 16: {
                const unsigned v = LeU16(&row[size_t(x) * 2]);
                // Five bits are moved to the top of the byte with the low three left zero, so 31
                // becomes 248.
                out[0] = uint8_t(((v >> 10) & 0x1F) << 3);
                out[1] = uint8_t(((v >> 5) & 0x1F) << 3);
                out[2] = uint8_t((v & 0x1F) << 3);
                break;
            }
            default: // 24 and 32 bits: blue, green, red (and one ignored byte)
                p = &row[size_t(x) * (bits / 8)];
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
                break;
            }
            out[3] = 255;
        }
    }
    return true;
}
