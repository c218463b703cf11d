#include "canvas/barcode/TBCBarBase.h"

#include "core/RotatePoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32_t BCSaturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t BCScale(int64_t v, double scale) {
    double r = std::trunc(static_cast<double>(v) * scale);
    if (std::isnan(r))
        return 0;
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

namespace {

TBCPoint Rotated(int64_t x, int64_t y, int32_t angle) {
    int32_t rx = 0;
    int32_t ry = 0;
    RotatePoint(BCSaturate(x), BCSaturate(y), angle, &rx, &ry);
    return TBCPoint{rx, ry};
}

struct Box {
    int64_t minX, minY, maxX, maxY;
};

Box RotatedBox(int64_t x0, int64_t y0, int64_t w, int64_t h, int32_t angle) {
    const TBCPoint corners[4] = {Rotated(x0, y0, angle), Rotated(x0 + w, y0, angle),
                                 Rotated(x0 + w, y0 + h, angle), Rotated(x0, y0 + h, angle)};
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
    return TBCPoint{BCSaturate(p.x + offsetX_), BCSaturate(p.y + offsetY_)};
}

void TBCBarBase::SetOffsetFor(int64_t x, int64_t y, int64_t w, int64_t h, int64_t targetX, int64_t targetY) {
    Box b = RotatedBox(x, y, w, h, settings.rotation);
    offsetX_ = targetX - b.minX;
    offsetY_ = targetY - b.minY;
}

void TBCBarBase::RotatedSize(int64_t w, int64_t h, int* width, int* height) const {
    Box b = RotatedBox(0, 0, w, h, settings.rotation);
    *width = BCSaturate(b.maxX - b.minX);
    *height = BCSaturate(b.maxY - b.minY);
}

void TBCBarBase::DrawBar(TBCCanvas* canvas, int64_t x, int64_t y, int64_t w, int64_t h, bool filled) const {
    const TBCPoint quad[4] = {Place(x, y), Place(x + w, y), Place(x + w, y + h), Place(x, y + h)};
    canvas->FillQuad(quad, filled);
}
