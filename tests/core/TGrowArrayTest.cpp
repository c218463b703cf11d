#include "core/TGrowArray.h"

#include <gtest/gtest.h>

namespace {

// An element that counts how many the arrays have made: the storage an array allocates.
struct TCounted {
    static inline int made = 0;
    int value = 0;
    TCounted() { ++made; }
    explicit TCounted(int v) : value(v) { ++made; }
    TCounted(const TCounted& other) : value(other.value) { ++made; }
    TCounted& operator=(const TCounted& other) = default;
};

} // namespace

// The capacity steps by the list's step whatever is stored behind it; the storage grows with the
// elements, up to the capacity, so one element costs one.
TEST(TGrowArray, CapacityStepsWhileTheStorageFollowsTheElements) {
    TGrowArray<TCounted, 16> a;
    TCounted::made = 0;
    a.Append(TCounted(1));
    EXPECT_EQ(a.Capacity(), 16);
    EXPECT_LE(TCounted::made, 3); // the argument, the copy kept while growing, one element stored
    const int capacities[] = {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 32, 32};
    for (int i = 2; i <= 18; ++i) {
        a.Append(TCounted(i));
        EXPECT_EQ(a.Capacity(), capacities[i - 2]) << i;
    }
    ASSERT_EQ(a.Count(), 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(a[i].value, i + 1);
    // Appending an element of the array itself while it grows copies it first.
    TGrowArray<int, 4> b;
    b.Append(7);
    for (int i = 0; i < 9; ++i)
        b.Append(b[b.Count() - 1] + 1);
    ASSERT_EQ(b.Count(), 10);
    EXPECT_EQ(b.Capacity(), 12);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(b[i], 7 + i);
    // Copies are exact, Reserve takes what it is asked, Clear drops everything; appending continues the
    // steps from what each left.
    TGrowArray<int, 4> copy(b);
    EXPECT_EQ(copy.Capacity(), 10);
    copy.Append(1);
    EXPECT_EQ(copy.Capacity(), 14);
    b.Reserve(3);
    EXPECT_EQ(b.Capacity(), 3);
    for (int i = 0; i < 4; ++i)
        b.Append(i);
    EXPECT_EQ(b.Capacity(), 7);
    b.Clear();
    EXPECT_EQ(b.Capacity(), 0);
    b.Append(1);
    EXPECT_EQ(b.Capacity(), 4);
}
