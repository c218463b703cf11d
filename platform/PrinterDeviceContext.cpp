/*
 * Draws a document on a cairo PDF surface whose output collects in bytes_. BeginDocument makes the
 * surface, BeginPage and EndPageOut bracket a page, and FinishDocument or DropDocument ends the
 * document. A non-null surface_ marks an open document, and drawing reaches it only while inPage_
 * is set. EndPageOut and FinishDocument need an open document.
 */
#include "platform/PrinterDeviceContext.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <new>
#include <utility>

#include "platform/WinError.h"

// The header makes this struct a friend, so a static function with cairo's callback signature can
// reach the private bytes_.
struct PrinterBytesSink {
    // cairo's write callback: the document grows in memory; running out of it fails the surface.
    static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
        // An exception must not unwind through cairo's C code, so it becomes a status, which stays
        // on the surface until FinishDocument reads it.
        try {
            static_cast<PrinterDeviceContext*>(closure)->bytes_.append(reinterpret_cast<const char*>(data),
                                                                       length);
            return CAIRO_STATUS_SUCCESS;
        } catch (const std::bad_alloc&) {
            return CAIRO_STATUS_NO_MEMORY;
        }
    }
};

namespace {

// For example, 4960 pixels at 600 dpi are 209.97 mm, rounded to 210. A resolution of zero or less
// gives 0 instead of a division by zero.
int PixelsToMillimetres(int pixels, int dpi) {
    return dpi > 0 ? int(std::lround(pixels * 25.4 / dpi)) : 0;
}

} // namespace

PrinterDeviceContext::PrinterDeviceContext(Setup setup) : setup_(std::move(setup)) {}

PrinterDeviceContext::~PrinterDeviceContext() {
    // The surface must be closed while bytes_ still exists, because finishing it writes there.
    DropDocument();
}

int PrinterDeviceContext::DeviceCaps(int index) const {
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASPRINTER;
    case HORZSIZE:
        return PixelsToMillimetres(setup_.widthPixels, setup_.dpiX);
    case VERTSIZE:
        return PixelsToMillimetres(setup_.heightPixels, setup_.dpiY);
    case HORZRES:
    case PHYSICALWIDTH:
        return setup_.widthPixels;
    case VERTRES:
    case PHYSICALHEIGHT:
        return setup_.heightPixels;
    case LOGPIXELSX:
        return setup_.dpiX;
    case LOGPIXELSY:
        return setup_.dpiY;
    case BITSPIXEL:
        return 24;
    case PLANES:
        return 1;
    // A pixel gets narrower as the horizontal resolution rises, so the axes swap: 600 x 300 dpi
    // gives the aspect 300 to 600.
    case ASPECTX:
        return setup_.dpiY;
    case ASPECTY:
        return setup_.dpiX;
    case ASPECTXY:
        return int(std::lround(std::hypot(setup_.dpiX, setup_.dpiY)));
    case CLIPCAPS:
        return 1; // CP_RECTANGLE
    default:
        return 0; // offsets, scaling factors and the display-only indexes
    }
}

bool PrinterDeviceContext::BeginDocument(const std::string& title) {
    DropDocument();
    // A point is 1/72 inch, so 4960 pixels at 600 dpi make 595.2 points.
    const double widthPoints = setup_.widthPixels * 72.0 / setup_.dpiX;
    const double heightPoints = setup_.heightPixels * 72.0 / setup_.dpiY;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(&PrinterBytesSink::Append, this, widthPoints, heightPoints);
    // On failure cairo returns an error surface, not null, so the status is what tells.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // The drawing code works in device pixels; the PDF page is in points.
    cairo_surface_set_device_scale(surface, 72.0 / setup_.dpiX, 72.0 / setup_.dpiY);
    surface_ = surface;
    title_ = title;
    pages_ = 0;
    inPage_ = false;
    return true;
}

void PrinterDeviceContext::BeginPage() {
    inPage_ = true;
}

void PrinterDeviceContext::EndPageOut() {
    inPage_ = false;
    cairo_surface_show_page(surface_);
    ++pages_;
}

bool PrinterDeviceContext::FinishDocument(std::string* pdf) {
    // Finishing writes the rest of the PDF, so the status is read only afterwards and before the
    // surface is destroyed.
    cairo_surface_finish(surface_);
    const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    inPage_ = false;
    if (!ok) {
        bytes_.clear();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    *pdf = std::move(bytes_);
    // A moved-from string has unspecified contents, so it is emptied for the next document.
    bytes_.clear();
    return true;
}

void PrinterDeviceContext::DropDocument() {
    if (surface_) {
        // Finishing writes the rest into bytes_, which are thrown away: nothing leaves the process.
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    bytes_.clear();
    bytes_.shrink_to_fit();
    inPage_ = false;
}

cairo_surface_t* PrinterDeviceContext::AcquireSurface(bool* flipped, int* width, int* height) {
    if (!inPage_ || !surface_)
        return DeviceContext::AcquireSurface(flipped, width, height);
    *flipped = false;
    *width = setup_.widthPixels;
    *height = setup_.heightPixels;
    return surface_;
}

void PrinterDeviceContext::ReleaseSurface(bool drew) {
    DeviceContext::ReleaseSurface(drew);
}
