// The example report examples/delivery.qdf as the image tests see it: where the parts of each item stand
// on a page, for comparing a page shown by the program with the PDF road's page rendered by pdftoppm.
//
// Contract: header-only, free of GoogleTest (tests/support/PageImages.h measures).
// - An item is 6000 hundredths of a millimetre high (226.77 pixels at 96 dpi), four to a page. Its parts,
//   in pixels at 96 dpi from the item's top-left corner: the caption, the rule under it, the bar code and
//   the picture (each region holds that part and nothing else).
// - DeliveryDisagreements compares every part of the first `items` items of one page in two images at
//   the same scale (`scale` times 96 dpi): in `shown` the page's top-left corner is at (left, top) and
//   only what lies between `visibleTop` and `bottom` is looked at (a window's toolbar and page-number box
//   stand over the page); in `written` the page is the whole image. Parts stand
//   where the other image has them within 2 pixels, by their ink's bounding box (left, top, width and
//   height, these within 3% too: glyph advances are rounded at each zoom). The bar code is compared by its
//   left and top edges only, the top within 2 pixels and 0.6% of its distance from the page's top: the GDI
//   device draws its bars in whole pixels at the recording resolution with a scale taken from 10 mm rounded
//   to pixels, so at 96 dpi its bars are narrower than the PDF's and it lies that much lower. The answer
//   lists every disagreement as text (empty: all agree).
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/PageImages.h"

struct DeliveryPart {
    const char* what;
    int x, y, width, height; // at 96 dpi, from the item's top-left corner
    bool bySize;             // also the width and height of its ink
};

inline const std::vector<DeliveryPart>& DeliveryParts() {
    static const std::vector<DeliveryPart> parts = {
        {"caption", 30, 5, 400, 30, true},
        {"rule", 30, 36, 700, 16, true},
        {"bar code", 30, 55, 300, 70, false},
        {"picture", 500, 55, 200, 130, true},
    };
    return parts;
}

constexpr double DeliveryItemPixels = 6000 * 96 / 2540.0;

inline std::vector<std::string> DeliveryDisagreements(const std::string& shown, int left, int top,
                                                      int visibleTop, int bottom, const std::string& written,
                                                      double scale, int items) {
    std::vector<std::string> out;
    auto at = [scale](double v) { return int(std::lround(v * scale)); };
    for (int item = 0; item < items; ++item)
        for (const DeliveryPart& p : DeliveryParts()) {
            const double itemTop = item * DeliveryItemPixels;
            const int x = at(p.x), y = at(itemTop + p.y), width = at(p.width), height = at(p.height);
            if (top + y < visibleTop || top + y + height > bottom)
                continue; // not shown, or not alone
            const std::string name = std::string(p.what) + " of item " + std::to_string(item + 1);
            PageBox a, b;
            if (!InkBox(shown, Region(left + x, top + y, width, height), &a)) {
                out.push_back(name + ": nothing shown");
                continue;
            }
            if (!InkBox(written, Region(x, y, width, height), &b)) {
                out.push_back(name + ": nothing in the PDF");
                continue;
            }
            const double drift = p.bySize ? 0 : 0.006 * (itemTop + p.y) * scale;
            auto check = [&](const char* edge, int got, int expected, double tolerance) {
                if (std::abs(got - expected) > tolerance)
                    out.push_back(name + ": " + edge + " " + std::to_string(got) + " where the PDF has " +
                                  std::to_string(expected));
            };
            check("left", a.x, b.x, 2);
            check("top", a.y, b.y, 2 + drift);
            if (p.bySize) {
                check("width", a.width, b.width, std::max(2.0, 0.03 * b.width));
                check("height", a.height, b.height, std::max(2.0, 0.03 * b.height));
            }
        }
    return out;
}
