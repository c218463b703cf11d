#include "canvas/text/TDTLine.h"

#include "core/SaturatingInt.h"

void TDTLine::Reset() {
    *this = TDTLine();
}

void TDTLine::Rotate(int px, int py, int* outX, int* outY) const {
    const double dx = double(px) - x;
    const double dy = double(py) - y;
    *outX = TruncateToInt(x + dx * cos - dy * sin);
    *outY = TruncateToInt(y + dx * sin + dy * cos);
}

void TDTLine::RotateVector(int dx, int dy, int* outX, int* outY) const {
    *outX = TruncateToInt(dx * cos - dy * sin);
    *outY = TruncateToInt(dx * sin + dy * cos);
}
