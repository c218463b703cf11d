/*
 * Checks that a growing array of unsigned keys stays sorted and unique, and that lookups report a
 * usable position on a miss. A last test pins how a face name becomes the numeric key FontEmbedKey
 * returns.
 */
#include "canvas/TUIntSet.h"

#include "canvas/TCanvas.h"
#include "core/TCrc32.h"

#include <gtest/gtest.h>

namespace {

TEST(TUIntSet, KeepsKeysSortedWithoutDuplicates) {
    TUIntSet set;
    for (uint32_t k : {50u, 10u, 0xFFFFFFFFu, 30u, 10u, 0u})
        set.Insert(k);
    ASSERT_EQ(set.Count(), 5);
    const uint32_t sorted[] = {0u, 10u, 30u, 50u, 0xFFFFFFFFu}; // unsigned order: the top bit sorts last
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set.At(i), sorted[i]);
    EXPECT_FALSE(set.Insert(30u));
}

TEST(TUIntSet, FindGivesTheIndexOrTheInsertionPoint) {
    TUIntSet set;
    for (uint32_t k : {10u, 20u, 30u})
        set.Insert(k);
    struct {
        uint32_t key;
        bool found;
        // On a miss the index is where the key would go: 25 falls between 20 and 30, giving 2, and
        // 99 lies past the end, giving the count, 3.
        int index;
    } const cases[] = {{10, true, 0}, {30, true, 2}, {5, false, 0}, {25, false, 2}, {99, false, 3}};
    for (const auto& k : cases) {
        int index = -1;
        EXPECT_EQ(set.Find(k.key, &index), k.found) << k.key;
        EXPECT_EQ(index, k.index) << k.key;
    }
    TUIntSet empty;
    int index = -1;
    EXPECT_FALSE(empty.Find(7, &index));
    EXPECT_EQ(index, 0);
}

TEST(TUIntSet, GrowsBy32AndClearFreesTheStorage) {
    TUIntSet set;
    set.Insert(1);
    EXPECT_EQ(set.Capacity(), 32);
    // Keys 1 to 33 are one more than the first block of 32 holds, which forces the second.
    for (uint32_t k = 2; k <= 33; ++k)
        set.Insert(k);
    EXPECT_EQ(set.Capacity(), 64);
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.Capacity(), 0);
}

TEST(FontEmbedKey, IsTheCrcOfTheNameLoweredInAsciiOnly) {
    EXPECT_EQ(FontEmbedKey("Arial"), TCrc32::Of("arial"));
    EXPECT_EQ(FontEmbedKey("ARIAL"), FontEmbedKey("arial"));
    // A locale-aware lowering could turn 0xC9 into 0xE9 and so change the key.
    EXPECT_EQ(FontEmbedKey("\xC9lan"), TCrc32::Of("\xC9lan")); // Windows-1252 capitals stay
    EXPECT_EQ(FontEmbedKey(nullptr), TCrc32::Of(""));
}

} // namespace
