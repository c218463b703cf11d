#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include "platform/GdiObject.h"
#include "platform/WinError.h"
#include "platform/WinUser.h"
#include "platform/WindowBackend.h"
#include "tests/support/MemoryCanvas.h"

namespace {

TEST(GdiHandles, StaleAndWrongKindHandlesAreRefused) {
    size_t live = LiveGdiHandleCount();
    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(memory, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));

    // Each release function takes only its own kind of context.
    EXPECT_EQ(ReleaseDC(nullptr, memory), 0);
    EXPECT_FALSE(DeleteDC(screen));
    // A pen is no device context, a context no GDI object.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(pen)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(DeleteObject(memory));
    EXPECT_EQ(SelectObject(memory, memory), nullptr);
    EXPECT_EQ(GetObjectType(memory), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(screen), OBJ_DC);
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);

    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_TRUE(DeleteObject(pen));
    // Everything is stale now: a second release fails and nothing is touched.
    EXPECT_FALSE(DeleteDC(memory));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetObjectType(pen), 0u);
    // A made-up handle is no better.
    EXPECT_EQ(GetMapMode(reinterpret_cast<HDC>(uintptr_t(0x12345))), 0);
    EXPECT_EQ(LiveGdiHandleCount(), live);
}

TEST(GdiHandles, StockObjectsSurviveDeleteObject) {
    HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
    ASSERT_NE(brush, nullptr);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
    EXPECT_EQ(GetStockObject(9), nullptr); // no stock object has that index
    EXPECT_EQ(GetStockObject(-1), nullptr);
}

TEST(GdiHandles, ObjectsSelectedIntoAContextFollowWindowsOwnership) {
    MemoryCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN)); // a new context starts with the stock pen
    // A pen deleted while selected loses its handle, but the context still draws with it safely.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc(), 4, 1));
    EXPECT_EQ(canvas.Pixel(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(SelectObject(canvas.dc(), oldPen), pen);

    // A selected bitmap cannot be deleted, nor selected into a second context.
    EXPECT_FALSE(DeleteObject(canvas.bitmap()));
    OwnedDC other(CreateCompatibleDC(canvas.dc()));
    EXPECT_EQ(SelectObject(other, canvas.bitmap()), nullptr);
    // Nor into a device that takes no bitmaps.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(SelectObject(screen, canvas.bitmap()), nullptr);
    ReleaseDC(nullptr, screen);
}

TEST(GdiHandles, DeletingAContextFreesItsBitmapForOthers) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC first = CreateCompatibleDC(nullptr);
    ASSERT_NE(SelectObject(first, bitmap), nullptr);
    DeleteDC(first); // the bitmap stays the caller's
    OwnedDC second(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(second, bitmap);
    ASSERT_NE(old, nullptr);
    SelectObject(second, old);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiMapping, HimetricAndTextConvertBothWays) {
    OwnedDC dc(CreateCompatibleDC(nullptr)); // the screen's 96 dpi
    struct Case {
        int mode;
        POINT logical, device;
    } cases[] = {
        {MM_TEXT, {15, -7}, {15, -7}},
        {MM_HIMETRIC, {2540, 2540}, {96, -96}},   // one inch right and up
        {MM_HIMETRIC, {1000, 2000}, {38, -76}},   // 37.8 and 75.6 pixels, rounded
        {MM_HIMETRIC, {-1000, -2000}, {-38, 76}}, // rounding is symmetric about zero
        {MM_HIMETRIC, {13, 14}, {0, -1}},         // 0.49 rounds down, 0.53 up
    };
    for (const Case& c : cases) {
        SetMapMode(dc, c.mode);
        POINT p = c.logical;
        ASSERT_TRUE(LPtoDP(dc, &p, 1));
        EXPECT_EQ(p.x, c.device.x) << c.logical.x;
        EXPECT_EQ(p.y, c.device.y) << c.logical.y;
    }
    SetMapMode(dc, MM_HIMETRIC);
    POINT back[] = {{96, -96}, {1, 1}};
    ASSERT_TRUE(DPtoLP(dc, back, 2));
    EXPECT_EQ(back[0].x, 2540);
    EXPECT_EQ(back[0].y, 2540);
    EXPECT_EQ(back[1].x, 26); // 26.458 hundredths of a millimetre per pixel
    EXPECT_EQ(back[1].y, -26);
    SetMapMode(dc, MM_TEXT);
    POINT same{5, 6};
    DPtoLP(dc, &same, 1);
    EXPECT_EQ(same.x, 5);
    EXPECT_EQ(same.y, 6);
    EXPECT_FALSE(LPtoDP(nullptr, &same, 1));
}

TEST(GdiState, SaveAndRestoreCoverTheWholeState) {
    MemoryCanvas canvas(8, 8);
    HDC dc = canvas.dc();
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    int first = SaveDC(dc);
    EXPECT_EQ(first, 1);
    SetMapMode(dc, MM_HIMETRIC);
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
    SetStretchBltMode(dc, COLORONCOLOR);
    MoveToEx(dc, 10, 20, nullptr);
    HGDIOBJ oldBrush = SelectObject(dc, red);
    IntersectClipRect(dc, 0, 0, 100, -100);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(9, 9, 9));
    EXPECT_TRUE(RestoreDC(dc, -1)); // back to the second state
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_TRUE(RestoreDC(dc, first)); // straight back to the first
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextAlign(dc), TA_LEFT | TA_TOP);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    POINT position;
    GetCurrentPositionEx(dc, &position);
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), oldBrush);
    // The clip is gone again: a fill reaches the whole bitmap.
    RECT all{0, 0, 8, 8};
    FillRect(dc, &all, red);
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 64);
    // Nothing is left to restore.
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_FALSE(RestoreDC(dc, 1));
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_TRUE(DeleteObject(red));
}

TEST(GdiState, ClippedDrawingStaysInsideTheClip) {
    MemoryCanvas canvas(10, 10);
    HDC dc = canvas.dc();
    EXPECT_EQ(IntersectClipRect(dc, 2, 3, 6, 8), SIMPLEREGION);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT all{0, 0, 10, 10};
    FillRect(dc, &all, black);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 4 * 5);
    EXPECT_EQ(canvas.Pixel(2, 3), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(5, 7), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(6, 7), RGB(255, 255, 255)); // the right and bottom edges are outside
    EXPECT_EQ(canvas.Pixel(5, 8), RGB(255, 255, 255));
    // Clips only shrink: a disjoint rectangle leaves nothing.
    EXPECT_EQ(IntersectClipRect(dc, 7, 0, 9, 2), NULLREGION);
}

} // namespace

namespace {

// A window backend whose display has a screen of its own: 2560 x 1440 pixels, 600 x 340 mm, text at 120
// dpi.
class WideScreenBackend : public WindowBackend {
public:
    const char* Name() const override { return "wide screen"; }
    bool Screen(ScreenSize* size) const override {
        *size = {2560, 1440, 600, 340, 120};
        return true;
    }
};

TEST(ScreenContext, IsTheDisplaysScreenWhenOneIsUpAndTheHeadlessOneOtherwise) {
    struct Case {
        int index, headless, display;
    } cases[] = {
        {HORZRES, 1920, 2560}, {VERTRES, 1080, 1440}, {HORZSIZE, 508, 600},         {VERTSIZE, 286, 340},
        {LOGPIXELSX, 96, 120}, {LOGPIXELSY, 96, 120}, {DESKTOPHORZRES, 1920, 2560}, {TECHNOLOGY, 1, 1},
    };
    HDC headless = GetDC(nullptr);
    WideScreenBackend backend;
    WindowBackend* previous = SetWindowBackend(&backend);
    HDC display = GetDC(nullptr);
    // A metafile without a reference records for the same screen.
    const RECT frame{0, 0, 2540, 2540};
    HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, &frame, "screen");
    SetWindowBackend(previous);
    for (const Case& c : cases) {
        EXPECT_EQ(GetDeviceCaps(headless, c.index), c.headless) << c.index;
        EXPECT_EQ(GetDeviceCaps(display, c.index), c.display) << c.index;
        EXPECT_EQ(GetDeviceCaps(metafile, c.index), c.display) << c.index;
    }
    ReleaseDC(nullptr, headless);
    ReleaseDC(nullptr, display);
    DeleteDC(metafile);
}

} // namespace
