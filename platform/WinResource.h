// The compiled-in resources: the tables by which the program hands its strings, dialog templates, menus,
// accelerator tables and icons to the platform layer, and the call that registers them.
//
// Contract:
// - The program lists its resources in `.def` files and expands them into constant arrays of the types
//   below: one flat list per kind, each entry naming the resource it belongs to, in the resource's own
//   order. RegisterResources keeps a pointer to the table (and through it to the arrays), so all of it
//   must outlive its registration: static data. One table is registered per process; registering
//   another replaces it, nullptr unregisters.
// - RegisterResources checks the table first and refuses it (false, last error ERROR_INVALID_PARAMETER,
//   the first problem in `problem` when given; the registered table stays) when a string, dialog, icon
//   or accelerator id is listed twice, a control names no listed dialog, a dialog has two controls with
//   one id (IDC_STATIC excepted), or a menu's popups do not nest (an EndPopup without a Popup, a Popup
//   left open, an item outside every popup).
// - Texts are Windows-1252 bytes, terminated. A '&' in a menu item, button or label text marks the
//   next letter as its mnemonic ("&&" is a '&').
// - Dialog geometry is in dialog units as in Windows templates (x: a quarter, y: an eighth of the
//   dialog font's average character); the backend scales it to its font.
// - The lookups are for the platform layer (the window backend, LoadStringA, LoadMenuA, ...).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/WinUser.h"

// String table: id -> text.
struct ResourceString {
    UINT id;
    const char* text;
};

// The kinds of dialog controls (the resource compiler's statements).
enum class DialogControlKind : BYTE {
    PushButton,      // PUSHBUTTON
    DefPushButton,   // DEFPUSHBUTTON: the one Enter presses
    CheckBox,        // AUTOCHECKBOX: toggles itself
    AutoRadioButton, // AUTORADIOBUTTON: one checked per group (a group starts at WS_GROUP)
    GroupBox,        // GROUPBOX: a frame with a title
    LeftText,        // LTEXT
    CentredText,     // CTEXT
    Icon,            // ICON: the icon resource `icon`
    Edit,            // EDITTEXT: style ES_MULTILINE, ES_READONLY, ES_AUTOHSCROLL, WS_BORDER, WS_VSCROLL,
                     // WS_HSCROLL
    DropDownList,    // COMBOBOX with CBS_DROPDOWNLIST: `cy` includes the list, as on Windows
    ListBox,         // LISTBOX
};

constexpr int IDC_STATIC = -1; // the id of controls nobody addresses

struct DialogControl {
    WORD dialog; // the DialogTemplate it belongs to
    int id;
    DialogControlKind kind;
    const char* text; // label, initial text; "" for none
    short x, y, cx, cy;
    DWORD style;   // extra styles: WS_DISABLED, WS_TABSTOP, WS_GROUP, WS_BORDER, WS_VSCROLL, WS_HSCROLL, ES_*
    WORD icon = 0; // Icon: the IconResource shown
};

struct DialogTemplate {
    WORD id;
    const char* caption;
    short x, y, cx, cy; // x and y are ignored with DS_CENTER
    DWORD style;        // DS_CENTER, DS_MODALFRAME, WS_CAPTION, WS_SYSMENU, WS_VISIBLE (modeless: shown)
};

// Menus: the items of all menus, each naming its menu; a menu is the list of its popups, each opened
// by a Popup entry and closed by an EndPopup entry, nesting for sub-popups.
enum class MenuItemKind : BYTE {
    Item,      // MENUITEM "text", id
    Separator, // MENUITEM SEPARATOR
    Popup,     // POPUP "text" (opens)
    EndPopup,  // END (closes the innermost open popup)
};

struct MenuItemTemplate {
    WORD menu;
    MenuItemKind kind;
    UINT id;          // Item: the command id
    const char* text; // Item, Popup
    UINT flags = 0;   // MF_GRAYED, MF_CHECKED at load
};

// Accelerators: the entries of all tables, each naming its table.
struct AcceleratorEntry {
    WORD table;
    ACCEL accel;
};

// Icons: id -> a name of the desktop's icon theme ("document-open", "printer", ...).
struct IconResource {
    WORD id;
    const char* themeName;
};

struct ResourceTable {
    std::span<const ResourceString> strings = {};
    std::span<const DialogTemplate> dialogs = {};
    std::span<const DialogControl> controls = {};
    std::span<const MenuItemTemplate> menuItems = {};
    std::span<const AcceleratorEntry> accelerators = {};
    std::span<const IconResource> icons = {};
};

bool RegisterResources(const ResourceTable* table, std::string* problem = nullptr);
const ResourceTable* RegisteredResources();

// Lookups in the registered table (null or empty when there is none or the id is not listed).
const char* FindResourceString(UINT id);
const DialogTemplate* FindDialogTemplate(WORD id);
std::vector<const DialogControl*> DialogControls(WORD dialog);
std::vector<const MenuItemTemplate*> MenuItems(WORD menu);
std::vector<ACCEL> AcceleratorEntries(WORD table);
const IconResource* FindIconResource(WORD id);
