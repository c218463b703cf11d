#include "canvas/text/TDTLine.h"

#include <climits>
#include <cmath>

namespace {

int TruncToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

} // namespace

void TDTLine::Reset() {
    *this = TDTLine();
}

void TDTLine::Rotate(int px, int py, int* outX, int* outY) const {
    const double dx = double(px) - x;
    const double dy = double(py) - y;
    *outX = TruncToInt(x + dx * cos - dy * sin);
    *outY = TruncToInt(y + dx * sin + dy * cos);
}

void TDTLine::RotateVector(int dx, int dy, int* outX, int* outY) const {
    *outX = TruncToInt(dx * cos - dy * sin);
    *outY = TruncToInt(dx * sin + dy * cos);
}
