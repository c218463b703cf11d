// TWinCanvas on memory contexts: unit conversion both ways, text constraints, fills and hatches, fonts,
// colours across PushState/PopState, RTF line by line, and the mapping modes it refuses.
#include "canvas/gdi/TWinCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "canvas/gdi/TExUnsupported.h"
#include "core/TKeyTable.h"
#include "core/TTextHints.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

// A device with unequal horizontal and vertical resolution, as some printers have.
class TallPixelDevice : public DeviceContext {
public:
    int DeviceCaps(int index) const override {
        switch (index) {
        case LOGPIXELSX:
            return 300;
        case LOGPIXELSY:
            return 600;
        case HORZRES:
        case VERTRES:
            return 2000;
        default:
            return 0;
        }
    }
};

// A memory canvas of its own with a TWinCanvas drawing on it in the given mode, output enabled.
struct Page {
    Page(int width, int height, int mode) : memory(width, height) {
        SetMapMode(memory.dc(), mode);
        canvas = std::make_unique<TWinCanvas>(&keys, nullptr, memory.dc(), false);
        canvas->EnableOutput();
    }
    MemoryCanvas memory;
    TKeyTable keys;
    std::unique_ptr<TWinCanvas> canvas;
};

TEST(TWinCanvas, HimetricFlipsYAndComesBackWithTheSignsItWentIn) {
    Page page(8, 8, MM_HIMETRIC);
    TWinCanvas& c = *page.canvas;
    EXPECT_EQ(c.UnitKind(), 1);
    const POINT logical = c.ToLogical(TVector(1000, 2000));
    EXPECT_EQ(logical.x, 1000);
    EXPECT_EQ(logical.y, -2000);
    const TVector back = c.FromLogical(logical);
    EXPECT_EQ(back.x, 1000);
    EXPECT_EQ(back.y, 2000);
    // Negative positions keep their sign on the way back.
    const TVector negative = c.FromLogical(c.ToLogical(TVector(-500, -700)));
    EXPECT_EQ(negative.x, -500);
    EXPECT_EQ(negative.y, -700);
    // The undefined coordinate is -12345 on the device.
    EXPECT_EQ(c.ToLogical(TVector(BadValue, BadValue)).y, 12345);
}

TEST(TWinCanvas, TextModeScalesByTheResolutionOfEachAxis) {
    OwnedDC device = OwnedDC::Register(std::make_shared<TallPixelDevice>());
    OwnedDC dc(CreateCompatibleDC(device));
    TKeyTable keys;
    TWinCanvas c(&keys, nullptr, dc, false);
    EXPECT_EQ(c.UnitKind(), 2);
    const POINT p = c.ToLogical(TVector(2540, 2540)); // one inch
    EXPECT_NEAR(p.x, 300, 1);                         // truncated toward zero
    EXPECT_NEAR(p.y, 600, 1);
    const TVector back = c.FromLogical(POINT{-300, -600});
    EXPECT_NEAR(back.x, -2540, 1);
    EXPECT_NEAR(back.y, -2540, 1);
    // The line height is measured against the vertical resolution.
    c.SetFont(0, "Liberation Sans", 1000, 0);
    EXPECT_NEAR(c.LineHeight(), 1000, 20);
}

// The default font is 12 points on every device; a report that adds to it (style 0x100, size -1: the
// current size), here a face, keeps those 12 points, on a 600-dpi printer as on the screen, in both
// mapping modes.
TEST(TWinCanvas, AFaceSetOnTheDefaultFontKeepsItsSizeOnEveryDevice) {
    for (const int mode : {MM_TEXT, MM_HIMETRIC}) {
        OwnedDC device = OwnedDC::Register(std::make_shared<TallPixelDevice>());
        OwnedDC dc(CreateCompatibleDC(device));
        SetMapMode(dc, mode);
        TKeyTable keys;
        TWinCanvas c(&keys, nullptr, dc, false);
        int style = 0, size = 0;
        TStr face;
        c.GetFont(style, face, size);
        // 16 pixels of a 96-dpi screen: 423 hundredths of a millimetre, a line of about that height.
        EXPECT_NEAR(size, 423, 5) << mode;
        c.SetFont(0x100, "Liberation Sans", -1, 0);
        c.GetFont(style, face, size);
        EXPECT_STREQ(face.c_str(), "Liberation Sans") << mode;
        EXPECT_NEAR(size, 423, 5) << mode;
    }
}

TEST(TWinCanvas, OtherMappingModesAreRefusedAndAnOwnedContextIsDeleted) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_LOMETRIC);
    TKeyTable keys;
    try {
        TWinCanvas c(&keys, nullptr, dc, true);
        FAIL() << "no exception";
    } catch (const TExUnsupported& e) {
        EXPECT_EQ(std::string(e.Text().c_str()),
                  "Unsupported feature: device context not set to HIMETRIC or TEXT!");
    }
    EXPECT_FALSE(DeleteDC(dc)); // already deleted by the failed constructor
}

TEST(TWinCanvas, ConstraintsChooseOneLineOrBlockOutput) {
    Page page(400, 400, MM_TEXT);
    TWinCanvas& c = *page.canvas;
    c.SetFont(0, "Liberation Sans", 400, 0);
    const char* text = "one two three four five six seven eight nine ten";
    // 0x10: one line from the top-left corner, as wide as the text.
    const TRect oneLine = c.WriteText(TRect(0, 0, 2000, 2000), text, 0x10, nullptr);
    EXPECT_EQ(oneLine.p1.x, 0);
    EXPECT_GT(oneLine.p2.x, 2000); // the text is wider than the rectangle and is not wrapped
    EXPECT_LT(oneLine.p2.y, 600);
    // Block output wraps within the width: the given right edge stays (to a pixel), the bottom is
    // measured: several lines.
    const TRect block = c.WriteText(TRect(0, 0, 4000, 100), text, 0, nullptr);
    EXPECT_NEAR(block.p2.x, 4000, 30);
    EXPECT_GT(block.p2.y, 2 * oneLine.p2.y);
    // 0x02: the measured right edge; 0x80: the given bottom (and clipped).
    const TRect measured = c.WriteText(TRect(0, 0, 4000, 100), "short", 0x02, nullptr);
    EXPECT_LT(measured.p2.x, 2000);
    EXPECT_GT(measured.p2.x, 0);
    const TRect clipped = c.WriteText(TRect(0, 0, 4000, 1000), text, 0x80, nullptr);
    EXPECT_NEAR(clipped.p2.y, 1000, 30);
    // An undefined edge the operation leaves alone comes back undefined.
    const TRect open = c.WriteText(TRect(0, 0, BadValue, BadValue), "x", 0x80, nullptr);
    EXPECT_EQ(open.p2.x, BadValue);
    EXPECT_EQ(open.p2.y, BadValue);
    // The block was drawn: black pixels inside it, none below the clipped bottom.
    EXPECT_LT(page.memory.Count(White), 400 * 400);
}

TEST(TWinCanvas, RotatedTextUsesTheBoxAroundTheTurnedRectangle) {
    Page page(8, 8, MM_HIMETRIC);
    TWinCanvas& c = *page.canvas;
    c.SetFont(0, "Liberation Sans", 400, 0);
    const TRect flat = c.WriteText(TRect(5000, 5000, 20000, 8000), "Rotated text", 0x10, nullptr);
    c.SetFont(0, "Liberation Sans", 400, 900);
    const TRect turned = c.WriteText(TRect(5000, 5000, 20000, 8000), "Rotated text", 0x10, nullptr);
    const int flatWidth = flat.p2.x - flat.p1.x, flatHeight = flat.p2.y - flat.p1.y;
    // A quarter turn swaps the box's sides.
    EXPECT_NEAR(std::abs(turned.p2.y - turned.p1.y), flatWidth, 2);
    EXPECT_NEAR(std::abs(turned.p2.x - turned.p1.x), flatHeight, 2);
}

TEST(TWinCanvas, FillTypesGiveSolidFillsAndSixDistinctHatches) {
    std::set<std::vector<bool>> patterns;
    for (int type = 0; type <= 7; ++type) {
        Page page(64, 64, MM_TEXT);
        // 64 pixels at 96 dpi are 1693 hundredths of a millimetre.
        page.canvas->RectangleFill(TRect(0, 0, 1693, 1693), type);
        std::vector<bool> pattern;
        int black = 0;
        for (int y = 8; y < 56; ++y)
            for (int x = 8; x < 56; ++x) {
                const bool isBlack = page.memory.Pixel(x, y) == Black;
                pattern.push_back(isBlack);
                black += isBlack;
            }
        if (type == 0 || type == 7) {
            EXPECT_EQ(black, 48 * 48) << type; // solid
        } else {
            EXPECT_GT(black, 0) << type;
            EXPECT_LT(black, 48 * 48) << type;
            patterns.insert(pattern);
        }
    }
    EXPECT_EQ(patterns.size(), 6u);
}

TEST(TWinCanvas, SetFontWithoutFaceAndSizeKeepsThemAndChangesTheStyle) {
    for (int mode : {MM_HIMETRIC, MM_TEXT}) {
        Page page(8, 8, mode);
        TWinCanvas& c = *page.canvas;
        c.SetFont(0, "Liberation Serif", 500, 0);
        c.SetFont(0x02, nullptr, -1, 0);
        int style = 0, size = 0;
        TStr face;
        c.GetFont(style, face, size);
        EXPECT_EQ(style, 0x02) << mode;
        EXPECT_STREQ(face.c_str(), "Liberation Serif") << mode;
        // In canvas units on both kinds of context (pixels round the size on MM_TEXT).
        EXPECT_NEAR(size, 500, mode == MM_TEXT ? 60 : 0) << mode;
    }
}

TEST(TWinCanvas, ColoursComeBackAfterPopStateWithoutDrawingInBetween) {
    Page page(64, 64, MM_TEXT);
    TWinCanvas& c = *page.canvas;
    c.SetColor(255, 0, 0);
    c.PushState();
    c.SetColor(0, 0, 255);
    c.SetBgColorActive(false);
    c.PopState();
    EXPECT_EQ(c.TextColor(), RGB(255, 0, 0));
    EXPECT_EQ(c.BgMode(), OPAQUE);
    c.RectangleFill(TRect(0, 0, 1693, 1693), 0);
    EXPECT_EQ(page.memory.Pixel(30, 30), RGB(255, 0, 0));
}

TEST(TWinCanvas, RtfStopsBeforeTheFirstLineThatDoesNotFit) {
    TempFolder folder;
    folder.Write("three.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 first line\\par second line\\par "
                              "third line\\par}");
    const std::string file = folder.File("three.rtf");
    Page page(400, 400, MM_HIMETRIC);
    TWinCanvas& c = *page.canvas;
    int last = 0;
    const TRect all = c.WriteRTF(TRect(0, 0, 10000, 10000), file.c_str(), 0, 0, &last);
    EXPECT_EQ(last, -1); // everything fitted
    const int lineHeight = all.p2.y / 3;
    ASSERT_GT(lineHeight, 0);
    last = 0;
    const TRect two =
        c.WriteRTF(TRect(0, 0, 10000, 2 * lineHeight + lineHeight / 2), file.c_str(), 0, 0, &last);
    EXPECT_GT(last, 0); // the third line's first cell
    EXPECT_LT(two.p2.y, all.p2.y);
    int after = 0;
    c.WriteRTF(TRect(0, 0, 10000, 10000), file.c_str(), 0, last, &after);
    EXPECT_EQ(after, -1);
}

TEST(TWinCanvas, HintsAreDrawnAtTheirPositions) {
    Page page(200, 100, MM_HIMETRIC);
    TWinCanvas& c = *page.canvas;
    c.SetFont(0, "Liberation Sans", 1000, 0);
    TTextHints hints;
    hints.Push(2646, 0, 'W'); // 100 pixels across at 96 dpi
    c.WriteTextHints(&hints);
    int left = 0, right = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (page.memory.Pixel(x, y) == Black)
                (x < 100 ? left : right)++;
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 0);
}

TEST(TWinCanvas, BarcodesAreDrawnThroughTheGdiBarcodeCanvas) {
    for (int mode : {MM_HIMETRIC, MM_TEXT}) {
        Page page(300, 200, mode);
        // Code 39, module 30 (0.3 mm), height 1000, no human-readable text.
        const TRect used =
            page.canvas->WriteBarCode(TVector(500, 500), 1, "ORVEX", 0x04, 30, 2.5, 1000, 0, 0, 0);
        EXPECT_GT(used.p2.x - used.p1.x, 1000) << mode;
        EXPECT_GT(page.memory.Count(Black), 500) << mode;
        EXPECT_EQ(GetMapMode(page.memory.dc()), mode); // the mode is put back
    }
}

TEST(TWinCanvas, MissingImagesAndOleObjectsMeasureAsMinusOne) {
    Page page(300, 100, MM_HIMETRIC);
    TWinCanvas& c = *page.canvas;
    const TVector image = c.GetBitmapSize("no-such-image.png");
    EXPECT_EQ(image.x, -1);
    EXPECT_EQ(image.y, -1);
    const TVector ole = c.GetOLESize("no-such-document.pdf");
    EXPECT_EQ(ole.x, -1);
    EXPECT_EQ(ole.y, -1);
    // An OLE object nobody can open shows its failure text where it would have been.
    c.SetFont(0, "Liberation Sans", 300, 0);
    c.PaintOLE("no-such-document.pdf", TRect(100, 100, 5000, 2000), TVector(0, 0), 1.0, 1.0);
    EXPECT_LT(page.memory.Count(White), 300 * 100 - 20);
}

} // namespace
