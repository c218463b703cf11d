/*
 * Turns the colour, brush or pen of a device context into the source and stroke settings of a
 * Cairo context, ready for the caller's own fill or stroke. A false answer means there is nothing
 * to paint; the Cairo context is then left as it was, still holding whatever source came before,
 * so the caller must skip its fill or stroke.
 */
#include "platform/GdiPaint.h"

#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/GdiPenBrush.h"

void SetSourceColor(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

bool SetBrushSource(cairo_t* cr, const GdiState& state, const GdiObject* object) {
    // The cast is unchecked, so the object must be a GdiBrush or null.
    auto* brush = static_cast<const GdiBrush*>(object);
    if (!brush || brush->style == BS_NULL)
        return false;
    if (brush->style != BS_HATCHED) {
        SetSourceColor(cr, brush->color);
        return true;
    }
    // One 8 x 8 cell: the hatch in the brush colour, the gaps in the background colour when opaque.
    cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(cell);
    unsigned char* data = cairo_image_surface_get_data(cell);
    int stride = cairo_image_surface_get_stride(cell);
    auto opaque = [](COLORREF c) {
        return uint32_t(0xFF000000) | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 |
               GetBValue(c);
    };
    uint32_t ink = opaque(brush->color);
    // Zero is a fully transparent pixel, so in any other mode what lies under the gaps shows
    // through.
    uint32_t gap = state.bkMode == OPAQUE ? opaque(state.bkColor) : 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint32_t pixel = HatchPixel(brush->hatch, x, y) ? ink : gap;
            std::memcpy(data + y * stride + x * 4, &pixel, 4);
        }
    cairo_surface_mark_dirty(cell);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
    // The pattern keeps its own reference to the cell, and the context its own to the pattern, so
    // the local ones can be dropped at once.
    cairo_surface_destroy(cell);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    return true;
}

int PenDeviceWidth(const DeviceContext& dc) {
    auto* pen = static_cast<const GdiPen*>(dc.State().pen.object.get());
    if (!pen || pen->style == PS_NULL)
        return 0;
    // The cast drops the fraction: 2.7 pixels become 2, while 0.4 becomes 0 and is then raised to
    // 1.
    int width = int(dc.DeviceLengthX(pen->width));
    return width < 1 ? 1 : width;
}

bool SetPenSource(cairo_t* cr, const DeviceContext& dc) {
    auto* pen = static_cast<const GdiPen*>(dc.State().pen.object.get());
    int width = PenDeviceWidth(dc);
    if (width == 0)
        return false;
    SetSourceColor(cr, pen->color);
    cairo_set_line_width(cr, width);
    // Cosmetic one-pixel pens end flat; wider ones are round, as GDI's geometric pens.
    cairo_set_line_cap(cr, width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, width > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    static const double dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6},
                        dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (pen->style) {
    case PS_DASH:
        cairo_set_dash(cr, dash, 2, 0);
        break;
    case PS_DOT:
        cairo_set_dash(cr, dot, 2, 0);
        break;
    case PS_DASHDOT:
        cairo_set_dash(cr, dashDot, 4, 0);
        break;
    case PS_DASHDOTDOT:
        cairo_set_dash(cr, dashDotDot, 6, 0);
        break;
    default:
        // A dash set earlier on this context would persist, so the other styles clear it.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    return true;
}
