// TBCSettings: the geometry every barcode coder draws with, and the record TBCCanvas::Prepare receives.
//
// Contract: lengths are hundredths of a millimetre, angles tenths of a degree. The defaults are what
// every coder starts from; DrawBarCode fills the fields from its arguments before encoding. xScale and
// yScale (device units per hundredth of a millimetre) belong to the barcode canvas: its Prepare sets
// them for the rotation, and the coders multiply page lengths by them, truncating toward zero.
#pragma once

#include <cstdint>

struct TBCSettings {
    int32_t rotation = 0;     // applied to every drawn point with RotatePoint
    bool showText = true;     // the human-readable text is drawn
    bool textPerChar = false; // the text is written character by character under the bars
    int32_t narrow = 100;     // narrow module width
    int32_t wide = 200;       // wide module width; Data Matrix modules are squares of this side
    int32_t barHeight = 1000; // the whole symbol, text included
    int32_t fontHeight = 0;   // 0 or less: the text height follows from the bar widths
    int32_t interSpace = -1;  // inter-character gap; negative means the wide width
    double xScale = 1.0;
    double yScale = 1.0;
};
