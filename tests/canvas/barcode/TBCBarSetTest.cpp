// Geometry of the bar-set drawing: widths, rotated sizes, where bars and text go.
#include "canvas/barcode/TBCBarSet.h"

#include "canvas/barcode/TBCCode39.h"
#include "tests/canvas/barcode/TRecordingBCCanvas.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A bar set with groups given by the test.
class TestSet : public TBCBarSet {
public:
    explicit TestSet(bool gaps = true) : gaps_(gaps) {}
    TStr TypeName() override { return "TEST"; }
    bool HasInterCharGap() override { return gaps_; }
    bool Encode(const char*, bool, int) override { return true; }

private:
    bool gaps_;
};

TEST(TBCBarSet, GroupWidthsCountEveryLetterAndGapsOnlyWhereTheCoderHasThem) {
    TestSet gaps;
    TestSet noGaps(false);
    for (TestSet* s : {&gaps, &noGaps}) {
        s->AddGroup("bsBS", "");
        s->AddGroup("ibsBSx", ""); // "x" is no letter and draws nothing
    }
    // Defaults narrow 100 and wide 200: b + s + B + S = 600; the gap is the wide width (interSpace -1).
    EXPECT_EQ(gaps.GroupWidth(gaps.Groups()[0], false), 600);
    EXPECT_EQ(gaps.GroupWidth(gaps.Groups()[1], false), 800);
    EXPECT_EQ(noGaps.GroupWidth(noGaps.Groups()[1], false), 600);
    gaps.settings.interSpace = 50;
    EXPECT_EQ(gaps.TotalWidth(false), 600 + 650);
    // Scaled, each letter is truncated before it is added: 100 * 0.333 = 33, 200 * 0.333 = 66.
    gaps.settings.xScale = 0.333;
    EXPECT_EQ(gaps.GroupWidth(gaps.Groups()[0], true), 33 + 33 + 66 + 66);
}

TEST(TBCBarSet, NegativeModuleWidthsCountAsZero) {
    TestSet s;
    s.settings.narrow = -100;
    s.settings.wide = -200;
    s.AddGroup("ibBsS", "1");
    EXPECT_EQ(s.TotalWidth(false), 0);
    int w = -1;
    int h = -1;
    s.GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    TRecordingBCCanvas canvas;
    s.Draw(&canvas, 0, 0);
    for (const TRecordingBCCanvas::Bar& b : canvas.Bars())
        EXPECT_LE(b.x1, b.x2);
}

struct SizeCase {
    int rotation;
    int width;
    int height;
};

class RotatedSize : public testing::TestWithParam<SizeCase> {};

TEST_P(RotatedSize, IsTheBoundingBoxOfTheTurnedSymbol) {
    TestSet s;
    s.AddGroup("bsBS", "12"); // 600 wide
    s.settings.rotation = GetParam().rotation;
    int w = 0;
    int h = 0;
    s.GetSize(&w, &h);
    EXPECT_EQ(w, GetParam().width);
    EXPECT_EQ(h, GetParam().height);
}

// 600 x 1000 turned by 45 degrees: the corners go to (0,0), (424,424), (-282,1131), (-707,707). 2700 is
// computed like any angle but the three exact ones, and truncation takes one unit off.
INSTANTIATE_TEST_SUITE_P(Rotations, RotatedSize,
                         testing::Values(SizeCase{0, 600, 1000}, SizeCase{900, 1000, 600},
                                         SizeCase{1800, 600, 1000}, SizeCase{2700, 999, 600},
                                         SizeCase{450, 1131, 1131}));

TEST(TBCBarSet, DrawsBarsAboveOneTextLine) {
    TestSet s;
    s.AddGroup("bS", "A");
    s.AddGroup("Bs", "B");
    TRecordingBCCanvas canvas;
    canvas.textHeight = 300;
    s.Draw(&canvas, 1000, 2000);
    // fontHeight 0: the widest character may take total width / text length = 600 / 2.
    // The bars take 1000 - 300; spaces are unfilled quads; "S" advances before its quad.
    EXPECT_EQ(canvas.Calls(), (std::vector<std::string>{
                                  "Prepare 0",
                                  "SetFont 300 0 0",
                                  "TextOut (1000,2700) [AB]",
                                  "FillQuad 1 (1000,2000) (1100,2000) (1100,2700) (1000,2700)",
                                  "FillQuad 0 (1300,2000) (1500,2000) (1500,2700) (1300,2700)",
                                  "FillQuad 1 (1300,2000) (1500,2000) (1500,2700) (1300,2700)",
                                  "FillQuad 0 (1500,2000) (1600,2000) (1600,2700) (1500,2700)",
                              }));
}

TEST(TBCBarSet, ExplicitFontHeightIsScaledAndAsked) {
    TestSet s;
    s.AddGroup("b", "1");
    s.settings.fontHeight = 250;
    TRecordingBCCanvas canvas;
    canvas.yScale = 2.0;
    s.Draw(&canvas, 0, 0);
    EXPECT_EQ(canvas.CallsStartingWith("SetFont"), std::vector<std::string>{"SetFont 500 0 1"});
}

TEST(TBCBarSet, HiddenTextLeavesTheBarsTheWholeHeight) {
    TestSet s;
    s.AddGroup("bsb", "12");
    s.settings.showText = false;
    TRecordingBCCanvas canvas;
    s.Draw(&canvas, 0, 0);
    EXPECT_TRUE(canvas.CallsStartingWith("SetFont").empty());
    EXPECT_TRUE(canvas.CallsStartingWith("TextOut").empty());
    ASSERT_EQ(canvas.Bars().size(), 2u);
    EXPECT_EQ(canvas.Bars()[0].y2, 1000);
}

TEST(TBCBarSet, NoTextAtAllKeepsTheFullHeightEvenWithAFontHeight) {
    TestSet s;
    s.AddGroup("b", "");
    s.settings.fontHeight = 300;
    TRecordingBCCanvas canvas;
    s.Draw(&canvas, 0, 0);
    EXPECT_TRUE(canvas.CallsStartingWith("SetFont").empty());
    EXPECT_EQ(canvas.Bars()[0].y2, 1000);
}

TEST(TBCBarSet, TextAsTallAsTheSymbolIsLeftOutAndTheBarsKeepTheirHeight) {
    for (int textHeight : {1000, 5000}) {
        TestSet s;
        s.AddGroup("b", "1");
        TRecordingBCCanvas canvas;
        canvas.textHeight = textHeight;
        s.Draw(&canvas, 0, 0);
        EXPECT_TRUE(canvas.CallsStartingWith("TextOut").empty());
        ASSERT_EQ(canvas.Bars().size(), 1u);
        EXPECT_EQ(canvas.Bars()[0].y2, 1000);
    }
    // Just below the symbol's height the text stays, above a sliver of bars.
    TestSet s;
    s.AddGroup("b", "1");
    TRecordingBCCanvas canvas;
    canvas.textHeight = 999;
    s.Draw(&canvas, 0, 0);
    EXPECT_EQ(canvas.CallsStartingWith("TextOut").size(), 1u);
    EXPECT_EQ(canvas.Bars()[0].y2, 1);
}

TEST(TBCBarSet, TextPerCharCentresEachCharacterInACellOfItsGroup) {
    TBCCode39 c;
    c.settings.textPerChar = true;
    ASSERT_TRUE(c.Encode("A", false, 0x02)); // *, A, check A, *
    TRecordingBCCanvas canvas;
    canvas.textHeight = 300;
    c.Draw(&canvas, 0, 0);
    // The first group is 3 wide + 6 narrow = 1200, the others 1400 with their gap: the font is chosen
    // for the narrowest cell, and each character sits in a cell as wide as its group from its start.
    EXPECT_EQ(canvas.CallsStartingWith("SetFont"), std::vector<std::string>{"SetFont 1200 0 0"});
    EXPECT_EQ(canvas.CallsStartingWith("Char"),
              (std::vector<std::string>{"Char (0,700) 1200 42", "Char (1200,700) 1400 65",
                                        "Char (2600,700) 1400 65", "Char (4000,700) 1400 42"}));
    EXPECT_TRUE(canvas.CallsStartingWith("TextOut").empty());
}

TEST(TBCBarSet, TextPerCharSplitsAGroupOfSeveralCharacters) {
    TestSet s;
    s.settings.textPerChar = true;
    s.AddGroup("BBBS", "12"); // 800 wide: two cells of 400
    TRecordingBCCanvas canvas;
    s.Draw(&canvas, 100, 0);
    EXPECT_EQ(canvas.CallsStartingWith("Char"),
              (std::vector<std::string>{"Char (100,700) 400 49", "Char (500,700) 400 50"}));
}

TEST(TBCBarSet, RotatedDrawingStartsItsBoundingBoxAtThePosition) {
    for (int rotation : {0, 900, 1800, 2700, 450}) {
        TestSet s;
        s.AddGroup("BsBsB", "123");
        s.settings.rotation = rotation;
        s.settings.showText = false;
        int w = 0;
        int h = 0;
        s.GetSize(&w, &h);
        TRecordingBCCanvas canvas;
        s.Draw(&canvas, 5000, 7000);
        TRecordingBCCanvas::Bar e = canvas.Extent();
        EXPECT_EQ(e.x1, 5000) << rotation;
        EXPECT_EQ(e.y1, 7000) << rotation;
        // Truncation of the rotated corners may lose one unit at 45 degrees.
        EXPECT_NEAR(e.x2 - e.x1, w, 1) << rotation;
        EXPECT_NEAR(e.y2 - e.y1, h, 1) << rotation;
    }
}

TEST(TBCBarSet, AtNinetyDegreesBarsBecomeHorizontalAndTextTurns) {
    TestSet s;
    s.AddGroup("B", "1");
    s.settings.rotation = 900;
    TRecordingBCCanvas canvas;
    s.Draw(&canvas, 0, 0);
    // The 200 x 700 bar turned: 700 wide along x, 200 along y; the text lies to its left.
    ASSERT_EQ(canvas.Bars().size(), 1u);
    const TRecordingBCCanvas::Bar& b = canvas.Bars()[0];
    EXPECT_EQ(b.x2 - b.x1, 700);
    EXPECT_EQ(b.y2 - b.y1, 200);
    EXPECT_EQ(canvas.CallsStartingWith("SetFont"), std::vector<std::string>{"SetFont 200 900 0"});
    EXPECT_EQ(canvas.CallsStartingWith("TextOut"), std::vector<std::string>{"TextOut (300,0) [1]"});
}

TEST(TBCBarSet, HugeLengthsSaturateInsteadOfOverflowing) {
    TestSet s;
    s.settings.wide = 2000000000;
    s.settings.barHeight = 2000000000;
    for (int i = 0; i < 4; ++i)
        s.AddGroup("B", "");
    int w = 0;
    int h = 0;
    s.GetSize(&w, &h);
    EXPECT_EQ(w, 2147483647);
    TRecordingBCCanvas canvas;
    s.Draw(&canvas, 2000000000, 2000000000);
    EXPECT_EQ(canvas.Bars().size(), 4u);
}

TEST(TBCBarSet, DumpListsPatternsAndTexts) {
    TestSet s;
    s.AddGroup("bs", "1");
    s.AddGroup("iB", "");
    std::ostringstream os;
    s.Dump(os);
    EXPECT_EQ(os.str(), "TEST [bs-1] [iB]");
}

} // namespace
