// The GDI formats and the GDI RTF entries, measured on the headless screen context in MM_HIMETRIC.
#include "canvas/text/TR2DTTextWin32.h"

#include "canvas/TFontCache.h"
#include "canvas/text/TDTFormatWin32.h"
#include "canvas/text/TSystemFontTable.h"
#include "platform/WinUser.h"
#include "tests/canvas/text/TextTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

// The screen context switched to MM_HIMETRIC for one test, released after it.
class HimetricScreen {
public:
    // In MM_HIMETRIC one logical unit is 0.01 mm, so a 12 point em is about 423 units, the size
    // the fonts below use.
    HimetricScreen() : dc(GetDC(nullptr)) { SetMapMode(dc, MM_HIMETRIC); }
    ~HimetricScreen() { ReleaseDC(nullptr, dc); }
    HDC dc;
};

// A GDI font owned by the test.
class ScopedFont {
public:
    ScopedFont(const char* face, int height, int weight = FW_NORMAL) {
        LOGFONTA lf{};
        // A negative height asks GDI for the em size, a positive one for the cell height with its
        // internal leading.
        lf.lfHeight = height;
        lf.lfWeight = weight;
        // Copies at most LF_FACESIZE - 1 bytes into a zeroed structure, so the name stays
        // terminated however long face is.
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        font = CreateFontIndirectA(&lf);
    }
    // A font must not be selected in a device context when it is deleted. The tests declare fonts
    // after the screen, so they go before the context is released, and Initialize must have put
    // the previous font back by then.
    ~ScopedFont() { DeleteObject(font); }
    HFONT font;
};

TEST(TDTFormatWin32, InitializeFromTheDeviceContext) {
    HimetricScreen screen;
    ScopedFont arial("Arial", -423);
    ScopedFont bold("Arial", -423, FW_BOLD);
    TDTFormatWin32 format;
    EXPECT_EQ(format.Ascent(), TDTFormatWin32::Unset);
    std::ostringstream errors;
    ASSERT_TRUE(format.Initialize(screen.dc, arial.font, 423, &errors, false, nullptr)) << errors.str();
    EXPECT_STREQ(format.FaceName(), "Liberation Sans"); // Arial's metric twin
    EXPECT_EQ(format.Height(), 423);
    EXPECT_EQ(format.Font(), arial.font);
    EXPECT_EQ(format.StyleFlags(), 0);
    EXPECT_GT(format.Ascent(), format.Descent());
    EXPECT_NEAR(format.Ascent() + format.Descent(), 473, 10); // the cell of a 423 em
    // The widths agree with GDI's for the same font (to the unit: the installed TrueType face, when
    // there is one, gives them from the same advances with its own rounding).
    INT gdi[TDTFormatWin32::CodeCount];
    const HGDIOBJ old = SelectObject(screen.dc, arial.font);
    // GDI writes 224 widths here, for codes 32 to 255, so CodeCount may not be smaller. The width
    // of code c is at c - 32.
    ASSERT_TRUE(GetCharWidth32A(screen.dc, 32, 255, gdi));
    SelectObject(screen.dc, old);
    for (int c : {int('a'), int('M'), int(' '), 0xE9})
        EXPECT_NEAR(format.CharWidth(uint16_t(c)), gdi[c - 32], 1) << c;
    // Tab (9) and the Unicode euro sign (0x20AC) lie outside 32 to 255 and get the average width
    // instead.
    EXPECT_EQ(format.CharWidth(9), format.AverageWidth());
    EXPECT_EQ(format.CharWidth(0x20AC), format.AverageWidth());
    EXPECT_EQ(format.Kerning('A', 'V'), 0);
    // The previous font is back in the context.
    EXPECT_EQ(GetCurrentObject(screen.dc, OBJ_FONT), old);

    TDTFormatWin32 heavy;
    ASSERT_TRUE(heavy.Initialize(screen.dc, bold.font, 423, &errors, false, nullptr));
    EXPECT_EQ(heavy.StyleFlags(), TDTFormat::StyleBold);
    // The minus one lets a bold letter of equal width pass.
    EXPECT_GT(heavy.CharWidth('a'), format.CharWidth('a') - 1);
}

TEST(TDTFormatWin32, AnInstalledFaceTakesItsTrueTypeWidths) {
    HimetricScreen screen;
    ScopedFont arial("Arial", -423);
    TDTFormatWin32 format;
    ASSERT_TRUE(format.Initialize(screen.dc, arial.font, 423, nullptr, false, nullptr));
    TSystemFontTable& table = TSystemFontTable::Instance();
    table.Load(nullptr);
    // Looks up the face that GDI really chose, Liberation Sans, and not the requested Arial; style
    // 0 is the regular one.
    const TSystemFontEntry* entry = table.Find(format.FaceName(), 0);
    ASSERT_NE(entry, nullptr) << format.FaceName();
    int expected[TDTFormatWin32::CodeCount];
    // Advances are scaled by 423 over the units per em: with 2048 units, an advance of 1366 comes
    // to about 282.
    ASSERT_TRUE(TDTFormatWin32::ScaleTrueTypeWidths(entry->UnitsPerEm, entry->Advances, 423, expected));
    for (int i = 0; i < TDTFormatWin32::CodeCount; ++i)
        EXPECT_EQ(format.Widths()[i], expected[i]) << i + 32;
}

TEST(TDTFormatWin32, CopiesKeepTheMetricsButNotTheTabs) {
    HimetricScreen screen;
    ScopedFont arial("Arial", -423);
    TDTFormatWin32 format;
    ASSERT_TRUE(format.Initialize(screen.dc, arial.font, 423, nullptr, false, nullptr));
    format.AddTabStop(500);
    format.SetAlignment(2);
    // The pairs are given with V before A, so the lookups below also show that callers need not
    // sort them.
    format.SetKerningPairs({{'V', 'A', -40}, {'A', 'V', -30}});
    std::unique_ptr<TDTFormat> copy(format.Clone());
    EXPECT_STREQ(copy->ClassName(), "TDTFormatWin32");
    EXPECT_EQ(copy->CharWidth('a'), format.CharWidth('a'));
    EXPECT_EQ(copy->Ascent(), format.Ascent());
    EXPECT_EQ(copy->Kerning('A', 'V'), -30);
    EXPECT_EQ(copy->Kerning('V', 'A'), -40);
    EXPECT_EQ(copy->Kerning('A', 'A'), 0);
    EXPECT_EQ(copy->Alignment(), 0);
    // The source's stop at 500 is not copied, so the next tab after 0 is the default one.
    EXPECT_EQ(copy->NextTab(0), 2000);
    std::ostringstream dump;
    format.Dump(dump);
    EXPECT_EQ(dump.str().rfind("Font ...........: 'Liberation Sans'\nAscent .........: ", 0), 0u)
        << dump.str();
    EXPECT_NE(dump.str().find("Default tab: 2000 Custom tabs: 500\n"), std::string::npos);
}

TEST(TDTFormatWin32, InitializeReportsAFontThatCannotBeSelected) {
    HimetricScreen screen;
    TDTFormatWin32 format;
    std::ostringstream errors;
    std::ostringstream trace;
    EXPECT_FALSE(format.Initialize(screen.dc, nullptr, 423, &errors, false, &trace));
    // The error stream gets the message without a line end, the trace the same text with one.
    EXPECT_EQ(errors.str(), "Error selecting font in DC: ERROR_INVALID_HANDLE: The handle is invalid.");
    EXPECT_EQ(trace.str(), errors.str() + "\n");
}

TEST(TDTFormatWin32, InitializeTrace) {
    HimetricScreen screen;
    ScopedFont arial("Arial", -423);
    TDTFormatWin32 format;
    std::ostringstream trace;
    ASSERT_TRUE(format.Initialize(screen.dc, arial.font, 423, nullptr, true, &trace));
    const std::string t = trace.str();
    const std::string rule(31, '=');
    EXPECT_EQ(t.rfind(rule + "\nEXECUTING TDTFormatWin32::Initialize (HDc=", 0), 0u) << t;
    EXPECT_NE(t.find(" FontFace=[Liberation Sans], NoKerning=1)\nTEXTMETRIC OF THE FONT:\ntmHeight"),
              std::string::npos);
    EXPECT_NE(t.find("\nHDC THAT PROVIDED THE TEXTMETRIC:\nMAPMODE..........: MM_HIMETRIC"),
              std::string::npos);
    EXPECT_NE(t.find("TDTFormatWin32 WIDTHS:\n    [ ]="), std::string::npos);
    // The last 32 characters must be the 31 signs of the rule and a line feed, so the trace ends
    // with the same line that opened it.
    EXPECT_EQ(t.substr(t.size() - rule.size() - 1), rule + "\n");
}

TEST(TR2DTTextWin32Font, ConvertsOnTheScreenInHimetric) {
    TempFolder folder;
    // Load is given a bare file name below, which is resolved against the current folder.
    ScopedCurrentDir inFolder(folder.Path());
    folder.Write("t.rtf",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\pard\\tx1440\\f0\\fs20 one "
                 "\\b two\\b0  three\\par\\f1 four}");
    HimetricScreen device;
    TR2DTTextWin32Font entry(device.dc);
    entry.Load("t.rtf");
    const TDTText& text = entry.DTText();
    // Plain Arial, bold Arial and Times New Roman; the text after \b0 goes back to the first
    // format.
    ASSERT_EQ(text.FormatCount(), 3);
    auto* plain = static_cast<TDTFormatWin32*>(text.Format(0));
    EXPECT_EQ(plain->Height(), 352); // \fs20: 200 twips x 1.764, truncated
    EXPECT_EQ(plain->TabStops(), std::vector<int>{2540});
    EXPECT_STREQ(plain->FaceName(), "Liberation Sans");
    EXPECT_EQ(text.Format(1)->StyleFlags(), TDTFormat::StyleBold);
    EXPECT_STREQ(text.Format(2)->FaceName(), "Liberation Serif");
    EXPECT_EQ(entry.FontCount(), 3);
    EXPECT_EQ(text.CellCount(), 18); // "one two three", the mark, "four"
    EXPECT_EQ(entry.UnitFactor(), TR2DTTextWin32::HimetricPerTwip);
    EXPECT_EQ(entry.ReferenceDC(), nullptr); // the screen was given back
    // The layout works on the result: the whole text in one wide line up to the paragraph mark.
    TDTLine line;
    text.LineLayout(0, 0, 0, 100000, nullptr, &line, nullptr);
    // The 13 characters of the first paragraph and its mark take cells 0 to 13, so the next line
    // starts at 14, the first letter of "four".
    EXPECT_EQ(line.next, 14);
    EXPECT_GT(line.width, 0);
}

TEST(TR2DTTextWin32Font, AFaceTheSystemLacksIsMadeWithTheRequestedName) {
    TempFolder folder;
    ScopedCurrentDir inFolder(folder.Path());
    folder.Write("t.rtf", "{\\rtf1{\\fonttbl{\\f0 No Such Face Here;}}\\pard x}");
    TR2DTTextWin32Font entry;
    entry.Load("t.rtf");
    ASSERT_EQ(entry.DTText().FormatCount(), 1);
    ASSERT_EQ(entry.FontCount(), 1);
    // A failed load shows its message in the cells, 21 of them for "Error: not a RTF file", so a
    // single cell means that x itself was converted.
    EXPECT_EQ(entry.DTText().CellCount(), 1);
}

TEST(TR2DTTextWin32Font, AMissingFileShowsItsMessageInArial) {
    HimetricScreen device;
    TR2DTTextCache cache(Win32RtfFactory(device.dc));
    TR2DTTextFile* entry = cache.Get("/nonexistent/report.rtf");
    // A file that could not be read is cached as well: asking again gives the same entry.
    EXPECT_EQ(cache.Get("/nonexistent/report.rtf"), entry);
    const TDTText& text = entry->DTText();
    ASSERT_EQ(text.FormatCount(), 1);
    EXPECT_STREQ(text.Format(0)->FaceName(), "Liberation Sans");
    EXPECT_EQ(text.Format(0)->Height(), 606);
    std::string shown;
    for (int i = 0; i < text.CellCount(); ++i)
        shown += char(text.CellAt(i).character);
    EXPECT_EQ(shown, "Error: not a RTF file");

    // With the device's font cache the message's font is the cache's, made once.
    TFontCache fonts;
    // The factory is given the address of fonts and needs it when Get makes an entry, so fonts is
    // declared first and outlives shared.
    TR2DTTextCache shared(Win32RtfFactory(device.dc, &fonts));
    // This pointer is used again after the second Get, so an entry and its formats must stay in
    // place while the cache grows.
    auto* first = static_cast<TDTFormatWin32*>(shared.Get("/nonexistent/a.rtf")->DTText().Format(0));
    auto* second = static_cast<TDTFormatWin32*>(shared.Get("/nonexistent/b.rtf")->DTText().Format(0));
    // Counted before the GetFont call below, which could itself add a font if its arguments
    // matched none in the cache.
    EXPECT_EQ(fonts.Count(), 1);
    EXPECT_EQ(first->Font(), second->Font());
    EXPECT_EQ(first->Font(), fonts.GetFont(device.dc, 700, 0, 0, 0, false, false, 0, "arial"));

    TR2DTTextWin32Font deviceless; // measured on the screen instead: the message still has a size
    deviceless.Load("/nonexistent/report.rtf");
    EXPECT_LT(deviceless.DTText().Format(0)->Ascent(), 1000);
}

} // namespace
