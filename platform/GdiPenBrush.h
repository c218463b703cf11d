// GdiPen and GdiBrush: the objects behind HPEN and HBRUSH, as created; nothing is realised per device.
//
// Contract: immutable after creation. A pen's width is in logical units of the context it draws on (0 and
// 1 both mean one device pixel); PS_NULL draws nothing. A brush is solid, hatched (one of the six HS_
// patterns of 8 x 8 device pixels, aligned to the device origin, its gaps in the background colour when
// the background mode is OPAQUE) or null (fills nothing).
#pragma once

#include "platform/GdiObject.h"

class GdiPen : public GdiObject {
public:
    static constexpr GdiKind ObjectKind = GdiKind::Pen;
    GdiPen(int style, int width, COLORREF color)
        : GdiObject(ObjectKind), style(style), width(width < 0 ? 0 : width), color(color) {}

    const int style;
    const int width;
    const COLORREF color;
};

class GdiBrush : public GdiObject {
public:
    static constexpr GdiKind ObjectKind = GdiKind::Brush;
    GdiBrush(UINT style, COLORREF color, int hatch)
        : GdiObject(ObjectKind), style(style), color(color), hatch(hatch) {}

    const UINT style;
    const COLORREF color;
    const int hatch;
};

// Whether a hatch pattern sets the pixel at (x, y) of its 8 x 8 cell.
bool HatchPixel(int hatch, int x, int y);
