// Menus as data: a template loads into popups, items are found by id (sub-popups included) or by
// position, and edits answer the previous state the Windows way.
#include "platform/WinMenu.h"

#include <gtest/gtest.h>

#include "platform/MenuTable.h"
#include "platform/WinError.h"
#include "platform/WinResource.h"

namespace {

const MenuItemTemplate items[] = {
    {129, MenuItemKind::Popup, 0, "Debug menu"},      // popup 0
    {129, MenuItemKind::Item, 32771, "&Trace place"}, //
    {129, MenuItemKind::Item, 32772, "Trace &Qdl", MF_GRAYED},
    {129, MenuItemKind::Separator, 0, nullptr},             //
    {129, MenuItemKind::Popup, 0, "More"},                  // a sub-popup of popup 0
    {129, MenuItemKind::Item, 32777, "&Video information"}, //
    {129, MenuItemKind::EndPopup, 0, nullptr},              //
    {129, MenuItemKind::EndPopup, 0, nullptr},              //
    {129, MenuItemKind::Popup, 0, "FileOpenMenu"},          // popup 1
    {129, MenuItemKind::Item, 32776, "&Apri..."},           //
    {129, MenuItemKind::Item, 32780, "Stampa &PDF"},        //
    {129, MenuItemKind::Separator, 0, nullptr},             //
    {129, MenuItemKind::EndPopup, 0, nullptr},              //
};
const AcceleratorEntry accelerators[] = {{109, {FVIRTKEY | FCONTROL, 'O', 32776}}};

struct MenuFixture : testing::Test {
    const ResourceTable* saved = RegisteredResources();
    ResourceTable table{};
    void SetUp() override {
        table.menuItems = items;
        table.accelerators = accelerators;
        ASSERT_TRUE(RegisterResources(&table));
    }
    void TearDown() override { RegisterResources(saved); }
};

TEST_F(MenuFixture, TemplateLoadsIntoNestedPopups) {
    size_t before = LiveMenuCount();
    HMENU bar = LoadMenuA(nullptr, MAKEINTRESOURCEA(129));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    HMENU debug = GetSubMenu(bar, 0);
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(GetMenuItemCount(debug), 4);
    EXPECT_EQ(GetMenuItemID(debug, 0), 32771u);
    EXPECT_EQ(GetMenuItemID(debug, 3), 0xFFFFFFFFu) << "a popup has no id";
    EXPECT_EQ((*LookUpMenu(debug))[1].flags & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ((*LookUpMenu(debug))[2].flags, MF_SEPARATOR);
    EXPECT_EQ(GetSubMenu(debug, 1), nullptr);

    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(LiveMenuCount(), before) << "the popups go with the bar";
    EXPECT_EQ(GetMenuItemCount(debug), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(130)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(MenuFixture, ItemsAreFoundByIdInSubPopupsAndByPosition) {
    HMENU bar = LoadMenuA(nullptr, MAKEINTRESOURCEA(129));
    HMENU debug = GetSubMenu(bar, 0);
    EXPECT_EQ(CheckMenuItem(debug, 32777, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED)
        << "found in the sub-popup";
    EXPECT_EQ(CheckMenuItem(bar, 32777, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED) << "found from the bar";
    EXPECT_EQ(EnableMenuItem(debug, 32772, MF_BYCOMMAND | MF_ENABLED), BOOL(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(debug, 0, MF_BYPOSITION | MF_GRAYED), BOOL(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(debug, 12345, MF_BYCOMMAND), -1);
    EXPECT_EQ(CheckMenuItem(debug, 9, MF_BYPOSITION), 0xFFFFFFFF);
    DestroyMenu(bar);
}

// The recent-files menu's edits: remove a range of ids, append entries, delete by position.
TEST_F(MenuFixture, RemovingAndAppendingItems) {
    HMENU bar = LoadMenuA(nullptr, MAKEINTRESOURCEA(129));
    HMENU open = GetSubMenu(bar, 1);
    ASSERT_TRUE(AppendMenuA(open, MF_STRING, 620, "/r/a.qdf"));
    ASSERT_TRUE(AppendMenuA(open, MF_STRING, 621, "...very-long-name.qdf"));
    EXPECT_EQ(GetMenuItemCount(open), 5);
    for (UINT id = 620; id < 670; ++id)
        RemoveMenu(open, id, MF_BYCOMMAND);
    EXPECT_EQ(GetMenuItemCount(open), 3);
    EXPECT_FALSE(RemoveMenu(open, 620, MF_BYCOMMAND));

    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(open, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub"));
    EXPECT_FALSE(AppendMenuA(open, MF_POPUP, reinterpret_cast<UINT_PTR>(open), "Self"));
    size_t live = LiveMenuCount();
    EXPECT_TRUE(DeleteMenu(open, 3, MF_BYPOSITION));
    EXPECT_EQ(LiveMenuCount(), live - 1) << "a deleted popup is destroyed";
    EXPECT_EQ(GetMenuItemCount(sub), -1);
    DestroyMenu(bar);
}

TEST_F(MenuFixture, AcceleratorTablesAreSharedAndNeedAWindow) {
    HACCEL table = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(109));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table, LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(109)));
    EXPECT_EQ(LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(110)), nullptr);

    MSG key{};
    key.message = WM_KEYDOWN;
    key.wParam = 'O';
    EXPECT_EQ(TranslateAcceleratorA(nullptr, table, &key), 0) << "no window to send the command to";
    EXPECT_EQ(TranslateAcceleratorA(nullptr, nullptr, &key), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ACCEL_HANDLE);
}

} // namespace
