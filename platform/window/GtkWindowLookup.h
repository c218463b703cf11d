// The GtkWindow behind an HWND, for the window pieces built on the GTK backend (print and page-setup
// dialogs, display device contexts): they make GTK windows of their own, modal to the program's.
//
// Contract: the GtkWindow of a top-level window or a dialog, the dialog's for a control, null for a
// null or stale handle. Owned by the backend: valid until the window is destroyed. GTK thread only.
#pragma once

#include <gtk/gtk.h>

#include "platform/WinUser.h"

GtkWindow* GtkWindowOfHandle(HWND window);
