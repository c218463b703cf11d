// The common file dialogs (GetOpenFileNameA, GetSaveFileNameA), with the Windows names, structure and
// flags.
//
// Contract:
// - Both show the toolkit's file chooser, modal to hwndOwner, through the window backend, and answer
//   TRUE with the chosen path in lpstrFile (Windows-1252 bytes, terminated), or FALSE when the user
//   cancelled (CommDlgExtendedError 0), the name does not fit in nMaxFile (FNERR_BUFFERTOOSMALL) or the
//   dialog could not be shown (no display: CDERR_DIALOGFAILURE).
// - lpstrFilter is the Windows list of pairs, each part terminated and the list ended by an empty one:
//   "PDF Files\0*.pdf\0All Files\0*.*\0\0"; nFilterIndex (1-based, 0: the first) picks the one shown and
//   comes back as the user's. lpstrDefExt (without the dot) is appended to a chosen name without an
//   extension. lpstrInitialDir is the folder shown first (null: the current directory), lpstrTitle the
//   title (null: the toolkit's). lpstrFile's initial text, when not empty, is the proposed name.
// - OFN_OVERWRITEPROMPT asks before an existing file is chosen for saving; without it the caller asks.
//   OFN_FILEMUSTEXIST (open) accepts existing files only. Other flags are accepted and have no effect.
// - nFileOffset and nFileExtension come back as the offsets of the name and of its extension in lpstrFile.
#pragma once

#include "platform/WinUser.h"

struct OPENFILENAMEA {
    DWORD lStructSize; // sizeof(OPENFILENAMEA)
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// CommDlgExtendedError codes.
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

BOOL GetOpenFileNameA(OPENFILENAMEA* dialog);
BOOL GetSaveFileNameA(OPENFILENAMEA* dialog);
// The error of the calling thread's last common dialog (0: none, or the user cancelled).
DWORD CommDlgExtendedError();
// For the platform's other common dialogs (the print dialogs of platform/CommDlgPrint.h): sets it.
void SetCommDlgExtendedError(DWORD error);
