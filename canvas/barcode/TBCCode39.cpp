/*
 * Maps each Code 39 character to its bar pattern through its index in Chars, and frames a text
 * with "*" and a mod 43 check character that CharText normally hides.
 */
#include "canvas/barcode/TBCCode39.h"

namespace {

// The characters in value order (0..42), then "*", with their published patterns (5 bars, 4 spaces;
// "1" wide).
constexpr char Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
// Index of "*" in Chars, and so also the number of data characters before it.
constexpr int StartStop = 43;
constexpr const char* Patterns[44] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
    "010100010", "010001010", "000101010", "010010100",
};

} // namespace

TStr TBCCode39::CharPattern(unsigned char c) {
    int i = BCIndexIn(Chars, c);
    return i < 0 ? TStr("") : BCElementLetters(Patterns[i]);
}

// For "CODE39" the values 12, 24, 13, 14, 3 and 9 add up to 75, and 75 mod 43 is 32, the check
// "W".
TStr TBCCode39::AddControlChars(const char* text, int mode, bool* ok) {
    // The values mod 43; "*" (after the 43 data characters) is no data.
    static const TBCCharTable table{Chars, StartStop, '*', '*', [](int sum) { return sum % 43; }};
    return BCAddStartCheckStop(table, text, mode, ok);
}

TStr TBCCode39::CharText(const char* text, int position, int mode) {
    // The character before the closing "*" is the check. At the last position this reads the
    // terminating NUL, so position must lie inside the text.
    if (text[position + 1] == '*' && !(mode & (bcmNoCheck | bcmTextPerChar)))
        return "";
    if (text[position] == '*' && !(mode & bcmTextPerChar))
        return "";
    return TBCAlternateCoder::CharText(text, position, mode);
}
