// EscapeChar: writes one 16-bit character in the escaped form of the text dumps.
// \t \n \r \" \' \\ for those six; "\x%02x" for other codes below 32; the byte itself for 32..255;
// "\x%04x" from 256 up.
#pragma once

#include <cstdint>
#include <ostream>

std::ostream& EscapeChar(std::ostream& out, uint16_t ch);
