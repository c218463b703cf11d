// BuildFontFile: the bytes of a small TrueType file with only a "head" and a "name" table, for the tests
// and the seeds of the font reader. No glyphs: FreeType cannot use it, the program's own reader can.
// BuildTrueTypeFont: a whole TrueType font of three glyphs (.notdef, space, a box drawn for the
// printable ASCII characters) that FreeType and libharu load, with fields a test may set against each
// other (TrueTypeFontSpec), for the checks of damaged fonts.
//
// Contract: header-only. Every name record is given with its platform, encoding, language and name id
// and its raw bytes; the tables follow the 12-byte header and the directory, sorted by tag, each at a
// multiple of four (the last one unpadded), big-endian as in a real file (SfntFile).
#pragma once

#include <algorithm>
#include <climits>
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

struct SfntTable {
    std::string tag; // four characters
    std::vector<uint8_t> bytes;
};

// The header, the directory (checksums 0: no reader checks them) and the tables in tag order.
inline std::vector<uint8_t> SfntFile(std::vector<SfntTable> tables) {
    std::sort(tables.begin(), tables.end(),
              [](const SfntTable& a, const SfntTable& b) { return a.tag < b.tag; });
    LeRecord file;
    file.u32be(0x00010000)              // TrueType outlines
        .u16be(uint16_t(tables.size())) // numTables
        .u16be(32)                      // searchRange, entrySelector, rangeShift: not read
        .u16be(1)
        .u16be(0);
    uint32_t at = uint32_t(12 + 16 * tables.size());
    for (const SfntTable& t : tables) {
        file.text(t.tag).u32be(0).u32be(at).u32be(uint32_t(t.bytes.size()));
        at += uint32_t((t.bytes.size() + 3) / 4 * 4);
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        file.raw(tables[i].bytes);
        if (i + 1 < tables.size()) // the file ends with the last table's last byte
            file.fill((4 - tables[i].bytes.size() % 4) % 4, 0);
    }
    return file.bytes;
}

inline std::vector<uint8_t> NameTable(const std::vector<FontNameRecord>& names) {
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
    return name.text(strings).bytes;
}

inline std::vector<uint8_t> BuildFontFile(const std::vector<FontNameRecord>& names, uint16_t macStyle) {
    std::vector<uint8_t> head(54, 0);
    head[44] = uint8_t(macStyle >> 8);
    head[45] = uint8_t(macStyle);
    return SfntFile({{"head", head}, {"name", NameTable(names)}});
}

// The fields of BuildTrueTypeFont that damaged fonts get wrong; the defaults make a sound font.
struct TrueTypeFontSpec {
    std::string family = "Orvex Test Sans";
    uint16_t numGlyphs = 3;        // maxp: .notdef, space, box (more: empty glyphs)
    uint16_t numberOfHMetrics = 3; // hhea; hmtx holds as many long metrics, then a side bearing for
                                   // each further glyph
    uint16_t unitsPerEm = 1000;    // head
    int16_t ascender = 800;        // hhea: the line height is ascender - descender + lineGap
    int16_t descender = -200;
    int16_t lineGap = 0;
    uint16_t fsType = 0;         // OS/2 licence bits: 0 installable, 2 restricted (no embedding)
    size_t hmtxBytes = SIZE_MAX; // hmtx, hhea and OS/2 cut to this many bytes (SIZE_MAX: whole)
    size_t hheaBytes = SIZE_MAX;
    size_t os2Bytes = SIZE_MAX;
    bool hintingTables = true; // cvt, fpgm and prep (a PDF embedding copies them)
};

inline std::vector<uint8_t> BuildTrueTypeFont(const TrueTypeFontSpec& spec) {
    auto cut = [](std::vector<uint8_t> bytes, size_t n) {
        if (n < bytes.size())
            bytes.resize(n);
        return bytes;
    };
    LeRecord head;
    head.u32be(0x00010000)      // version
        .u32be(0x00010000)      // fontRevision
        .u32be(0)               // checkSumAdjustment
        .u32be(0x5F0F3CF5)      // magicNumber
        .u16be(0x000B)          // flags
        .u16be(spec.unitsPerEm) // unitsPerEm
        .fill(16, 0)            // created, modified
        .u16be(0)               // xMin
        .u16be(0)               // yMin
        .u16be(600)             // xMax
        .u16be(700)             // yMax
        .u16be(0)               // macStyle: regular
        .u16be(8)               // lowestRecPPEM
        .u16be(2)               // fontDirectionHint
        .u16be(0)               // indexToLocFormat: short offsets
        .u16be(0);              // glyphDataFormat
    LeRecord hhea;
    hhea.u32be(0x00010000)               // version
        .u16be(uint16_t(spec.ascender))  // ascender
        .u16be(uint16_t(spec.descender)) // descender
        .u16be(uint16_t(spec.lineGap))   // lineGap
        .u16be(600)                      // advanceWidthMax
        .u16be(0)                        // minLeftSideBearing
        .u16be(0)                        // minRightSideBearing
        .u16be(600)                      // xMaxExtent
        .u16be(1)                        // caretSlopeRise
        .u16be(0)                        // caretSlopeRun
        .u16be(0)                        // caretOffset
        .fill(8, 0)                      // reserved
        .u16be(0)                        // metricDataFormat
        .u16be(spec.numberOfHMetrics);   // numberOfHMetrics
    LeRecord maxp;
    maxp.u32be(0x00010000)     // version 1.0
        .u16be(spec.numGlyphs) // numGlyphs
        .u16be(4)              // maxPoints
        .u16be(1)              // maxContours
        .u16be(0)              // maxCompositePoints
        .u16be(0)              // maxCompositeContours
        .u16be(2)              // maxZones
        .fill(18, 0);          // the other maxima: none used
    LeRecord hmtx;
    for (unsigned g = 0; g < spec.numberOfHMetrics; ++g)
        hmtx.u16be(g == 1 ? 300 : 600) // advanceWidth
            .u16be(0);                 // lsb
    for (unsigned g = spec.numberOfHMetrics; g < spec.numGlyphs; ++g)
        hmtx.u16be(0); // lsb
    // The box: one contour of four on-curve points, coordinates as 16-bit deltas.
    LeRecord box;
    box.u16be(1)                // numberOfContours
        .u16be(100)             // xMin
        .u16be(0)               // yMin
        .u16be(500)             // xMax
        .u16be(700)             // yMax
        .u16be(3)               // endPtsOfContours[0]
        .u16be(0)               // instructionLength
        .fill(4, 0x01)          // flags: on curve, x and y as 16-bit deltas
        .u16be(100)             // x: 100, 100, 500, 500
        .u16be(0)               //
        .u16be(400)             //
        .u16be(0)               //
        .u16be(0)               // y: 0, 700, 700, 0
        .u16be(700)             //
        .u16be(0)               //
        .u16be(uint16_t(-700)); //
    // Short offsets, half the byte offset: .notdef and space are empty, the box follows, then empty glyphs.
    LeRecord loca;
    for (unsigned g = 0; g <= spec.numGlyphs; ++g)
        loca.u16be(g <= 2 ? 0 : uint16_t(box.bytes.size() / 2));
    // cmap: one Windows Unicode format 4 subtable of three segments: space is glyph 1, '!'..'~' glyph 2
    // through the glyph id array, and the closing segment at 0xFFFF the format asks for.
    const uint16_t segments = 3, arrayCount = 0x7E - 0x21 + 1;
    LeRecord cmap;
    cmap.u16be(0)                                            // version
        .u16be(1)                                            // numTables
        .u16be(3)                                            // platformID: Windows
        .u16be(1)                                            // encodingID: Unicode BMP
        .u32be(12)                                           // offset of the subtable
        .u16be(4)                                            // format
        .u16be(uint16_t(16 + 8 * segments + 2 * arrayCount)) // length
        .u16be(0)                                            // language
        .u16be(2 * segments)                                 // segCountX2
        .u16be(4)                                            // searchRange
        .u16be(1)                                            // entrySelector
        .u16be(2)                                            // rangeShift
        .u16be(0x20)                                         // endCode
        .u16be(0x7E)                                         //
        .u16be(0xFFFF)                                       //
        .u16be(0)                                            // reservedPad
        .u16be(0x20)                                         // startCode
        .u16be(0x21)                                         //
        .u16be(0xFFFF)                                       //
        .u16be(uint16_t(1 - 0x20))                           // idDelta: space -> 1
        .u16be(0)                                            //
        .u16be(1)                                            //
        .u16be(0)                                            // idRangeOffset
        .u16be(4)                                            // segment 2: the array, 4 bytes on
        .u16be(0);                                           //
    for (int c = 0; c < arrayCount; ++c)
        cmap.u16be(2); // glyphIdArray: the box
    auto mac = [](uint16_t id, const std::string& text) { return FontNameRecord{1, 0, 0, id, text}; };
    auto win = [](uint16_t id, const std::string& text) {
        return FontNameRecord{3, 1, 0x409, id, Utf16BigEndian(text)};
    };
    std::string postscript;
    for (char c : spec.family)
        if (c != ' ')
            postscript += c;
    const std::vector<uint8_t> name =
        NameTable({mac(1, spec.family), mac(2, "Regular"), mac(4, spec.family), mac(6, postscript),
                   win(1, spec.family), win(2, "Regular"), win(4, spec.family), win(6, postscript)});
    LeRecord os2;
    os2.u16be(1)               // version
        .u16be(500)            // xAvgCharWidth
        .u16be(400)            // usWeightClass
        .u16be(5)              // usWidthClass
        .u16be(spec.fsType)    // fsType
        .fill(20, 0)           // subscript, superscript and strikeout sizes and positions
        .u16be(0x0800)         // sFamilyClass: sans serif
        .fill(10, 0)           // panose
        .fill(16, 0)           // ulUnicodeRange1..4
        .text("ORVX")          // achVendID
        .u16be(0x0040)         // fsSelection: regular
        .u16be(0x20)           // usFirstCharIndex
        .u16be(0x7E)           // usLastCharIndex
        .u16be(800)            // sTypoAscender
        .u16be(uint16_t(-200)) // sTypoDescender
        .u16be(0)              // sTypoLineGap
        .u16be(800)            // usWinAscent
        .u16be(200)            // usWinDescent
        .u32be(1)              // ulCodePageRange1: Latin 1
        .u32be(0);             // ulCodePageRange2
    LeRecord post;
    post.u32be(0x00030000)     // version 3: no glyph names
        .u32be(0)              // italicAngle
        .u16be(uint16_t(-100)) // underlinePosition
        .u16be(50)             // underlineThickness
        .fill(20, 0);          // isFixedPitch, memory use
    std::vector<SfntTable> tables = {
        {"head", head.bytes},
        {"hhea", cut(hhea.bytes, spec.hheaBytes)},
        {"maxp", maxp.bytes},
        {"hmtx", cut(hmtx.bytes, spec.hmtxBytes)},
        {"loca", loca.bytes},
        {"glyf", box.bytes},
        {"cmap", cmap.bytes},
        {"name", name},
        {"OS/2", cut(os2.bytes, spec.os2Bytes)},
        {"post", post.bytes},
    };
    if (spec.hintingTables) {
        tables.push_back({"cvt ", {0, 0, 0, 0}});
        tables.push_back({"fpgm", {0x00}}); // SVTCA[y]: changes nothing that is drawn
        tables.push_back({"prep", {0x00}});
    }
    return SfntFile(tables);
}
