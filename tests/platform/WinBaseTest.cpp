/*
 * Checks the Win32 clock, process id and local time calls against what the host system reports,
 * and how a 64-bit LARGE_INTEGER splits into halves.
 */
#include "platform/WinBase.h"

#include <gtest/gtest.h>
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

} // namespace
