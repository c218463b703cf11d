// TKIVTooltipCallback: what a tooltip asks of the window it serves. TKIVTooltipCallbackWindow answers
// for a TKIVWindow from its objects.
//
// Contract:
// - GetText fills the text and the hot rectangle (the item's, owner client coordinates) of the item at
//   (x, y) and answers true; false when there is none. Shown runs just before a tip pops up.
// - The tooltip owns its provider. TKIVTooltipCallbackWindow does not own its window, which owns the
//   tooltip and so outlives it.
#pragma once

#include "core/TStr.h"
#include "platform/WinGdi.h"

class TKIVWindow;

class TKIVTooltipCallback {
public:
    virtual ~TKIVTooltipCallback() = default;
    virtual bool GetText(int x, int y, TStr* text, RECT* rect) = 0;
    virtual void Shown() {}
};

class TKIVTooltipCallbackWindow : public TKIVTooltipCallback {
public:
    explicit TKIVTooltipCallbackWindow(TKIVWindow* window) : window_(window) {}
    bool GetText(int x, int y, TStr* text, RECT* rect) override;
    void Shown() override;

private:
    TKIVWindow* window_;
};
