/*
 * Records drawing on a Cairo recording surface and plays the result into a rectangle, either as
 * vectors or through a kept image. The context draws until Close passes its surface reference to a
 * GdiEnhMetafile, whose Play replays directly or fills its raster once and copies it. A metafile
 * with a raster is listed in Rastered(), and playCount stamps each play, so that Play can trim the
 * list by age.
 */
#include "platform/MetafileDeviceContext.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The metafiles that hold pixels, for dropping the least recently played one; one drawing thread.
std::vector<GdiEnhMetafile*>& Rastered() {
    // Allocated once and never freed, so a metafile destroyed during program exit can still take
    // itself off the list.
    static auto* list = new std::vector<GdiEnhMetafile*>;
    return *list;
}

uint64_t playCount = 0;

} // namespace

GdiEnhMetafile::GdiEnhMetafile(cairo_surface_t* recording, RECT framePixels)
    : GdiObject(ObjectKind), recording_(recording), framePixels_(framePixels) {}

GdiEnhMetafile::~GdiEnhMetafile() {
    DropRaster();
    cairo_surface_destroy(recording_);
}

// Frees the pixels and the list entry together: the list holds raw pointers, and an entry left by
// a destroyed metafile would dangle.
void GdiEnhMetafile::DropRaster() {
    if (!raster_)
        return;
    cairo_surface_destroy(raster_);
    raster_ = nullptr;
    auto& list = Rastered();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void GdiEnhMetafile::Replay(cairo_t* cr, double x, double y, double width, double height) const {
    const double sx = width / (framePixels_.right - framePixels_.left);
    const double sy = height / (framePixels_.bottom - framePixels_.top);
    // Cairo 1.16 transforms the recorded paths of a scale-only matrix in fixed point, rounding the scale
    // to 1/256 (a page played at a sixth of its size came out 9% too small). A skew far below a pixel over
    // any page keeps it on its exact path.
    constexpr double Skew = 1e-12;
    cairo_matrix_t m;
    // The offsets bring the frame's top-left corner to (x, y): with left = 100 and sx = 0.5, a
    // recorded x of 100 scales to 50, and x - 50 is added. A negative width or height gives a
    // negative scale, which mirrors.
    cairo_matrix_init(&m, sx, 0, Skew, sy, x - framePixels_.left * sx - framePixels_.top * Skew,
                      y - framePixels_.top * sy);
    cairo_save(cr);
    cairo_transform(cr, &m);
    cairo_set_source_surface(cr, recording_, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void GdiEnhMetafile::Play(cairo_t* cr, POINT a, POINT b) {
    const int width = b.x - a.x, height = b.y - a.y;
    // Widened before multiplying, as 70000 x 70000 overflows an int; the magnitude counts because
    // mirrored extents are negative.
    const int64_t pixels = std::llabs(int64_t(width) * height);
    // Stamped before any trimming, so this metafile is the newest and is not picked as the oldest
    // while another is listed.
    lastPlayed_ = ++playCount;
    if (cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE ||
        pixels > MaxRasterPixels) {
        Replay(cr, a.x, a.y, width, height);
        return;
    }
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    // The signs count too: a raster made for a width of 300 is mirrored when the width is -300.
    if (!raster_ || rasterWidth_ != width || rasterHeight_ != height) {
        DropRaster();
        cairo_surface_t* image =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::abs(width), std::abs(height));
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            Replay(cr, a.x, a.y, width, height);
            return;
        }
        cairo_t* onto = cairo_create(image);
        // Moves the rectangle to the image's origin. With a.x = 500 and b.x = 200, width is -300
        // and left 200, so the replay starts at x = 300 and runs back to 0.
        Replay(onto, a.x - left, a.y - top, width, height);
        cairo_destroy(onto);
        raster_ = image;
        rasterWidth_ = width;
        rasterHeight_ = height;
        auto& list = Rastered();
        list.push_back(this);
        // The least recently played give theirs up until all of them fit the budget (this one stays).
        auto bytes = [](const GdiEnhMetafile* m) {
            return std::llabs(int64_t(m->rasterWidth_) * m->rasterHeight_) * 4;
        };
        int64_t held = 0;
        for (const GdiEnhMetafile* m : list)
            held += bytes(m);
        // Four rasters of the largest size, 16 MiB each, just fill the budget; a fifth evicts the
        // oldest.
        while (held > MaxRasterBytes && list.size() > 1) {
            auto oldest = std::min_element(list.begin(), list.end(),
                                           [](const GdiEnhMetafile* x, const GdiEnhMetafile* y) {
                                               return x->lastPlayed_ < y->lastPlayed_;
                                           });
            // Subtracted first, because DropRaster erases the entry and invalidates the iterator.
            held -= bytes(*oldest);
            (*oldest)->DropRaster();
        }
    }
    cairo_save(cr);
    cairo_set_source_surface(cr, raster_, left, top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

MetafileDeviceContext::MetafileDeviceContext(const DeviceContext& reference, RECT framePixels)
    : caps_(reference), framePixels_(framePixels) {
    const cairo_rectangle_t extents{double(framePixels.left), double(framePixels.top),
                                    double(framePixels.right - framePixels.left),
                                    double(framePixels.bottom - framePixels.top)};
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        recording_ = surface;
    else
        cairo_surface_destroy(surface);
}

MetafileDeviceContext::~MetafileDeviceContext() {
    if (recording_)
        cairo_surface_destroy(recording_);
}

std::shared_ptr<GdiEnhMetafile> MetafileDeviceContext::Close() {
    if (!recording_)
        return nullptr;
    auto metafile = std::make_shared<GdiEnhMetafile>(recording_, framePixels_);
    // Ownership has moved, so the destructor must not release the surface. A second Close now
    // answers null.
    recording_ = nullptr;
    return metafile;
}

// Reports the frame's right and bottom edges, not its extent: recorded coordinates keep the
// frame's offset, which Replay later subtracts.
cairo_surface_t* MetafileDeviceContext::AcquireSurface(bool* flipped, int* width, int* height) {
    if (!recording_)
        return DeviceContext::AcquireSurface(flipped, width, height);
    *flipped = false;
    *width = framePixels_.right;
    *height = framePixels_.bottom;
    return recording_;
}
