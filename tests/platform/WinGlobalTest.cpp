// Global memory blocks: zero-filled, locked and unlocked by count, and stale handles refused.
#include "platform/WinGlobal.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/WinError.h"

namespace {

TEST(WinGlobal, BlocksAreZeroFilledAndKeepTheirBytesAcrossLocks) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    const unsigned char zero[16] = {};
    EXPECT_EQ(std::memcmp(bytes, zero, 16), 0);
    std::memcpy(bytes, "abc", 4);
    EXPECT_EQ(GlobalLock(block), bytes); // a second lock: the same bytes, counted
    EXPECT_TRUE(GlobalUnlock(block));    // one lock left
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "abc");
    EXPECT_EQ(GlobalFree(block), nullptr); // locked or not
}

TEST(WinGlobal, StaleAndNullHandlesFailWithoutTouchingAnything) {
    HGLOBAL block = GlobalAlloc(GHND, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalFree(block), nullptr);
    for (HGLOBAL bad : {block, HGLOBAL(nullptr)}) {
        SetLastError(0);
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GlobalFree(bad), bad); // freed twice: refused
    }
}

} // namespace
