// PngFileBuilder: the bytes of a PNG file whose every choice a test states (colour type, bit depth,
// palette, tRNS, Adam7 interlace, the samples themselves, extra chunks), so that each kind a reader must
// handle can be made exactly, including the ones image tools will not write on request.
//
// Contract: header-only, core level (TCrc32 for the chunk CRCs). PngPicture holds the samples, rows from
// the top, `Channels()` per pixel (a palette picture holds indexes), each within the bit depth. MakePng
// packs them into filter-0 scanlines (the seven Adam7 passes when interlaced), wraps them in a zlib stream
// of stored blocks (no compression, so the bytes are the test's) and writes the signature, IHDR, the extra
// chunks, PLTE, tRNS, the extras after them, IDAT and IEND, every chunk with its correct CRC. PngChunk
// builds one chunk; PngChunkDeclaring states a length of its own (a lying length) over the data given.
// EveryPngKind lists every colour type and bit depth the format allows, each with and without a tRNS chunk
// (for the types that may have one) and with and without interlace; PictureOfKind makes a 13 x 11
// picture of a kind whose samples cover the range of its depth and, with tRNS, hit the transparent colour
// exactly as well as one step (the last bit of the low byte) beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TCrc32.h"
#include "tests/support/LeRecord.h"

struct PngPicture {
    uint32_t width = 1, height = 1;
    int depth = 8;      // 1, 2, 4, 8 or 16, as the colour type allows
    int colourType = 2; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGB and alpha
    bool interlaced = false;
    std::vector<uint16_t> samples;           // width x height x Channels(), rows from the top
    std::vector<uint32_t> palette;           // 0xRRGGBB, for colour type 3
    std::vector<uint8_t> transparency;       // the tRNS chunk's data as stored; empty: no chunk
    std::vector<std::vector<uint8_t>> early; // whole chunks right after IHDR
    std::vector<std::vector<uint8_t>> late;  // whole chunks right before IDAT

    int Channels() const {
        switch (colourType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
        }
    }
    uint16_t Sample(uint32_t x, uint32_t y, int channel) const {
        return samples[(size_t(y) * width + x) * size_t(Channels()) + size_t(channel)];
    }
};

// A chunk whose length field says `declared` whatever the data hold; the CRC covers the type and data.
inline std::vector<uint8_t> PngChunkDeclaring(const std::string& type, uint32_t declared,
                                              const std::vector<uint8_t>& data) {
    LeRecord body;
    body.text(type).raw(data);
    LeRecord chunk;
    chunk.u32be(declared).raw(body.bytes).u32be(TCrc32::Of(body.bytes.data(), body.bytes.size()));
    return chunk.bytes;
}

inline std::vector<uint8_t> PngChunk(const std::string& type, const std::vector<uint8_t>& data) {
    return PngChunkDeclaring(type, uint32_t(data.size()), data);
}

// The PNG signature.
inline std::vector<uint8_t> PngSignature() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}

inline std::vector<uint8_t> PngHeaderChunk(uint32_t width, uint32_t height, int depth, int colourType,
                                           bool interlaced) {
    return PngChunk("IHDR", LeRecord()
                                .u32be(width)
                                .u32be(height)
                                .u8(uint8_t(depth))
                                .u8(uint8_t(colourType))
                                .u8(0)                  // deflate
                                .u8(0)                  // adaptive filtering
                                .u8(interlaced ? 1 : 0) // Adam7 or none
                                .bytes);
}

// A zlib stream of stored blocks holding raw, with its Adler-32.
inline std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        const bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(uint8_t(n));
        out.push_back(uint8_t(n >> 8));
        out.push_back(uint8_t(~n));
        out.push_back(uint8_t(~n >> 8));
        out.insert(out.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    LeRecord adler;
    adler.u32be((b << 16) | a);
    out.insert(out.end(), adler.bytes.begin(), adler.bytes.end());
    return out;
}

// The filter-0 scanlines of the pixels (x0 + i dx, y0 + j dy) that lie in the picture.
inline void PngAppendScanlines(const PngPicture& p, uint32_t x0, uint32_t y0, uint32_t dx, uint32_t dy,
                               std::vector<uint8_t>& out) {
    for (uint32_t y = y0; y < p.height; y += dy) {
        if (x0 >= p.width)
            return; // an empty pass has no scanlines at all
        out.push_back(0);
        uint32_t bits = 0;
        int count = 0;
        for (uint32_t x = x0; x < p.width; x += dx)
            for (int c = 0; c < p.Channels(); ++c) {
                const uint16_t v = p.Sample(x, y, c);
                if (p.depth == 16) {
                    out.push_back(uint8_t(v >> 8));
                    out.push_back(uint8_t(v));
                    continue;
                }
                bits = (bits << p.depth) | v;
                count += p.depth;
                if (count == 8) {
                    out.push_back(uint8_t(bits));
                    bits = 0;
                    count = 0;
                }
            }
        if (count > 0)
            out.push_back(uint8_t(bits << (8 - count))); // the last byte's unused low bits are zero
    }
}

inline std::vector<uint8_t> MakePng(const PngPicture& p) {
    std::vector<uint8_t> raw;
    if (p.interlaced) {
        static const uint32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : kPasses)
            PngAppendScanlines(p, pass[0], pass[1], pass[2], pass[3], raw);
    } else {
        PngAppendScanlines(p, 0, 0, 1, 1, raw);
    }
    LeRecord file;
    file.raw(PngSignature()).raw(PngHeaderChunk(p.width, p.height, p.depth, p.colourType, p.interlaced));
    for (const auto& chunk : p.early)
        file.raw(chunk);
    if (!p.palette.empty()) {
        LeRecord colours;
        for (uint32_t c : p.palette)
            colours.u8(uint8_t(c >> 16)).u8(uint8_t(c >> 8)).u8(uint8_t(c));
        file.raw(PngChunk("PLTE", colours.bytes));
    }
    if (!p.transparency.empty())
        file.raw(PngChunk("tRNS", p.transparency));
    for (const auto& chunk : p.late)
        file.raw(chunk);
    file.raw(PngChunk("IDAT", ZlibStored(raw))).raw(PngChunk("IEND", {}));
    return file.bytes;
}

struct PngKind {
    int colourType;
    int depth;
    bool transparency;
    bool interlaced;

    std::string Name() const {
        static const char* const kTypes[] = {"grey", "", "rgb", "palette", "greyalpha", "", "rgba"};
        return std::string(kTypes[colourType]) + std::to_string(depth) + (transparency ? "_trns" : "") +
               (interlaced ? "_interlaced" : "");
    }
};

inline std::vector<PngKind> EveryPngKind() {
    const struct {
        int colourType;
        std::vector<int> depths;
        bool mayHaveTransparency;
    } kTypes[] = {{0, {1, 2, 4, 8, 16}, true},
                  {2, {8, 16}, true},
                  {3, {1, 2, 4, 8}, true},
                  {4, {8, 16}, false},
                  {6, {8, 16}, false}};
    std::vector<PngKind> kinds;
    for (const auto& type : kTypes)
        for (int depth : type.depths)
            for (bool transparency : {false, true})
                for (bool interlaced : {false, true})
                    if (!transparency || type.mayHaveTransparency)
                        kinds.push_back(PngKind{type.colourType, depth, transparency, interlaced});
    return kinds;
}

inline PngPicture PictureOfKind(const PngKind& kind) {
    PngPicture p;
    p.width = 13;
    p.height = 11;
    p.depth = kind.depth;
    p.colourType = kind.colourType;
    p.interlaced = kind.interlaced;
    const uint32_t top = kind.depth == 16 ? 0xFFFF : (1u << kind.depth) - 1;
    const int channels = p.Channels();
    uint32_t state = 12345u + uint32_t(kind.colourType * 100 + kind.depth);
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % (top + 1);
    };
    if (kind.colourType == 3) {
        const uint32_t entries = top + 1;
        for (uint32_t i = 0; i < entries; ++i)
            p.palette.push_back((i * 0x3B1F47u + 0x102030u) & 0xFFFFFF);
        if (kind.transparency) {
            // Fewer alpha entries than colours: the rest stay opaque.
            const uint32_t alphas = entries > 2 ? entries / 2 : 1;
            for (uint32_t i = 0; i < alphas; ++i)
                p.transparency.push_back(uint8_t(i == 0 ? 0 : (i * 97) % 256));
        }
    }
    // The transparent colour of a grey or RGB picture and a neighbour that must stay opaque.
    std::vector<uint16_t> key(size_t(channels), uint16_t(top / 3));
    std::vector<uint16_t> neighbour = key;
    neighbour.back() = uint16_t(key.back() ^ 1);
    if (kind.transparency && kind.colourType != 3) {
        LeRecord trns;
        for (uint16_t v : key)
            trns.u16be(v);
        p.transparency = trns.bytes;
    }
    for (uint32_t i = 0; i < p.width * p.height; ++i) {
        if (kind.transparency && kind.colourType != 3 && i % 5 == 0) {
            p.samples.insert(p.samples.end(), key.begin(), key.end());
        } else if (kind.transparency && kind.colourType != 3 && i % 5 == 1) {
            p.samples.insert(p.samples.end(), neighbour.begin(), neighbour.end());
        } else {
            for (int c = 0; c < channels; ++c)
                p.samples.push_back(uint16_t(i < 2 ? (i == 0 ? 0 : top) : next())); // both ends too
        }
    }
    return p;
}

// 58 bytes: the signature (8), an IHDR of 4 x 4 RGB (25), the head of a tEXt chunk whose length says
// 0x7FFFFFFF (8) and 17 bytes of its text; the file ends there. A reader that believes the length asks for
// 2 GB.
inline std::vector<uint8_t> PngWithLyingTextLength() {
    return LeRecord()
        .raw(PngSignature())
        .raw(PngHeaderChunk(4, 4, 8, 2, false))
        .u32be(0x7FFFFFFF) // length
        .text("tEXt")
        .text(std::string("Comment\0some text", 17))
        .bytes;
}
