/*
 * Checks a table of program resources, keeps a pointer to the last one accepted and answers
 * lookups by scanning its flat lists from front to back. The check runs before the pointer moves,
 * so a refused table leaves the earlier one in use and the lookups can stop at the first match.
 * Single lookups return a pointer into the registered arrays, or null; list lookups build a new
 * vector in table order, empty when nothing matches. The pointer is one plain global without a
 * lock, so registration must not overlap with lookups on other threads.
 */
#include "platform/WinResource.h"

#include <map>
#include <set>

#include "platform/WinError.h"

namespace {

const ResourceTable* registered = nullptr;

// The first problem of a table, or "" when it can be registered.
std::string CheckTable(const ResourceTable& table) {
    std::set<UINT> strings;
    for (const ResourceString& s : table.strings) {
        if (!s.text)
            return "string " + std::to_string(s.id) + " has no text";
        if (!strings.insert(s.id).second)
            return "string " + std::to_string(s.id) + " is listed twice";
    }
    std::set<WORD> dialogs;
    for (const DialogTemplate& d : table.dialogs)
        if (!dialogs.insert(d.id).second)
            return "dialog " + std::to_string(d.id) + " is listed twice";
    // Keyed by dialog and id together, so two dialogs may each have a control 100. IDC_STATIC is
    // tested before the insert and may repeat freely.
    std::set<std::pair<WORD, int>> controls;
    for (const DialogControl& c : table.controls) {
        if (!dialogs.count(c.dialog))
            return "control " + std::to_string(c.id) + " names dialog " + std::to_string(c.dialog) +
                   ", which is not listed";
        if (c.id != IDC_STATIC && !controls.insert({c.dialog, c.id}).second)
            return "dialog " + std::to_string(c.dialog) + " has two controls " + std::to_string(c.id);
    }
    // Menus: per menu, the depth of open popups; every item must sit inside one.
    std::map<WORD, int> depth;
    for (const MenuItemTemplate& item : table.menuItems) {
        // A menu seen for the first time starts at depth 0. Since each menu has its own counter,
        // entries of different menus may be interleaved in the list.
        int& open = depth[item.menu];
        switch (item.kind) {
        case MenuItemKind::Popup:
            ++open;
            break;
        case MenuItemKind::EndPopup:
            // Popup, Popup, EndPopup, EndPopup takes the depth through 1, 2, 1, 0; one more
            // EndPopup finds 0 and is refused.
            if (open == 0)
                return "menu " + std::to_string(item.menu) + " closes a popup it did not open";
            --open;
            break;
        case MenuItemKind::Item:
        case MenuItemKind::Separator:
            if (open == 0)
                return "menu " + std::to_string(item.menu) + " has an item outside every popup";
            break;
        }
    }
    for (const auto& [menu, open] : depth)
        if (open != 0)
            return "menu " + std::to_string(menu) + " leaves a popup open";
    std::set<std::pair<WORD, std::pair<BYTE, WORD>>> keys;
    // FNOINVERT is masked out because it does not change which keystroke matches: two entries that
    // differ only in that flag count as one key.
    for (const AcceleratorEntry& a : table.accelerators)
        if (!keys.insert({a.table, {BYTE(a.accel.fVirt & ~FNOINVERT), a.accel.key}}).second)
            return "accelerator table " + std::to_string(a.table) + " lists one key twice";
    std::set<WORD> icons;
    for (const IconResource& i : table.icons)
        if (!icons.insert(i.id).second)
            return "icon " + std::to_string(i.id) + " is listed twice";
    return "";
}

} // namespace

// A null table skips the check and unregisters. `problem` is written only on refusal, so a caller
// must not read it after success.
bool RegisterResources(const ResourceTable* table, std::string* problem) {
    if (table) {
        std::string found = CheckTable(*table);
        if (!found.empty()) {
            if (problem)
                *problem = found;
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
    }
    registered = table;
    return true;
}

const ResourceTable* RegisteredResources() {
    return registered;
}

const char* FindResourceString(UINT id) {
    if (registered)
        for (const ResourceString& s : registered->strings)
            if (s.id == id)
                return s.text;
    return nullptr;
}

const DialogTemplate* FindDialogTemplate(WORD id) {
    if (registered)
        for (const DialogTemplate& d : registered->dialogs)
            if (d.id == id)
                return &d;
    return nullptr;
}

std::vector<const DialogControl*> DialogControls(WORD dialog) {
    std::vector<const DialogControl*> controls;
    if (registered)
        for (const DialogControl& c : registered->controls)
            if (c.dialog == dialog)
                controls.push_back(&c);
    return controls;
}

std::vector<const MenuItemTemplate*> MenuItems(WORD menu) {
    std::vector<const MenuItemTemplate*> items;
    if (registered)
        for (const MenuItemTemplate& item : registered->menuItems)
            if (item.menu == menu)
                items.push_back(&item);
    return items;
}

// Returns copies of the entries, unlike the other list lookup functions, whose pointers stay tied
// to the registered arrays.
std::vector<ACCEL> AcceleratorEntries(WORD table) {
    std::vector<ACCEL> entries;
    if (registered)
        for (const AcceleratorEntry& a : registered->accelerators)
            if (a.table == table)
                entries.push_back(a.accel);
    return entries;
}

const IconResource* FindIconResource(WORD id) {
    if (registered)
        for (const IconResource& i : registered->icons)
            if (i.id == id)
                return &i;
    return nullptr;
}
