// The tooltip's timing rules, run against a clock of the test's own: a repeating timer that the tooltip
// kills before every mouse message and arms as the rules say, and a provider with two items.
#include "app/ui/TKIVTooltipState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/TKIVObject.h"
#include "app/ui/TKIVTooltipCallback.h"

namespace {

// Two toolbar buttons, as the preview's first two: A at x 12..59, B at x 66..113, both y 6..53.
class TwoItems : public TKIVTooltipCallback {
public:
    bool GetText(int x, int y, TStr* text, RECT* rect) override {
        for (const auto& item : items) {
            if (x >= item.rect.left && x < item.rect.right && y >= item.rect.top && y < item.rect.bottom) {
                *text = item.text;
                *rect = item.rect;
                return true;
            }
        }
        *rect = {};
        return false;
    }
    struct Item {
        RECT rect;
        const char* text;
    };
    std::vector<Item> items = {{{12, 6, 60, 54}, "A"}, {{66, 6, 114, 54}, "B"}, {{120, 6, 168, 54}, ""}};
};

struct Shown {
    int64_t at;
    std::string text;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.text << "@" << s.at;
}

// The tooltip's side of the timer: killed before every Track, armed with the step's period, repeating.
class TooltipClock {
public:
    void Mouse(int x, int y, int flags = 0, bool inside = true) {
        period_ = 0;
        TKIVTooltipStep step = state.Track(x, y, flags, inside);
        if (step.hide)
            hides.push_back(now_);
        if (step.timer) {
            period_ = step.timer;
            due_ = now_ + step.timer;
        }
    }
    void Wait(int64_t ms) {
        int64_t end = now_ + ms;
        while (period_ && due_ <= end) {
            now_ = due_;
            if (state.Fire(items))
                shown.push_back({now_, state.Text().c_str()});
            due_ += period_;
        }
        now_ = end;
    }

    TKIVTooltipState state;
    TwoItems items;
    std::vector<Shown> shown;
    std::vector<int64_t> hides;

private:
    int64_t now_ = 0;
    int64_t due_ = 0;
    UINT period_ = 0;
};

constexpr int kAx = 30, kBx = 90, kY = 30; // over A and over B
constexpr int kFreeX = 300, kFreeY = 300;  // over no item

TEST(TooltipTiming, ShowsAfter600MsOfRestAndAgainAtEveryExpiry) {
    TooltipClock clock;
    clock.Mouse(kAx, kY);
    clock.Wait(599);
    EXPECT_TRUE(clock.shown.empty());
    clock.Wait(1);
    clock.Wait(600);
    EXPECT_EQ(clock.shown, (std::vector<Shown>{{600, "A"}, {1200, "A"}}));
    EXPECT_TRUE(clock.state.Visible());
}

TEST(TooltipTiming, EveryMoveRestartsTheRest) {
    TooltipClock clock;
    clock.Mouse(kAx, kY);
    clock.Wait(300);
    clock.Mouse(kAx + 5, kY);
    clock.Wait(599);
    EXPECT_TRUE(clock.shown.empty());
    clock.Wait(1);
    EXPECT_EQ(clock.shown, (std::vector<Shown>{{900, "A"}}));
}

TEST(TooltipTiming, MovingWithinTheItemKeepsTheTipWithoutShowingItAgain) {
    TooltipClock clock;
    clock.Mouse(kAx, kY);
    clock.Wait(650);
    clock.Mouse(kAx + 10, kY + 10);
    clock.Wait(2000);
    EXPECT_EQ(clock.shown, (std::vector<Shown>{{600, "A"}}));
    EXPECT_TRUE(clock.hides.empty());
    EXPECT_TRUE(clock.state.Visible());
}

TEST(TooltipTiming, TheNextItemsTipComesAfter20Ms) {
    TooltipClock clock;
    clock.Mouse(kAx, kY);
    clock.Wait(700);
    // One jump from A to B (a single motion event): the tip of A hides and B's follows quickly.
    clock.Mouse(kBx, kY);
    clock.Wait(19);
    EXPECT_EQ(clock.shown.size(), 1u);
    clock.Wait(1);
    EXPECT_EQ(clock.shown, (std::vector<Shown>{{600, "A"}, {720, "B"}}));
    EXPECT_EQ(clock.hides, (std::vector<int64_t>{700}));
    EXPECT_EQ(clock.state.QuickShows(), 50);
}

// The mouse leaves the item of a shown tip for no item, or out of the window, in one motion event.
TEST(TooltipTiming, ATipLeftForNoItemDoesNotComeBack) {
    struct {
        const char* where;
        int x, y;
        bool inside;
    } const cases[] = {{"no item", kFreeX, kFreeY, true}, {"out of the window", -1, -1, false}};
    for (const auto& c : cases) {
        TooltipClock clock;
        clock.Mouse(kAx, kY);
        clock.Wait(700);
        clock.Mouse(c.x, c.y, 0, c.inside);
        clock.Wait(1000);
        EXPECT_EQ(clock.shown, (std::vector<Shown>{{600, "A"}})) << c.where;
        EXPECT_EQ(clock.hides, (std::vector<int64_t>{700})) << c.where;
        EXPECT_FALSE(clock.state.Visible()) << c.where;
    }
}

// After a tip hides, 50 mouse messages bring tips up quickly; the 51st waits the full rest again.
TEST(TooltipTiming, QuickShowsLastFiftyMouseMessages) {
    for (int moves : {49, 50}) {
        TooltipClock clock;
        clock.Mouse(kAx, kY);
        clock.Wait(700);
        clock.Mouse(kFreeX, kFreeY); // hides A; 50 quick shows
        for (int i = 0; i < moves; ++i) {
            clock.Mouse(kFreeX + i % 2, kFreeY);
            clock.Wait(10);
        }
        int64_t start = 700 + 10 * moves;
        clock.Mouse(kBx, kY);
        clock.Wait(1000);
        ASSERT_GE(clock.shown.size(), 2u) << moves << " moves";
        EXPECT_EQ(clock.shown[1], (Shown{start + (moves < 50 ? 20 : 600), "B"})) << moves << " moves";
    }
}

TEST(TooltipTiming, NoTipStartsWithAButtonOrKeyHeldOrOutsideTheWindow) {
    struct {
        const char* what;
        int flags;
        bool inside;
    } const cases[] = {
        {"left button held", KIV_LBUTTON, true},
        {"left button pressed", KIV_LBUTTONDOWN | KIV_LBUTTON, true},
        {"left button released", KIV_LBUTTONUP, true},
        {"right button held", KIV_RBUTTON, true},
        {"control held", KIV_CONTROL, true},
        {"shift held", KIV_SHIFT, true},
        {"outside the client area", 0, false},
    };
    for (const auto& c : cases) {
        TooltipClock clock;
        clock.Mouse(kAx, kY, c.flags, c.inside);
        clock.Wait(2000);
        EXPECT_TRUE(clock.shown.empty()) << c.what;
    }
}

TEST(TooltipTiming, NoTipForAnItemWithoutTextOrForNoItem) {
    for (int x : {140, kFreeX}) {
        TooltipClock clock;
        clock.Mouse(x, kY);
        clock.Wait(2000);
        EXPECT_TRUE(clock.shown.empty()) << "x " << x;
        EXPECT_FALSE(clock.state.Visible());
    }
}

TEST(TooltipTiming, AShownTipKeepsItsItemsRectangle) {
    TooltipClock clock;
    clock.Mouse(kBx, kY);
    clock.Wait(600);
    EXPECT_EQ(clock.state.Hot().left, 66);
    EXPECT_EQ(clock.state.Hot().right, 114);
    EXPECT_EQ(clock.state.Last().x, kBx);
}

} // namespace
