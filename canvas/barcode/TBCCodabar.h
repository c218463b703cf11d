// TBCCodabar: Codabar (code type 0).
//
// Contract: characters "0"-"9", "-", "$", ":", "/", ".", "+" and the start/stop letters "a"-"d" (lower
// case only). Unless raw, the text becomes "a" + text + check + "b", the check making the sum of all
// values a multiple of 16 (mode 0x01: no check). A start/stop letter inside the data is refused: a
// scanner would end the symbol there.
#pragma once

#include "canvas/barcode/TBCAlternateCoder.h"

class TBCCodabar : public TBCAlternateCoder {
public:
    TStr TypeName() override { return "CODABAR"; }
    TStr CharPattern(unsigned char c) override;
    TStr AddControlChars(const char* text, int mode, bool* ok) override;
    TStr CharText(const char* text, int position, int mode) override;
};
