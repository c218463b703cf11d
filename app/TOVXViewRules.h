// The arithmetic of the preview window: zoom, fitting pages into the window, the limits of the origin
// and the scroll bars, scroll requests, keys, the wheel, click-zoom and the page rectangles. Pure
// functions over the client size, the screen's resolution and the view's numbers; the window code
// (TOVXView) feeds them and carries out what they answer.
//
// Units:
// - Page sizes and page-area sizes are hundredths of a millimetre (logical units of MM_HIMETRIC).
// - "Pixels" are device pixels of the window's context in MM_HIMETRIC at its resolution (TOVXScreen),
//   converted with LPtoDP's rounding (MulDiv) and y pointing down.
// - The origin (where the page area starts), the drag offset and the scroll limits are client pixels
//   divided by the zoom, so that one origin keeps a page in place while the zoom changes around an anchor.
// - Numbers are truncated toward zero wherever the window's rules say so (std::trunc or int conversion),
//   so the same inputs always give the same pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

namespace OVXView {

constexpr double MinZoom = 0.2;
constexpr double MaxZoom = 4.0;
constexpr double ZoomStep = 0.2;
// Two shown pages stand 10 mm apart.
constexpr int32_t PageGap = 1000;
// A press of the left button shorter than this is a click (it zooms), a longer one only drags.
constexpr int64_t ClickMilliseconds = 500;
// The origin's steps: scroll-bar lines and pages, wheel notches.
constexpr int32_t LineStep = 200;
constexpr int32_t PageStep = 500;
constexpr int32_t WheelStep = 80;
// The scroll bars' page, in origin units.
constexpr int BarPage = 500;
// PC scan codes of the page keys (bits 16 to 23 of WM_KEYDOWN's lParam); the keypad's keys share them.
constexpr int ScanHome = 71;
constexpr int ScanPageUp = 73;
constexpr int ScanEnd = 79;
constexpr int ScanPageDown = 81;

// The window context's resolution, for the MM_HIMETRIC conversions.
struct TOVXScreen {
    int dpiX = 96;
    int dpiY = 96;
    POINT ToDevice(POINT logical) const;
    POINT ToLogical(POINT device) const;
};

double ClampZoom(double zoom);

// The width of the shown pages side by side, logical units.
int32_t PageAreaWidth(int32_t pageWidth, int shown);
// The page area (shown pages of the page size, at the zoom) in pixels, each side at least 0.
SIZE PageAreaPixels(const TOVXScreen& screen, int32_t pageWidth, int32_t pageHeight, int shown, double zoom);

// The origin after a zoom change from oldZoom to newZoom that keeps the point under (ax, ay) in place.
POINT AnchoredOrigin(POINT origin, double oldZoom, double newZoom, int ax, int ay);
// The origin of a centred zoom: a page area narrower (lower) than the client is centred, a wider one
// starts 20 (70 from the top) pixels in.
POINT CentredOrigin(SIZE areaPixels, SIZE client, double zoom);

// The zoom that fits `shown` pages into the client less its margins (20 left and right, 60 at the top, 30
// at the bottom). Nothing (no zoom) when the page or the client has no size: the view stays as it is.
std::optional<double> FitZoom(const TOVXScreen& screen, SIZE client, int32_t pageWidth, int32_t pageHeight,
                              int shown);

struct TOVXScrollLimits {
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};
// areaPixels: the page area at zoom 1.
TOVXScrollLimits ScrollLimits(SIZE areaPixels, SIZE client, double zoom, bool hasPages);
POINT ClampOrigin(POINT origin, const TOVXScrollLimits& limits);

// One scroll bar's settings; a bar with nothing to scroll is disabled, never hidden.
struct TOVXScrollBar {
    int min = 0, max = 0;
    UINT page = 0;
    int pos = 0;
    bool enabled = false;
};
TOVXScrollBar OriginBar(int32_t min, int32_t max, int32_t origin);
// The vertical bar in fit mode: one position per page.
TOVXScrollBar PageBar(int current, int count);

// A scroll request (SB_* in the low word of WM_HSCROLL/WM_VSCROLL's wParam, thumb in the high word) on
// one direction's origin, whose limit is max.
int32_t ScrolledOrigin(int request, int thumb, int32_t origin, int32_t max);
// The same request on the vertical bar in fit mode: the page to go to.
int ScrolledPage(int request, int thumb, int current, int count);

// The page before or after the current one, when there is one (current -1: none shown yet).
std::optional<int> PreviousPage(int current);
std::optional<int> NextPage(int current, int count);
// The page a key goes to (by its scan code), when it goes anywhere.
std::optional<int> KeyPage(int scanCode, int current, int count);
// In fit mode the wheel turns pages (away from the user: back); otherwise it moves the origin by
// WheelStep whatever the size of the turn.
std::optional<int> WheelPage(int delta, int current, int count);
int32_t WheeledOrigin(int delta, int32_t originY);
// The page GotoPage shows for a request: -1 stays -1 (no page), no pages gives 0, else clamped.
int ShownPage(int requested, int count);

enum class TOVXClickZoom { None, ToOne, ToTwo, Fit };
// What a released left press on the background does, by how long it was held and the zoom.
TOVXClickZoom ClickZoom(int64_t heldMilliseconds, double zoom);
// A drag distance in client pixels as origin units.
int32_t DragOffset(int now, int start, double zoom);

// The logical rectangle of shown page `slot`, the logical origin (the origin converted by DPtoLP) and
// the zoom given: left, top, right, bottom with top above bottom.
RECT PageRect(int slot, POINT logicalOrigin, double zoom, int32_t pageWidth, int32_t pageHeight);
// The page rectangle widened or narrowed symmetrically so that its shape in pixels (device, the
// rectangle's corners converted) is that of the page in logical units, for pixels that are not square.
RECT AspectCorrected(RECT logical, RECT device);

} // namespace OVXView
