// The GTK backend: the window calls on the window table, the message queue and the GTK pieces.
#include "platform/window/GtkWindowBackend.h"

#include <algorithm>
#include <thread>

#include "platform/WinError.h"
#include "platform/WindowBackend.h"
#include "platform/window/GtkInput.h"
#include "platform/window/GtkWindowParts.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/X11Window.h"

namespace {

// Carries out Win32-style window calls with GTK widgets, on the one thread that ran
// InstallGtkWindowBackend, whose id is kept here. Calls that name a window turn the handle into a
// WindowEntry, then read or change that entry, its GTK widget or both. Messages reach a window
// either at once through CallWindowProcedure or by way of the queue, from which the program takes
// them and passes them to DispatchMessage. A procedure may destroy windows while it runs, so code
// that needs an entry after such a call looks it up again by handle.
std::thread::id gtkThread;

// A default-constructed thread id equals that of no running thread, so this is false everywhere
// until the backend has been installed.
bool OnGtkThread() {
    return std::this_thread::get_id() == gtkThread;
}

// The entry of a window named by a call on the GTK thread; null with the last error otherwise.
WindowEntry* Entry(HWND window) {
    // The thread is checked before the window table is read, so a call from another thread gets
    // its error without touching the table.
    if (!OnGtkThread()) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return nullptr;
    }
    return CheckedWindowEntry(window);
}

// A call that may name no window (a thread timer, a thread message): on the GTK thread, and the window
// live when one is named; false with the last error otherwise.
bool NoneOrLive(HWND window) {
    // Entry makes the thread check itself and sets the last error, so only the case without a
    // window needs its own check below.
    if (window)
        return Entry(window) != nullptr;
    if (!OnGtkThread()) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return false;
    }
    return true;
}

// Serves both map-event and unmap-event. Its data is the handle, not the entry, so a signal that
// comes after the entry has been removed finds nothing.
gboolean OnMapped(GtkWidget*, GdkEvent* event, gpointer data) {
    if (WindowEntry* e = FindWindowEntry(DataHandle(data))) {
        e->viewable = event->type == GDK_MAP;
        // Draws counted before the window was mapped or unmapped say nothing about what is on
        // screen now, so WindowShowsItsPaint has to wait for a new one.
        e->drawsShown = 0;
    }
    // FALSE lets GTK run the remaining handlers of the event.
    return FALSE;
}

// BeginPaint serves only top-level windows, so for a dialog the draw signal itself shows that its
// contents were drawn.
gboolean OnDialogDrawn(GtkWidget*, cairo_t*, gpointer data) {
    if (WindowEntry* e = FindWindowEntry(DataHandle(data)))
        ++e->drawsShown;
    // Returning TRUE would stop GTK's own drawing, and the dialog's controls would not appear.
    return FALSE;
}

// ShowWindow calls this on each show of a window that is not a control. The mark on the GTK object
// keeps the handlers from being connected twice, which would count each dialog draw twice.
void WatchMapping(WindowEntry& e) {
    if (g_object_get_data(G_OBJECT(e.window), "orvex-watched"))
        return;
    g_object_set_data(G_OBJECT(e.window), "orvex-watched", GINT_TO_POINTER(1));
    // GTK delivers map and unmap events only to widgets that have the structure mask.
    gtk_widget_add_events(e.window, GDK_STRUCTURE_MASK);
    g_signal_connect(e.window, "map-event", G_CALLBACK(OnMapped), HandleData(e.handle));
    g_signal_connect(e.window, "unmap-event", G_CALLBACK(OnMapped), HandleData(e.handle));
    if (e.kind == WindowKind::Dialog)
        g_signal_connect(e.window, "draw", G_CALLBACK(OnDialogDrawn), HandleData(e.handle));
}

// A control is shown and hidden through its own widget; the other kinds through their GtkWindow.
GtkWidget* Shown(const WindowEntry& e) {
    return e.kind == WindowKind::Control ? e.widget : e.window;
}

// The screen rectangle of a top-level window or dialog; false before it is realized.
bool ScreenRect(const WindowEntry& e, RECT* rect) {
    GdkWindow* w = e.window ? gtk_widget_get_window(e.window) : nullptr;
    if (!w)
        return false;
    GdkRectangle frame;
    // The extents include the frame drawn by the window manager. Right and bottom lie just
    // outside: a 640 by 480 frame at (100, 50) gives {100, 50, 740, 530}.
    gdk_window_get_frame_extents(w, &frame);
    *rect = {frame.x, frame.y, frame.x + frame.width, frame.y + frame.height};
    return true;
}

// Keeps only the focus handle itself; other window state lives in the window table, the queue and
// the input code, which the free functions below reach too.
class GtkBackend final : public WindowBackend {
public:
    const char* Name() const override { return "gtk"; }
    bool Screen(ScreenSize* size) const override {
        GdkDisplay* display = gdk_display_get_default();
        GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
        // A display need not name a primary monitor; the first one stands in for it then.
        if (!monitor && display && gdk_display_get_n_monitors(display) > 0)
            monitor = gdk_display_get_monitor(display, 0);
        if (!monitor)
            return false;
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        size->width = area.width;
        size->height = area.height;
        size->widthMm = gdk_monitor_get_width_mm(monitor);
        size->heightMm = gdk_monitor_get_height_mm(monitor);
        double resolution = gdk_screen_get_resolution(gdk_display_get_default_screen(display));
        // GDK gives a negative resolution when none is set, and 96 is used then. Otherwise it is
        // rounded to the nearest whole number: 95.6 becomes 96.
        size->dpi = resolution > 0 ? int(resolution + 0.5) : 96;
        return true;
    }
    std::string ShowState() const override {
        return "windows " + std::to_string(LiveWindowCount()) + ", queued messages " +
               std::to_string(QueuedCount()) + ", timers " + std::to_string(TimerCount());
    }

    HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                        int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                        LPVOID param) override {
        if (!OnGtkThread()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return nullptr;
        }
        const WNDCLASSEXA* windowClass = FindWindowClass(className);
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        WNDCLASSEXA copy = *windowClass; // the class may be unregistered by a procedure meanwhile
        // Copying the structure copies only the pointer to the name, so the text is copied as
        // well. It has to live until CreateTopLevel returns.
        std::string name = copy.lpszClassName;
        copy.lpszClassName = name.c_str();
        return CreateTopLevel(exStyle, copy, windowName, style, x, y, width, height, parent, instance, menu,
                              param);
    }

    // Destroys owned windows first, then hides the window and sends its last messages, and only
    // then removes the entry and widgets. Controls take the shorter way through DestroyControl and
    // get no WM_DESTROY from here.
    BOOL DestroyWindow(HWND window) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        // A procedure may call DestroyWindow again for the window being destroyed; the flag ends
        // that call here instead of starting a second teardown.
        if (e->destroying)
            return TRUE;
        e->destroying = true;
        // Owned windows go first, as on Windows.
        for (HWND other : LiveWindows())
            if (WindowEntry* o = FindWindowEntry(other);
                o && o->parent == window && o->kind != WindowKind::Control)
                DestroyWindow(other);
        // Destroying the owned windows ran their procedures and changed the table, so the earlier
        // pointer is not relied on.
        e = FindWindowEntry(window);
        if (e->kind == WindowKind::Control) {
            DestroyControl(window);
            return TRUE;
        }
        if (e->window)
            gtk_widget_hide(e->window);
        // Stopped before the last messages, so no timer set earlier can fire during them.
        // RemoveWindow stops timers again for those that WM_DESTROY may start.
        StopWindowTimers(window);
        if (CaptureWindow() == window)
            ReleaseCaptureWindow();
        // The last messages run the program's code, which may throw: the window goes all the same.
        struct Finish {
            GtkBackend* backend;
            HWND window;
            ~Finish() { backend->RemoveWindow(window); }
        } finish{this, window};
        // The entry stays in the table during both messages, so the procedure can still use the
        // handle, for example to read its user data. The removal comes when finish leaves scope.
        CallWindowProcedure(window, WM_DESTROY, 0, 0);
        CallWindowProcedure(window, WM_NCDESTROY, 0, 0);
        return TRUE;
    }

    // Does not go through Entry, so a call from another thread gets FALSE without the thread error
    // being set.
    BOOL IsWindow(HWND window) override { return OnGtkThread() && FindWindowEntry(window) ? TRUE : FALSE; }

    // The fallback for messages a procedure does not handle. Controls go to ControlMessage, so the
    // cases below concern top-level windows and dialogs.
    LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return 0;
        if (e->kind == WindowKind::Control)
            return ControlMessage(window, message, wParam, lParam);
        switch (message) {
        // Under the Win32 rules FALSE here would mean that the window must not be created.
        case WM_NCCREATE:
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint clears the invalid state, so a program that ignores WM_PAINT is not left
            // with a window that still needs painting.
            if (BeginPaint(window, &paint))
                EndPaint(window, &paint);
            return 0;
        }
        case WM_SETTEXT:
            return SetWindowText(window, reinterpret_cast<LPCSTR>(lParam));
        case WM_GETTEXT:
            // wParam carries the size of the buffer, lParam its address.
            return CopyText(e->text, reinterpret_cast<LPSTR>(lParam), int(wParam));
        case WM_GETTEXTLENGTH:
            return LRESULT(e->text.size());
        default:
            return 0;
        }
    }

    // Returns whether the window was visible before the call, not whether the call succeeded. A
    // control only has its widget switched; other windows also get WM_SHOWWINDOW when their
    // visibility changes.
    BOOL ShowWindow(HWND window, int command) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        GtkWidget* widget = Shown(*e);
        bool wasVisible = widget && gtk_widget_get_visible(widget);
        if (e->kind == WindowKind::Control) {
            gtk_widget_set_visible(widget, command != SW_HIDE);
            return wasVisible;
        }
        if (command == SW_HIDE) {
            if (wasVisible) {
                CallWindowProcedure(window, WM_SHOWWINDOW, FALSE, 0);
                // The procedure may have destroyed the window during WM_SHOWWINDOW, so it is
                // looked up before being hidden.
                if ((e = FindWindowEntry(window)))
                    gtk_widget_hide(e->window);
            }
            return wasVisible;
        }
        if (!wasVisible) {
            CallWindowProcedure(window, WM_SHOWWINDOW, TRUE, 0);
            // As with hiding, the procedure may have destroyed the window, and then nothing is
            // left to show.
            if (!(e = FindWindowEntry(window)))
                return FALSE;
        }
        // Connected before gtk_widget_show, or the first map event could be missed and viewable
        // would stay false.
        WatchMapping(*e);
        GtkWindow* w = GTK_WINDOW(e->window);
        bool activate = command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE;
        // Has to be set before the window is mapped, since it tells the window manager whether
        // mapping may give it the focus.
        gtk_window_set_focus_on_map(w, activate);
        // Only a window that was hidden goes to the top of the order; showing a visible one again
        // keeps its place.
        if (!wasVisible)
            e->zOrder = NextZOrder();
        gtk_widget_show(e->window);
        switch (command) {
        case SW_SHOWMAXIMIZED:
            gtk_window_maximize(w);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            gtk_window_iconify(w);
            break;
        case SW_RESTORE:
            // Restoring undoes both states, since the window may be minimized, maximized or both.
            gtk_window_deiconify(w);
            gtk_window_unmaximize(w);
            break;
        default:
            break;
        }
        // A newly shown top-level window is marked for painting; one that was already visible
        // keeps the contents it has.
        if (!wasVisible && e->kind == WindowKind::TopLevel)
            MarkInvalid(*e, nullptr);
        return wasVisible;
    }

    BOOL IsWindowVisible(HWND window) override {
        WindowEntry* e = Entry(window);
        GtkWidget* widget = e ? Shown(*e) : nullptr;
        return widget && gtk_widget_get_visible(widget) ? TRUE : FALSE;
    }

    // Sends WM_PAINT straight to the procedure, past the queue, so the painting is done when the
    // call returns. A valid or hidden window gets no message, and the answer is still TRUE.
    BOOL UpdateWindow(HWND window) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        if (e->kind == WindowKind::TopLevel && e->invalid && gtk_widget_get_visible(e->window))
            CallWindowProcedure(window, WM_PAINT, 0, 0);
        return TRUE;
    }

    // The window to insert after is ignored. Controls move inside their GtkFixed parent, in its
    // coordinates; other windows move on the screen.
    BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        if (e->kind == WindowKind::Control) {
            GtkWidget* fixed = gtk_widget_get_parent(e->widget);
            if (!(flags & SWP_NOMOVE) && GTK_IS_FIXED(fixed))
                gtk_fixed_move(GTK_FIXED(fixed), e->widget, x, y);
            // GTK reads a size request of -1 as "use the natural size", so sizes are kept at 1 or
            // more.
            if (!(flags & SWP_NOSIZE))
                gtk_widget_set_size_request(e->widget, std::max(width, 1), std::max(height, 1));
        } else {
            GtkWindow* w = GTK_WINDOW(e->window);
            if (!(flags & SWP_NOMOVE))
                gtk_window_move(w, x, y);
            if (!(flags & SWP_NOSIZE)) {
                // gtk_window_resize accepts only sizes above zero.
                width = std::max(width, 1);
                height = std::max(height, 1);
                gtk_window_resize(w, width, height);
                if (e->kind == WindowKind::TopLevel) {
                    // The client area is what the visible scroll bars leave: a width of 800 with a
                    // vertical bar 16 wide gives 784.
                    int cw = width - (e->vbar.shown ? gtk_widget_get_allocated_width(e->vbar.widget) : 0);
                    int ch = height - (e->hbar.shown ? gtk_widget_get_allocated_height(e->hbar.widget) : 0);
                    // An unchanged client size sends no WM_SIZE, so a procedure that sets the same
                    // size again while handling it does not go round in circles.
                    if (cw != e->clientWidth || ch != e->clientHeight) {
                        ResizeClient(*e, cw, ch);
                        // With SWP_NOREDRAW the resize itself asks for no painting. This comes
                        // before WM_SIZE, so an invalidation made by the procedure still counts.
                        if (flags & SWP_NOREDRAW)
                            e->invalid = false;
                        CallWindowProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(cw), WORD(ch)));
                    }
                }
            }
        }
        // ShowWindow finds the entry anew from the handle, as WM_SIZE may have ended the window.
        // If both flags are given, showing wins.
        if (flags & SWP_SHOWWINDOW)
            ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
        else if (flags & SWP_HIDEWINDOW)
            ShowWindow(window, SW_HIDE);
        return TRUE;
    }

    // Top-level windows answer with the size stored in their entry. Dialogs and controls answer
    // with what GTK has allotted them, and with the stored size until they are realized.
    BOOL GetClientRect(HWND window, RECT* rect) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        int width = e->clientWidth, height = e->clientHeight;
        if (e->kind == WindowKind::Dialog && e->fixed && gtk_widget_get_realized(e->fixed)) {
            width = gtk_widget_get_allocated_width(e->fixed);
            height = gtk_widget_get_allocated_height(e->fixed);
        } else if (e->kind == WindowKind::Control && gtk_widget_get_realized(e->widget)) {
            width = gtk_widget_get_allocated_width(e->widget);
            height = gtk_widget_get_allocated_height(e->widget);
        }
        *rect = {0, 0, width, height};
        return TRUE;
    }

    BOOL GetWindowRect(HWND window, RECT* rect) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        POINT origin{0, 0};
        // A control has no frame of its own, and an unrealized window has no frame yet. Both get
        // their client size placed at the client origin: 80 by 24 at (300, 200) gives {300, 200,
        // 380, 224}.
        if (e->kind == WindowKind::Control || !ScreenRect(*e, rect)) {
            RECT client{0, 0, 0, 0};
            GetClientRect(window, &client);
            ClientOrigin(*e, &origin);
            *rect = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        }
        return TRUE;
    }

    BOOL ClientToScreen(HWND window, POINT* point) override { return Shift(window, point, +1); }
    BOOL ScreenToClient(HWND window, POINT* point) override { return Shift(window, point, -1); }

    // Finds the topmost mapped window by comparing order numbers, not by asking GTK. Controls are
    // passed over, so the answer is the top-level window or dialog around them.
    HWND WindowFromPoint(POINT point) override {
        if (!OnGtkThread())
            return nullptr;
        HWND best = nullptr;
        unsigned long bestZ = 0;
        for (HWND handle : LiveWindows()) {
            WindowEntry* e = FindWindowEntry(handle);
            RECT r;
            if (!e || e->kind == WindowKind::Control || !e->viewable || !ScreenRect(*e, &r))
                continue;
            // Right and bottom are outside, so a point on the shared edge of two adjoining windows
            // belongs to only one of them.
            bool inside = point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
            // Popups stay above the windows they belong to.
            unsigned long z = e->zOrder + ((e->style & WS_POPUP) ? (1ul << 30) : 0);
            // The popup bonus outweighs ordinary order numbers: a popup of order 5 counts as
            // 1073741829 and beats a plain window of order 900.
            if (inside && (!best || z > bestZ)) {
                best = handle;
                bestZ = z;
            }
        }
        return best;
    }

    HWND GetParent(HWND window) override {
        WindowEntry* e = Entry(window);
        return e ? e->parent : nullptr;
    }

    BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) override {
        // Without a window, all top-level windows are invalidated. On another thread the null
        // handle goes on to Entry, which sets the thread error.
        if (!window && OnGtkThread()) {
            for (HWND handle : LiveWindows())
                if (WindowEntry* e = FindWindowEntry(handle); e && e->kind == WindowKind::TopLevel)
                    MarkInvalid(*e, nullptr);
            return TRUE;
        }
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        // Top-level windows remember the area for a later WM_PAINT. GTK draws dialogs and controls
        // itself, so these are simply redrawn whole.
        if (e->kind == WindowKind::TopLevel)
            MarkInvalid(*e, rect);
        else if (GtkWidget* widget = Shown(*e))
            gtk_widget_queue_draw(widget);
        return TRUE;
    }

    LONG_PTR GetWindowLongPtr(HWND window, int index) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return 0;
        switch (index) {
        case GWLP_USERDATA:
            return e->userData;
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(e->procedure);
        case GWLP_ID:
            return e->controlId;
        case GWL_STYLE:
            return LONG_PTR(e->style);
        case GWL_EXSTYLE:
            return LONG_PTR(e->exStyle);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(e->parent);
        default:
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
    }

    // Returns the previous value, so 0 can be a valid answer as well as a failure. New styles are
    // only stored here; the GTK widget does not change. GWLP_HWNDPARENT can be read but not set.
    LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return 0;
        // Read before the switch overwrites the field.
        LONG_PTR previous = GetWindowLongPtr(window, index);
        switch (index) {
        case GWLP_USERDATA:
            e->userData = value;
            break;
        case GWLP_WNDPROC:
            // CallWindowProcedure uses the stored procedure only for top-level windows, so the
            // other kinds do not take a new one.
            if (e->kind == WindowKind::TopLevel)
                e->procedure = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_ID:
            e->controlId = int(value);
            break;
        case GWL_STYLE:
            e->style = DWORD(value);
            break;
        case GWL_EXSTYLE:
            e->exStyle = DWORD(value);
            break;
        default:
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        return previous;
    }

    BOOL SetWindowText(HWND window, LPCSTR text) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        if (e->kind == WindowKind::Control) {
            SetControlText(window, text);
            return TRUE;
        }
        // The entry keeps the program's own bytes, so reading the text back gives them unchanged;
        // only the title passed to GTK is turned into UTF-8. A null text counts as empty.
        e->text = text ? text : "";
        gtk_window_set_title(GTK_WINDOW(e->window), Utf8FromCp1252(e->text.c_str()).c_str());
        return TRUE;
    }

    int GetWindowText(HWND window, LPSTR buffer, int bufferSize) override {
        // Cleared before the window is checked, so the caller finds an empty string even when the
        // call fails.
        if (bufferSize > 0)
            buffer[0] = '\0';
        WindowEntry* e = Entry(window);
        if (!e)
            return 0;
        return CopyText(e->kind == WindowKind::Control ? ControlText(*e) : e->text, buffer, bufferSize);
    }

    int GetWindowTextLength(HWND window) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return 0;
        // Counts bytes without the terminator: "Plot" gives 4, so the caller needs a buffer of 5.
        return int((e->kind == WindowKind::Control ? ControlText(*e) : e->text).size());
    }

    // Returns whether the window was disabled before, as Win32 does, not whether the call
    // succeeded.
    BOOL EnableWindow(HWND window, BOOL enable) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        bool wasDisabled = !e->enabled;
        bool now = enable != FALSE;
        // No change means no WM_ENABLE either.
        if (e->enabled == now)
            return wasDisabled;
        // Stored before WM_ENABLE is sent, so a procedure that calls IsWindowEnabled sees the new
        // state.
        e->enabled = now;
        if (e->kind == WindowKind::Control)
            gtk_widget_set_sensitive(e->widget, now);
        else if (e->kind == WindowKind::Dialog)
            gtk_widget_set_sensitive(e->fixed, now);
        else
            EnableTopLevel(*e);
        CallWindowProcedure(window, WM_ENABLE, now, 0);
        return wasDisabled;
    }

    BOOL IsWindowEnabled(HWND window) override {
        WindowEntry* e = Entry(window);
        return e && e->enabled ? TRUE : FALSE;
    }

    BOOL SetForegroundWindow(HWND window) override {
        WindowEntry* e = Entry(window);
        if (!e || e->kind == WindowKind::Control)
            return FALSE;
        gtk_window_present(GTK_WINDOW(e->window));
        // Recorded here as well, so that WindowFromPoint ranks the window above those raised
        // earlier.
        e->zOrder = NextZOrder();
        return TRUE;
    }

    HWND SetFocus(HWND window) override {
        HWND previous = focus_;
        // Only the remembered handle is cleared; the focus inside GTK stays where it is.
        if (!window) {
            focus_ = nullptr;
            return previous;
        }
        WindowEntry* e = Entry(window);
        if (!e)
            return nullptr;
        // The keyboard goes to the content widget of a control or the drawing area of a window,
        // and to the GtkWindow itself if there is no area.
        GtkWidget* target = e->kind == WindowKind::Control ? e->content : e->area ? e->area : e->window;
        gtk_widget_grab_focus(target);
        focus_ = window;
        return previous;
    }

    HWND SetCapture(HWND window) override { return Entry(window) ? SetCaptureWindow(window) : nullptr; }
    BOOL ReleaseCapture() override { return OnGtkThread() ? ReleaseCaptureWindow() : TRUE; }
    HWND GetCapture() override { return OnGtkThread() ? CaptureWindow() : nullptr; }
    HCURSOR SetCursor(HCURSOR cursor) override { return OnGtkThread() ? SetCurrentCursor(cursor) : nullptr; }

    BOOL GetCursorPos(POINT* point) override {
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
        int x = 0, y = 0;
        gdk_device_get_position(pointer, nullptr, &x, &y);
        *point = {x, y};
        return TRUE;
    }

    SHORT GetKeyState(int virtualKey) override { return OnGtkThread() ? KeyStateOf(virtualKey) : 0; }

    // Only queues the message; the procedure runs once the program takes it out and dispatches it.
    // A null window makes it a message for the thread.
    BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (!NoneOrLive(window))
            return FALSE;
        MSG m{};
        m.hwnd = window;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        QueuePost(m);
        return TRUE;
    }

    // Calls the procedure directly, ahead of anything queued, and so can return its result.
    LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        return Entry(window) ? CallWindowProcedure(window, message, wParam, lParam) : 0;
    }

    BOOL GetMessage(MSG* message, HWND window, UINT min, UINT max) override {
        if (!OnGtkThread())
            return WindowBackend::GetMessage(message, window, min, max);
        // -1 is the Win32 answer for a failed call. 0 would be taken for WM_QUIT and end the
        // program's message loop.
        if (window && !Entry(window))
            return -1;
        return QueueGetMessage(message, window, min, max);
    }

    BOOL PeekMessage(MSG* message, HWND window, UINT min, UINT max, UINT remove) override {
        if (!OnGtkThread())
            return FALSE;
        // GTK events are handled first, so messages they give rise to can already be found in the
        // queue.
        PumpPendingEvents();
        // Without PM_REMOVE the message stays queued and the next call can return it again.
        return QueueTake(message, window, min, max, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
    }

    // Makes a character message from a key press, for letters, unshifted digits and a few control
    // keys. Other keys give FALSE and no character.
    BOOL TranslateMessage(const MSG* message) override {
        if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)
            return FALSE;
        int vk = int(message->wParam);
        // The high bit tells that a key is held down, the low bit that a lock key is switched on.
        bool shift = (KeyStateOf(VK_SHIFT) & 0x8000) != 0;
        bool caps = (KeyStateOf(VK_CAPITAL) & 1) != 0;
        int ch = 0;
        // Letter key codes equal the capital letters. Shift and Caps Lock cancel each other, so
        // with neither or both key 65 gives 65 - 65 + 97 = 97, "a"; with just one it stays 65,
        // "A".
        if (vk >= 'A' && vk <= 'Z')
            ch = (shift != caps) ? vk : vk - 'A' + 'a';
        else if (vk >= '0' && vk <= '9' && !shift)
            ch = vk;
        else if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE)
            ch = vk;
        if (!ch)
            return FALSE;
        // The copy keeps the window, lParam and time of the key press.
        MSG character = *message;
        character.message = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        character.wParam = WPARAM(ch);
        // Put at the front, so the character follows its own key press and does not land behind
        // keys typed later.
        QueuePostFront(character);
        return TRUE;
    }

    LRESULT DispatchMessage(const MSG* message) override {
        // A timer with a procedure of its own carries it in lParam. It is called directly and
        // needs no window.
        if (message->message == WM_TIMER && message->lParam) {
            auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
            procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
            return 0;
        }
        if (!message->hwnd)
            return 0;
        // The window may have been destroyed after the message was taken from the queue.
        if (!Entry(message->hwnd))
            return 0;
        return CallWindowProcedure(message->hwnd, message->message, message->wParam, message->lParam);
    }

    void PostQuitMessage(int exitCode) override {
        if (OnGtkThread())
            QueueQuit(exitCode);
    }

    UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) override {
        if (!NoneOrLive(window))
            return 0;
        return StartTimer(window, id, milliseconds, procedure);
    }

    BOOL KillTimer(HWND window, UINT_PTR id) override {
        if (!OnGtkThread() || (window && !Entry(window)))
            return FALSE;
        // No timer with this id is running for the window.
        if (!StopTimer(window, id)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return TRUE;
    }

    HDC BeginPaint(HWND window, PAINTSTRUCT* paint) override {
        *paint = PAINTSTRUCT{};
        WindowEntry* e = Entry(window);
        if (!e || e->kind != WindowKind::TopLevel)
            return nullptr;
        // A window that is not invalid gets an empty rectangle but still a DC, so the program can
        // paint outside WM_PAINT.
        paint->rcPaint = e->invalid ? e->invalidRect : RECT{0, 0, 0, 0};
        // Cleared before the program paints, so an invalidation made while painting leads to
        // another WM_PAINT.
        e->invalid = false;
        // Draws from before this paint no longer count; WindowShowsItsPaint waits for the next
        // one.
        e->drawsShown = 0;
        paint->hdc = WindowPaintDC(*e);
        return paint->hdc;
    }

    BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) override {
        // Released before the window is looked up, so the DC is given back even if the window was
        // destroyed while painting.
        if (paint->hdc)
            ReleaseDC(window, paint->hdc);
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        // Asks GTK to draw the area again, so that the new painting gets onto the screen.
        if (e->area)
            gtk_widget_queue_draw(e->area);
        return TRUE;
    }

    HDC GetWindowDC(HWND window) override {
        WindowEntry* e = Entry(window);
        if (!e || e->kind != WindowKind::TopLevel) {
            if (e)
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        return WindowPaintDC(*e);
    }

    bool ReleaseWindowDC(HWND, HDC) override { return false; }

    int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return 0;
        if (e->kind != WindowKind::TopLevel) {
            SetLastError(ERROR_NO_SCROLLBARS);
            return 0;
        }
        return SetTopLevelScroll(*e, bar, *info);
    }

    BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) override {
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        if (e->kind != WindowKind::TopLevel) {
            SetLastError(ERROR_NO_SCROLLBARS);
            return FALSE;
        }
        return GetTopLevelScroll(*e, bar, info) ? TRUE : FALSE;
    }

    // Creates the dialog, disables its owner and runs a nested message loop until EndDialog is
    // called or the dialog is gone. Returns the EndDialog result, or -1 if the dialog could not be
    // created.
    INT_PTR DialogBoxParam(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param) override {
        if (!OnGtkThread()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return -1;
        }
        HWND dialog = CreateDialogWindow(templateId, owner, procedure, param, true);
        if (!dialog)
            return -1;
        // Only an owner that was enabled is disabled, and later enabled again. If an outer dialog
        // has already disabled it, it stays disabled until that dialog ends.
        bool disabledOwner = owner && IsWindowEnabled(owner);
        if (disabledOwner)
            EnableWindow(owner, FALSE);
        // Also when a procedure throws: the owner comes back and the dialog goes.
        struct Finish {
            GtkBackend* backend;
            HWND owner, dialog;
            bool enable;
            ~Finish() {
                // Runs procedures (WM_ENABLE, WM_DESTROY), maybe while an exception leaves: theirs go to
                // the handler, never out of a destructor.
                Guarded([&] {
                    // The owner is enabled before the dialog goes, so it can become active again.
                    // A procedure may have destroyed it, hence the check.
                    if (enable && backend->IsWindow(owner))
                        backend->EnableWindow(owner, TRUE);
                });
                // Guarded separately, so an exception while the owner is enabled does not keep the
                // dialog from being destroyed.
                Guarded([&] {
                    if (backend->IsWindow(dialog))
                        backend->DestroyWindow(dialog);
                });
            }
        } finish{this, owner, dialog, disabledOwner};
        WindowEntry* d = FindWindowEntry(dialog);
        // The dialog procedure may have called EndDialog during creation. The dialog is then not
        // shown, and the loop's condition is already met.
        if (d && !d->ended) {
            gtk_window_set_modal(GTK_WINDOW(d->window), TRUE);
            ShowWindow(dialog, SW_SHOW);
        }
        // A dialog destroyed without EndDialog also ends the loop, or it would wait for an answer
        // that cannot come.
        RunModalLoop(
            [dialog] {
                WindowEntry* e = FindWindowEntry(dialog);
                return !e || e->ended;
            },
            dialog);
        // The result is read before finish leaves scope, as its destructor removes the entry. A
        // dialog already gone gives 0.
        d = FindWindowEntry(dialog);
        return d ? d->result : 0;
    }

    HWND CreateDialogParam(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param) override {
        if (!OnGtkThread()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return nullptr;
        }
        return CreateDialogWindow(templateId, owner, procedure, param, false);
    }

    // Only notes the result and hides the dialog. For a modal one, DialogBoxParam then sees the
    // flag, leaves its loop and destroys the window.
    BOOL EndDialog(HWND dialog, INT_PTR result) override {
        WindowEntry* d = Entry(dialog);
        if (!d)
            return FALSE;
        if (d->kind != WindowKind::Dialog) {
            SetLastError(ERROR_WINDOW_NOT_DIALOG);
            return FALSE;
        }
        d->ended = true;
        d->result = result;
        gtk_widget_hide(d->window);
        // The modal loop may be asleep waiting for events; waking the main context makes it test
        // its condition again.
        g_main_context_wakeup(nullptr);
        return TRUE;
    }

    BOOL IsDialogMessage(HWND dialog, MSG* message) override {
        WindowEntry* d = OnGtkThread() ? FindWindowEntry(dialog) : nullptr;
        if (!d || d->kind != WindowKind::Dialog)
            return FALSE;
        WindowEntry* target = FindWindowEntry(message->hwnd);
        // Only messages for the dialog or its own controls are handled; with FALSE the caller
        // dispatches the rest itself.
        if (!target || (message->hwnd != dialog && target->parent != dialog))
            return FALSE;
        if (message->message == WM_KEYDOWN &&
            (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE)) {
            WindowEntry* button = FindWindowEntry(d->defaultButton);
            // Escape stands for IDCANCEL. Enter stands for the default button, or for IDOK if the
            // dialog has none.
            int id = message->wParam == VK_ESCAPE ? IDCANCEL : button ? button->controlId : IDOK;
            // Looks like a click on that button. If no control has the id, lParam is null and the
            // command is sent all the same.
            CallWindowProcedure(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED),
                                reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
            return TRUE;
        }
        // Dispatched here, so TRUE tells the caller not to dispatch it a second time.
        DispatchMessage(message);
        return TRUE;
    }

    HWND GetDlgItem(HWND dialog, int id) override {
        WindowEntry* d = Entry(dialog);
        if (!d)
            return nullptr;
        // If several controls share an id, the first in the list is returned.
        for (HWND control : d->controls)
            if (WindowEntry* c = FindWindowEntry(control); c && c->controlId == id)
                return control;
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
        return nullptr;
    }

    int GetDlgCtrlID(HWND control) override {
        WindowEntry* c = Entry(control);
        return c && c->kind == WindowKind::Control ? c->controlId : 0;
    }

    BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) override {
        if (!OnGtkThread()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return FALSE;
        }
        return TrackMenu(menu, flags, x, y, owner);
    }

    BOOL GetFileName(OPENFILENAMEA* dialog, bool save, DWORD* error) override {
        // No owner is allowed, but one that is named has to be live. The failure goes into the
        // dialog error, not the last error.
        if (!OnGtkThread() || (dialog->hwndOwner && !FindWindowEntry(dialog->hwndOwner))) {
            *error = CDERR_DIALOGFAILURE;
            return FALSE;
        }
        return RunFileDialog(dialog, save, error);
    }

    PrintDialogAnswer PageSetupDialog(HWND owner, PrintDialogSettings* settings) override {
        if (!OnGtkThread() || (owner && !FindWindowEntry(owner)))
            return PrintDialogAnswer::Failed;
        return RunPageSetupDialog(owner, settings);
    }

    PrintDialogAnswer PrintDialog(HWND owner, PrintDialogSettings* settings) override {
        if (!OnGtkThread() || (owner && !FindWindowEntry(owner)))
            return PrintDialogAnswer::Failed;
        return RunPrintDialog(owner, settings);
    }

    bool MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, int* answer) override {
        // On another thread nothing is shown and the answer is left untouched; false tells the
        // caller so.
        if (!OnGtkThread())
            return false;
        *answer = RunMessageBox(FindWindowEntry(owner) ? owner : nullptr, text, caption, type);
        return true;
    }

private:
    // Moves a point by the client area's screen origin: +1 from client to screen, -1 back.
    BOOL Shift(HWND window, POINT* point, int direction) {
        WindowEntry* e = Entry(window);
        if (!e)
            return FALSE;
        POINT origin{0, 0};
        ClientOrigin(*e, &origin);
        // With the client origin at (100, 50), the client point (10, 20) becomes (110, 70) on
        // screen, and -1 leads back.
        point->x += direction * origin.x;
        point->y += direction * origin.y;
        return TRUE;
    }

    static void DestroyControl(HWND control) {
        WindowEntry* c = FindWindowEntry(control);
        // Taken out first, as the entry is gone by the time the widget is destroyed.
        GtkWidget* widget = c->widget;
        if (WindowEntry* d = FindWindowEntry(c->parent))
            d->controls.erase(std::remove(d->controls.begin(), d->controls.end(), control),
                              d->controls.end());
        QueueForgetWindow(control);
        RemoveWindowEntry(control);
        if (widget)
            gtk_widget_destroy(widget);
    }

    // The last step of DestroyWindow: clears the window from the queue, the timers, the input
    // state and the table, then frees its GTK and cairo objects. A window already gone is left
    // alone.
    void RemoveWindow(HWND window) {
        WindowEntry* e = FindWindowEntry(window);
        if (!e)
            return;
        // These are copied out because the entry, which holds them, is removed before they are
        // freed.
        GtkWidget* widget = e->window;
        cairo_surface_t* backing = e->backing;
        std::vector<GtkWidget*> hidden = e->hiddenRadios;
        // Only the controls' entries and queued messages go here; their widgets are destroyed
        // along with the window that contains them.
        for (HWND control : e->controls) {
            QueueForgetWindow(control);
            RemoveWindowEntry(control);
        }
        StopWindowTimers(window);
        ForgetInputWindow(window);
        QueueForgetWindow(window);
        if (focus_ == window)
            focus_ = nullptr;
        RemoveWindowEntry(window);
        // The signals GTK sends while the widgets go find no entry any more.
        if (widget)
            gtk_widget_destroy(widget);
        for (GtkWidget* radio : hidden) {
            gtk_widget_destroy(radio);
            // Gives back the reference held on the hidden radio button, which destroying the
            // widget does not do.
            g_object_unref(radio);
        }
        if (backing)
            cairo_surface_destroy(backing);
    }

    // The window last given the focus through SetFocus, which returns it as the previous one. It
    // does not follow focus changes that GTK makes by itself.
    HWND focus_ = nullptr;
};

// Set only once GTK has started, so a non-null pointer also means that there is a display to use.
GtkBackend* installed = nullptr;

} // namespace

// A control has no GtkWindow, so its parent's is used. Null means that there is no window to
// attach to.
GtkWindow* OwnerGtkWindow(HWND window) {
    WindowEntry* e = FindWindowEntry(window);
    if (e && e->kind == WindowKind::Control)
        e = FindWindowEntry(e->parent);
    return e && e->window ? GTK_WINDOW(e->window) : nullptr;
}

// Picks the code that handles a message by the kind of window. A handle without an entry gives 0.
// It makes no thread check; the backend's methods do that before they call it.
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowEntry* e = FindWindowEntry(window);
    if (!e)
        return 0;
    switch (e->kind) {
    case WindowKind::Dialog:
        return DialogWindowProcedure(window, message, wParam, lParam);
    case WindowKind::Control:
        return ControlMessage(window, message, wParam, lParam);
    case WindowKind::TopLevel:
        break;
    }
    // A window without a procedure still gets the default handling.
    return e->procedure ? e->procedure(window, message, wParam, lParam)
                        : DefWindowProcA(window, message, wParam, lParam);
}

bool InstallGtkWindowBackend() {
    // A second call only makes this backend current again; GTK is not started twice and the GTK
    // thread stays the same.
    if (installed) {
        SetWindowBackend(installed);
        return true;
    }
    // Numbers are printed and read in the C locale everywhere in the program.
    gtk_disable_setlocale();
    // Unlike gtk_init, this returns when no display can be opened, so the caller can carry on
    // without GTK. Nothing has been stored yet, and a later call may try again.
    if (!gtk_init_check(nullptr, nullptr))
        return false;
    // Has to be set before the backend is used, since its thread checks compare against it.
    gtkThread = std::this_thread::get_id();
    installed = new GtkBackend();
    SetWindowBackend(installed);
    return true;
}

unsigned long WindowX11Id(HWND window) {
    WindowEntry* e = FindWindowEntry(window);
    GtkWidget* widget = e ? Shown(*e) : nullptr;
    return widget ? X11IdOf(gtk_widget_get_window(widget)) : 0;
}

// True when the window is mapped, no painting is pending and at least one draw has followed the
// last paint or mapping change. Before that, the screen may still show older contents.
bool WindowShowsItsPaint(HWND window) {
    WindowEntry* e = FindWindowEntry(window);
    return e && e->viewable && !e->invalid && e->drawsShown > 0;
}

void FlushDisplay() {
    // Waits until the display server has handled the requests sent so far, where a plain flush
    // would only send them.
    if (installed)
        gdk_display_sync(gdk_display_get_default());
}
