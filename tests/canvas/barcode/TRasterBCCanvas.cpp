/*
 * Paints barcode quads into a row-major grey buffer, one byte per pixel, that starts out white,
 * and saves it as an image. Prepare hands the coder the scale, FillQuad blackens pixels as the
 * coder draws, and WritePgm dumps whatever has been painted so far.
 */
#include "tests/canvas/barcode/TRasterBCCanvas.h"

#include "canvas/barcode/TBCSettings.h"

#include <algorithm>
#include <fstream>

TRasterBCCanvas::TRasterBCCanvas(int width, int height, double scale)
    : width_(width), height_(height), scale_(scale), pixels_(static_cast<size_t>(width) * height, 255) {}

void TRasterBCCanvas::Prepare(TBCSettings* settings) {
    settings->xScale = scale_;
    settings->yScale = scale_;
}

void TRasterBCCanvas::FillQuad(const TBCPoint points[4], bool filled) {
    if (!filled)
        return;
    int x1 = points[0].x, x2 = points[0].x, y1 = points[0].y, y2 = points[0].y;
    for (int i = 1; i < 4; ++i) {
        x1 = std::min(x1, points[i].x);
        x2 = std::max(x2, points[i].x);
        y1 = std::min(y1, points[i].y);
        y2 = std::max(y2, points[i].y);
    }
    // Clamping keeps the fill inside the buffer; a quad wholly outside collapses to an empty range
    // and paints nothing.
    x1 = std::clamp(x1, 0, width_);
    x2 = std::clamp(x2, 0, width_);
    y1 = std::clamp(y1, 0, height_);
    y2 = std::clamp(y2, 0, height_);
    // Right and bottom edges are exclusive: x from 0 to 10 paints pixels 0 to 9, so neighbouring
    // bars don't overlap.
    for (int y = y1; y < y2; ++y)
        std::fill(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_ + x1,
                  pixels_.begin() + static_cast<ptrdiff_t>(y) * width_ + x2, 0);
}

bool TRasterBCCanvas::WritePgm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P5\n" << width_ << ' ' << height_ << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels_.data()), static_cast<std::streamsize>(pixels_.size()));
    // A failed open also gives false, because writes to a failed stream do nothing.
    return static_cast<bool>(out);
}
