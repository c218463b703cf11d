/*
 * Finds a paper name by linear search, ignoring ASCII case; its position in the table gives the
 * code.
 */
#include "app/print/PaperSizeFromName.h"

#include <iterator>

#include "platform/AsciiCase.h"

namespace {

const char* const kPaperNames[] = {
#include "app/print/PaperNames.inc"
};
static_assert(std::size(kPaperNames) == 118);

} // namespace

int PaperSizeFromName(const char* name) {
    if (!name)
        return -1;
    // Index 0 gives code 1, so the table's order matters.
    for (int i = 0; i < static_cast<int>(std::size(kPaperNames)); ++i)
        if (AsciiCaseCompare(kPaperNames[i], name) == 0)
            return i + 1;
    return -1;
}
