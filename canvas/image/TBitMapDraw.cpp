// Drawing of every image kind and the error box, through the platform's GDI layer.
#include "canvas/image/TBitMap.h"

#include <cstdio>

#include "canvas/image/DIBSection.h"
#include "canvas/image/TBitMapPNG.h"
#include "canvas/image/TBitMapRaw.h"
#include "canvas/image/TBitMapTIFF.h"
#include "platform/Himetric.h"

namespace {

// Stretches the first sourceWidth columns of section onto rect through a memory context of its own. With
// colourOnColour the stretch mode is COLORONCOLOR for the blit and restored after; otherwise dc's own
// mode applies.
void StretchSection(HDC dc, const TRect& rect, const DIBSection& section, int sourceWidth,
                    bool colourOnColour) {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    HGDIOBJ previous = SelectObject(memory, section.Bitmap());
    if (previous) {
        const int mode = colourOnColour ? SetStretchBltMode(dc, COLORONCOLOR) : 0;
        StretchBlt(dc, rect.p1.x, rect.p1.y, rect.p2.x - rect.p1.x, rect.p2.y - rect.p1.y, memory, 0, 0,
                   sourceWidth, section.Height(), SRCCOPY);
        if (mode)
            SetStretchBltMode(dc, mode);
        SelectObject(memory, previous);
    }
    DeleteDC(memory);
}

} // namespace

void TBitMap::DrawErrorBox(HDC dc, const TRect& rect, const char* defaultText) {
    // A 3 mm font: on a pixel context, 3 mm in pixels, scaled in floating point so that a low resolution
    // does not round the scale to nothing; elsewhere the logical units are taken as hundredths of a mm.
    double scale = 1;
    if (GetMapMode(dc) == MM_TEXT) {
        const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
        if (dpi > 0)
            scale = dpi / double(HimetricPerInch);
    }
    if (errorText_.IsNull())
        errorText_ = defaultText;
    LOGFONTA logFont = {};
    logFont.lfHeight = LONG(scale * 300);
    std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", "Arial");
    HFONT font = CreateFontIndirectA(&logFont);
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    Rectangle(dc, rect.p1.x, rect.p1.y, rect.p2.x, rect.p2.y);
    RECT box = {rect.p1.x, rect.p1.y, rect.p2.x, rect.p2.y};
    DrawTextA(dc, errorText_.c_str(), -1, &box, DT_WORDBREAK | DT_NOCLIP);
    if (previous)
        SelectObject(dc, previous);
    if (font)
        DeleteObject(font);
}

int TBitMapSection::Draw(HDC dc, const TRect& rect) {
    if (!IsValid()) {
        DrawErrorBox(dc, rect, DefaultErrorText().c_str());
        return -1;
    }
    StretchSection(dc, rect, *section_, DrawWidth(), false);
    return 0;
}

int TBitMapRaw::Draw(HDC dc, const TRect& rect) {
    if (!IsValid()) {
        DrawErrorBox(dc, rect, DefaultErrorText().c_str());
        return -1;
    }
    StretchSection(dc, rect, *section_, width_, true);
    return 0;
}

int TBitMapPNG::Draw(HDC dc, const TRect& rect) {
    if (!IsValid()) {
        DrawErrorBox(dc, rect, DefaultErrorText().c_str());
        return -1;
    }
    // The display bitmap is made for this draw only: the decoded rows stay the one copy kept.
    DIBSection display;
    if (!display.Create(dc, image_.width, image_.height, 24, 0)) {
        DrawErrorBox(dc, rect, "PNG IMAGE ERROR (3)");
        return 0;
    }
    CopyPixelsTo(&display);
    StretchSection(dc, rect, display, image_.width, false);
    return 0;
}
