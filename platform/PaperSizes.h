// PaperSizes: the portrait sizes of the Windows paper codes (DMPAPER_...) that printers report, in
// tenths of a millimetre, as DEVMODE stores them.
//
// Contract: FindPaperSize answers null for a code without a known size (custom papers, envelopes and
// forms nobody here names); FindPaperCode the code of a size within 1 mm (either orientation), else 0.
#pragma once

#include <cstdint>

struct TPaperSize {
    int16_t code;
    int32_t width;  // tenths of a millimetre, portrait
    int32_t length; // tenths of a millimetre, portrait
};

const TPaperSize* FindPaperSize(int16_t code);
int16_t FindPaperCode(int32_t width, int32_t length);
