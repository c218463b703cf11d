#include "platform/ScreenDeviceContext.h"

namespace {

// Millimetres covered by a number of pixels at the screen's resolution, rounded to the nearest.
constexpr int PixelsToMillimetres(int pixels) {
    return (pixels * 254 + ScreenDeviceContext::Dpi * 5) / (ScreenDeviceContext::Dpi * 10);
}

} // namespace

int ScreenDeviceContext::DeviceCaps(int index) const {
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return PixelsToMillimetres(WidthPixels);
    case VERTSIZE:
        return PixelsToMillimetres(HeightPixels);
    case HORZRES:
    case DESKTOPHORZRES:
        return WidthPixels;
    case VERTRES:
    case DESKTOPVERTRES:
        return HeightPixels;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return Dpi;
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
