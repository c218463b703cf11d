#include "platform/ScreenDeviceContext.h"

#include "platform/WinBase.h"
#include "platform/WindowBackend.h"

namespace {

// Millimetres covered by a number of pixels at a resolution, rounded to the nearest.
int PixelsToMillimetres(int pixels, int dpi) {
    return MulDiv(pixels, 254, dpi * 10);
}

} // namespace

ScreenDeviceContext::ScreenDeviceContext()
    : widthMm_(PixelsToMillimetres(WidthPixels, Dpi)), heightMm_(PixelsToMillimetres(HeightPixels, Dpi)) {
    WindowBackend::ScreenSize screen;
    if (!CurrentWindowBackend().Screen(&screen) || screen.width <= 0 || screen.height <= 0 || screen.dpi <= 0)
        return;
    width_ = screen.width;
    height_ = screen.height;
    dpi_ = screen.dpi;
    widthMm_ = screen.widthMm > 0 ? screen.widthMm : PixelsToMillimetres(width_, dpi_);
    heightMm_ = screen.heightMm > 0 ? screen.heightMm : PixelsToMillimetres(height_, dpi_);
}

int ScreenDeviceContext::DeviceCaps(int index) const {
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return widthMm_;
    case VERTSIZE:
        return heightMm_;
    case HORZRES:
    case DESKTOPHORZRES:
        return width_;
    case VERTRES:
    case DESKTOPVERTRES:
        return height_;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi_;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    // A true-colour display has no fixed sets of brushes, pens or colours.
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMMARKERS:
    case NUMFONTS:
        return 0;
    // Square pixels: ASPECTXY is the diagonal, sqrt(36^2 + 36^2) rounded.
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case CLIPCAPS:
        return 1; // CP_RECTANGLE
    case SIZEPALETTE:
        return 0;
    case NUMRESERVED:
        return 20;
    case COLORRES:
        return 24;
    case VREFRESH:
        return 60;
    // Capability bit sets of an ordinary raster display: bitmaps, stretching, DIBs, flood fill;
    // all curves, lines and polygons; device fonts at any size and rotation.
    case RASTERCAPS:
        return 0x7E99;
    case CURVECAPS:
        return 0xFF;
    case LINECAPS:
        return 0xFE;
    case POLYGONALCAPS:
        return 0xFF;
    case TEXTCAPS:
        return 0x7807;
    // Paper sizes, offsets, scaling and alignment mean nothing on a display.
    default:
        return 0;
    }
}

std::shared_ptr<DeviceContext> CheckedDCOrScreen(HDC dc) {
    if (dc)
        return CheckedDC(dc);
    return std::make_shared<ScreenDeviceContext>();
}
