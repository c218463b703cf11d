// BuildFontFile: the bytes of a small TrueType file with only a "head" and a "name" table, for the tests
// and the seeds of the font reader. No glyphs: FreeType cannot use it, the program's own reader can.
//
// Contract: header-only. Every name record is given with its platform, encoding, language and name id
// and its raw bytes; the tables follow the 12-byte header and the directory, big-endian as in a real file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    auto u16 = [](std::vector<uint8_t>& v, uint32_t x) {
        v.push_back(uint8_t(x >> 8));
        v.push_back(uint8_t(x));
    };
    auto u32 = [&](std::vector<uint8_t>& v, uint32_t x) {
        u16(v, x >> 16);
        u16(v, x & 0xFFFF);
    };
    std::vector<uint8_t> head(54, 0);
    head[44] = uint8_t(macStyle >> 8);
    head[45] = uint8_t(macStyle);
    std::vector<uint8_t> name;
    u16(name, 0);                               // format
    u16(name, uint32_t(names.size()));          // count
    u16(name, uint32_t(6 + 12 * names.size())); // stringOffset
    std::string strings;
    for (const FontNameRecord& r : names) {
        u16(name, r.platform);
        u16(name, r.encoding);
        u16(name, r.language);
        u16(name, r.nameId);
        u16(name, uint32_t(r.bytes.size()));
        u16(name, uint32_t(strings.size()));
        strings += r.bytes;
    }
    name.insert(name.end(), strings.begin(), strings.end());

    std::vector<uint8_t> file;
    u32(file, 0x00010000); // TrueType outlines
    u16(file, 2);          // numTables
    u16(file, 32);         // searchRange, entrySelector, rangeShift: not read
    u16(file, 1);
    u16(file, 0);
    uint32_t headAt = 12 + 2 * 16, nameAt = headAt + uint32_t(head.size());
    file.insert(file.end(), {'h', 'e', 'a', 'd'});
    u32(file, 0); // checksum, not read
    u32(file, headAt);
    u32(file, uint32_t(head.size()));
    file.insert(file.end(), {'n', 'a', 'm', 'e'});
    u32(file, 0);
    u32(file, nameAt);
    u32(file, uint32_t(name.size()));
    file.insert(file.end(), head.begin(), head.end());
    file.insert(file.end(), name.begin(), name.end());
    return file;
}
