// Device contexts: capabilities, mapping, saved states, clipping and the drawing attributes.
#include "platform/WinGdi.h"

#include <algorithm>
#include <utility>

#include "platform/DeviceContext.h"
#include "platform/MemoryDeviceContext.h"
#include "platform/ScreenDeviceContext.h"
#include "platform/WinError.h"

int GetDeviceCaps(HDC dc, int index) {
    auto context = CheckedDC(dc);
    return context ? context->DeviceCaps(index) : 0;
}

int GetMapMode(HDC dc) {
    auto context = CheckedDC(dc);
    return context ? context->MapMode() : 0;
}

// Zero is free to mean failure because the valid modes start at MM_TEXT, which is 1. On success
// the caller gets the old mode and can put it back later.
int SetMapMode(HDC dc, int mode) {
    auto context = CheckedDC(dc);
    if (!context)
        return 0;
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int previous = context->MapMode();
    context->SetMapModeValue(mode);
    return previous;
}

BOOL LPtoDP(HDC dc, POINT* points, int count) {
    auto context = CheckedDC(dc);
    // A null array is accepted when count is zero or less, since the loop then touches nothing and
    // the call succeeds.
    if (!context || (count > 0 && !points))
        return FALSE;
    // Points are converted in place, so the caller's logical values are overwritten.
    for (int i = 0; i < count; ++i)
        points[i] = context->ToDevice(points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
    auto context = CheckedDC(dc);
    if (!context || (count > 0 && !points))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = context->ToLogical(points[i]);
    return TRUE;
}

HDC CreateCompatibleDC(HDC dc) {
    std::shared_ptr<DeviceContext> like = CheckedDCOrScreen(dc);
    if (!like)
        return nullptr;
    return RegisterDeviceContext(std::make_shared<MemoryDeviceContext>(*like));
}

BOOL DeleteDC(HDC dc) {
    auto context = CheckedDC(dc);
    if (!context)
        return FALSE;
    // A context that has to be released some other way is refused here and stays registered.
    if (context->ReleasedBy() != DeviceRelease::ByDeleteDC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The local shared_ptr keeps the context alive until this function returns, even once the
    // handle is gone.
    UnregisterGdiObject(dc, GdiKind::DeviceContext);
    return TRUE;
}

int SaveDC(HDC dc) {
    auto context = CheckedDC(dc);
    return context ? context->SaveState() : 0;
}

BOOL RestoreDC(HDC dc, int saved) {
    auto context = CheckedDC(dc);
    if (!context)
        return FALSE;
    if (!context->RestoreState(saved)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

// Narrows the clip and never widens it. The rectangle is converted to device pixels before it is
// stored, so a later change of mapping does not move a clip already set.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    auto context = CheckedDC(dc);
    if (!context)
        return ERROR;
    GdiState& s = context->State();
    RECT r = context->ToDeviceRect(left, top, right, bottom);
    // Until the first call there is no clip to intersect with, and the new rectangle is taken as
    // it stands.
    if (s.clipped) {
        r.left = std::max(r.left, s.clip.left);
        r.top = std::max(r.top, s.clip.top);
        r.right = std::min(r.right, s.clip.right);
        r.bottom = std::min(r.bottom, s.clip.bottom);
        // Rectangles that do not meet would leave the edges crossed. A clip of 0 to 10 met by 20
        // to 30 gives left 20 and right 10; right becomes 20, an empty span that stays empty
        // through later intersections.
        if (r.right < r.left)
            r.right = r.left;
        if (r.bottom < r.top)
            r.bottom = r.top;
    }
    s.clipped = true;
    s.clip = r;
    // An empty result is still a success, reported as NULLREGION; ERROR is kept for a bad context.
    return r.right > r.left && r.bottom > r.top ? SIMPLEREGION : NULLREGION;
}

BOOL GdiFlush() {
    return TRUE;
}

namespace {

// One attribute of the drawing state: set (returning the old value) or read, failure for a bad context.
template <class T> T SetAttribute(HDC dc, T GdiState::*field, T value, T failure) {
    auto context = CheckedDC(dc);
    // T is deduced from the field, the value and the failure result together, so all three must
    // have exactly the same type or the call does not compile.
    return context ? std::exchange(context->State().*field, value) : failure;
}

template <class T> T Attribute(HDC dc, T GdiState::*field, T failure) {
    auto context = CheckedDC(dc);
    return context ? context->State().*field : failure;
}

// A mode outside [low, high] fails with ERROR_INVALID_PARAMETER before the context is looked at.
bool ModeInRange(int mode, int low, int high) {
    if (mode >= low && mode <= high)
        return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

} // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
    // The mask drops the top byte, so 0x02112233 is stored as 0x00112233. A stored colour
    // therefore cannot equal CLR_INVALID, which has all bits set and marks failure.
    return SetAttribute(dc, &GdiState::textColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc) {
    return Attribute(dc, &GdiState::textColor, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    return SetAttribute(dc, &GdiState::bkColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc) {
    return Attribute(dc, &GdiState::bkColor, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode) {
    // The one-value range admits OPAQUE and otherwise sets the last error, so both modes pass and
    // anything else fails before the context is looked up.
    if (mode != TRANSPARENT && !ModeInRange(mode, OPAQUE, OPAQUE))
        return 0;
    return SetAttribute(dc, &GdiState::bkMode, mode, 0);
}

int GetBkMode(HDC dc) {
    return Attribute(dc, &GdiState::bkMode, 0);
}

UINT SetTextAlign(HDC dc, UINT align) {
    // TA_CENTER and TA_BASELINE are two-bit values that include the bits of TA_RIGHT and
    // TA_BOTTOM, so those alignments survive the mask too. Other flags are dropped silently.
    return SetAttribute(dc, &GdiState::textAlign, align & (TA_UPDATECP | TA_CENTER | TA_BASELINE), GDI_ERROR);
}

UINT GetTextAlign(HDC dc) {
    return Attribute(dc, &GdiState::textAlign, GDI_ERROR);
}

int SetStretchBltMode(HDC dc, int mode) {
    if (!ModeInRange(mode, BLACKONWHITE, HALFTONE))
        return 0;
    return SetAttribute(dc, &GdiState::stretchMode, mode, 0);
}

int GetStretchBltMode(HDC dc) {
    return Attribute(dc, &GdiState::stretchMode, 0);
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    auto context = CheckedDC(dc);
    if (!context)
        return FALSE;
    if (previous)
        *previous = context->State().position;
    // The position is kept in logical units and LineTo converts it when it draws, so a mapping
    // change between the two calls moves the start of the line.
    context->State().position = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position) {
    auto context = CheckedDC(dc);
    if (!context || !position)
        return FALSE;
    *position = context->State().position;
    return TRUE;
}
