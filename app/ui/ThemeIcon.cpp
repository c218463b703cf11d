/*
 * Finds a named icon in the installed desktop themes and turns it into size x size pixels of four
 * bytes each. LoadThemeIcon gets a path from FindThemeIcon, which checks each candidate's header
 * before accepting it, then decodes the file with cairo and redraws it at the wanted size.
 * FallbackIconPixels draws a plain picture instead and needs no file. Both end in SurfacePixels,
 * so their results have the same byte layout.
 */
#include "app/ui/ThemeIcon.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// Listed in order of preference: the theme is the outermost loop of the search, so an Adwaita icon
// in the last directory still beats a hicolor one in the first.
constexpr const char* kThemes[] = {"Adwaita", "hicolor"};
// The full-colour icons of Adwaita sit in "legacy"; the other contexts hold those of other themes.
constexpr const char* kContexts[] = {"legacy", "actions", "apps",    "devices",   "mimetypes",
                                     "places", "status",  "emblems", "categories"};
// Bounds a decoded picture to 1024 x 1024 x 4 bytes, which is 4 MiB.
constexpr uint32_t kLargestSide = 1024;

std::vector<std::string> DataDirs() {
    const char* env = std::getenv("XDG_DATA_DIRS");
    std::string list = env && *env ? env : "/usr/local/share:/usr/share";
    std::vector<std::string> dirs;
    size_t start = 0;
    // Empty entries are skipped: "/a::/b" starts pieces at 0, 3 and 4 and yields "/a" and "/b";
    // start then becomes 7, past the size of 6, and the loop ends.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            dirs.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return dirs;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts as one.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads the PNG signature and the IHDR size, so that a huge picture is refused before it is decoded.
bool PngOfSaneSize(const std::string& path) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Eight bytes of signature, four of chunk length, four of "IHDR", then width at offset 16 and
    // height at 20, both big-endian: 00 00 01 00 is 256.
    unsigned char head[24];
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [](const unsigned char* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    uint32_t width = be32(head + 16), height = be32(head + 20);
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

// An ARGB32 surface (premultiplied, native-endian words) into BGRA bytes.
std::vector<uint8_t> SurfacePixels(cairo_surface_t* surface, int size) {
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // A row may be longer than size * 4 bytes, so source rows are stepped by stride while the
    // result is packed tightly.
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t word;
            std::memcpy(&word, data + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
            uint8_t* p = &pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // Shifting the word gives the same order on any machine: 0xFF336699 becomes 99 66 33
            // FF.
            p[0] = uint8_t(word);
            p[1] = uint8_t(word >> 8);
            p[2] = uint8_t(word >> 16);
            p[3] = uint8_t(word >> 24);
        }
    }
    return pixels;
}

// The picture drawn onto a size x size surface, scaled when its size differs.
bool RenderAtSize(cairo_surface_t* picture, int size, std::vector<uint8_t>* pixels) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
        // On failure cairo returns an error surface rather than null, and it is released like any
        // other.
        cairo_surface_destroy(target);
        return false;
    }
    cairo_t* cr = cairo_create(target);
    int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    // The scale must precede the source, which is fixed to the transformation in force when it is
    // set. A 48 pixel picture drawn at 32 is scaled by about 0.67.
    cairo_scale(cr, double(size) / width, double(size) / height);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    // Errors stick to a cairo context, so one check here covers the calls above; it must come
    // before the destroy.
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (ok)
        *pixels = SurfacePixels(target, size);
    cairo_surface_destroy(target);
    return ok;
}

} // namespace

std::string FindThemeIcon(const char* name, int size) {
    // A slash would let the name reach outside the context folder.
    if (!name || !*name || std::strchr(name, '/') || size <= 0)
        return "";
    std::string folder = std::to_string(size) + "x" + std::to_string(size);
    std::vector<std::string> dirs = DataDirs();
    for (const char* theme : kThemes)
        for (const std::string& dir : dirs)
            for (const char* context : kContexts) {
                // Name "edit" at size 24 first tries "/icons/Adwaita/24x24/legacy/edit.png" under
                // the first data directory.
                std::string path =
                    dir + "/icons/" + theme + "/" + folder + "/" + context + "/" + name + ".png";
                if (IsRegularFile(path) && PngOfSaneSize(path))
                    return path;
            }
    return "";
}

bool LoadThemeIcon(const char* name, int size, std::vector<uint8_t>* pixels) {
    std::string path = FindThemeIcon(name, size);
    if (path.empty())
        return false;
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    // *pixels is written only on success; the surface is released either way.
    bool ok = cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS && RenderAtSize(picture, size, pixels);
    cairo_surface_destroy(picture);
    return ok;
}

std::vector<uint8_t> FallbackIconPixels(int size) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    std::vector<uint8_t> pixels;
    if (cairo_surface_status(target) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(target);
        // At size 32 the inset is 4, the side 24 and the radius 4. The four arcs run clockwise
        // from the top right corner, and cairo joins them with straight edges.
        double inset = size / 8.0, side = size - 2 * inset, radius = size / 8.0;
        cairo_new_sub_path(cr);
        cairo_arc(cr, inset + side - radius, inset + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr, inset + side - radius, inset + side - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, inset + radius, inset + side - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr, inset + radius, inset + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.55, 0.70, 0.90);
        // Keeps the path so that the stroke below outlines the same shape.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.10, 0.25, 0.50);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_destroy(cr);
        pixels = SurfacePixels(target, size);
    }
    cairo_surface_destroy(target);
    // If no surface could be made, a positive size still yields a full buffer, wholly transparent.
    if (pixels.empty())
        pixels.assign(size_t(size) * size_t(size) * 4, 0);
    return pixels;
}
