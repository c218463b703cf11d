// The window device contexts of the user layer: only the headless screen exists so far.
#include "platform/WinUser.h"

#include "platform/ScreenDeviceContext.h"
#include "platform/WinError.h"

HDC GetDC(HWND window) {
    if (window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return RegisterDeviceContext(std::make_shared<ScreenDeviceContext>());
}

int ReleaseDC(HWND, HDC dc) {
    auto context = LookUpDC(dc);
    if (!context || context->ReleasedBy() != DeviceRelease::ByReleaseDC)
        return 0;
    UnregisterGdiObject(dc, GdiKind::DeviceContext);
    return 1;
}
