// The font file reader over any bytes: it must answer with a family or an error, never read past them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "canvas/text/TrueTypeNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FontMemoryBytes bytes(data, size);
    std::string family, error;
    unsigned style = 0;
    if (!ReadTrueTypeNames(bytes, &family, &style, &error) && error.empty())
        __builtin_trap(); // a failure must say what failed
    if (family.size() > 127)
        __builtin_trap();
    return 0;
}
