// The toolkit's window on a real display: a bitmapped button's four looks on the screen as the mouse
// moves, presses and releases over it (xdotool), its click as a command, and the tooltip that comes up
// after the mouse rests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "tests/app/ui/window/UiWindowTestSupport.h"

namespace {

using ToolkitWindow = UiWindowTest;

bool Near(const uint8_t* rgba, COLORREF color) {
    return std::abs(rgba[0] - GetRValue(color)) <= 2 && std::abs(rgba[1] - GetGValue(color)) <= 2 &&
           std::abs(rgba[2] - GetBValue(color)) <= 2;
}

std::string Describe(const uint8_t* rgba) {
    return std::to_string(rgba[0]) + "," + std::to_string(rgba[1]) + "," + std::to_string(rgba[2]);
}

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The button's image spans client x 20..67, y 20..67; the highlight reaches 4 pixels further. The mouse
// rests at (44, 44) while over it, so a tip (which comes up below and right of the mouse) never covers
// the pixels looked at.
TEST_F(ToolkitWindow, AButtonShowsItsFourLooks) {
    ButtonWindow window(&image_);
    ASSERT_TRUE(window.Show());
    HWND w = window.Handle();
    struct Look {
        const char* what;
        std::vector<std::string> xdotool; // empty: move the pointer to `x`, `y`
        int x, y;
        int state;
        COLORREF image, margin;
    } const looks[] = {
        // Red 200 at the button's alpha 180 over white.
        {"normal", {}, 250, 120, TKIVButton::Normal, RGB(216, 75, 75), kWhite},
        // The lighter image (240) on the highlight.
        {"hot", {}, 44, 44, TKIVButton::Hot, RGB(240, 0, 0), TKIVButtonBitmapped::HighlightColor},
        // The darker image (140) on the highlight.
        {"pressed",
         {"mousedown", "1"},
         0,
         0,
         TKIVButton::Pressed,
         RGB(140, 0, 0),
         TKIVButtonBitmapped::HighlightColor},
        {"released over it",
         {"mouseup", "1"},
         0,
         0,
         TKIVButton::Hot,
         RGB(240, 0, 0),
         TKIVButtonBitmapped::HighlightColor},
    };
    for (const Look& look : looks) {
        if (look.xdotool.empty())
            ASSERT_TRUE(PointerAt(w, look.x, look.y)) << look.what;
        else
            ASSERT_TRUE(display_->Xdotool(look.xdotool)) << look.what;
        ASSERT_TRUE(PumpUntil([&] { return window.button->GetState() == look.state; })) << look.what;
        ASSERT_TRUE(Repainted(w)) << look.what;
        MagickPixels shot;
        ASSERT_TRUE(Screenshot(w, &shot)) << look.what;
        for (POINT p : {POINT{30, 30}, POINT{21, 21}, POINT{67, 30}})
            EXPECT_TRUE(Near(shot.At(p.x, p.y), look.image))
                << look.what << " image at " << p.x << "," << p.y << ": " << Describe(shot.At(p.x, p.y));
        for (POINT p : {POINT{16, 16}, POINT{16, 40}, POINT{71, 30}, POINT{40, 16}})
            EXPECT_TRUE(Near(shot.At(p.x, p.y), look.margin))
                << look.what << " margin at " << p.x << "," << p.y << ": " << Describe(shot.At(p.x, p.y));
        for (POINT p : {POINT{15, 40}, POINT{72, 30}, POINT{40, 15}})
            EXPECT_TRUE(Near(shot.At(p.x, p.y), kWhite))
                << look.what << " beyond the margin at " << p.x << "," << p.y;
    }
    // The release over the button clicked: its command came through the queue.
    ASSERT_TRUE(PumpUntil([&] { return !window.commands.empty(); }));
    EXPECT_EQ(window.commands, (std::vector<int>{ButtonWindow::Command}));

    // Disabled: the grey image (200 / 3 - 30 = 36) at 79 over white, whatever the mouse does.
    window.button->Enable(false);
    window.Invalidate();
    ASSERT_TRUE(Repainted(w));
    ASSERT_TRUE(display_->Xdotool({"click", "1"}));
    ASSERT_TRUE(PointerAt(w, 45, 44));
    MagickPixels shot;
    ASSERT_TRUE(Screenshot(w, &shot));
    EXPECT_TRUE(Near(shot.At(30, 30), RGB(187, 187, 187))) << Describe(shot.At(30, 30));
    EXPECT_TRUE(Near(shot.At(16, 16), kWhite)) << Describe(shot.At(16, 16));
    EXPECT_EQ(window.button->GetState(), TKIVButton::Disabled);
    ASSERT_TRUE(PumpUntil([] { return true; }));
    EXPECT_EQ(window.commands.size(), 1u) << "a disabled button does not click";
    window.DestroyWindow();
}

TEST_F(ToolkitWindow, ReleasedAfterDraggingOffItDoesNotClick) {
    ButtonWindow window(&image_);
    ASSERT_TRUE(window.Show());
    HWND w = window.Handle();
    ASSERT_TRUE(PointerAt(w, 44, 44));
    ASSERT_TRUE(display_->Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return window.button->GetState() == TKIVButton::Pressed; }));
    ASSERT_TRUE(PointerAt(w, 250, 120));
    ASSERT_TRUE(PumpUntil([&] { return window.button->GetState() == TKIVButton::Hot; }))
        << "held and dragged off, it stays hot";
    ASSERT_TRUE(display_->Xdotool({"mouseup", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return window.button->GetState() == TKIVButton::Normal; }));
    ASSERT_TRUE(PumpUntil([] { return true; })); // whatever the release posted has been dispatched
    EXPECT_TRUE(window.commands.empty());
    window.DestroyWindow();
}

// Resting over a button brings its tip up after 600 ms: a pale yellow box below and right of the mouse.
// Moving on to the next button brings that one's tip.
TEST_F(ToolkitWindow, ATooltipAppearsAfterTheMouseRests) {
    ButtonWindow window(&image_);
    ASSERT_TRUE(window.Show());
    HWND w = window.Handle();
    HWND tip = window.Tooltip()->Handle();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(PointerAt(w, 250, 120));
    // Timed from before the move: the window cannot hear of it earlier, however slowly the machine runs.
    auto moved = std::chrono::steady_clock::now();
    ASSERT_TRUE(PointerAt(w, 44, 44));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(tip); }, 10000));
    auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - moved);
    EXPECT_GE(waited.count(), 600) << "no tip before the mouse rested 600 ms";
    EXPECT_EQ(window.Tooltip()->State().Text(), "Stampa");
    ASSERT_TRUE(Repainted(tip));

    POINT mouse = ScreenPoint(w, 44, 44);
    RECT placed{};
    ASSERT_TRUE(GetWindowRect(tip, &placed));
    EXPECT_EQ(placed.left, mouse.x + 9);
    EXPECT_EQ(placed.top, mouse.y + 12);
    int width = placed.right - placed.left, height = placed.bottom - placed.top;
    EXPECT_GT(width, 14 + 20);
    EXPECT_GT(height, 8 + 6);

    MagickPixels shot;
    ASSERT_TRUE(Screenshot(tip, &shot));
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    EXPECT_TRUE(Near(shot.At(3, height / 2), TKIVTooltip::BackColor)) << Describe(shot.At(3, height / 2));
    EXPECT_TRUE(Near(shot.At(width / 2, 0), RGB(0, 0, 0)))
        << "the frame: " << Describe(shot.At(width / 2, 0));
    EXPECT_FALSE(Near(shot.At(0, 0), TKIVTooltip::BackColor)) << "rounded corners";
    int dark = 0;
    for (int y = 4; y < height - 4; ++y)
        for (int x = 7; x < width - 7; ++x)
            dark += shot.At(x, y)[0] < 100;
    EXPECT_GT(dark, 15) << "the text";

    ASSERT_TRUE(PointerAt(w, 98, 44));
    ASSERT_TRUE(PumpUntil(
        [&] { return IsWindowVisible(tip) && window.Tooltip()->State().Text() == "Mostra una pagina"; },
        10000));
    ASSERT_TRUE(GetWindowRect(tip, &placed));
    EXPECT_EQ(placed.left, ScreenPoint(w, 98, 44).x + 9);
    window.DestroyWindow();
    EXPECT_FALSE(IsWindow(tip)) << "the tip goes with its window";
}

} // namespace
