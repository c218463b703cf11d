#include "app/TOVXViewRules.h"

#include <gtest/gtest.h>

#include "platform/WinGdi.h"

using namespace OVXView;

namespace {

// The usual case below: an A4 page (210 x 297 mm) on a 96-dpi screen with a 1280 x 1024 client. At zoom
// 1 the page is 794 x 1123 pixels (793.7 and 1122.5 rounded as LPtoDP rounds).
constexpr int32_t A4Width = 21000, A4Height = 29700;
const TOVXScreen Screen96{96, 96};
constexpr SIZE Client{1280, 1024};

TEST(TOVXViewRules, ZoomStaysWithinItsRange) {
    struct Case {
        double zoom, expected;
    } cases[] = {
        {0.3 - ZoomStep, 0.2}, // zooming out from 0.3 gives 0.2
        {0.2 - ZoomStep, 0.2}, // and again stays there
        {3.9 + ZoomStep, 4.0}, // zooming in from 3.9 gives 4.0
        {4.0 + ZoomStep, 4.0}, {1.0, 1.0}, {-3.0, 0.2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ClampZoom(c.zoom), c.expected) << c.zoom;
}

TEST(TOVXViewRules, PageAreaInPixels) {
    struct Case {
        int32_t width, height;
        int shown;
        double zoom;
        SIZE expected;
    } cases[] = {
        {A4Width, A4Height, 1, 1.0, {794, 1123}},
        {A4Width, A4Height, 2, 1.0, {1625, 1123}}, // two pages 10 mm apart: 430 mm
        {A4Width, A4Height, 1, 0.5, {397, 561}},
        {A4Width, A4Height, 2, 2.0, {3250, 2245}},
        {0, 0, 1, 1.0, {0, 0}}, // no page size: never negative
    };
    for (const Case& c : cases) {
        const SIZE got = PageAreaPixels(Screen96, c.width, c.height, c.shown, c.zoom);
        EXPECT_EQ(got.cx, c.expected.cx) << c.shown << " at " << c.zoom;
        EXPECT_EQ(got.cy, c.expected.cy) << c.shown << " at " << c.zoom;
    }
}

TEST(TOVXViewRules, CentredZoomPlacesThePageArea) {
    struct Case {
        SIZE area;
        double zoom;
        POINT expected;
    } cases[] = {
        // Narrower than the window: centred, (1280 - 794) / 2 = 243; taller: 70 from the top.
        {{794, 1123}, 1.0, {243, 70}},
        // At half size both fit: the halved gap (integer) divided by the zoom.
        {{397, 561}, 0.5, {882, 462}},
        // Two pages at zoom 2 are wider and taller: 20 and 70 pixels, in origin units.
        {{3250, 2245}, 2.0, {10, 35}},
        // Exactly as wide as the window counts as wider.
        {{1280, 100}, 1.0, {20, 462}},
    };
    for (const Case& c : cases) {
        const POINT got = CentredOrigin(c.area, Client, c.zoom);
        EXPECT_EQ(got.x, c.expected.x) << c.area.cx << " at " << c.zoom;
        EXPECT_EQ(got.y, c.expected.y) << c.area.cy << " at " << c.zoom;
    }
}

TEST(TOVXViewRules, AnchoredZoomKeepsThePointUnderTheMouse) {
    struct Case {
        double from, to;
        int ax, ay;
        POINT expected; // from the origin (100, 50)
    } cases[] = {
        {0.8, 1.0, 400, 300, {0, -25}},   // 1/0.8 - 1 = 0.25 of (400, 300)
        {1.5, 2.0, 400, 300, {34, 1}},    // 1/1.5 - 1/2 = 0.1667: 66 and 49.99, truncated
        {2.0, 1.0, 400, 300, {300, 200}}, // zooming out moves the origin the other way
    };
    for (const Case& c : cases) {
        const POINT got = AnchoredOrigin({100, 50}, c.from, c.to, c.ax, c.ay);
        EXPECT_EQ(got.x, c.expected.x) << c.from << " to " << c.to;
        EXPECT_EQ(got.y, c.expected.y) << c.from << " to " << c.to;
        // The logical point under the anchor (anchor / zoom - origin) is the same, within a unit.
        EXPECT_NEAR(c.ax / c.to - got.x, c.ax / c.from - 100, 1.0);
    }
}

TEST(TOVXViewRules, FitZoomOfOneAndTwoPages) {
    // The client less its margins, (20, 60)-(1260, 994), is 32809 x 24712 hundredths of a millimetre.
    struct Case {
        SIZE client;
        int shown;
        double expected;
    } cases[] = {
        {Client, 1, 24712.0 / 29700}, // the height decides
        {Client, 2, 32809.0 / 43000}, // two pages and the gap: the width decides
        {{1920, 600}, 1, 13493.0 / 29700},
    };
    for (const Case& c : cases) {
        const std::optional<double> zoom = FitZoom(Screen96, c.client, A4Width, A4Height, c.shown);
        ASSERT_TRUE(zoom) << c.client.cx << " x " << c.client.cy;
        EXPECT_DOUBLE_EQ(*zoom, c.expected) << c.client.cx << " x " << c.client.cy << ", " << c.shown;
    }
    // No page size or no client: nothing to fit (no division by zero), the view stays as it is.
    EXPECT_FALSE(FitZoom(Screen96, Client, 0, A4Height, 1));
    EXPECT_FALSE(FitZoom(Screen96, Client, A4Width, 0, 2));
    EXPECT_FALSE(FitZoom(Screen96, {0, 1024}, A4Width, A4Height, 1));
    EXPECT_FALSE(FitZoom(Screen96, {1280, 0}, A4Width, A4Height, 1));
    // A higher resolution gives fewer hundredths per pixel, hence a smaller zoom.
    const std::optional<double> at120 = FitZoom({120, 120}, Client, A4Width, A4Height, 1);
    ASSERT_TRUE(at120);
    EXPECT_NEAR(*at120, 24712.0 / 29700 * 96 / 120, 0.001);
}

TEST(TOVXViewRules, ScrollLimitsByZoom) {
    struct Case {
        double zoom;
        bool hasPages;
        TOVXScrollLimits expected;
    } cases[] = {
        // Narrower than the window (1280): the page moves between 20 and 1280 - 794 - 20; taller (1024):
        // between 1024 - 1123 - 20 and 80.
        {1.0, true, {20, -119, 466, 80}},
        // Half size: the client is 2560 x 2048 origin units, the page fits both ways.
        {0.5, true, {40, 140, 1726, 785}},
        // Double size: 640 x 512 units; the margins shrink with the zoom, the bottom one does not.
        {2.0, true, {-164, -631, 10, 40}},
        // No pages: the origin has one place.
        {2.0, false, {10, 35, 10, 35}},
    };
    for (const Case& c : cases) {
        const TOVXScrollLimits l = ScrollLimits({794, 1123}, Client, c.zoom, c.hasPages);
        EXPECT_EQ(l.minX, c.expected.minX) << c.zoom;
        EXPECT_EQ(l.minY, c.expected.minY) << c.zoom;
        EXPECT_EQ(l.maxX, c.expected.maxX) << c.zoom;
        EXPECT_EQ(l.maxY, c.expected.maxY) << c.zoom;
    }
    const POINT clamped = ClampOrigin({600, -200}, {20, -119, 466, 80});
    EXPECT_EQ(clamped.x, 466);
    EXPECT_EQ(clamped.y, -119);
    // A window narrower than the page plus its margins may leave max below min: max wins.
    EXPECT_EQ(ClampOrigin({0, 0}, {20, 70, 10, 60}).x, 10);
}

TEST(TOVXViewRules, ScrollBarsAreDisabledWhenNothingScrolls) {
    struct Case {
        TOVXScrollBar got, expected;
    } cases[] = {
        {OriginBar(20, 466, 243), {0, 946, 500, 223, true}},
        {OriginBar(-119, 80, 70), {0, 699, 500, 10, true}},
        {OriginBar(10, 10, 10), {0, 0, 500, 0, false}},   // no pages
        {OriginBar(20, -5, -5), {0, 475, 500, 0, false}}, // max below min
        {PageBar(2, 5), {0, 4, 1, 2, true}},              // fit mode: a position per page
        {PageBar(0, 1), {0, 0, 1, 0, false}},
        {PageBar(-1, 0), {0, 0, 1, 0, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.min, c.expected.min);
        EXPECT_EQ(c.got.max, c.expected.max);
        EXPECT_EQ(c.got.page, c.expected.page);
        EXPECT_EQ(c.got.pos, c.expected.pos);
        EXPECT_EQ(c.got.enabled, c.expected.enabled) << c.got.max;
    }
}

TEST(TOVXViewRules, ScrollRequests) {
    // SB_LINEUP 0, SB_LINEDOWN 1, SB_PAGEUP 2, SB_PAGEDOWN 3, SB_THUMBPOSITION 4, SB_THUMBTRACK 5,
    // SB_ENDSCROLL 8, on the origin 100 with the limit 466.
    struct Case {
        int request, thumb, expected;
    } origins[] = {
        {0, 0, 300}, {1, 0, -100}, {2, 0, 600}, {3, 0, -400}, {5, 223, 243}, {4, 223, 100}, {8, 0, 100},
    };
    for (const Case& c : origins)
        EXPECT_EQ(ScrolledOrigin(c.request, c.thumb, 100, 466), c.expected) << c.request;
    // In fit mode the vertical bar turns pages of five, from page 2 (or the ends).
    struct PageCase {
        int request, thumb, current, expected;
    } pages[] = {
        {0, 0, 2, 1}, {2, 0, 2, 1}, {1, 0, 2, 3}, {3, 0, 2, 3},
        {5, 4, 2, 4}, {8, 0, 2, 2}, {0, 0, 0, 0}, {1, 0, 4, 4},
    };
    for (const PageCase& c : pages)
        EXPECT_EQ(ScrolledPage(c.request, c.thumb, c.current, 5), c.expected)
            << c.request << " " << c.current;
}

TEST(TOVXViewRules, KeysWheelAndPageButtons) {
    constexpr int None = -99;
    auto page = [](std::optional<int> p) { return p ? *p : None; };
    struct Case {
        int scanCode, current, count, expected;
    } keys[] = {
        {ScanHome, 3, 10, 0},    {ScanPageUp, 3, 10, 2},   {ScanPageUp, 0, 10, None},
        {ScanEnd, 3, 10, 9},     {ScanPageDown, 3, 10, 4}, {ScanPageDown, 9, 10, None},
        {ScanHome, -1, 0, None}, {ScanEnd, 0, 0, None},    {72, 3, 10, None}, // the up arrow
    };
    for (const Case& c : keys)
        EXPECT_EQ(page(KeyPage(c.scanCode, c.current, c.count)), c.expected)
            << c.scanCode << " " << c.current;

    EXPECT_EQ(page(WheelPage(120, 3, 10)), 2);
    EXPECT_EQ(page(WheelPage(-120, 3, 10)), 4);
    EXPECT_EQ(page(WheelPage(-120, 9, 10)), None);
    EXPECT_EQ(page(WheelPage(120, 0, 10)), None);
    // Outside fit mode a turn moves by 80 whatever its size.
    EXPECT_EQ(WheeledOrigin(-120, 100), 20);
    EXPECT_EQ(WheeledOrigin(-1, 100), 20);
    EXPECT_EQ(WheeledOrigin(360, 100), 180);
    EXPECT_EQ(WheeledOrigin(0, 100), 100);

    // The previous and next buttons; -1 is "no page shown yet".
    EXPECT_EQ(page(PreviousPage(-1)), None);
    EXPECT_EQ(page(PreviousPage(1)), 0);
    EXPECT_EQ(page(NextPage(-1, 5)), None);
    EXPECT_EQ(page(NextPage(3, 5)), 4);
    EXPECT_EQ(page(NextPage(4, 5)), None);

    struct Shown {
        int requested, count, expected;
    } shown[] = {{-1, 5, -1}, {7, 5, 4}, {3, 0, 0}, {2, 5, 2}, {-4, 5, 0}};
    for (const Shown& c : shown)
        EXPECT_EQ(ShownPage(c.requested, c.count), c.expected) << c.requested;
}

TEST(TOVXViewRules, ClickZoomUnderHalfASecond) {
    struct Case {
        int64_t held;
        double zoom;
        TOVXClickZoom expected;
    } cases[] = {
        {100, 0.8, TOVXClickZoom::ToOne},
        {100, 0.999, TOVXClickZoom::ToOne},
        {100, 1.0, TOVXClickZoom::ToTwo},
        {499, 1.5, TOVXClickZoom::ToTwo},
        {100, 2.0, TOVXClickZoom::Fit},
        {100, 4.0, TOVXClickZoom::Fit},
        // Held for 500 ms or more: only a drag (by nothing when the mouse did not move).
        {500, 0.8, TOVXClickZoom::None},
        {2000, 3.0, TOVXClickZoom::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClickZoom(c.held, c.zoom), c.expected) << c.held << " at " << c.zoom;
    EXPECT_EQ(DragOffset(300, 100, 2.0), 100);
    EXPECT_EQ(DragOffset(100, 300, 0.3), -666);
}

TEST(TOVXViewRules, PageRectanglesAndTheirAspect) {
    // The centred origin (243, 70) of zoom 1 is (6429, -1852) in logical units.
    const POINT o = Screen96.ToLogical({243, 70});
    EXPECT_EQ(o.x, 6429);
    EXPECT_EQ(o.y, -1852);
    struct Case {
        int slot;
        double zoom;
        RECT expected;
    } cases[] = {
        {0, 1.0, {6429, -1852, 27429, -31552}},
        {1, 1.0, {28429, -1852, 49429, -31552}}, // the second page 10 mm to the right
        {0, 0.5, {3214, -926, 13714, -15776}},
    };
    for (const Case& c : cases) {
        const RECT r = PageRect(c.slot, o, c.zoom, A4Width, A4Height);
        EXPECT_EQ(r.left, c.expected.left) << c.slot << " at " << c.zoom;
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    // Square pixels keep the rectangle: (243, 70)-(1037, 1193) has the page's shape within rounding.
    const RECT page{6429, -1852, 27429, -31552};
    RECT same = AspectCorrected(page, {243, 70, 1037, 1193});
    EXPECT_EQ(same.left, page.left);
    EXPECT_EQ(same.right, page.right);
    // Pixels twice as tall as wide: the rectangle grows by a quarter of its width on either side (5250).
    RECT wide = AspectCorrected(page, {243, 140, 1037, 2386});
    EXPECT_EQ(wide.left, 6429 - 5250);
    EXPECT_EQ(wide.right, 27429 + 5250);
    EXPECT_EQ(wide.top, page.top);
    // Degenerate rectangles are left alone.
    EXPECT_EQ(AspectCorrected({5, 0, 5, -10}, {0, 0, 0, 4}).left, 5);
    EXPECT_EQ(AspectCorrected(page, {243, 70, 1037, 70}).right, page.right);
}

} // namespace
