// TrackPopupMenu over GtkMenu: the menu data (platform/MenuTable.h) shown at a screen position, in a
// nested loop until it closes.
#include "platform/window/GtkWindowParts.h"

#include "platform/MenuTable.h"
#include "platform/WinError.h"
#include "platform/window/MessageQueue.h"

namespace {

struct Tracking {
    UINT chosen = 0;
    bool closed = false;
};

void OnItemActivated(GtkMenuItem* item, gpointer data) {
    auto* tracking = static_cast<Tracking*>(data);
    tracking->chosen = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "orvex-command"));
}

gboolean CloseLater(gpointer data) {
    static_cast<Tracking*>(data)->closed = true;
    return G_SOURCE_REMOVE;
}

void OnDeactivate(GtkMenuShell*, gpointer data) {
    // The chosen item is activated after the menu deactivates: look at the choice once that is done.
    g_idle_add(CloseLater, data);
}

GtkWidget* BuildMenu(HMENU menu, Tracking* tracking) {
    GtkWidget* shell = gtk_menu_new();
    const std::vector<MenuItem>* items = LookUpMenu(menu);
    for (const MenuItem& item : *items) {
        GtkWidget* widget = nullptr;
        if (item.flags & MF_SEPARATOR) {
            widget = gtk_separator_menu_item_new();
        } else {
            std::string label = MnemonicLabel(item.text.c_str());
            if (item.flags & MF_CHECKED) {
                widget = gtk_check_menu_item_new_with_mnemonic(label.c_str());
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
            } else {
                widget = gtk_menu_item_new_with_mnemonic(label.c_str());
            }
            gtk_widget_set_sensitive(widget, !(item.flags & (MF_GRAYED | MF_DISABLED)));
            if (item.popup && LookUpMenu(item.popup)) {
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), BuildMenu(item.popup, tracking));
            } else {
                g_object_set_data(G_OBJECT(widget), "orvex-command", GUINT_TO_POINTER(item.id));
                g_signal_connect(widget, "activate", G_CALLBACK(OnItemActivated), tracking);
            }
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
    }
    gtk_widget_show_all(shell);
    return shell;
}

} // namespace

BOOL TrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
    if (!LookUpMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (owner && !CheckedWindowEntry(owner))
        return FALSE;
    Tracking tracking;
    GtkWidget* shell = BuildMenu(menu, &tracking);
    g_object_ref_sink(shell);
    g_signal_connect(shell, "deactivate", G_CALLBACK(OnDeactivate), &tracking);
    // However the loop ends (a choice, a quit, a window procedure it dispatched that throws), the menu
    // leaves the screen and nothing of it refers to `tracking` any more: destroying it takes the items'
    // handlers, its own goes, and the idle that a deactivation (destroying deactivates too) left waiting
    // is removed.
    struct Cleanup {
        GtkWidget* shell;
        Tracking* tracking;
        ~Cleanup() {
            gtk_widget_destroy(shell);
            g_signal_handlers_disconnect_by_data(shell, tracking);
            g_object_unref(shell);
            while (g_idle_remove_by_data(tracking)) {
            }
        }
    } cleanup{shell, &tracking};

    // Anchored to the owner's window when there is one, else to the screen.
    GdkWindow* anchor = gdk_get_default_root_window();
    GdkRectangle at{x, y, 1, 1};
    if (GtkWindow* ownerWindow = OwnerGtkWindow(owner))
        if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(ownerWindow))) {
            int ox = 0, oy = 0;
            gdk_window_get_origin(gdkWindow, &ox, &oy);
            anchor = gdkWindow;
            at.x = x - ox;
            at.y = y - oy;
        }
    // GTK grabs the pointer for a menu with the device and time of the event that opened it; a menu
    // opened from the program's own code has none, so it gets one made up of the pointer.
    GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
    trigger->button.window = GDK_WINDOW(g_object_ref(anchor));
    trigger->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(trigger,
                         gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_menu_popup_at_rect(GTK_MENU(shell), anchor, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                           trigger);
    gdk_event_free(trigger);

    if (gtk_widget_get_visible(shell))
        RunModalLoop([&tracking] { return tracking.closed; });
    if (flags & TPM_RETURNCMD)
        return BOOL(tracking.chosen);
    if (tracking.chosen && owner)
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(WORD(tracking.chosen), 0), 0);
    return tracking.chosen ? TRUE : FALSE;
}
