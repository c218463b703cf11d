#include "canvas/image/GifDecode.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/VFile.h"

namespace {

constexpr int kMaxCodes = 4096; // 12-bit codes

// One byte, or -1 at the end of the file.
int GetByte(VFile* f) {
    uint8_t b;
    return VFile::Read(&b, 1, 1, f) == 1 ? b : -1;
}

// Codes taken least significant bit first from the length-prefixed data sub-blocks. A zero-length
// sub-block or the end of the file ends the data.
class CodeReader {
public:
    explicit CodeReader(VFile* f) : f_(f) {}

    // The next code of `size` bits, or -1 when the data have ended.
    int Next(int size) {
        while (bitCount_ < size) {
            if (pos_ == len_) {
                const int n = ended_ ? -1 : GetByte(f_);
                if (n <= 0 || VFile::Read(block_, 1, size_t(n), f_) != size_t(n)) {
                    ended_ = true;
                    return -1;
                }
                len_ = n;
                pos_ = 0;
            }
            bits_ |= uint32_t(block_[pos_++]) << bitCount_;
            bitCount_ += 8;
        }
        const int code = int(bits_ & ((1u << size) - 1));
        bits_ >>= size;
        bitCount_ -= size;
        return code;
    }

private:
    VFile* f_;
    uint8_t block_[255];
    int len_ = 0;
    int pos_ = 0;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
    bool ended_ = false;
};

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Reads `entries` colours of 3 bytes; a short file leaves the rest black.
void ReadColourTable(VFile* f, int entries, Colour* table) {
    uint8_t rgb[256 * 3] = {};
    VFile::Read(rgb, 1, size_t(entries) * 3, f);
    for (int i = 0; i < entries; ++i)
        table[i].r = rgb[i * 3], table[i].g = rgb[i * 3 + 1], table[i].b = rgb[i * 3 + 2];
}

// Where the pixels of the image go: the image rows in the order the data deliver them (the four passes
// of an interlaced image), each mapped onto the picture.
class PixelSink {
public:
    PixelSink(uint8_t* picture, int pictureWidth, int x0, int y0, int w, int h, bool interlaced)
        : picture_(picture), pictureWidth_(pictureWidth), x0_(x0), y0_(y0), w_(w), h_(h),
          total_(int64_t(w) * h), interlaced_(interlaced) {
        NextRow();
    }

    bool Full() const { return written_ >= total_; }

    void Put(const Colour& c) {
        if (Full())
            return;
        uint8_t* p = picture_ + ((int64_t(y0_) + row_) * pictureWidth_ + x0_ + column_) * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        ++written_;
        if (++column_ == w_) {
            column_ = 0;
            NextRow();
        }
    }

private:
    // Advances row_ to the next image row in delivery order.
    void NextRow() {
        if (!interlaced_) {
            row_ = started_ ? row_ + 1 : 0;
            started_ = true;
            return;
        }
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        row_ = started_ ? row_ + kStep[pass_] : kStart[pass_];
        started_ = true;
        while (pass_ < 4 && row_ >= h_) {
            if (++pass_ < 4)
                row_ = kStart[pass_];
        }
    }

    uint8_t* picture_;
    int pictureWidth_, x0_, y0_, w_, h_;
    int64_t total_;
    int64_t written_ = 0;
    bool interlaced_;
    bool started_ = false;
    int pass_ = 0;
    int row_ = 0;
    int column_ = 0;
};

// Decodes the LZW data into sink; false on a format error.
bool DecodeLzw(VFile* f, int minCodeSize, const Colour* colours, PixelSink& sink) {
    if (minCodeSize < 1 || minCodeSize > 8)
        return false;
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    // Each entry is a prefix code and the colour it appends; strings are at most kMaxCodes long.
    static_assert(kMaxCodes <= 4096);
    uint16_t prefix[kMaxCodes];
    uint8_t suffix[kMaxCodes];
    uint8_t stack[kMaxCodes + 1];
    for (int i = 0; i < clear; ++i)
        prefix[i] = 0, suffix[i] = uint8_t(i);

    CodeReader reader(f);
    int size = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1; // -1: the next code is a first code
    while (!sink.Full()) {
        const int code = reader.Next(size);
        if (code < 0 || code == end)
            return true; // the data end here; unwritten pixels stay transparent
        if (code == clear) {
            size = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            if (code >= clear)
                return false;
            sink.Put(colours[code]);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes))
            return false;
        // The string of code (for code == next: the previous string plus its own first colour).
        int n = 0;
        int c = code == next ? previous : code;
        while (c >= clear) {
            stack[n++] = suffix[c];
            c = prefix[c];
        }
        stack[n++] = uint8_t(c);
        const uint8_t first = uint8_t(c);
        if (code == next) {
            // The new entry's string: the previous string, then its first colour, written last.
            std::memmove(stack + 1, stack, size_t(n));
            stack[0] = first;
            ++n;
        }
        if (next < kMaxCodes) {
            prefix[next] = uint16_t(previous);
            suffix[next] = first;
            ++next;
            if (next == (1 << size) && size < 12)
                ++size;
        }
        while (n > 0)
            sink.Put(colours[stack[--n]]);
        previous = code;
    }
    return true;
}

} // namespace

bool GifDecode(const char* path, TAttachmentProvider* provider, bool sizeOnly, unsigned int* width,
               unsigned int* height, int* channels, std::vector<uint8_t>* pixels, std::ostream& errors) {
    pixels->clear();
    VFilePtr file = OpenImageFile(path, provider, errors);
    if (!file)
        return false;
    VFile* f = file.get();
    uint8_t header[13]; // signature, then the logical screen descriptor
    if (VFile::Read(header, 1, 6, f) != 6 ||
        (std::memcmp(header, "GIF89a", 6) != 0 && std::memcmp(header, "GIF87a", 6) != 0))
        return false;
    if (VFile::Read(header + 6, 1, 4, f) != 4) {
        errors << "GIF format error reading '" << path << "'";
        return false;
    }
    const int screenWidth = LeU16(header + 6);
    const int screenHeight = LeU16(header + 8);
    *width = unsigned(screenWidth);
    *height = unsigned(screenHeight);
    *channels = 4;
    if (sizeOnly)
        return true;
    if (VFile::Read(header + 10, 1, 3, f) != 3) {
        errors << "GIF format error reading '" << path << "'";
        return false;
    }

    Colour global[256];
    if (header[10] & 0x80)
        ReadColourTable(f, 1 << ((header[10] & 7) + 1), global);

    // Extensions; only the graphic control extension is used.
    int transparent = -1;
    int b = GetByte(f);
    while (b == 0x21) {
        const int label = GetByte(f);
        for (int n = GetByte(f); n > 0; n = GetByte(f)) {
            uint8_t data[255];
            if (VFile::Read(data, 1, size_t(n), f) != size_t(n))
                break;
            if (label == 0xF9) {
                transparent = -1;
                if (n >= 4 && (data[0] & 1))
                    transparent = data[3];
            }
        }
        b = GetByte(f);
    }
    uint8_t descriptor[9]; // left, top, width, height, packed
    if (b != 0x2C || VFile::Read(descriptor, 1, sizeof descriptor, f) != sizeof descriptor) {
        errors << "GIF format error reading '" << path << "'";
        return false;
    }
    const int left = LeU16(descriptor);
    const int top = LeU16(descriptor + 2);
    const int imageWidth = LeU16(descriptor + 4);
    const int imageHeight = LeU16(descriptor + 6);
    const int packed = descriptor[8];
    const int outWidth = imageWidth > screenWidth ? imageWidth : screenWidth;
    const int outHeight = imageHeight > screenHeight ? imageHeight : screenHeight;
    if (!ImageSizeAllowed(outWidth, outHeight)) {
        errors << "GIF format error reading '" << path << "': size " << outWidth << " x " << outHeight;
        return false;
    }
    try {
        pixels->assign(uint64_t(outWidth) * uint64_t(outHeight) * 4, 0);
    } catch (const std::bad_alloc&) {
        pixels->clear();
        errors << "GIF format error reading '" << path << "': out of memory";
        return false;
    }
    *width = unsigned(outWidth);
    *height = unsigned(outHeight);

    Colour colours[256];
    if (packed & 0x80)
        ReadColourTable(f, 1 << ((packed & 7) + 1), colours);
    else
        std::memcpy(colours, global, sizeof colours);
    if (transparent >= 0)
        colours[transparent].a = 0;

    const int x0 = left + imageWidth > outWidth ? outWidth - imageWidth : left;
    const int y0 = top + imageHeight > outHeight ? outHeight - imageHeight : top;
    bool ok = true;
    if (imageWidth > 0 && imageHeight > 0) {
        PixelSink sink(pixels->data(), outWidth, x0, y0, imageWidth, imageHeight, (packed & 0x40) != 0);
        // A file that ends right after the descriptor has no data: the picture stays transparent.
        const int minCodeSize = GetByte(f);
        ok = minCodeSize < 0 || DecodeLzw(f, minCodeSize, colours, sink);
    }
    if (!ok) {
        pixels->clear();
        errors << "GIF format error reading '" << path << "'";
        return false;
    }
    return true;
}
