#include "app/ui/TKIVReactor.h"

#include "platform/WinUser.h"

void TKIVReactorWinCmd::React() {
    PostMessageA(window_, WM_COMMAND, WPARAM(command_), 0);
}
