/*
 * Converts between dialog text and whole hundredths in integer arithmetic, so no binary fraction
 * can shift a digit. Parsing is one pass through the states of Step, which only move forward.
 */
#include "app/ui/Hundredths.h"

#include <cstring>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

enum class Step { Leading, Integer, Decimals, Rounding, ExtraDigits, Trailing };

} // namespace

// For "12.345", v goes 12, 123, 1234 while scale drops from 100 to 1; the 5 then rounds v up to
// 1235. "12.5" stops at v 125 with scale 10, giving 1250.
int32_t ParseHundredths(const char* text, int length) {
    if (!text)
        return 0;
    size_t n = length < 0 ? std::strlen(text) : size_t(length);
    // The value is kept times its scale at every step: the scaled value only grows, so a text is
    // refused as soon as it passes INT32_MAX, before anything can wrap.
    uint64_t v = 0;
    uint64_t scale = 100;
    int decimals = 0;
    Step step = Step::Leading;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (step == Step::Leading) {
            if (IsBlank(c))
                continue;
            step = Step::Integer;
        }
        if (step == Step::Trailing) {
            if (!IsBlank(c))
                return -1;
            continue;
        }
        if (IsDigit(c)) {
            int digit = c - '0';
            switch (step) {
            case Step::Integer:
                v = v * 10 + uint64_t(digit);
                break;
            case Step::Decimals:
                v = v * 10 + uint64_t(digit);
                scale /= 10;
                if (++decimals == 2)
                    step = Step::Rounding;
                break;
            case Step::Rounding:
                if (digit >= 5)
                    v += 1;
                step = Step::ExtraDigits;
                break;
            default: // extra digits are skipped
                break;
            }
            // Checked after each digit, so v is at most INT32_MAX when the next one multiplies it,
            // far from overflowing 64 bits.
            if (v * scale > uint64_t(INT32_MAX))
                return -1;
            continue;
        }
        // A separator needs no digit before it: ".5" gives 50.
        if (step == Step::Integer && (c == '.' || c == ','))
            step = Step::Decimals;
        else if (IsBlank(c))
            step = Step::Trailing;
        else
            return -1;
    }
    return int32_t(v * scale);
}

TStr FormatHundredths(uint32_t value) {
    TStr text;
    TStrStream out(&text);
    out << value / 100;
    uint32_t hundredths = value % 100;
    if (hundredths != 0) {
        // The tens digit is written even when it is 0, or 1205 would read as "12.5".
        out << '.' << hundredths / 10;
        if (hundredths % 10 != 0)
            out << hundredths % 10;
    }
    return text;
}
