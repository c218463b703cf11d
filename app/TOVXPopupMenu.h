// TOVXPopupMenu: one popup of the view's menu 129 (0: the debug menu, 1: the open menu), loaded on first
// use and destroyed with the object.
//
// Contract: Get answers the popup (null when the menu resource is missing); the caller may change its
// items. Track shows it at a screen position with TPM_RETURNCMD and answers the command chosen, 0 when
// the menu was dismissed or could not be shown (no display).
#pragma once

#include "platform/WinUser.h"

class TOVXPopupMenu {
public:
    explicit TOVXPopupMenu(int index) : index_(index) {}
    ~TOVXPopupMenu();
    TOVXPopupMenu(const TOVXPopupMenu&) = delete;
    TOVXPopupMenu& operator=(const TOVXPopupMenu&) = delete;

    HMENU Get();
    UINT Track(HWND owner, int x, int y);

private:
    int index_;
    HMENU menus_ = nullptr; // menu 129, owned; the popup goes with it
    HMENU popup_ = nullptr;
};
