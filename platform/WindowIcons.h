// Cursor and icon handles: the stock cursors (LoadCursorA) and the icons of the compiled-in resources
// (LoadIconA), each standing for a name the window backend shows.
//
// Contract:
// - A cursor handle names a cursor of the desktop's cursor theme ("default", "move", ...); an icon
//   handle names an icon of its icon theme (the IconResource's theme name, platform/WinResource.h).
// - Handles are shared, as those of LoadIcon and LoadCursor on Windows: the same name gives the same
//   handle, and they live for the whole process (a cache: the process-state list does not count them).
// - CursorName and IconThemeName answer null for a handle that is not a live one of their kind.
#pragma once

#include "platform/WinUser.h"

// IDC_ARROW, IDC_SIZEALL, IDC_IBEAM, IDC_WAIT; null for any other name.
HCURSOR StockCursor(LPCSTR name);
// The icon of resource `name` (a number), or IDI_APPLICATION's; null when neither.
HICON ResourceIcon(LPCSTR name);

const char* CursorName(HCURSOR cursor);
const char* IconThemeName(HICON icon);
