// The GTK backend's table of live windows: what an HWND stands for.
//
// Contract:
// - Every window is one WindowEntry, owned by the table and found by its HWND value, which is a key and
//   never a pointer: Find answers null for a null, stale or made-up handle. Handle values grow and are
//   never reused. An entry pointer is valid until the next call that can run a window procedure (a
//   procedure may destroy any window): code that calls one looks the entry up again afterwards.
// - Kinds: a top-level window (a GtkWindow holding a GtkDrawingArea that shows the window's backing
//   image, and GtkScrollbars beside it for WS_HSCROLL/WS_VSCROLL), a dialog (a GtkDialog of controls on
//   a GtkFixed), and a control of a dialog (a GTK widget addressed by its id).
// - Top-level windows keep their pixels in `backing`, an image surface of the client size: device
//   contexts of the window draw there and the drawing area copies it to the screen. `invalid` and
//   `invalidRect` are the update region of InvalidateRect (a bounding rectangle).
// - GTK signal handlers get the HWND value as their data and look the entry up, so a signal that comes
//   while or after a window is destroyed finds nothing and does nothing.
// - One thread: the GTK thread.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/Cp1252.h"
#include "platform/WinResource.h"
#include "platform/WinUser.h"

enum class WindowKind { TopLevel, Dialog, Control };

struct ListItem {
    std::string text; // Windows-1252
    LPARAM data = 0;
};

struct ScrollBar {
    GtkWidget* widget = nullptr;
    SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
    bool shown = false;
};

struct WindowEntry {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::TopLevel;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // the owner of top-level windows and dialogs, the dialog of a control
    WNDPROC procedure = nullptr;
    LONG_PTR userData = 0;
    std::string text; // Windows-1252; live widgets (edits) are read instead
    bool enabled = true;
    bool destroying = false;

    // Top-level windows and dialogs.
    GtkWidget* window = nullptr; // GtkWindow or GtkDialog
    GtkWidget* area = nullptr;   // the drawing area (top-level windows)
    ScrollBar hbar, vbar;
    int clientWidth = 0, clientHeight = 0;
    cairo_surface_t* backing = nullptr;
    bool invalid = false;
    RECT invalidRect{0, 0, 0, 0};
    bool sizePending = false; // a WM_SIZE waits for the idle callback
    HCURSOR classCursor = nullptr;
    unsigned drawsShown = 0;  // screen draws since mapping or the backing last changed (tests wait)
    bool viewable = false;    // the X server mapped it
    unsigned long zOrder = 0; // larger: shown or raised later

    // Dialogs.
    DLGPROC dialogProcedure = nullptr;
    GtkWidget* fixed = nullptr;
    std::vector<HWND> controls; // in template order
    bool ended = false;
    INT_PTR result = 0;
    HWND defaultButton = nullptr;
    std::vector<GtkWidget*> hiddenRadios; // referenced here, released with the dialog

    // Controls.
    int controlId = 0;
    DialogControlKind controlKind = DialogControlKind::LeftText;
    GtkWidget* widget = nullptr;    // what is placed on the dialog (a scrolled window for multi-line edits)
    GtkWidget* content = nullptr;   // the button, entry, text view, combo box, tree view, label
    std::vector<ListItem> items;    // combo and list boxes
    GtkWidget* noneRadio = nullptr; // the hidden radio button that holds "none checked" of a group
    int quiet = 0;                  // > 0 while the program changes the widget: no notifications
};

// The live entry of a handle, or null.
WindowEntry* FindWindowEntry(HWND window);
// As FindWindowEntry, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
WindowEntry* CheckedWindowEntry(HWND window);
// A new entry with a fresh handle.
WindowEntry& AddWindowEntry(WindowKind kind);
// Removes the entry (its widgets are the caller's to destroy first).
void RemoveWindowEntry(HWND window);
// The handles of every live window, in creation order.
std::vector<HWND> LiveWindows();
size_t LiveWindowCount();
// A fresh z-order stamp for a window shown or raised now.
unsigned long NextZOrder();

// The handle given to GTK signals, and back.
inline gpointer HandleData(HWND window) {
    return reinterpret_cast<gpointer>(window);
}
inline HWND DataHandle(gpointer data) {
    return reinterpret_cast<HWND>(data);
}

// Text from GTK (UTF-8) to the program (Windows-1252); the other way is Utf8FromCp1252 (platform/Cp1252.h).
std::string Cp1252FromUtf8(const char* text);
// A resource text with '&' mnemonics in GTK's form ('_'), "&&" as '&', '_' doubled.
std::string MnemonicLabel(const char* text);
// The text without its mnemonic marks ("&Print PDF" -> "Print PDF").
std::string WithoutMnemonics(const char* text);
// WM_GETTEXT's copy: at most size - 1 bytes of `text` and a terminator; the bytes copied (0, and nothing
// written, for no buffer or no room).
int CopyText(const std::string& text, LPSTR buffer, int size);

// Calls a window procedure from inside a GTK or GLib callback: an exception goes to the window
// exception handler (platform/WinUser.h), never into GTK.
template <class F> void Guarded(F&& call) noexcept {
    try {
        call();
    } catch (...) {
        ReportWindowException(std::current_exception());
    }
}

// Destroys a window being made when its making does not get to the end (a procedure threw or refused):
// no half-made window stays behind. Made() when it did.
class DestroyUnlessMade {
public:
    explicit DestroyUnlessMade(HWND window) : window_(window) {}
    ~DestroyUnlessMade() {
        if (!made_ && FindWindowEntry(window_))
            Guarded([this] { DestroyWindow(window_); });
    }
    DestroyUnlessMade(const DestroyUnlessMade&) = delete;
    DestroyUnlessMade& operator=(const DestroyUnlessMade&) = delete;
    void Made() { made_ = true; }

private:
    HWND window_;
    bool made_ = false;
};
