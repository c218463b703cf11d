// ScreenDeviceContext: the "screen" that GetDC(nullptr), CreateDCA("DISPLAY") and the windows' contexts
// answer for.
//
// Contract:
// - With a display up (the window backend has a screen) it is that screen: its size in pixels and
//   millimetres and its resolution, taken when the context is made. Without one (batch runs, tests) it
//   is a fixed 1920 x 1080 raster display at 96 dpi and 32 bits per pixel, whatever $DISPLAY says, so
//   batch runs and tests give the same layout everywhere. Drawing on it succeeds and shows nothing (the
//   device base's surface nobody sees); text is measured on it like on any device.
// - GetDC(nullptr) hands out a new one; only ReleaseDC gives it back (DeleteDC refuses it).
#pragma once

#include "platform/DeviceContext.h"

class ScreenDeviceContext : public DeviceContext {
public:
    // The headless screen.
    static constexpr int WidthPixels = 1920;
    static constexpr int HeightPixels = 1080;
    static constexpr int Dpi = 96;

    ScreenDeviceContext();

    int DeviceCaps(int index) const override;
    DeviceRelease ReleasedBy() const override { return DeviceRelease::ByReleaseDC; }

private:
    int width_ = WidthPixels, height_ = HeightPixels;
    int widthMm_, heightMm_;
    int dpi_ = Dpi;
};

// The live context of a handle, or a new screen for a null one (the reference CreateCompatibleDC and
// CreateEnhMetaFileA take); null, with the last error ERROR_INVALID_HANDLE, for a stale handle.
std::shared_ptr<DeviceContext> CheckedDCOrScreen(HDC dc);
