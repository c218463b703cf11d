#include "app/TOVXPopupMenu.h"

#include "app/ui/OrvexResources.h"

TOVXPopupMenu::~TOVXPopupMenu() {
    if (menus_)
        DestroyMenu(menus_);
}

HMENU TOVXPopupMenu::Get() {
    if (!menus_) {
        menus_ = LoadMenuA(nullptr, MAKEINTRESOURCEA(resViewMenus));
        popup_ = menus_ ? GetSubMenu(menus_, index_) : nullptr;
    }
    return popup_;
}

UINT TOVXPopupMenu::Track(HWND owner, int x, int y) {
    HMENU popup = Get();
    if (!popup)
        return 0;
    return UINT(TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_LEFTBUTTON, x, y, 0,
                               owner, nullptr));
}
