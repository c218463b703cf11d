// The button's event state machine: the state after each mouse message, what the window repaints, and
// when a click happens.
#include "app/ui/TKIVButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/app/ui/UiTestSupport.h"

namespace {

// A 48 x 48 button at (12, 6), as the first button of the toolbar.
class TestButton : public TKIVButton {
public:
    explicit TestButton(int* clicks) : TKIVButton(1, "tip", new CountingReactor(clicks)) {
        SetPosition(12, 6);
    }
    int GetWidth() const override { return 48; }
    int GetHeight() const override { return 48; }
};

constexpr int kOnX = 30, kOnY = 30;    // over the button
constexpr int kOffX = 100, kOffY = 30; // beside it
constexpr int kDown = KIV_LBUTTONDOWN | KIV_LBUTTON;
constexpr int kUp = KIV_LBUTTONUP;
constexpr int kDrag = KIV_LBUTTON; // a move with the left button held

struct Event {
    int x, y, flags;
    int state;    // the state afterwards
    bool repaint; // what OnMouse answers
};

struct SequenceCase {
    const char* name;
    std::vector<Event> events;
    int clicks;
};

const SequenceCase kSequences[] = {
    {"HoverAndLeave",
     {{kOnX, kOnY, 0, 3, true}, {kOnX + 1, kOnY, 0, 3, false}, {kOffX, kOffY, 0, 0, true}},
     0},
    {"Click", {{kOnX, kOnY, 0, 3, true}, {kOnX, kOnY, kDown, 2, true}, {kOnX, kOnY, kUp, 3, true}}, 1},
    // Pressed, dragged off (hot, not pressed-looking) and released there: no click.
    {"DragOffAndRelease",
     {{kOnX, kOnY, kDown, 2, true}, {kOffX, kOffY, kDrag, 3, true}, {kOffX, kOffY, kUp, 0, true}},
     0},
    // Dragged off and back on before the release: a click.
    {"DragOffAndBack",
     {{kOnX, kOnY, kDown, 2, true},
      {kOffX, kOffY, kDrag, 3, true},
      {kOnX, kOnY, kDrag, 2, true},
      {kOnX, kOnY, kUp, 3, true}},
     1},
    // A press that began elsewhere does not arm the button: releasing over it does not click.
    {"PressElsewhereReleaseOver", {{kOffX, kOffY, kDown, 0, false}, {kOnX, kOnY, kUp, 3, true}}, 0},
    // The edges: the left and top columns hit, the right and bottom ones (x + width, y + height) do not.
    {"Edges",
     {{12, 6, 0, 3, true},
      {59, 53, 0, 3, false},
      {60, 30, 0, 0, true},
      {30, 54, 0, 0, false},
      {11, 30, 0, 0, false}},
     0},
};

class ButtonSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(ButtonSequence, StatesRepaintsAndClicks) {
    const SequenceCase& c = GetParam();
    int clicks = 0;
    TestButton button(&clicks);
    for (size_t i = 0; i < c.events.size(); ++i) {
        const Event& e = c.events[i];
        EXPECT_EQ(button.OnMouse(e.x, e.y, e.flags), e.repaint) << "event " << i;
        EXPECT_EQ(button.GetState(), e.state) << "event " << i;
    }
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(button.IsCaptured()) << "every sequence ends with the button released";
}

INSTANTIATE_TEST_SUITE_P(Sequences, ButtonSequence, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST(Button, IsCapturedWhileHeldDownOnIt) {
    int clicks = 0;
    TestButton button(&clicks);
    button.OnMouse(kOnX, kOnY, kDown);
    EXPECT_TRUE(button.IsCaptured());
    button.OnMouse(kOffX, kOffY, kDrag);
    EXPECT_TRUE(button.IsCaptured());
    button.OnMouse(kOffX, kOffY, kUp);
    EXPECT_FALSE(button.IsCaptured());
}

TEST(Button, DisabledIgnoresTheMouseUntilEnabled) {
    int clicks = 0;
    TestButton button(&clicks);
    button.OnMouse(kOnX, kOnY, kDown);
    button.Enable(false);
    EXPECT_EQ(button.GetState(), TKIVButton::Disabled);
    // A release over it neither clicks nor changes the look, and ends the capture.
    EXPECT_FALSE(button.OnMouse(kOnX, kOnY, kUp));
    EXPECT_FALSE(button.OnMouse(kOnX, kOnY, kDown));
    EXPECT_EQ(button.GetState(), TKIVButton::Disabled);
    EXPECT_FALSE(button.IsCaptured());
    EXPECT_EQ(clicks, 0);
    button.Enable(false); // already off: stays as it is
    EXPECT_EQ(button.GetState(), TKIVButton::Disabled);
    button.Enable(true);
    EXPECT_EQ(button.GetState(), TKIVButton::Normal);
    button.OnMouse(kOnX, kOnY, kDown);
    button.OnMouse(kOnX, kOnY, kUp);
    EXPECT_EQ(clicks, 1);
}

TEST(Button, EnablingAnEnabledButtonKeepsItsLook) {
    int clicks = 0;
    TestButton button(&clicks);
    button.OnMouse(kOnX, kOnY, 0);
    button.Enable(true);
    EXPECT_EQ(button.GetState(), TKIVButton::Hot);
}

TEST(Button, DirtyWhenItsStateChangesClearedWhenPainted) {
    int clicks = 0;
    TestButton button(&clicks);
    EXPECT_TRUE(button.IsDirty()); // new
    button.Paint(nullptr, 0, 0);
    EXPECT_FALSE(button.IsDirty());
    EXPECT_FALSE(button.SetState(TKIVButton::Normal));
    EXPECT_FALSE(button.IsDirty());
    EXPECT_TRUE(button.SetState(TKIVButton::Hot));
    EXPECT_TRUE(button.IsDirty());
}

TEST(Button, ResetReleasesAndKeepsDisabled) {
    int clicks = 0;
    TestButton button(&clicks);
    button.OnMouse(kOnX, kOnY, kDown);
    button.Reset();
    EXPECT_FALSE(button.IsCaptured());
    EXPECT_EQ(button.GetState(), TKIVButton::Normal);
    button.OnMouse(kOnX, kOnY, kUp);
    EXPECT_EQ(clicks, 0) << "the press was forgotten";
    button.Enable(false);
    button.Reset();
    EXPECT_EQ(button.GetState(), TKIVButton::Disabled);
}

TEST(Button, TooltipRectangleIsItsArea) {
    int clicks = 0;
    TestButton button(&clicks);
    RECT r{};
    EXPECT_EQ(button.GetTooltip(&r), "tip");
    EXPECT_EQ(r.left, 12);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right, 60);
    EXPECT_EQ(r.bottom, 54);
}

TEST(Button, WithoutReactorAClickDoesNothing) {
    struct Bare : TKIVButton {
        Bare() : TKIVButton(2, "", nullptr) {}
        int GetWidth() const override { return 10; }
        int GetHeight() const override { return 10; }
    } button;
    button.OnMouse(5, 5, kDown);
    button.OnMouse(5, 5, kUp);
    EXPECT_EQ(button.GetState(), TKIVButton::Hot);
}

} // namespace
