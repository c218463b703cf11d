// What a window paints through the GDI layer is what the screen shows: pixels read back from a
// screenshot taken with ImageMagick's import.
#include <gtest/gtest.h>

#include <glib.h>

#include "platform/window/MessageQueue.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace {

using WindowPaint = WindowTest;

bool Near(const uint8_t* rgba, int r, int g, int b) {
    return std::abs(rgba[0] - r) <= 2 && std::abs(rgba[1] - g) <= 2 && std::abs(rgba[2] - b) <= 2;
}

// WM_PAINT fills the client area with one colour and draws a framed rectangle with a pen and a brush.
TEST_F(WindowPaint, PaintedPixelsReachTheScreen) {
    int paints = 0;
    RECT painted{};
    Hook() = [&](HWND w, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_PAINT)
            return false;
        ++paints;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        painted = ps.rcPaint;
        RECT all;
        GetClientRect(w, &all);
        HBRUSH red = CreateSolidBrush(RGB(200, 30, 40));
        FillRect(dc, &all, red);
        HBRUSH blue = CreateSolidBrush(RGB(20, 40, 220));
        HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HGDIOBJ oldBrush = SelectObject(dc, blue), oldPen = SelectObject(dc, black);
        Rectangle(dc, 40, 30, 140, 90); // frame 40..139 x 30..89
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(red);
        DeleteObject(blue);
        DeleteObject(black);
        EndPaint(w, &ps);
        *result = 0;
        return true;
    };
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW, 20, 20, 200, 120);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WindowShowsItsPaint(w));
    EXPECT_GE(paints, 1);
    EXPECT_EQ(painted.right, 200);
    EXPECT_EQ(painted.bottom, 120);

    MagickPixels shot;
    ASSERT_TRUE(Screenshot(w, &shot));
    ASSERT_GE(shot.width, 200);
    ASSERT_GE(shot.height, 120);
    EXPECT_TRUE(Near(shot.At(5, 5), 200, 30, 40)) << "the background";
    EXPECT_TRUE(Near(shot.At(195, 115), 200, 30, 40)) << "up to the last client pixel";
    EXPECT_TRUE(Near(shot.At(40, 30), 0, 0, 0)) << "the pen's frame";
    EXPECT_TRUE(Near(shot.At(139, 89), 0, 0, 0));
    EXPECT_TRUE(Near(shot.At(90, 60), 20, 40, 220)) << "the brush inside";
    EXPECT_TRUE(Near(shot.At(140, 60), 200, 30, 40)) << "right and bottom edges are outside, as in GDI";

    // A region invalidated again is painted again, with its rectangle.
    int before = paints;
    RECT part{10, 10, 50, 40};
    ASSERT_TRUE(InvalidateRect(w, &part, FALSE));
    ASSERT_TRUE(PumpUntil([&] { return paints > before && WindowShowsItsPaint(w); }));
    EXPECT_EQ(painted.left, 10);
    EXPECT_EQ(painted.bottom, 40);
}

// A screenshot of a window that has gone (a program under test that ended, a dialog closed) fails at
// once: import, told of no such window, would wait for someone to pick one with the mouse.
TEST_F(WindowPaint, AScreenshotOfAWindowThatIsGoneFails) {
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW, 20, 20, 160, 100);
    ASSERT_NE(w, nullptr);
    const unsigned long id = WindowX11Id(w);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(display_->Capture(id, folder_.File("there.png")));
    ASSERT_TRUE(DestroyWindow(w));
    FlushDisplay();
    EXPECT_FALSE(display_->Capture(id, folder_.File("gone.png")));
}

TEST_F(WindowPaint, GetDCDrawsOnTheWindowOutsideWMPaint) {
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW, 20, 20, 160, 100);
    ASSERT_NE(w, nullptr);
    // A context taken only to measure (the view reads the resolution so) changes nothing on the screen.
    ASSERT_TRUE(WindowShowsItsPaint(w));
    HDC measuring = GetDC(w);
    ASSERT_NE(measuring, nullptr);
    SIZE extent{};
    EXPECT_TRUE(GetTextExtentPoint32A(measuring, "Pagina", 6, &extent));
    EXPECT_EQ(ReleaseDC(w, measuring), 1);
    EXPECT_TRUE(WindowShowsItsPaint(w)) << "what it shows is still what it painted";

    HDC dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    RECT r{0, 0, 160, 100};
    HBRUSH green = CreateSolidBrush(RGB(10, 180, 60));
    FillRect(dc, &r, green);
    DeleteObject(green);
    // A memory context made like the window's blits onto it (the toolkit's double buffering).
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 20;
    info.bmiHeader.biHeight = -20; // top-down, as the toolkit's double buffer
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT small{0, 0, 20, 20};
    HBRUSH yellow = CreateSolidBrush(RGB(250, 220, 0));
    FillRect(memory, &small, yellow);
    EXPECT_TRUE(BitBlt(dc, 100, 50, 20, 20, memory, 0, 0, SRCCOPY));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteObject(yellow);
    DeleteDC(memory);
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    ASSERT_TRUE(PumpUntil([w] { return WindowShowsItsPaint(w); }));

    MagickPixels shot;
    ASSERT_TRUE(Screenshot(w, &shot));
    EXPECT_TRUE(Near(shot.At(10, 10), 10, 180, 60));
    EXPECT_TRUE(Near(shot.At(110, 60), 250, 220, 0));
    EXPECT_TRUE(Near(shot.At(125, 60), 10, 180, 60));
}

using WindowTimers = WindowTest;

int procedureTicks = 0;
void TimerProcedure(HWND, UINT message, UINT_PTR, DWORD) {
    if (message == WM_TIMER)
        ++procedureTicks;
}

TEST_F(WindowTimers, ExpiriesComeThroughTheQueueUntilKilled) {
    HWND w = MakeWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SetTimer(w, 7, 20, nullptr), 7u);
    ASSERT_TRUE(PumpUntil([w] { return RecordedOf(w, {WM_TIMER}).size() >= 3; }));
    for (const RecordedMessage& m : RecordedOf(w, {WM_TIMER}))
        EXPECT_EQ(m.wParam, 7u);
    EXPECT_TRUE(KillTimer(w, 7));
    EXPECT_FALSE(KillTimer(w, 7));
    size_t ticks = RecordedOf(w, {WM_TIMER}).size();

    // A second timer that outlives the first: by its third expiry the killed one would have come again.
    procedureTicks = 0;
    ASSERT_NE(SetTimer(w, 8, 25, TimerProcedure), 0u);
    ASSERT_TRUE(PumpUntil([] { return procedureTicks >= 3; }));
    EXPECT_EQ(RecordedOf(w, {WM_TIMER}).size(), ticks) << "the procedure takes timer 8's expiries";
    EXPECT_TRUE(KillTimer(w, 8));

    // A window's timers go with it.
    ASSERT_NE(SetTimer(w, 9, 10, nullptr), 0u);
    ASSERT_TRUE(DestroyWindow(w));
    EXPECT_FALSE(KillTimer(w, 9));
}

TEST_F(WindowTimers, AWaitingExpiryIsNotDoubled) {
    HWND w = MakeWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(SetTimer(w, 3, 10, nullptr), 0u);
    // Nothing takes the queue's messages meanwhile: once one expiry waits (however long a busy machine
    // takes to get there), the ones of the next eight periods become that one message, as on Windows.
    MSG m;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!PeekMessageA(&m, w, WM_TIMER, WM_TIMER, PM_NOREMOVE) && std::chrono::steady_clock::now() < end)
        g_main_context_iteration(nullptr, FALSE);
    ASSERT_EQ(m.message, UINT(WM_TIMER)) << "the timer never expired";
    end = std::chrono::steady_clock::now() + std::chrono::milliseconds(80);
    while (std::chrono::steady_clock::now() < end)
        g_main_context_iteration(nullptr, FALSE);
    // Counted straight off the queue: PeekMessage runs GLib first, and a busy machine that kept the
    // test away for a period between two peeks would let the timer post its next expiry meanwhile.
    int waiting = 0;
    while (QueueTake(&m, w, WM_TIMER, WM_TIMER, true))
        ++waiting;
    EXPECT_EQ(waiting, 1);
    KillTimer(w, 3);
}

} // namespace
