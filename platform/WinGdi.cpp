/*
 * Checks the context handle for null, which sets the last error and returns 0 or FALSE, and
 * otherwise acts on the DeviceContext behind it.
 */
#include "platform/WinGdi.h"

#include "platform/DeviceContext.h"
#include "platform/WinError.h"

int GetDeviceCaps(HDC dc, int index) {
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return dc->DeviceCaps(index);
}

int GetMapMode(HDC dc) {
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return dc->MapMode();
}

int SetMapMode(HDC dc, int mode) {
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Valid modes start at 1 (MM_TEXT), which leaves 0 free to mean failure.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int previous = dc->MapMode();
    dc->SetMapModeValue(mode);
    return previous;
}

BOOL DeleteDC(HDC dc) {
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete dc;
    return TRUE;
}
