// Dialogs from the compiled-in templates (platform/WinResource.h) and the messages of their controls,
// with the Windows names, signatures and constants. Included by platform/WinUser.h.
//
// Contract:
// - DialogBoxParamA makes the dialog of a template, sends WM_INITDIALOG (wParam: the control that gets
//   the focus, lParam: `param`) to the dialog procedure, shows it, and runs a nested message loop until
//   EndDialog; it answers EndDialog's result, or -1 when the dialog could not be made (no display, an
//   unknown template: last error ERROR_RESOURCE_NAME_NOT_FOUND). The owner is disabled meanwhile.
// - CreateDialogParamA makes a modeless dialog the same way and answers its window, shown when the
//   template has WS_VISIBLE. Its messages come through the thread's queue; IsDialogMessageA gives it
//   the keys of dialogs (Enter: the default button, Escape: IDCANCEL).
// - A control is a window addressed by its id (GetDlgItem). Controls report to the dialog procedure
//   with WM_COMMAND, wParam = MAKEWPARAM(control id, notification code), lParam = the control's window:
//   BN_CLICKED for buttons (check boxes and radio buttons included: auto ones toggle first), EN_CHANGE
//   for edits (also when the program sets the text), CBN_SELCHANGE and LBN_SELCHANGE when the user
//   picks an item. Enter gives IDOK (or the default button's id) and Escape or the close box IDCANCEL,
//   with BN_CLICKED, as on Windows.
// - The dialog procedure answers TRUE for a message it handled; for WM_INITDIALOG, TRUE lets the
//   dialog set the focus itself. The dialog window's user data (GWLP_USERDATA) is the program's.
// - Combo boxes and list boxes keep one item data value (LPARAM) per item; CB_ERR/LB_ERR for a bad index.
#pragma once

#include "platform/WinUser.h"

typedef INT_PTR (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param);
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param);
// Ends a modal dialog with `result` (DialogBoxParamA's loop returns it and destroys the dialog). A
// modeless dialog is only hidden, as on Windows; the program destroys it with DestroyWindow.
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessageA(HWND dialog, MSG* message);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferSize);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// Dialog template styles.
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_CENTER = 0x800;

// Button styles, messages, notifications and check states.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WORD BN_CLICKED = 0;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;

// Static text styles.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_ICON = 0x3;

// Edit styles, messages and notifications.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1; // wParam start, lParam end (-1: the end); 0, -1 selects all
constexpr UINT EM_SETLIMITTEXT = 0x00C5;
constexpr UINT EM_LIMITTEXT = EM_SETLIMITTEXT;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;

// Combo box styles, messages and notifications (drop-down lists: the user picks, never types).
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr UINT CB_ADDSTRING = 0x0143; // lParam: the text; answers the new index
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148; // wParam index, lParam a buffer large enough (CB_GETLBTEXTLEN + 1)
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A; // wParam index (-1: the end)
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E; // wParam -1: no selection
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158; // wParam: the index to start after (-1: all)
constexpr LRESULT CB_ERR = -1;
constexpr WORD CBN_SELCHANGE = 1;

// List box styles, messages and notifications.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr LRESULT LB_ERR = -1;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
