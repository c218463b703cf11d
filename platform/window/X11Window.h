// The X11 id of a GDK window (0 when it is no X11 window). Kept apart: the X11 headers define names
// (Window, Status, Bool, None) that the Win*.h headers' users must not see.
#pragma once

typedef struct _GdkWindow GdkWindow;

unsigned long X11IdOf(GdkWindow* window);
