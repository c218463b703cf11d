// TBCCode128: Code 128 (code type 2), with the automatic choice of the sets A, B and C.
//
// Contract: the encoded text holds one byte per symbol value: value v below 95 is the byte v + 32, values
// 95 to 106 are the bytes 1 to 12 (so it never holds a NUL). Input bytes: printable characters stand for
// themselves, 0x01-0x1F are the control characters, 0x80 stands for NUL and 0x81-0x84 for FNC1-FNC4.
// Unless raw, AddControlChars picks the start code and the CODE and SHIFT switches (set C for runs of
// at least four digits), adds the check value (mode 0x01: none) and STOP; a byte that has no value in the
// set it falls to (0x7F, 0x85 and above) is refused. Every module is drawn narrow: a width w becomes w
// narrow letters, and there are no inter-character gaps. The human-readable text shows data, digit pairs
// and bracketed control names; start, stop, shift and set changes only with mode 0x02.
#pragma once

#include "canvas/barcode/TBCAlternateCoder.h"

class TBCCode128 : public TBCAlternateCoder {
public:
    // Symbol values with a meaning of their own.
    enum : int {
        FNC3 = 96,
        FNC2 = 97,
        SHIFT = 98,
        CODE_C = 99,
        CODE_B = 100, // FNC4 in set B
        CODE_A = 101, // FNC4 in set A
        FNC1 = 102,
        START_A = 103,
        START_B = 104,
        START_C = 105,
        STOP = 106,
    };

    TStr TypeName() override { return "CODE128"; }
    bool HasInterCharGap() override { return false; }
    void Clear() override;
    TStr CharPattern(unsigned char code) override;
    TStr AddControlChars(const char* text, int mode, bool* ok) override;
    TStr CharText(const char* text, int position, int mode) override;

    // The byte of the encoded text that stands for a symbol value (0..106), and back (-1 for no code).
    static char CodeByte(int value);
    static int CodeValue(unsigned char code);
    // The bar and space widths of a value, six digits ("2331112" for STOP).
    static const char* Widths(int value);

    // One letter "A", "B" or "C" per code of the encoded text: the set it is read in; empty before the
    // first CharText of an encoding and for a text without start code or STOP.
    const TStr& SetLetters() const { return setLetters_; }

private:
    void ComputeSetLetters(const char* text);

    TStr setLetters_;
    bool lettersDone_ = false;
};
