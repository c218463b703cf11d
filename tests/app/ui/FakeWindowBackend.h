// FakeWindowBackend: a window backend without a display for the toolkit's tests. It keeps a table of
// windows with their procedure, user data, size, screen position and visibility, delivers the
// messages of creation and destruction in the Windows order, runs a modal dialog by a script of the
// test's own, paints into a memory bitmap per window, and records what the toolkit asks of it (posted
// messages, timers, invalidations, shown windows, the default procedure's calls).
//
// Contract: installed for one scope, its windows in the table of tests/support/TFakeWindowTable.h.
// Windows left at the end are dropped without messages: their objects may be gone, and a test that
// leaves one fails on it (EXPECT_TRUE(backend.windows.empty())). One thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/WinUser.h"
#include "tests/support/TFakeWindowTable.h"

struct FakeWindow {
    WNDPROC proc = nullptr;   // a window of a class
    DLGPROC dialog = nullptr; // a dialog
    LONG_PTR userData = 0;
    HWND parent = nullptr;
    std::string text;
    RECT rect{}; // screen position and size
    bool visible = false;
    bool ended = false; // EndDialog was called
    INT_PTR result = 0;
    int invalidated = 0;
    HDC surface = nullptr; // what painting reaches: a memory bitmap of the client size
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    void* bits = nullptr;
    bool IsDialog() const { return dialog != nullptr; }
};

class FakeWindowBackend : public TFakeWindowTable<FakeWindow> {
public:
    using Window = FakeWindow;
    struct Timer {
        HWND window;
        UINT_PTR id;
        UINT milliseconds;
    };

    FakeWindowBackend() : TFakeWindowTable(0x10000) {}
    ~FakeWindowBackend() override {
        for (auto& [handle, w] : windows)
            FreeSurface(w);
    }

    const char* Name() const override { return "fake"; }

    // What to answer for WindowFromPoint (null: the window under the point by the table).
    HWND pointed = nullptr;
    bool pointedSet = false;
    // What a modal dialog does once WM_INITDIALOG has been handled (the user's clicks).
    std::function<void(HWND dialog)> dialogScript;

    std::vector<MSG> posted;
    std::vector<Timer> timers;      // the armed ones
    std::vector<Timer> armed;       // every SetTimer, in order
    std::vector<UINT> defaultCalls; // messages that reached DefWindowProc

    // Red, green, blue of a pixel of what the window's painting drew.
    COLORREF Pixel(HWND window, int x, int y) {
        Window* w = Find(window);
        const uint8_t* p = static_cast<const uint8_t*>(w->bits) + (size_t(y) * Width(*w) + size_t(x)) * 4;
        return RGB(p[2], p[1], p[0]);
    }

    HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                        int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                        LPVOID param) override {
        const WNDCLASSEXA* windowClass = FindWindowClass(className);
        if (!windowClass)
            return nullptr;
        HWND window = NewHandle();
        Window& w = windows[window];
        w.proc = windowClass->lpfnWndProc;
        w.parent = parent;
        w.text = windowName ? windowName : "";
        w.rect = {x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                  (x == CW_USEDEFAULT ? 0 : x) + (width == CW_USEDEFAULT ? 400 : width),
                  (y == CW_USEDEFAULT ? 0 : y) + (height == CW_USEDEFAULT ? 300 : height)};
        CREATESTRUCTA create{param, instance, menu,        parent,     height,    width,
                             y,     x,        LONG(style), windowName, className, exStyle};
        Deliver(window, WM_NCCREATE, 0, LPARAM(&create));
        if (Deliver(window, WM_CREATE, 0, LPARAM(&create)) == -1) {
            DestroyWindow(window);
            return nullptr;
        }
        return window;
    }
    BOOL DestroyWindow(HWND window) override {
        if (!Find(window))
            return FALSE;
        Deliver(window, WM_DESTROY, 0, 0);
        Deliver(window, WM_NCDESTROY, 0, 0);
        FreeSurface(windows[window]);
        windows.erase(window);
        return TRUE;
    }
    LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM) override {
        defaultCalls.push_back(message);
        return 0;
    }
    BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) override {
        Window* w = Find(window);
        if (!w)
            return FALSE;
        if (!(flags & SWP_NOMOVE)) {
            w->rect.right += x - w->rect.left;
            w->rect.bottom += y - w->rect.top;
            w->rect.left = x;
            w->rect.top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            w->rect.right = w->rect.left + width;
            w->rect.bottom = w->rect.top + height;
        }
        return TRUE;
    }
    BOOL GetClientRect(HWND window, RECT* rect) override {
        Window* w = Find(window);
        if (!w)
            return FALSE;
        *rect = {0, 0, Width(*w), Height(*w)};
        return TRUE;
    }
    BOOL ClientToScreen(HWND window, POINT* point) override {
        Window* w = Find(window);
        if (!w)
            return FALSE;
        point->x += w->rect.left;
        point->y += w->rect.top;
        return TRUE;
    }
    HWND WindowFromPoint(POINT point) override {
        if (pointedSet)
            return pointed;
        for (auto& [handle, w] : windows)
            if (point.x >= w.rect.left && point.x < w.rect.right && point.y >= w.rect.top &&
                point.y < w.rect.bottom)
                return handle;
        return nullptr;
    }
    BOOL InvalidateRect(HWND window, const RECT*, BOOL) override {
        Window* w = Find(window);
        if (!w)
            return FALSE;
        ++w->invalidated;
        return TRUE;
    }
    BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        posted.push_back({window, message, wParam, lParam, 0, {0, 0}});
        return TRUE;
    }
    LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        return Find(window) ? Deliver(window, message, wParam, lParam) : 0;
    }
    UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC) override {
        if (!Find(window))
            return 0;
        KillTimer(window, id);
        timers.push_back({window, id, milliseconds});
        armed.push_back({window, id, milliseconds});
        return id;
    }
    BOOL KillTimer(HWND window, UINT_PTR id) override {
        for (auto it = timers.begin(); it != timers.end(); ++it) {
            if (it->window == window && it->id == id) {
                timers.erase(it);
                return TRUE;
            }
        }
        return FALSE;
    }
    HDC BeginPaint(HWND window, PAINTSTRUCT* paint) override {
        Window* w = Find(window);
        if (!w)
            return nullptr;
        if (!w->surface) {
            w->surface = CreateCompatibleDC(nullptr);
            BITMAPINFO info{};
            info.bmiHeader = {sizeof(BITMAPINFOHEADER), Width(*w), -Height(*w), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            w->bitmap = CreateDIBSection(w->surface, &info, DIB_RGB_COLORS, &w->bits, nullptr, 0);
            w->oldBitmap = SelectObject(w->surface, w->bitmap);
        }
        *paint = {};
        paint->hdc = w->surface;
        paint->rcPaint = {0, 0, Width(*w), Height(*w)};
        return w->surface;
    }
    BOOL EndPaint(HWND window, const PAINTSTRUCT*) override { return Find(window) != nullptr; }
    HDC GetWindowDC(HWND window) override { return Find(window) ? CreateCompatibleDC(nullptr) : nullptr; }
    bool ReleaseWindowDC(HWND, HDC dc) override { return DeleteDC(dc); }

    INT_PTR DialogBoxParam(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param) override {
        HWND dialog = CreateDialogParam(templateId, owner, procedure, param);
        if (!dialog)
            return -1;
        if (dialogScript)
            dialogScript(dialog);
        Window* w = Find(dialog);
        INT_PTR result = w && w->ended ? w->result : -2; // -2: the script left it open
        DestroyWindow(dialog);
        return result;
    }
    HWND CreateDialogParam(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param) override {
        HWND dialog = NewHandle();
        Window& w = windows[dialog];
        w.dialog = procedure;
        w.parent = owner;
        w.rect = {100, 100, 300, 200};
        w.text = "dialog " + std::to_string(templateId);
        Deliver(dialog, WM_INITDIALOG, 0, param);
        w.visible = true;
        return dialog;
    }

private:
    static void FreeSurface(Window& w) {
        if (!w.surface)
            return;
        SelectObject(w.surface, w.oldBitmap);
        DeleteObject(w.bitmap);
        DeleteDC(w.surface);
        w.surface = nullptr;
    }
    static int Width(const Window& w) { return w.rect.right - w.rect.left; }
    static int Height(const Window& w) { return w.rect.bottom - w.rect.top; }
    LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        Window* w = Find(window);
        if (!w)
            return 0;
        if (w->dialog)
            return w->dialog(window, message, wParam, lParam);
        return w->proc(window, message, wParam, lParam);
    }
};
