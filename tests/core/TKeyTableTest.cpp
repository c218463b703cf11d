// The keys table (case-insensitive names, deep copies, copying from itself) and the text hints array.
#include <gtest/gtest.h>

#include <string>

#include "core/TKeyTable.h"
#include "core/TTextHints.h"

namespace {

TEST(TKeyTableTest, NamesFoldAsciiCaseAndKeepFirstSpelling) {
    TKeyTable t;
    t.Set("Title", "A");
    t.Set("TITLE", "B");
    ASSERT_EQ(t.Count(), 1);
    EXPECT_STREQ(t.Entry(0)->name.c_str(), "Title");
    EXPECT_STREQ(t.Get("title"), "B");
    EXPECT_STREQ(t.Get("never set"), "");
    // Only ASCII letters fold: 0xC9 and 0xE9 (E acute in Windows-1252) are different names.
    t.Set("\xC9t\xE9", "1");
    t.Set("\xE9T\xE9", "2");
    EXPECT_EQ(t.Count(), 3);
    EXPECT_STREQ(t.Get("\xC9T\xE9"), "1");
    t.Set("empty", nullptr); // a null value reads as ""
    EXPECT_STREQ(t.Get("EMPTY"), "");
}

TEST(TKeyTableTest, GrowsByEightAndClearEmpties) {
    TKeyTable t;
    for (int i = 0; i < 9; ++i)
        t.Set(std::to_string(i).c_str(), "v");
    EXPECT_EQ(t.Capacity(), 16);
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Capacity(), 0);
    EXPECT_STREQ(t.Get("1"), "");
}

TEST(TKeyTableTest, CopyFromIsDeepAndSafeOnItself) {
    TKeyTable a;
    a.Set("Page", "1");
    a.Set("Author", "Rossi");
    TKeyTable b;
    b.Set("Old", "x");
    b.CopyFrom(a);
    a.Set("Page", "2"); // the copy owns its own texts
    EXPECT_EQ(b.Count(), 2);
    EXPECT_STREQ(b.Get("page"), "1");
    EXPECT_STREQ(b.Get("Old"), "");
    EXPECT_STREQ(b.Entry(1)->name.c_str(), "Author");

    a.CopyFrom(a); // copies before it clears
    EXPECT_EQ(a.Count(), 2);
    EXPECT_STREQ(a.Get("Page"), "2");
    EXPECT_STREQ(a.Get("author"), "Rossi");

    TKeyTable c(a);
    TKeyTable& alias = c;
    c = alias;
    EXPECT_STREQ(c.Get("AUTHOR"), "Rossi");
}

TEST(TTextHintsTest, ReservePushGrowAndExactCopy) {
    TTextHints h;
    h.Reserve(3);
    EXPECT_EQ(h.Capacity(), 3);
    EXPECT_EQ(h.Count(), 0);
    for (int i = 0; i < 4; ++i)
        h.Push(i * 10, i * 20, 'a' + i);
    EXPECT_EQ(h.Capacity(), 35); // full at 3: grows by 32
    EXPECT_EQ(h[3].x, 30);
    EXPECT_EQ(h[3].ch, 'd');

    TTextHints copy;
    copy.Assign(h);
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy.Capacity(), 4);
    EXPECT_EQ(copy[2].y, 40);
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 4);

    h.Reserve(0); // drops the content
    EXPECT_EQ(h.Count(), 0);
    h.Push(1, 2, 3);
    EXPECT_EQ(h.Capacity(), 32);
}

} // namespace
