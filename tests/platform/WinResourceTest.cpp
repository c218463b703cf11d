// Registering the compiled-in resources: the checks of a table, and the string and icon lookups.
#include "platform/WinResource.h"

#include <gtest/gtest.h>

#include "platform/WinError.h"
#include "platform/WindowIcons.h"
#include "tests/support/ScopedState.h"

namespace {

const ResourceString strings[] = {
    {112, "Disposizione in corso (pagina %PAGENUM%)"},
    {113, "Pagina %PAGENUM%/%PAGES%"},
};
const DialogTemplate dialogs[] = {{131, "Progress", 0, 0, 200, 50, DS_CENTER | WS_CAPTION}};
const DialogControl controls[] = {
    {131, 1003, DialogControlKind::CentredText, "", 10, 10, 180, 10, 0},
    {131, IDCANCEL, DialogControlKind::PushButton, "Cancel", 75, 30, 50, 14, WS_TABSTOP},
};
const IconResource icons[] = {{107, "printer"}};

TEST(WinResource, StringsLoadWithWindowsBufferRules) {
    ResourceTable table{strings};
    ScopedResources keep(&table);
    ASSERT_TRUE(keep.Registered());

    char buffer[64];
    EXPECT_EQ(LoadStringA(nullptr, 113, buffer, sizeof buffer), 24);
    EXPECT_STREQ(buffer, "Pagina %PAGENUM%/%PAGES%");
    char small[7];
    EXPECT_EQ(LoadStringA(nullptr, 113, small, sizeof small), 6) << "cut to the buffer, terminated";
    EXPECT_STREQ(small, "Pagina");
    EXPECT_EQ(LoadStringA(nullptr, 999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadStringA(nullptr, 113, buffer, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(WinResource, DialogsGiveTheirControlsInOrder) {
    ResourceTable table{strings, dialogs, controls};
    ScopedResources keep(&table);
    ASSERT_TRUE(keep.Registered());
    ASSERT_NE(FindDialogTemplate(131), nullptr);
    EXPECT_STREQ(FindDialogTemplate(131)->caption, "Progress");
    auto found = DialogControls(131);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->id, 1003);
    EXPECT_EQ(found[1]->id, IDCANCEL);
    EXPECT_EQ(FindDialogTemplate(132), nullptr);
}

TEST(WinResource, IconsAreSharedHandlesOfThemeNames) {
    ResourceTable table{};
    table.icons = icons;
    ScopedResources keep(&table);
    ASSERT_TRUE(keep.Registered());
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(107));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, LoadIconA(nullptr, MAKEINTRESOURCEA(107)));
    EXPECT_STREQ(IconThemeName(icon), "printer");
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(108)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
}

TEST(WinResource, MalformedTablesAreRefusedAndTheOldOneStays) {
    ResourceTable good{strings};
    ScopedResources keep(&good);
    ASSERT_TRUE(keep.Registered());

    const ResourceString twice[] = {{1, "a"}, {1, "b"}};
    const DialogControl orphan[] = {{999, 5, DialogControlKind::LeftText, "x", 0, 0, 1, 1, 0}};
    const DialogControl sameId[] = {{131, 5, DialogControlKind::LeftText, "x", 0, 0, 1, 1, 0},
                                    {131, 5, DialogControlKind::Edit, "", 0, 0, 1, 1, 0}};
    const MenuItemTemplate unclosed[] = {{129, MenuItemKind::Popup, 0, "Debug menu"},
                                         {129, MenuItemKind::Item, 32771, "&Trace place"}};
    const MenuItemTemplate stray[] = {{129, MenuItemKind::Item, 32771, "&Trace place"}};
    const MenuItemTemplate overClosed[] = {{129, MenuItemKind::Popup, 0, "P"},
                                           {129, MenuItemKind::EndPopup, 0, nullptr},
                                           {129, MenuItemKind::EndPopup, 0, nullptr}};
    struct Case {
        const char* what;
        ResourceTable table;
        const char* problem;
    } cases[] = {
        {"string twice", {twice}, "string 1 is listed twice"},
        {"control of no dialog", {{}, dialogs, orphan}, "control 5 names dialog 999, which is not listed"},
        {"two controls with one id", {{}, dialogs, sameId}, "dialog 131 has two controls 5"},
        {"popup left open", {{}, {}, {}, unclosed}, "menu 129 leaves a popup open"},
        {"item outside popups", {{}, {}, {}, stray}, "menu 129 has an item outside every popup"},
        {"closed twice", {{}, {}, {}, overClosed}, "menu 129 closes a popup it did not open"},
    };
    for (Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(RegisterResources(&c.table, &problem)) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.what;
        EXPECT_EQ(RegisteredResources(), &good) << c.what;
    }
}

} // namespace
