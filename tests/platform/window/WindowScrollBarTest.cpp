// The scroll bars of WS_HSCROLL/WS_VSCROLL windows: SetScrollInfo/GetScrollInfo and the WM_VSCROLL
// messages of a click on a bar.
#include <gtest/gtest.h>

#include "tests/platform/window/WindowTestSupport.h"

namespace {

using WindowScrollBars = WindowTest;

// The mask says which fields count; the others are ignored, so their zeros change nothing. Passed
// to GetScrollInfo, the mask names the fields to fill in.
SCROLLINFO Info(UINT mask, int min = 0, int max = 0, UINT page = 0, int pos = 0) {
    return SCROLLINFO{sizeof(SCROLLINFO), mask, min, max, page, pos, 0};
}

TEST_F(WindowScrollBars, InfoIsKeptAndThePositionClamped) {
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 20, 20, 300, 200);
    ASSERT_NE(w, nullptr);
    SCROLLINFO set = Info(SIF_ALL, 0, 99, 10, 20);
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &set, TRUE), 20);
    SCROLLINFO got = Info(SIF_ALL);
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
    EXPECT_EQ(got.nMin, 0);
    EXPECT_EQ(got.nMax, 99);
    EXPECT_EQ(got.nPage, 10u);
    EXPECT_EQ(got.nPos, 20);
    // Only the position is set; range and page stay as they were. The last position is 99 - 10 + 1
    // = 90, so 95 is brought back to 90, and the return value is the position after that.
    SCROLLINFO far = Info(SIF_POS, 0, 0, 0, 95);
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &far, TRUE), 90) << "the last position shows the last page";
    SCROLLINFO bad = Info(SIF_POS);
    bad.cbSize = 4;
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &bad, TRUE), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(WindowScrollBars, ABarWithNothingToScrollIsDisabledOrHidden) {
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VSCROLL, 20, 20, 300, 200);
    ASSERT_NE(w, nullptr);
    RECT before;
    GetClientRect(w, &before);
    // A page of 500 is larger than the range 0..0, so there is nothing to scroll.
    // SIF_DISABLENOSCROLL keeps the bar in place; the same values without it, further down, hide
    // the bar.
    SCROLLINFO none = Info(SIF_ALL | SIF_DISABLENOSCROLL, 0, 0, 500, 0);
    SetScrollInfo(w, SB_VERT, &none, TRUE);
    // The condition is never met, so this pumps for its full time and gives an unwanted resize the
    // chance to show up.
    PumpUntil([] { return false; }, 50);
    RECT kept;
    GetClientRect(w, &kept);
    EXPECT_EQ(kept.right, before.right) << "disabled, still there";

    SCROLLINFO hidden = Info(SIF_ALL, 0, 0, 500, 0);
    // Counted before the change, so that the WM_SIZE messages of the window's creation cannot end
    // the wait.
    size_t sizes = RecordedOf(w, {WM_SIZE}).size();
    SetScrollInfo(w, SB_VERT, &hidden, TRUE);
    ASSERT_TRUE(PumpUntil([&] { return RecordedOf(w, {WM_SIZE}).size() > sizes; }));
    RECT grown;
    GetClientRect(w, &grown);
    EXPECT_GT(grown.right, before.right) << "the client area takes the hidden bar's place";
    EXPECT_EQ(LOWORD(RecordedOf(w, {WM_SIZE}).back().lParam), grown.right);
}

TEST_F(WindowScrollBars, AClickOnTheBarPostsWMVScroll) {
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VSCROLL, 20, 20, 300, 200);
    ASSERT_NE(w, nullptr);
    SCROLLINFO set = Info(SIF_ALL, 0, 99, 10, 0);
    SetScrollInfo(w, SB_VERT, &set, TRUE);
    PumpUntil([w] { return WindowShowsItsPaint(w); });
    RECT client;
    GetClientRect(w, &client);
    // Low in the trough of the bar right of the client area.
    ASSERT_TRUE(PointerAt(w, client.right + 4, client.bottom - 20, {"click", "1"}));
    ASSERT_TRUE(PumpUntil([w] { return !RecordedOf(w, {WM_VSCROLL}).empty(); }));
    RecordedMessage m = RecordedOf(w, {WM_VSCROLL}).front();
    int code = LOWORD(m.wParam);
    // Whether a plain click on the trough moves the thumb there or goes on by a page is a GTK
    // setting, so both codes are right.
    EXPECT_TRUE(code == SB_THUMBTRACK || code == SB_PAGEDOWN) << code;
    if (code == SB_THUMBTRACK) {
        // The high word carries the position only for the thumb codes. The click is 20 above the
        // bottom of a bar about 200 high, far beyond the middle of the range.
        EXPECT_GT(HIWORD(m.wParam), 50) << "the thumb goes where the bar was clicked";
    }
    EXPECT_EQ(m.lParam, 0) << "the window's own bar";
    SCROLLINFO got = Info(SIF_POS);
    GetScrollInfo(w, SB_VERT, &got);
    EXPECT_EQ(got.nPos, 0) << "the program moves the thumb, not the bar";
}

} // namespace
