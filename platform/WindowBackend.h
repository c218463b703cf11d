// WindowBackend: who carries out the window calls of platform/WinUser.h (windows, messages, timers,
// painting, dialogs, menus on screen, file dialogs, message boxes).
//
// Contract:
// - The window calls forward to the installed backend; this base class is the headless backend: each
//   operation fails the Windows way at once (see platform/WinUser.h) and never waits. The GTK backend
//   (platform/window) derives from it and is installed by InstallGtkWindowBackend; nothing else needs
//   to know which backend runs.
// - The operations take the arguments of the Windows calls they stand for, already checked for null
//   pointers that the call requires (a call given a null MSG*, RECT*, ... fails before it gets here,
//   with ERROR_INVALID_PARAMETER).
// - SetWindowBackend returns the previous backend; nullptr restores the headless one. The backend is
//   not owned: it lives for the rest of the process once installed (a GTK display cannot be closed
//   again), so a test that installs one leaves it installed (a settled piece of the process state).
// - One thread: the backend is installed before the first window call and is called from the thread
//   that runs the windows.
#pragma once

#include <string>

#include "platform/CommDlg.h"
#include "platform/PrintDialogSettings.h"
#include "platform/WinUser.h"

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // "headless", "gtk": for the process-state list.
    virtual const char* Name() const { return "headless"; }
    // The screen of the display: its size in pixels and millimetres and the resolution text is measured
    // at (LOGPIXELSX/Y); false without a display (the screen device is then the headless one).
    struct ScreenSize {
        int width = 0, height = 0;
        int widthMm = 0, heightMm = 0;
        int dpi = 0;
    };
    virtual bool Screen(ScreenSize* size) const { return false; }
    // The state that the process-state list shows (core/ProcessState.h): live windows, queued messages
    // of the calling thread, timers. The headless backend has none.
    virtual std::string ShowState() const { return "windows 0, queued messages 0, timers 0"; }

    // Windows.
    virtual HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                LPVOID param);
    virtual BOOL DestroyWindow(HWND window);
    virtual BOOL IsWindow(HWND window);
    virtual LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL ShowWindow(HWND window, int command);
    virtual BOOL IsWindowVisible(HWND window);
    virtual BOOL UpdateWindow(HWND window);
    virtual BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
    virtual BOOL GetClientRect(HWND window, RECT* rect);
    virtual BOOL GetWindowRect(HWND window, RECT* rect);
    virtual BOOL ClientToScreen(HWND window, POINT* point);
    virtual BOOL ScreenToClient(HWND window, POINT* point);
    virtual HWND WindowFromPoint(POINT point);
    virtual HWND GetParent(HWND window);
    virtual BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
    virtual LONG_PTR GetWindowLongPtr(HWND window, int index);
    virtual LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
    virtual BOOL SetWindowText(HWND window, LPCSTR text);
    virtual int GetWindowText(HWND window, LPSTR buffer, int bufferSize);
    virtual int GetWindowTextLength(HWND window);
    virtual BOOL EnableWindow(HWND window, BOOL enable);
    virtual BOOL IsWindowEnabled(HWND window);
    virtual BOOL SetForegroundWindow(HWND window);
    virtual HWND SetFocus(HWND window);

    // Input state.
    virtual HWND SetCapture(HWND window);
    virtual BOOL ReleaseCapture();
    virtual HWND GetCapture();
    virtual HCURSOR SetCursor(HCURSOR cursor);
    virtual BOOL GetCursorPos(POINT* point);
    virtual SHORT GetKeyState(int virtualKey);

    // Messages.
    virtual BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL GetMessage(MSG* message, HWND window, UINT min, UINT max);
    virtual BOOL PeekMessage(MSG* message, HWND window, UINT min, UINT max, UINT remove);
    virtual BOOL TranslateMessage(const MSG* message);
    virtual LRESULT DispatchMessage(const MSG* message);
    virtual void PostQuitMessage(int exitCode);

    // Timers.
    virtual UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
    virtual BOOL KillTimer(HWND window, UINT_PTR id);

    // Painting and window device contexts.
    virtual HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
    virtual BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
    virtual HDC GetWindowDC(HWND window);
    // ReleaseDC of a context that GetWindowDC gave: true when it was one of the backend's (released),
    // false to let the gdi layer release it.
    virtual bool ReleaseWindowDC(HWND window, HDC dc);

    // Scroll bars.
    virtual int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
    virtual BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);

    // Dialogs.
    virtual INT_PTR DialogBoxParam(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param);
    virtual HWND CreateDialogParam(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param);
    virtual BOOL EndDialog(HWND dialog, INT_PTR result);
    virtual BOOL IsDialogMessage(HWND dialog, MSG* message);
    virtual HWND GetDlgItem(HWND dialog, int id);
    virtual int GetDlgCtrlID(HWND control);

    // Menus on screen (the menu data is the platform layer's, platform/WinMenu.h).
    virtual BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);

    // File dialogs; false with `*error` set to the CommDlgExtendedError code.
    virtual BOOL GetFileName(OPENFILENAMEA* dialog, bool save, DWORD* error);
    // The page-setup and print dialogs (platform/CommDlgPrint.h builds the Windows structures around
    // them); the headless backend answers Failed.
    virtual PrintDialogAnswer PageSetupDialog(HWND owner, PrintDialogSettings* settings);
    virtual PrintDialogAnswer PrintDialog(HWND owner, PrintDialogSettings* settings);

    // A message box on screen: false when it cannot be shown (the caller writes it to stderr).
    virtual bool MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, int* answer);
};

WindowBackend* SetWindowBackend(WindowBackend* backend);
WindowBackend& CurrentWindowBackend();

// The window classes registered with RegisterClassExA, for the backend: null when none has that name
// (compared without regard to ASCII case, as on Windows).
const WNDCLASSEXA* FindWindowClass(LPCSTR className);
// The registered classes' names, for the process-state list.
std::string ShowWindowClasses();
