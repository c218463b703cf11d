// Enhanced metafiles in memory: CreateEnhMetaFileA, CloseEnhMetaFile, PlayEnhMetaFile, DeleteEnhMetaFile.
#include "platform/WinGdi.h"

#include <cairo.h>

#include "platform/GdiPaint.h"
#include "platform/Himetric.h"
#include "platform/MetafileDeviceContext.h"
#include "platform/ScreenDeviceContext.h"
#include "platform/WinBase.h"
#include "platform/WinError.h"

// Starts a recording and returns a context to draw into; CloseEnhMetaFile later turns it into a
// metafile handle. The reference context supplies the resolution and, when no frame is given, the
// size.
HDC CreateEnhMetaFileA(HDC reference, LPCSTR file, const RECT* frame, LPCSTR) {
    std::shared_ptr<DeviceContext> like = CheckedDCOrScreen(reference);
    if (!like)
        return nullptr;
    if (file) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    RECT pixels{0, 0, like->DeviceCaps(HORZRES), like->DeviceCaps(VERTRES)};
    if (frame) {
        const int dpiX = like->DeviceCaps(LOGPIXELSX), dpiY = like->DeviceCaps(LOGPIXELSY);
        // The frame is in HIMETRIC units, so a side of HimetricPerInch units becomes 96 pixels at
        // 96 dpi. MulDiv rounds to the nearest pixel.
        pixels = {MulDiv(frame->left, dpiX, HimetricPerInch), MulDiv(frame->top, dpiY, HimetricPerInch),
                  MulDiv(frame->right, dpiX, HimetricPerInch), MulDiv(frame->bottom, dpiY, HimetricPerInch)};
    }
    // This refuses reversed frames and also ones so small that both edges round to the same pixel.
    if (pixels.right <= pixels.left || pixels.bottom <= pixels.top) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto context = std::make_shared<MetafileDeviceContext>(*like, pixels);
    // Checked before registration, so a context that cannot record never gets a handle.
    if (!context->Recording()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return RegisterDeviceContext(std::move(context));
}

HENHMETAFILE CloseEnhMetaFile(HDC dc) {
    // The cast yields null for a failed lookup and for a context of another type, so both take the
    // same error path.
    auto context = std::dynamic_pointer_cast<MetafileDeviceContext>(CheckedDC(dc));
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The picture is taken out first, then the context's handle is retired. The caller must not
    // use dc afterwards and owns the returned metafile handle.
    std::shared_ptr<GdiEnhMetafile> metafile = context->Close();
    UnregisterGdiObject(dc, GdiKind::DeviceContext);
    return static_cast<HENHMETAFILE>(RegisterGdiObject(std::move(metafile)));
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE handle, const RECT* rect) {
    auto context = CheckedDC(dc);
    if (!context)
        return FALSE;
    auto metafile = LookUpGdi<GdiEnhMetafile>(handle);
    if (!metafile || !rect) {
        SetLastError(metafile ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The frame's top-left corner goes to (left, top), its bottom-right corner to (right, bottom): in
    // MM_HIMETRIC, where top lies above bottom, the picture stands upright.
    const POINT a = context->ToDevice({rect->left, rect->top});
    const POINT b = context->ToDevice({rect->right, rect->bottom});
    // A target without width or height has nothing to show, which counts as success.
    if (a.x == b.x || a.y == b.y)
        return TRUE;
    GdiDrawing drawing(*context);
    cairo_t* cr = drawing.cr();
    if (!cr)
        return TRUE;
    // The corners go in unsorted, so their direction is kept and a reversed rectangle is not
    // silently straightened.
    metafile->Play(cr, a, b);
    return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
    if (!UnregisterGdiObject(metafile, GdiKind::EnhMetafile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
