/*
 * Turns a digit string into a start group, one group per pair of characters and a stop group.
 * Plain text is checked and completed first, while raw text must already have an even length, so
 * the pairing loop leaves no character over.
 */
#include "canvas/barcode/TBCInterleaved25.h"

#include <cstring>
#include <string>

namespace {

// The published digit patterns ("1" wide), then the all-narrow filler.
constexpr const char* DigitPatterns[10] = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010",
};
constexpr const char* FillerPattern = "00000";
constexpr char Filler = '-';

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* PatternOf(char c) {
    return IsDigit(c) ? DigitPatterns[c - '0'] : FillerPattern;
}

bool AllDigits(const char* text) {
    for (const char* p = text; *p; ++p)
        if (!IsDigit(*p))
            return false;
    return true;
}

} // namespace

TStr TBCInterleaved25::Complete(const char* text, int mode) {
    std::string s = text;
    size_t n = s.size();
    bool noCheck = (mode & bcmNoCheck) != 0;
    bool even = noCheck ? n % 2 == 0 : n % 2 == 1;
    // Completion makes the length even. With mode 0 "1234" gets a leading zero, the weighted sum
    // of "01234" is 22 and the result is "012348"; with the trailing filler the sum is 18 and it
    // becomes "12342-".
    bool trailFiller = !even && (mode & bcmTrailFiller);
    if (!even && !trailFiller)
        s.insert(s.begin(), '0');
    if (!noCheck) {
        int sum = 0;
        for (size_t i = 0; i < s.size(); ++i)
            sum += (s[i] - '0') * (i % 2 == 0 ? 3 : 1);
        // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
        s += static_cast<char>('0' + (10 - sum % 10) % 10);
    }
    if (trailFiller)
        s += Filler;
    return TStr(s.c_str());
}

bool TBCInterleaved25::Encode(const char* text, bool raw, int mode) {
    Clear();
    TStr full;
    if (raw) {
        // Pairs only, and the filler only where the completion puts it: anything else has no pattern.
        size_t n = std::strlen(text);
        bool fillerLast = n > 0 && text[n - 1] == Filler;
        std::string digits(text, fillerLast ? n - 1 : n);
        if (n % 2 != 0 || !AllDigits(digits.c_str()))
            return false;
        full = text;
    } else {
        if (!AllDigits(text))
            return false;
        full = Complete(text, mode);
    }

    bool showAll = (mode & (bcmTextPerChar | bcmNoCheck)) != 0;
    AddGroup("bsbs", (mode & bcmTextPerChar) ? "A" : "");
    const char* s = full.c_str();
    size_t len = std::strlen(s);
    for (size_t i = 0; i + 1 < len; i += 2) {
        char c1 = s[i];
        char c2 = s[i + 1];
        const char* e1 = PatternOf(c1);
        const char* e2 = PatternOf(c2);
        std::string pattern;
        // Bars and spaces alternate, so "12" gives "BsbSbsbsBS".
        for (int k = 0; k < 5; ++k) {
            pattern += e1[k] == '1' ? 'B' : 'b';
            pattern += e2[k] == '1' ? 'S' : 's';
        }
        std::string label;
        if (showAll || IsDigit(c2))
            label += c1;
        // For the last pair s[i + 2] is the terminating null, so the closing check digit stays out
        // of the label unless everything is shown.
        if (showAll || IsDigit(s[i + 2]))
            label += c2;
        AddGroup(pattern.c_str(), label.c_str());
    }
    AddGroup("Bsb", (mode & bcmTextPerChar) ? "B" : "");
    return true;
}
