// TFakeWindowTable: the table of windows that the display-less test backends keep (TQueueBackend for
// the program's dialogs, tests/app/ui's FakeWindowBackend for the toolkit), and the window calls that only
// read or set what the table holds: whether a handle is a window, its user data, its text, whether it
// is shown, and EndDialog (the dialog ends with that result and hides; the backend's loop sees it).
//
// Contract: header-only, core level. `Window` is the backend's record of one window, with at least
// `LONG_PTR userData`, `std::string text`, `bool visible`, and for dialogs `bool ended`, `INT_PTR result`
// and `bool IsDialog() const`. The table installs the backend for its scope (the constructor installs it,
// the destructor puts the previous one back); the backend says that a display is up. Handles are made up
// (NewHandle: 16 apart from `first`, never reused) and found by value, so a stale or made-up one is no
// window. GetWindowLongPtr and SetWindowLongPtr know GWLP_USERDATA only. One thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "platform/WinUser.h"
#include "platform/WindowBackend.h"

template <class Window> class TFakeWindowTable : public WindowBackend {
public:
    ~TFakeWindowTable() override { SetWindowBackend(previous_); }
    TFakeWindowTable(const TFakeWindowTable&) = delete;
    TFakeWindowTable& operator=(const TFakeWindowTable&) = delete;

    std::map<HWND, Window> windows;

    Window* Find(HWND window) {
        auto it = windows.find(window);
        return it == windows.end() ? nullptr : &it->second;
    }

    BOOL IsWindow(HWND window) override { return Find(window) != nullptr; }
    BOOL ShowWindow(HWND window, int command) override {
        Window* w = Find(window);
        if (!w)
            return FALSE;
        const bool was = w->visible;
        w->visible = command != SW_HIDE;
        return was;
    }
    BOOL IsWindowVisible(HWND window) override { return Find(window) && Find(window)->visible; }
    LONG_PTR GetWindowLongPtr(HWND window, int index) override {
        Window* w = Find(window);
        return w && index == GWLP_USERDATA ? w->userData : 0;
    }
    LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) override {
        Window* w = Find(window);
        if (!w || index != GWLP_USERDATA)
            return 0;
        const LONG_PTR old = w->userData;
        w->userData = value;
        return old;
    }
    int GetWindowText(HWND window, LPSTR buffer, int size) override {
        Window* w = Find(window);
        if (!w || size <= 0)
            return 0;
        const size_t n = std::min(w->text.size(), size_t(size - 1));
        w->text.copy(buffer, n);
        buffer[n] = '\0';
        return int(n);
    }
    BOOL EndDialog(HWND dialog, INT_PTR result) override {
        Window* w = Find(dialog);
        if (!w || !w->IsDialog())
            return FALSE;
        w->ended = true;
        w->result = result;
        w->visible = false;
        return TRUE;
    }
    int GetWindowTextLength(HWND window) override {
        return Find(window) ? int(Find(window)->text.size()) : 0;
    }

protected:
    explicit TFakeWindowTable(uintptr_t first) : previous_(SetWindowBackend(this)), next_(first) {}

    HWND NewHandle() { return reinterpret_cast<HWND>(next_ += 16); }

private:
    WindowBackend* previous_;
    uintptr_t next_;
};
