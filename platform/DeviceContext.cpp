/*
 * Keeps the GDI state of a device and brackets each drawing with a Cairo context. BeginDrawing
 * acquires the surface from the device kind and sets up flip, clip and antialiasing; EndDrawing
 * drops the context and then releases the surface. Saving pushes a copy of the state, and
 * restoring also keeps each bitmap's selectedInto mark in step with the states that still hold it.
 * The unit conversions read the current map mode and DeviceCaps on each call.
 */
#include "platform/DeviceContext.h"

#include <cairo.h>
#include <cmath>

#include "platform/GdiBitmap.h"
#include "platform/GdiStockObjects.h"
#include "platform/Himetric.h"
#include "platform/WinBase.h"
#include "platform/WinError.h"

namespace {

GdiSelection Stock(int index) {
    HGDIOBJ handle = StockObject(index);
    GdiKind kind = GdiHandleKind(handle);
    return {LookUpGdiObject(handle, kind), handle};
}

} // namespace

DeviceContext::DeviceContext() : GdiObject(ObjectKind) {
    state_.pen = Stock(BLACK_PEN);
    state_.brush = Stock(WHITE_BRUSH);
    state_.font = Stock(SYSTEM_FONT);
}

DeviceContext::~DeviceContext() {
    if (cr_)
        cairo_destroy(cr_);
    if (nowhere_)
        cairo_surface_destroy(nowhere_);
    // What stays selected is the caller's; a bitmap only learns it is free again.
    auto free = [this](GdiState& s) {
        if (auto* bitmap = static_cast<GdiBitmap*>(s.bitmap.object.get());
            bitmap && bitmap->selectedInto == this)
            bitmap->selectedInto = nullptr;
    };
    free(state_);
    for (GdiState& s : saved_)
        free(s);
}

int DeviceContext::SaveState() {
    saved_.push_back(state_);
    return int(saved_.size());
}

bool DeviceContext::RestoreState(int saved) {
    int depth = int(saved_.size());
    // Negative counts back from the top, positive is the depth SaveState returned. With three
    // saved states, -1 gives index 2 and 1 gives index 0.
    int target = saved < 0 ? depth + saved : saved - 1; // the index of the state to go back to
    if (saved == 0 || target < 0 || target >= depth)
        return false;
    GdiSelection oldBitmap = state_.bitmap;
    state_ = saved_[size_t(target)];
    // Drops the restored state and those saved after it, so each can be restored only once.
    saved_.resize(size_t(target));
    auto* old = static_cast<GdiBitmap*>(oldBitmap.object.get());
    // Runs after the state and stack are replaced, so HoldsBitmap sees only what remains. A bitmap
    // that a remaining state still holds keeps its mark.
    if (old && old->selectedInto == this && !HoldsBitmap(old))
        old->selectedInto = nullptr;
    StateRestored();
    return true;
}

bool DeviceContext::HoldsBitmap(const GdiBitmap* bitmap) const {
    if (state_.bitmap.object.get() == bitmap)
        return true;
    for (const GdiState& s : saved_)
        if (s.bitmap.object.get() == bitmap)
            return true;
    return false;
}

double DeviceContext::ScaleX() const {
    return state_.mapMode == MM_HIMETRIC ? DeviceCaps(LOGPIXELSX) / double(HimetricPerInch) : 1.0;
}

double DeviceContext::ScaleY() const {
    // Negative because logical y grows upwards in MM_HIMETRIC while device y grows downwards.
    return state_.mapMode == MM_HIMETRIC ? -DeviceCaps(LOGPIXELSY) / double(HimetricPerInch) : 1.0;
}

POINT DeviceContext::ToDevice(POINT p) const {
    if (state_.mapMode != MM_HIMETRIC)
        return p;
    return {MulDiv(p.x, DeviceCaps(LOGPIXELSX), HimetricPerInch),
            MulDiv(p.y, -DeviceCaps(LOGPIXELSY), HimetricPerInch)};
}

POINT DeviceContext::ToLogical(POINT p) const {
    if (state_.mapMode != MM_HIMETRIC)
        return p;
    int dpiX = DeviceCaps(LOGPIXELSX), dpiY = DeviceCaps(LOGPIXELSY);
    // Without a resolution there is no scale to divide by, so the point becomes the origin.
    if (dpiX <= 0 || dpiY <= 0)
        return {0, 0};
    return {MulDiv(p.x, HimetricPerInch, dpiX), MulDiv(p.y, HimetricPerInch, -dpiY)};
}

RECT DeviceContext::ToDeviceRect(int left, int top, int right, int bottom) const {
    POINT a = ToDevice({left, top}), b = ToDevice({right, bottom});
    // The negative y scale can swap top and bottom, so the corners are sorted after conversion.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double DeviceContext::DeviceLengthX(double logical) const {
    return std::fabs(std::round(logical * ScaleX()));
}

cairo_surface_t* DeviceContext::AcquireSurface(bool* flipped, int* width, int* height) {
    // Created on first use and kept for later drawings; the destructor frees it.
    if (!nowhere_)
        nowhere_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    *flipped = false;
    *width = 1;
    *height = 1;
    return nowhere_;
}

void DeviceContext::ReleaseSurface(bool) {}

cairo_surface_t* DeviceContext::AcquireSourceSurface(bool* flipped, int* width, int* height, bool) {
    return AcquireSurface(flipped, width, height);
}

void DeviceContext::ReleaseSourceSurface() {
    ReleaseSurface(false);
}

cairo_t* DeviceContext::BeginDrawing() {
    bool flipped = false;
    int width = 0, height = 0;
    cairo_surface_t* surface = AcquireSurface(&flipped, &width, &height);
    if (!surface)
        return nullptr;
    cr_ = cairo_create(surface);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cr_ = nullptr;
        // Pairs with the successful acquire above, because the caller gets null and EndDrawing
        // then returns early.
        ReleaseSurface(false);
        return nullptr;
    }
    if (flipped) {
        cairo_matrix_t flip;
        // Maps y to height - y: with height 100, the top device row 0..1 lands on 99..100, the
        // last stored row.
        cairo_matrix_init(&flip, 1, 0, 0, -1, 0, height);
        cairo_set_matrix(cr_, &flip);
    }
    // Set after the flip so that the clip, held in y-down device pixels, goes through the same
    // matrix. An empty rectangle leaves nothing drawable.
    if (state_.clipped) {
        const RECT& c = state_.clip;
        cairo_rectangle(cr_, c.left, c.top, c.right - c.left, c.bottom - c.top);
        cairo_clip(cr_);
    }
    cairo_set_antialias(cr_, DrawsSmooth() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    return cr_;
}

void DeviceContext::EndDrawing(bool drew) {
    if (!cr_)
        return;
    // The context goes first, so it no longer uses the surface when the device kind takes it back.
    cairo_destroy(cr_);
    cr_ = nullptr;
    ReleaseSurface(drew);
}

DeviceCapsCopy::DeviceCapsCopy(const DeviceContext& like) {
    // Asks for indexes 0..127 once, up front; later lookups outside that range answer 0.
    for (size_t i = 0; i < caps_.size(); ++i)
        caps_[i] = like.DeviceCaps(int(i));
}

int DeviceCapsCopy::operator()(int index) const {
    return index >= 0 && size_t(index) < caps_.size() ? caps_[size_t(index)] : 0;
}

HDC RegisterDeviceContext(std::shared_ptr<DeviceContext> dc) {
    return static_cast<HDC>(RegisterGdiObject(std::move(dc)));
}

std::shared_ptr<DeviceContext> LookUpDC(HDC dc) {
    return LookUpGdi<DeviceContext>(dc);
}

std::shared_ptr<DeviceContext> CheckedDC(HDC dc) {
    std::shared_ptr<DeviceContext> context = LookUpDC(dc);
    if (!context)
        SetLastError(ERROR_INVALID_HANDLE);
    return context;
}
