// GetWindowTextStr: the whole text of a window or dialog control as a TStr ("" when the window has
// none or does not exist).
#pragma once

#include "core/TStr.h"
#include "platform/WinUser.h"

TStr GetWindowTextStr(HWND window);
