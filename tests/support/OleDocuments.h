// Documents for the OLE tests, written at test time: a one-page PDF made with Cairo's PDF surface, an
// SVG drawing as text, a damaged PDF and a file of a kind no library opens.
//
// Contract: header-only; each writer makes (or replaces) the file at path and returns false when it could
// not. The drawings are solid colours filling the whole page, so a test can look for them pixel by pixel.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <fstream>
#include <string>

// A PDF of one page of width x height points, filled red (255, 0, 0).
inline bool WriteRedPdf(const std::string& path, double width, double height) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

inline bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out.flush());
}

// An SVG drawing of the given size in millimetres, filled blue (0, 0, 255).
inline bool WriteBlueSvg(const std::string& path, int widthMm, int heightMm) {
    const std::string w = std::to_string(widthMm), h = std::to_string(heightMm);
    return WriteText(path, "<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "mm' height='" + h +
                               "mm' viewBox='0 0 " + w + " " + h + "'><rect width='" + w + "' height='" + h +
                               "' fill='#0000ff'/></svg>\n");
}

// A PDF cut off after its header and the start of its first object: no page, no cross-reference.
inline bool WriteDamagedPdf(const std::string& path) {
    return WriteText(path, "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R\n");
}
