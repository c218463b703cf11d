// Shared by the decoder tests: running a raw decoder on a file or on bytes, and hand-made BMP and GIF
// files whose every field a test states.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/image/ImageDecoding.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/LeRecord.h"
#include "tests/support/TempFolder.h"

struct RawResult {
    bool ok = false;
    unsigned width = 0;
    unsigned height = 0;
    int channels = 0;
    std::vector<uint8_t> rgba;
    std::string errors;

    const uint8_t* At(int x, int y) const { return rgba.data() + (size_t(y) * width + x) * 4; }
};

inline RawResult RunDecoder(RawImageDecoder decoder, const std::string& path,
                            TAttachmentProvider* provider = nullptr) {
    RawResult r;
    std::ostringstream errors;
    r.ok = decoder(path.c_str(), provider, false, &r.width, &r.height, &r.channels, &r.rgba, errors);
    r.errors = errors.str();
    return r;
}

inline RawResult DecodeBytes(RawImageDecoder decoder, const TempFolder& dir, const std::string& name,
                             const std::vector<uint8_t>& bytes) {
    dir.Write(name, bytes);
    return RunDecoder(decoder, dir.File(name));
}

// The decoder gives exactly the pixels ImageMagick decodes from the same file.
inline ::testing::AssertionResult SameAsMagick(const RawResult& r, const std::string& path) {
    MagickPixels m;
    if (!MagickRgba(path, &m))
        return ::testing::AssertionFailure() << "convert cannot decode " << path;
    if (!r.ok)
        return ::testing::AssertionFailure() << "decoder failed: " << r.errors;
    if (int(r.width) != m.width || int(r.height) != m.height)
        return ::testing::AssertionFailure()
               << "size " << r.width << "x" << r.height << ", convert " << m.width << "x" << m.height;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (r.At(x, y)[c] != m.At(x, y)[c])
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << "," << y << ") channel " << c << ": " << int(r.At(x, y)[c])
                           << ", convert " << int(m.At(x, y)[c]);
    return ::testing::AssertionSuccess();
}

// A BMP file: the 14-byte file header, a 40-byte info header, the palette (blue, green, red, 0 each) and
// the pixel rows as given.
struct BmpSpec {
    int32_t width = 1;
    int32_t height = 1; // negative: top-down rows
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> palette; // 0xRRGGBB
    std::vector<uint8_t> rows;     // as stored, padding included
};

inline std::vector<uint8_t> MakeBmp(const BmpSpec& s) {
    const uint32_t dataOffset = 14 + 40 + uint32_t(s.palette.size()) * 4;
    LeRecord r;
    r.u8('B').u8('M').u32(dataOffset + uint32_t(s.rows.size())).u32(0).u32(dataOffset); // file header
    r.u32(40).i32(s.width).i32(s.height).u16(1).u16(s.bits).u32(s.compression);         // info header...
    r.u32(uint32_t(s.rows.size())).i32(2835).i32(2835).u32(s.coloursUsed).u32(0); // ...to colours important
    for (uint32_t c : s.palette)
        r.u8(uint8_t(c)).u8(uint8_t(c >> 8)).u8(uint8_t(c >> 16)).u8(0);
    r.raw(s.rows);
    return r.bytes;
}

// LZW data of a GIF image that codes every colour index as a literal: a clear code first and then every
// `clearEvery` literals (0: never, so the table fills to 4096 entries and stays full), with the code
// size following the decoder's rule. The codes are packed least significant bit first into sub-blocks
// of at most 255 bytes, ending with the end code and a zero-length block.
inline std::vector<uint8_t> LzwLiterals(int minCodeSize, const std::vector<uint8_t>& indexes,
                                        int clearEvery) {
    const int clear = 1 << minCodeSize;
    std::vector<uint8_t> packed;
    uint32_t bits = 0;
    int count = 0;
    auto put = [&](int code, int size) {
        bits |= uint32_t(code) << count;
        count += size;
        while (count >= 8) {
            packed.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    int size = minCodeSize + 1, next = clear + 2, sinceClear = 0;
    put(clear, size);
    for (uint8_t index : indexes) {
        if (clearEvery > 0 && sinceClear == clearEvery) {
            put(clear, size);
            size = minCodeSize + 1, next = clear + 2, sinceClear = 0;
        }
        put(index, size);
        if (sinceClear++ > 0 && next < 4096) {
            ++next;
            if (next == (1 << size) && size < 12)
                ++size;
        }
    }
    put(clear + 1, size);
    if (count > 0)
        packed.push_back(uint8_t(bits));
    std::vector<uint8_t> out = {uint8_t(minCodeSize)};
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), packed.begin() + i, packed.begin() + i + n);
    }
    out.push_back(0);
    return out;
}

// A GIF89a file: screen descriptor with a global table of 2^(tableBits + 1) colours, the extension
// bytes as given, one image descriptor with its own packed byte (and local table), the image data as
// given, then the trailer.
struct GifSpec {
    uint16_t screenWidth = 1, screenHeight = 1;
    int tableBits = 1;            // global table of 4 colours
    std::vector<uint32_t> global; // 0xRRGGBB; missing entries are black
    std::vector<uint8_t> extensions;
    uint16_t left = 0, top = 0, width = 1, height = 1;
    uint8_t packed = 0;          // image descriptor: 0x80 local table, 0x40 interlaced
    std::vector<uint32_t> local; // 2^((packed & 7) + 1) entries when packed & 0x80
    std::vector<uint8_t> data;   // minimum code size and sub-blocks
    const char* signature = "GIF89a";
};

inline void PutColours(LeRecord& r, const std::vector<uint32_t>& colours, size_t entries) {
    for (size_t i = 0; i < entries; ++i) {
        const uint32_t c = i < colours.size() ? colours[i] : 0;
        r.u8(uint8_t(c >> 16)).u8(uint8_t(c >> 8)).u8(uint8_t(c));
    }
}

inline std::vector<uint8_t> MakeGif(const GifSpec& s) {
    LeRecord r;
    r.text(s.signature).u16(s.screenWidth).u16(s.screenHeight);
    r.u8(uint8_t(0x80 | s.tableBits)).u8(0).u8(0); // global table, background 0, no aspect ratio
    PutColours(r, s.global, size_t(1) << (s.tableBits + 1));
    r.raw(s.extensions);
    r.u8(0x2C).u16(s.left).u16(s.top).u16(s.width).u16(s.height).u8(s.packed);
    if (s.packed & 0x80)
        PutColours(r, s.local, size_t(1) << ((s.packed & 7) + 1));
    r.raw(s.data).u8(0x3B);
    return r.bytes;
}

// A graphic control extension whose data block names `index` as transparent (flag bit 0 set).
inline std::vector<uint8_t> TransparentIndex(uint8_t index) {
    return {0x21, 0xF9, 4, 0x01, 0, 0, index, 0};
}
