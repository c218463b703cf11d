// Menus and accelerator tables, with the Windows names, signatures and constants. Included by
// platform/WinUser.h.
//
// Contract:
// - A menu is data kept by the platform layer (no display needed): LoadMenuA builds a menu bar of the
//   template's popups from the compiled-in resources (platform/WinResource.h), GetSubMenu gives a popup
//   of it (owned by the menu it came from: DestroyMenu of the top destroys it too). Items are edited and
//   read with the calls below; an item is found by command id (MF_BYCOMMAND, searched in sub-popups too)
//   or by position (MF_BYPOSITION). A null or destroyed HMENU fails with ERROR_INVALID_MENU_HANDLE.
// - TrackPopupMenu shows a popup at a screen position through the window backend and, with
//   TPM_RETURNCMD, answers the chosen item's id, or 0 when the menu was dismissed (or could not be
//   shown: no display); without TPM_RETURNCMD the choice is posted to the owner as WM_COMMAND. It runs
//   a nested message loop until the menu closes.
// - LoadAcceleratorsA gives the table of a template. TranslateAcceleratorA turns a WM_KEYDOWN or
//   WM_SYSKEYDOWN that matches an entry (virtual key and Shift/Ctrl/Alt as in fVirt) into WM_COMMAND
//   with wParam = MAKEWPARAM(cmd, 1) sent to the window, and answers TRUE; any other message FALSE.
#pragma once

#include "platform/WinUser.h"

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);   // null when that item is no popup
int GetMenuItemCount(HMENU menu);             // -1 on failure
UINT GetMenuItemID(HMENU menu, int position); // 0xFFFFFFFF for a popup or a bad position
// Both answer the item's previous MF_CHECKED or MF_GRAYED | MF_DISABLED state, or 0xFFFFFFFF when there
// is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text); // MF_POPUP: id is the HMENU
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);                 // a removed popup is not destroyed
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);                 // a deleted popup is destroyed
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);

struct ACCEL {
    BYTE fVirt; // FVIRTKEY and the modifiers
    WORD key;   // a virtual key (FVIRTKEY) or a character code
    WORD cmd;
    bool operator==(const ACCEL&) const = default;
};
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
int TranslateAcceleratorA(HWND window, HACCEL table, MSG* message);
