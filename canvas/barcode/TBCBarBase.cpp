/*
 * Carries a symbol laid out upright onto the canvas by rotating each point about (0, 0) and then
 * adding a stored offset. A coder must call SetOffsetFor for its whole symbol before the first
 * Place or DrawBar, which use whatever offset was set last. RotatedSize needs no offset and can be
 * called at any time.
 */
#include "canvas/barcode/TBCBarBase.h"

#include "core/RotatePoint.h"

#include <algorithm>

namespace {

TBCPoint Rotated(int64_t x, int64_t y, int32_t angle) {
    int32_t rx = 0;
    int32_t ry = 0;
    RotatePoint(SaturateToInt(x), SaturateToInt(y), angle, &rx, &ry);
    return TBCPoint{rx, ry};
}

struct Box {
    int64_t minX, minY, maxX, maxY;
};

Box RotatedBox(int64_t x0, int64_t y0, int64_t w, int64_t h, int32_t angle) {
    const TBCPoint corners[4] = {Rotated(x0, y0, angle), Rotated(x0 + w, y0, angle),
                                 Rotated(x0 + w, y0 + h, angle), Rotated(x0, y0 + h, angle)};
    // Starting from a real corner and not from 0 keeps the origin out of the box when the symbol
    // lies away from it.
    Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const TBCPoint& p : corners) {
        b.minX = std::min<int64_t>(b.minX, p.x);
        b.minY = std::min<int64_t>(b.minY, p.y);
        b.maxX = std::max<int64_t>(b.maxX, p.x);
        b.maxY = std::max<int64_t>(b.maxY, p.y);
    }
    return b;
}

} // namespace

TBCPoint TBCBarBase::Place(int64_t x, int64_t y) const {
    TBCPoint p = Rotated(x, y, settings.rotation);
    return TBCPoint{SaturateToInt(p.x + offsetX_), SaturateToInt(p.y + offsetY_)};
}

void TBCBarBase::SetOffsetFor(int64_t x, int64_t y, int64_t w, int64_t h, int64_t targetX, int64_t targetY) {
    Box b = RotatedBox(x, y, w, h, settings.rotation);
    // With a leftmost rotated corner at -20 and a target of 500 the offset is 520, which brings
    // that corner to 500.
    offsetX_ = targetX - b.minX;
    offsetY_ = targetY - b.minY;
}

void TBCBarBase::RotatedSize(int64_t w, int64_t h, int* width, int* height) const {
    Box b = RotatedBox(0, 0, w, h, settings.rotation);
    *width = SaturateToInt(b.maxX - b.minX);
    *height = SaturateToInt(b.maxY - b.minY);
}

void TBCBarBase::DrawBar(TBCCanvas* canvas, int64_t x, int64_t y, int64_t w, int64_t h, bool filled) const {
    // The corners go round the outline in order, so the quad does not cross itself. Neighbouring
    // bars pass the same edge coordinates and so get the same placed points.
    const TBCPoint quad[4] = {Place(x, y), Place(x + w, y), Place(x + w, y + h), Place(x, y + h)};
    canvas->FillQuad(quad, filled);
}
