// RTF read into VovoDezi cells and formats, on fake formats.
#include "canvas/text/TR2DTText.h"

#include "canvas/text/TRTFInterpreterParser.h"
#include "tests/canvas/text/TextTestSupport.h"
#include "tests/support/ResourceBounds.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <sstream>

namespace {

// Runs RTF texts through ConvertRtf on a TFakeR2DText and checks what lands in the TDTText. Short
// texts go through a table, where Describe() flattens cells and formats into one string. The
// separate tests look at format reuse, tab stops, error texts, leftover states, a fuller document
// and the bytes of the format and font keys. A failed conversion returns false and leaves its
// messages in the optional string. Each conversion gets a new converter and text, so nothing
// carries over.
struct RtfCase {
    const char* name;
    const char* rtf;
    const char* text; // Describe() of the result
};

class RtfTable : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfTable, ReadsToTheseRuns) {
    TFakeR2DText conv;
    TDTText text;
    std::string errors;
    EXPECT_TRUE(ConvertRtf(conv, text, GetParam().rtf, &errors));
    EXPECT_EQ(errors, "");
    EXPECT_EQ(Describe(text), GetParam().text);
}

// In Sizes, \fs0, \fs-4 and a bare \fs all give the default 24, so b, c and d share one run;
// \fs99999 is held at 3276, and 2147483647, which the parser treats as no parameter, gives 24
// again. In BinDataSkipped the three braces after \bin3 are data and close nothing. The lambda
// makes each name part of the test's name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfTable,
    ::testing::Values(
        RtfCase{"BoldOnAndOff", "{\\rtf1 a\\b b\\b0 c}", "{'Arial',24}a{'Arial',24,bold}b{'Arial',24}c"},
        RtfCase{"BoldForms", "{\\rtf1 \\b1 a\\b0 b\\b c\\b0\\i d\\ul e\\ulnone f\\i0 g}",
                "{'Arial',24,bold}a{'Arial',24}b{'Arial',24,bold}c{'Arial',24,italic}d"
                "{'Arial',24,italic,underlined}e{'Arial',24,italic}f{'Arial',24}g"},
        RtfCase{"StarredGroupSkipped", "{\\rtf1 {\\*\\generator x}y}", "{'Arial',24}y"},
        RtfCase{"FontTable",
                "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}\\f1 x\\f0 y\\f7 z}",
                "{'Courier New',24}x{'Times New Roman',24}yz"},
        // The rtf group's font was fixed when the font table opened, before any font was read.
        RtfCase{"ArialAfterTheFontTable", "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}x}", "{'Arial',24}x"},
        // A state made after the table takes font 0.
        RtfCase{"PardTakesFontZero", "{\\rtf1{\\fonttbl{\\f0 Times;}}\\pard x}", "{'Times',24}x"},
        RtfCase{"EntryWithoutBracesDefinesNoFont", "{\\rtf1{\\fonttbl\\f0 Times;}\\pard\\f0 x}",
                "{'Arial',24}x"},
        // Groups without a word of their own leave the rtf group's state in place.
        RtfCase{"NestedGroupsKeepTheOuterState", "{\\rtf1 {{\\b x}} y}", "{'Arial',24,bold}x{'Arial',24} y"},
        RtfCase{"GroupStateEndsWithTheGroup", "{\\rtf1 a{\\i b}c}",
                "{'Arial',24}a{'Arial',24,italic}b{'Arial',24}c"},
        RtfCase{"Sizes", "{\\rtf1 \\fs20 a\\fs0 b\\fs-4 c\\fs d\\fs99999 e\\fs2147483647 f\\plain g}",
                "{'Arial',20}a{'Arial',24}bcd{'Arial',3276}e{'Arial',24}fg"},
        RtfCase{"MarksAndEscapes", "{\\rtf1 a\\par\\tab b\\'e9\\rquote\\ldblquote c\\\\\\{\\}}",
                "{'Arial',24}a\\n\\tb\xe9\\'c\\\\{}"},
        RtfCase{"SkippedGroups",
                "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
                "{\\pict\\wmetafile8 0102}{\\object\\objemb{\\*\\objdata 0102}{\\result r}}x}",
                "{'Arial',24}x"},
        RtfCase{"BinDataSkipped", "{\\rtf1{\\pict\\bin3 }}}x}y}", "{'Arial',24}y"},
        RtfCase{"BackslashLineEndIsPar", "{\\rtf1 a\\\r\nb}", "{'Arial',24}a\\nb"},
        RtfCase{"TextOutsideGroupsDropped", "x{\\rtf1 y}z", "{'Arial',24}y"}),
    [](const ::testing::TestParamInfo<RtfCase>& info) { return std::string(info.param.name); });

// Text nested past the interpreter's depth limit is drawn in the format of the deepest group kept: the
// deep groups' own words (\\b here) change nothing, their marks (\\tab) still count, a starred
// destination there is skipped, and the document goes on after them.
TEST(TR2DTText, TextPastTheDepthLimitKeepsTheDeepestFormat) {
    const int groups = TRTFInterpreterParser::MaxDepth + 10; // the rtf group is the first kept
    std::string rtf = "{\\rtf1 a";
    for (int i = 0; i < groups; ++i)
        rtf += "{\\i ";
    rtf += "b\\b c\\tab d{\\*\\generator x}";
    for (int i = 0; i < groups; ++i)
        rtf += "}";
    rtf += "e}";
    TFakeR2DText conv;
    TDTText text;
    std::string errors;
    EXPECT_TRUE(ConvertRtf(conv, text, rtf, &errors));
    EXPECT_EQ(errors, "");
    EXPECT_EQ(Describe(text), "{'Arial',24}a{'Arial',24,italic}bc\\td{'Arial',24}e");
}

TEST(TR2DTText, OneFormatPerDistinctState) {
    TFakeR2DText conv;
    TDTText text;
    ASSERT_TRUE(ConvertRtf(conv, text, "{\\rtf1 one \\b two\\b0  three \\b four\\b0  five}"));
    // Five runs but two states, plain and bold: the third and fifth runs get the first format
    // back.
    EXPECT_EQ(text.FormatCount(), 2);
    EXPECT_EQ(conv.created, 2);
}

TEST(TR2DTText, AlignmentAndTabStopsInDeviceUnits) {
    TFakeR2DText conv;
    TDTText text;
    // 1440 twips are one inch, or 2540 hundredths of a millimetre. The largest parameter would
    // scale past int and must stop at INT_MAX. The stops stay in the order written, so the
    // negative one comes last.
    ASSERT_TRUE(ConvertRtf(conv, text, "{\\rtf1 \\qc\\tx1440\\tx2147483647\\tx-1440 a}"));
    ASSERT_EQ(text.FormatCount(), 1);
    auto* f = static_cast<TDTFormatTabbed*>(text.Format(0));
    EXPECT_EQ(f->Alignment(), 1);
    EXPECT_EQ(f->TabStops(), (std::vector<int>{2540, INT_MAX, -2540}));
    EXPECT_EQ(f->DefaultTab(), 2000); // \deftab is part of the key only
}

TEST(TR2DTText, TabStopsPerStateAreBounded) {
    // 500 different positions, so merging equal stops cannot be what keeps the list short. The
    // test needs MaxTabStops to stay below 500.
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 500; ++i)
        rtf += "\\tx" + std::to_string(i + 1);
    rtf += " a}";
    TFakeR2DText conv;
    TDTText text;
    ASSERT_TRUE(ConvertRtf(conv, text, rtf));
    EXPECT_EQ(static_cast<TDTFormatTabbed*>(text.Format(0))->TabStops().size(), TRTFText::MaxTabStops);
}

TEST(TR2DTText, Errors) {
    struct Case {
        const char* rtf;
        const char* errors;
    };
    // An empty text fails like any text without an rtf group. In the last case the refused group
    // gives the first message, the bad escape the second, and the end of a text with no accepted
    // rtf group the third.
    const Case cases[] = {
        {"plain text", "Error: not a RTF file"},
        {"", "Error: not a RTF file"},
        // The first group is refused; the document may go on, but the error stays.
        {"{\\foo x}{\\rtf1 y}", "Error: not a RTF file"},
        {"{\\rtf1 a\\'zz b}", "Invalid character in 'xx sequence"},
        {"{\\rtf1{\\fonttbl{\\f0 A\\'q;}}x}", "Invalid character in 'xx sequence"},
        {"{\\rtf1{\\fonttbl{\\f0 Bad;}}\\f0 x}", "no such font 'Bad',24"},
        {"{\\foo x}\\'zz", "Error: not a RTF file\nInvalid character in 'xx sequence\nError: not a RTF file"},
    };
    for (const Case& c : cases) {
        TFakeR2DText conv;
        conv.failFont = "Bad";
        TDTText text;
        std::string errors;
        EXPECT_FALSE(ConvertRtf(conv, text, c.rtf, &errors)) << c.rtf;
        EXPECT_EQ(errors, c.errors) << c.rtf;
        EXPECT_EQ(conv.ErrorText().Length(), 0) << "written out and cleared";
    }
}

TEST(TR2DTText, CharactersAfterAFormatErrorAreDropped) {
    TFakeR2DText conv;
    conv.failFont = "Bad";
    TDTText text;
    // \pard picks up font 0, so ab is stored in Good. The c needs a format in Bad, which cannot be
    // made, and d is lost too although \f0 returns to a font that works.
    EXPECT_FALSE(ConvertRtf(conv, text, "{\\rtf1{\\fonttbl{\\f0 Good;}{\\f1 Bad;}}\\pard ab\\f1 c\\f0 d}"));
    EXPECT_EQ(Describe(text), "{'Good',24}ab");
}

TEST(TR2DTText, FontTableLeavesNoStateBehind) {
    TFakeR2DText conv;
    TDTText text;
    // With the last brace left out, the rtf group's state still exists when StateCount() is read,
    // while the table and its entries must have given theirs up. The missing brace is no error.
    ASSERT_TRUE(ConvertRtf(conv, text, "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}x"));
    EXPECT_EQ(conv.StateCount(), 1); // only the rtf group's, which is never closed here
    std::ostringstream dump;
    conv.Dump(dump);
    EXPECT_EQ(dump.str(), "FONTS:\n  0: 'A'\n  1: 'B'\n");
}

// The shape a word processor writes: header words, font, colour and style tables, info and generator
// groups, paragraph properties, Windows-1252 escapes and a Unicode escape with its fallback.
TEST(TR2DTText, WordProcessorFile) {
    const char* rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1040"
        "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Calibri;}{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}"
        "{\\f2\\fnil\\fcharset2 Symbol{\\*\\panose 05050102010706020507};}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}\r\n"
        "{\\stylesheet{ Normal;}{\\s1\\b\\fs32 heading 1;}}\r\n"
        "{\\info{\\title Prova}{\\author Mario}{\\creatim\\yr2024\\mo3\\dy1}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1\\paperw11906\\paperh16838\\margl1134\r\n"
        "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f1\\fs32 Titolo\\b0\\par\r\n"
        "\\pard\\sa200\\f0\\fs22 Perch\\'e8 no? Costa 5\\u8364\\'80.\\tab Fine\\par\r\n"
        "}\r\n";
    TFakeR2DText conv;
    TDTText text;
    std::string errors;
    ASSERT_TRUE(ConvertRtf(conv, text, rtf, &errors)) << errors;
    EXPECT_EQ(Describe(text), "{'Times New Roman',32,bold}Titolo{'Times New Roman',32}\\n"
                              "{'Calibri',22}Perch\xe8 no? Costa 5\x80.\\tFine\\n");
    EXPECT_EQ(text.Format(0)->Alignment(), 1);
    // Format 2 is the Calibri one, after bold and plain Times New Roman; the second \pard has
    // undone \qc.
    EXPECT_EQ(text.Format(2)->Alignment(), 0);
    EXPECT_EQ(conv.PageSettings().paperWidth, 11906);
    EXPECT_EQ(conv.PageSettings().marginLeft, 1134);
    std::ostringstream dump;
    conv.Dump(dump);
    // The \panose group nested in the Symbol entry must not leak into its name, and a font the
    // text never selects is listed too.
    EXPECT_EQ(dump.str(), "FONTS:\n  0: 'Calibri'\n  1: 'Times New Roman'\n  2: 'Symbol'\n");
}

TEST(TR2DTText, FormatKeysCompareTheirBytes) {
    TRTFState a;
    a.charFormat.fontName = "Arial";
    TRTFState b = a;
    // The states differ only by a stop at 0, which is four zero bytes in the key: 24 bytes become
    // 28. Keys must therefore be compared with their length, not as C strings.
    b.tabStops.push_back(0);
    std::string ka;
    std::string kb;
    TR2DTText::FormatKey(a, ka);
    TR2DTText::FormatKey(b, kb);
    // alignment 4, three flags, the name, size 4, tab count 4, stops, default tab 4.
    EXPECT_EQ(ka.size(), 4u + 3 + 5 + 4 + 4 + 4);
    EXPECT_EQ(kb.size(), ka.size() + 4);
    std::string font;
    TR2DTText::FontKey(a.charFormat, font);
    // Three flag bytes, five of name and the size 24 as 0x18, low byte first, make 12. The
    // explicit length is needed because the literal begins with a zero byte and would otherwise
    // give an empty string.
    EXPECT_EQ(font, std::string("\0\0\0Arial\x18\0\0\0", 12));
}

// ---- large inputs: a generous bound on memory guards against a text that costs many times its file ----

// A 24 MB RTF file of words, some of them bold: the converted text holds about a byte per character (the
// formats as runs), so reading it grows the process by a small multiple of the file, not by the four
// bytes per character and the copies of a growing array that made it six to nine times the file.
TEST(TR2DTTextLargeTest, AConvertedTextCostsASmallMultipleOfItsFile) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator keeps freed blocks in quarantine: its resident size says nothing here.
    GTEST_SKIP() << "memory is measured in the plain build";
#endif
    TempFolder dir;
    const std::string path = dir.File("large.rtf");
    std::string chunk; // 64 KB of text: one word in seven bold
    for (int i = 0; chunk.size() < 65536; ++i)
        chunk += i % 7 == 0 ? "\\b word\\b0  " : "plain ";
    constexpr int kChunks = 384; // 24 MB
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("{\\rtf1 ", out);
        for (int i = 0; i < kChunks; ++i)
            std::fwrite(chunk.data(), 1, chunk.size(), out);
        std::fputs("}", out);
        ASSERT_EQ(std::fclose(out), 0);
    }
    const long fileKiB = long(chunk.size()) * kChunks / 1024;

    const long before = PeakRssKiB();
    TFakeR2DText conv;
    TDTText text;
    std::ostringstream errors;
    ASSERT_TRUE(TR2DTTextFile::ReadFile(conv, path.c_str(), &text, errors)) << errors.str();
    const long grown = PeakRssKiB() - before;
    EXPECT_EQ(text.FormatCount(), 2);
    EXPECT_GT(text.CellCount(), kChunks * 50000);
    EXPECT_LT(grown, 4 * fileKiB) << "the file: " << fileKiB << " KiB";
}

} // namespace
