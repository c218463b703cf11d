// Data Matrix through libdmtx: the module grid, its size and its drawing.
#include "canvas/barcode/TBCDataMatrix.h"

#include "tests/canvas/barcode/TRecordingBCCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TBCDataMatrix, SixDigitsMakeASquareSymbolOfWholeModules) {
    TBCDataMatrix dm;
    ASSERT_TRUE(dm.Encode("123456", false, 0));
    // Six digits are three ASCII codewords: the 10 x 10 symbol holds them.
    EXPECT_EQ(dm.Columns(), 10);
    EXPECT_EQ(dm.Rows(), 10);
    int w = 0;
    int h = 0;
    dm.GetSize(&w, &h);
    EXPECT_EQ(w, 10 * 200);
    EXPECT_EQ(h, 10 * 200);
}

TEST(TBCDataMatrix, ModulesAreStoredFromTheTopRow) {
    TBCDataMatrix dm;
    ASSERT_TRUE(dm.Encode("Orvex", false, 0));
    int c = dm.Columns();
    int r = dm.Rows();
    ASSERT_GT(c, 0);
    // The finder pattern: the left column and the bottom row are solid, the top row and the right
    // column alternate, starting dark at the top-left and ending light at the top-right.
    for (int y = 0; y < r; ++y)
        EXPECT_TRUE(dm.Dark(0, y)) << y;
    for (int x = 0; x < c; ++x) {
        EXPECT_TRUE(dm.Dark(x, r - 1)) << x;
        EXPECT_EQ(dm.Dark(x, 0), x % 2 == 0) << x;
    }
    for (int y = 0; y < r; ++y)
        EXPECT_EQ(dm.Dark(c - 1, y), y % 2 == 1) << y;
}

TEST(TBCDataMatrix, TextTooLongForAnySymbolGivesAnEmptySymbol) {
    TBCDataMatrix dm;
    ASSERT_TRUE(dm.Encode("1", false, 0));
    std::string huge(4000, 'x');
    EXPECT_FALSE(dm.Encode(huge.c_str(), false, 0));
    int w = -1;
    int h = -1;
    dm.GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    TRecordingBCCanvas canvas;
    dm.Draw(&canvas, 0, 0);
    EXPECT_TRUE(canvas.Bars().empty());
}

TEST(TBCDataMatrix, DrawsOneQuadPerModuleAndFillsTheDarkOnes) {
    TBCDataMatrix dm;
    dm.settings.wide = 50;
    ASSERT_TRUE(dm.Encode("123456", false, 0));
    int dark = 0;
    for (int y = 0; y < dm.Rows(); ++y)
        for (int x = 0; x < dm.Columns(); ++x)
            dark += dm.Dark(x, y) ? 1 : 0;
    TRecordingBCCanvas canvas;
    canvas.xScale = 2.0; // the module side is wide x xScale in both directions
    canvas.yScale = 3.0;
    dm.Draw(&canvas, 100, 100);
    EXPECT_EQ(canvas.CallsStartingWith("FillQuad").size(), 100u);
    ASSERT_EQ(static_cast<int>(canvas.Bars().size()), dark);
    // The top-left module is dark and starts at the scaled position.
    EXPECT_EQ(canvas.Bars()[0].x1, 200);
    EXPECT_EQ(canvas.Bars()[0].y1, 300);
    EXPECT_EQ(canvas.Bars()[0].x2 - canvas.Bars()[0].x1, 100);
    EXPECT_EQ(canvas.Bars()[0].y2 - canvas.Bars()[0].y1, 100);
    EXPECT_TRUE(canvas.CallsStartingWith("SetFont").empty());
}

TEST(TBCDataMatrix, RotatedSymbolStartsAtThePosition) {
    TBCDataMatrix dm;
    ASSERT_TRUE(dm.Encode("123456", false, 0));
    for (int rotation : {900, 1800, 2700}) {
        dm.settings.rotation = rotation;
        TRecordingBCCanvas canvas;
        dm.Draw(&canvas, 1000, 500);
        EXPECT_EQ(canvas.Extent().x1, 1000) << rotation;
        EXPECT_EQ(canvas.Extent().y1, 500) << rotation;
        EXPECT_NEAR(canvas.Extent().x2, 3000, 1) << rotation; // 2700 is computed and truncated
    }
}

} // namespace
