// TRasterBCCanvas: a barcode canvas that paints filled quads into a grey image, for decoding tests of the
// coders alone (without a device).
//
// Contract: one device unit is one pixel. Prepare sets the settings' scales to scale; quads are filled
// as their bounding boxes, which is exact for symbols at right angles, and clipped to the image; text is
// not drawn (SetFont answers 0, so the bars keep the whole height). WritePgm writes the image as a
// binary PGM file, white background, black bars.
#pragma once

#include "canvas/barcode/TBCCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

class TRasterBCCanvas : public TBCCanvas {
public:
    TRasterBCCanvas(int width, int height, double scale);

    void Prepare(TBCSettings* settings) override;
    int SetFont(int size, int rotation, bool isExplicit) override { return 0; }
    void FillQuad(const TBCPoint points[4], bool filled) override;
    void WriteCenteredChar(int x, int y, int cellWidth, int character) override {}
    void TextOut(int x, int y, const char* text) override {}

    bool WritePgm(const std::string& path) const;

private:
    int width_;
    int height_;
    double scale_;
    std::vector<uint8_t> pixels_;
};
