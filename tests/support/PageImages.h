// Pages as images, compared with outside tools: a page of a PDF rendered by poppler's pdftoppm, and the
// pixels of a screen or a memory bitmap read and measured by ImageMagick.
//
// Contract: header-only, free of GoogleTest; the tools are installed by scripts/install-deps.sh.
// - RenderPdfPage writes page `page` (1-based) of a PDF at `dpi` (pixels an inch, fractions allowed) as a
//   PNG file; false when pdftoppm fails.
// - A region is an ImageMagick geometry "WxH+X+Y" of the image it is applied to.
// - BlurredRmse blurs both regions by a 2-pixel Gaussian (so that two rasterisers' antialiasing of the
//   same shapes hardly differ, while a shape a few pixels away does) and answers ImageMagick's normalised
//   root-mean-square difference, 0 (the same) to 1; -1 when a tool fails or the regions differ in size.
// - InkBox answers the bounding box of the pixels darker than 70% grey within a region (a one-pixel rule
//   drawn smaller than a pixel is antialiased to a light grey, and counts), relative to the region; false
//   when there are none or a tool fails.
#pragma once

#include <cstdio>
#include <string>

#include "tests/support/ToolRun.h"

struct PageBox {
    int x = 0, y = 0, width = 0, height = 0;
};

inline std::string Region(int x, int y, int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
           std::to_string(y);
}

inline bool RenderPdfPage(const std::string& pdf, int page, double dpi, const std::string& png) {
    // pdftoppm adds the extension itself.
    std::string stem =
        png.size() > 4 && png.compare(png.size() - 4, 4, ".png") == 0 ? png.substr(0, png.size() - 4) : png;
    char resolution[32];
    std::snprintf(resolution, sizeof resolution, "%.4f", dpi);
    return RunTool(std::string("pdftoppm -png -singlefile -r ") + resolution + " -f " + std::to_string(page) +
                   " -l " + std::to_string(page) + " " + ShellQuote(pdf) + " " + ShellQuote(stem) +
                   " 2>/dev/null")
               .status == 0;
}

inline double BlurredRmse(const std::string& a, const std::string& regionA, const std::string& b,
                          const std::string& regionB) {
    auto prepared = [](const std::string& file, const std::string& region) {
        return "\\( " + ShellQuote(file) + " -crop " + region + " +repage -colorspace sRGB -blur 0x2 \\)";
    };
    TToolResult r = RunTool("convert " + prepared(a, regionA) + " " + prepared(b, regionB) +
                            " -metric RMSE -compare -format '%[distortion]' info: 2>/dev/null");
    double value = -1;
    if (r.status != 0 || std::sscanf(r.output.c_str(), "%lf", &value) != 1)
        return -1;
    return value;
}

inline bool InkBox(const std::string& file, const std::string& region, PageBox* box) {
    TToolResult r = RunTool("convert " + ShellQuote(file) + " -crop " + region +
                            " +repage -colorspace Gray -threshold 70% -format '%@' info: 2>/dev/null");
    if (r.status != 0 ||
        std::sscanf(r.output.c_str(), "%dx%d+%d+%d", &box->width, &box->height, &box->x, &box->y) != 4)
        return false;
    return box->width > 0 && box->height > 0 && !(box->width == 1 && box->height == 1 && box->x < 0);
}
