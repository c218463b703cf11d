#include "platform/WinUser.h"

#include <cstdio>

namespace {

// Without a display the box cannot be shown; the text still has to reach someone.
int MessageBoxToStderr(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    return IDOK;
}

MessageBoxHandler messageBoxHandler = MessageBoxToStderr;

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return messageBoxHandler(owner, text, caption, type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = messageBoxHandler;
    messageBoxHandler = handler ? handler : MessageBoxToStderr;
    return previous;
}
