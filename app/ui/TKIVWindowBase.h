// TKIVWindowBase: a top-level window of the toolkit's one window class, "TKIVWindowBase", painted
// through a memory bitmap and copied to the screen in one piece.
//
// Contract:
// - RegisterClass registers the class once per process (later calls do nothing until UnregisterClass)
//   and keeps the instance for the windows and dialogs of the toolkit; a failure shows a message box
//   captioned "RegisterClassEx" with the last error's text. UnregisterClass undoes it.
// - WindowProc is the class's window procedure and the dialog procedure of every TKIVModalDialog; it
//   routes each message to the object bound to the window (TKIVWndProc.h).
// - Create makes the window of the class with this object as its creation parameter, unless the object
//   is bound already; the object is bound during CreateWindowExA (at WM_CREATE). A failure shows a
//   message box captioned "CreateWindowEx" with the last error's text. Without a display (the headless
//   window backend) creation fails like that and the object stays unbound.
// - WndProc hands mouse messages to OnMouse (client position and mouse flags, KIVMouseFlags.def), WM_PAINT
//   to OnPaint between BeginPaint and EndPaint with the client size, WM_COMMAND to OnCommand (id,
//   notification code, lParam); then every message, handled or not, to DefWindowProcA, whose result
//   it returns.
// - OnPaint draws PaintBackground and then PaintObjects into a memory bitmap of the client size at
//   (0, 0) and copies it to the window with one BitBlt, so a repaint never flickers.
// - OnCommand ends a dialog-bound object with IDOK or IDCANCEL; Invalidate asks for a repaint of the
//   whole client area without erasing. The other operations are hooks, empty here.
#pragma once

#include "app/ui/TKIVWndProc.h"

class TKIVWindowBase : public TKIVWndProc {
public:
    static constexpr const char* ClassName = "TKIVWindowBase";

    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual void Create(DWORD exStyle, const char* title, DWORD style, int x, int y, int width, int height,
                        HWND parent, HMENU menu);
    virtual void EndModal(INT_PTR result);
    virtual void OnPaint(HDC dc, int width, int height);
    virtual void PaintObjects(HDC dc, int x, int y, int width, int height) {}
    virtual void PaintBackground(HDC dc, int x, int y, int width, int height) {}
    virtual void OnMouse(int x, int y, int flags) {}
    virtual void OnCommand(int id, int notification, LPARAM lParam);
    virtual void Invalidate();
    virtual void OnResize(int width, int height) {}

    static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void RegisterClass(HINSTANCE instance, int iconId, int smallIconId);
    static void UnregisterClass();
    static bool IsClassRegistered();
    // The instance given to RegisterClass (null before or after).
    static HINSTANCE Instance();

    // The mouse flags of a message, or false when it is not a mouse message.
    static bool MouseFlags(UINT message, WPARAM wParam, int* flags);
};
