// TKIVWindow: a toolkit window that holds drawable objects (TKIVObject: the toolbar buttons, the
// page-number box) and shows their tooltips.
//
// Contract:
// - The window owns its objects (in the order added) and its tooltip; its destructor deletes the
//   tooltip, then the objects, then destroys the window.
// - The tooltip is made when the window is first bound (OnAttach); every message of the window goes
//   to it first (TKIVTooltip::OnOwnerMessage), then to the usual handling of TKIVWindowBase.
// - Painting: PaintBackground fills the area white, PaintObjects paints every object in list order.
// - Mouse input: a point that is over another window (a popup above this one) reaches the objects as
//   (-1, -1). A captured object (a button held down) alone receives the input; otherwise every object
//   does, in list order; when any answers that it changed, the window is repainted.
// - GetTooltip answers the tooltip text and rectangle of the first object that contains the point;
//   objects that never contain a point (the page-number box) have no tooltip.
#pragma once

#include <memory>
#include <vector>

#include "app/ui/TKIVObject.h"
#include "app/ui/TKIVTooltip.h"
#include "app/ui/TKIVWindowBase.h"

class TKIVWindow : public TKIVWindowBase {
public:
    TKIVWindow() = default;
    ~TKIVWindow() override;

    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnAttach() override;
    void PaintObjects(HDC dc, int x, int y, int width, int height) override;
    void PaintBackground(HDC dc, int x, int y, int width, int height) override;
    void OnMouse(int x, int y, int flags) override;

    // Takes ownership.
    virtual void AddObject(TKIVObject* object);
    virtual bool GetTooltip(int x, int y, TStr* text, RECT* rect);

    // The index of the first object that contains (x, y), or -1.
    int HitTest(int x, int y) const;
    // The first object with that id, or null.
    TKIVObject* FindObject(int32_t id) const;

    int ObjectCount() const { return int(objects_.size()); }
    TKIVObject* Object(int index) const { return objects_[size_t(index)].get(); }
    TKIVTooltip* Tooltip() const { return tooltip_.get(); }

private:
    std::vector<std::unique_ptr<TKIVObject>> objects_;
    std::unique_ptr<TKIVTooltip> tooltip_;
};
