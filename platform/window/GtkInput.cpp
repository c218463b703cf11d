/*
 * Turns GDK pointer and key events into MSG records in the message queue, and keeps the capture,
 * cursor and button state that go with them. Pointer events share one path: MouseTarget picks the
 * receiving window and converts root coordinates to its client area, then Post fills in the
 * message and queues it. Keys go through PostKey to the window GTK gave them to, whatever the
 * capture. The event functions update buttonState, keysDown and lastMouseWindow, which KeyStateOf
 * and SetCurrentCursor read later. ForgetInputWindow has to run when a window goes, or its handle
 * would stay behind here.
 */
#include "platform/window/GtkInput.h"

#include <cmath>
#include <set>

#include "platform/WindowIcons.h"
#include "platform/window/GtkWindowParts.h"
#include "platform/window/KeyMapping.h"
#include "platform/window/MessageQueue.h"

namespace {

HWND capture = nullptr;
HWND lastMouseWindow = nullptr;
HCURSOR currentCursor = nullptr;
guint buttonState = 0; // GDK's button masks after the last mouse event
std::set<int> keysDown;

WPARAM KeyStates(guint state) {
    WPARAM w = 0;
    if (state & GDK_BUTTON1_MASK)
        w |= MK_LBUTTON;
    if (state & GDK_BUTTON2_MASK)
        w |= MK_MBUTTON;
    if (state & GDK_BUTTON3_MASK)
        w |= MK_RBUTTON;
    if (state & GDK_SHIFT_MASK)
        w |= MK_SHIFT;
    if (state & GDK_CONTROL_MASK)
        w |= MK_CONTROL;
    return w;
}

// The window that gets a mouse event that GDK gave `window`, and the event's client coordinates there.
HWND MouseTarget(HWND window, double rootX, double rootY, POINT* client) {
    // A disabled capture window still takes precedence: the event is then dropped, not passed to
    // the window under the pointer.
    HWND target = capture ? capture : window;
    WindowEntry* e = FindWindowEntry(target);
    if (!e || !e->enabled || e->kind != WindowKind::TopLevel)
        return nullptr;
    POINT origin{0, 0};
    ClientOrigin(*e, &origin);
    // Floor, not truncation, keeps positions left of or above the screen origin consistent. With
    // rootX 99.7 and a client origin at 120, client->x is 99 - 120 = -21.
    client->x = LONG(std::floor(rootX)) - origin.x;
    client->y = LONG(std::floor(rootY)) - origin.y;
    lastMouseWindow = target;
    return target;
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, double rootX, double rootY) {
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = MessageTime();
    m.pt = {LONG(std::floor(rootX)), LONG(std::floor(rootY))};
    if (message == WM_MOUSEMOVE)
        QueuePostMove(m);
    else
        QueuePost(m);
}

LPARAM ClientLParam(POINT p) {
    // Each coordinate keeps its sign in 16 bits: x = -21 becomes the word 0xFFEB, which a receiver
    // must read back as a signed short.
    return MAKELPARAM(WORD(SHORT(p.x)), WORD(SHORT(p.y)));
}

guint ButtonMask(guint button) {
    return button == 1   ? GDK_BUTTON1_MASK
           : button == 2 ? GDK_BUTTON2_MASK
           : button == 3 ? GDK_BUTTON3_MASK
                         : 0;
}

} // namespace

void PostButton(HWND window, GdkEventButton* event) {
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return; // the double-click events repeat a press already seen
    if (event->button < 1 || event->button > 3)
        return;
    bool down = event->type == GDK_BUTTON_PRESS;
    guint state = event->state & ~(GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK);
    // GDK reports the state from before the event, so the button itself is added or removed here.
    // A left press with nothing held arrives with no button mask and leaves GDK_BUTTON1_MASK; its
    // release arrives with that mask and leaves none. This is done before any early return for a
    // missing target, so KeyStateOf stays right even when no message is posted.
    buttonState =
        down ? (event->state | ButtonMask(event->button)) : (event->state & ~ButtonMask(event->button));
    state |= buttonState & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK);
    // Focus follows the press to the window GDK named, even when the capture sends the message
    // elsewhere.
    if (WindowEntry* e = FindWindowEntry(window); e && e->area && down)
        gtk_widget_grab_focus(e->area);
    POINT client;
    HWND target = MouseTarget(window, event->x_root, event->y_root, &client);
    if (!target)
        return;
    // Indexed by button number less one, then 0 for up and 1 for down.
    static const UINT messages[3][2] = {
        {WM_LBUTTONUP, WM_LBUTTONDOWN}, {WM_MBUTTONUP, WM_MBUTTONDOWN}, {WM_RBUTTONUP, WM_RBUTTONDOWN}};
    Post(target, messages[event->button - 1][down ? 1 : 0], KeyStates(state), ClientLParam(client),
         event->x_root, event->y_root);
}

void PostMotion(HWND window, GdkEventMotion* event) {
    buttonState = event->state;
    POINT client;
    HWND target = MouseTarget(window, event->x_root, event->y_root, &client);
    if (!target)
        return;
    Post(target, WM_MOUSEMOVE, KeyStates(event->state), ClientLParam(client), event->x_root, event->y_root);
}

void PostWheel(HWND window, GdkEventScroll* event) {
    int delta = 0;
    UINT message = WM_MOUSEWHEEL;
    switch (event->direction) {
    case GDK_SCROLL_UP:
        delta = WHEEL_DELTA;
        break;
    case GDK_SCROLL_DOWN:
        delta = -WHEEL_DELTA;
        break;
    case GDK_SCROLL_LEFT:
        delta = -WHEEL_DELTA;
        message = WM_MOUSEHWHEEL;
        break;
    case GDK_SCROLL_RIGHT:
        delta = WHEEL_DELTA;
        message = WM_MOUSEHWHEEL;
        break;
    // Smooth scrolling and any other direction carry no whole notch here, so they post nothing.
    default:
        return;
    }
    POINT client;
    HWND target = MouseTarget(window, event->x_root, event->y_root, &client);
    if (!target)
        return;
    POINT screen{LONG(std::floor(event->x_root)), LONG(std::floor(event->y_root))};
    // The high word is signed: one notch down with Ctrl held packs -120 and MK_CONTROL as
    // 0xFF880008. The client point from MouseTarget goes unused, as this message takes screen
    // coordinates.
    Post(target, message, MAKEWPARAM(WORD(KeyStates(event->state)), WORD(SHORT(delta))), ClientLParam(screen),
         event->x_root, event->y_root);
}

bool PostKey(HWND window, GdkEventKey* event) {
    WindowEntry* e = FindWindowEntry(window);
    if (!e || !e->enabled)
        return false;
    WindowsKey key = WindowsKeyOf(event->keyval, event->hardware_keycode);
    if (key.vk == 0) {
        // A shifted or otherwise changed key: the virtual key is that of its unshifted meaning.
        guint base = 0;
        // Translating with no modifiers but the event's own group keeps the user's keyboard layout
        // while dropping Shift and the like.
        if (gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()),
                                                event->hardware_keycode, GdkModifierType(0), event->group,
                                                &base, nullptr, nullptr, nullptr))
            key = WindowsKeyOf(base, event->hardware_keycode);
    }
    if (key.vk == 0)
        return false;
    bool down = event->type == GDK_KEY_PRESS;
    // Autorepeat arrives as further presses without a release between them, so a key already in
    // the set marks a repeat. The set must be read before it is updated below.
    bool wasDown = keysDown.count(key.vk) != 0;
    if (down)
        keysDown.insert(key.vk);
    else
        keysDown.erase(key.vk);
    // The state predates the event, so Alt's own press does not carry GDK_MOD1_MASK yet and is
    // recognised by its virtual key.
    bool alt = (event->state & GDK_MOD1_MASK) != 0 || key.vk == VK_MENU;
    // The low word is a repeat count of 1 and the scan code starts at bit 16: scan 0x1E, not
    // extended, gives 0x001E0001 on a first press.
    LPARAM lParam = 1 | LPARAM(key.scan) << 16 | (key.extended ? KF_EXTENDED_BIT : 0);
    if (down && wasDown)
        lParam |= KF_REPEAT_BIT;
    if (!down)
        lParam |= KF_REPEAT_BIT | KF_UP_BIT;
    UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = WPARAM(key.vk);
    m.lParam = lParam;
    QueuePost(m);
    return true;
}

HWND CaptureWindow() {
    return capture;
}

HWND SetCaptureWindow(HWND window) {
    HWND previous = capture;
    WindowEntry* e = FindWindowEntry(window);
    if (!e || e->kind != WindowKind::TopLevel)
        return previous;
    // Set before WM_CAPTURECHANGED is sent, so a procedure that asks for the capture while
    // handling it sees the new window.
    capture = window;
    if (e->area && gtk_widget_get_realized(e->area)) {
        GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
        // With owner events off, GDK reports the pointer to this area even while it is over other
        // windows. An unrealized area has no GdkWindow to grab with; MouseTarget still redirects
        // the events that do arrive.
        gdk_seat_grab(seat, gtk_widget_get_window(e->area), GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                      nullptr, nullptr, nullptr);
    }
    if (previous && previous != window)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

bool ReleaseCaptureWindow() {
    HWND previous = capture;
    if (!previous)
        return true;
    capture = nullptr;
    gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
    SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

void ForgetInputWindow(HWND window) {
    // Unlike ReleaseCaptureWindow, this sends no WM_CAPTURECHANGED to the window that is going.
    if (capture == window) {
        capture = nullptr;
        gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
    }
    if (lastMouseWindow == window)
        lastMouseWindow = nullptr;
}

void ApplyCursor(HWND window, HCURSOR cursor) {
    WindowEntry* e = FindWindowEntry(window);
    const char* name = CursorName(cursor);
    if (!e || !e->area || !name || !gtk_widget_get_realized(e->area))
        return;
    GdkCursor* c = gdk_cursor_new_from_name(gdk_display_get_default(), name);
    // A null cursor, when the theme lacks the name, makes the area inherit its parent's cursor.
    gdk_window_set_cursor(gtk_widget_get_window(e->area), c);
    if (c)
        g_object_unref(c);
}

HCURSOR SetCurrentCursor(HCURSOR cursor) {
    HCURSOR previous = currentCursor;
    currentCursor = cursor;
    // With neither a capture nor an earlier mouse window, the cursor is only remembered.
    if (HWND window = capture ? capture : lastMouseWindow)
        ApplyCursor(window, cursor);
    return previous;
}

SHORT KeyStateOf(int vk) {
    constexpr SHORT Down = SHORT(0x8000);
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    // Modifiers and locks are asked of the keymap at call time, so they hold even for keys pressed
    // while another program had the focus.
    guint modifiers = gdk_keymap_get_modifier_state(keymap);
    switch (vk) {
    case VK_SHIFT:
        return (modifiers & GDK_SHIFT_MASK) ? Down : 0;
    case VK_CONTROL:
        return (modifiers & GDK_CONTROL_MASK) ? Down : 0;
    case VK_MENU:
        return (modifiers & GDK_MOD1_MASK) ? Down : 0;
    // The lock keys answer only their toggle, in the low bit, not whether they are held.
    case VK_CAPITAL:
        return gdk_keymap_get_caps_lock_state(keymap) ? 1 : 0;
    case VK_NUMLOCK:
        return gdk_keymap_get_num_lock_state(keymap) ? 1 : 0;
    case VK_LBUTTON:
        return (buttonState & GDK_BUTTON1_MASK) ? Down : 0;
    case VK_MBUTTON:
        return (buttonState & GDK_BUTTON2_MASK) ? Down : 0;
    case VK_RBUTTON:
        return (buttonState & GDK_BUTTON3_MASK) ? Down : 0;
    default:
        return keysDown.count(vk) ? Down : 0;
    }
}
