/*
 * Changes case, trims and reads numbers in zero-terminated byte texts, independently of the
 * process locale. The text functions build a new TStr and leave their input alone.
 * ParseReportNumber first walks the text against its own grammar and passes only accepted text to
 * strtod_l, which keeps out the wider syntax of the library.
 */
#include "engine/SysText.h"

#include <locale.h>

#include <cstdlib>

#include "platform/AsciiCase.h"

namespace {

template <char (*Fold)(char)> TStr FoldedCopy(const char* text) {
    TStr out("");
    for (const char* p = text; *p; ++p)
        out.AppendChar(Fold(*p));
    return out;
}

} // namespace

TStr AsciiUpperCopy(const char* text) {
    return FoldedCopy<AsciiUpper>(text);
}

TStr AsciiLowerCopy(const char* text) {
    return FoldedCopy<AsciiLower>(text);
}

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

TStr TrimText(const char* text, bool left, bool right) {
    const char* begin = text;
    const char* end = text;
    while (*end)
        ++end;
    if (left)
        while (begin < end && IsAsciiSpace(*begin))
            ++begin;
    // In a text of white space only, the left pass has already moved begin to end, so this loop
    // stops at once and the result is empty.
    if (right)
        while (end > begin && IsAsciiSpace(end[-1]))
            --end;
    TStr out("");
    out.Append(begin, static_cast<int>(end - begin));
    return out;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The C locale, made once: strtod_l with it reads '.' as the decimal point whatever setlocale says.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

} // namespace

double ParseReportNumber(const char* text) {
    const char* p = text;
    while (IsAsciiSpace(*p))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    while (IsDigit(*p))
        ++p, ++digits;
    if (*p == '.') {
        ++p;
        while (IsDigit(*p))
            ++p, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" give 0.
    if (digits == 0)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (!IsDigit(*q))
            return 0.0; // strtod would stop before the 'e', which then does not end the text
        while (IsDigit(*q))
            ++q;
        p = q;
    }
    // Trailing white space also counts as a rest: "12 " gives 0.
    if (*p != '\0')
        return 0.0;
    locale_t c = CLocale();
    if (c == static_cast<locale_t>(0))
        return 0.0;
    return strtod_l(start, nullptr, c);
}
