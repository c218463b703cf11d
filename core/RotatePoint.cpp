#include "core/RotatePoint.h"

#include <cmath>

namespace {

// Radians per tenth of a degree, to the precision the layout was measured with.
constexpr double RadiansPerTenthDegree = 0.0017453292;

int32_t Negate(int32_t v) {
    return int32_t(0u - uint32_t(v));
}

// Truncation toward zero; out-of-range and NaN give the processor's "integer indefinite" value.
int32_t Truncate(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT32_MIN;
    return int32_t(v);
}

} // namespace

void RotatePoint(int32_t x, int32_t y, int32_t angle, int32_t* outX, int32_t* outY) {
    int32_t rx, ry;
    switch (angle) {
    case 0:
        rx = x;
        ry = y;
        break;
    case 900:
        rx = Negate(y);
        ry = x;
        break;
    case 1800:
        rx = Negate(x);
        ry = Negate(y);
        break;
    default: {
        double a = double(angle) * RadiansPerTenthDegree;
        double c = std::cos(a), s = std::sin(a);
        rx = Truncate(double(x) * c - double(y) * s);
        ry = Truncate(double(x) * s + double(y) * c);
        break;
    }
    }
    if (outX)
        *outX = rx;
    if (outY)
        *outY = ry;
}
