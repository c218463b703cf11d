// DrawBarCode on a device: the coder by type, the option bits, measuring without drawing, and the
// error texts that replace a symbol that cannot be drawn.
#include "canvas/barcode/DrawBarCode.h"

#include "tests/canvas/barcode/TRecordingBCCanvas.h"
#include "tests/support/TLoggingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A device whose InternalWriteBarCode draws through DrawBarCode on a recording barcode canvas.
class BarCodeDevice : public TLoggingCanvas {
public:
    TRecordingBCCanvas bc;

protected:
    TRect InternalWriteBarCode(const TVector& position, int codeType, const char* text, int options,
                               int moduleWidth, double ratio, int barHeight, int interSpace, int rotation,
                               int fontHeight) override {
        return DrawBarCode(*this, &bc, position, codeType, text, options, moduleWidth, ratio, barHeight,
                           interSpace, rotation, fontHeight);
    }
};

TEST(DrawBarCode, UnknownTypeWritesInvalidTypeAtThePosition) {
    for (int type : {5, -1}) {
        BarCodeDevice d;
        d.EnableOutput();
        TRect used = d.WriteBarCode(TVector(100, 200), type, "123", 0, 100, 2.0, 1000, -1, 0, 0);
        std::string text = "Invalid type " + std::to_string(type);
        // One line (0x18) at the position; its used rectangle is the result.
        EXPECT_EQ(d.Calls(),
                  std::vector<std::string>{"InternalWriteText {(100,200),(100,200)} [" + text + "] 24"});
        EXPECT_EQ(used, TRect(100, 200, 100 + 100 * static_cast<int>(text.size()), 600));
        EXPECT_TRUE(d.bc.Calls().empty());
    }
}

TEST(DrawBarCode, UncodableTextWritesAnErrorInsteadOfASymbol) {
    struct Case {
        int type;
        const char* text;
        int options;
    };
    for (const Case& c : {Case{0, "12A", 0}, Case{1, "abc", 0}, Case{2, "\x90", 0}, Case{3, "12x", 0},
                          Case{3, "123", 0x01}}) {
        BarCodeDevice d;
        d.EnableOutput();
        d.WriteBarCode(TVector(0, 0), c.type, c.text, c.options, 100, 2.0, 1000, -1, 0, 0);
        EXPECT_EQ(d.Calls(),
                  std::vector<std::string>{"InternalWriteText {(0,0),(0,0)} [Invalid text for type " +
                                           std::to_string(c.type) + "] 24"})
            << c.type;
        EXPECT_TRUE(d.bc.Calls().empty()) << c.type;
    }
}

TEST(DrawBarCode, DataMatrixThatCannotBeEncodedIsAnEmptySymbol) {
    const std::string tooLong(4000, 'x'); // more than the largest Data Matrix holds
    for (const char* text : {"", tooLong.c_str()}) {
        BarCodeDevice d;
        d.EnableOutput();
        TRect used = d.WriteBarCode(TVector(300, 400), bctDataMatrix, text, 0, 100, 2.0, 1000, -1, 0, 0);
        EXPECT_EQ(used, TRect(300, 400, 300, 400));
        EXPECT_TRUE(d.Calls().empty());
        EXPECT_TRUE(d.bc.Bars().empty());
    }
}

TEST(DrawBarCode, MeasuresAlwaysAndDrawsOnlyWithOutputAndPenDown) {
    for (int variant = 0; variant < 3; ++variant) {
        BarCodeDevice d;
        if (variant != 1)
            d.EnableOutput();
        if (variant == 2)
            d.PenUp();
        TRect used = d.WriteBarCode(TVector(1000, 2000), 1, "AB", 0, 100, 2.0, 1500, -1, 0, 0);
        // *, A, B, L, *: 1200 + 4 * 1400.
        EXPECT_EQ(used, TRect(1000, 2000, 1000 + 6800, 2000 + 1500)) << variant;
        EXPECT_EQ(d.bc.Calls().empty(), variant != 0) << variant;
    }
}

TEST(DrawBarCode, PositionIsInPageCoordinates) {
    BarCodeDevice d;
    d.EnableOutput();
    d.SetOrigin(TVector(500, 500), 0);
    TRect used = d.WriteBarCode(TVector(100, 100), 3, "12", 0x04, 100, 3.0, 800, -1, 900, 0);
    // Interleaved 2 of 5 "0123": start 400, two pairs of 4 wide and 6 narrow (1800 each), stop 500;
    // turned by 90 degrees. The result is moved back by the origin.
    EXPECT_EQ(used, TRect(100, 100, 100 + 800, 100 + 4500));
    EXPECT_EQ(d.bc.Extent().x1, 600);
    EXPECT_EQ(d.bc.Extent().y1, 600);
}

TEST(DrawBarCode, OptionBitsReachTheCoder) {
    struct Case {
        int type;
        const char* text;
        int options;
        const char* textOut; // the text line, or "" for none
        int chars;           // characters written one by one
    };
    for (const Case& c : {
             Case{1, "AB", 0, "TextOut (0,700) [AB]", 0},
             Case{1, "AB", 0x04, "", 0},                     // no human-readable text
             Case{1, "AB", 0x02, "TextOut (0,700) [AB]", 0}, // no check: *, A, B, * (4 groups)
             // Raw: the coder adds nothing, and the character before the stop is taken for the check.
             Case{1, "*AB*", 0x01, "TextOut (0,700) [A]", 0},
             Case{1, "AB", 0x08, "", 5},                     // per character, with *, check and *
             Case{3, "12", 0x10, "TextOut (0,700) [12]", 0}, // trailing filler: 125-
         }) {
        BarCodeDevice d;
        d.EnableOutput();
        d.WriteBarCode(TVector(0, 0), c.type, c.text, c.options, 100, 2.0, 1000, -1, 0, 0);
        std::vector<std::string> lines = d.bc.CallsStartingWith("TextOut");
        EXPECT_EQ(lines.empty() ? std::string() : lines[0], c.textOut) << c.text << " " << c.options;
        EXPECT_EQ(d.bc.CallsStartingWith("Char").size(), static_cast<size_t>(c.chars)) << c.options;
    }
}

TEST(DrawBarCode, WideWidthIsTheModuleTimesTheRatioTruncated) {
    std::unique_ptr<TBCBarBase> coder = MakeBarCoder(bctCode39);
    BarCodeSettingsFromOptions(*coder, 0x0C, 33, 2.5, 900, 40, 900, 120);
    const TBCSettings& s = coder->settings;
    EXPECT_EQ(s.narrow, 33);
    EXPECT_EQ(s.wide, 82);
    EXPECT_EQ(s.barHeight, 900);
    EXPECT_EQ(s.interSpace, 40);
    EXPECT_EQ(s.rotation, 900);
    EXPECT_EQ(s.fontHeight, 120);
    EXPECT_FALSE(s.showText);
    EXPECT_TRUE(s.textPerChar);
    // A ratio out of every range saturates instead of overflowing.
    BarCodeSettingsFromOptions(*coder, 0, 1000, 1e300, 900, 40, 0, 0);
    EXPECT_EQ(coder->settings.wide, 2147483647);
    EXPECT_EQ(BarCodeModeFromOptions(0x1F), 0x01 | 0x02 | 0x200);
}

TEST(DrawBarCode, NegativeModuleWidthDrawsNothingBackwards) {
    BarCodeDevice d;
    d.EnableOutput();
    TRect used = d.WriteBarCode(TVector(0, 0), 2, "123", 0, -100, 2.0, 1000, -1, 0, 0);
    EXPECT_EQ(used, TRect(0, 0, 0, 1000));
    for (const TRecordingBCCanvas::Bar& b : d.bc.Bars())
        EXPECT_EQ(b.x1, b.x2);
}

TEST(DrawBarCode, EveryTypeMakesItsCoder) {
    EXPECT_EQ(MakeBarCoder(5), nullptr);
    for (int type = 0; type <= 4; ++type) {
        std::unique_ptr<TBCBarBase> coder = MakeBarCoder(type);
        ASSERT_NE(coder, nullptr);
        EXPECT_TRUE(coder->Encode("12", false, 0)) << type;
    }
}

} // namespace
