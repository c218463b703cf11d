// TKIVWndProc: an object bound to one window or dialog handle, which gets that window's messages.
//
// Contract:
// - The one window procedure of the toolkit (TKIVWindowBase::WindowProc, also the dialog procedure of
//   every dialog) keeps the object in the window's user data (GWLP_USERDATA) and binds it: on
//   WM_CREATE (the object given to CreateWindowExA) or WM_INITDIALOG (the dialog's parameter), and on
//   the first message that finds it there. OnAttach runs once per binding, when the handle is taken.
// - WndProc then receives every message of the window. The base answers with DefWindowProcA.
// - The binding ends with DestroyWindow (which destroys the window first, so its WM_DESTROY still
//   reaches the object) or when the window is gone otherwise (closed by the user, a modal dialog that
//   ended): after WM_NCDESTROY the object holds no handle and may be bound again (a dialog shown a second
//   time). The destructor destroys a window that is still bound.
// - One thread, the window thread. The object must outlive its window or destroy it first.
#pragma once

#include "platform/WinUser.h"

class TKIVWndProc {
public:
    TKIVWndProc() = default;
    virtual ~TKIVWndProc();
    TKIVWndProc(const TKIVWndProc&) = delete;
    TKIVWndProc& operator=(const TKIVWndProc&) = delete;

    virtual LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnAttach() {}

    // Destroys the bound window, clears the object stored in it and unbinds; nothing when unbound.
    void DestroyWindow();

    HWND Handle() const { return window_; }
    bool IsDialog() const { return isDialog_; }

protected:
    // Takes the handle when unbound (then OnAttach); a dialog binding also marks the object a dialog.
    void Bind(HWND window, bool dialog);
    // The window is gone: forget the handle.
    void Unbind() { window_ = nullptr; }

private:
    friend class TKIVWindowBase; // its WindowProc binds

    bool isDialog_ = false;
    HWND window_ = nullptr;
};
