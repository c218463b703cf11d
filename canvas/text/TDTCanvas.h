// TDTCanvas: the drawing side of the VovoDezi line layout, which each device implements (the GDI device
// with TDTCanvasWin32, the PDF device with TDTCanvasPDF, tests with a recorder).
//
// Contract: TDTText::LineLayout calls SelectFont before the first character of a run in a format, then
// WriteChar per drawn character, then EndRun once per line. Coordinates are already rotated and in the
// caller's units; (x, y) is the top-left corner of the character's cell. The format and line stay owned
// by the caller and are valid only during the call.
#pragma once

#include <cstdint>

class TDTFormat;
struct TDTLine;

class TDTCanvas {
public:
    virtual ~TDTCanvas() = default;
    virtual void SelectFont(TDTFormat* format, TDTLine* line) = 0;
    virtual void WriteChar(int x, int y, uint16_t c, TDTLine* line) = 0;
    virtual void EndRun(TDTLine* line) {}
};
