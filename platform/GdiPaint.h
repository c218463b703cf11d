// Cairo sources for the GDI objects selected into a context: what the drawing and text code paint with.
//
// Contract: each sets the source (and, for pens, the stroke parameters) on a Cairo context begun by
// DeviceContext::BeginDrawing and answers false when the object paints nothing (null pen, null brush).
// Widths are device pixels; hatch cells are aligned to the device origin.
#pragma once

#include "platform/DeviceContext.h"

// One drawing on a context (DeviceContext::BeginDrawing), ended on every path; cr() is null when the
// device has nothing to draw on.
class GdiDrawing {
public:
    explicit GdiDrawing(DeviceContext& dc) : dc_(dc), cr_(dc.BeginDrawing()) {}
    ~GdiDrawing() { dc_.EndDrawing(); }
    GdiDrawing(const GdiDrawing&) = delete;
    GdiDrawing& operator=(const GdiDrawing&) = delete;
    cairo_t* cr() const { return cr_; }

private:
    DeviceContext& dc_;
    cairo_t* cr_;
};

void SetSourceColor(cairo_t* cr, COLORREF color);
bool SetBrushSource(cairo_t* cr, const GdiState& state, const GdiObject* brush);
// The pen's width in device pixels (at least 1); 0 for the null pen.
int PenDeviceWidth(const DeviceContext& dc);
bool SetPenSource(cairo_t* cr, const DeviceContext& dc);
