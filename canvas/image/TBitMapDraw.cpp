// Drawing of every image kind and the error box, through the platform's GDI layer.
#include "canvas/image/TBitMap.h"

#include "canvas/image/DIBSection.h"
#include "canvas/image/TBitMapPNG.h"
#include "canvas/image/TBitMapRaw.h"
#include "canvas/image/TBitMapTIFF.h"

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
    if (errorText_.IsNull())
        errorText_ = defaultText;
    Rectangle(dc, rect.p1.x, rect.p1.y, rect.p2.x, rect.p2.y);
}

int TBitMapTIFF::Draw(HDC dc, const TRect& rect) {
    if (!IsValid()) {
        DrawErrorBox(dc, rect, DefaultErrorText().c_str());
        return -1;
    }
    StretchSection(dc, rect, *section_, section_->Width(), false);
    return 0;
}

int TBitMapJPEG::Draw(HDC dc, const TRect& rect) {
    if (!IsValid()) {
        DrawErrorBox(dc, rect, DefaultErrorText().c_str());
        return -1;
    }
    StretchSection(dc, rect, *section_, pixelWidth_, false);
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
