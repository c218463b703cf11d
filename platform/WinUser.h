// Windows, window classes, messages, timers, painting, input, scroll bars, cursors, icons, string
// resources and message boxes, with the Windows names, signatures, constants and message packing.
// Dialogs and their controls are in platform/WinDialog.h, menus and accelerators in platform/WinMenu.h,
// the file dialogs in platform/CommDlg.h, the compiled-in resources in platform/WinResource.h.
//
// Contract:
// - Every window call goes to the installed window backend (platform/WindowBackend.h). The default
//   backend is headless: without a display every call fails at once, the Windows way, and nothing
//   waits: handles come back null, counts 0, BOOLs FALSE, with the last error
//   ERROR_INVALID_WINDOW_HANDLE (also for the calls that take no window: SetTimer of a null window,
//   GetCursorPos); GetMessageA answers as if WM_QUIT had arrived (FALSE, the message filled as WM_QUIT),
//   PeekMessageA finds nothing, SetCursor and GetCapture give null. The GTK backend (platform/window) is
//   installed by the program and by the window tests.
// - What needs no display works without one: the class table (RegisterClassExA, UnregisterClassA),
//   LoadStringA, LoadIconA, LoadCursorA, and the menus and accelerator tables (platform/WinMenu.h).
// - HWND values are opaque keys into the backend's table of live windows, never dereferenced: a null,
//   stale (destroyed) or made-up handle fails with ERROR_INVALID_WINDOW_HANDLE and touches nothing.
//   Handle values are never reused within a process. A second DestroyWindow of a handle fails and does
//   nothing.
// - Texts of the ...A calls are 8-bit Windows-1252, as everywhere in the program; the backend converts
//   them where the toolkit needs Unicode.
// - Messages: one queue per thread. PostMessageA queues, SendMessageA calls the window procedure at
//   once; input, WM_TIMER and WM_QUIT come through the queue, WM_CREATE, WM_SIZE, WM_PAINT, WM_CLOSE,
//   WM_DESTROY and WM_NCDESTROY are sent, in the Windows order. Windows belong to the thread that made
//   them (the toolkit's thread); calls from another thread fail.
// - Window procedures may throw. Wherever the backend calls one from inside a toolkit or C callback, it
//   catches everything and hands std::current_exception() to the window exception handler
//   (SetWindowExceptionHandler; the default writes the exception's text to stderr), so no exception
//   crosses a GTK or C frame. Called from DispatchMessageA or SendMessageA of our own code, an
//   exception reaches the caller as usual.
// - GetDC(nullptr), GetDC of a window and ReleaseDC belong to the gdi target (platform/WinUserDC.cpp);
//   BeginPaint and GetDC of a window give device contexts of the GDI layer (platform/DeviceContext.h).
#pragma once

#include <exception>

#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef WORD ATOM;

struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
struct HICON__;
typedef HICON__* HICON;
typedef HICON HCURSOR;
struct HMENU__;
typedef HMENU__* HMENU;
struct HACCEL__;
typedef HACCEL__* HACCEL;

typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

// Word packing of wParam and lParam.
constexpr WORD LOWORD(uintptr_t value) {
    return WORD(value & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t value) {
    return WORD((value >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return WPARAM(DWORD(low) | DWORD(high) << 16);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return LPARAM(DWORD(low) | DWORD(high) << 16);
}
constexpr LRESULT MAKELRESULT(WORD low, WORD high) {
    return LRESULT(DWORD(low) | DWORD(high) << 16);
}
// Client coordinates of mouse messages: signed words.
constexpr int GET_X_LPARAM(LPARAM lParam) {
    return SHORT(LOWORD(uintptr_t(lParam)));
}
constexpr int GET_Y_LPARAM(LPARAM lParam) {
    return SHORT(HIWORD(uintptr_t(lParam)));
}
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM wParam) {
    return SHORT(HIWORD(wParam));
}
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wParam) {
    return LOWORD(wParam);
}

// Resources are named by number (all the program's are).
inline LPSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPSTR>(uintptr_t(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Key and button states in the wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
// One notch of the wheel, in the high word of WM_MOUSEWHEEL's wParam (positive: away from the user).
constexpr int WHEEL_DELTA = 120;

// WM_SIZE's wParam.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_KEYDOWN/WM_KEYUP lParam: repeat count in bits 0-15, the PC scan code in bits 16-23, the extended
// key in bit 24 (the navigation block, right Ctrl and Alt), the previous state in bit 30, the transition
// in bit 31 (set on release).
constexpr LPARAM KF_EXTENDED_BIT = LPARAM(1) << 24;
constexpr LPARAM KF_REPEAT_BIT = LPARAM(1) << 30;
constexpr LPARAM KF_UP_BIT = LPARAM(1) << 31;
constexpr int ScanCodeOfKeyLParam(LPARAM lParam) {
    return int((uintptr_t(lParam) >> 16) & 0xFF);
}

// Virtual keys.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their own ASCII codes.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// CreateWindowExA's "let the system choose" for the position and the size.
constexpr int CW_USEDEFAULT = int(0x80000000);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos flags and its z-order positions.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t(-1));

// GetWindowLongPtrA/SetWindowLongPtrA indexes.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

// PeekMessageA's removal.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Scroll bars: which bar, the request codes in the low word of WM_HSCROLL/WM_VSCROLL's wParam (the
// thumb position in the high word for SB_THUMBPOSITION and SB_THUMBTRACK), and SCROLLINFO's mask.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// Stock cursors (LoadCursorA with a null instance) and icons.
inline LPCSTR const IDC_ARROW = MAKEINTRESOURCEA(32512);
inline LPCSTR const IDC_IBEAM = MAKEINTRESOURCEA(32513);
inline LPCSTR const IDC_WAIT = MAKEINTRESOURCEA(32514);
inline LPCSTR const IDC_SIZEALL = MAKEINTRESOURCEA(32646);
inline LPCSTR const IDI_APPLICATION = MAKEINTRESOURCEA(32512);

// MessageBoxA type flags: buttons in the low four bits, the icon in the next four.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONHAND = MB_ICONERROR;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;

// Dialog and message-box results, and the command ids of the standard buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time; // milliseconds of the monotonic clock
    POINT pt;   // the cursor in screen coordinates when the message was queued
};

struct WNDCLASSEXA {
    UINT cbSize; // sizeof(WNDCLASSEXA)
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra; // must be 0: no extra bytes are kept
    int cbWndExtra; // must be 0
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// WM_CREATE's lParam points to one of these; lpCreateParams is CreateWindowExA's last argument.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint; // the part to paint, client coordinates
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

struct SCROLLINFO {
    UINT cbSize; // sizeof(SCROLLINFO)
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};

// Window classes (kept without a display).
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);

// Windows.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ShowWindow(HWND window, int command); // answers whether the window was visible before
BOOL IsWindowVisible(HWND window);
BOOL UpdateWindow(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
HWND WindowFromPoint(POINT point);
HWND GetParent(HWND window);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase); // rect null: the whole client area
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value); // answers the previous value
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int bufferSize);
int GetWindowTextLengthA(HWND window);
BOOL EnableWindow(HWND window, BOOL enable); // answers whether the window was disabled before
BOOL IsWindowEnabled(HWND window);
BOOL SetForegroundWindow(HWND window);
HWND SetFocus(HWND window);

// Mouse capture, cursors and the keyboard state.
HWND SetCapture(HWND window); // answers the previous capture
BOOL ReleaseCapture();
HWND GetCapture();
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name); // the stock cursors only (instance null)
HCURSOR SetCursor(HCURSOR cursor);                    // answers the previous cursor
BOOL GetCursorPos(POINT* point);
SHORT GetKeyState(int virtualKey); // high bit: down; low bit: toggled

// Messages.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam); // window null: the thread's queue
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE for a message, FALSE for WM_QUIT, -1 for a bad window filter. min/max filter the message
// numbers (both 0: every message); window filters by window (null: any window of the thread).
BOOL GetMessageA(MSG* message, HWND window, UINT min, UINT max);
BOOL PeekMessageA(MSG* message, HWND window, UINT min, UINT max, UINT remove);
BOOL TranslateMessage(const MSG* message); // WM_KEYDOWN of a character key posts WM_CHAR
LRESULT DispatchMessageA(const MSG* message);
void PostQuitMessage(int exitCode);

// Timers: WM_TIMER through the queue with wParam = id (or the procedure called with it).
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// Painting.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Scroll bars of windows made with WS_HSCROLL/WS_VSCROLL (bar SB_HORZ or SB_VERT).
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw); // answers the position
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);

// Icons and strings of the compiled-in resources (platform/WinResource.h); the instance is not read.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// Copies at most bufferSize - 1 bytes of string `id` and a terminator; answers the bytes copied, 0 (an
// empty buffer) for a missing string.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize);

// Message boxes. MessageBoxA goes through the process's message-box handler. The default handler shows
// the box through the window backend once a display is up; until then (batch runs) it writes
// "CAPTION: text" and a newline to stderr and answers IDOK, so batch runs never wait for a user.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Who shows message boxes. Returns the previous handler; nullptr restores the default handler.
using MessageBoxHandler = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Exceptions thrown by window procedures inside toolkit callbacks (see the contract). Returns the
// previous handler; nullptr restores the default, which writes the exception's text to stderr.
using WindowExceptionHandler = void (*)(std::exception_ptr exception);
WindowExceptionHandler SetWindowExceptionHandler(WindowExceptionHandler handler);
WindowExceptionHandler CurrentWindowExceptionHandler();
// Hands an exception to the handler; never throws (a handler that throws is reported on stderr).
void ReportWindowException(std::exception_ptr exception) noexcept;

// Device contexts of windows (gdi target). GetDC(nullptr) gives a new headless screen device context
// (platform/ScreenDeviceContext.h); GetDC of a window one drawing on it, through the backend. Both are
// given back with ReleaseDC, which refuses any other context (0).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

#include "platform/WinDialog.h"
#include "platform/WinMenu.h"
