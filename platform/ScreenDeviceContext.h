// ScreenDeviceContext: the "screen" that batch runs measure and dump against, without any display.
//
// Contract:
// - A fixed 1920 x 1080 raster display at 96 dpi and 32 bits per pixel. Its answers do not depend on
//   $DISPLAY, so batch runs and tests give the same layout everywhere. Drawing on it succeeds and shows
//   nothing (the device base's surface nobody sees); text is measured on it like on any device.
// - GetDC(nullptr) hands out a new one; only ReleaseDC gives it back (DeleteDC refuses it).
#pragma once

#include "platform/DeviceContext.h"

class ScreenDeviceContext : public DeviceContext {
public:
    static constexpr int WidthPixels = 1920;
    static constexpr int HeightPixels = 1080;
    static constexpr int Dpi = 96;

    int DeviceCaps(int index) const override;
    DeviceRelease ReleasedBy() const override { return DeviceRelease::ByReleaseDC; }
};
