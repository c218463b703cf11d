// Regular-expression search and replace: the template forms, empty matches, anchors, flags and errors.
#include <gtest/gtest.h>

#include <string>

#include "core/TRegEx.h"

namespace {

struct ReplaceCase {
    const char* subject;
    const char* pattern;
    const char* templ;
    int32_t flags;
    const char* result;
    int32_t count;
};

TEST(RegexReplaceTest, Table) {
    const ReplaceCase cases[] = {
        // The template: groups, "$$", and a "$" before anything else.
        {"xaby", "(a)(b)", "$2$1", 0, "xbay", 1},
        {"xaby", "(a)(b)", "$$", 0, "x$y", 1},
        {"xaby", "(a)(b)", "$x", 0, "x$xy", 1},
        {"xaby", "(a)(b)", "<$>$", 0, "x<$>$y", 1},
        {"xaby", "(a)(b)", "[$0|$3]", 0, "x[ab|]y", 1}, // $3 did not take part
        {"ab", "(x)?b", "<$1>", 0, "a<>", 1},
        // All matches, or the first only (0x10).
        {"a-b-c", "-", "+", 0, "a+b+c", 2},
        {"a-b-c", "-", "+", 0x10, "a+b-c", 1},
        {"abc", "z", "+", 0, "abc", 0},
        {"", "z", "+", 0, "", 0},
        // Empty matches: the template goes before every character and at the end.
        {"ab", "", "-", 0, "-a-b-", 3},
        {"abc", "x*", "-", 0, "-a-b-c-", 4},
        {"", "x*", "-", 0, "-", 1},
        {"xxa", "x*", "-", 0, "--a-", 3},
        // Case (0x2) and basic syntax (0x1).
        {"xaby", "AB", "!", 0x2, "x!y", 1},
        {"xaby", "AB", "!", 0, "xaby", 0},
        {"(a)a", "(a)", "!", 0x1, "!a", 1},
        {"xaby", "a\\(b\\)", "[$1]", 0x1, "x[b]y", 1},
        // '^' is the start of the subject only, unless newline-sensitive (0x8).
        {"aaa", "^a", "X", 0, "Xaa", 1},
        {"a\na\n", "^a\n", "X", 0, "Xa\n", 1},
        {"a\na\nba", "^a", "X", 0x8, "X\nX\nba", 2},
        // The second search starts right after a newline, at a real line start.
        {"a\na\n", "^a\n", "X", 0x8, "XX", 2},
        {"a\nb", "^", "-", 0x8, "-a\n-b", 2},
        // No sub-matches (0x4): the whole match still has its place; groups expand to nothing.
        {"ab ab", "ab", "X", 0x4, "X X", 2},
        {"xaby", "(a)(b)", "[$0|$1]", 0x4, "x[ab|]y", 1},
        {"abc", "x*", "-", 0x4, "-a-b-c-", 4},
    };
    for (const ReplaceCase& c : cases) {
        int32_t count = -1;
        TStr r = RegexReplace(c.subject, c.pattern, c.templ, count, c.flags);
        EXPECT_STREQ(r.c_str(), c.result)
            << c.subject << " / " << c.pattern << " / " << c.templ << " / " << c.flags;
        EXPECT_EQ(count, c.count) << c.subject << " / " << c.pattern << " / " << c.flags;
    }
}

TEST(RegexReplaceTest, BadPatternNamesItself) {
    int32_t count = 0;
    try {
        RegexReplace("x", "(a", "", count, 0);
        ADD_FAILURE() << "no exception";
    } catch (const OERegEx& e) {
        const std::string m = e.Message().c_str();
        EXPECT_EQ(m.rfind("Error ", 0), 0u) << m;
        EXPECT_NE(m.find(" executing TRegEx::SetPattern/regcomp [(a]\n"), std::string::npos) << m;
        EXPECT_EQ(m.back(), '\n');
        EXPECT_STREQ(e.Text().c_str(), m.c_str()); // Print writes the message
    }
    // The OEBase family, not TExBase: callers that catch OEBase see it.
    EXPECT_THROW(RegexReplace("x", "a{2,1}", "", count, 0), OEBase);
}

TEST(RegexReplaceTest, ResultBeyondTheLimitIsRefused) {
    const std::string subject(5000, 'a');
    const std::string templ(14000, '-'); // 5001 insertions of 14000 bytes: 70 MB
    int32_t count = 0;
    EXPECT_THROW(RegexReplace(subject.c_str(), "", templ.c_str(), count, 0), OERegEx);
}

TEST(TRegExTest, GroupsArePositionsInTheWholeSubject) {
    TRegEx re;
    re.SetPattern("(a)|(b)", 0);
    re.SetSubject("xxbxa");
    ASSERT_TRUE(re.Match());
    EXPECT_EQ(re.GroupStart(0), 2);
    EXPECT_EQ(re.GroupEnd(0), 3);
    EXPECT_EQ(re.GroupStart(1), -1); // did not take part
    EXPECT_TRUE(re.GroupText(1).IsNull());
    EXPECT_STREQ(re.GroupText(2).c_str(), "b");
    EXPECT_EQ(re.GroupStart(20), -1);
    EXPECT_EQ(re.GroupStart(-1), -1);
    ASSERT_TRUE(re.Match());
    EXPECT_EQ(re.GroupStart(1), 4);
    EXPECT_STREQ(re.GroupText(0).c_str(), "a");
    EXPECT_FALSE(re.Match());
    EXPECT_FALSE(re.Match()); // stays done
    EXPECT_EQ(re.GroupStart(0), -1);

    // Match with subject and pattern starts over.
    ASSERT_TRUE(re.Match("ba", "a", 0));
    EXPECT_EQ(re.GroupStart(0), 1);
    TRegEx none;
    EXPECT_THROW(none.Match("x"), OERegEx); // no pattern compiled
}

TEST(TSearchReplaceTest, PatternThenReplacementThenRefusal) {
    TSearchReplace sr(0x10);
    sr.SetPart("o");
    sr.SetPart("0");
    TStr text("foo boo");
    EXPECT_EQ(sr.Apply(text), 1);
    EXPECT_STREQ(text.c_str(), "f0o boo");
    try {
        sr.SetPart("again");
        ADD_FAILURE() << "no exception";
    } catch (const OERegEx& e) {
        EXPECT_STREQ(e.Message().c_str(), "Unexpected / in search&replace action (1)");
    }

    TSearchReplace unset; // pattern and replacement both "": inserts nothing anywhere
    TStr t("ab");
    EXPECT_EQ(unset.Apply(t), 3);
    EXPECT_STREQ(t.c_str(), "ab");
    TSearchReplace emptyParts;
    emptyParts.SetPart("");
    emptyParts.SetPart(nullptr);
    EXPECT_THROW(emptyParts.SetPart("x"), OERegEx); // empty parts count as given
}

} // namespace
