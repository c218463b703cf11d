// TKIVTooltip: the popup that shows the tooltip of the item under the mouse in its owner window.
//
// Contract:
// - Made by its owner window when that is first bound (TKIVWindow::OnAttach): a WS_POPUP window of
//   the toolkit's class titled "TOOLTIP", zero size, with the owner as parent, and its font ("Arial",
//   12 pixels). It owns its provider, which answers the items' texts (TKIVTooltipCallback.h).
// - The owner hands it every message it gets (OnOwnerMessage). Mouse messages track the mouse and
//   arm the timer TimerId on the owner window; WM_TIMER of that timer shows the tip. When a tip shows,
//   and how quickly the next one does, are TKIVTooltipState's rules.
// - A tip pops up 9 pixels right of and 12 below the mouse (screen coordinates), as large as its text
//   with 7 pixels left and right and 4 above and below, shown without taking the focus; it is a pale
//   yellow rounded box with a black frame and the text centred.
// - The timer is killed whenever the mouse moves and left running while the mouse rests (every
//   expiry shows the same tip again); deleting the tooltip kills it and destroys the popup.
#pragma once

#include <memory>

#include "app/ui/TKIVFont.h"
#include "app/ui/TKIVTooltipState.h"
#include "app/ui/TKIVWindowBase.h"

class TKIVTooltipCallback;

class TKIVTooltip : public TKIVWindowBase {
public:
    static constexpr UINT_PTR TimerId = 29215;
    static constexpr COLORREF BackColor = RGB(255, 255, 200);

    // Takes ownership of the provider.
    TKIVTooltip(HWND owner, TKIVTooltipCallback* provider);
    ~TKIVTooltip() override;

    void OnPaint(HDC dc, int width, int height) override;
    virtual void OnOwnerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const TKIVTooltipState& State() const { return state_; }

private:
    void Track(int x, int y, int flags);
    void Show();
    void PopUp(int x, int y);

    TKIVFont font_;
    TKIVTooltipState state_;
    std::unique_ptr<TKIVTooltipCallback> provider_;
    HWND owner_;
};
