// Conversions to int that saturate at the int range instead of overflowing, for lengths that come from
// report code or files: the layout's pen positions, unit conversions, barcode geometry (NaN gives 0).
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

inline int SaturateToInt(int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

// Truncates toward zero.
inline int TruncateToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}
