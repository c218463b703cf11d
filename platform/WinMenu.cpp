// Menus as data, the accelerator tables, and TranslateAcceleratorA.
#include "platform/WinMenu.h"

#include <map>
#include <memory>

#include "platform/MenuTable.h"
#include "platform/WinError.h"
#include "platform/WinResource.h"

namespace {

struct Menu {
    std::vector<MenuItem> items;
};

std::map<uintptr_t, std::unique_ptr<Menu>>& Menus() {
    static std::map<uintptr_t, std::unique_ptr<Menu>> menus;
    return menus;
}
uintptr_t nextMenu = 0x200000; // handle values are never reused

Menu* Find(HMENU menu) {
    auto found = Menus().find(reinterpret_cast<uintptr_t>(menu));
    return found == Menus().end() ? nullptr : found->second.get();
}

Menu* Checked(HMENU menu) {
    Menu* m = Find(menu);
    if (!m)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

HMENU NewMenu() {
    uintptr_t handle = nextMenu;
    nextMenu += 0x10;
    Menus()[handle] = std::make_unique<Menu>();
    return reinterpret_cast<HMENU>(handle);
}

void Destroy(HMENU menu) {
    auto found = Menus().find(reinterpret_cast<uintptr_t>(menu));
    if (found == Menus().end())
        return;
    std::unique_ptr<Menu> gone = std::move(found->second);
    Menus().erase(found);
    for (const MenuItem& item : gone->items)
        if (item.popup)
            Destroy(item.popup);
}

// The item that `item` names in `menu`: by position, or by command id searched depth first (sub-popups
// included), as Windows does. Gives the menu that holds it and its index there.
bool Locate(HMENU menu, UINT item, UINT flags, Menu** holder, size_t* index) {
    Menu* m = Find(menu);
    if (!m)
        return false;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return false;
        *holder = m;
        *index = item;
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.popup) {
            if (Locate(it.popup, item, flags, holder, index))
                return true;
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
            *holder = m;
            *index = i;
            return true;
        }
    }
    return false;
}

// Builds the items of a template from `next` until the EndPopup that closes the popup being built.
void BuildPopup(HMENU menu, const std::vector<const MenuItemTemplate*>& items, size_t& next) {
    while (next < items.size()) {
        const MenuItemTemplate& t = *items[next++];
        MenuItem item;
        switch (t.kind) {
        case MenuItemKind::EndPopup:
            return;
        case MenuItemKind::Separator:
            item.flags = MF_SEPARATOR;
            break;
        case MenuItemKind::Item:
            item.flags = t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
            item.id = t.id;
            item.text = t.text ? t.text : "";
            break;
        case MenuItemKind::Popup:
            item.flags = MF_POPUP | (t.flags & (MF_GRAYED | MF_DISABLED));
            item.text = t.text ? t.text : "";
            item.popup = NewMenu();
            BuildPopup(item.popup, items, next);
            break;
        }
        Find(menu)->items.push_back(std::move(item));
    }
}

bool MenuId(LPCSTR name, WORD* id) {
    if (!name || !IS_INTRESOURCE(name))
        return false;
    *id = WORD(reinterpret_cast<uintptr_t>(name));
    return true;
}

// Accelerator tables are shared per resource, as LoadAccelerators' are: a cache by id.
std::map<WORD, std::unique_ptr<std::vector<ACCEL>>>& Accelerators() {
    static std::map<WORD, std::unique_ptr<std::vector<ACCEL>>> tables;
    return tables;
}

const std::vector<ACCEL>* FindAccelerators(HACCEL table) {
    for (const auto& [id, entries] : Accelerators())
        if (reinterpret_cast<HACCEL>(entries.get()) == table)
            return entries.get();
    return nullptr;
}

bool KeyDown(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

} // namespace

const std::vector<MenuItem>* LookUpMenu(HMENU menu) {
    Menu* m = Find(menu);
    return m ? &m->items : nullptr;
}

size_t LiveMenuCount() {
    return Menus().size();
}

HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
    WORD id = 0;
    std::vector<const MenuItemTemplate*> items;
    if (MenuId(name, &id))
        items = MenuItems(id);
    if (items.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU menu = NewMenu();
    size_t next = 0;
    BuildPopup(menu, items, next); // the template's popups are the bar's items
    return menu;
}

HMENU CreatePopupMenu() {
    return NewMenu();
}

BOOL DestroyMenu(HMENU menu) {
    if (!Checked(menu))
        return FALSE;
    Destroy(menu);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = Checked(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return nullptr;
    return m->items[position].popup;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = Checked(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = Checked(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size() || m->items[position].popup)
        return 0xFFFFFFFF;
    return m->items[position].id;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    Menu* holder = nullptr;
    size_t index = 0;
    if (!Checked(menu) || !Locate(menu, item, flags, &holder, &index))
        return 0xFFFFFFFF;
    MenuItem& it = holder->items[index];
    DWORD previous = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    Menu* holder = nullptr;
    size_t index = 0;
    if (!Checked(menu) || !Locate(menu, item, flags, &holder, &index))
        return -1;
    MenuItem& it = holder->items[index];
    BOOL previous = BOOL(it.flags & (MF_GRAYED | MF_DISABLED));
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    Menu* m = Checked(menu);
    if (!m)
        return FALSE;
    MenuItem item;
    item.flags = flags & (MF_SEPARATOR | MF_POPUP | MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (flags & MF_POPUP) {
        HMENU popup = reinterpret_cast<HMENU>(id);
        if (!Find(popup) || popup == menu) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        item.popup = popup;
    } else if (!(flags & MF_SEPARATOR)) {
        item.id = UINT(id);
    }
    if (!(flags & MF_SEPARATOR))
        item.text = text ? text : "";
    m->items.push_back(std::move(item));
    return TRUE;
}

namespace {
// Takes an item out of its menu; gives its popup (null for none) to the caller.
bool TakeOut(HMENU menu, UINT item, UINT flags, HMENU* popup) {
    Menu* holder = nullptr;
    size_t index = 0;
    if (!Checked(menu))
        return false;
    if (!Locate(menu, item, flags, &holder, &index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    *popup = holder->items[index].popup;
    holder->items.erase(holder->items.begin() + long(index));
    return true;
}
} // namespace

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
    HMENU popup = nullptr;
    return TakeOut(menu, item, flags, &popup) ? TRUE : FALSE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    HMENU popup = nullptr;
    if (!TakeOut(menu, item, flags, &popup))
        return FALSE;
    if (popup)
        Destroy(popup);
    return TRUE;
}

HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR name) {
    WORD id = 0;
    std::vector<ACCEL> entries;
    if (MenuId(name, &id))
        entries = AcceleratorEntries(id);
    if (entries.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto& table = Accelerators()[id];
    if (!table || *table != entries) // a table registered anew replaces the cached one
        table = std::make_unique<std::vector<ACCEL>>(std::move(entries));
    return reinterpret_cast<HACCEL>(table.get());
}

int TranslateAcceleratorA(HWND window, HACCEL table, MSG* message) {
    const std::vector<ACCEL>* entries = FindAccelerators(table);
    if (!entries || !message) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)
        return 0;
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    for (const ACCEL& a : *entries) {
        if (!(a.fVirt & FVIRTKEY) || a.key != message->wParam)
            continue;
        if (bool(a.fVirt & FSHIFT) != KeyDown(VK_SHIFT) || bool(a.fVirt & FCONTROL) != KeyDown(VK_CONTROL) ||
            bool(a.fVirt & FALT) != KeyDown(VK_MENU))
            continue;
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
