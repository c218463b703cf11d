// The symbols the decoding tests draw, and how their image is decoded.
//
// Contract: header-only. DecodeSymbol runs dmtxread on the image for Data Matrix and zbarimg for the
// linear codes (any length accepted) and gives what the decoder printed, its trailing newline removed,
// or "decoder failed: " and its output; a NUL it prints reads "<NUL>". zbarimg prints the symbology before
// the data, keeps the Codabar start and stop (in upper case) and the Code 39 and Interleaved 2 of 5 check
// characters, and drops the Code 128 check.
#pragma once

#include "canvas/barcode/DrawBarCode.h"
#include "tests/support/ToolRun.h"

#include <string>

struct TDecodeCase {
    int type;            // code type
    const char* text;    // the text encoded
    int options;         // DrawBarCode option bits
    const char* decoded; // what the decoder reads
};

inline const TDecodeCase kDecodeCases[] = {
    {bctCodabar, "123", 0, "Codabar:A1239B"},
    {bctCodabar, "40-$:/.+", 0, "Codabar:A40-$:/.+0B"},
    {bctCode39, "AB", 0, "CODE-39:ABL"},
    {bctCode39, "ORVEX 2.0/%+$", 0x02, "CODE-39:ORVEX 2.0/%+$"},
    {bctCode39, "AB", 0x08, "CODE-39:ABL"}, // text per character, start and stop shown
    {bctCode128, "1234", 0, "CODE-128:1234"},
    {bctCode128, "123", 0, "CODE-128:123"},
    {bctCode128, "ab", 0, "CODE-128:ab"},
    {bctCode128, "Order 4711-2026", 0, "CODE-128:Order 4711-2026"},
    {bctCode128, "Order 42", 0x08, "CODE-128:Order 42"},
    {bctCode128, "A\tC", 0, "CODE-128:A\tC"},
    {bctCode128, "A\200B", 0, "CODE-128:A<NUL>B"},           // 0x80 (octal 200) stands for NUL
    {bctCode128, "\ra\rB", 0, "CODE-128:\ra\rB"},            // start A, a shifted to B, CR, B in set A
    {bctCode128, "x\200y12345", 0, "CODE-128:x<NUL>y12345"}, // B, CODE A, CODE B, CODE C, CODE B
    {bctInterleaved25, "123", 0, "I2/5:1236"},
    {bctInterleaved25, "12", 0, "I2/5:0123"},
    {bctInterleaved25, "987654", 0x02, "I2/5:987654"},
    {bctDataMatrix, "123456", 0, "123456"},
    {bctDataMatrix, "Orvex Data Matrix 2026", 0, "Orvex Data Matrix 2026"},
};

inline std::string DecodeSymbol(int type, const std::string& image) {
    std::string command =
        type == bctDataMatrix
            ? "dmtxread -N1 " + ShellQuote(image)
            : "zbarimg -q --nodbus -Si25.min-length=1 -Scodabar.min-length=1 " + ShellQuote(image);
    TToolResult r = RunTool(command + " 2>&1");
    if (r.status != 0)
        return "decoder failed: " + r.output;
    if (!r.output.empty() && r.output.back() == '\n')
        r.output.pop_back();
    std::string shown;
    for (char ch : r.output)
        shown += ch == '\0' ? std::string("<NUL>") : std::string(1, ch);
    return shown;
}
