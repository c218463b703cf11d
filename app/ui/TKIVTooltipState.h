// TKIVTooltipState: when a tooltip shows and hides, apart from its window, so the rules can be run
// against a clock of one's own.
//
// Contract:
// - The tooltip window (TKIVTooltip) kills its timer before every Track, then does what the step says:
//   hide the tip, and arm the timer with the period given (0: leave it off). The timer repeats until
//   the next mouse message; every expiry calls Fire.
// - Track rules: while a tip is shown, a point inside its hot rectangle keeps it; any other point hides
//   it and lets the next tips come quickly (20 ms instead of 600, for the next 50 mouse messages). While
//   none is shown, a point outside the client area or a message with a button event or a held key or
//   button (flags not 0) starts nothing; any other point is remembered and arms the timer.
// - Fire asks the provider for the text and hot rectangle at the remembered point; false when there is
//   no item there or its text is empty (nothing shows). True: the tip is visible with that text.
// - A tip that hides because the mouse left its item remembers where the mouse went, so the quick tip
//   that follows is the new item's (or none), never the old item's again.
#pragma once

#include "core/TStr.h"
#include "platform/WinGdi.h"

class TKIVTooltipCallback;

struct TKIVTooltipStep {
    bool hide = false;
    UINT timer = 0; // the period to arm, in milliseconds; 0 none
};

class TKIVTooltipState {
public:
    static constexpr UINT RestDelay = 600;
    static constexpr UINT QuickDelay = 20;
    static constexpr int QuickCount = 50;

    TKIVTooltipStep Track(int x, int y, int flags, bool insideClient);
    bool Fire(TKIVTooltipCallback& provider);

    bool Visible() const { return visible_; }
    const TStr& Text() const { return text_; }
    const RECT& Hot() const { return hot_; }
    POINT Last() const { return last_; }
    int QuickShows() const { return quick_; }

private:
    TStr text_;
    RECT hot_ = {};
    POINT last_ = {};
    int quick_ = 0;
    bool visible_ = false;
};
