// Lines and filled shapes: LineTo, Rectangle, RoundRect, Polygon, FillRect.
#include "platform/WinGdi.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <vector>

#include "platform/GdiPaint.h"
#include "platform/GdiPenBrush.h"
#include "platform/WinError.h"

namespace {

// A one-pixel line from a to b without its last pixel, as GDI draws it: a path through the pixel centres
// that starts a little before the first centre and stops a little before the last.
void OnePixelLine(cairo_t* cr, POINT a, POINT b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = std::hypot(dx, dy);
    if (length == 0)
        return;
    double ux = dx / length * 0.25, uy = dy / length * 0.25;
    cairo_move_to(cr, a.x + 0.5 - ux, a.y + 0.5 - uy);
    cairo_line_to(cr, b.x + 0.5 - ux, b.y + 0.5 - uy);
    cairo_stroke(cr);
}

// A closed rectangle path with elliptical corners of radii rx, ry (square corners when either is 0).
void RoundedPath(cairo_t* cr, double x, double y, double width, double height, double rx, double ry) {
    rx = std::min(rx, width / 2);
    ry = std::min(ry, height / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, width, height);
        return;
    }
    struct Corner {
        double cx, cy, from;
    } const corners[] = {{x + width - rx, y + ry, -M_PI / 2},
                         {x + width - rx, y + height - ry, 0},
                         {x + rx, y + height - ry, M_PI / 2},
                         {x + rx, y + ry, M_PI}};
    cairo_new_sub_path(cr);
    for (const Corner& c : corners) {
        cairo_save(cr);
        cairo_translate(cr, c.cx, c.cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, c.from, c.from + M_PI / 2);
        cairo_restore(cr);
    }
    cairo_close_path(cr);
}

} // namespace

BOOL LineTo(HDC dc, int x, int y) {
    auto context = CheckedDC(dc);
    if (!context)
        return FALSE;
    POINT from = context->ToDevice(context->State().position);
    POINT to = context->ToDevice({x, y});
    context->State().position = {x, y};
    GdiDrawing drawing(*context);
    cairo_t* cr = drawing.cr();
    if (!cr || !SetPenSource(cr, *context))
        return TRUE;
    if (PenDeviceWidth(*context) == 1) {
        OnePixelLine(cr, from, to);
    } else {
        cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
        cairo_stroke(cr);
    }
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return RoundRect(dc, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    auto context = CheckedDC(dc);
    if (!context)
        return FALSE;
    RECT r = context->ToDeviceRect(left, top, right, bottom);
    int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return TRUE;
    POINT origin = context->ToDevice({0, 0}), extent = context->ToDevice({ellipseWidth, ellipseHeight});
    double rx = std::abs(extent.x - origin.x) / 2.0, ry = std::abs(extent.y - origin.y) / 2.0;
    GdiDrawing drawing(*context);
    cairo_t* cr = drawing.cr();
    if (!cr)
        return TRUE;
    int pen = PenDeviceWidth(*context);
    // Without a pen GDI fills one pixel less to the right and below.
    int fillWidth = pen ? width : width - 1, fillHeight = pen ? height : height - 1;
    if (fillWidth > 0 && fillHeight > 0 &&
        SetBrushSource(cr, context->State(), context->State().brush.object.get())) {
        RoundedPath(cr, r.left, r.top, fillWidth, fillHeight, rx, ry);
        cairo_fill(cr);
    }
    if (SetPenSource(cr, *context)) {
        auto* style = static_cast<const GdiPen*>(context->State().pen.object.get());
        // The outline runs through the centres of the border pixels; an inside-frame pen stays within.
        double inset = style->style == PS_INSIDEFRAME ? pen / 2.0 : 0.5;
        RoundedPath(cr, r.left + inset, r.top + inset, width - 2 * inset, height - 2 * inset,
                    std::max(rx - inset, 0.0), std::max(ry - inset, 0.0));
        cairo_stroke(cr);
    }
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    auto context = CheckedDC(dc);
    if (!context)
        return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<POINT> device(points, points + count);
    for (POINT& p : device)
        p = context->ToDevice(p);
    GdiDrawing drawing(*context);
    cairo_t* cr = drawing.cr();
    if (!cr)
        return TRUE;
    // Filled by pixel centres inside the outline (GDI's ALTERNATE rule), which leaves out the right and
    // bottom edges of an upright rectangle as GDI does.
    if (SetBrushSource(cr, context->State(), context->State().brush.object.get())) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_move_to(cr, device[0].x, device[0].y);
        for (int i = 1; i < count; ++i)
            cairo_line_to(cr, device[size_t(i)].x, device[size_t(i)].y);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    if (SetPenSource(cr, *context)) {
        cairo_move_to(cr, device[0].x + 0.5, device[0].y + 0.5);
        for (int i = 1; i < count; ++i)
            cairo_line_to(cr, device[size_t(i)].x + 0.5, device[size_t(i)].y + 0.5);
        cairo_close_path(cr);
        cairo_stroke(cr);
    }
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto context = CheckedDC(dc);
    if (!context)
        return 0;
    auto object = LookUpGdi<GdiBrush>(brush);
    if (!rect || !object) {
        SetLastError(rect ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    RECT r = context->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (r.right <= r.left || r.bottom <= r.top)
        return 1;
    GdiDrawing drawing(*context);
    cairo_t* cr = drawing.cr();
    if (cr && SetBrushSource(cr, context->State(), object.get())) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
    }
    return 1;
}
