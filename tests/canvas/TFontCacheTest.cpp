/*
 * Asks a font cache for fonts on a memory device context and checks the handles it returns and,
 * through GetObjectA, the LOGFONTA behind them. The trace text tells a newly created font from a
 * reused one. Each test has its own cache and context, so counts start from nothing.
 */
#include "canvas/TFontCache.h"

#include <gtest/gtest.h>

#include "core/TraceState.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/TraceCapture.h"

namespace {

// A null or deleted handle makes GetObjectA return 0, which fails the expectation but lets the
// test run on with a zeroed struct.
LOGFONTA Described(HFONT font) {
    LOGFONTA f{};
    EXPECT_EQ(GetObjectA(font, sizeof f, &f), int(sizeof f));
    return f;
}

TEST(TFontCache, TheSameRequestIsCreatedOnceWhateverTheFaceCase) {
    OwnedDC dc(CreateCompatibleDC(nullptr));
    TTraceCapture trace(PlaceLog);
    TFontCache cache;
    HFONT first = cache.GetFont(dc, 300, 0, 0, 0, false, false, 400, "Arial");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(trace.Text().find("CREATED FONT: FaceName:Arial Height:300 Width:0 Escapement:0 Orientation:0 "
                                "Weight:400 Italic:0 Underline:0 StrikeOut:0 CharSet:0 OutPrecision:3"),
              std::string::npos)
        << trace.Text();
    // The next trace check wants its line at position 0, so the creation line has to go first.
    trace.Clear();
    EXPECT_EQ(cache.GetFont(dc, 300, 99, 0, 0, false, false, 400, "ARIAL"), first); // the width is not used
    EXPECT_EQ(trace.Text().rfind("FOUND FONT: FaceName:Arial Height:300", 0), 0u) << trace.Text();
    EXPECT_EQ(cache.GetFontHandle(dc, 300, 0, 0, 0, false, false, 400, "arial"), first);
    EXPECT_EQ(cache.Count(), 1);
    // Any other field makes another font.
    EXPECT_NE(cache.GetFont(dc, 300, 0, 0, 0, true, false, 400, "Arial"), first);
    EXPECT_NE(cache.GetFont(dc, 300, 0, 0, 0, false, false, 700, "Arial"), first);
    EXPECT_EQ(cache.Count(), 3);
    cache.Clear();
    EXPECT_EQ(GetObjectType(first), 0u); // the cache deleted its fonts
}

TEST(TFontCache, MirroredContextsTurnEscapementsTheOtherWay) {
    OwnedDC dc(CreateCompatibleDC(nullptr));
    TFontCache cache;
    cache.mirror = true;
    LOGFONTA f = Described(cache.GetFont(dc, 300, 0, 900, 0, false, false, 400, "Arial"));
    // Escapement is in tenths of a degree: mirrored, 900 becomes 3600 - 900 = 2700, and the
    // orientation follows it although 0 was asked for.
    EXPECT_EQ(f.lfEscapement, 2700);
    EXPECT_EQ(f.lfOrientation, 2700);
    cache.mirror = false;
    f = Described(cache.GetFont(dc, 300, 0, 900, 0, false, false, 400, "Arial"));
    EXPECT_EQ(f.lfEscapement, 900);
    EXPECT_EQ(f.lfOrientation, 0);
}

TEST(TFontCache, ANegativeHeightMakesAFontOfThatCharacterHeight) {
    OwnedDC dc(CreateCompatibleDC(nullptr));
    TFontCache cache;
    HFONT font = cache.GetFont(dc, -37, 0, 0, 0, false, true, 700, "Times New Roman");
    LOGFONTA f = Described(font);
    EXPECT_EQ(f.lfHeight, -37);
    EXPECT_EQ(f.lfWidth, 0);
    EXPECT_EQ(f.lfUnderline, 1);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    // A negative lfHeight asks for the character height, which is the cell height less the
    // internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 37);
    // GDI must not delete a font still selected into a context, so the old one goes back first.
    SelectObject(dc, old);
    // A face nobody installed still gets a font with the face asked for.
    f = Described(cache.GetFont(dc, -20, 0, 0, 0, false, false, 400, "No Such Face At All, Longer Than 31"));
    // lfFaceName has 32 characters including the terminator, so 31 of the name remain.
    EXPECT_STREQ(f.lfFaceName, "No Such Face At All, Longer Tha");
    EXPECT_EQ(f.lfHeight, -20);
}

} // namespace
