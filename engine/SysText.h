// Text and number helpers of the string built-ins (StrUpper, StrLower, StrFind, the trims, Val).
//
// Contract: texts are 8-bit bytes. Case changes touch 'A'..'Z' / 'a'..'z' only, white space is the six
// ASCII characters blank, tab, newline, vertical tab, form feed and carriage return (bytes from 128 on
// never are), and numbers are read in the C locale whatever the process locale is.
#pragma once

#include "core/TStr.h"

TStr AsciiUpperCopy(const char* text);
TStr AsciiLowerCopy(const char* text);
bool IsAsciiSpace(char c);
// text without leading (left) and/or trailing (right) white space.
TStr TrimText(const char* text, bool left, bool right);

// Val: optional leading white space, then a decimal number: optional sign, digits with an optional
// decimal point (at least one digit), optional exponent (e or E, optional sign, digits). The number must
// end the text; anything else, the empty text and the hexadecimal, infinity and NaN forms of strtod give
// 0. Too large magnitudes give an infinity and too small ones 0, as strtod does.
double ParseReportNumber(const char* text);
