// The display of the window tests: one Xvfb per test process with the GTK window backend on it, the
// message pump that waits for a condition, the pointer moved with xdotool, and screenshots of windows.
// For the window test binaries only: they link orvex_platform_window.
//
// Contract:
// - TestDisplay() starts Xvfb (tests/support/XvfbDisplay.h) and installs the GTK backend on the first
//   call; null (with the reason in TestDisplayError()) when either fails. The display lives until the
//   process ends.
// - PumpUntil dispatches messages until `done` answers true or `milliseconds` passed (false then); it
//   waits in small steps for the X server and never sleeps for a fixed time otherwise. The default of
//   20 s leaves room for a loaded machine: a wait that succeeds ends as soon as its condition holds.
// - PointerTo moves the pointer to a screen point and waits until the server has it there (a move to
//   where it already is returns at once).
// - CaptureWindow flushes the display and decodes a screenshot of the window's X window
//   (`import -window`) taken into `file`.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/WinUser.h"
#include "platform/window/GtkWindowBackend.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/XvfbDisplay.h"

inline std::string& TestDisplayError() {
    static std::string error;
    return error;
}

inline XvfbDisplay* TestDisplay() {
    // Kept for the whole process (GTK keeps its connection) and stopped when the process ends.
    static XvfbDisplay display;
    static bool up = [] {
        if (!display.Start()) {
            TestDisplayError() = display.Error();
            return false;
        }
        if (!InstallGtkWindowBackend()) {
            TestDisplayError() = "GTK could not open " + display.Display();
            return false;
        }
        return true;
    }();
    return up ? &display : nullptr;
}

inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 20000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline bool PointerTo(const XvfbDisplay& display, POINT p) {
    if (!display.Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y)}))
        return false;
    return PumpUntil([p] {
        POINT now{-1, -1};
        return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
    });
}

inline bool CaptureWindow(const XvfbDisplay& display, HWND window, const std::string& file,
                          MagickPixels* pixels) {
    FlushDisplay();
    return display.Capture(WindowX11Id(window), file) && MagickRgba(file, pixels);
}
