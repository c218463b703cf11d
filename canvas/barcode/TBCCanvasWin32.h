// TBCCanvasWin32: the barcode canvas of the GDI device, drawing on a device context.
//
// Contract: made by the device (usually on the stack) for one barcode on a device context it keeps;
// the context is not owned and must outlive the canvas. Prepare reads the context's resolution under
// MM_HIMETRIC: symbols at right angles (0, 900, 1800, 2700) are then drawn under MM_TEXT in whole device
// pixels, every other rotation under MM_HIMETRIC with scales 1. Every operation sets the context to its
// drawing mode and sets the previous mode back before it returns; objects it selects are selected out
// again, except the text font, which the canvas owns and deletes (after selecting the context's previous
// font back) when it makes another or when it goes. Text is Windows-1252 through the ...A functions; its
// font turns by the opposite of the symbol's rotation (escapements count counter-clockwise, the coders'
// RotatePoint clockwise on the device), so that text runs along the bars at every angle.
#pragma once

#include "canvas/barcode/TBCCanvas.h"
#include "platform/WinGdi.h"

#include <cstdint>

class TBCCanvasWin32 : public TBCCanvas {
public:
    explicit TBCCanvasWin32(HDC dc);
    ~TBCCanvasWin32() override;
    TBCCanvasWin32(const TBCCanvasWin32&) = delete;
    TBCCanvasWin32& operator=(const TBCCanvasWin32&) = delete;

    void Prepare(TBCSettings* settings) override;
    // "Arial" sized so that the widest character 32..127 is size wide (or, explicit, from a text height
    // of size); returns the font's cell height, or 0 (no font) when no usable font results.
    int SetFont(int size, int rotation, bool isExplicit) override;
    void FillQuad(const TBCPoint points[4], bool filled) override;
    void WriteCenteredChar(int x, int y, int cellWidth, int character) override;
    void TextOut(int x, int y, const char* text) override;

    // The mapping mode the drawing operations use, as Prepare chose it.
    int DrawingMode() const { return drawMode_; }

private:
    void DropFont();
    // The y of a device point in the drawing mode (MM_HIMETRIC counts y upwards).
    int DeviceY(int64_t y) const;

    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ previousFont_ = nullptr; // what the context had selected before our first font
    int textRotation_ = 0;
    int drawMode_ = MM_HIMETRIC;
};
