/*
 * Checks that a GDK window belongs to the X11 backend before reading its id; null gives 0.
 */
#include "platform/window/X11Window.h"

#include <gdk/gdkx.h>

unsigned long X11IdOf(GdkWindow* window) {
    if (!window || !GDK_IS_X11_WINDOW(window))
        return 0;
    return gdk_x11_window_get_xid(window);
}
