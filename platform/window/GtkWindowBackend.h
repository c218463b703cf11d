// The GTK 3 backend of the window API (platform/WinUser.h): the only code that includes GTK. Linked only
// by the `orvex` program and the window tests.
//
// Contract:
// - InstallGtkWindowBackend opens the display (gtk_init_check, after telling GTK to leave the locale
//   alone: numbers stay in the C locale) and installs the backend: true when it is installed, now or
//   before; false, with nothing changed and nothing written, when there is no display. The backend
//   stays for the rest of the process.
// - Windows, messages and timers belong to the thread that installed it (see platform/WinUser.h).
// - The rest is for tests and tools that look at windows from outside (xdotool, ImageMagick's import):
//   the X window of a window or dialog (0 before it is shown), whether a window shows what it painted
//   last (mapped, no update waiting, drawn since), and a flush of the display's requests.
#pragma once

#include "platform/WinUser.h"

bool InstallGtkWindowBackend();

unsigned long WindowX11Id(HWND window);
bool WindowShowsItsPaint(HWND window);
void FlushDisplay();
