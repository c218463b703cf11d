/*
 * Carries messages from the system to C++ objects and paints their windows through a memory
 * bitmap. RegisterClass must succeed before Create can make a window, as both use the class name
 * and the instance kept here. WindowProc finds the object in the window's user data, binds it and
 * calls its virtual WndProc, which sorts messages into OnMouse, OnPaint and OnCommand. Derived
 * classes draw by overriding the two paint hooks that OnPaint calls.
 */
#include "app/ui/TKIVWindowBase.h"

#include "core/Win32ErrorText.h"

namespace {

// Both are set only after a successful registration, so a failed RegisterClass can be tried again.
HINSTANCE instance = nullptr;
bool registered = false;

// The user data holds a TKIVWndProc pointer, which is why Create casts to that base before the
// pointer passes through void*.
TKIVWndProc* BoundObject(HWND window) {
    return reinterpret_cast<TKIVWndProc*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

} // namespace

// Expands KIVMouseFlags.def twice: first into switch cases that pick the event's bit, then into
// tests of wParam for held keys and buttons. When the answer is false, *flags is left as it was.
bool TKIVWindowBase::MouseFlags(UINT message, WPARAM wParam, int* flags) {
    int event = -1;
    switch (message) {
#define KIV_MOUSE_EVENT(name, msg, bit)                                                                      \
    case msg:                                                                                                \
        event = bit;                                                                                         \
        break;
#include "app/ui/KIVMouseFlags.def"
    default:
        return false;
    }
    int keys = 0;
#define KIV_MOUSE_KEY(name, mk, bit)                                                                         \
    if (wParam & (mk))                                                                                       \
        keys |= bit;
#include "app/ui/KIVMouseFlags.def"
    *flags = event | keys;
    return true;
}

LRESULT TKIVWindowBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* object = reinterpret_cast<TKIVWndProc*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
        if (object) {
            object->Bind(window, true);
            object->WndProc(window, message, wParam, lParam);
        }
        // TRUE lets the system give the focus to the dialog's default control; the object's own
        // result is dropped.
        return TRUE;
    }
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, create ? LONG_PTR(create->lpCreateParams) : 0);
    }
    TKIVWndProc* object = BoundObject(window);
    // Messages sent before WM_CREATE, such as WM_NCCREATE, find no object yet and get the default
    // handling.
    if (!object)
        return DefWindowProcA(window, message, wParam, lParam);
    // Does nothing when the object already has a handle, and passing false does not clear an
    // earlier dialog mark.
    object->Bind(window, false);
    LRESULT result = object->WndProc(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The last message of the window: the object outlives it and may be bound again.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (object->Handle() == window)
            object->Unbind();
    }
    return result;
}

LRESULT TKIVWindowBase::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int flags = 0;
    if (MouseFlags(message, wParam, &flags)) {
        OnMouse(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), flags);
    } else if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint also validates the update region, so the default WM_PAINT handling at the end
        // has nothing left to paint.
        if (HDC dc = BeginPaint(window, &paint)) {
            RECT client{};
            GetClientRect(window, &client);
            OnPaint(dc, client.right - client.left, client.bottom - client.top);
            EndPaint(window, &paint);
        }
    } else if (message == WM_COMMAND) {
        OnCommand(LOWORD(wParam), HIWORD(wParam), lParam);
    }
    return TKIVWndProc::WndProc(window, message, wParam, lParam);
}

void TKIVWindowBase::Create(DWORD exStyle, const char* title, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu) {
    if (Handle())
        return;
    HWND window = CreateWindowExA(exStyle, ClassName, title, style, x, y, width, height, parent, menu,
                                  instance, static_cast<TKIVWndProc*>(this));
    if (!window) {
        MessageBoxA(nullptr, LastErrorText(), "CreateWindowEx", MB_OK);
        return;
    }
    Bind(window, false); // bound at WM_CREATE already; this only covers a backend that sends none
}

void TKIVWindowBase::EndModal(INT_PTR result) {
    EndDialog(Handle(), result);
}

void TKIVWindowBase::OnPaint(HDC dc, int width, int height) {
    // A minimised window has an empty client area, for which no bitmap can be made.
    if (width <= 0 || height <= 0)
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP buffer = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (buffer) {
        HGDIOBJ old = SelectObject(memory, buffer);
        PaintBackground(memory, 0, 0, width, height);
        PaintObjects(memory, 0, 0, width, height);
        BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        // The bitmap must leave the memory context before it is deleted.
        SelectObject(memory, old);
        DeleteObject(buffer);
    }
    DeleteDC(memory);
}

void TKIVWindowBase::OnCommand(int id, int notification, LPARAM lParam) {
    // In an ordinary window these ids do nothing here, because EndDialog applies only to dialogs.
    if (IsDialog() && (id == IDOK || id == IDCANCEL))
        EndModal(id);
}

void TKIVWindowBase::Invalidate() {
    if (Handle())
        InvalidateRect(Handle(), nullptr, FALSE);
}

void TKIVWindowBase::RegisterClass(HINSTANCE module, int iconId, int smallIconId) {
    if (registered)
        return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = 0;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = module;
    windowClass.hIcon = LoadIconA(module, MAKEINTRESOURCEA(WORD(iconId)));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Without a class brush the system does not erase the background before WM_PAINT; OnPaint
    // covers the whole client area itself.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = ClassName;
    windowClass.hIconSm = LoadIconA(module, MAKEINTRESOURCEA(WORD(smallIconId)));
    if (!RegisterClassExA(&windowClass)) {
        MessageBoxA(nullptr, LastErrorText(), "RegisterClassEx", MB_OK);
        return;
    }
    registered = true;
    instance = module;
}

void TKIVWindowBase::UnregisterClass() {
    if (registered)
        UnregisterClassA(ClassName, instance);
    registered = false;
    instance = nullptr;
}

bool TKIVWindowBase::IsClassRegistered() {
    return registered;
}

HINSTANCE TKIVWindowBase::Instance() {
    return instance;
}
