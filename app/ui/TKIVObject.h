// TKIVObject: a drawable item of a TKIVWindow (a toolbar button, the page-number box), with an id and a
// tooltip text.
//
// Contract:
// - The window owns its objects and deletes them with itself; it paints them in the order added and
//   hands them its mouse input (TKIVWindow.h).
// - Coordinates are the window's client pixels. Paint draws at the object's position moved by (x, y);
//   the base clears the dirty flag, which is set when the object is made or moved.
// - The mouse flags given to OnMouse are one event bit (none for a move) and the key-state bits of
//   KIVMouseFlags.def. OnMouse answers whether the window needs painting again.
// - An object that keeps the base Contains (false) never takes the mouse and never shows a tooltip.
#pragma once

#include <cstdint>

#include "core/TStr.h"
#include "platform/WinGdi.h"

// The bits of the mouse flags: the key-state bits, then one bit per button event (KIVMouseFlags.def).
enum TKIVMouseFlag : int {
#define KIV_MOUSE_KEY(name, message, bit) name = bit,
#define KIV_MOUSE_EVENT(name, message, bit) name = bit,
#include "app/ui/KIVMouseFlags.def"
};

class TKIVObject {
public:
    TKIVObject(int32_t id, const char* tooltip) : tooltip_(tooltip), id_(id) {}
    virtual ~TKIVObject() = default;
    TKIVObject(const TKIVObject&) = delete;
    TKIVObject& operator=(const TKIVObject&) = delete;

    virtual void Paint(HDC dc, int x, int y) { dirty_ = false; }
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetX() const = 0;
    virtual int GetY() const = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual bool IsCaptured() const { return false; }
    virtual bool OnMouse(int x, int y, int flags) { return false; }
    virtual void Reset() {}
    virtual bool Contains(int x, int y) const { return false; }
    // The rectangle the object covers (x, y, x + width, y + height) and its tooltip text.
    virtual TStr GetTooltip(RECT* rect) const;

    int32_t Id() const { return id_; }
    bool IsDirty() const { return dirty_; }

protected:
    TStr tooltip_;
    int32_t id_;
    bool dirty_ = true;
};
