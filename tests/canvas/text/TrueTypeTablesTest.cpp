#include "canvas/text/TrueTypeTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/text/TrueTypeNames.h"
#include "tests/support/FontFileBuilder.h"
#include "tests/support/ToolRun.h"

namespace {

bool Check(const std::vector<uint8_t>& font, std::string* error) {
    FontMemoryBytes bytes(font.data(), font.size());
    return CheckTrueTypeTables(bytes, error);
}

// The directory record of a table: its offset field is at +8, its length at +12.
size_t RecordOf(const std::vector<uint8_t>& font, const char* tag) {
    const unsigned count = FontU16(font.data() + 4);
    for (unsigned i = 0; i < count; ++i)
        if (std::memcmp(font.data() + 12 + 16 * i, tag, 4) == 0)
            return 12 + 16 * i;
    ADD_FAILURE() << "no " << tag;
    return 0;
}

size_t TableOf(const std::vector<uint8_t>& font, const char* tag) {
    return FontU32(font.data() + RecordOf(font, tag) + 8);
}

void Put16(std::vector<uint8_t>& font, size_t at, uint16_t v) {
    font[at] = uint8_t(v >> 8);
    font[at + 1] = uint8_t(v);
}

void Put32(std::vector<uint8_t>& font, size_t at, uint32_t v) {
    Put16(font, at, uint16_t(v >> 16));
    Put16(font, at + 2, uint16_t(v));
}

struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> patch; // on the sound font of BuildTrueTypeFont
    const char* error;
};

// Offsets within the sound font's cmap: the format 4 subtable starts at 12; its three segments' arrays
// follow its 14-byte head (endCode), the pad, startCode, idDelta and idRangeOffset, then the glyph ids.
constexpr size_t Sub = 12, EndCode = Sub + 14, RangeOffset = Sub + 16 + 6 * 3, GlyphIds = Sub + 16 + 8 * 3;

const Damage Damages[] = {
    {"units per em 0", [](auto& f) { Put16(f, TableOf(f, "head") + 18, 0); }, "head unitsPerEm is 0"},
    {"loca format 2", [](auto& f) { Put16(f, TableOf(f, "head") + 50, 2); },
     "head indexToLocFormat 2 is not 0 or 1"},
    {"no glyphs", [](auto& f) { Put16(f, TableOf(f, "maxp") + 4, 0); }, "maxp numGlyphs is 0"},
    {"loca going back", [](auto& f) { Put16(f, TableOf(f, "loca") + 2, 3); },
     "loca offset of glyph 2 goes back"},
    {"loca past glyf", [](auto& f) { Put16(f, TableOf(f, "loca") + 6, 100); },
     "loca offset of glyph 3 past the end of glyf"},
    {"table past the file", [](auto& f) { Put32(f, RecordOf(f, "glyf") + 12, 100000); },
     "glyf table past the end of the file"},
    {"no cmap", [](auto& f) { f[RecordOf(f, "cmap") + 3] = 'q'; }, "no cmap table"},
    {"post cut", [](auto& f) { Put32(f, RecordOf(f, "post") + 12, 16); },
     "post table of 16 bytes is shorter than its 32"},
    {"OS/2 version 2 in 86 bytes", [](auto& f) { Put16(f, TableOf(f, "OS/2"), 2); },
     "OS/2 table of 86 bytes is shorter than its 96"},
    {"cmap version 1", [](auto& f) { Put16(f, TableOf(f, "cmap"), 1); }, "cmap version 1 is not 0"},
    {"cmap of Macintosh Japanese only", [](auto& f) { Put16(f, TableOf(f, "cmap") + 4, 1); },
     "cmap has no Windows Unicode, Macintosh Roman or Unicode BMP subtable"},
    {"cmap format 4 odd segments", [](auto& f) { Put16(f, TableOf(f, "cmap") + Sub + 6, 5); },
     "cmap format 4 segment count 5 is not even and above 0"},
    {"cmap format 4 length short", [](auto& f) { Put16(f, TableOf(f, "cmap") + Sub + 2, 20); },
     "cmap format 4 length 20 is shorter than its segments"},
    {"cmap without the 0xFFFF segment", [](auto& f) { Put16(f, TableOf(f, "cmap") + EndCode + 4, 0xFFFE); },
     "cmap format 4 does not end with the segment at 0xFFFF"},
    {"cmap glyph beyond the glyphs", [](auto& f) { Put16(f, TableOf(f, "cmap") + GlyphIds, 7); },
     "cmap maps U+0021 to glyph 7 of 3"},
    // One more and the last code's index is the array's length, which the loader still reads.
    {"cmap index at the end of its array", [](auto& f) { Put16(f, TableOf(f, "cmap") + RangeOffset + 2, 6); },
     "cmap format 4 looks U+007E up past its glyph ids"},
};

} // namespace

TEST(TrueTypeTables, ASoundFontPassesAndEachDamageIsNamed) {
    const std::vector<uint8_t> sound = BuildTrueTypeFont(TrueTypeFontSpec());
    std::string error;
    EXPECT_TRUE(Check(sound, &error)) << error;
    for (const Damage& d : Damages) {
        std::vector<uint8_t> font = sound;
        d.patch(font);
        error.clear();
        EXPECT_FALSE(Check(font, &error)) << d.what;
        EXPECT_EQ(error, d.error) << d.what;
    }
    // Every cut of the file fails with a text, never reading past it (the memory bytes refuse that).
    for (size_t n = 0; n < sound.size(); ++n) {
        const std::vector<uint8_t> cut(sound.begin(), sound.begin() + long(n));
        error.clear();
        EXPECT_FALSE(Check(cut, &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

// No font the system has installed is refused: the checks ask only what a sound font has.
TEST(TrueTypeTables, EveryInstalledTrueTypeFontPasses) {
    std::istringstream files(RunTool("fc-list --format '%{file}\\n' :fontformat=TrueType").output);
    int checked = 0;
    for (std::string file; std::getline(files, file);) {
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".ttf") != 0)
            continue; // collections (.ttc) are not listed as installed fonts
        FontFileBytes bytes(file.c_str());
        ASSERT_TRUE(bytes.IsOpen()) << file;
        std::string error;
        EXPECT_TRUE(CheckTrueTypeTables(bytes, &error)) << file << ": " << error;
        ++checked;
    }
    EXPECT_GE(checked, 10); // fonts-dejavu-core and fonts-liberation2 at least
}
