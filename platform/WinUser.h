// Message boxes and window device contexts, with the Windows names.
//
// Contract:
// - MessageBoxA goes through the process's message-box handler. Until a display is initialised (the
//   window layer installs its dialog with SetMessageBoxHandler), the handler writes "CAPTION: text" and
//   a newline to stderr and answers IDOK, so batch runs never wait for a user.
// - GetDC(nullptr) gives a new headless screen device context (platform/ScreenDeviceContext.h), to be
//   given back with ReleaseDC, which refuses any other context (0). No windows exist yet, so GetDC of any
//   other HWND fails with ERROR_INVALID_WINDOW_HANDLE. Both belong to the gdi target
//   (platform/WinUserDC.cpp): only code that links it may call them.
#pragma once

#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

// MessageBoxA type flags: buttons in the low four bits, the icon in the next four.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;

// MessageBoxA results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Who shows message boxes. Returns the previous handler; nullptr restores the stderr handler.
using MessageBoxHandler = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
