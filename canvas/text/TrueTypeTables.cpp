/*
 * Checks that a font's tables agree with one another before a loader relies on them.
 * CheckTrueTypeTables reads the directory first, takes the glyph and metric counts from "maxp" and
 * "hhea", measures "hmtx" and "loca" against them, and leaves the character map to CheckCmap,
 * which needs the glyph count. All steps share one TTableCheck, where Table must confirm a table's
 * length before Read fetches from it. The first failure ends the check and leaves its text in the
 * caller's string.
 */
#include "canvas/text/TrueTypeTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "canvas/text/TrueTypeNames.h"
#include "platform/Cp1252.h"

namespace {

std::string Hex(unsigned code) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", code);
    return text;
}

// 64-bit fields, so that adding two 32-bit numbers from the file cannot wrap.
struct TTable {
    uint64_t offset = 0;
    uint64_t length = 0;
};

// The check in progress: the file, the tables by tag, and the first failure.
class TTableCheck {
public:
    // Keeps only a reference and a pointer, so both arguments must outlive the check.
    TTableCheck(FontBytes& bytes, std::string* error) : bytes_(bytes), error_(error) {}

    // Returns false so that a caller can report and leave in one statement. On success the error
    // string is left untouched.
    bool Fail(const std::string& text) {
        *error_ = text;
        return false;
    }

    bool ReadDirectory() {
        uint8_t header[12];
        if (!bytes_.Read(0, sizeof header, header))
            return Fail("truncated file header");
        const unsigned count = FontU16(header + 4);
        for (unsigned i = 0; i < count; ++i) {
            uint8_t record[16];
            if (!bytes_.Read(12 + uint64_t(i) * 16, sizeof record, record))
                return Fail("truncated table directory");
            const std::string tag(reinterpret_cast<const char*>(record), 4);
            TTable table{FontU32(record + 8), FontU32(record + 12)};
            // Applied to every table listed, also those not examined further. In 32 bits, offset
            // 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 and pass.
            if (table.offset + table.length > bytes_.Size())
                return Fail(tag + " table past the end of the file");
            tables_.emplace(tag, table); // the loader takes the first of a tag
        }
        return true;
    }

    // The table of a tag, at least `length` bytes long.
    bool Table(const char* tag, uint64_t length, TTable* table) {
        // A length of 0 asks only that the table exists, as is done for "glyf".
        const auto it = tables_.find(tag);
        if (it == tables_.end())
            return Fail(std::string("no ") + tag + " table");
        if (it->second.length < length)
            return Fail(std::string(tag) + " table of " + std::to_string(it->second.length) +
                        " bytes is shorter than its " + std::to_string(length));
        *table = it->second;
        return true;
    }

    bool Has(const char* tag) const { return tables_.count(tag) != 0; }

    // n bytes at an offset the caller has checked to lie within the file (zeros should reading fail).
    std::vector<uint8_t> Read(uint64_t offset, size_t n) {
        std::vector<uint8_t> data(n);
        if (n > 0 && !bytes_.Read(offset, n, data.data()))
            std::fill(data.begin(), data.end(), 0);
        return data;
    }

private:
    FontBytes& bytes_;
    std::string* error_;
    std::map<std::string, TTable> tables_;
};

// What the loader makes of a code with a format 4 subtable: the glyph, or false when the lookup would
// read past the subtable's arrays.
struct TFormat4 {
    unsigned segments = 0;
    // Must hold at least 16 + 8 * segments bytes before the accessors below are used, since At
    // checks no bounds; CheckCmap sees to that.
    std::vector<uint8_t> data; // the whole subtable
    unsigned arrayCount = 0;   // glyph ids after the four segment arrays

    uint16_t At(size_t offset) const { return FontU16(data.data() + offset); }
    // The arrays follow a 14-byte header, with two bytes of padding after the end codes. For 2
    // segments the ends start at 14, the starts at 20, the deltas at 24, the range offsets at 28
    // and the glyph ids at 32.
    uint16_t End(unsigned i) const { return At(14 + 2 * i); }
    uint16_t Start(unsigned i) const { return At(16 + 2 * segments + 2 * i); }
    uint16_t Delta(unsigned i) const { return At(16 + 4 * segments + 2 * i); }
    uint16_t RangeOffset(unsigned i) const { return At(16 + 6 * segments + 2 * i); }

    bool Glyph(uint16_t code, unsigned* glyph) const {
        unsigned i = 0;
        // Segments are in order of end code, so the first one that does not end before the code is
        // the only candidate. If it starts after the code, the code lies in a gap and gets glyph
        // 0.
        while (i < segments && code > End(i))
            ++i;
        if (i == segments || Start(i) > code) { // (the last segment ends at 0xFFFF: no code passes it)
            *glyph = 0;
            return true;
        }
        // The sum is taken modulo 65536, which lets a delta act as negative: code 0x41 with delta
        // 0xFFE3 gives glyph 36.
        if (RangeOffset(i) == 0) {
            *glyph = uint16_t(code + Delta(i));
            return true;
        }
        // The index as the loader computes it, unsigned: a negative one is out of range and gives no glyph.
        const unsigned index = RangeOffset(i) / 2u + (code - Start(i)) - (segments - i);
        // A range offset counts bytes from its own position, so the entries still to come are
        // subtracted. In segment 0 of 2, offset 4 and a code two past the start give 2 + 2 - 2 =
        // 2, the third glyph id.
        if (index > arrayCount) {
            *glyph = 0;
            return true;
        }
        if (index == arrayCount) // the loader takes this one too, from past its array
            return false;
        const uint16_t id = At(16 + 8 * segments + 2 * size_t(index));
        *glyph = uint16_t(id + Delta(i));
        return true;
    }
};

// Picks one subtable, then looks up the 256 Windows-1252 characters in it and requires each glyph
// number to be below glyphs. Other characters are not tested.
bool CheckCmap(TTableCheck& check, unsigned glyphs) {
    TTable cmap;
    if (!check.Table("cmap", 4, &cmap))
        return false;
    const std::vector<uint8_t> header = check.Read(cmap.offset, 4);
    if (FontU16(header.data()) != 0)
        return check.Fail("cmap version " + std::to_string(FontU16(header.data())) + " is not 0");
    const unsigned records = FontU16(header.data() + 2);
    if (4 + uint64_t(records) * 8 > cmap.length)
        return check.Fail("cmap encoding records past the end of the table");
    // The loader's choice: Windows Unicode format 4 at once, else the last Macintosh Roman format 0, else
    // the last Unicode BMP format 4 (an offset of 0 counts as none).
    uint32_t windows = 0, mac = 0, unicode = 0;
    for (unsigned i = 0; i < records; ++i) {
        const std::vector<uint8_t> record = check.Read(cmap.offset + 4 + uint64_t(i) * 8, 8);
        const unsigned platform = FontU16(record.data()), encoding = FontU16(record.data() + 2);
        const uint32_t offset = FontU32(record.data() + 4);
        // Asks only for the two bytes of the format number; the rest of a subtable is measured
        // once it has been chosen.
        if (uint64_t(offset) + 2 > cmap.length)
            return check.Fail("cmap subtable past the end of the table");
        const unsigned format = FontU16(check.Read(cmap.offset + offset, 2).data());
        if (platform == 3 && encoding == 1 && format == 4) {
            windows = offset;
            break;
        }
        if (platform == 1 && encoding == 0 && format == 0)
            mac = offset;
        if (platform == 0 && encoding == 3 && format == 4)
            unicode = offset;
    }
    const uint32_t chosen = windows ? windows : mac ? mac : unicode;
    if (chosen == 0)
        return check.Fail("cmap has no Windows Unicode, Macintosh Roman or Unicode BMP subtable");
    const uint64_t at = cmap.offset + chosen;
    // Cannot wrap, because the loop accepted the offset only with two bytes after it inside the
    // table.
    const uint64_t room = cmap.length - chosen;
    std::vector<uint16_t> codes;
    for (int b = 0; b < 256; ++b)
        codes.push_back(Cp1252ToUnicode(uint8_t(b)));
    auto checkGlyph = [&](uint16_t code, unsigned glyph) {
        return glyph < glyphs || check.Fail("cmap maps U+" + Hex(code) + " to glyph " +
                                            std::to_string(glyph) + " of " + std::to_string(glyphs));
    };
    if (!windows && mac) {
        // Format 0 is a 6-byte header followed by one glyph id for each of 256 codes.
        if (room < 6 + 256)
            return check.Fail("cmap format 0 subtable past the end of the table");
        const std::vector<uint8_t> ids = check.Read(at + 6, 256);
        for (uint16_t code : codes)
            if (!checkGlyph(code, ids[code & 0xFF]))
                return false;
        return true;
    }
    if (room < 14)
        return check.Fail("cmap format 4 subtable past the end of the table");
    TFormat4 table;
    const std::vector<uint8_t> head = check.Read(at, 14);
    const unsigned length = FontU16(head.data() + 2), segCountX2 = FontU16(head.data() + 6);
    table.segments = segCountX2 / 2;
    if (table.segments == 0 || segCountX2 % 2 != 0)
        return check.Fail("cmap format 4 segment count " + std::to_string(segCountX2) +
                          " is not even and above 0");
    // The 14-byte header, the padding and four 2-byte arrays: 2 segments need 32 bytes. The
    // subtable's stated length must cover this and also fit in the room left before the data is
    // read.
    const unsigned arrays = 16 + 8 * table.segments;
    if (length < arrays)
        return check.Fail("cmap format 4 length " + std::to_string(length) + " is shorter than its segments");
    if (length > room)
        return check.Fail("cmap format 4 subtable past the end of the table");
    table.data = check.Read(at, length);
    table.arrayCount = (length - arrays) / 2;
    // With a last end code of 0xFFFF, the segment search in Glyph stops at a real segment for
    // every 16-bit code.
    if (table.End(table.segments - 1) != 0xFFFF)
        return check.Fail("cmap format 4 does not end with the segment at 0xFFFF");
    for (uint16_t code : codes) {
        unsigned glyph = 0;
        if (!table.Glyph(code, &glyph))
            return check.Fail("cmap format 4 looks U+" + Hex(code) + " up past its glyph ids");
        if (!checkGlyph(code, glyph))
            return false;
    }
    return true;
}

} // namespace

// The order matters: each count is checked before a size is computed from it. "post" may be
// absent, but when listed it must hold 32 bytes.
bool CheckTrueTypeTables(FontBytes& bytes, std::string* error) {
    TTableCheck check(bytes, error);
    if (!check.ReadDirectory())
        return false;
    TTable head, maxp, hhea, hmtx, loca, glyf, os2, post;
    // These minimum lengths cover the fixed offsets read from the three tables below.
    if (!check.Table("head", 54, &head) || !check.Table("maxp", 6, &maxp) || !check.Table("hhea", 36, &hhea))
        return false;
    const std::vector<uint8_t> headData = check.Read(head.offset, 54);
    const unsigned unitsPerEm = FontU16(headData.data() + 18);
    const int locFormat = int16_t(FontU16(headData.data() + 50));
    if (unitsPerEm == 0)
        return check.Fail("head unitsPerEm is 0");
    if (locFormat != 0 && locFormat != 1)
        return check.Fail("head indexToLocFormat " + std::to_string(locFormat) + " is not 0 or 1");
    const unsigned glyphs = FontU16(check.Read(maxp.offset + 4, 2).data());
    if (glyphs == 0)
        return check.Fail("maxp numGlyphs is 0");
    const unsigned metrics = FontU16(check.Read(hhea.offset + 34, 2).data());
    if (metrics == 0)
        return check.Fail("hhea numberOfHMetrics is 0");
    if (metrics > glyphs)
        return check.Fail("hhea numberOfHMetrics " + std::to_string(metrics) + " exceeds maxp numGlyphs " +
                          std::to_string(glyphs));
    // A full metric takes 4 bytes, and each glyph beyond those only a 2-byte side bearing: 10
    // glyphs with 4 metrics need 16 + 12 = 28 bytes. The check above keeps the subtraction from
    // wrapping.
    if (!check.Table("hmtx", 4 * uint64_t(metrics) + 2 * uint64_t(glyphs - metrics), &hmtx))
        return false;
    const uint64_t entry = locFormat == 0 ? 2 : 4;
    // "loca" has one entry more than there are glyphs, since a glyph's end is the start of the
    // next.
    if (!check.Table("loca", (uint64_t(glyphs) + 1) * entry, &loca) || !check.Table("glyf", 0, &glyf))
        return false;
    const std::vector<uint8_t> offsets = check.Read(loca.offset, size_t((glyphs + 1) * entry));
    uint64_t previous = 0;
    for (unsigned g = 0; g <= glyphs; ++g) {
        // The short format stores half the offset, so a stored 150 means byte 300.
        const uint64_t at =
            locFormat == 0 ? 2 * uint64_t(FontU16(offsets.data() + 2 * g)) : FontU32(offsets.data() + 4 * g);
        // Equal neighbours are accepted: they describe a glyph without an outline.
        if (at < previous)
            return check.Fail("loca offset of glyph " + std::to_string(g) + " goes back");
        if (at > glyf.length)
            return check.Fail("loca offset of glyph " + std::to_string(g) + " past the end of glyf");
        previous = at;
    }
    if (!check.Table("OS/2", 2, &os2))
        return false;
    const unsigned version = FontU16(check.Read(os2.offset, 2).data());
    // The first call only made sure the version could be read; this one asks for the length that
    // version needs, 78 bytes for 0, 86 for 1 and 96 for later ones.
    if (!check.Table("OS/2", version == 0 ? 78 : version == 1 ? 86 : 96, &os2))
        return false;
    if (check.Has("post") && !check.Table("post", 32, &post))
        return false;
    return CheckCmap(check, glyphs);
}
