// The device contexts of GetDC: the headless screen, and windows through the window backend.
#include "platform/WinUser.h"

#include "platform/ScreenDeviceContext.h"
#include "platform/WindowBackend.h"

HDC GetDC(HWND window) {
    if (window)
        return CurrentWindowBackend().GetWindowDC(window);
    return RegisterDeviceContext(std::make_shared<ScreenDeviceContext>());
}

int ReleaseDC(HWND window, HDC dc) {
    if (CurrentWindowBackend().ReleaseWindowDC(window, dc))
        return 1;
    auto context = LookUpDC(dc);
    if (!context || context->ReleasedBy() != DeviceRelease::ByReleaseDC)
        return 0;
    UnregisterGdiObject(dc, GdiKind::DeviceContext);
    return 1;
}
