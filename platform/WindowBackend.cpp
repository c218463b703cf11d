// The headless backend: every window operation fails at once, the Windows way.
#include "platform/WindowBackend.h"

#include "platform/WinError.h"

namespace {

// The failure of a call about a window that cannot exist without a display.
template <class T = BOOL> T NoWindow(T result = T{}) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return result;
}

WindowBackend headless;
WindowBackend* current = &headless;

} // namespace

HWND WindowBackend::CreateWindowEx(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                                   LPVOID) {
    return NoWindow<HWND>();
}
BOOL WindowBackend::DestroyWindow(HWND) {
    return NoWindow();
}
BOOL WindowBackend::IsWindow(HWND) {
    return FALSE;
}
LRESULT WindowBackend::DefWindowProc(HWND, UINT, WPARAM, LPARAM) {
    return NoWindow<LRESULT>();
}
BOOL WindowBackend::ShowWindow(HWND, int) {
    return NoWindow();
}
BOOL WindowBackend::IsWindowVisible(HWND) {
    return FALSE;
}
BOOL WindowBackend::UpdateWindow(HWND) {
    return NoWindow();
}
BOOL WindowBackend::SetWindowPos(HWND, HWND, int, int, int, int, UINT) {
    return NoWindow();
}
BOOL WindowBackend::GetClientRect(HWND, RECT*) {
    return NoWindow();
}
BOOL WindowBackend::GetWindowRect(HWND, RECT*) {
    return NoWindow();
}
BOOL WindowBackend::ClientToScreen(HWND, POINT*) {
    return NoWindow();
}
BOOL WindowBackend::ScreenToClient(HWND, POINT*) {
    return NoWindow();
}
HWND WindowBackend::WindowFromPoint(POINT) {
    return nullptr;
}
HWND WindowBackend::GetParent(HWND) {
    return NoWindow<HWND>();
}
BOOL WindowBackend::InvalidateRect(HWND, const RECT*, BOOL) {
    return NoWindow();
}
LONG_PTR WindowBackend::GetWindowLongPtr(HWND, int) {
    return NoWindow<LONG_PTR>();
}
LONG_PTR WindowBackend::SetWindowLongPtr(HWND, int, LONG_PTR) {
    return NoWindow<LONG_PTR>();
}
BOOL WindowBackend::SetWindowText(HWND, LPCSTR) {
    return NoWindow();
}
int WindowBackend::GetWindowText(HWND, LPSTR buffer, int bufferSize) {
    if (buffer && bufferSize > 0)
        buffer[0] = '\0';
    return NoWindow<int>();
}
int WindowBackend::GetWindowTextLength(HWND) {
    return NoWindow<int>();
}
BOOL WindowBackend::EnableWindow(HWND, BOOL) {
    return NoWindow();
}
BOOL WindowBackend::IsWindowEnabled(HWND) {
    return NoWindow();
}
BOOL WindowBackend::SetForegroundWindow(HWND) {
    return NoWindow();
}
HWND WindowBackend::SetFocus(HWND) {
    return NoWindow<HWND>();
}

HWND WindowBackend::SetCapture(HWND) {
    return NoWindow<HWND>();
}
BOOL WindowBackend::ReleaseCapture() {
    return TRUE; // nothing holds the mouse
}
HWND WindowBackend::GetCapture() {
    return nullptr;
}
HCURSOR WindowBackend::SetCursor(HCURSOR) {
    return nullptr;
}
BOOL WindowBackend::GetCursorPos(POINT*) {
    return NoWindow();
}
SHORT WindowBackend::GetKeyState(int) {
    return 0;
}

BOOL WindowBackend::PostMessage(HWND, UINT, WPARAM, LPARAM) {
    return NoWindow();
}
LRESULT WindowBackend::SendMessage(HWND, UINT, WPARAM, LPARAM) {
    return NoWindow<LRESULT>();
}
BOOL WindowBackend::GetMessage(MSG* message, HWND, UINT, UINT) {
    // Nothing can ever arrive: answer as WM_QUIT does, so a message loop ends instead of waiting.
    *message = MSG{};
    message->message = WM_QUIT;
    return NoWindow();
}
BOOL WindowBackend::PeekMessage(MSG*, HWND, UINT, UINT, UINT) {
    return FALSE;
}
BOOL WindowBackend::TranslateMessage(const MSG*) {
    return FALSE;
}
LRESULT WindowBackend::DispatchMessage(const MSG*) {
    return NoWindow<LRESULT>();
}
void WindowBackend::PostQuitMessage(int) {}

UINT_PTR WindowBackend::SetTimer(HWND, UINT_PTR, UINT, TIMERPROC) {
    return NoWindow<UINT_PTR>();
}
BOOL WindowBackend::KillTimer(HWND, UINT_PTR) {
    return NoWindow();
}

HDC WindowBackend::BeginPaint(HWND, PAINTSTRUCT* paint) {
    *paint = PAINTSTRUCT{};
    return NoWindow<HDC>();
}
BOOL WindowBackend::EndPaint(HWND, const PAINTSTRUCT*) {
    return NoWindow();
}
HDC WindowBackend::GetWindowDC(HWND) {
    return NoWindow<HDC>();
}
bool WindowBackend::ReleaseWindowDC(HWND, HDC) {
    return false;
}

int WindowBackend::SetScrollInfo(HWND, int, const SCROLLINFO*, BOOL) {
    return NoWindow<int>();
}
BOOL WindowBackend::GetScrollInfo(HWND, int, SCROLLINFO*) {
    return NoWindow();
}

INT_PTR WindowBackend::DialogBoxParam(WORD, HWND, DLGPROC, LPARAM) {
    return NoWindow<INT_PTR>(-1);
}
HWND WindowBackend::CreateDialogParam(WORD, HWND, DLGPROC, LPARAM) {
    return NoWindow<HWND>();
}
BOOL WindowBackend::EndDialog(HWND, INT_PTR) {
    return NoWindow();
}
BOOL WindowBackend::IsDialogMessage(HWND, MSG*) {
    return FALSE;
}
HWND WindowBackend::GetDlgItem(HWND, int) {
    return NoWindow<HWND>();
}
int WindowBackend::GetDlgCtrlID(HWND) {
    return NoWindow<int>();
}

BOOL WindowBackend::TrackPopupMenu(HMENU, UINT, int, int, HWND) {
    return NoWindow();
}

BOOL WindowBackend::GetFileName(OPENFILENAMEA*, bool, DWORD* error) {
    *error = CDERR_DIALOGFAILURE;
    return FALSE;
}

PrintDialogAnswer WindowBackend::PageSetupDialog(HWND, PrintDialogSettings*) {
    return PrintDialogAnswer::Failed;
}

PrintDialogAnswer WindowBackend::PrintDialog(HWND, PrintDialogSettings*) {
    return PrintDialogAnswer::Failed;
}

bool WindowBackend::MessageBox(HWND, LPCSTR, LPCSTR, UINT, int*) {
    return false;
}

WindowBackend* SetWindowBackend(WindowBackend* backend) {
    WindowBackend* previous = current;
    current = backend ? backend : &headless;
    return previous;
}

WindowBackend& CurrentWindowBackend() {
    return *current;
}
