/*
 * Lends a window's image surface to the inherited drawing code and reports back after each use
 * that drew something. The reference taken at construction keeps the surface valid until the
 * destructor drops it.
 */
#include "platform/window/WindowDeviceContext.h"

#include <cairo.h>

WindowDeviceContext::WindowDeviceContext(cairo_surface_t* backing, std::function<void()> drawn)
    : backing_(cairo_surface_reference(backing)), drawn_(std::move(drawn)) {}

WindowDeviceContext::~WindowDeviceContext() {
    cairo_surface_destroy(backing_);
}

cairo_surface_t* WindowDeviceContext::AcquireSurface(bool* flipped, int* width, int* height) {
    *flipped = false;
    *width = cairo_image_surface_get_width(backing_);
    *height = cairo_image_surface_get_height(backing_);
    return backing_;
}

void WindowDeviceContext::ReleaseSurface(bool drew) {
    // Finishes pending cairo drawing before the callback can lead anyone to read the image.
    cairo_surface_flush(backing_);
    if (drew && drawn_)
        drawn_();
}
