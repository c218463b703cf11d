#include "core/Win32ErrorText.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/WinError.h"

namespace {

struct ErrorEntry {
    uint32_t code;
    const char* text;
};

constexpr ErrorEntry errorTable[] = {
#define WIN32_ERROR(code, symbol, message) {code, #symbol ": " message},
#include "core/Win32ErrorTable.inc"
#undef WIN32_ERROR
};

// The lookup is a binary search, so a line added out of order must break the build, not the lookup.
constexpr bool CodesAscend() {
    for (size_t i = 1; i < std::size(errorTable); ++i)
        if (errorTable[i - 1].code >= errorTable[i].code)
            return false;
    return true;
}
static_assert(CodesAscend(), "core/Win32ErrorTable.inc must list each code once, in ascending order");

} // namespace

const char* Win32ErrorText(uint32_t code) {
    const ErrorEntry* end = std::end(errorTable);
    const ErrorEntry* it = std::lower_bound(std::begin(errorTable), end, code,
                                            [](const ErrorEntry& e, uint32_t c) { return e.code < c; });
    return it != end && it->code == code ? it->text : "Unknown error";
}

const char* LastErrorText() {
    const char* table = Win32ErrorText(GetLastError());
    const char* message = LastErrorMessage();
    if (!message)
        return table;
    // The code's symbol stays; the failure's own words take the place of the table's message.
    thread_local std::string text;
    const char* colon = std::strstr(table, ": ");
    text = colon ? std::string(table, size_t(colon - table) + 2) + message : std::string(message);
    return text.c_str();
}
