// The parts of the GDI format that need no device: TrueType widths scaled to the format's height.
#include "canvas/text/TDTFormatWin32.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TDTFormatWin32, TrueTypeWidthsScaleOnlyForALoadedFace) {
    int32_t advances[TDTFormatWin32::CodeCount];
    for (int i = 0; i < TDTFormatWin32::CodeCount; ++i)
        advances[i] = 1139;
    advances[1] = 0;
    advances[2] = INT_MAX; // a broken advance
    int widths[TDTFormatWin32::CodeCount] = {};
    ASSERT_TRUE(TDTFormatWin32::ScaleTrueTypeWidths(2048, advances, 423, widths));
    EXPECT_EQ(widths[0], 235); // 423 / 2048 x 1139 = 235.25, + 0.5, truncated
    EXPECT_EQ(widths[1], 0);
    EXPECT_EQ(widths[2], 443547648); // computed in double: no int overflow
    // Units per em of 0 (a broken face) or INT_MAX (metrics never loaded): the GDI widths stay.
    for (int32_t unitsPerEm : {0, -5, INT_MAX}) {
        int untouched[TDTFormatWin32::CodeCount] = {7};
        EXPECT_FALSE(TDTFormatWin32::ScaleTrueTypeWidths(unitsPerEm, advances, 423, untouched));
        EXPECT_EQ(untouched[0], 7);
    }
}

} // namespace
