/*
 * Draws laid-out characters one by one on a borrowed device context. The font and alignment it
 * replaces are remembered at the first change and put back by the destructor, so the context must
 * outlive this object.
 */
#include "canvas/gdi/TDTCanvasWin32.h"

#include "canvas/text/TDTFormatWin32.h"

TDTCanvasWin32::TDTCanvasWin32(HDC dc, int offsetX, int offsetY, float scale)
    : dc_(dc), offsetX_(offsetX), offsetY_(offsetY), scale_(scale) {}

TDTCanvasWin32::~TDTCanvasWin32() {
    if (oldFont_)
        SelectObject(dc_, oldFont_);
    if (oldAlign_ != -1)
        SetTextAlign(dc_, UINT(oldAlign_));
}

void TDTCanvasWin32::SelectFont(TDTFormat* format, TDTLine*) {
    auto* win32 = dynamic_cast<TDTFormatWin32*>(format);
    if (!win32 || !win32->Font())
        return;
    HGDIOBJ previous = SelectObject(dc_, win32->Font());
    // Later selections replace this canvas's own fonts, so only the first one is kept for
    // restoring.
    if (!oldFont_)
        oldFont_ = previous;
}

void TDTCanvasWin32::WriteChar(int x, int y, uint16_t c, TDTLine*) {
    // The map mode is read once, so it must be set before the first character.
    if (mapMode_ == 0)
        mapMode_ = GetMapMode(dc_);
    if (oldAlign_ == -1)
        oldAlign_ = int(SetTextAlign(dc_, TA_LEFT));
    const double dy = mapMode_ == MM_HIMETRIC ? double(offsetY_) - y : double(y) - offsetY_;
    const int px = int((double(x) - offsetX_) * scale_);
    const int py = int(dy * scale_);
    const int oldMode = SetBkMode(dc_, TRANSPARENT);
    if (c < 256) {
        const char byte = char(c);
        TextOutA(dc_, px, py, &byte, 1);
    } else {
        const WCHAR unit = WCHAR(c);
        TextOutW(dc_, px, py, &unit, 1);
    }
    if (oldMode)
        SetBkMode(dc_, oldMode);
}
