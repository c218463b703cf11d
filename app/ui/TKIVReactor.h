// TKIVReactor: what a button does when it is clicked. TKIVReactorWinCmd posts a command to a window.
//
// Contract:
// - A button owns its reactor and deletes it with itself.
// - TKIVReactorWinCmd posts WM_COMMAND (wParam the command id, lParam 0) to its window through the
//   message queue, so the command runs after the mouse message that clicked has been handled. The
//   window is not owned; posting to a window that no longer exists fails quietly.
#pragma once

#include "platform/WinTypes.h"

class TKIVReactor {
public:
    virtual ~TKIVReactor() = default;
    virtual void React() = 0;
};

class TKIVReactorWinCmd : public TKIVReactor {
public:
    TKIVReactorWinCmd(HWND window, int command) : window_(window), command_(command) {}
    void React() override;

private:
    HWND window_;
    int command_;
};
