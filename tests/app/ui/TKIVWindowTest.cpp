// A window with objects: the routing of mouse input to its buttons (capture, popups above it), hit
// testing and tooltips, painting, the tooltip's timer on the owner window, and what the window's
// destruction takes with it. On a window backend without a display (FakeWindowBackend).
#include "app/ui/TKIVWindow.h"

#include <gtest/gtest.h>

#include "app/ui/TKIVButtonBitmapped.h"
#include "app/ui/TKIVReactor.h"
#include "tests/app/ui/FakeWindowBackend.h"
#include "tests/app/ui/UiTestSupport.h"

namespace {

// Drives one TKIVWindow through SendMessageA and reads the outcome from its objects' states and
// from what FakeWindowBackend records: invalidations, posted messages, timers, window rectangles
// and pixels. The fixture builds the same window for each test, with two buttons and a box, and
// mouse messages sent to it reach both the objects and the tooltip. The tests deliver WM_TIMER and
// WM_PAINT by hand, so a tip shows or a surface is drawn at a known point in the test. The handle
// must exist before the buttons do, because their reactors are built from it.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(200, 0, 0);

class Window : public testing::Test {
protected:
    void SetUp() override {
        TKIVWindowBase::RegisterClass(nullptr, 107, 108);
        TKIVBitmapped::Initialize();
        // At screen (100, 50), 300 x 200.
        window.Create(0, "Orvex", WS_OVERLAPPEDWINDOW, 100, 50, 300, 200, nullptr, nullptr);
        // Stops here on failure, since AddButton hands this handle to each reactor.
        ASSERT_NE(window.Handle(), nullptr);
        // Two buttons of the toolbar at (12, 6) and (66, 6), 48 x 48, posting 801 and 806; an object
        // without Contains, as the page-number box.
        first = AddButton(1, "Apri documento QDF", 801, 12);
        second = AddButton(6, "Imposta Stampante", 806, 66);
        window.AddObject(new FixedObject(40, 20, 100, "never a tip"));
        // Object takes the index in order of adding, not the id: the box is the third object and
        // its id is 100. It now covers x 200..239 and y 150..169.
        window.Object(2)->SetPosition(200, 150);
        ASSERT_NE(window.Tooltip(), nullptr);
    }
    // Undoes SetUp in reverse order: the window goes while its images and its class still exist.
    void TearDown() override {
        window.DestroyWindow();
        TKIVBitmapped::FreeAll();
        TKIVWindowBase::UnregisterClass();
    }
    // Both buttons point at the one shared image and sit at y 6; x, id, tip and command differ.
    TKIVButtonBitmapped* AddButton(int id, const char* tip, int command, int x) {
        auto* button =
            new TKIVButtonBitmapped(id, &image, tip, 180, new TKIVReactorWinCmd(window.Handle(), command));
        button->SetPosition(x, 6);
        window.AddObject(button);
        return button;
    }
    // Takes client coordinates, x in the low word and y in the high word. SendMessageA returns
    // after the window has handled the message, so a test can check the effects at once.
    LRESULT Mouse(UINT message, int x, int y, WPARAM keys = 0) {
        return SendMessageA(window.Handle(), message, keys, MAKELPARAM(WORD(x), WORD(y)));
    }
    // A running count, so tests compare it with a value taken earlier.
    int Invalidated() { return backend.Find(window.Handle())->invalidated; }

    // Members are destroyed in reverse order: the window goes before the image its buttons point
    // to, and the backend goes last.
    FakeWindowBackend backend;
    TKIVBitmapped image{1200, 48, 48, SolidPixels(48, 48, 0, 0, 200, 255)};
    TKIVWindow window;
    TKIVButtonBitmapped* first = nullptr;
    TKIVButtonBitmapped* second = nullptr;
};

TEST_F(Window, TheTooltipIsAZeroSizedPopupOfTheWindow) {
    HWND tip = window.Tooltip()->Handle();
    ASSERT_NE(tip, nullptr);
    const auto* w = backend.Find(tip);
    EXPECT_EQ(w->parent, window.Handle());
    EXPECT_EQ(w->text, "TOOLTIP");
    // The tip gets its size only when it is shown.
    EXPECT_EQ(w->rect.right - w->rect.left, 0);
    EXPECT_FALSE(w->visible);
}

TEST_F(Window, MouseMovesLightTheButtonUnderIt) {
    int before = Invalidated();
    // The first button covers x 12..59 and y 6..53, the second x 66..113, so 30 and 90 fall well
    // inside them.
    Mouse(WM_MOUSEMOVE, 30, 30);
    EXPECT_EQ(first->GetState(), TKIVButton::Hot);
    EXPECT_EQ(second->GetState(), TKIVButton::Normal);
    EXPECT_EQ(Invalidated(), before + 1);
    Mouse(WM_MOUSEMOVE, 31, 30); // nothing changes: no repaint
    EXPECT_EQ(Invalidated(), before + 1);
    Mouse(WM_MOUSEMOVE, 90, 30);
    EXPECT_EQ(first->GetState(), TKIVButton::Normal);
    EXPECT_EQ(second->GetState(), TKIVButton::Hot);
}

TEST_F(Window, AHeldButtonAloneGetsTheMouseAndClicksThroughTheQueue) {
    Mouse(WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
    EXPECT_EQ(first->GetState(), TKIVButton::Pressed);
    Mouse(WM_MOUSEMOVE, 90, 30, MK_LBUTTON); // dragged over the second button
    // Hot rather than Normal, because the button is still held although the mouse has left it.
    EXPECT_EQ(first->GetState(), TKIVButton::Hot);
    EXPECT_EQ(second->GetState(), TKIVButton::Normal) << "the first button has the mouse";
    // Back over the first button before the release; a release elsewhere would not click.
    Mouse(WM_MOUSEMOVE, 30, 30, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 30, 30);
    // The click is posted, not sent, so it waits in the backend's queue instead of running inside
    // the mouse message.
    ASSERT_EQ(backend.posted.size(), 1u);
    EXPECT_EQ(backend.posted[0].hwnd, window.Handle());
    EXPECT_EQ(backend.posted[0].message, WM_COMMAND);
    EXPECT_EQ(backend.posted[0].wParam, 801u);
    EXPECT_EQ(backend.posted[0].lParam, 0);
}

TEST_F(Window, OverAnotherWindowTheObjectsSeeNoMouse) {
    Mouse(WM_MOUSEMOVE, 30, 30);
    ASSERT_EQ(first->GetState(), TKIVButton::Hot);
    // The coordinates below still lie in the first button; only the window reported under the
    // pointer has changed.
    backend.pointed = window.Tooltip()->Handle();
    backend.pointedSet = true;
    Mouse(WM_MOUSEMOVE, 30, 30);
    EXPECT_EQ(first->GetState(), TKIVButton::Normal);
}

TEST_F(Window, HitTestFindObjectAndTooltips) {
    EXPECT_EQ(window.HitTest(12, 6), 0);
    // The last pixel inside the second button: 66 + 48 - 1 = 113 and 6 + 48 - 1 = 53.
    EXPECT_EQ(window.HitTest(113, 53), 1);
    EXPECT_EQ(window.HitTest(60, 30), -1);
    EXPECT_EQ(window.HitTest(210, 160), -1) << "the box never contains a point";
    // FindObject goes by id, where HitTest above returns an index.
    EXPECT_EQ(window.FindObject(6), second);
    EXPECT_EQ(window.FindObject(100), window.Object(2));
    EXPECT_EQ(window.FindObject(7), nullptr);
    TStr text;
    // Filled with non-zero values so that the reset by the failing call below shows.
    RECT rect{1, 2, 3, 4};
    ASSERT_TRUE(window.GetTooltip(70, 10, &text, &rect));
    EXPECT_EQ(text, "Imposta Stampante");
    EXPECT_EQ(rect.left, 66);
    // The bottom edge is exclusive: 6 + 48 = 54.
    EXPECT_EQ(rect.bottom, 54);
    // The box has a tip text, but without a hit there is no tip, and both outputs are cleared.
    EXPECT_FALSE(window.GetTooltip(210, 160, &text, &rect));
    EXPECT_TRUE(text.IsNull());
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 0);
}

TEST_F(Window, PaintsWhiteThenTheObjectsInOrder) {
    first->SetState(TKIVButton::Hot);
    SendMessageA(window.Handle(), WM_PAINT, 0, 0);
    HWND w = window.Handle();
    EXPECT_EQ(backend.Pixel(w, 150, 100), kWhite);
    EXPECT_EQ(backend.Pixel(w, 299, 199), kWhite) << "the last column and row too";
    // Three pixels left of and above the button's corner, so in the highlight around the image.
    EXPECT_EQ(backend.Pixel(w, 9, 3), TKIVButtonBitmapped::HighlightColor);
    EXPECT_EQ(backend.Pixel(w, 36, 30), RGB(240, 0, 0)) << "hot: the lighter image";
    EXPECT_FALSE(first->IsDirty());
}

TEST_F(Window, TheTooltipsTimerRunsOnTheOwner) {
    HWND owner = window.Handle(), tip = window.Tooltip()->Handle();
    Mouse(WM_MOUSEMOVE, 30, 30);
    ASSERT_EQ(backend.timers.size(), 1u);
    EXPECT_EQ(backend.timers[0].window, owner);
    EXPECT_EQ(backend.timers[0].id, TKIVTooltip::TimerId);
    EXPECT_EQ(backend.timers[0].milliseconds, 600u);
    int before = Invalidated();
    // Stands in for the 600 ms running out.
    SendMessageA(owner, WM_TIMER, TKIVTooltip::TimerId, 0);
    const auto* w = backend.Find(tip);
    EXPECT_TRUE(w->visible);
    // The mouse at screen (130, 80): the tip's corner 9 right and 12 below it.
    EXPECT_EQ(w->rect.left, 139);
    EXPECT_EQ(w->rect.top, 92);
    EXPECT_GT(w->rect.right - w->rect.left, 14 + 50) << "the text's width and 7 pixels each side";
    EXPECT_GT(w->rect.bottom - w->rect.top, 8 + 8);
    EXPECT_EQ(Invalidated(), before + 1) << "the owner repaints when a tip shows";
    EXPECT_EQ(backend.timers.size(), 1u) << "the timer keeps running while the mouse rests";
    // Another timer of the owner is not the tooltip's.
    Mouse(WM_MOUSEMOVE, 31, 30);
    EXPECT_TRUE(backend.timers.empty()) << "within the item: the tip stays, the timer is off";
    Mouse(WM_MOUSEMOVE, 90, 30);
    EXPECT_FALSE(backend.Find(tip)->visible);
    ASSERT_EQ(backend.timers.size(), 1u);
    // With a tip already showing, the next item's tip waits 20 ms instead of 600.
    EXPECT_EQ(backend.timers[0].milliseconds, 20u);
    // A timer with another id on the same window must not bring up the tip.
    SendMessageA(owner, WM_TIMER, TKIVTooltip::TimerId + 1, 0);
    EXPECT_FALSE(backend.Find(tip)->visible);
    SendMessageA(owner, WM_TIMER, TKIVTooltip::TimerId, 0);
    EXPECT_TRUE(backend.Find(tip)->visible);
    EXPECT_EQ(window.Tooltip()->State().Text(), "Imposta Stampante");
}

TEST_F(Window, TheTipIsARoundedYellowBoxWithItsText) {
    Mouse(WM_MOUSEMOVE, 30, 30);
    SendMessageA(window.Handle(), WM_TIMER, TKIVTooltip::TimerId, 0);
    HWND tip = window.Tooltip()->Handle();
    // The timer message above has given the tip its size; only now is it painted.
    SendMessageA(tip, WM_PAINT, 0, 0);
    const auto* w = backend.Find(tip);
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    EXPECT_EQ(backend.Pixel(tip, 0, 0), RGB(0, 0, 0)) << "the corner is left as it was";
    EXPECT_EQ(backend.Pixel(tip, width / 2, 0), RGB(0, 0, 0)) << "the frame";
    // Column 3 lies in the 7 pixel side padding, where no text is drawn.
    EXPECT_EQ(backend.Pixel(tip, 3, height / 2), TKIVTooltip::BackColor);
    int dark = 0;
    // Counts dark pixels inside the padding only, which keeps the frame out of the sum.
    for (int x = 7; x < width - 7; ++x)
        for (int y = 4; y < height - 4; ++y)
            dark += GetRValue(backend.Pixel(tip, x, y)) < 128;
    EXPECT_GT(dark, 20) << "the text";
}

TEST_F(Window, NoTipWithAButtonHeldOrOverNoItem) {
    Mouse(WM_MOUSEMOVE, 30, 30, MK_LBUTTON);
    EXPECT_TRUE(backend.timers.empty());
    // The timer starts over the box too; that there is no tip to show comes out only when it
    // fires.
    Mouse(WM_MOUSEMOVE, 210, 160);
    ASSERT_EQ(backend.timers.size(), 1u);
    SendMessageA(window.Handle(), WM_TIMER, TKIVTooltip::TimerId, 0);
    EXPECT_FALSE(backend.Find(window.Tooltip()->Handle())->visible);
}

TEST_F(Window, DestroyingTheWindowObjectTakesItsTooltipAndTimer) {
    // Kept outside the block to ask about the handle after its window object is gone.
    HWND tip;
    {
        TKIVWindow other;
        other.Create(0, "", 0, 0, 0, 100, 100, nullptr, nullptr);
        tip = other.Tooltip()->Handle();
        // Sent directly, because Mouse always targets the fixture's window. It starts a timer, so
        // the destructor has one to remove.
        SendMessageA(other.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        ASSERT_EQ(backend.timers.size(), 1u);
    }
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_TRUE(backend.timers.empty());
    EXPECT_EQ(backend.windows.size(), 2u) << "only the fixture's window and its tip";
}

} // namespace
