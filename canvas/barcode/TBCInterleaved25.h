// TBCInterleaved25: Interleaved 2 of 5 (code type 3).
//
// Contract: digits only, coded in pairs (the first of a pair in the bars, the second in the spaces)
// between the start "bsbs" and the stop "Bsb". Unless raw, the text is completed to an even count: a
// leading "0" (or, with mode 0x200, a trailing filler "-", all narrow), and a check digit unless mode
// 0x01. Refused (Encode false, no groups): a character other than a digit in the text, and a raw text
// of odd length or with anything but digits and one filler as its last character.
#pragma once

#include "canvas/barcode/TBCBarSet.h"

class TBCInterleaved25 : public TBCBarSet {
public:
    TStr TypeName() override { return "INTERLEAVED 2/5"; }
    bool Encode(const char* text, bool raw, int mode) override;

    // The text with its leading "0", check digit and filler as mode asks.
    static TStr Complete(const char* text, int mode);
};
