/*
 * Turns the .def lists into constant tables by defining a macro for the wanted entry kind before
 * each include, so a list can feed several tables. kTable gathers the resource tables for
 * registration, while the toolbar is handed out separately. The command list becomes code instead:
 * CommandWhenBusy looks up what a command does during busy work, and RunCommandWhenAllowed acts on
 * the answer.
 */
#include "app/ui/OrvexResources.h"

#include <iterator>

#include "core/BusyScope.h"

namespace {

const ResourceString kStrings[] = {
#define ORVEX_STRING(name, id, text) {id, text},
#include "app/ui/OrvexStrings.def"
};

const DialogTemplate kDialogs[] = {
#define ORVEX_DIALOG(name, id, caption, x, y, cx, cy, style) {id, caption, x, y, cx, cy, style},
#include "app/ui/OrvexDialogs.def"
};

const DialogControl kControls[] = {
#define ORVEX_CONTROL(dialog, name, id, kind, text, x, y, cx, cy, style)                                     \
    {res##dialog, id, DialogControlKind::kind, text, x, y, cx, cy, style},
#define ORVEX_ICON_CONTROL(dialog, name, icon, x, y, cx, cy)                                                 \
    {res##dialog, IDC_STATIC, DialogControlKind::Icon, "", x, y, cx, cy, 0, res##icon},
#include "app/ui/OrvexDialogs.def"
};

// The list is flat, and nesting comes from Popup and EndPopup pairs, so the order of entries in
// the .def file matters.
const MenuItemTemplate kMenuItems[] = {
#define ORVEX_POPUP(menu, text) {res##menu, MenuItemKind::Popup, 0, text},
#define ORVEX_MENU_ITEM(menu, command, text) {res##menu, MenuItemKind::Item, cmd##command, text},
#define ORVEX_MENU_SEPARATOR(menu) {res##menu, MenuItemKind::Separator, 0, ""},
#define ORVEX_END_POPUP(menu) {res##menu, MenuItemKind::EndPopup, 0, ""},
#include "app/ui/OrvexMenus.def"
};

// An array needs an entry: the list ends with one that is not part of it.
const AcceleratorEntry kAccelerators[] = {
#define ORVEX_ACCELERATOR(table, flags, key, command) {res##table, {flags, key, cmd##command}},
#include "app/ui/OrvexMenus.def"
    {0, {0, 0, 0}},
};

const IconResource kIcons[] = {
#define ORVEX_ICON(name, id, theme) {id, theme},
#include "app/ui/OrvexDialogs.def"
};

// The accelerator span stops one entry short to leave out the closing zeros.
const ResourceTable kTable{
    kStrings, kDialogs, kControls, kMenuItems, std::span(kAccelerators, std::size(kAccelerators) - 1), kIcons,
};

const TOVXToolbarButton kToolbar[] = {
#define ORVEX_TOOLBAR_BUTTON(command, tooltip, newGroup) {cmd##command, str##tooltip, newGroup},
#include "app/ui/OrvexToolbar.def"
};

} // namespace

// Single commands are tried before ranges, so an id listed on its own overrides a range that
// contains it. Two single entries with the same id would not compile, being duplicate case labels.
// A command found in neither list runs.
TOVXBusy CommandWhenBusy(UINT command) {
    switch (command) {
#define ORVEX_COMMAND(name, id, busy)                                                                        \
    case id:                                                                                                 \
        return TOVXBusy::busy;
#include "app/ui/OrvexCommands.def"
    default:
        break;
    }
#define ORVEX_COMMAND_RANGE(name, first, last, busy)                                                         \
    if (command >= first && command <= last)                                                                 \
        return TOVXBusy::busy;
#include "app/ui/OrvexCommands.def"
    return TOVXBusy::Run;
}

void RunCommandWhenAllowed(UINT command, std::function<void()> work) {
    if (IsBusy()) {
        switch (CommandWhenBusy(command)) {
        case TOVXBusy::Refuse:
            return;
        case TOVXBusy::Defer:
            // The work is handed over and this call returns without running it, so it must not
            // capture the caller's locals by reference.
            RunWhenIdle(std::move(work));
            return;
        case TOVXBusy::Run:
            break;
        }
    }
    work();
}

std::span<const TOVXToolbarButton> OrvexToolbar() {
    return kToolbar;
}

const ResourceTable& OrvexResources() {
    return kTable;
}

// Passes the table's address; kTable has static storage, so the pointer stays valid after this
// call.
bool RegisterOrvexResources(std::string* problem) {
    return RegisterResources(&kTable, problem);
}
