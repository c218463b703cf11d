// RotatePoint: a point turned about the origin by an angle in tenths of a degree (text rotation).
//
// Contract: 0, 900 and 1800 are exact; every other angle is computed in double precision and truncated
// toward zero, as the text layout has always measured rotated text. Coordinates wrap as 32-bit integers:
// negating -2147483648 gives itself, and a computed result outside the int32 range gives -2147483648.
#pragma once

#include <cstdint>

void RotatePoint(int32_t x, int32_t y, int32_t angle, int32_t* outX, int32_t* outY);
