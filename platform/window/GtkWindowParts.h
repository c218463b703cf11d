// The pieces of the GTK backend that its files share (internal to platform/window).
//
// Contract: all of it runs on the GTK thread, after gtk_init_check succeeded. Functions that run a
// window procedure may destroy any window (see platform/window/WindowTable.h).
#pragma once

#include <string>

#include "platform/CommDlg.h"
#include "platform/PrintDialogSettings.h"
#include "platform/window/WindowTable.h"

// ---- top-level windows (GtkTopLevel.cpp)
HWND CreateTopLevel(DWORD exStyle, const WNDCLASSEXA& windowClass, LPCSTR name, DWORD style, int x, int y,
                    int width, int height, HWND owner, HINSTANCE instance, HMENU menu, LPVOID param);
// Adds `rect` (client coordinates; null: all of it) to the window's update region.
void MarkInvalid(WindowEntry& entry, const RECT* rect);
HDC WindowPaintDC(WindowEntry& entry);
// The client size record and the backing image follow a new size (keeping what fits).
void ResizeClient(WindowEntry& entry, int width, int height);
int SetTopLevelScroll(WindowEntry& entry, int bar, const SCROLLINFO& info);
bool GetTopLevelScroll(WindowEntry& entry, int bar, SCROLLINFO* info);
// The drawing area and the scroll bars that can move take input as `enabled` says.
void EnableTopLevel(WindowEntry& entry);
// The screen position of the client area's top-left corner; false before the window is realized.
bool ClientOrigin(const WindowEntry& entry, POINT* origin);
void ApplyCursor(HWND window, HCURSOR cursor);

// ---- dialogs and their controls (GtkDialogs.cpp)
HWND CreateDialogWindow(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param, bool modal);
// The dialog's window procedure: its DLGPROC, then what Windows' dialog manager does by default.
LRESULT DialogWindowProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
std::string ControlText(const WindowEntry& control);
void SetControlText(HWND control, const char* text);

// ---- menus, file dialogs, message boxes (GtkFileDialogs.cpp), print dialogs (GtkPrintDialogs.cpp)
BOOL TrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner);
BOOL RunFileDialog(OPENFILENAMEA* dialog, bool save, DWORD* error);
int RunMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Runs a GTK dialog modal to its owner until it answers (its response); the dialog stays the caller's.
// A window procedure that its loop dispatches may throw: the exception leaves it.
int RunGtkDialog(GtkWidget* dialog, HWND owner);
// The caller's GTK dialog, destroyed when the caller's frame ends, also by an exception from its loop, so
// that no dialog stays on the screen with nobody to answer it.
class DestroyedAtExit {
public:
    explicit DestroyedAtExit(GtkWidget* widget) : widget_(widget) {}
    ~DestroyedAtExit() { gtk_widget_destroy(widget_); }
    DestroyedAtExit(const DestroyedAtExit&) = delete;
    DestroyedAtExit& operator=(const DestroyedAtExit&) = delete;

private:
    GtkWidget* widget_;
};
PrintDialogAnswer RunPageSetupDialog(HWND owner, PrintDialogSettings* settings);
PrintDialogAnswer RunPrintDialog(HWND owner, PrintDialogSettings* settings);

// ---- shared
// The GtkWindow of a window, a dialog or a control's dialog; null for none (a null or stale handle).
// Owned by the backend: valid until the window is destroyed.
GtkWindow* OwnerGtkWindow(HWND window);
// Calls the window procedure of any kind of window (Windows' SendMessage on one thread).
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
