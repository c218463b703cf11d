// TKIVTooltipCallback: what a tooltip asks of the window it serves.
//
// Contract:
// - GetText fills the text and the hot rectangle (the item's, owner client coordinates) of the item at
//   (x, y) and answers true; false when there is none. Shown runs just before a tip pops up.
// - The tooltip owns its provider.
#pragma once

#include "core/TStr.h"
#include "platform/WinGdi.h"

class TKIVTooltipCallback {
public:
    virtual ~TKIVTooltipCallback() = default;
    virtual bool GetText(int x, int y, TStr* text, RECT* rect) = 0;
    virtual void Shown() {}
};
