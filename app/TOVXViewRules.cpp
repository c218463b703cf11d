/*
 * Turns page and window sizes into the numbers the preview scrolls and draws by. PageAreaPixels
 * supplies the area that CentredOrigin needs at the zoom in use and ScrollLimits at zoom 1. Those
 * limits feed ClampOrigin and OriginBar, and ScrolledOrigin turns a thumb position back into an
 * origin. Scrolled and wheeled origins come back unlimited, so ClampOrigin has to follow. Painting
 * clamps first, then takes PageRect and last AspectCorrected.
 */
#include "app/TOVXViewRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Himetric.h"
#include "platform/WinBase.h"
#include "platform/WinUser.h"

namespace OVXView {

namespace {

// Centring margins: 20 pixels at the left, 70 at the top.
constexpr int MarginLeft = 20;
constexpr int MarginTop = 70;
// The bottom of the scroll range when the pages are taller than the window.
constexpr int MarginBottom = 80;
// Fitting leaves 20 pixels left and right, 60 at the top (the toolbar) and 30 at the bottom.
constexpr RECT FitMargins{20, 60, 20, 30};

// The truncated value must fit int32_t, as the conversion is undefined otherwise; zooms used as
// divisors must therefore not be zero.
int32_t Trunc(double value) {
    return int32_t(std::trunc(value));
}

} // namespace

POINT TOVXScreen::ToDevice(POINT p) const {
    return {MulDiv(p.x, dpiX, HimetricPerInch), MulDiv(p.y, -dpiY, HimetricPerInch)};
}

POINT TOVXScreen::ToLogical(POINT p) const {
    // MulDiv answers -1 for a zero divisor, which would pass for a real coordinate.
    if (dpiX <= 0 || dpiY <= 0)
        return {0, 0};
    return {MulDiv(p.x, HimetricPerInch, dpiX), MulDiv(p.y, HimetricPerInch, -dpiY)};
}

double ClampZoom(double zoom) {
    return std::clamp(zoom, MinZoom, MaxZoom);
}

int32_t PageAreaWidth(int32_t pageWidth, int shown) {
    // The gap stands only between pages: two pages of 21000 give 43000. With shown 0 the result is
    // negative, which PageAreaPixels raises to 0.
    return (pageWidth + PageGap) * shown - PageGap;
}

SIZE PageAreaPixels(const TOVXScreen& screen, int32_t pageWidth, int32_t pageHeight, int shown, double zoom) {
    const POINT logical{Trunc(PageAreaWidth(pageWidth, shown) * zoom), Trunc(pageHeight * zoom)};
    const POINT device = screen.ToDevice(logical);
    return {std::max(0, device.x), std::max(0, -device.y)};
}

POINT AnchoredOrigin(POINT origin, double oldZoom, double newZoom, int ax, int ay) {
    // The page point under the anchor is ax / zoom - origin, and it must not change. From zoom 1
    // to 2 with ax 400, e is 0.5 and the origin drops by 200.
    const double e = 1 / oldZoom - 1 / newZoom;
    return {origin.x - Trunc(e * ax), origin.y - Trunc(e * ay)};
}

POINT CentredOrigin(SIZE area, SIZE client, double zoom) {
    auto centre = [zoom](int page, int window, int margin) {
        // The margin is found in pixels and then divided by the zoom: a 600 pixel area in a 1000
        // pixel client at zoom 2 gives 200 / 2 = 100.
        return page < window ? Trunc(((window - page) / 2) / zoom) : Trunc(margin / zoom);
    };
    return {centre(area.cx, client.cx, MarginLeft), centre(area.cy, client.cy, MarginTop)};
}

std::optional<double> FitZoom(const TOVXScreen& screen, SIZE client, int32_t pageWidth, int32_t pageHeight,
                              int shown) {
    if (pageWidth <= 0 || pageHeight <= 0 || client.cx <= 0 || client.cy <= 0 || shown <= 0)
        return std::nullopt;
    const POINT topLeft = screen.ToLogical({FitMargins.left, FitMargins.top});
    const POINT bottomRight = screen.ToLogical({client.cx - FitMargins.right, client.cy - FitMargins.bottom});
    // Logical y points up, so the top is the larger value and the height is top minus bottom.
    const double width = bottomRight.x - topLeft.x, height = topLeft.y - bottomRight.y;
    const double zoomX = width / (double(pageWidth) * shown + double(shown - 1) * PageGap);
    const double zoomY = height / pageHeight;
    return std::min(zoomX, zoomY);
}

TOVXScrollLimits ScrollLimits(SIZE area, SIZE client, double zoom, bool hasPages) {
    // The client is divided by the zoom because the area is measured at zoom 1; both sides of the
    // comparisons below are then origin units.
    const int32_t cw = Trunc(client.cx / zoom), ch = Trunc(client.cy / zoom);
    const double m = MarginLeft / zoom, top = MarginTop / zoom;
    TOVXScrollLimits l;
    if (!hasPages) {
        l.minX = l.maxX = Trunc(m);
        l.minY = l.maxY = Trunc(top);
        return l;
    }
    if (area.cx < cw) {
        l.minX = Trunc(m);
        l.maxX = Trunc(cw - area.cx - m);
    } else {
        // An area of 794 in a client of 1000 at zoom 2 gives cw 500 and m 10, so the origin runs
        // from -304 to 10. At -304 the right edge lies at 490, 20 pixels inside the window.
        l.minX = std::min(Trunc(cw - area.cx - m), 0);
        l.maxX = Trunc(m);
    }
    if (area.cy < ch) {
        l.minY = Trunc(top);
        l.maxY = Trunc(ch - area.cy - top);
    } else {
        // The bottom margin is 20 origin units whatever the zoom, as the window has always kept it.
        l.minY = std::min(ch - area.cy - MarginLeft, 0);
        l.maxY = Trunc(MarginBottom / zoom);
    }
    return l;
}

POINT ClampOrigin(POINT origin, const TOVXScrollLimits& l) {
    // The upper limit is applied last, so it wins when the limits cross, as they do for an area
    // just under the client's size. std::clamp would be undefined there.
    origin.x = std::min(std::max(origin.x, l.minX), l.maxX);
    origin.y = std::min(std::max(origin.y, l.minY), l.maxY);
    return origin;
}

TOVXScrollBar OriginBar(int32_t min, int32_t max, int32_t origin) {
    TOVXScrollBar bar;
    // Windows stops the thumb a page short of the range's end, so BarPage is added to keep the
    // lowest origin reachable.
    bar.max = min == max ? 0 : max - min + BarPage;
    bar.page = BarPage;
    // The bar runs against the origin: the largest origin is position 0. ScrolledOrigin reverses
    // this with max - thumb, so both need the same max.
    bar.pos = max - origin;
    bar.enabled = max > min;
    return bar;
}

TOVXScrollBar PageBar(int current, int count) {
    TOVXScrollBar bar;
    bar.max = std::max(count - 1, 0);
    bar.page = 1;
    bar.pos = std::max(current, 0);
    bar.enabled = count > 1;
    return bar;
}

int32_t ScrolledOrigin(int request, int thumb, int32_t origin, int32_t max) {
    switch (request) {
    case SB_LINEUP:
        return origin + LineStep;
    case SB_LINEDOWN:
        return origin - LineStep;
    case SB_PAGEUP:
        return origin + PageStep;
    case SB_PAGEDOWN:
        return origin - PageStep;
    case SB_THUMBTRACK:
        return max - thumb;
    default:
        return origin;
    }
}

int ScrolledPage(int request, int thumb, int current, int count) {
    switch (request) {
    case SB_LINEUP:
    case SB_PAGEUP:
        return current > 0 ? current - 1 : current;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        return current + 1 < count ? current + 1 : current;
    case SB_THUMBTRACK:
        return thumb;
    default:
        return current;
    }
}

std::optional<int> PreviousPage(int current) {
    if (current <= 0)
        return std::nullopt;
    return current - 1;
}

std::optional<int> NextPage(int current, int count) {
    // Before a first page is shown there is no next one, though Home and End in KeyPage still work
    // then.
    if (current < 0 || current + 1 >= count)
        return std::nullopt;
    return current + 1;
}

std::optional<int> KeyPage(int scanCode, int current, int count) {
    switch (scanCode) {
    case ScanHome:
        return count > 0 ? std::optional<int>(0) : std::nullopt;
    case ScanPageUp:
        return PreviousPage(current);
    case ScanEnd:
        return count > 0 ? std::optional<int>(count - 1) : std::nullopt;
    case ScanPageDown:
        return NextPage(current, count);
    default:
        return std::nullopt;
    }
}

std::optional<int> WheelPage(int delta, int current, int count) {
    if (delta > 0)
        return PreviousPage(current);
    if (delta < 0)
        return NextPage(current, count);
    return std::nullopt;
}

int32_t WheeledOrigin(int delta, int32_t originY) {
    return delta < 0 ? originY - WheelStep : delta > 0 ? originY + WheelStep : originY;
}

int ShownPage(int requested, int count) {
    if (requested == -1)
        return -1;
    // This must precede the clamp, whose upper bound would be -1, below its lower one.
    if (count <= 0)
        return 0;
    return std::clamp(requested, 0, count - 1);
}

TOVXClickZoom ClickZoom(int64_t held, double zoom) {
    if (held >= ClickMilliseconds)
        return TOVXClickZoom::None;
    // Repeated clicks climb from 0.8 to 1, then 2, then back to fitting.
    if (zoom < 1)
        return TOVXClickZoom::ToOne;
    if (zoom < 2)
        return TOVXClickZoom::ToTwo;
    return TOVXClickZoom::Fit;
}

int32_t DragOffset(int now, int start, double zoom) {
    return Trunc((now - start) / zoom);
}

RECT PageRect(int slot, POINT o, double zoom, int32_t pageWidth, int32_t pageHeight) {
    const double x = double(pageWidth + PageGap) * slot + o.x;
    // Each edge is scaled and truncated by itself, from an unrounded x. Slot 1 of a 21000 wide
    // page with o.x 500 at zoom 0.5 runs from 11250 to 21750.
    return {Trunc(x * zoom), Trunc(o.y * zoom), Trunc((x + pageWidth) * zoom),
            Trunc((double(o.y) - pageHeight) * zoom)};
}

RECT AspectCorrected(RECT logical, RECT device) {
    const double lw = logical.right - logical.left, lh = logical.top - logical.bottom;
    const double dw = device.right - device.left, dh = device.bottom - device.top;
    // d is the pixel shape over the logical shape. A 1000 by 1000 page shown as 110 by 100 pixels
    // gives 1.1, so e is -50 and the width shrinks to 900. An empty width or height gives 1, no
    // change.
    const double d = lw == 0 || dh == 0 ? 1 : (dw / dh) * (lh / lw);
    const int32_t e = Trunc(lw * (1 - d) * 0.5);
    logical.left -= e;
    logical.right += e;
    return logical;
}

} // namespace OVXView
