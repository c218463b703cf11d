// ParseHundredths and FormatHundredths: the number fields of the dialogs, which show lengths in
// millimetres with up to two decimals and keep them in hundredths.
//
// Contract:
// - ParseHundredths reads text (length bytes, or up to its terminator when length is -1): optional
//   blanks, tabs, CR and LF around one unsigned number whose decimal separator is '.' or ','. The value
//   comes back times 100, the third decimal rounding half up and further decimals ignored; an empty or
//   blank text is 0. Anything else (a sign, a second separator, a letter, a NUL byte inside the length)
//   and a value above INT32_MAX give -1, which callers treat as invalid input.
// - FormatHundredths writes value / 100 in decimal and, when the hundredths are not 0, a '.' with one
//   or two decimals (trailing zero dropped): 1250 -> "12.5", 1205 -> "12.05", 1200 -> "12".
#pragma once

#include <cstdint>

#include "core/TStr.h"

int32_t ParseHundredths(const char* text, int length);
TStr FormatHundredths(uint32_t value);
