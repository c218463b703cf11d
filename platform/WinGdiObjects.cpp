// Pens, brushes and stock objects; selecting, inspecting and deleting GDI objects.
#include "platform/WinGdi.h"

#include <cstring>
#include <utility>

#include "platform/DeviceContext.h"
#include "platform/GdiBitmap.h"
#include "platform/GdiFont.h"
#include "platform/GdiPenBrush.h"
#include "platform/GdiStockObjects.h"
#include "platform/MetafileDeviceContext.h"
#include "platform/WinError.h"

namespace {

// Builds the object and registers it in one step. The result is the general handle type, which
// callers cast to their own.
template <class T, class... Args> auto Register(Args&&... args) {
    return RegisterGdiObject(std::make_shared<T>(std::forward<Args>(args)...));
}

bool ValidHatch(int hatch) {
    return hatch >= HS_HORIZONTAL && hatch <= HS_DIAGCROSS;
}

// Returns a pointer into the state itself, so SelectObject can swap the selection in place. Null
// means that this kind cannot be selected.
GdiSelection* SlotOf(GdiState& state, GdiKind kind) {
    switch (kind) {
    case GdiKind::Pen:
        return &state.pen;
    case GdiKind::Brush:
        return &state.brush;
    case GdiKind::Font:
        return &state.font;
    case GdiKind::Bitmap:
        return &state.bitmap;
    default:
        return nullptr;
    }
}

// A null buffer asks for the size needed. A buffer that is too small gets nothing, not a partial
// copy, and a larger one is filled only up to sizeof(T).
template <class T> int CopyOut(const T& value, int size, LPVOID buffer) {
    if (!buffer)
        return int(sizeof(T));
    if (size < int(sizeof(T))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memcpy(buffer, &value, sizeof(T));
    return int(sizeof(T));
}

} // namespace

// Tells whether a pixel lies on a hatch line; the pattern repeats every 8 pixels both ways.
bool HatchPixel(int hatch, int x, int y) {
    // Masking also wraps negative coordinates correctly: -1 becomes 7, where -1 % 8 would stay -1
    // and break the pattern at zero. With HS_FDIAGONAL, (10, 2) becomes (2, 2) and is on the line.
    x &= 7;
    y &= 7;
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 0;
    case HS_VERTICAL:
        return x == 0;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x + y == 7;
    case HS_CROSS:
        return x == 0 || y == 0;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPEN>(Register<GdiPen>(style, width, color & 0xFFFFFF));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the x part of the width point counts. A style too large for int turns negative in the
    // cast and is rejected by the range check in CreatePen.
    return CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(Register<GdiBrush>(BS_SOLID, color & 0xFFFFFF, 0));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (!ValidHatch(hatch)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBRUSH>(Register<GdiBrush>(BS_HATCHED, color & 0xFFFFFF, hatch));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        // No new object is made: the caller gets the shared stock brush. DeleteObject accepts it
        // and leaves it alone, so callers can treat it like any other brush they created.
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(int(brush->lbHatch), brush->lbColor);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HGDIOBJ GetStockObject(int index) {
    return StockObject(index);
}

// Puts the object into the slot for its kind and returns the handle it replaces, which the caller
// normally selects again when done. The slot holds a shared_ptr besides the handle, so a pen,
// brush or font deleted while selected stays usable for drawing.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    auto context = CheckedDC(dc);
    if (!context)
        return nullptr;
    GdiKind kind = GdiHandleKind(object);
    GdiSelection* slot = SlotOf(context->State(), kind);
    // A kind without a slot ends up as a null object, so it fails in the same way as an unknown
    // handle.
    std::shared_ptr<GdiObject> chosen = slot ? LookUpGdiObject(object, kind) : nullptr;
    if (!chosen) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (kind == GdiKind::Bitmap) {
        auto* bitmap = static_cast<GdiBitmap*>(chosen.get());
        // A bitmap belongs to at most one context at a time, tracked by selectedInto. Selecting it
        // again into the same context is allowed.
        if (!context->AcceptsBitmaps() || (bitmap->selectedInto && bitmap->selectedInto != context.get())) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        GdiSelection previous = std::exchange(*slot, GdiSelection{chosen, object});
        bitmap->selectedInto = context.get();
        auto* old = static_cast<GdiBitmap*>(previous.object.get());
        // The replaced bitmap becomes free for other contexts only when HoldsBitmap denies that
        // this one still has it. That is asked after the swap, when the slot no longer refers to
        // it. Reselecting the same bitmap must skip this, or the mark set just above would be
        // cleared.
        if (old && old != bitmap && !context->HoldsBitmap(old))
            old->selectedInto = nullptr;
        return previous.handle;
    }
    return std::exchange(*slot, GdiSelection{chosen, object}).handle;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    auto context = CheckedDC(dc);
    if (!context)
        return nullptr;
    GdiState& s = context->State();
    switch (type) {
    case OBJ_PEN:
        return s.pen.handle;
    case OBJ_BRUSH:
        return s.brush.handle;
    case OBJ_FONT:
        return s.font.handle;
    case OBJ_BITMAP:
        return s.bitmap.handle;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiKind kind = GdiHandleKind(object);
    // Contexts and metafiles have their own calls, DeleteDC and DeleteEnhMetaFile, and are refused
    // here.
    if (kind == GdiKind(0) || kind == GdiKind::DeviceContext || kind == GdiKind::EnhMetafile) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects are shared, so deleting one reports success and changes nothing.
    if (IsStockGdiObject(object))
        return TRUE;
    if (kind == GdiKind::Bitmap) {
        auto bitmap = LookUpGdi<GdiBitmap>(object);
        // A selected bitmap must first be replaced in its context through SelectObject. Other
        // kinds have no such check.
        if (bitmap && bitmap->selectedInto) {
            SetLastError(ERROR_BUSY);
            return FALSE;
        }
    }
    return UnregisterGdiObject(object, kind) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object) {
    switch (GdiHandleKind(object)) {
    case GdiKind::Pen:
        return OBJ_PEN;
    case GdiKind::Brush:
        return OBJ_BRUSH;
    case GdiKind::Font:
        return OBJ_FONT;
    case GdiKind::Bitmap:
        return OBJ_BITMAP;
    case GdiKind::DeviceContext: {
        auto context = LookUpDC(static_cast<HDC>(object));
        // Tested before IsMemory, so a recording context is reported as OBJ_ENHMETADC whatever
        // IsMemory would answer.
        if (dynamic_cast<const MetafileDeviceContext*>(context.get()))
            return OBJ_ENHMETADC;
        return context && context->IsMemory() ? OBJ_MEMDC : OBJ_DC;
    }
    case GdiKind::EnhMetafile:
        return OBJ_ENHMETAFILE;
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
}

// Describes an object by filling the Win32 structure that matches its kind; CopyOut then applies
// the buffer rules, so a null buffer returns the size of that structure.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    switch (GdiHandleKind(object)) {
    case GdiKind::Pen: {
        auto pen = LookUpGdi<GdiPen>(object);
        LOGPEN value{UINT(pen->style), {pen->width, 0}, pen->color};
        return CopyOut(value, size, buffer);
    }
    case GdiKind::Brush: {
        auto brush = LookUpGdi<GdiBrush>(object);
        LOGBRUSH value{brush->style, brush->color, uintptr_t(brush->hatch)};
        return CopyOut(value, size, buffer);
    }
    case GdiKind::Font:
        return CopyOut(LookUpGdi<GdiFont>(object)->logFont, size, buffer);
    case GdiKind::Bitmap: {
        auto bitmap = LookUpGdi<GdiBitmap>(object);
        // The last member points at the bitmap's own pixels, not at a copy, so it must not be used
        // after the bitmap is gone.
        BITMAP value{0, bitmap->Width(),          bitmap->Height(), LONG(bitmap->Stride()),
                     1, WORD(bitmap->BitCount()), bitmap->Bits()};
        return CopyOut(value, size, buffer);
    }
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
}
