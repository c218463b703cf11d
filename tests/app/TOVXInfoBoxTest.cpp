// The page-number box of the toolbar: its text from string 113, its size from that text, and that it
// never takes the mouse.
#include "app/TOVXInfoBox.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVFont.h"
#include "tests/support/ScopedOrvexResources.h"

namespace {

class InfoBox : public testing::Test {
protected:
    ScopedOrvexResources resources_; // first made, last gone
    void SetUp() override { ASSERT_TRUE(resources_.Registered()); }
};

// The extent of a text in the box's font on the screen's context, as the box measures it.
SIZE Extent(const char* text) {
    TKIVFont font;
    EXPECT_TRUE(font.Create("Arial", 16));
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.Handle());
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

TEST_F(InfoBox, ShowsThePageOfThePagesOrDashesAndIsSizedToItsText) {
    struct Case {
        int page, pages;
        const char* text;
    } cases[] = {
        {3, 10, "Pagina 3/10"},
        {0, 0, "Pagina -/-"}, // no document
        {1, -2, "Pagina 1/-"},
    };
    TOVXInfoBox box;
    EXPECT_STREQ(box.Text().c_str(), "Pagina -/-"); // made with no page
    HDC screen = GetDC(nullptr);
    for (const Case& c : cases) {
        box.Paint(screen, 0, 0); // painted: no longer dirty until the text changes
        EXPECT_FALSE(box.IsDirty());
        box.SetPage(nullptr, c.page, c.pages);
        EXPECT_STREQ(box.Text().c_str(), c.text);
        EXPECT_TRUE(box.IsDirty());
        const SIZE text = Extent(c.text);
        EXPECT_GT(text.cx, 0);
        EXPECT_EQ(box.GetWidth(), text.cx + 10) << c.text;
        EXPECT_EQ(box.GetHeight(), text.cy + 4) << c.text;
    }
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(box.Id(), 100);
    box.SetPosition(40, 50);
    EXPECT_FALSE(box.Contains(45, 55)); // no tooltip, no mouse
}

} // namespace
