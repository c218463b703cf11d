/*
 * Shows the tip of the item under the mouse by joining three parts: the owner's messages, the
 * rules in TKIVTooltipState and the popup window. A mouse message passes through Track, which
 * starts or stops a timer on the owner; its expiry comes back through OnOwnerMessage to Show,
 * which asks the provider for the text and places the popup. PopUp and OnPaint both read the text
 * that state_ keeps.
 */
#include "app/ui/TKIVTooltip.h"

#include "app/ui/TKIVTooltipCallback.h"

TKIVTooltip::TKIVTooltip(HWND owner, TKIVTooltipCallback* provider) : provider_(provider), owner_(owner) {
    Create(0, "TOOLTIP", WS_POPUP, 0, 0, 0, 0, owner, nullptr);
    font_.Create("Arial", 12);
}

TKIVTooltip::~TKIVTooltip() {
    // The timer belongs to the owner window, so destroying the popup would not stop it.
    if (owner_)
        KillTimer(owner_, TimerId);
    DestroyWindow();
}

void TKIVTooltip::OnOwnerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int flags = 0;
    if (MouseFlags(message, wParam, &flags))
        Track(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), flags);
    else if (message == WM_TIMER && wParam == TimerId)
        Show();
}

void TKIVTooltip::Track(int x, int y, int flags) {
    RECT client{};
    bool inside = GetClientRect(owner_, &client) && x >= client.left && x < client.right && y >= client.top &&
                  y < client.bottom;
    // Killed before the state is asked, because a step with timer 0 arms nothing and relies on the
    // timer being off already.
    KillTimer(owner_, TimerId);
    TKIVTooltipStep step = state_.Track(x, y, flags, inside);
    if (step.hide && Handle())
        ShowWindow(Handle(), SW_HIDE);
    if (step.timer)
        SetTimer(owner_, TimerId, step.timer, nullptr);
}

void TKIVTooltip::Show() {
    if (!state_.Fire(*provider_))
        return;
    POINT point = state_.Last();
    ClientToScreen(owner_, &point);
    provider_->Shown();
    PopUp(point.x + 16, point.y + 16);
}

void TKIVTooltip::PopUp(int x, int y) {
    HWND window = Handle();
    if (!window)
        return;
    const TStr& text = state_.Text();
    HDC dc = GetDC(window);
    if (!dc)
        return;
    // Measured in the font OnPaint draws with; a 40 x 14 text gives a 54 x 22 popup.
    HGDIOBJ oldFont = SelectObject(dc, font_.Handle());
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), text.Length(), &size);
    if (oldFont)
        SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
    Invalidate();
    SetWindowPos(window, nullptr, x - 7, y - 4, size.cx + 14, size.cy + 8,
                 SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

void TKIVTooltip::OnPaint(HDC dc, int width, int height) {
    HBRUSH brush = CreateSolidBrush(BackColor);
    HPEN pen = CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    RoundRect(dc, 0, 0, width, height, 20, 20);
    HGDIOBJ oldFont = SelectObject(dc, font_.Handle());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT all{0, 0, width, height};
    DrawTextA(dc, state_.Text().c_str(), -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(dc, oldMode);
    // GDI does not delete a pen or brush that is still selected, so the old objects go back first.
    for (HGDIOBJ old : {oldFont, oldPen, oldBrush})
        if (old)
            SelectObject(dc, old);
    DeleteObject(pen);
    DeleteObject(brush);
}
