// TBCBarBase: the base of every barcode coder (linear bar sets and Data Matrix).
//
// Contract: a coder is made for one symbol, given its settings, then Encode, then GetSize and Draw as
// often as needed. Coordinates given to a coder are page coordinates (hundredths of a millimetre, y
// down); the coder scales them by the canvas's xScale and yScale, rotates them about the origin by the
// settings' rotation and moves the result so that the rotated symbol's bounding box starts at the given
// position. Encode reports false when the text could not be coded; the caller decides what to draw then
// (DrawBarCode draws an error text in place of the symbol). All arithmetic saturates to 32 bits: the
// lengths come from report code.
#pragma once

#include "canvas/barcode/TBCCanvas.h"
#include "canvas/barcode/TBCSettings.h"
#include "core/SaturatingInt.h"

#include <cstdint>
#include <iosfwd>

// Mode bits of Encode, shared by the linear coders (Data Matrix ignores them).
enum TBCMode : int {
    bcmNoCheck = 0x01,      // no check character; the last data character stays visible
    bcmTextPerChar = 0x02,  // start, stop and check characters are shown in the text too
    bcmTrailFiller = 0x200, // Interleaved 2 of 5: an odd count gets a trailing filler, not a leading "0"
};

class TBCBarBase {
public:
    TBCBarBase() = default;
    virtual ~TBCBarBase() = default;
    TBCBarBase(const TBCBarBase&) = delete;
    TBCBarBase& operator=(const TBCBarBase&) = delete;

    // The bounding box of the rotated symbol, in hundredths of a millimetre.
    virtual void GetSize(int* width, int* height) = 0;
    // Draws the symbol with its rotated bounding box starting at (x, y), page coordinates.
    virtual void Draw(TBCCanvas* canvas, int x, int y) = 0;
    // Builds the symbol from text; false when the text cannot be coded (the symbol is then empty).
    virtual bool Encode(const char* text, bool raw, int mode) = 0;
    // A one-line description of the encoded symbol, for traces and tests.
    virtual void Dump(std::ostream& out) = 0;

    TBCSettings settings;

protected:
    // Rotation about the origin by the settings' rotation, then the drawing offset.
    TBCPoint Place(int64_t x, int64_t y) const;
    // Sets the drawing offset so that the rectangle (x, y)-(x + w, y + h), rotated, has its bounding box
    // starting at (targetX, targetY).
    void SetOffsetFor(int64_t x, int64_t y, int64_t w, int64_t h, int64_t targetX, int64_t targetY);
    // The bounding box of (0, 0)-(w, h) turned by the settings' rotation.
    void RotatedSize(int64_t w, int64_t h, int* width, int* height) const;
    // The rectangle (x, y, w, h) placed and handed to FillQuad with the filled flag.
    void DrawBar(TBCCanvas* canvas, int64_t x, int64_t y, int64_t w, int64_t h, bool filled) const;

private:
    int64_t offsetX_ = 0;
    int64_t offsetY_ = 0;
};
