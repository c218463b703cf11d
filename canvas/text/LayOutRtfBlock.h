// LayOutRtfBlock: an RTF text placed line by line into a rectangle, as the devices' WriteRTF does it.
//
// Contract: lines are laid out from startCharId at the rectangle's left edge (undefined coordinates read
// as -12345) within its width, one below the other with their line gaps; the first line whose height
// does not fit in the rectangle's height stops the block undrawn and *lastCharId becomes its first cell
// (-1 when the whole text fitted). Each line that fits is drawn through canvas when one is given (null:
// measuring only). The result is (left, top, left + widest line, top + occupied height); a corner given
// undefined stays undefined.
#pragma once

#include "core/TRect.h"

class TDTCanvas;
class TDTText;

TRect LayOutRtfBlock(const TDTText& text, const TRect& rect, int startCharId, TDTCanvas* canvas,
                     int* lastCharId);
