// Named values and the one-pass placeholder substitution of string resources.
#include "app/ui/TKIVKeyList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KeyList, StreamAppendsToOneEntryPerName) {
    TKIVKeyList keys;
    keys.Stream("PAGES") << 1;
    keys.Stream("PAGES") << 0;
    keys.Stream("pages") << "x"; // names keep their case: another entry
    ASSERT_NE(keys.Find("PAGES"), nullptr);
    EXPECT_EQ(*keys.Find("PAGES"), "10");
    EXPECT_EQ(*keys.Find("pages"), "x");
    EXPECT_EQ(keys.Find("PAGENUM"), nullptr);
    EXPECT_EQ(keys.Count(), 2);
}

TEST(KeyList, AStreamStaysValidWhileOtherEntriesAreAdded) {
    TKIVKeyList keys;
    TStrStream pages = keys.Stream("PAGES");
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.Stream(std::string(1, c).c_str()) << c;
    pages << 12;
    EXPECT_EQ(*keys.Find("PAGES"), "12");
}

struct SubstituteCase {
    const char* name;
    const char* text;
    bool withKeys; // PAGENUM = 3, PAGES = 10, and the values below
    const char* expected;
};

const SubstituteCase kTexts[] = {
    {"PageBox", "Pagina %PAGENUM%/%PAGES%", true, "Pagina 3/10"},
    {"Progress", "Stampa in corso della pagina %PAGENUM% di %PAGES%", true,
     "Stampa in corso della pagina 3 di 10"},
    {"RepeatedName", "%PAGES%-%PAGES%", true, "10-10"},
    {"DoublePercent", "100%% fatto", true, "100% fatto"},
    {"DoublePercentWithoutKeys", "100%% di %PAGES%", false, "100% di %PAGES%"},
    {"UnknownNameStays", "%NOPE% %PAGES%", true, "%NOPE% 10"},
    // The closing '%' of a name that is not a key can open the next placeholder.
    {"UnknownThenKnown", "%NOPE%PAGES%", true, "%NOPE10"},
    {"LonePercent", "50% e %", true, "50% e %"},
    {"CaseMatters", "%pages%", true, "%pages%"},
    {"EmptyName", "%%PAGES%", true, "%PAGES%"},
    // Values are not scanned again: a value holding "%%" or a placeholder comes out as it is.
    {"ValueWithDoublePercent", "[%PCT%]", true, "[50%%]"},
    {"ValueWithPlaceholder", "[%NAME%]", true, "[%PAGES%]"},
    {"Empty", "", true, ""},
};

class Substitute : public testing::TestWithParam<SubstituteCase> {};

TEST_P(Substitute, FillsInOnePass) {
    const SubstituteCase& c = GetParam();
    TKIVKeyList keys;
    keys.Stream("PAGENUM") << 3;
    keys.Stream("PAGES") << 10;
    keys.Stream("PCT") << "50%%";
    keys.Stream("NAME") << "%PAGES%";
    EXPECT_EQ(TKIVKeyList::Substitute(c.text, c.withKeys ? &keys : nullptr), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, Substitute, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<SubstituteCase>& info) { return info.param.name; });

TEST(Substitute, NullTextGivesAnEmptyText) {
    TStr out = TKIVKeyList::Substitute(nullptr, nullptr);
    EXPECT_FALSE(out.IsNull());
    EXPECT_EQ(out, "");
}

} // namespace
