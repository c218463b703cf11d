#include "app/ui/TKIVButton.h"

void TKIVButton::SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
    dirty_ = true;
}

bool TKIVButton::OnMouse(int x, int y, int flags) {
    if (state_ == Disabled) {
        pressed_ = false;
        return SetState(Disabled);
    }
    bool hit = HitTest(x, y);
    if ((flags & KIV_LBUTTONDOWN) && hit)
        pressed_ = true;
    if ((flags & KIV_LBUTTONUP) && pressed_) {
        pressed_ = false;
        if (hit)
            Click();
    }
    // Held down and dragged off, the button stays hot: releasing it there does not click.
    if (hit)
        return SetState(pressed_ ? Pressed : Hot);
    return SetState(pressed_ ? Hot : Normal);
}

void TKIVButton::Reset() {
    pressed_ = false;
    if (state_ != Disabled)
        SetState(Normal);
}

bool TKIVButton::SetState(int32_t state) {
    if (state == state_)
        return false;
    state_ = state;
    dirty_ = true;
    return true;
}

void TKIVButton::Enable(bool on) {
    if (on && state_ == Disabled)
        SetState(Normal);
    else if (!on && state_ != Disabled)
        SetState(Disabled);
}

bool TKIVButton::HitTest(int x, int y) const {
    return x >= x_ && x < x_ + GetWidth() && y >= y_ && y < y_ + GetHeight();
}

void TKIVButton::Click() {
    if (reactor_)
        reactor_->React();
}
