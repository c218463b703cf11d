// The installed-font table's reader and the checks a font passes before the PDF library loads it, over any
// bytes up to a whole font file: each answers or says what failed, and never reads past the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "canvas/text/TrueTypeNames.h"
#include "canvas/text/TrueTypeTables.h"
#include "tests/support/FuzzLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxFontFuzzInput)
        return 0;
    FontMemoryBytes bytes(data, size);
    std::string family, error;
    unsigned style = 0;
    if (!ReadTrueTypeNames(bytes, &family, &style, &error) && error.empty())
        __builtin_trap(); // a failure must say what failed
    if (family.size() > 127)
        __builtin_trap();
    error.clear();
    if (!CheckTrueTypeTables(bytes, &error) && error.empty())
        __builtin_trap();
    return 0;
}
