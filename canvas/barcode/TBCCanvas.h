// TBCCanvas: the drawing primitives a device offers the barcode coders.
//
// Contract: every coordinate and size is in device units, already scaled and rotated by the coder
// (TBCBarBase). A coder calls Prepare first, once per Draw, so that the canvas can set the settings'
// xScale and yScale for their rotation; then SetFont (at most once per Draw, and only before any text
// operation), FillQuad for every bar and space, and WriteCenteredChar or TextOut for the text. A device
// makes its barcode canvas for one WriteBarCode call (usually on the stack) and deletes it through its
// own type or through this interface.
//
// Characters are the report's 8-bit Windows-1252 bytes: WriteCenteredChar gets one as 0..255, TextOut a
// NUL-terminated string of them.
#pragma once

#include <cstdint>

struct TBCSettings;

// One corner of a quadrilateral, in device units.
struct TBCPoint {
    int32_t x = 0;
    int32_t y = 0;
};

inline bool operator==(const TBCPoint& a, const TBCPoint& b) {
    return a.x == b.x && a.y == b.y;
}

class TBCCanvas {
public:
    virtual ~TBCCanvas() = default;

    // Sets settings->xScale and settings->yScale for settings->rotation; may keep the rotation.
    virtual void Prepare(TBCSettings* settings) = 0;
    // Selects the text font for the text operations that follow: size is the wanted text height when
    // isExplicit, else the widest character's wanted width. Returns the text height in device units.
    virtual int SetFont(int size, int rotation, bool isExplicit) = 0;
    // Fills the quadrilateral black when filled (the corners in drawing order); nothing otherwise.
    virtual void FillQuad(const TBCPoint points[4], bool filled) = 0;
    // One character centred in a cell of cellWidth that starts at (x, y) and lies along the text rotation.
    virtual void WriteCenteredChar(int x, int y, int cellWidth, int character) = 0;
    // The text with its top-left corner at (x, y).
    virtual void TextOut(int x, int y, const char* text) = 0;
};
