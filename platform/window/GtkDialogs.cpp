// Dialogs from the compiled-in templates: a GtkDialog holding real GTK widgets on a GtkFixed, placed
// by the template's dialog units; each control is a window addressed by its id.
#include "platform/window/GtkWindowParts.h"

#include <algorithm>
#include <cstring>

#include "platform/AsciiCase.h"
#include "platform/WinError.h"
#include "platform/WindowIcons.h"

namespace {

// Dialog units as pixels: a quarter of the dialog font's average character width, an eighth of its
// height, measured as Windows does (the 52 letters, rounded).
void BaseUnits(GtkWidget* dialog, int* unitX, int* unitY) {
    // The sample holds each of the 26 letters twice, so width / 26 is twice the average letter
    // width, and adding 1 before halving rounds it. A width of 390 pixels gives 15, then 16 / 2 =
    // 8. Both units are kept at 1 or more, so a font that measures as nothing cannot collapse the
    // whole layout to zero.
    PangoLayout* layout =
        gtk_widget_create_pango_layout(dialog, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    *unitX = std::max((width / 26 + 1) / 2, 1);
    *unitY = std::max(height, 1);
}

// Sends the dialog the WM_COMMAND that a control's signal stands for. The low word of wParam is
// the control's id, the high word the notification code, and lParam the control's handle. Nothing
// goes out when the control is no longer known or while its quiet count is above zero, which is
// how the message handlers below change a widget without the program hearing of it.
void SendCommand(HWND control, WORD code) {
    WindowEntry* c = FindWindowEntry(control);
    if (!c || c->quiet > 0)
        return;
    // The parent and wParam are copied out of the entry first: the dialog's handler runs inside
    // this send and may destroy the control, so c is not touched once it starts.
    HWND dialog = c->parent;
    WPARAM wParam = MAKEWPARAM(WORD(c->controlId), code);
    Guarded([&] { SendMessageA(dialog, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(control)); });
}

// Shared by push buttons, check boxes and radio buttons. GTK emits "clicked" on both radio buttons
// when the check moves from one to the other, so only the one that is active afterwards reports,
// and the program gets one BN_CLICKED for each move.
void OnClicked(GtkButton* button, gpointer data) {
    WindowEntry* c = FindWindowEntry(DataHandle(data));
    if (!c)
        return;
    if (c->controlKind == DialogControlKind::AutoRadioButton &&
        !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button)))
        return; // the one that lost the check says nothing
    SendCommand(c->handle, BN_CLICKED);
}

// Connected to the GtkEntry itself for a single-line edit and to the GtkTextBuffer for a
// multi-line one. The emitter's type therefore differs, and it is left untyped here because only
// the handle in data is used.
void OnEditChanged(gpointer, gpointer data) {
    SendCommand(DataHandle(data), EN_CHANGE);
}

void OnComboChanged(GtkComboBox*, gpointer data) {
    SendCommand(DataHandle(data), CBN_SELCHANGE);
}

void OnListChanged(GtkTreeSelection*, gpointer data) {
    SendCommand(DataHandle(data), LBN_SELCHANGE);
}

void OnListActivated(GtkTreeView*, GtkTreePath*, GtkTreeViewColumn*, gpointer data) {
    SendCommand(DataHandle(data), LBN_DBLCLK);
}

// WM_CLOSE is only a request, which the dialog's procedure may refuse. TRUE stops GTK from
// destroying the window on its own, so the window and its entry go away only when the program ends
// the dialog.
gboolean OnDialogDelete(GtkWidget*, GdkEvent*, gpointer data) {
    HWND dialog = DataHandle(data);
    Guarded([&] { SendMessageA(dialog, WM_CLOSE, 0, 0); });
    return TRUE;
}

// Multi-line edits hold "\n" where the program gives and takes "\r\n".
std::string WithoutCarriageReturns(const std::string& text) {
    // Only a "\r" directly before "\n" is dropped; one standing alone is kept. "a\r\nb\rc" becomes
    // "a\nb\rc".
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// The way back, used when the text is read: "a\nb", three characters, is returned as "a\r\nb",
// four. ControlMessage measures this longer form for WM_GETTEXTLENGTH, so the length agrees with
// what WM_GETTEXT copies.
std::string WithCarriageReturns(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Asks the widget that MakeControl built rather than the style bits. The casts to GtkTextView or
// GtkEntry in the edit code rest on this answer.
bool IsMultiLine(const WindowEntry& c) {
    return c.controlKind == DialogControlKind::Edit && GTK_IS_TEXT_VIEW(c.content);
}

// The view holds the only lasting reference to its store, so the store is fetched from the view
// each time. Valid for list boxes only, whose content is a GtkTreeView.
GtkTreeModel* ListModel(const WindowEntry& c) {
    return gtk_tree_view_get_model(GTK_TREE_VIEW(c.content));
}

// The widget of one control, and where its signals come from.
void MakeControl(WindowEntry& c, const DialogControl& t, GSList** radioGroup, GtkWidget** groupNone) {
    // c.widget is the outer widget, which is placed, sized and disabled; c.content is the one that
    // holds the state and gives the signals. They differ only for list boxes and multi-line edits,
    // which sit inside a scrolled window. Signals carry the handle and not a pointer to the entry,
    // so a handler can look the control up and find it gone.
    HWND handle = c.handle;
    gpointer data = HandleData(handle);
    switch (t.kind) {
    case DialogControlKind::PushButton:
    case DialogControlKind::DefPushButton:
        c.content = c.widget = gtk_button_new_with_mnemonic(MnemonicLabel(t.text).c_str());
        g_signal_connect(c.content, "clicked", G_CALLBACK(OnClicked), data);
        break;
    case DialogControlKind::CheckBox:
        c.content = c.widget = gtk_check_button_new_with_mnemonic(MnemonicLabel(t.text).c_str());
        g_signal_connect(c.content, "clicked", G_CALLBACK(OnClicked), data);
        break;
    case DialogControlKind::AutoRadioButton:
        if (!*radioGroup) {
            // Windows lets a group have no button checked, GTK does not: a hidden member holds that.
            *groupNone = gtk_radio_button_new(nullptr);
            // The hidden button is put in no container here, so nothing else would own it. Sinking
            // its floating reference keeps it alive, and CreateDialogWindow records it in the
            // dialog's hiddenRadios.
            g_object_ref_sink(*groupNone);
            *radioGroup = gtk_radio_button_get_group(GTK_RADIO_BUTTON(*groupNone));
        }
        // The group is read again after each button because GTK puts a new member at the head of
        // the list. The next button has to be given that new head, not the one from before.
        c.content = c.widget = gtk_radio_button_new_with_mnemonic(*radioGroup, MnemonicLabel(t.text).c_str());
        *radioGroup = gtk_radio_button_get_group(GTK_RADIO_BUTTON(c.content));
        // ButtonMessage needs the hidden member to take the check away from this button. Only
        // radio buttons are given one.
        c.noneRadio = *groupNone;
        g_signal_connect(c.content, "clicked", G_CALLBACK(OnClicked), data);
        break;
    case DialogControlKind::GroupBox:
        // A frame's label has no mnemonic of its own, so the marks are removed here instead of
        // being turned into GTK's underscores.
        c.content = c.widget = gtk_frame_new(Utf8FromCp1252(WithoutMnemonics(t.text).c_str()).c_str());
        break;
    case DialogControlKind::LeftText:
    case DialogControlKind::CentredText: {
        c.content = c.widget = gtk_label_new_with_mnemonic(MnemonicLabel(t.text).c_str());
        bool centred = t.kind == DialogControlKind::CentredText;
        // xalign places the text block within the label, while justify lines up the wrapped lines
        // with each other. Centred text needs both, or a label of several lines would be centred
        // only as a block. yalign 0 keeps the text at the top of its template rectangle.
        gtk_label_set_xalign(GTK_LABEL(c.content), centred ? 0.5f : 0.0f);
        gtk_label_set_yalign(GTK_LABEL(c.content), 0.0f);
        gtk_label_set_justify(GTK_LABEL(c.content), centred ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
        gtk_label_set_line_wrap(GTK_LABEL(c.content), TRUE);
        break;
    }
    case DialogControlKind::Icon: {
        // An icon without a theme name still gets a visible image, so the control keeps its place
        // in the layout.
        const char* name = IconThemeName(ResourceIcon(MAKEINTRESOURCEA(t.icon)));
        c.content = c.widget =
            gtk_image_new_from_icon_name(name ? name : "image-missing", GTK_ICON_SIZE_DIALOG);
        break;
    }
    case DialogControlKind::Edit:
        // ES_MULTILINE decides the widget's class for the control's whole life. Everything that
        // later reads or changes the edit follows this choice through IsMultiLine.
        if (t.style & ES_MULTILINE) {
            c.content = gtk_text_view_new();
            gtk_text_view_set_editable(GTK_TEXT_VIEW(c.content), !(t.style & ES_READONLY));
            gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(c.content), !(t.style & ES_READONLY));
            gtk_text_view_set_monospace(GTK_TEXT_VIEW(c.content), FALSE);
            // Long lines wrap unless the template asks for a horizontal scroll bar; with one, they
            // run on and are scrolled to.
            if (!(t.style & WS_HSCROLL))
                gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(c.content), GTK_WRAP_WORD_CHAR);
            c.widget = gtk_scrolled_window_new(nullptr, nullptr);
            // Without overlay scrolling the bars take up room of their own instead of being drawn
            // over the text.
            gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(c.widget), FALSE);
            gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(c.widget),
                                           (t.style & WS_HSCROLL) ? GTK_POLICY_ALWAYS : GTK_POLICY_NEVER,
                                           (t.style & WS_VSCROLL) ? GTK_POLICY_ALWAYS : GTK_POLICY_AUTOMATIC);
            gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(c.widget),
                                                (t.style & WS_BORDER) ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
            gtk_container_add(GTK_CONTAINER(c.widget), c.content);
            // The text belongs to the buffer, so "changed" is connected there; the view has no
            // such signal.
            g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(c.content)), "changed",
                             G_CALLBACK(OnEditChanged), data);
        } else {
            c.content = c.widget = gtk_entry_new();
            gtk_editable_set_editable(GTK_EDITABLE(c.content), !(t.style & ES_READONLY));
            gtk_entry_set_has_frame(GTK_ENTRY(c.content), (t.style & WS_BORDER) != 0);
            // Enter in a single-line edit presses the window's default button, which
            // CreateDialogWindow sets after all controls exist.
            gtk_entry_set_activates_default(GTK_ENTRY(c.content), TRUE);
            // A size request is only a minimum in GTK, and an entry's own default width can be
            // larger than the template's. Asking for one character lets the template's width
            // decide.
            gtk_entry_set_width_chars(GTK_ENTRY(c.content), 1);
            g_signal_connect(c.content, "changed", G_CALLBACK(OnEditChanged), data);
        }
        break;
    case DialogControlKind::DropDownList:
        c.content = c.widget = gtk_combo_box_text_new();
        g_signal_connect(c.content, "changed", G_CALLBACK(OnComboChanged), data);
        break;
    case DialogControlKind::ListBox: {
        GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
        c.content = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
        // The view took its own reference when it was made, so the one from gtk_list_store_new is
        // given up here and the store goes when the view does.
        g_object_unref(store);
        gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(c.content), FALSE);
        // The list has one column, shown by a text renderer that reads column 0 of the store.
        // Position -1 appends it, and the null ends the attribute list.
        gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(c.content), -1, "",
                                                    gtk_cell_renderer_text_new(), "text", 0, nullptr);
        c.widget = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(c.widget), GTK_SHADOW_IN);
        gtk_container_add(GTK_CONTAINER(c.widget), c.content);
        g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(c.content)), "changed",
                         G_CALLBACK(OnListChanged), data);
        g_signal_connect(c.content, "row-activated", G_CALLBACK(OnListActivated), data);
        break;
    }
    }
    if (t.style & WS_DISABLED) {
        // The entry's flag and the widget's state are set together, so both say from the start
        // that the control is disabled.
        c.enabled = false;
        gtk_widget_set_sensitive(c.widget, FALSE);
    }
}

// c.items keeps each string in the program's own bytes along with its item data, while GTK holds a
// UTF-8 copy for display. Both lists must have the same items in the same order, so each case that
// adds or removes a string changes both.
LRESULT ComboMessage(WindowEntry& c, UINT message, WPARAM wParam, LPARAM lParam) {
    GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(c.content);
    int count = int(c.items.size());
    // wParam is unsigned, so a program's -1 arrives as a huge value; going through intptr_t makes
    // it -1 again, which the range tests below rely on.
    int index = int(intptr_t(wParam));
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // An index outside 0 to count appends. With 3 items, CB_INSERTSTRING at 1 inserts there,
        // while 3, 7 and -1 all give 3. The returned position is the one actually used.
        int at = message == CB_ADDSTRING || index < 0 || index > count ? count : index;
        c.items.insert(c.items.begin() + at, ListItem{text ? text : "", 0});
        ++c.quiet;
        gtk_combo_box_text_insert_text(combo, at, Utf8FromCp1252(text).c_str());
        --c.quiet;
        return at;
    }
    case CB_DELETESTRING:
        if (index < 0 || index >= count)
            return CB_ERR;
        // The item goes from c.items before the widget changes. Removing the active row makes GTK
        // emit "changed", and the quiet count keeps that from reaching the program as a choice by
        // the user.
        c.items.erase(c.items.begin() + index);
        ++c.quiet;
        gtk_combo_box_text_remove(combo, index);
        --c.quiet;
        return LRESULT(c.items.size());
    case CB_RESETCONTENT:
        c.items.clear();
        ++c.quiet;
        gtk_combo_box_text_remove_all(combo);
        --c.quiet;
        return 0;
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL: {
        int active = gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
        return active < 0 ? CB_ERR : active;
    }
    case CB_SETCURSEL:
        // On Windows CBN_SELCHANGE reports only the user's choices, not CB_SETCURSEL, so the
        // signal is silenced. An index out of range clears the selection and returns CB_ERR, which
        // is also what a program gets when it passes -1 to clear it on purpose.
        ++c.quiet;
        gtk_combo_box_set_active(GTK_COMBO_BOX(combo), index >= 0 && index < count ? index : -1);
        --c.quiet;
        return index >= 0 && index < count ? index : CB_ERR;
    case CB_GETITEMDATA:
        return index >= 0 && index < count ? c.items[index].data : CB_ERR;
    case CB_SETITEMDATA:
        if (index < 0 || index >= count)
            return CB_ERR;
        c.items[index].data = lParam;
        return TRUE;
    case CB_GETLBTEXTLEN:
        return index >= 0 && index < count ? LRESULT(c.items[index].text.size()) : CB_ERR;
    case CB_GETLBTEXT: {
        if (index < 0 || index >= count)
            return CB_ERR;
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer)
            return CB_ERR;
        // As on Windows the buffer is the caller's promise of CB_GETLBTEXTLEN + 1 bytes.
        std::memcpy(buffer, c.items[index].text.c_str(), c.items[index].text.size() + 1);
        // The length leaves out the terminator that was copied: for "abc" four bytes are written
        // and 3 is returned.
        return LRESULT(c.items[index].text.size());
    }
    case CB_FINDSTRINGEXACT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // The search starts after the given index, wraps round and looks at that index last. With
        // 4 items and index 2 the order is 3, 0, 1, 2; with -1 it is 0, 1, 2, 3. An empty list
        // never enters the loop, so count is not zero where it divides.
        for (int step = 1; text && step <= count; ++step) {
            int i = ((index < 0 ? -1 : index) + step) % count;
            if (AsciiCaseCompare(c.items[i].text.c_str(), text) == 0)
                return i;
        }
        return CB_ERR;
    }
    default:
        return 0;
    }
}

// Gives the selected row as an index into c.items, or -1 when nothing is selected. The store is
// flat, so the path has a single number, which is read before the path is freed.
int ListSelection(const WindowEntry& c) {
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(c.content)), &model,
                                         &iter))
        return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    int index = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return index;
}

// The list box twin of ComboMessage, with the same pairing of c.items and the widget's rows and
// the same treatment of indices. Rows are reached through a GtkTreeIter here, as the store has no
// calls that take a plain index for removal or selection.
LRESULT ListMessage(WindowEntry& c, UINT message, WPARAM wParam, LPARAM lParam) {
    GtkListStore* store = GTK_LIST_STORE(ListModel(c));
    int count = int(c.items.size());
    int index = int(intptr_t(wParam));
    GtkTreeIter iter;
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        int at = message == LB_ADDSTRING || index < 0 || index > count ? count : index;
        c.items.insert(c.items.begin() + at, ListItem{text ? text : "", 0});
        gtk_list_store_insert_with_values(store, &iter, at, 0, Utf8FromCp1252(text).c_str(), -1);
        return at;
    }
    case LB_DELETESTRING:
        // The row is found before anything is changed, so a failed lookup leaves both c.items and
        // the store as they were.
        if (index < 0 || index >= count ||
            !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store), &iter, nullptr, index))
            return LB_ERR;
        c.items.erase(c.items.begin() + index);
        ++c.quiet;
        gtk_list_store_remove(store, &iter);
        --c.quiet;
        return LRESULT(c.items.size());
    case LB_RESETCONTENT:
        c.items.clear();
        ++c.quiet;
        gtk_list_store_clear(store);
        --c.quiet;
        return 0;
    case LB_GETCOUNT:
        return count;
    case LB_GETCURSEL: {
        int selected = ListSelection(c);
        return selected < 0 ? LB_ERR : selected;
    }
    case LB_SETCURSEL: {
        GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(c.content));
        // Selecting and clearing both make the selection emit "changed", so both are done quietly;
        // LBN_SELCHANGE is left for choices made by the user.
        ++c.quiet;
        if (index >= 0 && index < count &&
            gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store), &iter, nullptr, index))
            gtk_tree_selection_select_iter(selection, &iter);
        else
            gtk_tree_selection_unselect_all(selection);
        --c.quiet;
        return index >= 0 && index < count ? index : LB_ERR;
    }
    case LB_GETITEMDATA:
        return index >= 0 && index < count ? c.items[index].data : LB_ERR;
    case LB_SETITEMDATA:
        if (index < 0 || index >= count)
            return LB_ERR;
        c.items[index].data = lParam;
        return TRUE;
    case LB_GETTEXTLEN:
        return index >= 0 && index < count ? LRESULT(c.items[index].text.size()) : LB_ERR;
    case LB_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (index < 0 || index >= count || !buffer)
            return LB_ERR;
        // The caller's buffer must hold the length given by LB_GETTEXTLEN plus one byte for the
        // terminator.
        std::memcpy(buffer, c.items[index].text.c_str(), c.items[index].text.size() + 1);
        return LRESULT(c.items[index].text.size());
    }
    default:
        return 0;
    }
}

// The two kinds of edit keep text and selection in different GTK objects, so the multi-line kind
// is dealt with first and returns; below that block the content is known to be a GtkEntry.
LRESULT EditMessage(WindowEntry& c, UINT message, WPARAM wParam, LPARAM lParam) {
    int start = int(intptr_t(wParam)), end = int(lParam);
    if (IsMultiLine(c)) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(c.content));
        switch (message) {
        case EM_SETSEL: {
            GtkTextIter a, b;
            // A negative end means the end of the text, so 0 and -1 select everything. An offset
            // beyond the text is taken by GTK as its end.
            gtk_text_buffer_get_iter_at_offset(buffer, &a, std::max(start, 0));
            if (end < 0)
                gtk_text_buffer_get_end_iter(buffer, &b);
            else
                gtk_text_buffer_get_iter_at_offset(buffer, &b, end);
            gtk_text_buffer_select_range(buffer, &a, &b);
            return 0;
        }
        case EM_GETSEL: {
            GtkTextIter a, b;
            // With nothing selected GTK sets both iterators to the cursor, so start and end come
            // back equal.
            gtk_text_buffer_get_selection_bounds(buffer, &a, &b);
            // The start goes in the low word and the end in the high word: a selection from 3 to 7
            // returns 7 * 65536 + 3 = 458755.
            return MAKELRESULT(WORD(gtk_text_iter_get_offset(&a)), WORD(gtk_text_iter_get_offset(&b)));
        }
        case EM_SETREADONLY:
            gtk_text_view_set_editable(GTK_TEXT_VIEW(c.content), !wParam);
            return TRUE;
        default:
            return 0;
        }
    }
    GtkEditable* editable = GTK_EDITABLE(c.content);
    switch (message) {
    case EM_SETSEL:
        // GTK itself reads a negative end as the end of the text, so it is passed on unchanged,
        // unlike in the text view case.
        gtk_editable_select_region(editable, std::max(start, 0), end);
        return 0;
    case EM_GETSEL: {
        int a = 0, b = 0;
        // An entry reports failure when nothing is selected, and the cursor position then serves
        // as both ends, matching the answer of a multi-line edit.
        if (!gtk_editable_get_selection_bounds(editable, &a, &b))
            a = b = gtk_editable_get_position(editable);
        return MAKELRESULT(WORD(a), WORD(b));
    }
    case EM_SETREADONLY:
        gtk_editable_set_editable(editable, !wParam);
        return TRUE;
    case EM_SETLIMITTEXT:
        // To GTK a maximum of 0 means no limit, so both 0 and anything above 65535 lift the limit.
        gtk_entry_set_max_length(GTK_ENTRY(c.content), wParam == 0 || wParam > 65535 ? 0 : int(wParam));
        return 0;
    default:
        return 0;
    }
}

LRESULT ButtonMessage(WindowEntry& c, UINT message, WPARAM wParam) {
    // Push buttons come here too but are no GtkToggleButton. This test goes before each toggle
    // cast, so they read as unchecked and ignore BM_SETCHECK.
    bool toggle =
        c.controlKind == DialogControlKind::CheckBox || c.controlKind == DialogControlKind::AutoRadioButton;
    switch (message) {
    case BM_GETCHECK:
        return toggle && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c.content)) ? BST_CHECKED
                                                                                    : BST_UNCHECKED;
    case BM_SETCHECK:
        if (!toggle)
            return 0;
        // Setting the state in GTK emits "clicked" just as the user's press does, and on Windows
        // BM_SETCHECK sends no BN_CLICKED. Another radio button that loses its check this way is
        // kept silent by the test in OnClicked.
        ++c.quiet;
        if (wParam == BST_UNCHECKED && c.noneRadio) {
            // A GTK radio button cannot be unchecked directly, so the check is moved to the hidden
            // member. This is done only if this button has it: when B is checked and the program
            // unchecks A, moving it would wrongly clear B.
            if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c.content)))
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.noneRadio), TRUE);
        } else {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.content), wParam != BST_UNCHECKED);
        }
        if (WindowEntry* alive = FindWindowEntry(c.handle))
            --alive->quiet;
        return 0;
    case BM_CLICK:
        // Not silenced, because BM_CLICK stands for a press by the user and the dialog is meant to
        // get BN_CLICKED.
        gtk_button_clicked(GTK_BUTTON(c.content));
        return 0;
    default:
        return 0;
    }
}

} // namespace

// Builds the window and its controls, then lets the program's procedure set them up through
// WM_INITDIALOG. Returns null for an unknown template, for an owner that is given but not
// accepted, or when the procedure destroys the dialog during that message.
HWND CreateDialogWindow(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param, bool modal) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (owner && !CheckedWindowEntry(owner))
        return nullptr;
    WindowEntry& d = AddWindowEntry(WindowKind::Dialog);
    HWND dialog = d.handle;
    d.dialogProcedure = procedure;
    d.style = t->style;
    d.parent = owner;
    d.text = t->caption ? t->caption : "";

    d.window = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(d.window), Utf8FromCp1252(d.text.c_str()).c_str());
    gtk_window_set_resizable(GTK_WINDOW(d.window), FALSE);
    if (GtkWindow* ownerWindow = OwnerGtkWindow(owner))
        gtk_window_set_transient_for(GTK_WINDOW(d.window), ownerWindow);
    // DS_CENTER centres on the owner, or on the screen without one. Without DS_CENTER an owned
    // dialog is still centred on its owner, and one with no owner is left to the window manager.
    if (t->style & DS_CENTER)
        gtk_window_set_position(GTK_WINDOW(d.window),
                                owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    else if (owner)
        gtk_window_set_position(GTK_WINDOW(d.window), GTK_WIN_POS_CENTER_ON_PARENT);
    g_signal_connect(d.window, "delete-event", G_CALLBACK(OnDialogDelete), HandleData(dialog));

    int unitX = 1, unitY = 1;
    BaseUnits(d.window, &unitX, &unitY);
    // The product is taken before the division so that little is lost, and the rest is cut off.
    // With unitX 7, a width of 50 units is 350 / 4 = 87 pixels.
    auto px = [unitX](int dlu) { return dlu * unitX / 4; };
    auto py = [unitY](int dlu) { return dlu * unitY / 8; };
    d.fixed = gtk_fixed_new();
    gtk_widget_set_size_request(d.fixed, px(t->cx), py(t->cy));
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(d.window));
    // With no border the fixed area begins at the content area's edge, so the client size recorded
    // below is the size asked for it.
    gtk_container_set_border_width(GTK_CONTAINER(content), 0);
    gtk_box_pack_start(GTK_BOX(content), d.fixed, TRUE, TRUE, 0);
    d.clientWidth = px(t->cx);
    d.clientHeight = py(t->cy);

    // These two carry the current radio group from one turn of the loop to the next, which makes
    // the template's order matter. For radio A, radio B, a label and radio C, the buttons A and B
    // share one hidden member and C gets another.
    GSList* radioGroup = nullptr;
    GtkWidget* groupNone = nullptr;
    std::vector<GtkWidget*> nones;
    HWND defaultButton = nullptr, okButton = nullptr, firstTabStop = nullptr;
    for (const DialogControl* t2 : DialogControls(templateId)) {
        const DialogControl& ct = *t2;
        if (ct.kind != DialogControlKind::AutoRadioButton || (ct.style & WS_GROUP)) {
            radioGroup = nullptr; // a group of radio buttons ends at any other control or at WS_GROUP
        }
        WindowEntry& c = AddWindowEntry(WindowKind::Control);
        c.parent = dialog;
        c.controlId = ct.id;
        c.controlKind = ct.kind;
        c.style = ct.style;
        c.text = ct.text ? ct.text : "";
        // MakeControl makes a hidden member only for the first button of a group. Comparing with
        // the value from before puts each one in nones once, however many buttons follow it.
        GtkWidget* previousNone = groupNone;
        if (!radioGroup)
            groupNone = nullptr;
        MakeControl(c, ct, &radioGroup, &groupNone);
        if (groupNone && groupNone != previousNone)
            nones.push_back(groupNone);
        int height = py(ct.cy);
        if (ct.kind == DialogControlKind::DropDownList) {
            int minimum = 0, natural = 0;
            // The widget is asked for the height of its closed box, which then also becomes the
            // control's client height.
            gtk_widget_get_preferred_height(c.widget, &minimum, &natural);
            height = natural; // the template's height includes the dropped list
        }
        gtk_widget_set_size_request(c.widget, std::max(px(ct.cx), 1), std::max(height, 1));
        gtk_fixed_put(GTK_FIXED(d.fixed), c.widget, px(ct.x), py(ct.y));
        c.clientWidth = px(ct.cx);
        c.clientHeight = height;
        // A button marked as default in the template wins, the last one if there are several.
        // Failing that, the push button with the id IDOK takes the role.
        if (ct.kind == DialogControlKind::DefPushButton)
            defaultButton = c.handle;
        if (ct.id == IDOK &&
            (ct.kind == DialogControlKind::PushButton || ct.kind == DialogControlKind::DefPushButton))
            okButton = c.handle;
        // The first control that has WS_TABSTOP and is not disabled is offered for the focus;
        // WM_INITDIALOG passes its handle in wParam.
        if (!firstTabStop && (ct.style & WS_TABSTOP) && !(ct.style & WS_DISABLED))
            firstTabStop = c.handle;
        WindowEntry* dialogEntry = FindWindowEntry(dialog);
        dialogEntry->controls.push_back(c.handle);
    }
    // The hidden members of radio groups: "none checked" until the program checks one.
    for (GtkWidget* none : nones)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(none), TRUE);
    WindowEntry* de = FindWindowEntry(dialog);
    de->hiddenRadios = nones;
    de->defaultButton = defaultButton ? defaultButton : okButton;
    if (WindowEntry* button = FindWindowEntry(de->defaultButton)) {
        // GTK requires a widget to be able to be the default before a window accepts it as such,
        // so this comes first.
        gtk_widget_set_can_default(button->content, TRUE);
        gtk_window_set_default(GTK_WINDOW(de->window), button->content);
    }
    // Only the contents are shown. The window itself stays hidden while the procedure fills in its
    // controls, so the user does not see the half-made dialog.
    gtk_widget_show_all(de->fixed);

    DestroyUnlessMade unmade(dialog);
    // A nonzero answer asks for the focus to go to the first tab stop. The control is looked up
    // again because the procedure may have destroyed it.
    if (!CallWindowProcedure(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), param)) {
        // The procedure set the focus itself.
    } else if (WindowEntry* focus = FindWindowEntry(firstTabStop)) {
        gtk_widget_grab_focus(focus->content);
    }
    unmade.Made();
    // The procedure may end the dialog while handling WM_INITDIALOG, so the entry is checked
    // before the handle is given out.
    WindowEntry* after = FindWindowEntry(dialog);
    if (!after)
        return nullptr;
    // A modal dialog is returned still hidden, whatever its style says, and showing it is left to
    // the caller.
    if (!modal && (t->style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOW);
    return dialog;
}

// The program's procedure sees each message first, and the defaults below run only if it returns
// 0. For WM_INITDIALOG 0 is itself an answer, namely that it set the focus, so that result is
// passed back as it is.
LRESULT DialogWindowProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowEntry* d = FindWindowEntry(dialog);
    if (!d || !d->dialogProcedure)
        return 0;
    INT_PTR handled = d->dialogProcedure(dialog, message, wParam, lParam);
    if (message == WM_INITDIALOG || handled)
        return handled;
    switch (message) {
    case WM_CLOSE: {
        // The dialog manager turns the close box and Escape into the Cancel button.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // A dialog without a Cancel button is an ordinary case here, so an error left by the
        // lookup is cleared before the program can see it.
        SetLastError(ERROR_SUCCESS);
        // A disabled Cancel button makes closing do nothing. Without such a button the command is
        // still sent, with a null control handle, so the procedure can act on IDCANCEL.
        if (!cancel || IsWindowEnabled(cancel))
            CallWindowProcedure(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return DefWindowProcA(dialog, message, wParam, lParam);
    default:
        return 0;
    }
}

// Edits are read from the widget, since the user's typing never reaches c.text. A drop-down list
// gives its selected item, and the other kinds give the text last set by the template or the
// program, mnemonic marks included.
std::string ControlText(const WindowEntry& c) {
    if (c.controlKind == DialogControlKind::Edit) {
        if (IsMultiLine(c)) {
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(c.content));
            GtkTextIter a, b;
            gtk_text_buffer_get_bounds(buffer, &a, &b);
            // GTK allocates this copy, so it is freed after the conversion. The entry's text
            // further down stays the property of the widget and is not freed.
            gchar* text = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
            std::string out = WithCarriageReturns(Cp1252FromUtf8(text));
            g_free(text);
            return out;
        }
        return Cp1252FromUtf8(gtk_entry_get_text(GTK_ENTRY(c.content)));
    }
    if (c.controlKind == DialogControlKind::DropDownList) {
        int active = gtk_combo_box_get_active(GTK_COMBO_BOX(c.content));
        // The size is tested as well because an item leaves c.items before it leaves the widget.
        // With 3 items and the last one active, deleting item 0 leaves 2 items while the widget
        // still says 2.
        return active >= 0 && size_t(active) < c.items.size() ? c.items[active].text : std::string();
    }
    return c.text;
}

void SetControlText(HWND control, const char* text) {
    WindowEntry* c = FindWindowEntry(control);
    if (!c)
        return;
    // The program's own bytes are kept, with their mnemonic marks, for ControlText to return; the
    // widget gets a converted copy.
    c->text = text ? text : "";
    std::string label = MnemonicLabel(text);
    switch (c->controlKind) {
    case DialogControlKind::PushButton:
    case DialogControlKind::DefPushButton:
    case DialogControlKind::CheckBox:
    case DialogControlKind::AutoRadioButton:
        gtk_button_set_label(GTK_BUTTON(c->content), label.c_str());
        // The new label carries GTK's underscore marks, which show as plain underscores unless the
        // button is told to read them.
        gtk_button_set_use_underline(GTK_BUTTON(c->content), TRUE);
        break;
    case DialogControlKind::GroupBox:
        gtk_frame_set_label(GTK_FRAME(c->content), Utf8FromCp1252(WithoutMnemonics(text).c_str()).c_str());
        break;
    case DialogControlKind::LeftText:
    case DialogControlKind::CentredText:
        gtk_label_set_text_with_mnemonic(GTK_LABEL(c->content), label.c_str());
        break;
    case DialogControlKind::Edit: {
        // The widget's "changed" signal sends EN_CHANGE, as WM_SETTEXT does on Windows.
        std::string utf8 = Utf8FromCp1252(c->text.c_str());
        // The dialog's EN_CHANGE handler runs inside the call that sets the text and may destroy
        // this control, so c must not be used after it.
        if (IsMultiLine(*c))
            gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(c->content)),
                                     WithoutCarriageReturns(utf8).c_str(), -1);
        else
            gtk_entry_set_text(GTK_ENTRY(c->content), utf8.c_str());
        break;
    }
    default:
        break;
    }
}

LRESULT ControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowEntry* c = FindWindowEntry(control);
    if (!c)
        return 0;
    // The text messages mean the same for each kind of control and are answered first. The rest go
    // by kind, because the numbers of button, edit, combo and list messages are only meaningful to
    // their own class.
    switch (message) {
    case WM_SETTEXT:
        SetControlText(control, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        // wParam is the size of the caller's buffer, which limits the copy.
        return CopyText(ControlText(*c), reinterpret_cast<LPSTR>(lParam), int(wParam));
    case WM_GETTEXTLENGTH:
        return LRESULT(ControlText(*c).size());
    default:
        break;
    }
    switch (c->controlKind) {
    case DialogControlKind::PushButton:
    case DialogControlKind::DefPushButton:
    case DialogControlKind::CheckBox:
    case DialogControlKind::AutoRadioButton:
        return ButtonMessage(*c, message, wParam);
    case DialogControlKind::Edit:
        return EditMessage(*c, message, wParam, lParam);
    case DialogControlKind::DropDownList:
        return ComboMessage(*c, message, wParam, lParam);
    case DialogControlKind::ListBox:
        return ListMessage(*c, message, wParam, lParam);
    default:
        return 0;
    }
}
