#include "core/RotatePoint.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(RotatePoint, Table) {
    struct Case {
        int32_t x, y, angle;
        int32_t outX, outY;
    } cases[] = {
        {100, 50, 0, 100, 50},
        {100, 50, 900, -50, 100},
        {100, 50, 1800, -100, -50},
        {100, 50, 450, 35, 106},    // 70.71 - 35.36, 70.71 + 35.36, truncated
        {100, 50, 2250, -35, -106}, // truncated toward zero, not down
        // 2700 is computed: the angle constant is slightly short of 3/2 pi, so x comes out as 49.99998.
        {100, 50, 2700, 49, -100},
        {100, 50, 3600, 100, 49}, // likewise one full turn
        {100, 50, -900, 50, -99},
        {1000, 0, 300, 866, 499},
        {0, 0, 1234, 0, 0},
        // The exact angles wrap like 32-bit integers; computed ones out of range give INT32_MIN.
        {INT32_MIN, 7, 1800, INT32_MIN, -7},
        {1, INT32_MIN, 900, INT32_MIN, 1},
        {INT32_MAX, INT32_MAX, 450, 71, INT32_MIN},
    };
    for (const Case& c : cases) {
        int32_t x = 12345, y = 12345;
        RotatePoint(c.x, c.y, c.angle, &x, &y);
        EXPECT_EQ(x, c.outX) << c.x << "," << c.y << " by " << c.angle;
        EXPECT_EQ(y, c.outY) << c.x << "," << c.y << " by " << c.angle;
    }
}

} // namespace
