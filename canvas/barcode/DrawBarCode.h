// DrawBarCode: a barcode drawn by an output device, the one road from WriteBarCode to the coders.
//
// Contract: a device's InternalWriteBarCode makes its barcode canvas (TBCCanvas) and calls DrawBarCode
// with itself, that canvas and the WriteBarCode arguments, the position in page coordinates. DrawBarCode
// makes the coder for codeType, fills its settings, encodes, measures, lets the coder draw on bc only
// while the device has output enabled and its pen down, and returns the used rectangle in page
// coordinates. An unknown code type or a text a linear symbology cannot code draws no symbol: the
// device writes "Invalid type N" or "Invalid text for type N" as one line at the position instead
// (through its InternalWriteText, which decides itself whether to draw) and that text's rectangle is the
// result. A Data Matrix text libdmtx cannot encode is an empty symbol: nothing drawn, size 0 x 0.
// Nothing here throws for bad input; device exceptions pass through. The barcode canvas is the caller's.
//
// Options: 0x01 the text is raw (holds its start, stop and check characters), 0x02 no check character,
// 0x04 no human-readable text, 0x08 the text character by character under the bars (start, stop and
// check shown), 0x10 Interleaved 2 of 5 completes an odd count with a trailing filler.
#pragma once

#include "canvas/barcode/TBCBarBase.h"
#include "core/TRect.h"

#include <memory>

class TCanvasActive;
class TBCCanvas;

// The code types of WriteBarCode.
enum TBCCodeType : int {
    bctCodabar = 0,
    bctCode39 = 1,
    bctCode128 = 2,
    bctInterleaved25 = 3,
    bctDataMatrix = 4,
};

// A new coder with default settings for codeType, or null for an unknown type.
std::unique_ptr<TBCBarBase> MakeBarCoder(int codeType);

// What DrawBarCode passes to a coder: the settings from the arguments, and the Encode raw flag and mode.
void BarCodeSettingsFromOptions(TBCBarBase& coder, int options, int moduleWidth, double ratio, int barHeight,
                                int interSpace, int rotation, int fontHeight);
int BarCodeModeFromOptions(int options);

TRect DrawBarCode(TCanvasActive& canvas, TBCCanvas* bc, const TVector& position, int codeType,
                  const char* text, int options, int moduleWidth, double ratio, int barHeight, int interSpace,
                  int rotation, int fontHeight);
