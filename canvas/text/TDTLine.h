// TDTLine: the result of one TDTText::LineLayout call, and TDTLayoutOptions, what the call is asked.
//
// Contract:
// - The caller owns the line; LineLayout resets it before filling it and hands it to the TDTCanvas it
//   draws on, so the canvas knows the line's origin and rotation.
// - next is the first cell of the following line, -1 when the text is finished; callers lay lines out
//   one after another from it. width, height and gap are what the line occupies; x, y its origin (the
//   top-left corner before rotation); offset where the first character starts relative to x.
// - Rotate and RotateVector turn by the line's angle (sin, cos), truncating toward zero and saturating
//   at the int range.
#pragma once

#include <ostream>

struct TDTLine {
    int next = -1;
    int width = 0;  // for a line whose alignment is not left, the whole available width
    int height = 0; // largest ascent + largest descent of the cells examined
    int gap = 0;    // the line gap to leave before the next line
    int x = 0;
    int y = 0;
    int offset = 0;   // centring and right alignment
    double sin = 0.0; // of the rotation
    double cos = 1.0;
    int overflow = 0; // the width reached past the available width (keepWords, left alignment), else 0

    void Reset();
    // (px, py) turned about the line's origin.
    void Rotate(int px, int py, int* outX, int* outY) const;
    // (dx, dy) turned about (0, 0).
    void RotateVector(int dx, int dy, int* outX, int* outY) const;
};

struct TDTLayoutOptions {
    int rotation = 0;              // tenths of a degree; 0 for none
    bool keepWords = false;        // a non-blank that overflows with no break point stays on the line
    std::ostream* trace = nullptr; // the "CALC"/"PRNT" trace, or null
};
