#include "platform/GdiBitmap.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/WinError.h"
#include "tests/support/MemoryCanvas.h"

namespace {

BITMAPINFO Header(int width, int height, int bitCount) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, WORD(bitCount), BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

TEST(DibSection, BitsHaveTheWindowsLayout) {
    // 3 x 2 pixels of 24 bits: rows of 9 bytes padded to 12, the bottom row first.
    BITMAPINFO info = Header(3, 2, 24);
    BYTE* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    BITMAP described{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof described, &described), int(sizeof described));
    EXPECT_EQ(described.bmWidth, 3);
    EXPECT_EQ(described.bmHeight, 2);
    EXPECT_EQ(described.bmWidthBytes, 12);
    EXPECT_EQ(described.bmBitsPixel, 24);
    EXPECT_EQ(described.bmBits, bits);

    OwnedDC dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH red = CreateSolidBrush(RGB(0xFF, 0x20, 0x10));
    RECT topLeft{0, 0, 1, 1};
    FillRect(dc, &topLeft, red);
    // The top row shown is the second row in memory; its first pixel is blue, green, red.
    const BYTE expected[] = {0x10, 0x20, 0xFF};
    EXPECT_EQ(std::vector<BYTE>(bits + 12, bits + 15), std::vector<BYTE>(expected, expected + 3));
    EXPECT_EQ(bits[0], 0); // the bottom row is untouched (the memory starts zeroed)
    EXPECT_EQ(bits[9], 0); // padding

    // What the program writes into the bits is what the next drawing sees: a blit copies it.
    bits[0] = 0x33; // bottom-left pixel, blue
    MemoryCanvas copy(3, 2);
    BitBlt(copy.dc(), 0, 0, 3, 2, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(copy.Pixel(0, 1), RGB(0, 0, 0x33));
    EXPECT_EQ(copy.Pixel(0, 0), RGB(0xFF, 0x20, 0x10));
    SelectObject(dc, old);
    DeleteObject(red);
    DeleteObject(bitmap);
}

TEST(DibSection, ThirtyTwoBitRowsBothWays) {
    for (bool topDown : {true, false}) {
        MemoryCanvas canvas(2, 3, 32, topDown);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 0xFF));
        RECT top{0, 0, 2, 1};
        FillRect(canvas.dc(), &top, blue);
        size_t topRow = topDown ? 0 : 2 * 8; // 8 bytes per row
        EXPECT_EQ(canvas.bits()[topRow], 0xFF) << topDown;
        EXPECT_EQ(canvas.bits()[topRow + 2], 0x00) << topDown;
        EXPECT_EQ(canvas.Count(RGB(0, 0, 0xFF)), 2) << topDown;
        DeleteObject(blue);
    }
}

TEST(DibSection, BadHeadersAndHugeSizesAreRefused) {
    struct Case {
        int width, height, bitCount;
        DWORD error;
    } cases[] = {
        {0, 10, 24, ERROR_INVALID_PARAMETER},
        {10, 0, 24, ERROR_INVALID_PARAMETER},
        {10, 10, 8, ERROR_INVALID_PARAMETER},
        {-5, 10, 32, ERROR_INVALID_PARAMETER},
        {0x7FFFFFFF, 0x7FFFFFFF, 32, ERROR_NOT_ENOUGH_MEMORY}, // would overflow 32-bit arithmetic
        {100000, -100000, 24, ERROR_NOT_ENOUGH_MEMORY},
    };
    for (const Case& c : cases) {
        BITMAPINFO info = Header(c.width, c.height, c.bitCount);
        void* bits = reinterpret_cast<void*>(1);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << c.width;
        EXPECT_EQ(bits, nullptr);
        EXPECT_EQ(GetLastError(), c.error) << c.width;
    }
    BITMAPINFO info = Header(1, 1, 24);
    info.bmiHeader.biCompression = 1; // run-length encoded
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(DibSection, SetDIBitsCopiesRowsInTheSourceOrder) {
    MemoryCanvas canvas(2, 2, 32);
    // A top-down 24-bit source of 2 x 2 pixels, rows of 6 bytes padded to 8.
    BITMAPINFO info = Header(2, -2, 24);
    const BYTE source[] = {
        0,   0, 255, 0, 255, 0, 0, 0, // top row: red, green, padding
        255, 0, 0,   0, 0,   0, 0, 0, // bottom row: blue, black, padding
    };
    EXPECT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, source, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.Pixel(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(1, 1), RGB(0, 0, 0));
    // Lines beyond the source are not read.
    EXPECT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 1, 5, source, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(SetDIBits(canvas.dc(), nullptr, 0, 2, source, &info, DIB_RGB_COLORS), 0);
}

// A 2 x 2 source of four colours.
struct Quad {
    MemoryCanvas canvas{2, 2};
    Quad() {
        const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
        for (int i = 0; i < 4; ++i) {
            HBRUSH brush = CreateSolidBrush(colors[i]);
            RECT r{i % 2, i / 2, i % 2 + 1, i / 2 + 1};
            FillRect(canvas.dc(), &r, brush);
            DeleteObject(brush);
        }
    }
};

TEST(StretchBlt, ColorOnColorPicksTheNearestPixel) {
    Quad source;
    MemoryCanvas target(6, 4);
    SetStretchBltMode(target.dc(), COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 6, 4, source.canvas.dc(), 0, 0, 2, 2, SRCCOPY));
    // Each source pixel becomes a 3 x 2 block, with sharp edges.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.Pixel(x, y), source.canvas.Pixel(x / 3, y / 2)) << x << "," << y;
}

TEST(StretchBlt, NegativeExtentsMirrorAndHimetricTargetsScale) {
    Quad source;
    MemoryCanvas mirrored(2, 2);
    StretchBlt(mirrored.dc(), 1, 0, -2, 2, source.canvas.dc(), 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(mirrored.Pixel(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(mirrored.Pixel(1, 0), RGB(255, 0, 0));

    // On MM_HIMETRIC the target rectangle runs downwards with negative y: 2540 x 2540 is 96 x 96 pixels.
    MemoryCanvas page(100, 100);
    SetMapMode(page.dc(), MM_HIMETRIC);
    StretchBlt(page.dc(), 0, 0, 2540, -2540, source.canvas.dc(), 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(page.Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(page.Pixel(95, 0), RGB(0, 255, 0));
    EXPECT_EQ(page.Pixel(95, 95), RGB(0, 0, 0));
    EXPECT_EQ(page.Pixel(96, 96), RGB(255, 255, 255));
    EXPECT_EQ(page.Count(RGB(0, 0, 255)), 48 * 48);
}

TEST(BitBlt, CopiesOntoItselfFromASnapshot) {
    Quad source;
    MemoryCanvas wide(3, 1);
    BitBlt(wide.dc(), 0, 0, 2, 1, source.canvas.dc(), 0, 0, SRCCOPY);
    BitBlt(wide.dc(), 1, 0, 2, 1, wide.dc(), 0, 0, SRCCOPY); // overlapping, to the right
    EXPECT_EQ(wide.Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(wide.Pixel(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(wide.Pixel(2, 0), RGB(0, 255, 0));
    EXPECT_FALSE(BitBlt(wide.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(wide.dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(wide.Pixel(0, 0), RGB(0, 0, 0));
}

TEST(AlphaBlend, BlendsPremultipliedPixelsWithTheConstantAlpha) {
    MemoryCanvas source(1, 1);
    BYTE* p = source.bits();
    p[0] = 0; // blue, green, red premultiplied by the alpha of one half: a half-transparent red
    p[1] = 0;
    p[2] = 128;
    p[3] = 128;
    struct Case {
        BYTE constant, format;
        COLORREF expected;
    } cases[] = {
        {255, AC_SRC_ALPHA, RGB(255, 127, 127)}, // red over white, half covering
        {0, AC_SRC_ALPHA, RGB(255, 255, 255)},   // fully transparent: unchanged
        {128, 0, RGB(191, 127, 127)},            // no per-pixel alpha: the source is opaque dark red
    };
    for (const Case& c : cases) {
        MemoryCanvas target(2, 1);
        ASSERT_TRUE(AlphaBlend(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1,
                               {AC_SRC_OVER, 0, c.constant, c.format}));
        COLORREF got = target.Pixel(0, 0);
        EXPECT_NEAR(GetRValue(got), GetRValue(c.expected), 1) << int(c.constant);
        EXPECT_NEAR(GetGValue(got), GetGValue(c.expected), 1) << int(c.constant);
        EXPECT_NEAR(GetBValue(got), GetBValue(c.expected), 1) << int(c.constant);
        EXPECT_EQ(target.Pixel(1, 0), RGB(255, 255, 255));
    }
    EXPECT_FALSE(
        AlphaBlend(source.dc(), 0, 0, -1, 1, source.dc(), 0, 0, 1, 1, {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
}

} // namespace
