/*
 * Restores a line to its defaults and turns points about its origin, or vectors about (0, 0), by
 * its stored sine and cosine.
 */
#include "canvas/text/TDTLine.h"

#include "core/SaturatingInt.h"

void TDTLine::Reset() {
    *this = TDTLine();
}

void TDTLine::Rotate(int px, int py, int* outX, int* outY) const {
    if (sin == 0.0 && cos == 1.0) { // unturned: what the sums below give exactly, for every int
        *outX = px;
        *outY = py;
        return;
    }
    // Converted before subtracting, so that coordinates far apart cannot overflow an int.
    const double dx = double(px) - x;
    const double dy = double(py) - y;
    *outX = TruncateToInt(x + dx * cos - dy * sin);
    *outY = TruncateToInt(y + dx * sin + dy * cos);
}

void TDTLine::RotateVector(int dx, int dy, int* outX, int* outY) const {
    *outX = TruncateToInt(dx * cos - dy * sin);
    *outY = TruncateToInt(dx * sin + dy * cos);
}
