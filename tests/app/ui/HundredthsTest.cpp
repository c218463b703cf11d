// The number fields in hundredths: parsing with its errors and overflow, and formatting.
#include "app/ui/Hundredths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
    const char* text;
    int32_t expected;
};

const ParseCase kParses[] = {
    {"", 0},
    {"   ", 0},
    {"12", 1200},
    {"12,5", 1250},
    {"12.5", 1250},
    {"12.05", 1205},
    {"12.345", 1235}, // the third decimal rounds half up
    {"12.344", 1234},
    {"12.3449999", 1234}, // further decimals are ignored
    {"0.995", 100},
    {"12.", 1200},
    {".5", 50},
    {" \t3\r\n ", 300},
    {"3 ", 300},
    {"7x", -1},
    {"1.2.3", -1},
    {"1 2", -1},
    {"-5", -1},
    {"+5", -1},
    {"12.3x", -1},
    {"12.345x", -1},
    {"12.3456x", -1},
    // The largest value is INT32_MAX hundredths; one more is refused, never wrapped.
    {"21474836.47", 2147483647},
    {"21474836.47499", 2147483647},
    {"21474836.475", -1},
    {"21474836.48", -1},
    {"21474837", -1},
    {"42949673", -1},    // v x 100 wraps 32 bits to a small number
    {"42949672.96", -1}, // exactly 2^32 hundredths, which wraps to 0
    {"4294967296", -1},  // v itself wraps 32 bits
    {"99999999999999999999", -1},
    {"00000000000000000012", 1200}, // leading zeros are not an overflow
};

TEST(ParseHundredths, Table) {
    for (const ParseCase& c : kParses)
        EXPECT_EQ(ParseHundredths(c.text, -1), c.expected) << '"' << c.text << '"';
}

TEST(ParseHundredths, ALengthEndsTheText) {
    EXPECT_EQ(ParseHundredths("12x", 2), 1200);
    EXPECT_EQ(ParseHundredths("12", 0), 0);
    const char withNul[] = {'1', '\0', '2'};
    EXPECT_EQ(ParseHundredths(withNul, 3), -1) << "a NUL byte inside the length is not a blank";
    EXPECT_EQ(ParseHundredths(nullptr, -1), 0);
}

struct FormatCase {
    uint32_t value;
    const char* expected;
};

const FormatCase kFormats[] = {
    {0, "0"},
    {5, "0.05"},
    {50, "0.5"},
    {1200, "12"},
    {1250, "12.5"},
    {1205, "12.05"},
    {1299, "12.99"},
    {21000, "210"},
    {2147483647, "21474836.47"},
    {4294967295u, "42949672.95"},
};

TEST(FormatHundredths, Table) {
    for (const FormatCase& c : kFormats)
        EXPECT_EQ(FormatHundredths(c.value), c.expected) << c.value;
}

TEST(Hundredths, FormattedValuesParseBack) {
    for (uint32_t value : {0u, 5u, 10u, 99u, 100u, 1205u, 29700u, 2147483647u})
        EXPECT_EQ(ParseHundredths(FormatHundredths(value).c_str(), -1), int32_t(value)) << value;
}

} // namespace
