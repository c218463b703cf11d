#include "canvas/barcode/TBCCodabar.h"

#include <cstring>

namespace {

// The characters in value order (0..19), with their published patterns (4 bars, 3 spaces; "1" wide).
constexpr char Chars[] = "0123456789-$:/.+abcd";
constexpr const char* Patterns[20] = {
    "0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001",
    "0100100", "0110000", "1001000", "0001100", "0011000", "1000101", "1010001",
    "1010100", "0010101", "0011010", "0101001", "0001011", "0001110",
};

bool IsStartStop(unsigned char c) {
    return c >= 'a' && c <= 'd';
}

} // namespace

TStr TBCCodabar::CharPattern(unsigned char c) {
    int v = BCIndexIn(Chars, c);
    return v < 0 ? TStr("") : BCElementLetters(Patterns[v]);
}

TStr TBCCodabar::AddControlChars(const char* text, int mode, bool* ok) {
    // The check makes the sum of all values, the start "a" (16) and stop "b" (17) included, a multiple
    // of 16; the letters a to d (16 to 19) are no data.
    static const TBCCharTable table{Chars, 16, 'a', 'b',
                                    [](int sum) { return (16 - (sum + 16 + 17) % 16) % 16; }};
    return BCAddStartCheckStop(table, text, mode, ok);
}

TStr TBCCodabar::CharText(const char* text, int position, int mode) {
    int n = static_cast<int>(std::strlen(text));
    if (position == n - 2 && !(mode & (bcmNoCheck | bcmTextPerChar)))
        return "";
    if (IsStartStop(static_cast<unsigned char>(text[position])) && !(mode & bcmTextPerChar))
        return "";
    return TBCAlternateCoder::CharText(text, position, mode);
}
