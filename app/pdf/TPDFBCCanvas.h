// TPDFBCCanvas: the barcode primitives on a PDF page.
//
// Contract:
// - Made on the stack for one InternalWriteBarCode of TPDFOrvexCanvas, on its bound document and page
//   (both the printer's). Device units are canvas units (hundredths of a millimetre, y downwards):
//   Prepare sets both scales to 1, and every point goes to user space as x k, H - y k with H the page
//   height as libharu gives it.
// - Bars are filled black; texts are black, in base-14 Helvetica with the CP1252 encoder, each TextOut in
//   its own text object; a turned text's origin is set in its text matrix. A text size that a PDF page cannot
//   have (0 or less, above 600 points) draws no text rather than failing the page.
// - libharu failures arrive as TPDFException through the trace layer.
#pragma once

#include <hpdf.h>

#include "canvas/barcode/TBCCanvas.h"

class TPDFBCCanvas : public TBCCanvas {
public:
    TPDFBCCanvas(HPDF_Doc document, HPDF_Page page);
    ~TPDFBCCanvas() override = default;

    void Prepare(TBCSettings* settings) override;
    int SetFont(int size, int rotation, bool isExplicit) override;
    void FillQuad(const TBCPoint points[4], bool filled) override;
    void WriteCenteredChar(int x, int y, int cellWidth, int character) override;
    void TextOut(int x, int y, const char* text) override;

    double FontSize() const { return fontSize_; }

private:
    HPDF_REAL X(int32_t x) const;
    HPDF_REAL Y(int32_t y) const;
    bool CanWriteText() const;

    HPDF_Page page_;
    HPDF_Doc document_;
    HPDF_REAL pageHeight_;
    HPDF_Font font_;
    double boxRatio_;    // |(bottom - top) / (right - left)| of the font's bounding box
    double offsetX_ = 0; // points from the text's top-left corner to its baseline start
    double offsetY_ = 0;
    double cos_ = 1;
    double sin_ = 0;
    double fontSize_ = 0; // points
};
