/*
 * Passes the tooltip's questions to its window, which repaints before a tip pops up.
 */
#include "app/ui/TKIVTooltipCallback.h"

#include "app/ui/TKIVWindow.h"

bool TKIVTooltipCallbackWindow::GetText(int x, int y, TStr* text, RECT* rect) {
    return window_->GetTooltip(x, y, text, rect);
}

void TKIVTooltipCallbackWindow::Shown() {
    window_->Invalidate();
}
