// The GDI barcode canvas on memory device contexts: scales and mapping modes, whole-pixel bars, and
// every symbology drawn, saved as an image and read back by zbarimg and dmtxread.
#include "canvas/barcode/TBCCanvasWin32.h"

#include "canvas/barcode/DrawBarCode.h"
#include "canvas/barcode/TBCSettings.h"
#include "tests/canvas/barcode/BarcodeTestSupport.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/TLoggingCanvas.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// A device whose InternalWriteBarCode works as the GDI device's: MM_HIMETRIC for the call, a barcode
// canvas on its context, the mode set back.
class GdiBarCodeDevice : public TLoggingCanvas {
public:
    explicit GdiBarCodeDevice(HDC dc) : dc_(dc) { EnableOutput(); }

protected:
    TRect InternalWriteBarCode(const TVector& position, int codeType, const char* text, int options,
                               int moduleWidth, double ratio, int barHeight, int interSpace, int rotation,
                               int fontHeight) override {
        int previous = SetMapMode(dc_, MM_HIMETRIC);
        TRect used;
        {
            TBCCanvasWin32 bc(dc_);
            used = DrawBarCode(*this, &bc, position, codeType, text, options, moduleWidth, ratio, barHeight,
                               interSpace, rotation, fontHeight);
        }
        SetMapMode(dc_, previous);
        return used;
    }

private:
    HDC dc_;
};

// Device units per hundredth of a millimetre of a context, as the barcode canvas measures them.
double PixelsPerUnit(HDC dc) {
    int previous = SetMapMode(dc, MM_HIMETRIC);
    POINT p{1000, -1000};
    LPtoDP(dc, &p, 1);
    SetMapMode(dc, previous);
    return p.x / 1000.0;
}

bool WritePpm(const MemoryCanvas& canvas, int width, int height, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = canvas.Pixel(x, y);
            const char rgb[3] = {static_cast<char>(GetRValue(c)), static_cast<char>(GetGValue(c)),
                                 static_cast<char>(GetBValue(c))};
            out.write(rgb, 3);
        }
    return static_cast<bool>(out);
}

// The lengths of the dark runs along one pixel row.
std::vector<int> DarkRuns(const MemoryCanvas& canvas, int width, int y) {
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < width; ++x) {
        if (canvas.Pixel(x, y) == RGB(0, 0, 0)) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

TEST(TBCCanvasWin32, RightAnglesDrawInPixelsOtherAnglesInHimetric) {
    MemoryCanvas canvas(50, 50);
    double k = PixelsPerUnit(canvas.dc());
    ASSERT_GT(k, 0.0);
    struct Case {
        int rotation;
        double scale;
        int mode;
    };
    for (const Case& c : {Case{0, k, MM_TEXT}, Case{900, k, MM_TEXT}, Case{1800, k, MM_TEXT},
                          Case{2700, k, MM_TEXT}, Case{450, 1.0, MM_HIMETRIC}}) {
        SetMapMode(canvas.dc(), MM_ISOTROPIC);
        TBCCanvasWin32 bc(canvas.dc());
        TBCSettings s;
        s.rotation = c.rotation;
        bc.Prepare(&s);
        EXPECT_DOUBLE_EQ(s.xScale, c.scale) << c.rotation;
        EXPECT_DOUBLE_EQ(s.yScale, c.scale) << c.rotation;
        EXPECT_EQ(bc.DrawingMode(), c.mode) << c.rotation;
        EXPECT_EQ(GetMapMode(canvas.dc()), MM_ISOTROPIC) << c.rotation; // set back
    }
}

TEST(TBCCanvasWin32, BarsAreWholePixelsOfTheTruncatedModuleWidths) {
    constexpr int width = 400;
    MemoryCanvas canvas(width, 100);
    GdiBarCodeDevice device(canvas.dc());
    // Code 39 "*0*" (start, check 0, stop) without text; narrow 100, wide 250.
    device.WriteBarCode(TVector(300, 300), bctCode39, "", 0x04, 100, 2.5, 1000, -1, 0, 0);
    double k = PixelsPerUnit(canvas.dc());
    int narrow = static_cast<int>(100 * k);
    int wide = static_cast<int>(250 * k);
    // "*" is 010010100: its bars are narrow, narrow, wide, wide, narrow; five bars per character.
    std::vector<int> runs = DarkRuns(canvas, width, static_cast<int>(300 * k) + 5);
    ASSERT_EQ(runs.size(), 15u);
    for (int r : runs)
        EXPECT_TRUE(r == narrow || r == wide) << r;
    EXPECT_EQ(runs[0], narrow);
    EXPECT_EQ(runs[2], wide);
}

// Bars and text together stay inside the rectangle DrawBarCode reports, at every rotation: the text
// turns with the bars (and, per character, with its cells) instead of away from them.
TEST(TBCCanvasWin32, SymbolAndTextStayInsideTheUsedRectangle) {
    constexpr int size = 300;
    for (int options : {0x00, 0x08}) {
        for (int rotation : {0, 900, 1800, 2700, 450}) {
            MemoryCanvas canvas(size, size);
            GdiBarCodeDevice device(canvas.dc());
            TRect used = device.WriteBarCode(TVector(1500, 1500), bctCode128, "R45", options, 50, 2.0, 1500,
                                             -1, rotation, 0);
            double k = PixelsPerUnit(canvas.dc());
            int dark = 0;
            int outside = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (canvas.Pixel(x, y) != RGB(255, 255, 255)) {
                        ++dark;
                        outside += x < static_cast<int>(used.p1.x * k) - 1 ||
                                   y < static_cast<int>(used.p1.y * k) - 1 ||
                                   x > static_cast<int>(used.p2.x * k) + 1 ||
                                   y > static_cast<int>(used.p2.y * k) + 1;
                    }
            EXPECT_GT(dark, 100) << rotation;
            EXPECT_EQ(outside, 0) << "options " << options << " rotation " << rotation;
            EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT);
        }
    }
}

TEST(TBCCanvasWin32, FontIsSizedByItsWidestCharacterAndDroppedForNoSize) {
    MemoryCanvas canvas(50, 50);
    TBCCanvasWin32 bc(canvas.dc());
    TBCSettings s;
    bc.Prepare(&s);
    int h = bc.SetFont(30, 0, false);
    EXPECT_GT(h, 30); // a cell is taller than the widest character is wide
    EXPECT_LT(h, 60);
    INT widths[96] = {};
    ASSERT_TRUE(GetCharWidth32A(canvas.dc(), 32, 127, widths));
    int widest = 0;
    for (INT w : widths)
        widest = std::max<int>(widest, w);
    EXPECT_NEAR(widest, 30, 2);
    // No room for text: no font, and the text operations draw nothing.
    EXPECT_EQ(bc.SetFont(0, 0, false), 0);
    bc.TextOut(0, 0, "X");
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 0);
}

TEST(TBCCanvasWin32, ANullContextDrawsNothingAndFailsNothing) {
    TBCCanvasWin32 bc(nullptr);
    TBCSettings s;
    bc.Prepare(&s);
    EXPECT_DOUBLE_EQ(s.xScale, 1.0);
    EXPECT_DOUBLE_EQ(s.yScale, 1.0);
    EXPECT_EQ(bc.DrawingMode(), MM_HIMETRIC);
    // Nothing measures on it: no font, text height 0.
    EXPECT_EQ(bc.SetFont(300, 0, false), 0);
    EXPECT_EQ(bc.SetFont(300, 0, true), 0);
    const TBCPoint quad[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    bc.FillQuad(quad, true);
    bc.WriteCenteredChar(0, 0, 10, 'A');
    bc.TextOut(0, 0, "A");
}

class GdiDecodes : public testing::TestWithParam<TDecodeCase> {};

TEST_P(GdiDecodes, AtZeroAndNinetyDegrees) {
    const TDecodeCase& c = GetParam();
    TempFolder folder;
    // A text of 4 mm under the bars: the height chosen from the bar widths would take the whole symbol.
    constexpr int fontHeight = 400;
    for (int rotation : {0, 900}) {
        // Measure first, on a small context with output off, then draw on one the symbol's size.
        int w = 0;
        int h = 0;
        {
            std::unique_ptr<TBCBarBase> coder = MakeBarCoder(c.type);
            BarCodeSettingsFromOptions(*coder, c.options, 100, 2.5, 1500, -1, rotation, fontHeight);
            ASSERT_TRUE(coder->Encode(c.text, (c.options & 0x01) != 0, BarCodeModeFromOptions(c.options)));
            coder->GetSize(&w, &h);
        }
        MemoryCanvas probe(1, 1);
        double k = PixelsPerUnit(probe.dc());
        int width = static_cast<int>((w + 2000) * k) + 2;
        int height = static_cast<int>((h + 2000) * k) + 2;
        MemoryCanvas canvas(width, height);
        GdiBarCodeDevice device(canvas.dc());
        device.WriteBarCode(TVector(1000, 1000), c.type, c.text, c.options, 100, 2.5, 1500, -1, rotation,
                            fontHeight);
        std::string file = folder.Path() + "/symbol.ppm";
        ASSERT_TRUE(WritePpm(canvas, width, height, file));
        EXPECT_EQ(DecodeSymbol(c.type, file), c.decoded) << c.text << " at " << rotation;
    }
}

INSTANTIATE_TEST_SUITE_P(Symbologies, GdiDecodes, testing::ValuesIn(kDecodeCases));

} // namespace
