// Mouse and keyboard input of top-level windows: GDK events as queued WM_* messages with the Windows
// packing, the mouse capture, the cursor, and the key state.
//
// Contract:
// - Mouse messages go to the capture window when there is one, else to the window under the pointer,
//   with client coordinates of that window as signed words in lParam (negative or beyond the client
//   size outside it) and the MK_* states in wParam: the buttons held after the event and Shift/Ctrl.
//   WM_MOUSEWHEEL carries WHEEL_DELTA per notch (positive away from the user) in the high word of
//   wParam and screen coordinates in lParam. Consecutive WM_MOUSEMOVEs waiting in the queue for one
//   window are merged, as on Windows. A disabled window gets no input.
// - Keys: WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is held) with the virtual key in
//   wParam and lParam packed as platform/WinUser.h says (platform/window/KeyMapping.h). PostKey answers
//   whether the key became a message.
#pragma once

#include <gtk/gtk.h>

#include "platform/WinUser.h"

void PostButton(HWND window, GdkEventButton* event);
void PostMotion(HWND window, GdkEventMotion* event);
void PostWheel(HWND window, GdkEventScroll* event);
bool PostKey(HWND window, GdkEventKey* event);

HWND CaptureWindow();
HWND SetCaptureWindow(HWND window);
bool ReleaseCaptureWindow();
// A window being destroyed: no longer the capture, the cursor's or the input's window.
void ForgetInputWindow(HWND window);

HCURSOR SetCurrentCursor(HCURSOR cursor);
SHORT KeyStateOf(int virtualKey);
