// One page drawn by the GDI device into an image and by the PDF device into a PDF rendered at the same
// resolution: each text starts in the same place, within a pixel at 96 dpi.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "canvas/gdi/TWinCanvas.h"
#include "core/TKeyTable.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace {

// Where each sample text goes, in hundredths of a millimetre.
struct Placed {
    int x, y, size;
    const char* text;
};
constexpr Placed Samples[] = {
    {2000, 3000, 423, "Quarterly ledger"},
    {11000, 8000, 600, "Amount 10.00"},
    {3000, 20000, 800, "Page 3 of 3"},
};
constexpr int WidthPx = 794, HeightPx = 1123; // A4 at 96 dpi

void DrawSamples(TCanvas& canvas) {
    for (const Placed& p : Samples) {
        canvas.SetFont(0, "Arial", p.size, 0);
        canvas.WriteText(TRect(p.x, p.y, p.x + 15000, p.y + 3000), p.text, 0x10, nullptr);
    }
}

// A grey image, 0 black .. 255 white.
struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    bool Dark(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] < 128; }
};

// A binary PGM (P5) as pdftoppm -gray writes it.
Gray ReadPgm(const std::string& path) {
    Gray image;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();
    if (magic != "P5" || maxValue != 255 || image.width <= 0 || image.height <= 0)
        return Gray();
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    in.read(reinterpret_cast<char*>(image.pixels.data()), std::streamsize(image.pixels.size()));
    return in ? image : Gray();
}

// The ink's bounding box within a window around a sample: left, top, right, bottom in pixels.
std::vector<int> InkBox(const Gray& image, const Placed& p) {
    const int x0 = p.x * 96 / 2540 - 4, y0 = p.y * 96 / 2540 - 4;
    const int x1 = std::min(image.width, x0 + 15000 * 96 / 2540), y1 = std::min(image.height, y0 + 60);
    std::vector<int> box{INT32_MAX, INT32_MAX, -1, -1};
    for (int y = std::max(0, y0); y < y1; ++y)
        for (int x = std::max(0, x0); x < x1; ++x)
            if (image.Dark(x, y)) {
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
    return box;
}

TEST(GdiAndPdfPages, TextLandsInTheSamePlacesWithinAPixel) {
    TempFolder folder;
    const std::string pdf = folder.File("page.pdf");
    {
        TPDFPrinter printer;
        TPDFPrinterSetup setup; // A4 portrait
        printer.Create(pdf.c_str(), setup);
        TKeyTable keys;
        TPDFOrvexCanvas canvas(&keys, nullptr, nullptr);
        printer.AddPage();
        canvas.SetPage(printer);
        canvas.EnableOutput();
        DrawSamples(canvas);
        printer.Finish(nullptr, false);
    }
    ASSERT_EQ(
        RunTool("pdftoppm -r 96 -gray -singlefile " + ShellQuote(pdf) + " " + ShellQuote(folder.File("pdf")))
            .status,
        0);
    const Gray fromPdf = ReadPgm(folder.File("pdf.pgm"));
    ASSERT_EQ(fromPdf.width, WidthPx);
    ASSERT_EQ(fromPdf.height, HeightPx);

    MemoryCanvas memory(WidthPx, HeightPx);
    SetMapMode(memory.dc(), MM_HIMETRIC);
    TKeyTable keys;
    {
        TWinCanvas canvas(&keys, nullptr, memory.dc(), false);
        canvas.EnableOutput();
        DrawSamples(canvas);
    }
    Gray fromGdi;
    fromGdi.width = WidthPx;
    fromGdi.height = HeightPx;
    for (int y = 0; y < HeightPx; ++y)
        for (int x = 0; x < WidthPx; ++x)
            fromGdi.pixels.push_back(GetGValue(memory.Pixel(x, y)));

    for (const Placed& p : Samples) {
        const std::vector<int> a = InkBox(fromPdf, p), b = InkBox(fromGdi, p);
        ASSERT_GE(a[2], 0) << p.text << ": no ink in the PDF";
        ASSERT_GE(b[2], 0) << p.text << ": no ink in the GDI image";
        // Left and the bottom of the descenders within a pixel. The top of the capitals may sit a pixel
        // higher in the PDF: its Helvetica is the viewer's face, not the GDI layer's Arial, and their cap
        // heights differ slightly while their baselines agree. The PDF text is a few percent smaller: its
        // em is the size over the face's horizontal-header height, the GDI cell its Windows ascent and
        // descent (Arial: 2355 and 2288 units), so its right end may come that share of the width sooner.
        EXPECT_NEAR(a[0], b[0], 1) << p.text << " left";
        EXPECT_LE(a[2], b[2] + 1) << p.text << " right";
        EXPECT_GE(a[2], b[2] - 1 - (b[2] - b[0]) * 0.035) << p.text << " right";
        EXPECT_NEAR(a[3], b[3], 1) << p.text << " bottom";
        EXPECT_NEAR(a[1], b[1], 2) << p.text << " top";
    }
}

} // namespace
