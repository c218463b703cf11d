/*
 * Converts single bytes through a 32-entry table for 0x80..0x9F and passes other bytes through.
 * Whole texts go byte by byte through the same lookup and are then packed as UTF-8.
 */
#include "platform/Cp1252.h"

namespace {

// 0x80..0x9F.
constexpr uint16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

uint16_t Cp1252ToUnicode(uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? High[byte - 0x80] : byte;
}

uint8_t UnicodeToCp1252(uint16_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<uint8_t>(code);
    // Searches the table backwards: 0x20AC sits at index 0 and gives 0x80. A code such as 0x80
    // itself is not in the table and ends as '?'.
    for (int i = 0; i < 32; ++i)
        if (High[i] == code)
            return static_cast<uint8_t>(0x80 + i);
    return '?';
}

std::string Utf8FromCp1252(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        const uint16_t code = Cp1252ToUnicode(static_cast<uint8_t>(*p));
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else {
            // Three bytes are enough, as the table's largest code is 0x2122. 0x20AC becomes E2 82
            // AC.
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}
