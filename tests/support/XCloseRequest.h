// SendCloseRequest: asks an X window to close, as the close box of a window manager does: the
// WM_DELETE_WINDOW message of the WM_PROTOCOLS the window takes part in (GTK turns it into its
// "delete-event"). The test X servers run no window manager, and xdotool can only destroy a window
// behind its program's back.
//
// Contract: header-only, free of GoogleTest and of the program's libraries; the binary links libX11.
// Opens the named display for the one request and closes it again; false when the display cannot be
// opened or the request cannot be sent.
#pragma once

#include <X11/Xlib.h>

#include <string>

inline bool SendCloseRequest(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, Window(window), False, NoEventMask, &event) != 0;
    XSync(x, False);
    XCloseDisplay(x);
    return sent;
}
