// The menus behind HMENU handles (platform/WinMenu.h), for the window backend that shows them and for
// the process-state list.
//
// Contract:
// - A menu is a list of items; a popup item holds the HMENU of its sub-menu, which belongs to it (it is
//   destroyed with it) until RemoveMenu takes it out.
// - LookUpMenu answers null for a null or destroyed handle. The items stay valid until the next call
//   that changes that menu.
#pragma once

#include <string>
#include <vector>

#include "platform/WinUser.h"

struct MenuItem {
    UINT flags = 0; // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_DISABLED, MF_CHECKED
    UINT id = 0;    // the command id (0 for separators and popups)
    std::string text;
    HMENU popup = nullptr;
};

const std::vector<MenuItem>* LookUpMenu(HMENU menu);
// How many menus are alive (loaded or created and not destroyed), for the process-state list.
size_t LiveMenuCount();
