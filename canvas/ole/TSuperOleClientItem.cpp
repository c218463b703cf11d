/*
 * Opens a PDF through poppler or an SVG through librsvg and renders its first page or drawing with
 * cairo. Creation picks the library by file extension and keeps two sizes: the natural one in the
 * document's own units, which Render scales from, and the rounded one in hundredths of a
 * millimetre, which GetExtent reports. A non-null page_ or svg_ marks a loaded item; a failed
 * creation leaves the item empty.
 */
#include "canvas/ole/TSuperOleClientItem.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <poppler.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ReportPath.h"
#include "platform/Himetric.h"

namespace {

// A page or drawing larger than this (hundredths of a millimetre, 100 m) is taken as damage: its extent
// would overflow the callers' arithmetic long before anything could be shown.
constexpr double kMaxExtent = 10000000.0;

enum class TDocumentKind { Other, Pdf, Svg };

// Judges by the name alone, ignoring case. A dot before the last slash belongs to a directory, so
// "/a.pdf/readme" is Other.
TDocumentKind KindFromPath(const char* path) {
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    if (!dot || (slash && dot < slash))
        return TDocumentKind::Other;
    if (strcasecmp(dot, ".pdf") == 0)
        return TDocumentKind::Pdf;
    if (strcasecmp(dot, ".svg") == 0 || strcasecmp(dot, ".svgz") == 0)
        return TDocumentKind::Svg;
    return TDocumentKind::Other;
}

bool SaneSize(double w, double h) {
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

// A PDF page 595 points wide gives 595 x 2540 / 72, rounded to 20990. The caller checks the result
// against kMaxExtent first, so it fits an int.
int Himetric(double units, double unitsPerInch) {
    return int(std::lround(units * HimetricPerInch / unitsPerInch));
}

} // namespace

TSuperOleClientItem::~TSuperOleClientItem() {
    Release();
}

// Each handle is tested by itself because a partly failed creation can leave pdf_ set without
// page_. Clearing them afterwards lets the destructor or the next creation call this again.
void TSuperOleClientItem::Release() {
    if (page_)
        g_object_unref(static_cast<PopplerPage*>(page_));
    if (pdf_)
        g_object_unref(static_cast<PopplerDocument*>(pdf_));
    if (svg_)
        g_object_unref(static_cast<RsvgHandle*>(svg_));
    page_ = pdf_ = svg_ = nullptr;
    naturalWidth_ = naturalHeight_ = 0;
    width_ = height_ = 0;
}

bool TSuperOleClientItem::CreateFromFileHr(OleStatus& status, const char* fileName) {
    Release();
    const TStr path = ResolveReportPath(fileName ? fileName : "");
    struct stat st;
    // A directory passes stat, so it is refused separately, even one named like a document.
    if (path.Length() == 0 || stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        status = kOleFileNotFound;
        return false;
    }
    const TDocumentKind kind = KindFromPath(path.c_str());
    if (kind == TDocumentKind::Other) {
        status = kOleClassNotRegistered;
        return false;
    }
    // Every failure from here on reports this status; only the end of the method replaces it.
    status = kOleFailed;
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    double w = 0, h = 0;
    int unitsPerInch = 72;
    if (kind == TDocumentKind::Pdf) {
        PopplerDocument* document = poppler_document_new_from_gfile(file, nullptr, nullptr, &error);
        PopplerPage* page = nullptr;
        if (document && poppler_document_get_n_pages(document) > 0)
            page = poppler_document_get_page(document, 0);
        if (page)
            poppler_page_get_size(page, &w, &h);
        // Stored before the checks below, so that Release frees a document that has no usable
        // page.
        pdf_ = document;
        page_ = page;
    } else {
        RsvgHandle* handle = rsvg_handle_new_from_gfile_sync(file, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
        if (handle) {
            // Must come before measuring: lengths in physical units become pixels at this
            // resolution, so one inch gives 96, matching unitsPerInch below.
            rsvg_handle_set_dpi(handle, 96.0);
            if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
                // Sizes in percent: the drawing's own view box gives its proportions, taken as pixels.
                gboolean hasViewBox = FALSE;
                RsvgRectangle viewBox{};
                rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                                     &viewBox);
                if (hasViewBox) {
                    w = viewBox.width;
                    h = viewBox.height;
                }
            }
        }
        svg_ = handle;
        unitsPerInch = 96;
    }
    if (error)
        g_error_free(error);
    g_object_unref(file);
    // The limit is tested in double, before rounding to int. At 72 units per inch, 283464 units
    // pass and 283465 are refused.
    if ((!page_ && !svg_) || !SaneSize(w, h) || w * HimetricPerInch / unitsPerInch > kMaxExtent ||
        h * HimetricPerInch / unitsPerInch > kMaxExtent) {
        Release();
        return false;
    }
    naturalWidth_ = w;
    naturalHeight_ = h;
    // A tiny drawing could round to nothing: 0.01 pixels is about 0.26 and would become 0. The
    // minimum of 1 keeps the extent of a loaded item positive.
    width_ = std::max(1, Himetric(w, unitsPerInch));
    height_ = std::max(1, Himetric(h, unitsPerInch));
    status = kOleOk;
    return true;
}

void TSuperOleClientItem::GetExtent(int& width, int& height) const {
    width = width_;
    height = height_;
}

void TSuperOleClientItem::Render(cairo_t* cr, double x, double y, double width, double height) const {
    if (!cr || (!page_ && !svg_) || !SaneSize(width, height))
        return;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // The page or drawing is stretched to the rectangle as a whole, and nothing of it leaves it.
    cairo_translate(cr, x, y);
    // Each axis has its own factor, so the proportions follow the target rectangle: a 612 point
    // page drawn 306 wide is scaled by 0.5. From here on coordinates are in document units, which
    // is why the clip and the SVG viewport use the natural size.
    cairo_scale(cr, width / naturalWidth_, height / naturalHeight_);
    cairo_rectangle(cr, 0, 0, naturalWidth_, naturalHeight_);
    cairo_clip(cr);
    if (page_) {
        poppler_page_render(static_cast<PopplerPage*>(page_), cr);
    } else {
        const RsvgRectangle viewport{0, 0, naturalWidth_, naturalHeight_};
        GError* error = nullptr;
        rsvg_handle_render_document(static_cast<RsvgHandle*>(svg_), cr, &viewport, &error);
        // The error is only freed: Render returns nothing, so the caller does not learn of a
        // failed drawing.
        if (error)
            g_error_free(error);
    }
    cairo_restore(cr);
}
