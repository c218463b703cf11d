// The toolbar layout: where each object of a row goes, and the size of the row.
#include "app/ui/TKIVToolbarLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/app/ui/UiTestSupport.h"

namespace {

struct Item {
    int width, height;
    bool newGroup;
    int x, y; // expected position once the whole row is laid out
};

struct RowCase {
    const char* name;
    std::vector<Item> items;
    int totalWidth, totalHeight;
};

const RowCase kRows[] = {
    {"OneButton", {{48, 48, false, 12, 6}}, 66, 60},
    // Two 48-pixel buttons of a group, then one that starts a group.
    {"GroupThenNewGroup", {{48, 48, false, 12, 6}, {48, 48, false, 66, 6}, {48, 48, true, 140, 6}}, 194, 60},
    // A new-group flag on the first object moves it too.
    {"FirstStartsGroup", {{48, 48, true, 32, 6}}, 86, 60},
    // Lower objects are centred on the highest; an odd difference truncates.
    {"Centred", {{10, 20, false, 12, 18}, {10, 45, false, 28, 6}, {10, 30, false, 44, 13}}, 60, 57},
};

class ToolbarRow : public testing::TestWithParam<RowCase> {};

TEST_P(ToolbarRow, PlacesEveryObject) {
    const RowCase& row = GetParam();
    TKIVToolbarLogic toolbar;
    std::vector<std::unique_ptr<FixedObject>> objects;
    for (const Item& item : row.items) {
        objects.push_back(std::make_unique<FixedObject>(item.width, item.height));
        toolbar.Add(objects.back().get(), item.newGroup);
    }
    for (size_t i = 0; i < row.items.size(); ++i) {
        EXPECT_EQ(objects[i]->GetX(), row.items[i].x) << "object " << i;
        EXPECT_EQ(objects[i]->GetY(), row.items[i].y) << "object " << i;
    }
    EXPECT_EQ(toolbar.TotalWidth(), row.totalWidth);
    EXPECT_EQ(toolbar.TotalHeight(), row.totalHeight);
}

INSTANTIATE_TEST_SUITE_P(Rows, ToolbarRow, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

TEST(ToolbarLogic, AHigherObjectAddedLaterMovesTheEarlierOnesDown) {
    TKIVToolbarLogic toolbar;
    FixedObject small(48, 20), tall(48, 48);
    toolbar.Add(&small, false);
    EXPECT_EQ(small.GetY(), 6);
    toolbar.Add(&tall, false);
    EXPECT_EQ(small.GetY(), 20); // (48 - 20) / 2 + 6
    EXPECT_EQ(toolbar.TotalHeight(), 60);
}

} // namespace
