// TDTCanvasWin32: the VovoDezi output canvas of the GDI device, drawing laid-out characters on a device
// context.
//
// Contract:
// - Made on the stack for one RTF text on a context the caller keeps (not owned). SelectFont selects the
//   format's GDI font (a TDTFormatWin32; other formats are ignored), keeping the font that was there
//   before the first selection; WriteChar sets TA_LEFT once (keeping the old alignment), draws one
//   character with a transparent background, codes below 256 as a Windows-1252 byte, others as UTF-16.
// - x becomes x - x offset; y becomes y offset - y in MM_HIMETRIC (its y grows upwards), y - y offset
//   otherwise; both are then multiplied by the scale and truncated.
// - The destructor selects the kept font back and restores the kept alignment.
#pragma once

#include "canvas/text/TDTCanvas.h"
#include "platform/WinGdi.h"

class TDTCanvasWin32 : public TDTCanvas {
public:
    TDTCanvasWin32(HDC dc, int offsetX, int offsetY, float scale);
    ~TDTCanvasWin32() override;
    TDTCanvasWin32(const TDTCanvasWin32&) = delete;
    TDTCanvasWin32& operator=(const TDTCanvasWin32&) = delete;

    void SelectFont(TDTFormat* format, TDTLine* line) override;
    void WriteChar(int x, int y, uint16_t c, TDTLine* line) override;
    void EndRun(TDTLine*) override {}

private:
    HDC dc_;
    HGDIOBJ oldFont_ = nullptr;
    int oldAlign_ = -1;
    int mapMode_ = 0;
    int offsetX_;
    int offsetY_;
    float scale_;
};
