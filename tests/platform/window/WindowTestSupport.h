// The platform window tests' helpers: a window class whose procedure records every message, on the
// display of the window tests (tests/support/WindowTestDisplay.h: Xvfb with the GTK backend, PumpUntil).
//
// Contract:
// - WindowTest (a fixture) needs the display, registers the class "RecordingWindow" (procedure
//   RecordingProc: every message is appended to Recorded(), then handled by the hook the test set, else
//   DefWindowProcA), and at the end destroys the windows it made, empties the queue and unregisters the
//   class, so the process state is as before.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/WinError.h"
#include "platform/WinUser.h"
#include "platform/window/GtkWindowBackend.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowTestDisplay.h"

struct RecordedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<RecordedMessage>& Recorded() {
    static std::vector<RecordedMessage> recorded;
    return recorded;
}

// What a test adds to the recording procedure: return true with *result set to handle the message.
using MessageHook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Recorded().push_back({window, message, wParam, lParam});
    LRESULT result = 0;
    if (Hook() && Hook()(window, message, wParam, lParam, &result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

// The messages recorded for one window, of the kinds given (all kinds when empty).
inline std::vector<RecordedMessage> RecordedOf(HWND window, std::vector<UINT> kinds = {}) {
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& m : Recorded())
        if (m.window == window &&
            (kinds.empty() || std::find(kinds.begin(), kinds.end(), m.message) != kinds.end()))
            out.push_back(m);
    return out;
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        display_ = TestDisplay();
        ASSERT_NE(display_, nullptr) << TestDisplayError();
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "RecordingWindow";
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        ASSERT_NE(RegisterClassExA(&wc), 0);
        Recorded().clear();
        Hook() = nullptr;
    }

    void TearDown() override {
        for (HWND w : made_)
            DestroyWindow(w);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        Hook() = nullptr;
        UnregisterClassA("RecordingWindow", nullptr);
    }

    // A shown top-level window of the recording class, mapped on the display.
    HWND MakeWindow(DWORD style = WS_OVERLAPPEDWINDOW, int x = 50, int y = 50, int width = 320,
                    int height = 240, LPVOID param = nullptr) {
        HWND w = CreateWindowExA(0, "RecordingWindow", "Test window", style, x, y, width, height, nullptr,
                                 nullptr, nullptr, param);
        if (!w)
            return nullptr;
        made_.push_back(w);
        ShowWindow(w, SW_SHOW);
        PumpUntil([w] { return WindowShowsItsPaint(w); });
        return w;
    }

    // A point of the window's client area in screen coordinates.
    POINT ScreenPoint(HWND window, int x, int y) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        return p;
    }

    // Moves the pointer to screen point p and waits until the server has it there.
    bool PointerTo(POINT p) { return ::PointerTo(*display_, p); }

    // Moves the pointer to client point (x, y) of the window, then runs the further xdotool commands.
    bool PointerAt(HWND window, int x, int y, std::vector<std::string> then = {}) {
        if (!PointerTo(ScreenPoint(window, x, y)))
            return false;
        return then.empty() || display_->Xdotool(then);
    }

    // A screenshot of the window's X window, decoded.
    bool Screenshot(HWND window, MagickPixels* pixels) {
        return CaptureWindow(*display_, window, folder_.File("shot.png"), pixels);
    }

    XvfbDisplay* display_ = nullptr;
    TempFolder folder_;
    std::vector<HWND> made_;
};
