// The window calls: argument checks, then the installed window backend; message boxes, the window
// exception handler, window classes, stock cursors, icons and string resources.
#include "platform/WinUser.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/AsciiCase.h"
#include "platform/CommDlg.h"
#include "platform/WinError.h"
#include "platform/WinResource.h"
#include "platform/WindowBackend.h"
#include "platform/WindowIcons.h"

namespace {

// Implements the Windows-style window calls as a thin layer that checks pointers, sizes and names,
// then forwards to whichever window backend is current at that moment. Refused arguments set the
// last error and return the call's own failure value without reaching the backend. The class
// table, the two replaceable handlers and the common-dialog error are kept here, while window
// state belongs to the backend. A class is registered in the table first and can then be looked up
// through FindWindowClass. The dialog-item helpers find the control first and then reuse the
// ordinary window calls on it.
WindowBackend& Backend() {
    return CurrentWindowBackend();
}

// Lets a check fail in one expression. The result defaults to the type's zero value (0, FALSE or a
// null handle), and callers whose failure value differs pass it, such as -1 for GetMessageA and
// DialogBoxParamA.
template <class T = BOOL> T BadParameter(T result = T{}) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return result;
}

// Without a display the box cannot be shown; the text still has to reach someone.
int MessageBoxToStderr(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    return IDOK;
}

// The backend's return value tells whether it showed the box, and the user's choice comes back
// separately through answer. Only a box that was not shown falls through to stderr, so a text is
// not reported twice.
int DefaultMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    int answer = IDOK;
    if (Backend().MessageBox(owner, text ? text : "", caption ? caption : "", type, &answer))
        return answer;
    return MessageBoxToStderr(owner, text, caption, type);
}

// Never null: it starts at the default and SetMessageBoxHandler replaces null with the default, so
// MessageBoxA can call it without a test.
MessageBoxHandler messageBoxHandler = DefaultMessageBox;

// Rethrowing is the way to reach the object behind an exception_ptr. Types not derived from
// std::exception have no what() to print, so they get the fixed line. It must be given a non-null
// exception_ptr.
void ExceptionToStderr(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Exception in a window procedure: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Exception in a window procedure\n");
    }
    std::fflush(stderr);
}

WindowExceptionHandler exceptionHandler = ExceptionToStderr;

// Registered window classes by lower-cased name; each keeps its own copy of the name.
struct WindowClass {
    std::string name;
    // Its lpszClassName points into name above, so an entry must not be copied or moved once
    // filled in: the pointer would still refer to the old string.
    WNDCLASSEXA data;
};
// The function-local static is built on first use, so a class can be registered even during
// another file's static initialization. Holding entries by unique_ptr keeps their addresses fixed
// while other classes come and go.
std::map<std::string, std::unique_ptr<WindowClass>>& Classes() {
    static std::map<std::string, std::unique_ptr<WindowClass>> classes;
    return classes;
}
ATOM nextAtom = 0xC000; // the range Windows gives registered classes

// Makes class names case-insensitive: "MainView" and "MAINVIEW" both give the key "mainview". The
// name must be a real string, so callers first rule out null and numeric names.
std::string ClassKey(LPCSTR name) {
    std::string key = name;
    for (char& c : key)
        c = AsciiLower(c);
    return key;
}

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return messageBoxHandler(owner, text, caption, type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = messageBoxHandler;
    messageBoxHandler = handler ? handler : DefaultMessageBox;
    return previous;
}

// The previous handler is returned as a usable function, never null, so a caller can install its
// own for a while and then pass the old one back.
WindowExceptionHandler SetWindowExceptionHandler(WindowExceptionHandler handler) {
    WindowExceptionHandler previous = exceptionHandler;
    exceptionHandler = handler ? handler : ExceptionToStderr;
    return previous;
}

WindowExceptionHandler CurrentWindowExceptionHandler() {
    return exceptionHandler;
}

void ReportWindowException(std::exception_ptr exception) noexcept {
    try {
        exceptionHandler(exception);
    } catch (...) {
        // Reports the exception the handler threw, not the one it was given. Catching it here
        // matters because an exception leaving a noexcept function ends the process.
        ExceptionToStderr(std::current_exception());
    }
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    // The numeric-name test must come before the name is read, since a value below 0x10000 is a
    // number in pointer form and not an address. Extra class or window bytes are refused because
    // no storage is kept for them.
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA) || !windowClass->lpfnWndProc ||
        !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
        !*windowClass->lpszClassName || windowClass->cbClsExtra != 0 || windowClass->cbWndExtra != 0)
        return BadParameter<ATOM>();
    std::string key = ClassKey(windowClass->lpszClassName);
    // A name differing only in case counts as a duplicate, and the existing registration stays
    // unchanged.
    if (Classes().count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto entry = std::make_unique<WindowClass>();
    entry->name = windowClass->lpszClassName;
    entry->data = *windowClass;
    // Redirected to the entry's own string, so the caller may free or reuse its name buffer after
    // registering. The name has to be stored first for c_str() to be the final address.
    entry->data.lpszClassName = entry->name.c_str();
    // Dropped so the table does not keep a pointer into memory the caller owns.
    entry->data.lpszMenuName = nullptr;
    Classes().emplace(key, std::move(entry));
    // The first class gets 0xC000, the next 0xC001. Unregistering does not give a number back, and
    // 0 stays reserved for failure.
    return nextAtom++;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    // Atoms are refused along with null: 0xC000 passed as a pointer is below 0x10000. A class can
    // therefore be removed by name only.
    if (!className || IS_INTRESOURCE(className))
        return BadParameter();
    auto found = Classes().find(ClassKey(className));
    if (found == Classes().end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    Classes().erase(found);
    return TRUE;
}

// The result points into the table and stays valid until that class is unregistered, whatever else
// is registered meanwhile. A miss returns null without setting the last error, so a caller that
// reports failure must set it.
const WNDCLASSEXA* FindWindowClass(LPCSTR className) {
    if (!className || IS_INTRESOURCE(className))
        return nullptr;
    auto found = Classes().find(ClassKey(className));
    return found == Classes().end() ? nullptr : &found->second->data;
}

// Names appear as registered but in the order of their lower-cased keys: "View" and "frame" give
// "frame, View".
std::string ShowWindowClasses() {
    std::string shown;
    for (const auto& [key, entry] : Classes())
        shown += (shown.empty() ? "" : ", ") + entry->name;
    return shown.empty() ? "none" : shown;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    // Only the form of the name is checked here. Whether such a class exists is left to the
    // backend.
    if (!className || IS_INTRESOURCE(className))
        return BadParameter<HWND>();
    return Backend().CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                                    instance, param);
}

BOOL DestroyWindow(HWND window) {
    return Backend().DestroyWindow(window);
}
BOOL IsWindow(HWND window) {
    return Backend().IsWindow(window);
}
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Backend().DefWindowProc(window, message, wParam, lParam);
}
BOOL ShowWindow(HWND window, int command) {
    return Backend().ShowWindow(window, command);
}
BOOL IsWindowVisible(HWND window) {
    return Backend().IsWindowVisible(window);
}
BOOL UpdateWindow(HWND window) {
    return Backend().UpdateWindow(window);
}
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return Backend().SetWindowPos(window, nullptr, x, y, width, height,
                                  SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return Backend().SetWindowPos(window, insertAfter, x, y, width, height, flags);
}
BOOL GetClientRect(HWND window, RECT* rect) {
    return rect ? Backend().GetClientRect(window, rect) : BadParameter();
}
BOOL GetWindowRect(HWND window, RECT* rect) {
    return rect ? Backend().GetWindowRect(window, rect) : BadParameter();
}
BOOL ClientToScreen(HWND window, POINT* point) {
    return point ? Backend().ClientToScreen(window, point) : BadParameter();
}
BOOL ScreenToClient(HWND window, POINT* point) {
    return point ? Backend().ScreenToClient(window, point) : BadParameter();
}
HWND WindowFromPoint(POINT point) {
    return Backend().WindowFromPoint(point);
}
HWND GetParent(HWND window) {
    return Backend().GetParent(window);
}
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    return Backend().InvalidateRect(window, rect, erase);
}
LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    return Backend().GetWindowLongPtr(window, index);
}
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    return Backend().SetWindowLongPtr(window, index, value);
}
BOOL SetWindowTextA(HWND window, LPCSTR text) {
    return Backend().SetWindowText(window, text ? text : "");
}
int GetWindowTextA(HWND window, LPSTR buffer, int bufferSize) {
    // A size of 0 is let through here, unlike in GetDlgItemTextA, which writes a terminator itself
    // and so needs at least one byte.
    if (!buffer || bufferSize < 0)
        return BadParameter<int>();
    return Backend().GetWindowText(window, buffer, bufferSize);
}
int GetWindowTextLengthA(HWND window) {
    return Backend().GetWindowTextLength(window);
}
BOOL EnableWindow(HWND window, BOOL enable) {
    return Backend().EnableWindow(window, enable);
}
BOOL IsWindowEnabled(HWND window) {
    return Backend().IsWindowEnabled(window);
}
BOOL SetForegroundWindow(HWND window) {
    return Backend().SetForegroundWindow(window);
}
HWND SetFocus(HWND window) {
    return Backend().SetFocus(window);
}

HWND SetCapture(HWND window) {
    return Backend().SetCapture(window);
}
BOOL ReleaseCapture() {
    return Backend().ReleaseCapture();
}
HWND GetCapture() {
    return Backend().GetCapture();
}
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    // Any non-null instance skips the lookup and fails as not found, even when the name is a stock
    // cursor's.
    HCURSOR cursor = instance ? nullptr : StockCursor(name);
    if (!cursor)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return cursor;
}
HCURSOR SetCursor(HCURSOR cursor) {
    return Backend().SetCursor(cursor);
}
BOOL GetCursorPos(POINT* point) {
    return point ? Backend().GetCursorPos(point) : BadParameter();
}
SHORT GetKeyState(int virtualKey) {
    return Backend().GetKeyState(virtualKey);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Backend().PostMessage(window, message, wParam, lParam);
}
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Backend().SendMessage(window, message, wParam, lParam);
}
BOOL GetMessageA(MSG* message, HWND window, UINT min, UINT max) {
    // A null message gives -1, which counts as true in a plain condition, so message loops should
    // test for a result above 0.
    return message ? Backend().GetMessage(message, window, min, max) : BadParameter(-1);
}
BOOL PeekMessageA(MSG* message, HWND window, UINT min, UINT max, UINT remove) {
    return message ? Backend().PeekMessage(message, window, min, max, remove) : BadParameter();
}
BOOL TranslateMessage(const MSG* message) {
    // A null message just means nothing was translated: FALSE is returned and the last error is
    // left alone, whereas DispatchMessageA sets it.
    return message ? Backend().TranslateMessage(message) : FALSE;
}
LRESULT DispatchMessageA(const MSG* message) {
    return message ? Backend().DispatchMessage(message) : BadParameter<LRESULT>();
}
void PostQuitMessage(int exitCode) {
    Backend().PostQuitMessage(exitCode);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
    return Backend().SetTimer(window, id, milliseconds, procedure);
}
BOOL KillTimer(HWND window, UINT_PTR id) {
    return Backend().KillTimer(window, id);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    return paint ? Backend().BeginPaint(window, paint) : BadParameter<HDC>();
}
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    return paint ? Backend().EndPaint(window, paint) : BadParameter();
}

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
    // Comparing cbSize catches a structure that was left uninitialized or has another layout
    // before its other fields are used.
    if (!info || info->cbSize != sizeof(SCROLLINFO))
        return BadParameter<int>();
    return Backend().SetScrollInfo(window, bar, info, redraw);
}
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    if (!info || info->cbSize != sizeof(SCROLLINFO))
        return BadParameter();
    return Backend().GetScrollInfo(window, bar, info);
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    HICON icon = ResourceIcon(name);
    if (!icon)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return icon;
}

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return BadParameter<int>();
    const char* text = FindResourceString(id);
    if (!text) {
        // The buffer is emptied even on failure, so a caller that ignores the result still reads a
        // valid string.
        buffer[0] = '\0';
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // One byte is held back for the terminator: "Printer" with a bufferSize of 5 copies "Prin" and
    // returns 4. With a bufferSize of 1 only the terminator is written and the result is 0.
    size_t length = std::min(std::strlen(text), size_t(bufferSize - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return int(length);
}

// Dialogs: templates are named by number only.
namespace {
// Null needs its own test because IS_INTRESOURCE also accepts it. On failure the last error is set
// and id is left untouched, so callers only return their failure value.
bool TemplateId(LPCSTR name, WORD* id) {
    if (!name || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    *id = WORD(reinterpret_cast<uintptr_t>(name));
    return true;
}
} // namespace

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
    WORD id = 0;
    // Tested before the template, so a call with both wrong reports the invalid parameter.
    // Failures return -1 because 0 can be a result given to EndDialog.
    if (!procedure)
        return BadParameter<INT_PTR>(-1);
    return TemplateId(templateName, &id) ? Backend().DialogBoxParam(id, owner, procedure, param) : -1;
}
HWND CreateDialogParamA(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
    WORD id = 0;
    if (!procedure)
        return BadParameter<HWND>();
    return TemplateId(templateName, &id) ? Backend().CreateDialogParam(id, owner, procedure, param) : nullptr;
}
BOOL EndDialog(HWND dialog, INT_PTR result) {
    return Backend().EndDialog(dialog, result);
}
BOOL IsDialogMessageA(HWND dialog, MSG* message) {
    return message ? Backend().IsDialogMessage(dialog, message) : FALSE;
}
HWND GetDlgItem(HWND dialog, int id) {
    return Backend().GetDlgItem(dialog, id);
}
int GetDlgCtrlID(HWND control) {
    return Backend().GetDlgCtrlID(control);
}
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return BadParameter<UINT>();
    // Done before the lookup so that a missing control leaves an empty string and not the buffer's
    // old contents.
    buffer[0] = '\0';
    HWND control = GetDlgItem(dialog, id);
    return control ? UINT(GetWindowTextA(control, buffer, bufferSize)) : 0;
}
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}
// TRUE means the control was found and the message was sent. The answer to BM_SETCHECK itself is
// not passed on.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessageA(control, BM_SETCHECK, check, 0);
    return TRUE;
}
UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control ? UINT(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return Backend().TrackPopupMenu(menu, flags, x, y, owner);
}

namespace {
// One value per thread, so a dialog failing on one thread does not change what
// CommDlgExtendedError reports on another.
thread_local DWORD commonDialogError = 0;

// Shared by the open and save calls, with save telling the backend which is wanted. Both a missing
// file buffer and one of zero length are reported as CDERR_STRUCTSIZE, and the backend is not
// called.
BOOL FileDialog(OPENFILENAMEA* dialog, bool save) {
    if (!dialog || dialog->lStructSize != sizeof(OPENFILENAMEA) || !dialog->lpstrFile ||
        dialog->nMaxFile == 0) {
        commonDialogError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    commonDialogError = 0;
    DWORD error = 0;
    BOOL chosen = CurrentWindowBackend().GetFileName(dialog, save, &error);
    // Success forces the error to 0 whatever the backend stored. A FALSE result with error still 0
    // is how a cancelled dialog is told from a failed one. This also overwrites anything
    // SetCommDlgExtendedError set on this thread during the call.
    commonDialogError = chosen ? 0 : error;
    return chosen;
}
} // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* dialog) {
    return FileDialog(dialog, false);
}
BOOL GetSaveFileNameA(OPENFILENAMEA* dialog) {
    return FileDialog(dialog, true);
}
DWORD CommDlgExtendedError() {
    return commonDialogError;
}
void SetCommDlgExtendedError(DWORD error) {
    commonDialogError = error;
}
