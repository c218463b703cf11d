/*
 * Handles the six named escapes in a switch, then picks hex or a raw byte by the code's range.
 */
#include "core/EscapeChar.h"

#include <cstdio>

std::ostream& EscapeChar(std::ostream& out, uint16_t ch) {
    switch (ch) {
    case '\t':
        return out << "\\t";
    case '\n':
        return out << "\\n";
    case '\r':
        return out << "\\r";
    case '"':
        return out << "\\\"";
    case '\'':
        return out << "\\'";
    case '\\':
        return out << "\\\\";
    default:
        break;
    }
    // The longest text, such as "\xffff", takes 6 characters and the terminator.
    char buf[8];
    if (ch < 32) {
        std::snprintf(buf, sizeof buf, "\\x%02x", ch);
        return out << buf;
    }
    if (ch <= 255)
        return out.put(static_cast<char>(static_cast<unsigned char>(ch)));
    std::snprintf(buf, sizeof buf, "\\x%04x", ch);
    return out << buf;
}
