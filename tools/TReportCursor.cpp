/*
 * Turns the number texts of the report into int32 and double values and raises the cursor's
 * failures. A number counts when the whole text is used up by the conversion; anything else throws
 * TExReportSource with the given source name and line.
 */
#include "tools/TReportCursor.h"

#include <charconv>

#include "tools/TExReportSource.h"

int32_t ReportTextToInt32(const std::string& text, const std::string& source, int line) {
    std::string t = text;
    bool neg = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        neg = t[0] == '-';
        t = t.substr(1);
    }
    int base = 10;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t = t.substr(2);
    }
    // The sign is already off and the magnitude is read as 64 bits, so 2147483648 fits before the
    // range test. 0xFFFFFFFF gives -1, while decimal 4294967295 throws and -0x10 gives -16.
    uint64_t v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
    if (ec != std::errc() || ptr != t.data() + t.size() || t.empty())
        throw TExReportSource(source, line, "'" + text + "' is not an integer");
    // Hexadecimal texts give the 32-bit pattern; decimal ones must be in the int32 range.
    if (base == 16 && !neg && v <= 0xFFFFFFFFull)
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    if (neg ? v > 2147483648ull : v > 2147483647ull)
        throw TExReportSource(source, line, "'" + text + "' is outside the 32-bit integer range");
    // Negation is done unsigned because -2147483648 has no positive int32 counterpart.
    return neg ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : static_cast<int32_t>(v);
}

double ReportTextToDouble(const std::string& text, const std::string& source, int line) {
    std::string t = text;
    // from_chars accepts a leading minus but not a plus.
    if (!t.empty() && t[0] == '+')
        t = t.substr(1);
    double v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if ((ec != std::errc() && ec != std::errc::result_out_of_range) || ptr != t.data() + t.size())
        throw TExReportSource(source, line, "'" + text + "' is not a number");
    if (ec == std::errc::result_out_of_range)
        throw TExReportSource(source, line, "'" + text + "' is outside the range of a double");
    return v;
}

void TReportCursor::Fail(const std::string& what) const {
    throw TExReportSource(*source, line, what);
}
