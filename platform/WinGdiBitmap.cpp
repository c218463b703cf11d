// DIB sections and blits: CreateDIBSection, SetDIBits, BitBlt, StretchBlt.
#include "platform/WinGdi.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

#include "platform/GdiBitmap.h"
#include "platform/GdiPaint.h"
#include "platform/WinError.h"

namespace {

// The header fields a DIB of ours can have; false (last error set) for anything else.
bool UsableHeader(const BITMAPINFO* info, UINT usage) {
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS ||
        info->bmiHeader.biPlanes != 1 || info->bmiHeader.biCompression != BI_RGB ||
        (info->bmiHeader.biBitCount != 24 && info->bmiHeader.biBitCount != 32) ||
        info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// A rectangle given with a negative extent covers the pixels from its start back to just after its end, so
// (x, -w) holds the same pixels as (x - w + 1, w), mirrored: both edges move one pixel on.
void MirrorEdges(POINT* start, POINT* end) {
    if (end->x < start->x) {
        ++start->x;
        ++end->x;
    }
    if (end->y < start->y) {
        ++start->y;
        ++end->y;
    }
}

// Fills the destination rectangle (device pixels) with a colour or the brush, for the raster operations
// that need no source.
BOOL FillWithoutSource(DeviceContext& dc, RECT r, DWORD rop) {
    GdiDrawing drawing(dc);
    cairo_t* cr = drawing.cr();
    if (!cr)
        return TRUE;
    if (rop == BLACKNESS)
        SetSourceColor(cr, RGB(0, 0, 0));
    else if (rop == WHITENESS)
        SetSourceColor(cr, RGB(255, 255, 255));
    else if (!SetBrushSource(cr, dc.State(), dc.State().brush.object.get()))
        return TRUE;
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    return TRUE;
}

// Copies a source rectangle onto a destination rectangle, both in their own logical units, scaling and
// mirroring by the signs and ratios of their device extents.
// How a blit puts the source down: opaque, or blended by a constant alpha and the source's own alpha.
struct Blend {
    bool blend = false;
    bool perPixel = false;
    double constant = 1;
};

BOOL Blit(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
          int sourceWidth, int sourceHeight, DWORD rop, bool stretch, Blend how = {}) {
    auto to = CheckedDC(dest);
    if (!to)
        return FALSE;
    POINT a = to->ToDevice({x, y}), b = to->ToDevice({x + width, y + height});
    MirrorEdges(&a, &b);
    RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY)
        return FillWithoutSource(*to, box, rop);
    if (rop != SRCCOPY) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    auto from = CheckedDC(source);
    if (!from)
        return FALSE;
    POINT sa = from->ToDevice({sourceX, sourceY}),
          sb = from->ToDevice({sourceX + sourceWidth, sourceY + sourceHeight});
    MirrorEdges(&sa, &sb);
    double dw = b.x - a.x, dh = b.y - a.y, sw = sb.x - sa.x, sh = sb.y - sa.y;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return TRUE;

    bool flipped = false;
    int sourceW = 0, sourceH = 0;
    cairo_surface_t* pixels = from->AcquireSourceSurface(&flipped, &sourceW, &sourceH, how.perPixel);
    if (!pixels)
        return FALSE;
    // A context copying onto itself reads from a snapshot, so no pixel is read after it was written.
    cairo_surface_t* snapshot = nullptr;
    if (from == to) {
        snapshot = cairo_surface_create_similar_image(pixels, CAIRO_FORMAT_RGB24,
                                                      cairo_image_surface_get_width(pixels),
                                                      cairo_image_surface_get_height(pixels));
        cairo_t* copy = cairo_create(snapshot);
        cairo_set_source_surface(copy, pixels, 0, 0);
        cairo_paint(copy);
        cairo_destroy(copy);
        from->ReleaseSourceSurface();
        pixels = snapshot;
    }

    {
        GdiDrawing drawing(*to);
        if (cairo_t* cr = drawing.cr()) {
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
            // Destination device pixels to source pixels, then to the source's row order.
            cairo_matrix_t m;
            double xx = sw / dw, yy = sh / dh;
            cairo_matrix_init(&m, xx, 0, 0, yy, sa.x - a.x * xx, sa.y - a.y * yy);
            if (flipped) {
                cairo_matrix_t flip;
                cairo_matrix_init(&flip, 1, 0, 0, -1, 0, sourceH);
                cairo_matrix_multiply(&m, &m, &flip);
            }
            cairo_pattern_set_matrix(pattern, &m);
            bool smooth = stretch && to->State().stretchMode == HALFTONE;
            cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
            cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
            cairo_clip(cr);
            cairo_set_source(cr, pattern);
            if (how.blend)
                cairo_paint_with_alpha(cr,
                                       how.constant); // Cairo's OVER on premultiplied pixels is AlphaBlend's
            else
                cairo_paint(cr);
            cairo_pattern_destroy(pattern);
        }
    }
    if (snapshot)
        cairo_surface_destroy(snapshot);
    else
        from->ReleaseSourceSurface();
    return TRUE;
}

} // namespace

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    if (bits)
        *bits = nullptr;
    if (dc && !CheckedDC(dc))
        return nullptr;
    if (!UsableHeader(info, usage))
        return nullptr;
    if (section) { // file-mapping sections are not part of our layer
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    DWORD error = 0;
    auto bitmap = GdiBitmap::Create(info->bmiHeader.biWidth, info->bmiHeader.biHeight,
                                    info->bmiHeader.biBitCount, &error);
    if (!bitmap) {
        SetLastError(error);
        return nullptr;
    }
    if (bits)
        *bits = bitmap->Bits();
    return static_cast<HBITMAP>(RegisterGdiObject(bitmap));
}

int SetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    if (dc && !CheckedDC(dc))
        return 0;
    auto bitmap = LookUpGdi<GdiBitmap>(handle);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!bits || !UsableHeader(info, usage))
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    bool sourceTopDown = h.biHeight < 0;
    uint64_t sourceRows = sourceTopDown ? uint64_t(-int64_t(h.biHeight)) : uint64_t(h.biHeight);
    uint64_t sourceStride = (uint64_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    int sourceBytes = h.biBitCount / 8, targetBytes = bitmap->BitCount() / 8;
    int width = std::min<int64_t>(h.biWidth, bitmap->Width());
    int copied = 0;
    for (uint64_t line = 0; line < lines && start + line < sourceRows; ++line) {
        uint64_t scan = start + line; // counted from the first row of the source's own order
        int64_t visual = sourceTopDown ? int64_t(scan) : int64_t(bitmap->Height()) - 1 - int64_t(scan);
        if (visual < 0 || visual >= bitmap->Height())
            continue;
        const BYTE* from = static_cast<const BYTE*>(bits) + line * sourceStride;
        BYTE* to = bitmap->VisualRow(int(visual));
        for (int x = 0; x < width; ++x, from += sourceBytes, to += targetBytes) {
            std::memcpy(to, from, 3);
            if (targetBytes == 4)
                to[3] = sourceBytes == 4 ? from[3] : 0;
        }
        ++copied;
    }
    return copied;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    return Blit(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop, false);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    return Blit(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop, true);
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
    if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Blend how{true, (blend.AlphaFormat & AC_SRC_ALPHA) != 0, blend.SourceConstantAlpha / 255.0};
    return Blit(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, SRCCOPY, true,
                how);
}
