// Real input from xdotool turning into the Windows messages and their packing: buttons with their key
// states, the wheel, keys with their scan codes (keypad included), and the mouse capture.
#include <gtest/gtest.h>

#include "platform/window/KeyMapping.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <gdk/gdkkeysyms.h>

namespace {

using WindowInput = WindowTest;

// The first recorded message of a kind for a window after the mark (at client point x, y when given),
// waited for.
bool WaitForMessage(HWND w, UINT kind, size_t from, RecordedMessage* found, int x = -1, int y = -1) {
    // Each pass searches again from the mark, because pumping appends new messages to the record.
    // The first match is copied out; if none turns up, the result is false and the caller's
    // message is left as it was. A negative x, the default, accepts any point.
    return PumpUntil([&] {
        for (size_t i = from; i < Recorded().size(); ++i)
            if (Recorded()[i].window == w && Recorded()[i].message == kind &&
                (x < 0 ||
                 (GET_X_LPARAM(Recorded()[i].lParam) == x && GET_Y_LPARAM(Recorded()[i].lParam) == y))) {
                *found = Recorded()[i];
                return true;
            }
        return false;
    });
}

TEST_F(WindowInput, ButtonsCarryClientPointAndKeyStates) {
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW, 30, 30, 300, 200);
    ASSERT_NE(w, nullptr);
    // The rows run in order and build on each other: a press leaves its button and modifier down
    // for the next row to release. wParam gives the state after the event, so the right press with
    // Ctrl carries MK_RBUTTON | MK_CONTROL, and its release MK_CONTROL alone, since Ctrl is let go
    // after the button.
    struct Case {
        const char* what;
        std::vector<std::string> xdotool; // after moving to (10, 20)
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"left press", {"mousedown", "1"}, WM_LBUTTONDOWN, MK_LBUTTON},
        {"left release", {"mouseup", "1"}, WM_LBUTTONUP, 0},
        {"right press with Ctrl",
         {"keydown", "ctrl", "mousedown", "3"},
         WM_RBUTTONDOWN,
         MK_RBUTTON | MK_CONTROL},
        {"right release with Ctrl", {"mouseup", "3", "keyup", "ctrl"}, WM_RBUTTONUP, MK_CONTROL},
        {"middle press with Shift",
         {"keydown", "shift", "mousedown", "2"},
         WM_MBUTTONDOWN,
         MK_MBUTTON | MK_SHIFT},
        {"middle release with Shift", {"mouseup", "2", "keyup", "shift"}, WM_MBUTTONUP, MK_SHIFT},
        {"left held while moving",
         {"mousedown", "1", "mousemove_relative", "5", "0"},
         WM_MOUSEMOVE,
         MK_LBUTTON},
    };
    ASSERT_TRUE(PointerAt(w, 10, 20));
    for (const Case& c : cases) {
        // Puts the pointer back before the mark is taken, so each row starts from the same point
        // and the relative move ends where it is expected.
        ASSERT_TRUE(PointerAt(w, 10, 20)) << c.what;
        size_t mark = Recorded().size();
        ASSERT_TRUE(display_->Xdotool(c.xdotool)) << c.what;
        RecordedMessage m{};
        // The moving row goes 5 to the right of 10, hence 15. Waiting for that exact point skips a
        // late WM_MOUSEMOVE that still reports (10, 20).
        int expectedX = c.message == WM_MOUSEMOVE ? 15 : 10;
        ASSERT_TRUE(WaitForMessage(w, c.message, mark, &m, expectedX, 20)) << c.what;
        EXPECT_EQ(m.wParam, c.wParam) << c.what;
        EXPECT_EQ(GET_X_LPARAM(m.lParam), expectedX) << c.what;
        EXPECT_EQ(GET_Y_LPARAM(m.lParam), 20) << c.what;
    }
    // The last row leaves the left button pressed; letting it go keeps a held button from
    // outliving the test.
    display_->Xdotool({"mouseup", "1"});
}

TEST_F(WindowInput, TheWheelGivesItsDeltaAndScreenPoint) {
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW, 30, 30, 300, 200);
    ASSERT_NE(w, nullptr);
    POINT screen = ScreenPoint(w, 50, 60);
    // X11 reports the wheel as button clicks: 4 is one notch up and 5 one notch down, which become
    // +120 and -120.
    for (auto [button, delta] : {std::pair{"4", WHEEL_DELTA}, std::pair{"5", -WHEEL_DELTA}}) {
        ASSERT_TRUE(PointerAt(w, 50, 60));
        // A fresh mark for each direction, or the second round would find the first round's
        // message and read +120 where -120 is due.
        size_t mark = Recorded().size();
        ASSERT_TRUE(display_->Xdotool({"click", button}));
        RecordedMessage m{};
        ASSERT_TRUE(WaitForMessage(w, WM_MOUSEWHEEL, mark, &m)) << button;
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m.wParam), delta) << button;
        EXPECT_EQ(GET_X_LPARAM(m.lParam), screen.x) << "screen coordinates, as on Windows";
        EXPECT_EQ(GET_Y_LPARAM(m.lParam), screen.y);
    }
}

TEST_F(WindowInput, TheCaptureGetsTheMouseOutsideItsWindow) {
    // Placed away from the screen's corner so that there is room to its left and above for the
    // pointer to leave it.
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW, 300, 300, 200, 150);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PointerAt(w, 20, 20, {"mousedown", "1"}));
    RecordedMessage m{};
    ASSERT_TRUE(WaitForMessage(w, WM_LBUTTONDOWN, 0, &m));
    // SetCapture returns the window that held the capture before, and here there was none.
    EXPECT_EQ(SetCapture(w), nullptr);
    EXPECT_EQ(GetCapture(), w);
    size_t mark = Recorded().size();
    POINT origin = ScreenPoint(w, 0, 0);
    ASSERT_TRUE(PointerTo(POINT{100, 120}));
    // The expected point is the screen point less the client origin. With an origin of (300, 300),
    // for example, (100, 120) becomes (-200, -180), so both halves of lParam must be read as
    // signed: an unsigned read would turn -200 into 65336.
    ASSERT_TRUE(WaitForMessage(w, WM_MOUSEMOVE, mark, &m, 100 - origin.x, 120 - origin.y));
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 100 - origin.x) << "negative: left of the window";
    EXPECT_EQ(GET_Y_LPARAM(m.lParam), 120 - origin.y);
    mark = Recorded().size();
    ASSERT_TRUE(display_->Xdotool({"mouseup", "1"}));
    ASSERT_TRUE(WaitForMessage(w, WM_LBUTTONUP, mark, &m));
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // One message for the whole sequence: taking the capture when nobody had it sends none, giving
    // it up sends this one.
    EXPECT_EQ(RecordedOf(w, {WM_CAPTURECHANGED}).size(), 1u);
}

TEST_F(WindowInput, KeysCarryVirtualKeysAndScanCodes) {
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW, 30, 30, 300, 200);
    ASSERT_NE(w, nullptr);
    char id[32];
    // xdotool takes the window as decimal text. An X11 id is an unsigned long, at most 20 digits,
    // so the buffer has room.
    std::snprintf(id, sizeof id, "%lu", WindowX11Id(w));
    // Keys go to the window with the focus, and --sync waits until the focus has arrived; without
    // it the first key could be sent too early.
    ASSERT_TRUE(display_->Xdotool({"windowfocus", "--sync", id}));
    // Home and KP_Home share virtual key and scan code 71, and the extended flag alone tells them
    // apart. KP_7 is the same physical key as KP_Home, so it keeps scan code 71 but has the
    // virtual key of a digit.
    struct Case {
        const char* key;
        int vk;
        int scan;
        bool extended;
    } cases[] = {
        {"Home", VK_HOME, 71, true},
        {"KP_Home", VK_HOME, 71, false},
        {"Prior", VK_PRIOR, 73, true},
        {"KP_Prior", VK_PRIOR, 73, false},
        {"End", VK_END, 79, true},
        {"KP_End", VK_END, 79, false},
        {"Next", VK_NEXT, 81, true},
        {"KP_Next", VK_NEXT, 81, false},
        {"KP_7", VK_NUMPAD0 + 7, 71, false},
        {"KP_3", VK_NUMPAD0 + 3, 81, false},
        {"a", 'A', 30, false},
        {"Return", VK_RETURN, 28, false},
        {"Escape", VK_ESCAPE, 1, false},
        {"F5", VK_F1 + 4, 63, false},
    };
    // xdotool reaches the digit keys of the keypad by pressing Num Lock around them, as a user would:
    // the key's own messages are the ones of its virtual key.
    // Its release comes after xdotool put Num Lock back, so it is found by its scan code.
    auto waitFor = [&](UINT kind, int vk, int scan, size_t from, RecordedMessage* found) {
        // A nonzero vk selects by virtual key and ignores scan; a vk of 0 selects by scan code
        // instead.
        return PumpUntil([&] {
            for (size_t i = from; i < Recorded().size(); ++i)
                if (Recorded()[i].window == w && Recorded()[i].message == kind &&
                    (vk ? int(Recorded()[i].wParam) == vk
                        : ScanCodeOfKeyLParam(Recorded()[i].lParam) == scan)) {
                    *found = Recorded()[i];
                    return true;
                }
            return false;
        });
    };
    for (const Case& c : cases) {
        // Neighbouring rows share virtual keys and scan codes, so without a new mark the KP_Home
        // row would be answered by the messages of Home.
        size_t mark = Recorded().size();
        ASSERT_TRUE(display_->Xdotool({"key", c.key})) << c.key;
        RecordedMessage down{}, up{};
        ASSERT_TRUE(waitFor(WM_KEYDOWN, c.vk, 0, mark, &down)) << c.key;
        // The release is matched by scan code alone, and its virtual key is not checked: once Num
        // Lock is back, the KP_7 key may go up as Home.
        ASSERT_TRUE(waitFor(WM_KEYUP, 0, c.scan, mark, &up)) << c.key;
        EXPECT_EQ(int(down.wParam), c.vk) << c.key;
        EXPECT_EQ(ScanCodeOfKeyLParam(down.lParam), c.scan) << c.key;
        EXPECT_EQ((down.lParam & KF_EXTENDED_BIT) != 0, c.extended) << c.key;
        // The low 16 bits of lParam hold the repeat count, and a single press counts as 1.
        EXPECT_EQ(down.lParam & 0xFFFF, 1) << c.key << ": the repeat count";
        EXPECT_EQ(down.lParam & KF_UP_BIT, 0) << c.key;
        EXPECT_EQ(ScanCodeOfKeyLParam(up.lParam), c.scan) << c.key;
        EXPECT_NE(up.lParam & KF_UP_BIT, 0) << c.key;
        // This bit says that the key was down before the message, which holds for every release.
        EXPECT_NE(up.lParam & KF_REPEAT_BIT, 0) << c.key;
    }
}

// The mapping itself, for keys xdotool cannot give on every keyboard map.
TEST(KeyMapping, NavigationKeysHaveFixedScanCodesWhateverTheKeycode) {
    // X11 keycodes usually lie 8 above the scan code: z is 52 and 44, F12 is 96 and 88. The
    // separate navigation keys break that rule: Home at 110 would give 102, but 71 is expected,
    // the code of its keypad twin.
    struct Case {
        unsigned keyval;
        unsigned keycode;
        // Virtual key, scan code, extended flag. Upper and lower case z share 'Z', because a
        // virtual key names the key and not the character. The exclamation mark has no virtual key
        // here, so 0, yet it keeps scan code 2.
        WindowsKey expected;
    } cases[] = {
        {GDK_KEY_Home, 110, {VK_HOME, 71, true}},
        {GDK_KEY_KP_Home, 79, {VK_HOME, 71, false}},
        {GDK_KEY_KP_9, 81, {VK_NUMPAD0 + 9, 73, false}},
        {GDK_KEY_Page_Down, 117, {VK_NEXT, 81, true}},
        {GDK_KEY_KP_Page_Down, 89, {VK_NEXT, 81, false}},
        {GDK_KEY_Delete, 119, {VK_DELETE, 83, true}},
        {GDK_KEY_KP_Enter, 104, {VK_RETURN, 28, true}},
        {GDK_KEY_z, 52, {'Z', 44, false}},
        {GDK_KEY_Z, 52, {'Z', 44, false}},
        {GDK_KEY_F12, 96, {VK_F12, 88, false}},
        {GDK_KEY_exclam, 10, {0, 2, false}},
        {GDK_KEY_Shift_L, 50, {VK_SHIFT, 42, false}},
    };
    for (const Case& c : cases) {
        // Both values are passed in by hand, so no window, focus or keyboard map is involved.
        WindowsKey k = WindowsKeyOf(c.keyval, c.keycode);
        EXPECT_EQ(k.vk, c.expected.vk) << c.keyval;
        EXPECT_EQ(k.scan, c.expected.scan) << c.keyval;
        EXPECT_EQ(k.extended, c.expected.extended) << c.keyval;
    }
}

} // namespace
