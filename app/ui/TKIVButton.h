// TKIVButton: a push button among a window's objects, with four states and a reactor for its clicks.
//
// Contract:
// - States: Normal 0, Disabled 1, Pressed 2 (held down over it), Hot 3 (the mouse over it, or held down
//   on it and dragged off). A click happens only when the left button went down on the button and comes
//   up over it; the reactor (owned, may be null) then runs.
// - A disabled button ignores the mouse and keeps the disabled state until Enable(true).
// - While the left button is held after going down on it, the button is captured: its window hands the
//   mouse to it alone (TKIVWindow::OnMouse).
// - Width and height are the subclass's (TKIVButtonBitmapped: its image's).
#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/TKIVObject.h"
#include "app/ui/TKIVReactor.h"

class TKIVButton : public TKIVObject {
public:
    enum State : int32_t { Normal = 0, Disabled = 1, Pressed = 2, Hot = 3 };

    TKIVButton(int32_t id, const char* tooltip, TKIVReactor* reactor)
        : TKIVObject(id, tooltip), reactor_(reactor) {}

    int GetX() const override { return x_; }
    int GetY() const override { return y_; }
    void SetPosition(int x, int y) override;
    bool IsCaptured() const override { return pressed_; }
    bool OnMouse(int x, int y, int flags) override;
    void Reset() override;
    bool Contains(int x, int y) const override { return HitTest(x, y); }

    // Stores the state; answers whether it changed (and then marks the button dirty).
    virtual bool SetState(int32_t state);
    virtual void Enable(bool on);
    virtual bool HitTest(int x, int y) const;
    virtual void Click();

    int32_t GetState() const { return state_; }

protected:
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t state_ = Normal;
    bool pressed_ = false;
    std::unique_ptr<TKIVReactor> reactor_;
};
