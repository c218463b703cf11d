/*
 * Connects a window's messages to the objects it holds. WndProc shows each message to the tooltip
 * first and then lets the base class dispatch it, which leads back here to OnMouse and the paint
 * hooks. The tooltip in turn finds its text through GetTooltip, which uses the same object list as
 * painting and mouse input.
 */
#include "app/ui/TKIVWindow.h"

#include "app/ui/TKIVTooltipCallback.h"

TKIVWindow::~TKIVWindow() {
    // The tooltip goes while the window still exists, since its destructor kills a timer on that
    // window. WndProc then finds tooltip_ null and skips it for the remaining messages.
    tooltip_.reset();
    objects_.clear();
    // The window goes now, while this object can still take its last messages as a TKIVWindow.
    DestroyWindow();
}

LRESULT TKIVWindow::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (tooltip_)
        tooltip_->OnOwnerMessage(window, message, wParam, lParam);
    return TKIVWindowBase::WndProc(window, message, wParam, lParam);
}

void TKIVWindow::OnAttach() {
    // Bind stores the handle before it calls OnAttach, so Handle() is already valid here.
    if (!tooltip_)
        tooltip_ = std::make_unique<TKIVTooltip>(Handle(), new TKIVTooltipCallbackWindow(this));
}

void TKIVWindow::PaintObjects(HDC dc, int x, int y, int width, int height) {
    for (const auto& object : objects_)
        object->Paint(dc, 0, 0);
}

void TKIVWindow::PaintBackground(HDC dc, int x, int y, int width, int height) {
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // Without a pen a rectangle leaves out its right column and bottom row: one more covers them.
    Rectangle(dc, x, y, x + width + 1, y + height + 1);
    if (oldPen)
        SelectObject(dc, oldPen);
    if (oldBrush)
        SelectObject(dc, oldBrush);
}

void TKIVWindow::OnMouse(int x, int y, int flags) {
    POINT screen{x, y};
    if (!ClientToScreen(Handle(), &screen) || WindowFromPoint(screen) != Handle())
        x = y = -1;
    bool repaint = false;
    TKIVObject* captured = nullptr;
    for (const auto& object : objects_) {
        if (object->IsCaptured()) {
            captured = object.get();
            break;
        }
    }
    if (captured) {
        repaint = captured->OnMouse(x, y, flags);
    } else {
        // The |= does not short-circuit: objects after the first changed one still get the input,
        // so they can notice that the mouse left them.
        for (const auto& object : objects_)
            repaint |= object->OnMouse(x, y, flags);
    }
    if (repaint)
        Invalidate();
}

void TKIVWindow::AddObject(TKIVObject* object) {
    if (object)
        objects_.emplace_back(object);
}

bool TKIVWindow::GetTooltip(int x, int y, TStr* text, RECT* rect) {
    // True means only that an object was hit; its text may be empty, which TKIVTooltipState::Fire
    // checks itself.
    int index = HitTest(x, y);
    if (index < 0) {
        *rect = {};
        *text = TStr();
        return false;
    }
    *text = objects_[size_t(index)]->GetTooltip(rect);
    return true;
}

int TKIVWindow::HitTest(int x, int y) const {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->Contains(x, y))
            return int(i);
    return -1;
}

TKIVObject* TKIVWindow::FindObject(int32_t id) const {
    for (const auto& object : objects_)
        if (object->Id() == id)
            return object.get();
    return nullptr;
}
