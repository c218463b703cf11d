// BuildFontFile: the bytes of a small TrueType file with only a "head" and a "name" table, for the tests
// and the seeds of the font reader. No glyphs: FreeType cannot use it, the program's own reader can.
//
// Contract: header-only. Every name record is given with its platform, encoding, language and name id
// and its raw bytes; the tables follow the 12-byte header and the directory, big-endian as in a real file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/LeRecord.h"

struct FontNameRecord {
    uint16_t platform, encoding, language, nameId;
    std::string bytes; // as stored: Mac Roman bytes, or UTF-16 big-endian for the Windows platform
};

// UTF-16 big-endian bytes of an ASCII text, as the Windows platform stores names.
inline std::string Utf16BigEndian(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += '\0';
        out += c;
    }
    return out;
}

inline std::vector<uint8_t> BuildFontFile(const std::vector<FontNameRecord>& names, uint16_t macStyle) {
    std::vector<uint8_t> head(54, 0);
    head[44] = uint8_t(macStyle >> 8);
    head[45] = uint8_t(macStyle);
    LeRecord name;
    name.u16be(0)                                // format
        .u16be(uint16_t(names.size()))           // count
        .u16be(uint16_t(6 + 12 * names.size())); // stringOffset
    std::string strings;
    for (const FontNameRecord& r : names) {
        name.u16be(r.platform)
            .u16be(r.encoding)
            .u16be(r.language)
            .u16be(r.nameId)
            .u16be(uint16_t(r.bytes.size()))
            .u16be(uint16_t(strings.size()));
        strings += r.bytes;
    }
    name.text(strings);

    const uint32_t headAt = 12 + 2 * 16, nameAt = headAt + uint32_t(head.size());
    return LeRecord()
        .u32be(0x00010000) // TrueType outlines
        .u16be(2)          // numTables
        .u16be(32)         // searchRange, entrySelector, rangeShift: not read
        .u16be(1)
        .u16be(0)
        .text("head")
        .u32be(0) // checksum, not read
        .u32be(headAt)
        .u32be(uint32_t(head.size()))
        .text("name")
        .u32be(0)
        .u32be(nameAt)
        .u32be(uint32_t(name.bytes.size()))
        .raw(head)
        .raw(name.bytes)
        .bytes;
}
