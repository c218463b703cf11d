/*
 * Decides when a tip shows, without touching a window or timer. Track turns a mouse message into a
 * step for the caller and remembers the point; Fire later looks up the item there.
 */
#include "app/ui/TKIVTooltipState.h"

#include "app/ui/TKIVTooltipCallback.h"

namespace {

bool InRect(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

TKIVTooltipStep TKIVTooltipState::Track(int x, int y, int flags, bool insideClient) {
    TKIVTooltipStep step;
    if (visible_) {
        if (InRect(hot_, x, y))
            return step;
        step.hide = true;
        visible_ = false;
        quick_ = QuickCount;
        // The quick tip is asked for where the mouse is now: the old item's tip must not come back.
        if (insideClient && flags == 0) {
            last_ = {x, y};
            step.timer = QuickDelay;
        }
        return step;
    }
    if (!insideClient || flags != 0)
        return step;
    last_ = {x, y};
    // The period is chosen before the count drops: with quick_ at 1 this message still gets 20 ms,
    // the next one 600.
    step.timer = quick_ > 0 ? QuickDelay : RestDelay;
    if (quick_ > 0)
        --quick_;
    return step;
}

bool TKIVTooltipState::Fire(TKIVTooltipCallback& provider) {
    TStr text;
    RECT hot = {};
    if (!provider.GetText(last_.x, last_.y, &text, &hot))
        return false;
    hot_ = hot;
    if (text.Length() == 0)
        return false;
    text_ = text;
    visible_ = true;
    return true;
}
