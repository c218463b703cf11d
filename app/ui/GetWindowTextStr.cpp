/*
 * Sizes a buffer from the reported length plus a terminator, then clamps the copied count so the
 * final NUL stays inside it.
 */
#include "app/ui/GetWindowTextStr.h"

#include <vector>

TStr GetWindowTextStr(HWND window) {
    int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return TStr("");
    std::vector<char> buffer(size_t(length) + 1, '\0');
    int copied = GetWindowTextA(window, buffer.data(), length + 1);
    buffer[size_t(copied < 0 ? 0 : copied > length ? length : copied)] = '\0';
    return TStr(buffer.data());
}
