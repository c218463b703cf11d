// The string cache: loading from the registered resources once, placeholders, and what Get's text is.
#include "app/ui/TKIVStrings.h"

#include <gtest/gtest.h>

#include <string>

#include "app/ui/GetWindowTextStr.h"
#include "app/ui/TKIVWindowBase.h"
#include "platform/WinResource.h"
#include "tests/app/ui/FakeWindowBackend.h"

namespace {

// Longer than the 511 bytes Get keeps. It must stay above kStrings, which takes its c_str() during
// initialization and holds that pointer.
const std::string kLong(600, 'x');

const ResourceString kStrings[] = {
    {111, "Stampa in corso della pagina %PAGENUM% di %PAGES%"},
    {113, "Pagina %PAGENUM%/%PAGES%"},
    {114, "100%% di %PAGES%"},
    {115, kLong.c_str()},
};
const ResourceTable kTable{kStrings};
// The same id as in kTable with another text, so the result of Get(113) tells the cache from the
// table.
const ResourceString kOther[] = {{113, "changed"}};
const ResourceTable kOtherTable{kOther};

class Strings : public testing::Test {
protected:
    void SetUp() override {
        saved_ = RegisteredResources();
        ASSERT_TRUE(RegisterResources(&kTable));
    }
    void TearDown() override {
        // The cache is static and outlives the fixture: without this the next test could get texts
        // loaded from this test's table.
        TKIVStrings::Clear();
        RegisterResources(saved_);
    }

private:
    const ResourceTable* saved_ = nullptr;
};

TEST_F(Strings, FillsInThePlaceholders) {
    TKIVKeyList keys;
    keys.Stream("PAGENUM") << 3;
    keys.Stream("PAGES") << 10;
    EXPECT_EQ(TKIVStrings::Get(113, &keys), "Pagina 3/10");
    EXPECT_EQ(TKIVStrings::Get(111, &keys), "Stampa in corso della pagina 3 di 10");
    EXPECT_EQ(TKIVStrings::Get(114, &keys), "100% di 10");
    // After a Get with keys, null keys still give the raw placeholders: filling them in does not
    // overwrite the loaded text.
    EXPECT_EQ(TKIVStrings::Get(113, nullptr), "Pagina %PAGENUM%/%PAGES%");
}

TEST_F(Strings, AMissingStringIsEmpty) {
    const TStr& text = TKIVStrings::Get(999, nullptr);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(text.IsNull());
}

TEST_F(Strings, ALongStringIsCutTo511Bytes) {
    EXPECT_EQ(TKIVStrings::Get(115, nullptr).Length(), 511);
}

TEST_F(Strings, LoadedOnceUntilCleared) {
    EXPECT_EQ(TKIVStrings::Get(113, nullptr), "Pagina %PAGENUM%/%PAGES%");
    // Registering another table does not empty the cache; only the Clear below makes Get load
    // again.
    ASSERT_TRUE(RegisterResources(&kOtherTable));
    EXPECT_EQ(TKIVStrings::Get(113, nullptr), "Pagina %PAGENUM%/%PAGES%") << "from the cache";
    EXPECT_EQ(TKIVStrings::CachedCount(), 1);
    TKIVStrings::Clear();
    EXPECT_EQ(TKIVStrings::Get(113, nullptr), "changed");
}

TEST_F(Strings, TheTextOfAnIdIsReplacedByItsNextGet) {
    TKIVKeyList three, four;
    three.Stream("PAGENUM") << 3;
    four.Stream("PAGENUM") << 4;
    // Bound as a reference on purpose: a copy would not show the later change. PAGES is not among
    // the keys, so its placeholder stays in the text.
    const TStr& first = TKIVStrings::Get(113, &three);
    const TStr& other = TKIVStrings::Get(111, &three);
    EXPECT_EQ(first, "Pagina 3/%PAGES%");
    TKIVStrings::Get(113, &four);
    EXPECT_EQ(first, "Pagina 4/%PAGES%") << "the same cached text, formatted anew";
    EXPECT_EQ(other, "Stampa in corso della pagina 3 di %PAGES%") << "another id keeps its text";
}

TEST(GetWindowTextStr, TheWholeTextOrEmpty) {
    EXPECT_EQ(GetWindowTextStr(nullptr), "");
    FakeWindowBackend backend;
    // CreateWindowExA below finds the class by name, so it has to be registered first.
    TKIVWindowBase::RegisterClass(nullptr, 107, 108);
    HWND window = CreateWindowExA(0, TKIVWindowBase::ClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    // The z at index 700 shows that the end of the text arrives too, with none of the cut that Get
    // makes at 511.
    backend.Find(window)->text = std::string(700, 'a') + "z";
    TStr text = GetWindowTextStr(window);
    EXPECT_EQ(text.Length(), 701);
    EXPECT_EQ(text.c_str()[700], 'z');
    backend.Find(window)->text = "";
    EXPECT_EQ(GetWindowTextStr(window), "");
    DestroyWindow(window);
    TKIVWindowBase::UnregisterClass();
}

} // namespace
