// TBCCode39: Code 39 (code type 1).
//
// Contract: characters "0"-"9", "A"-"Z", "-", ".", " ", "$", "/", "+", "%" and the start/stop "*" (no
// lower case). Unless raw, the text becomes "*" + text + check + "*", the check being the sum of the
// values mod 43 (mode 0x01: no check). A "*" inside the data is refused: a scanner would end the symbol
// there.
#pragma once

#include "canvas/barcode/TBCAlternateCoder.h"

class TBCCode39 : public TBCAlternateCoder {
public:
    TStr TypeName() override { return "CODE39"; }
    TStr CharPattern(unsigned char c) override;
    TStr AddControlChars(const char* text, int mode, bool* ok) override;
    TStr CharText(const char* text, int position, int mode) override;
};
