/*
 * Lends out the pixels of whichever bitmap is selected, both for drawing and as the source of a
 * blit. The two routes meet in AcquireBitmap, which puts a reference to the bitmap on the
 * acquired_ stack, and a release pops the newest entry. Acquires and releases must therefore pair
 * up, last in, first out.
 */
#include "platform/MemoryDeviceContext.h"

#include "platform/GdiBitmap.h"
#include "platform/GdiStockObjects.h"

MemoryDeviceContext::MemoryDeviceContext(const DeviceContext& like) : caps_(like) {
    HBITMAP initial = DefaultBitmap();
    state_.bitmap = {LookUpGdiObject(initial, GdiKind::Bitmap), initial};
}

int MemoryDeviceContext::DeviceCaps(int index) const {
    if (index == BITSPIXEL)
        return Bitmap() ? Bitmap()->BitCount() : 32;
    if (index == PLANES)
        return 1;
    return caps_(index);
}

GdiBitmap* MemoryDeviceContext::Bitmap() const {
    return static_cast<GdiBitmap*>(state_.bitmap.object.get());
}

cairo_surface_t* MemoryDeviceContext::AcquireSurface(bool* flipped, int* width, int* height) {
    return AcquireBitmap(flipped, width, height, false);
}

cairo_surface_t* MemoryDeviceContext::AcquireBitmap(bool* flipped, int* width, int* height, bool withAlpha) {
    GdiBitmap* bitmap = Bitmap();
    if (!bitmap)
        return DeviceContext::AcquireSurface(flipped, width, height);
    acquired_.push_back(state_.bitmap.object); // the drawing may not outlive the bitmap
    GdiBitmap::View view = bitmap->Acquire(withAlpha);
    *flipped = view.flipped;
    *width = bitmap->Width();
    *height = bitmap->Height();
    return view.surface;
}

void MemoryDeviceContext::ReleaseSurface(bool drew) {
    // Nothing on the stack means the acquire found no bitmap and went to the base class, so the
    // release goes there too.
    if (acquired_.empty())
        return DeviceContext::ReleaseSurface(drew);
    // Taken from the stack, not from state_: another bitmap may have been selected since the
    // acquire.
    static_cast<GdiBitmap*>(acquired_.back().get())->Release(drew);
    acquired_.pop_back();
}

cairo_surface_t* MemoryDeviceContext::AcquireSourceSurface(bool* flipped, int* width, int* height,
                                                           bool withAlpha) {
    return AcquireBitmap(flipped, width, height, withAlpha);
}

void MemoryDeviceContext::ReleaseSourceSurface() {
    ReleaseSurface(false);
}
