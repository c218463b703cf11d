#include "platform/WinBase.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace {

TEST(WinBase, PerformanceCounterCountsNanosecondsForward) {
    LARGE_INTEGER frequency{}, first{}, second{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    // Two readings may fall on the same tick, so equality is allowed.
    EXPECT_GE(second.QuadPart, first.QuadPart);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST(WinBase, LargeIntegerHalvesAreLittleEndian) {
    LARGE_INTEGER v{};
    // The upper 32 bits hold 5 and the lower 7, so swapped halves would show.
    v.QuadPart = 0x0000000500000007;
    EXPECT_EQ(v.u.LowPart, 7u);
    EXPECT_EQ(v.u.HighPart, 5);
}

TEST(WinBase, ProcessIdAndLocalTime) {
    EXPECT_EQ(GetCurrentProcessId(), DWORD(getpid()));
    SYSTEMTIME t{};
    GetLocalTime(&t);
    EXPECT_GE(t.wYear, 2024);
    EXPECT_GE(t.wMonth, 1);
    EXPECT_LE(t.wMonth, 12);
    EXPECT_GE(t.wDay, 1);
    EXPECT_LE(t.wHour, 23);
    EXPECT_LE(t.wSecond, 59);
    EXPECT_LE(t.wMilliseconds, 999);
}

TEST(WinBase, MulDivRoundsHalvesAwayFromZeroAndRefusesOverflow) {
    struct Case {
        int number, numerator, denominator, expected;
    } cases[] = {
        {21000, 96, 2540, 794},       // 793.70: the width of A4 in 96-dpi pixels
        {1270, 1, 2540, 1},           // exactly a half goes up
        {-1270, 1, 2540, -1},         // and down below zero
        {1270, -1, 2540, -1},         // whichever factor is negative
        {1269, 1, 2540, 0},           // below a half goes down
        {60, 2540, -96, -1588},       // 1587.5 with a negative divisor (MM_HIMETRIC's y)
        {INT32_MAX, 2, 2, INT32_MAX}, // the product may exceed 32 bits
        {INT32_MIN, 1, 1, INT32_MIN},
        {INT32_MAX, 2, 1, -1}, // the result may not
        {5, 7, 0, -1},         // nor may the divisor be 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

} // namespace
