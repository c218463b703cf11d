// Top-level windows: a GtkWindow holding a drawing area that shows the window's backing image, with
// scroll bars beside it; GDK events become queued WM_* messages with the Windows packing.
#include "platform/window/GtkWindowParts.h"

#include <algorithm>
#include <cmath>

#include "platform/DeviceContext.h"
#include "platform/WinError.h"
#include "platform/WindowIcons.h"
#include "platform/window/GtkInput.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowDeviceContext.h"

namespace {

// Used for a window that is not a popup when either of its dimensions is CW_USEDEFAULT.
constexpr int DefaultWidth = 800;
constexpr int DefaultHeight = 600;

// Returns a white surface that the caller owns. The size is raised to at least 1 by 1, so a client
// area shrunk to nothing still has something to draw on.
cairo_surface_t* NewBacking(int width, int height) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

// The bar's natural size across its length, used to estimate the client area before GTK has laid
// anything out.
int BarThickness(GtkWidget* bar, bool vertical) {
    int minimum = 0, natural = 0;
    if (vertical)
        gtk_widget_get_preferred_width(bar, &minimum, &natural);
    else
        gtk_widget_get_preferred_height(bar, &minimum, &natural);
    return natural;
}

// A bar moves when its range is larger than its page.
bool Scrollable(const SCROLLINFO& si) {
    // The range includes both ends: 0 to 100 is 101 positions, so a page of 100 still scrolls and
    // a page of 101 does not.
    return si.nMax > si.nMin && UINT(si.nMax - si.nMin + 1) > si.nPage;
}

// The last position of the thumb: the range's end less the page.
int LastPosition(const SCROLLINFO& si) {
    // With 0 to 100 and a page of 10 the result is 91, where the page shows 91 to 100. Pages of 0
    // and 1 both give 100. It is never below nMin, so it is a valid upper bound for std::clamp.
    return std::max(si.nMin, si.nMax - std::max(int(si.nPage) - 1, 0));
}

// ---- painting

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    // The signal data holds the window's handle, not its entry, so a callback that arrives after
    // the window has gone finds no entry and does nothing.
    WindowEntry* e = FindWindowEntry(DataHandle(data));
    if (!e || !e->backing)
        return FALSE;
    cairo_set_source_surface(cr, e->backing, 0, 0);
    cairo_paint(cr);
    // Counts the draws made while no repaint is pending. The callback in WindowPaintDC sets it
    // back to 0 when the program draws again.
    if (!e->invalid)
        ++e->drawsShown;
    return TRUE;
}

gboolean DeliverSize(gpointer data) {
    HWND window = DataHandle(data);
    WindowEntry* e = FindWindowEntry(window);
    if (!e || !e->sizePending)
        return G_SOURCE_REMOVE;
    // Cleared before the send, so a resize caused by the program's WM_SIZE code can schedule
    // another delivery. The size is packed from the entry now, not at allocation time: several
    // allocations in a row give one message with the last size. The entry is not touched after the
    // send, since the procedure may destroy the window.
    e->sizePending = false;
    LPARAM size = MAKELPARAM(WORD(e->clientWidth), WORD(e->clientHeight));
    Guarded([&] { SendMessageA(window, WM_SIZE, SIZE_RESTORED, size); });
    return G_SOURCE_REMOVE;
}

void OnAreaAllocated(GtkWidget*, GdkRectangle* allocation, gpointer data) {
    HWND window = DataHandle(data);
    WindowEntry* e = FindWindowEntry(window);
    // An allocation of unchanged size neither replaces the backing image nor causes a WM_SIZE.
    if (!e || (allocation->width == e->clientWidth && allocation->height == e->clientHeight))
        return;
    ResizeClient(*e, allocation->width, allocation->height);
    // WM_SIZE runs the program's layout code, which may show or hide scroll bars: not inside GTK's
    // allocation, but right after it.
    if (!e->sizePending) {
        e->sizePending = true;
        g_idle_add_full(G_PRIORITY_HIGH_IDLE, DeliverSize, data, nullptr);
    }
}

// A cursor is set on a GdkWindow, which exists only once the area is realized; ApplyCursor does
// nothing before that.
void OnAreaRealized(GtkWidget*, gpointer data) {
    if (WindowEntry* e = FindWindowEntry(DataHandle(data)))
        if (e->classCursor)
            ApplyCursor(e->handle, e->classCursor);
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    HWND window = DataHandle(data);
    Guarded([&] { SendMessageA(window, WM_CLOSE, 0, 0); });
    return TRUE; // the window goes only when the program destroys it
}

// ---- input

gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
    // Serves both press and release. TRUE is returned even when nothing was posted, so the event
    // does not travel on to parent widgets.
    PostButton(DataHandle(data), event);
    return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    PostMotion(DataHandle(data), event);
    return TRUE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    PostWheel(DataHandle(data), event);
    return TRUE;
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    // FALSE for a key that became no message lets GTK go on with its own handling.
    return PostKey(DataHandle(data), event) ? TRUE : FALSE;
}

// ---- scroll bars

gboolean OnScrollBar(GtkRange* range, GtkScrollType scroll, gdouble value, gpointer data) {
    HWND window = DataHandle(data);
    WindowEntry* e = FindWindowEntry(window);
    if (!e)
        return TRUE;
    // One handler serves both bars and tells them apart by the widget.
    bool vertical = GTK_WIDGET(range) == e->vbar.widget;
    ScrollBar& bar = vertical ? e->vbar : e->hbar;
    int code = SB_ENDSCROLL;
    switch (scroll) {
    // GTK's backward, up and left mean the same step here. Windows gives the horizontal codes the
    // same values as the vertical ones, so the SB_ names for up and down fit both bars.
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_UP:
    case GTK_SCROLL_STEP_LEFT:
        code = SB_LINEUP;
        break;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_DOWN:
    case GTK_SCROLL_STEP_RIGHT:
        code = SB_LINEDOWN;
        break;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_UP:
    case GTK_SCROLL_PAGE_LEFT:
        code = SB_PAGEUP;
        break;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_DOWN:
    case GTK_SCROLL_PAGE_RIGHT:
        code = SB_PAGEDOWN;
        break;
    case GTK_SCROLL_START:
        code = SB_TOP;
        break;
    case GTK_SCROLL_END:
        code = SB_BOTTOM;
        break;
    // Dragging the thumb arrives as a jump and ends here.
    default:
        code = SB_THUMBTRACK;
        break;
    }
    // GTK may propose a value outside the range. With 0 to 100 and a page of 10, a value of 95.4
    // rounds to 95 and is then held at 91.
    int position = std::clamp(int(std::lround(value)), bar.info.nMin, LastPosition(bar.info));
    // The message has only 16 bits for the position. The full value is kept here for a program
    // that asks for it with SIF_TRACKPOS.
    if (code == SB_THUMBTRACK)
        bar.info.nTrackPos = position;
    MSG m{};
    m.hwnd = window;
    m.message = vertical ? WM_VSCROLL : WM_HSCROLL;
    m.wParam = MAKEWPARAM(WORD(code), WORD(code == SB_THUMBTRACK ? position : 0));
    QueuePost(m);
    return TRUE; // the program moves the thumb with SetScrollInfo
}

void ApplyScrollBar(WindowEntry& e, ScrollBar& bar) {
    const SCROLLINFO& si = bar.info;
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(bar.widget));
    double page = double(si.nPage);
    // GTK's upper bound lies one past the last position. For 0 to 100 with a page of 10 it is 101,
    // and GTK's largest value, upper less page, is 91, the same as LastPosition.
    gtk_adjustment_configure(adjustment, si.nPos, si.nMin, double(si.nMax) + 1, 1, std::max(page, 1.0), page);
    bool scrollable = Scrollable(si);
    // SIF_DISABLENOSCROLL keeps a bar that has nothing to scroll on screen, greyed out, where it
    // would otherwise be hidden.
    bool show = scrollable || (si.fMask & SIF_DISABLENOSCROLL);
    gtk_widget_set_sensitive(bar.widget, scrollable && e.enabled);
    // Showing or hiding a bar changes the room left for the drawing area, which can bring another
    // WM_SIZE, so it is done only on a real change.
    if (show != bar.shown) {
        bar.shown = show;
        gtk_widget_set_visible(bar.widget, show);
    }
}

ScrollBar MakeScrollBar(GtkWidget* grid, bool vertical, HWND window) {
    ScrollBar bar;
    bar.widget = gtk_scrollbar_new(vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, nullptr);
    bar.info.nMax = 100; // Windows' range of a new window's bar
    bar.shown = true;
    // Takes the bar out of gtk_widget_show_all, so only the explicit calls here and in
    // ApplyScrollBar decide whether it shows.
    gtk_widget_set_no_show_all(bar.widget, TRUE);
    gtk_widget_show(bar.widget);
    // The drawing area is in cell 0,0: the vertical bar goes in the column to its right, the
    // horizontal one in the row below.
    if (vertical)
        gtk_grid_attach(GTK_GRID(grid), bar.widget, 1, 0, 1, 1);
    else
        gtk_grid_attach(GTK_GRID(grid), bar.widget, 0, 1, 1, 1);
    g_signal_connect(bar.widget, "change-value", G_CALLBACK(OnScrollBar), HandleData(window));
    return bar;
}

} // namespace

void ResizeClient(WindowEntry& e, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The check for a backing image makes the first call create one even if the size equals the
    // entry's initial values.
    if (width == e.clientWidth && height == e.clientHeight && e.backing)
        return;
    cairo_surface_t* fresh = NewBacking(width, height);
    // The old picture is carried over at the top left. A larger window shows white in the new
    // strip until the program paints, and a smaller one cuts the picture off. The old surface is
    // released only after the copy has read it.
    if (e.backing) {
        cairo_t* cr = cairo_create(fresh);
        cairo_set_source_surface(cr, e.backing, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(e.backing);
    }
    e.backing = fresh;
    e.clientWidth = width;
    e.clientHeight = height;
    MarkInvalid(e, nullptr);
}

// Adds a rectangle, or the whole client area for null, to what needs repainting. The rectangle is
// clipped to the client area first, and right and bottom are exclusive, so an empty or outside one
// changes nothing.
void MarkInvalid(WindowEntry& e, const RECT* rect) {
    RECT r = rect ? *rect : RECT{0, 0, e.clientWidth, e.clientHeight};
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, e.clientWidth);
    r.bottom = std::min<LONG>(r.bottom, e.clientHeight);
    if (r.left >= r.right || r.top >= r.bottom)
        return; // nothing of the client area
    if (!e.invalid) {
        e.invalidRect = r;
    } else {
        // One bounding rectangle is kept, not a region: 0,0,10,10 joined with 90,90,100,100 makes
        // 0,0,100,100.
        e.invalidRect.left = std::min(e.invalidRect.left, r.left);
        e.invalidRect.top = std::min(e.invalidRect.top, r.top);
        e.invalidRect.right = std::max(e.invalidRect.right, r.right);
        e.invalidRect.bottom = std::max(e.invalidRect.bottom, r.bottom);
    }
    e.invalid = true;
    // A loop blocked on the default context would not notice a changed flag by itself; the wakeup
    // makes it look again.
    g_main_context_wakeup(nullptr);
}

HDC WindowPaintDC(WindowEntry& e) {
    // The callback captures the handle and not the entry, because the device context may still be
    // in use after the window is destroyed.
    HWND window = e.handle;
    // Only drawing changes what the window shows; a context that measures leaves it as it is.
    auto drawn = [window] {
        if (WindowEntry* alive = FindWindowEntry(window)) {
            alive->drawsShown = 0;
            if (alive->area)
                gtk_widget_queue_draw(alive->area);
        }
    };
    return RegisterDeviceContext(std::make_shared<WindowDeviceContext>(e.backing, drawn));
}

// Takes over only the fields named in fMask, brings page and position into range, updates the
// widget and returns the resulting position. A window created without that bar has no widget for
// it and gets 0 with an error.
int SetTopLevelScroll(WindowEntry& e, int which, const SCROLLINFO& info) {
    ScrollBar* bar = which == SB_VERT ? &e.vbar : which == SB_HORZ ? &e.hbar : nullptr;
    if (!bar || !bar->widget) {
        SetLastError(ERROR_NO_SCROLLBARS);
        return 0;
    }
    SCROLLINFO& si = bar->info;
    if (info.fMask & SIF_RANGE) {
        si.nMin = info.nMin;
        si.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        si.nPage = info.nPage;
    if (info.fMask & SIF_POS)
        si.nPos = info.nPos;
    // This flag follows the latest call and is not remembered: a later call without it may hide
    // the bar.
    si.fMask = (si.fMask & ~SIF_DISABLENOSCROLL) | (info.fMask & SIF_DISABLENOSCROLL);
    // The order matters, as LastPosition depends on the page. For a range of 0 to 9 and a page of
    // 20, the page is cut to 10 and the position can then only be 0. A reversed range has span 0,
    // which leaves the position at nMin.
    UINT span = si.nMax >= si.nMin ? UINT(si.nMax - si.nMin + 1) : 0;
    si.nPage = std::min(si.nPage, span);
    si.nPos = std::clamp(si.nPos, si.nMin, LastPosition(si));
    ApplyScrollBar(e, *bar);
    return si.nPos;
}

bool GetTopLevelScroll(WindowEntry& e, int which, SCROLLINFO* info) {
    ScrollBar* bar = which == SB_VERT ? &e.vbar : which == SB_HORZ ? &e.hbar : nullptr;
    if (!bar || !bar->widget) {
        SetLastError(ERROR_NO_SCROLLBARS);
        return false;
    }
    const SCROLLINFO& si = bar->info;
    // Only the requested fields are written; the others keep what the caller had in them.
    if (info->fMask & SIF_RANGE) {
        info->nMin = si.nMin;
        info->nMax = si.nMax;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = si.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = si.nPos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = si.nTrackPos;
    return true;
}

void EnableTopLevel(WindowEntry& e) {
    gtk_widget_set_sensitive(e.area, e.enabled);
    // The same rule as in ApplyScrollBar: enabling the window must not wake a bar that has nothing
    // to scroll.
    for (ScrollBar* bar : {&e.hbar, &e.vbar})
        if (bar->widget)
            gtk_widget_set_sensitive(bar->widget, e.enabled && Scrollable(bar->info));
}

// Gives the screen position of the client area's top left corner, which MouseTarget subtracts from
// pointer positions. Before the widget is realized there is no such position: the answer is false
// and origin is left as it was.
bool ClientOrigin(const WindowEntry& e, POINT* origin) {
    GtkWidget* widget = e.area ? e.area : e.widget ? e.widget : e.window;
    if (!widget || !gtk_widget_get_realized(widget))
        return false;
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0, wx = 0, wy = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &x, &y);
    if (widget != top && gtk_widget_translate_coordinates(widget, top, 0, 0, &wx, &wy)) {
        x += wx;
        y += wy;
    } else if (widget == e.window && e.kind == WindowKind::Dialog && e.fixed) {
        // A dialog's client area is its fixed container, so that container's offset within the
        // window is added.
        gtk_widget_translate_coordinates(e.fixed, top, 0, 0, &wx, &wy);
        x += wx;
        y += wy;
    }
    origin->x = x;
    origin->y = y;
    return true;
}

HWND CreateTopLevel(DWORD exStyle, const WNDCLASSEXA& windowClass, LPCSTR name, DWORD style, int x, int y,
                    int width, int height, HWND owner, HINSTANCE instance, HMENU menu, LPVOID param) {
    if (owner && !CheckedWindowEntry(owner))
        return nullptr;
    if (style & WS_CHILD) {
        // The program's child windows are the controls of dialog templates.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool popup = (style & WS_POPUP) != 0;
    // One defaulted dimension replaces both: a width of 300 with a default height gives 800 by
    // 600, or 1 by 1 for a popup.
    if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
        width = popup ? 1 : DefaultWidth;
        height = popup ? 1 : DefaultHeight;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);

    // The reference is used only until the first message is sent. From then on the program may
    // destroy the window, so the entry is looked up by handle again.
    WindowEntry& e = AddWindowEntry(WindowKind::TopLevel);
    HWND window = e.handle;
    e.style = style;
    e.exStyle = exStyle;
    e.parent = owner;
    e.procedure = windowClass.lpfnWndProc;
    e.text = name ? name : "";
    e.classCursor = windowClass.hCursor;
    e.enabled = !(style & WS_DISABLED);

    e.window = gtk_window_new(popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    // Popups take no focus, so the window the user is typing in keeps it.
    if (popup) {
        gtk_window_set_accept_focus(GTK_WINDOW(e.window), FALSE);
        gtk_window_set_type_hint(GTK_WINDOW(e.window), GDK_WINDOW_TYPE_HINT_TOOLTIP);
    }
    if (GtkWindow* ownerWindow = OwnerGtkWindow(owner))
        gtk_window_set_transient_for(GTK_WINDOW(e.window), ownerWindow);
    // GTK expects UTF-8, while the entry keeps the text in the program's own code page.
    gtk_window_set_title(GTK_WINDOW(e.window), Utf8FromCp1252(e.text.c_str()).c_str());
    if (const char* icon = IconThemeName(windowClass.hIcon ? windowClass.hIcon : windowClass.hIconSm))
        gtk_window_set_icon_name(GTK_WINDOW(e.window), icon);

    GtkWidget* grid = gtk_grid_new();
    e.area = gtk_drawing_area_new();
    gtk_widget_set_hexpand(e.area, TRUE);
    gtk_widget_set_vexpand(e.area, TRUE);
    // Needed for the focus grab that PostButton makes on a press.
    gtk_widget_set_can_focus(e.area, TRUE);
    // A drawing area gets no input events unless it asks for them. Smooth scrolling is not
    // requested, so the wheel arrives as the discrete directions that PostWheel understands.
    gtk_widget_add_events(e.area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                      GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
    gtk_grid_attach(GTK_GRID(grid), e.area, 0, 0, 1, 1);
    // An estimate of the client size, since GTK has allocated nothing yet: a vertical bar 15 wide
    // would leave 785 of 800. OnAreaAllocated corrects it if the real layout differs.
    int clientWidth = width, clientHeight = height;
    if (style & WS_VSCROLL) {
        e.vbar = MakeScrollBar(grid, true, window);
        clientWidth -= BarThickness(e.vbar.widget, true);
    }
    if (style & WS_HSCROLL) {
        e.hbar = MakeScrollBar(grid, false, window);
        clientHeight -= BarThickness(e.hbar.widget, false);
    }
    gtk_container_add(GTK_CONTAINER(e.window), grid);
    gtk_widget_show_all(grid);
    gtk_window_set_default_size(GTK_WINDOW(e.window), width, height);
    if (popup)
        gtk_window_resize(GTK_WINDOW(e.window), width, height);
    if (x != CW_USEDEFAULT)
        gtk_window_move(GTK_WINDOW(e.window), x, y);
    // The backing image and client size must exist before the creation messages, whose handlers
    // may already measure or draw.
    ResizeClient(e, clientWidth, clientHeight);
    // Drops the repaint mark that ResizeClient has just set, so the window starts with none
    // pending.
    e.invalid = false;

    gpointer data = HandleData(window);
    g_signal_connect(e.area, "draw", G_CALLBACK(OnDraw), data);
    g_signal_connect(e.area, "size-allocate", G_CALLBACK(OnAreaAllocated), data);
    g_signal_connect(e.area, "realize", G_CALLBACK(OnAreaRealized), data);
    g_signal_connect(e.area, "button-press-event", G_CALLBACK(OnButton), data);
    g_signal_connect(e.area, "button-release-event", G_CALLBACK(OnButton), data);
    g_signal_connect(e.area, "motion-notify-event", G_CALLBACK(OnMotion), data);
    g_signal_connect(e.area, "scroll-event", G_CALLBACK(OnScroll), data);
    // Keys are taken at the window, ahead of GTK's own handling, so a key that becomes a message
    // does not also move the focus or trigger a shortcut.
    g_signal_connect(e.window, "key-press-event", G_CALLBACK(OnKey), data);
    g_signal_connect(e.window, "key-release-event", G_CALLBACK(OnKey), data);
    g_signal_connect(e.window, "delete-event", G_CALLBACK(OnDelete), data);

    // The creation messages, as CreateWindowEx sends them. A procedure that refuses (FALSE to
    // WM_NCCREATE, -1 to WM_CREATE) or destroys the window makes the creation fail.
    CREATESTRUCTA create{
        param,  instance, menu, owner, height, width, y, x, LONG(style), name, windowClass.lpszClassName,
        exStyle};
    LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // A procedure that throws while the window is made leaves no half-made window behind.
    DestroyUnlessMade unmade(window);
    // A refused WM_NCCREATE ends the creation at once, and WM_CREATE is then not sent.
    if (!SendMessageA(window, WM_NCCREATE, 0, createParam) ||
        SendMessageA(window, WM_CREATE, 0, createParam) == -1) {
        // The procedure may have destroyed the window itself, in which case there is nothing left
        // to destroy.
        if (FindWindowEntry(window))
            DestroyWindow(window);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The procedure can accept WM_CREATE and still have destroyed the window, so success is judged
    // by the entry.
    WindowEntry* created = FindWindowEntry(window);
    if (!created)
        return nullptr;
    unmade.Made();
    // Sent explicitly because the client size is already recorded: if GTK allocates exactly that
    // size, OnAreaAllocated sees no change and no other WM_SIZE would come.
    SendMessageA(window, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(WORD(created->clientWidth), WORD(created->clientHeight)));
    // The handler of WM_SIZE may also destroy the window, so it is looked up again before showing
    // it and once more before returning the handle.
    if (FindWindowEntry(window) && (style & WS_VISIBLE))
        ShowWindow(window, SW_SHOW);
    return FindWindowEntry(window) ? window : nullptr;
}
