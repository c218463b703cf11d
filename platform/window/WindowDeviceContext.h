// WindowDeviceContext: the device context of a window (BeginPaint, GetDC of a window), drawing on the
// window's backing image, so every GDI call that works on memory and printer contexts works here.
//
// Contract:
// - Answers GetDeviceCaps as the screen does (platform/ScreenDeviceContext.h): the same 96 dpi, so a
//   window measures text as the batch runs do.
// - Holds a reference to the backing surface it was made on: a window resized or destroyed while the
//   context lives leaves it drawing on the old image, which nobody sees.
// - Whenever drawing reached the surface, `drawn` runs (the backend queues the window's redraw).
// - Given back with ReleaseDC (GetDC's) or EndPaint (BeginPaint's).
#pragma once

#include <functional>

#include "platform/ScreenDeviceContext.h"

class WindowDeviceContext : public ScreenDeviceContext {
public:
    WindowDeviceContext(cairo_surface_t* backing, std::function<void()> drawn);
    ~WindowDeviceContext() override;

protected:
    cairo_surface_t* AcquireSurface(bool* flipped, int* width, int* height) override;
    void ReleaseSurface(bool drew) override;

private:
    cairo_surface_t* backing_;
    std::function<void()> drawn_;
};
