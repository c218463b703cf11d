// A window's life under the test's own display, and every window call failing cleanly without one.
#include <gtest/gtest.h>

#include "platform/WindowBackend.h"
#include "platform/window/GtkWindowParts.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedState.h"

namespace {

// Run apart from the display tests (ctest runs every test in a process of its own): once GTK has
// opened a display, a process cannot be without one again.
TEST(WindowWithoutDisplay, InstallingFailsQuietlyAndWindowCallsFail) {
    if (std::string(CurrentWindowBackend().Name()) != "headless")
        GTEST_SKIP() << "GTK already runs in this process";
    // GDK can find a display through either variable, so both have to be out of the way before the
    // backend is tried.
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(InstallGtkWindowBackend());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no display is no error worth a word";
    EXPECT_STREQ(CurrentWindowBackend().Name(), "headless");

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "HeadlessWindow";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    // Cleared first, so the code read after the failed creation can only have been set by that
    // call and is not left over from an earlier one.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateWindowExA(0, "HeadlessWindow", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1), nullptr, nullptr, 0), -1);
    MSG m;
    // GetMessageA waits while the queue is empty. The quit message posted first lets it return at
    // once, with the FALSE that ends a message loop.
    PostQuitMessage(0);
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    // With no display to show a box on, the text goes to stderr as "caption: text" and the answer
    // is IDOK, so a caller goes on as if the user had confirmed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "text", "Caption", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: text\n");
    UnregisterClassA("HeadlessWindow", nullptr);
}

using WindowLife = WindowTest;

// Keeps the order but drops the window, so messages of several windows have to be separated with
// RecordedOf before they come here.
std::vector<UINT> Kinds(const std::vector<RecordedMessage>& messages) {
    std::vector<UINT> kinds;
    for (const RecordedMessage& m : messages)
        kinds.push_back(m.message);
    return kinds;
}

TEST_F(WindowLife, MessagesComeInTheWindowsOrder) {
    int param = 42;
    LPVOID seen = nullptr;
    // The hook only looks: returning false lets RecordingProc pass each message on to
    // DefWindowProcA, so the window lives exactly as it would without a hook.
    Hook() = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        if (message == WM_CREATE)
            seen = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
        return false;
    };
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW, 40, 40, 300, 200, &param);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(seen, &param);
    ASSERT_TRUE(WindowShowsItsPaint(w));

    // Closing it as the user does: the toolkit's close request.
    gtk_window_close(OwnerGtkWindow(w));
    ASSERT_TRUE(PumpUntil([w] { return !IsWindow(w); }));

    std::vector<UINT> life;
    // Keeps the eight kinds that mark a life and folds neighbouring repeats into one: SIZE,
    // SHOWWINDOW, PAINT, PAINT, CLOSE becomes SIZE, SHOWWINDOW, PAINT, CLOSE. How often a window
    // is painted may vary, but a kind coming back after another one still breaks the comparison.
    for (UINT kind : Kinds(RecordedOf(w)))
        if (kind == WM_NCCREATE || kind == WM_CREATE || kind == WM_SIZE || kind == WM_SHOWWINDOW ||
            kind == WM_PAINT || kind == WM_CLOSE || kind == WM_DESTROY || kind == WM_NCDESTROY)
            if (life.empty() || life.back() != kind)
                life.push_back(kind);
    EXPECT_EQ(life, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_SHOWWINDOW, WM_PAINT, WM_CLOSE,
                                       WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(Recorded().back().message, WM_NCDESTROY) << "nothing reaches a destroyed window";

    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(DestroyWindow(w)) << "a second destroy does nothing";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowLife, StaleAndMadeUpHandlesFailAndTouchNothing) {
    HWND w = MakeWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(DestroyWindow(w));
    // A handle that was never given out, next to one that was valid until just now: both have to
    // be refused in the same way.
    HWND madeUp = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(w) + 4);
    for (HWND bad : {w, madeUp}) {
        RECT r;
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(GetClientRect(bad, &r));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(PostMessageA(bad, WM_USER, 0, 0));
        EXPECT_EQ(SendMessageA(bad, WM_USER, 0, 0), 0);
        EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0u);
        EXPECT_EQ(GetDC(bad), nullptr);
        // The error was not cleared again after GetClientRect, so this also holds that none of the
        // calls in between left a different code behind.
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    }
}

TEST_F(WindowLife, CreationRefusedByTheProcedureFails) {
    // A WM_CREATE answered with -1 refuses the window. WM_NCCREATE before it still goes to
    // DefWindowProcA, so creation gets as far as this step.
    Hook() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_CREATE)
            return false;
        *result = -1;
        return true;
    };
    HWND w = CreateWindowExA(0, "RecordingWindow", "refused", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                             nullptr, nullptr, nullptr);
    EXPECT_EQ(w, nullptr);
    ASSERT_FALSE(Recorded().empty());
    // The caller never got a handle, so it is taken from the first message recorded during
    // creation.
    HWND made = Recorded().front().window;
    EXPECT_FALSE(IsWindow(made));
    // Even a refused window ends with WM_NCDESTROY, where a procedure can release what it set up
    // in WM_NCCREATE.
    EXPECT_EQ(Recorded().back().message, WM_NCDESTROY);
}

TEST_F(WindowLife, AProcedureThrowingInCreationLeavesNoWindow) {
    // RecordingProc records the message before it calls the hook, so the WM_CREATE that throws is
    // in the record too. The exception has to come out of CreateWindowExA itself, as the program's
    // own call is there to catch it.
    Hook() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT*) -> bool {
        if (message == WM_CREATE)
            throw std::runtime_error("no memory for the view");
        return false;
    };
    EXPECT_THROW(CreateWindowExA(0, "RecordingWindow", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr),
                 std::runtime_error);
    ASSERT_FALSE(Recorded().empty());
    EXPECT_FALSE(IsWindow(Recorded().front().window));
    EXPECT_EQ(Recorded().back().message, WM_NCDESTROY);
    // The process-state check after the test sees no window left either.
}

// The tooltip's kind of window: a popup of the owner, shown without activating, sized and placed by the
// program, on top of its owner.
TEST_F(WindowLife, PopupsShowWithoutActivatingAboveTheirOwner) {
    HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW, 40, 40, 300, 200);
    ASSERT_NE(owner, nullptr);
    // Set only once the owner has been painted. The GetParent test leaves any later paint of the
    // owner to DefWindowProcA, so just the popup turns yellow.
    Hook() = [](HWND w, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_PAINT || GetParent(w) == nullptr)
            return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT r;
        GetClientRect(w, &r);
        HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 200));
        FillRect(dc, &r, yellow);
        DeleteObject(yellow);
        EndPaint(w, &ps);
        *result = 0;
        return true;
    };
    HWND tip = CreateWindowExA(0, "RecordingWindow", "TOOLTIP", WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(tip, nullptr);
    // Not made by MakeWindow, so it is listed here by hand for TearDown to destroy should the test
    // stop early. Destroying it twice does no harm.
    made_.push_back(tip);
    EXPECT_EQ(GetParent(tip), owner);
    // A popup is placed in screen coordinates, so this one covers 100..159 x 90..113. SWP_NOZORDER
    // makes the nullptr second argument count for nothing.
    ASSERT_TRUE(SetWindowPos(tip, nullptr, 100, 90, 60, 24, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW));
    RECT client;
    ASSERT_TRUE(GetClientRect(tip, &client));
    EXPECT_EQ(client.right, 60) << "the size at once, as SetWindowPos gives it";
    EXPECT_EQ(client.bottom, 24);
    // ShowWindow returns whether the window was visible before, so FALSE is the right answer for a
    // first showing.
    EXPECT_FALSE(ShowWindow(tip, SW_SHOWNOACTIVATE));
    ASSERT_TRUE(PumpUntil([tip] { return WindowShowsItsPaint(tip); }));
    // The owner's client area covers 40..339 x 40..239. Point (110, 100) lies in both windows and
    // so tests the stacking, while (60, 60) lies in the owner alone.
    EXPECT_EQ(WindowFromPoint(POINT{110, 100}), tip) << "above the owner";
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), owner);
    MagickPixels shot;
    ASSERT_TRUE(Screenshot(tip, &shot));
    EXPECT_EQ(shot.width, 60);
    EXPECT_EQ(shot.height, 24);
    EXPECT_EQ(shot.At(30, 12)[0], 255);
    EXPECT_EQ(shot.At(30, 12)[2], 200);
    ASSERT_TRUE(DestroyWindow(owner));
    EXPECT_FALSE(IsWindow(tip)) << "owned windows go with their owner";
}

TEST_F(WindowLife, UserDataTextAndClientGeometry) {
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW, 60, 70, 300, 200);
    ASSERT_NE(w, nullptr);
    // The return value is the previous one, which is 0 in a new window and here no sign of
    // failure.
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 1234);
    ASSERT_TRUE(SetWindowTextA(w, "Orvex \x80 2"));
    char text[32];
    // Lengths count bytes without the terminator: 5 letters, a space, the byte 0x80, a space and a
    // digit make 9. The byte outside ASCII has to come back unchanged.
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 9);
    EXPECT_STREQ(text, "Orvex \x80 2");
    EXPECT_EQ(GetWindowTextLengthA(w), 9);
    // The size given includes the terminator, so a buffer of 4 takes 3 characters.
    EXPECT_EQ(GetWindowTextA(w, text, 4), 3);
    EXPECT_STREQ(text, "Orv");

    RECT client;
    ASSERT_TRUE(GetClientRect(w, &client));
    // The size and position asked for at creation are those of the client area itself, with
    // nothing taken off for a frame.
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    POINT p{0, 0};
    ASSERT_TRUE(ClientToScreen(w, &p));
    EXPECT_EQ(p.x, 60);
    EXPECT_EQ(p.y, 70);
    EXPECT_EQ(WindowFromPoint(POINT{100, 100}), w);
    EXPECT_EQ(WindowFromPoint(POINT{1000, 900}), nullptr);
    ASSERT_TRUE(ScreenToClient(w, &p));
    EXPECT_EQ(p.x, 0);
}

TEST_F(WindowLife, WindowProcedureExceptionsInToolkitCallbacksReachTheHandler) {
    // Static, so that the lambdas can reach it without a capture. It outlives the test, hence the
    // clearing before use when the tests are repeated in one process.
    static std::string caught;
    caught.clear();
    // An exception must not unwind through GTK's C frames, so one thrown in a toolkit callback is
    // handed to this handler. Rethrowing it is the way to get at its text.
    ScopedWindowExceptionHandler keep([](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            caught = ex.what();
        }
    });
    Hook() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT*) -> bool {
        if (message == WM_CLOSE)
            throw std::runtime_error("close failed");
        return false;
    };
    HWND w = MakeWindow();
    ASSERT_NE(w, nullptr);
    gtk_window_close(OwnerGtkWindow(w));
    EXPECT_TRUE(PumpUntil([] { return !caught.empty(); }));
    EXPECT_EQ(caught, "close failed");
    EXPECT_TRUE(IsWindow(w)) << "the window stays: its procedure did not get to close it";
    // TearDown destroys the windows before it resets the hook, so without this line the
    // destruction would still run through the throwing one.
    Hook() = nullptr;
}

} // namespace
