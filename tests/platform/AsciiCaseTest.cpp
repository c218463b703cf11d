// The C run-time's case folding: only ASCII letters fold, bytes compare unsigned, lower case decides order.
#include "platform/AsciiCase.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiCaseTest, CompareTable) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"Logo.BMP", "logo.bmp", 0},
        {"", "", 0},
        {"abc", "ABCD", -1}, // a prefix sorts first
        {"b", "A", 1},
        {"_", "a", -1},                 // folded to lower case first: '_' (0x5F) < 'a' (0x61), as stricmp
        {"\xC9t\xE9", "\xE9T\xE9", -1}, // Windows-1252 E acute does not fold: 0xC9 < 0xE9
        {"\xE9", "z", 1},               // bytes above 0x7F compare unsigned
        {"[", "{", -1},                 // neighbours of the letters stay as they are
        {"@", "`", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsciiCaseCompare(c.a, c.b), c.result) << c.a << " / " << c.b;
        EXPECT_EQ(AsciiCaseCompare(c.b, c.a), -c.result) << c.b << " / " << c.a;
    }
    EXPECT_EQ(AsciiLower('Z'), 'z');
    EXPECT_EQ(AsciiLower('\xC0'), '\xC0');
    EXPECT_EQ(AsciiUpper('a'), 'A');
    EXPECT_EQ(AsciiUpper('z'), 'Z');
    EXPECT_EQ(AsciiUpper('{'), '{');       // the neighbours of the letters stay
    EXPECT_EQ(AsciiUpper('\xE0'), '\xE0'); // Windows-1252 a grave does not fold
}

} // namespace
