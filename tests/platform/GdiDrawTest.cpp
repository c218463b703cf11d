/*
 * Draws rectangles, hatches, lines and polygons on small in-memory canvases and checks the result
 * pixel by pixel. A test selects a pen and a brush into the canvas's context, draws, and reads the
 * pixels back singly, as a count of one colour, or as text through Picture, so that a failure
 * prints the shape itself. Pens and brushes made for a test are selected out again before they are
 * deleted. The expected pictures rely on a canvas that starts white.
 */
#include "platform/WinGdi.h"

#include <gtest/gtest.h>
#include <string>

#include "platform/GdiPenBrush.h"
#include "tests/support/MemoryCanvas.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// The pixels of a canvas as text, one line per row: '#' for colour, '.' for white, '?' otherwise.
std::string Picture(const MemoryCanvas& canvas, int width, int height, COLORREF color) {
    std::string s;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            COLORREF p = canvas.Pixel(x, y);
            // The wanted colour is tested before white. With Red asked for, a blue pixel reads
            // '?', so one picture shows the border and the fill apart.
            s += p == color ? '#' : p == White ? '.' : '?';
        }
        s += '\n';
    }
    return s;
}

TEST(Rectangle, BorderWithThePenAndInsideWithTheBrush) {
    MemoryCanvas canvas(6, 5);
    HPEN pen = CreatePen(PS_SOLID, 1, Red);
    HBRUSH brush = CreateSolidBrush(Blue);
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    // Covers columns 1 to 4 and rows 1 to 3: a border of 4 x 3 pixels around an inside of 2 x 1,
    // the two '?' below.
    ASSERT_TRUE(Rectangle(canvas.dc(), 1, 1, 5, 4)); // right and bottom excluded
    EXPECT_EQ(Picture(canvas, 6, 5, Red), "......\n"
                                          ".####.\n"
                                          ".#??#.\n"
                                          ".####.\n"
                                          "......\n");
    EXPECT_EQ(canvas.Pixel(2, 2), Blue);
    // With the null pen the fill is one pixel smaller to the right and below.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(canvas.dc(), 0, 0, 3, 3);
    // The fill is 2 x 2 pixels, not 3 x 3. The '?' are left from the first rectangle: its red
    // border at (2, 1) and (1, 2), its blue inside at (2, 2).
    EXPECT_EQ(Picture(canvas, 3, 3, Black), "##.\n"
                                            "##?\n"
                                            ".??\n");
    EXPECT_EQ(canvas.Pixel(1, 1), Black);
    EXPECT_EQ(canvas.Pixel(2, 1), Red); // the old border stays
    EXPECT_EQ(canvas.Pixel(2, 0), White);
    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(RoundRect, CornersAreCutAndTheRestIsARectangle) {
    MemoryCanvas canvas(24, 16);
    HPEN pen = CreatePen(PS_INSIDEFRAME, 1, Red);
    HBRUSH brush = CreateSolidBrush(Blue);
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    // The shape covers columns 2 to 21 and rows 2 to 13. The ellipse of 10 x 10 gives corners of
    // radius 5, the top left one centred on (7, 7). The middle of pixel (2, 3) lies about 5.7 from
    // there and stays white, that of (5, 5) about 2.1 and is filled.
    ASSERT_TRUE(RoundRect(canvas.dc(), 2, 2, 22, 14, 10, 10));
    // The corner pixels stay white; the middle of every side is the pen's; the inside the brush's.
    for (POINT p : {POINT{2, 2}, POINT{21, 2}, POINT{2, 13}, POINT{21, 13}, POINT{2, 3}, POINT{3, 2}})
        EXPECT_EQ(canvas.Pixel(p.x, p.y), White) << p.x << "," << p.y;
    for (POINT p : {POINT{12, 2}, POINT{12, 13}, POINT{2, 8}, POINT{21, 8}})
        EXPECT_EQ(canvas.Pixel(p.x, p.y), Red) << p.x << "," << p.y;
    EXPECT_EQ(canvas.Pixel(12, 8), Blue);
    EXPECT_EQ(canvas.Pixel(5, 5), Blue);
    // One pixel beyond the middle of each side: the pen must not spill over the frame.
    for (POINT p : {POINT{1, 8}, POINT{22, 8}, POINT{12, 1}, POINT{12, 14}})
        EXPECT_EQ(canvas.Pixel(p.x, p.y), White) << p.x << "," << p.y;
    // Without a corner ellipse it draws what Rectangle draws.
    MemoryCanvas square(6, 5), plain(6, 5);
    // Unlike a bitmap, a pen or brush may be selected into several contexts at once, so both
    // canvases share the pair still selected in the first.
    for (MemoryCanvas* c : {&square, &plain}) {
        SelectObject(c->dc(), pen);
        SelectObject(c->dc(), brush);
    }
    RoundRect(square.dc(), 1, 1, 5, 4, 0, 0);
    Rectangle(plain.dc(), 1, 1, 5, 4);
    EXPECT_EQ(Picture(square, 6, 5, Red), Picture(plain, 6, 5, Red));
    // The old objects came from the first canvas, but they serve here too, since a new context
    // starts with the same stock objects. This has to come before the DeleteObject calls.
    for (MemoryCanvas* c : {&square, &plain}) {
        SelectObject(c->dc(), oldPen);
        SelectObject(c->dc(), oldBrush);
    }
    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    EXPECT_FALSE(RoundRect(nullptr, 0, 0, 1, 1, 1, 1));
}

TEST(Rectangle, EachHatchDrawsItsPatternOnTheBackground) {
    struct Case {
        int hatch;
        const char* rows; // the first 8 rows of an 8 x 8 cell at the device origin
    } cases[] = {
        {HS_HORIZONTAL, "########\n........\n........\n"}, {HS_VERTICAL, "#.......\n#.......\n#.......\n"},
        {HS_FDIAGONAL, "#.......\n.#......\n..#.....\n"},  {HS_BDIAGONAL, ".......#\n......#.\n.....#..\n"},
        {HS_CROSS, "########\n#.......\n#.......\n"},      {HS_DIAGCROSS, "#......#\n.#....#.\n..#..#..\n"},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(16, 16);
        HBRUSH hatch = CreateHatchBrush(c.hatch, Red);
        RECT all{0, 0, 16, 16};
        // The gaps of a hatch take the background colour in opaque mode; white makes them read '.'
        // in the picture.
        SetBkColor(canvas.dc(), White);
        FillRect(canvas.dc(), &all, hatch);
        // Three rows of eight columns are enough to tell the six patterns apart.
        EXPECT_EQ(Picture(canvas, 8, 3, Red), c.rows) << c.hatch;
        // The pattern repeats every 8 pixels both ways.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(canvas.Pixel(x, y), canvas.Pixel(x + 8, y + 8)) << c.hatch;
        // Transparent background mode leaves the gaps as they were.
        SetBkMode(canvas.dc(), TRANSPARENT);
        // Blue would show in the gaps if the transparent mode were ignored. The same fill in
        // opaque mode then has to paint them, so red and blue together make up the 16 x 16 = 256
        // pixels.
        SetBkColor(canvas.dc(), Blue);
        FillRect(canvas.dc(), &all, hatch);
        EXPECT_EQ(canvas.Count(Blue), 0) << c.hatch;
        SetBkMode(canvas.dc(), OPAQUE);
        FillRect(canvas.dc(), &all, hatch);
        EXPECT_EQ(canvas.Count(Blue) + canvas.Count(Red), 256) << c.hatch;
        DeleteObject(hatch);
    }
    // The hatch styles run from 0 to 5, so 6 is the first one outside.
    EXPECT_EQ(CreateHatchBrush(6, Red), nullptr);
}

TEST(LineTo, DrawsFromTheCurrentPositionWithoutTheLastPixel) {
    MemoryCanvas canvas(6, 4);
    POINT previous;
    MoveToEx(canvas.dc(), 1, 1, &previous);
    EXPECT_EQ(previous.x, 0);
    ASSERT_TRUE(LineTo(canvas.dc(), 5, 1));
    // Starts where the last line ended and draws the pixel at (5, 1) that the first one left out.
    // Its own end at (5, 3) stays white, which gives 4 + 2 = 6 black pixels, the count checked
    // further down.
    LineTo(canvas.dc(), 5, 3);
    EXPECT_EQ(Picture(canvas, 6, 4, Black), "......\n"
                                            ".#####\n" // the vertical line starts at (5, 1)
                                            ".....#\n"
                                            "......\n");
    POINT now;
    GetCurrentPositionEx(canvas.dc(), &now);
    EXPECT_EQ(now.x, 5);
    EXPECT_EQ(now.y, 3);
    // A null pen moves without drawing.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    LineTo(canvas.dc(), 0, 3);
    EXPECT_EQ(canvas.Count(Black), 6);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

TEST(Polygon, NullPenAndBlackBrushFillExactBars) {
    // How the barcode code draws a bar: a quadrilateral, null pen, stock black brush.
    MemoryCanvas canvas(8, 4);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // The right edge at x = 5 and the bottom edge at y = 4 are outside, so the bar is exactly 3 x
    // 4 pixels. With a null pen a polygon does not lose the extra pixel that Rectangle does.
    const POINT bar[] = {{2, 0}, {5, 0}, {5, 4}, {2, 4}};
    ASSERT_TRUE(Polygon(canvas.dc(), bar, 4));
    EXPECT_EQ(Picture(canvas, 8, 4, Black), "..###...\n"
                                            "..###...\n"
                                            "..###...\n"
                                            "..###...\n");
    // In MM_HIMETRIC the y axis points up: the same bar 0.01 mm units below the origin.
    MemoryCanvas page(40, 40);
    SetMapMode(page.dc(), MM_HIMETRIC);
    SelectObject(page.dc(), GetStockObject(NULL_PEN));
    SelectObject(page.dc(), GetStockObject(BLACK_BRUSH));
    // 254 hundredths of a millimetre are a tenth of an inch, 9.6 pixels at 96 dpi. The corners
    // round to 10 and 19, so (9, 18) is the last black pixel.
    const POINT tall[] = {{0, 0}, {254, 0}, {254, -508}, {0, -508}}; // 9.6 x 19.2 pixels
    Polygon(page.dc(), tall, 4);
    EXPECT_EQ(page.Pixel(0, 0), Black);
    EXPECT_EQ(page.Pixel(9, 18), Black);
    EXPECT_EQ(page.Pixel(10, 0), White);
    EXPECT_EQ(page.Pixel(0, 19), White);
    EXPECT_EQ(page.Count(Black), 10 * 19);
    // A single point makes no polygon.
    EXPECT_FALSE(Polygon(page.dc(), tall, 1));
}

TEST(Pen, WidthIsInLogicalUnits) {
    MemoryCanvas canvas(20, 20);
    HPEN thick = CreatePen(PS_SOLID, 3, Red);
    HGDIOBJ old = SelectObject(canvas.dc(), thick);
    MoveToEx(canvas.dc(), 2, 10, nullptr);
    // In the default MM_TEXT mode a unit is a pixel, so a width of 3 covers the line's own row 10
    // and one row on either side.
    LineTo(canvas.dc(), 18, 10);
    EXPECT_EQ(canvas.Pixel(10, 9), Red);
    EXPECT_EQ(canvas.Pixel(10, 10), Red);
    EXPECT_EQ(canvas.Pixel(10, 11), Red);
    EXPECT_EQ(canvas.Pixel(10, 12), White);
    EXPECT_EQ(canvas.Pixel(10, 8), White);
    LOGPEN described{};
    EXPECT_EQ(GetObjectA(thick, sizeof described, &described), int(sizeof described));
    // lopnWidth is a POINT of which x alone carries the width.
    EXPECT_EQ(described.lopnWidth.x, 3);
    EXPECT_EQ(described.lopnColor, Red);
    SelectObject(canvas.dc(), old);
    DeleteObject(thick);
}

} // namespace
