// MemoryDeviceContext: CreateCompatibleDC's context, drawing on the bitmap selected into it.
//
// Contract:
// - Answers GetDeviceCaps as the context it was made compatible with answered at creation (a copy, so it
//   outlives that context); BITSPIXEL and PLANES describe the selected bitmap.
// - Starts with the 1 x 1 default bitmap selected; drawing and blits reach the selected bitmap's pixels
//   through GdiBitmap::Acquire/Release.
#pragma once

#include <vector>

#include "platform/DeviceContext.h"

class MemoryDeviceContext : public DeviceContext {
public:
    explicit MemoryDeviceContext(const DeviceContext& like);

    int DeviceCaps(int index) const override;
    bool IsMemory() const override { return true; }
    bool AcceptsBitmaps() const override { return true; }

    cairo_surface_t* AcquireSourceSurface(bool* flipped, int* width, int* height, bool withAlpha) override;
    void ReleaseSourceSurface() override;

protected:
    cairo_surface_t* AcquireSurface(bool* flipped, int* width, int* height) override;
    void ReleaseSurface(bool drew) override;

private:
    cairo_surface_t* AcquireBitmap(bool* flipped, int* width, int* height, bool withAlpha);
    GdiBitmap* Bitmap() const;

    DeviceCapsCopy caps_;
    std::vector<std::shared_ptr<GdiObject>> acquired_; // the bitmaps between Acquire and Release, nested
};
