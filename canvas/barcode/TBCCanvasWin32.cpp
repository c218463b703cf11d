#include "canvas/barcode/TBCCanvasWin32.h"

#include "canvas/barcode/TBCBarBase.h"
#include "canvas/barcode/TBCSettings.h"
#include "core/RotatePoint.h"
#include "core/SaturatingInt.h"

#include <algorithm>
#include <cstring>

namespace {

// Sets a mapping mode for the scope of one operation.
class ScopedMapMode {
public:
    ScopedMapMode(HDC dc, int mode) : dc_(dc), previous_(SetMapMode(dc, mode)) {}
    ~ScopedMapMode() {
        if (previous_)
            SetMapMode(dc_, previous_);
    }
    ScopedMapMode(const ScopedMapMode&) = delete;
    ScopedMapMode& operator=(const ScopedMapMode&) = delete;

private:
    HDC dc_;
    int previous_;
};

// The coders turn their points with RotatePoint in page coordinates (y down), clockwise as seen on the
// device, while an escapement turns text counter-clockwise: the font takes the opposite angle so that
// the text runs along the bars instead of away from the symbol.
HFONT MakeFont(LONG height, int rotation) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    LONG escapement = static_cast<LONG>((3600 - static_cast<int64_t>(rotation) % 3600) % 3600);
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    std::strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirectA(&lf);
}

} // namespace

TBCCanvasWin32::TBCCanvasWin32(HDC dc) : dc_(dc) {}

TBCCanvasWin32::~TBCCanvasWin32() {
    DropFont();
}

void TBCCanvasWin32::DropFont() {
    if (!font_)
        return;
    if (previousFont_)
        SelectObject(dc_, previousFont_);
    DeleteObject(font_);
    font_ = nullptr;
    previousFont_ = nullptr;
}

int TBCCanvasWin32::DeviceY(int64_t y) const {
    return SaturateToInt(drawMode_ == MM_HIMETRIC ? -y : y);
}

void TBCCanvasWin32::Prepare(TBCSettings* settings) {
    ScopedMapMode mode(dc_, MM_HIMETRIC);
    // 10 mm in device units, both ways.
    POINT p{1000, -1000};
    bool converted = LPtoDP(dc_, &p, 1) && p.x > 0 && p.y > 0;
    double px = p.x / 1000.0;
    double py = p.y / 1000.0;
    // A context that cannot convert (or a mapping that flips an axis) gets no pixel scales: the symbol
    // is drawn in hundredths of a millimetre like any other angle.
    switch (converted ? settings->rotation : -1) {
    case 0:
    case 1800:
        settings->xScale = px;
        settings->yScale = py;
        drawMode_ = MM_TEXT;
        break;
    case 900:
    case 2700:
        settings->xScale = py;
        settings->yScale = px;
        drawMode_ = MM_TEXT;
        break;
    default:
        settings->xScale = 1.0;
        settings->yScale = 1.0;
        drawMode_ = MM_HIMETRIC;
        break;
    }
}

int TBCCanvasWin32::SetFont(int size, int rotation, bool isExplicit) {
    ScopedMapMode mode(dc_, drawMode_);
    DropFont();
    textRotation_ = rotation;
    if (size <= 0)
        return 0;

    // Measure "Arial" at a known size, then make it again so that its widest character is size wide.
    HFONT probe = MakeFont(isExplicit ? -size : -5000, rotation);
    if (!probe)
        return 0;
    HGDIOBJ before = SelectObject(dc_, probe);
    TEXTMETRICA tm;
    std::memset(&tm, 0, sizeof tm);
    INT widths[96] = {};
    bool measured = GetTextMetricsA(dc_, &tm) && GetCharWidth32A(dc_, 32, 127, widths);
    SelectObject(dc_, before);
    DeleteObject(probe);
    int widest = measured ? *std::max_element(widths, widths + 96) : 0;
    // A font that measures nothing gives no text rather than a division by zero.
    if (widest <= 0 || tm.tmHeight <= 0)
        return 0;
    int64_t height = static_cast<int64_t>(tm.tmHeight) * size / widest;
    if (height <= 0 || height > INT32_MAX)
        return 0;

    font_ = MakeFont(static_cast<LONG>(height), rotation);
    if (!font_)
        return 0;
    previousFont_ = SelectObject(dc_, font_);
    return static_cast<int>(height);
}

void TBCCanvasWin32::FillQuad(const TBCPoint points[4], bool filled) {
    if (!filled)
        return;
    ScopedMapMode mode(dc_, drawMode_);
    HPEN pen = CreatePen(PS_NULL, 0, 0);
    HGDIOBJ oldPen = SelectObject(dc_, pen);
    HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(BLACK_BRUSH));
    POINT quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = POINT{points[i].x, DeviceY(points[i].y)};
    Polygon(dc_, quad, 4);
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    DeleteObject(pen);
}

void TBCCanvasWin32::WriteCenteredChar(int x, int y, int cellWidth, int character) {
    if (!font_)
        return;
    ScopedMapMode mode(dc_, drawMode_);
    SelectObject(dc_, font_);
    INT w = 0;
    GetCharWidth32A(dc_, static_cast<UINT>(character), static_cast<UINT>(character), &w);
    int32_t dx = 0;
    int32_t dy = 0;
    RotatePoint(-(w - cellWidth) / 2, 0, textRotation_, &dx, &dy);
    char text[1] = {static_cast<char>(character)};
    TextOutA(dc_, SaturateToInt(int64_t{x} + dx), DeviceY(int64_t{y} + dy), text, 1);
}

void TBCCanvasWin32::TextOut(int x, int y, const char* text) {
    if (!font_)
        return;
    ScopedMapMode mode(dc_, drawMode_);
    SelectObject(dc_, font_);
    TextOutA(dc_, x, DeviceY(y), text, static_cast<int>(std::strlen(text)));
}
