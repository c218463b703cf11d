#include "app/ui/TKIVWndProc.h"

TKIVWndProc::~TKIVWndProc() {
    DestroyWindow();
}

LRESULT TKIVWndProc::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void TKIVWndProc::Bind(HWND window, bool dialog) {
    if (dialog)
        isDialog_ = true;
    if (window_)
        return;
    window_ = window;
    OnAttach();
}

void TKIVWndProc::DestroyWindow() {
    HWND window = window_;
    if (!window)
        return;
    ::DestroyWindow(window);
    // Already gone with its WM_NCDESTROY; a window that refused to go no longer reaches this object.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    window_ = nullptr;
}
