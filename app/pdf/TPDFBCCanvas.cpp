/*
 * Draws the bars and texts of a barcode on a libharu page, flipping y because canvas units count
 * downwards and PDF points upwards. SetFont has to run before the text methods: it works out the
 * size, the turn and the offset to the baseline that WriteCenteredChar and TextOut then read.
 * Until it has, the size is 0, which both refuse, so they draw nothing. Bars need no such
 * preparation, and FillQuad sets its own colour.
 */
#include "app/pdf/TPDFBCCanvas.h"

#include <cmath>
#include <cstdlib>

#include "app/pdf/PDFTrace.h"
#include "app/pdf/TPDFPrinterSetup.h"
#include "canvas/barcode/TBCSettings.h"
#include "platform/Cp1252.h"

TPDFBCCanvas::TPDFBCCanvas(HPDF_Doc document, HPDF_Page page)
    : page_(page), document_(document), pageHeight_(TraceHPDF_Page_GetHeight(page)),
      font_(TraceHPDF_GetFont(document, "Helvetica", "CP1252")) {
    const HPDF_Box box = TraceHPDF_Font_GetBBox(font_);
    const double width = box.right - box.left;
    boxRatio_ = width != 0 ? std::fabs((box.bottom - box.top) / width) : 1.0;
}

HPDF_REAL TPDFBCCanvas::X(int32_t x) const {
    return static_cast<HPDF_REAL>(x * PDFPointsPerHimetric);
}

HPDF_REAL TPDFBCCanvas::Y(int32_t y) const {
    return static_cast<HPDF_REAL>(pageHeight_ - y * PDFPointsPerHimetric);
}

bool TPDFBCCanvas::CanWriteText() const {
    return PDFFontSizeAllowed(fontSize_);
}

void TPDFBCCanvas::Prepare(TBCSettings* settings) {
    settings->xScale = 1;
    settings->yScale = 1;
}

// An explicit size is divided by the box ratio first, so that the multiplication below cancels it:
// with a ratio of 0.8, an explicit 400 gives n = 500 and a text 400 units high, while a plain 400
// gives 320. The caller gets n, cut to a whole number, even when the size is refused.
int TPDFBCCanvas::SetFont(int size, int rotation, bool isExplicit) {
    double h = size;
    if (isExplicit && boxRatio_ != 0)
        h /= boxRatio_;
    const int n = static_cast<int>(h);
    fontSize_ = n * boxRatio_ * PDFPointsPerHimetric;
    if (!CanWriteText())
        return n;
    TraceHPDF_Page_SetFontAndSize(page_, font_, static_cast<HPDF_REAL>(fontSize_));
    // Only the proportion of the two counts: ascent 750 and descent 250 put the baseline of a 12
    // point text 12 - 12 / 4 = 9 points down.
    const double ascent = std::abs(TraceHPDF_Font_GetAscent(font_));
    const double descent = std::abs(TraceHPDF_Font_GetDescent(font_));
    // The baseline lies the ascent's share of the size below the text's top.
    const double baseline = descent > 0 ? fontSize_ - fontSize_ / (ascent / descent + 1) : fontSize_;
    cos_ = 1;
    sin_ = 0;
    offsetX_ = 0;
    offsetY_ = baseline;
    if (rotation != 0) {
        // Tenths of a degree, clockwise: 900 becomes -90 degrees, so sin_ is nearly -1 and the
        // text runs down the page.
        const double angle = -rotation / 1800.0 * 3.141592;
        cos_ = std::cos(angle);
        sin_ = std::sin(angle);
        offsetX_ = baseline * sin_;
        offsetY_ = baseline * cos_;
    }
    return n;
}

void TPDFBCCanvas::FillQuad(const TBCPoint points[4], bool filled) {
    if (!filled)
        return;
    TraceHPDF_Page_SetRGBFill(page_, 0, 0, 0);
    // Starting at the last corner lets the loop's four lines close the outline.
    TraceHPDF_Page_MoveTo(page_, X(points[3].x), Y(points[3].y));
    for (int i = 0; i < 4; ++i)
        TraceHPDF_Page_LineTo(page_, X(points[i].x), Y(points[i].y));
    TraceHPDF_Page_Fill(page_);
}

void TPDFBCCanvas::WriteCenteredChar(int x, int y, int cellWidth, int character) {
    if (!CanWriteText())
        return;
    const uint8_t byte = static_cast<uint8_t>(character);
    // Font widths are thousandths of the font size.
    const double glyph = TraceHPDF_Font_GetUnicodeWidth(font_, Cp1252ToUnicode(byte)) * fontSize_ / 1000;
    const double s = (cellWidth * PDFPointsPerHimetric - glyph) * 0.5;
    // TextOut reads the offsets from the members, so the shift is lent to them and taken back for
    // the next character.
    const double savedX = offsetX_;
    const double savedY = offsetY_;
    offsetX_ += cos_ * s;
    offsetY_ += sin_ * s;
    const char text[2] = {static_cast<char>(byte), '\0'};
    TextOut(x, y, text);
    offsetX_ = savedX;
    offsetY_ = savedY;
}

void TPDFBCCanvas::TextOut(int x, int y, const char* text) {
    if (!CanWriteText() || !text || !*text)
        return;
    const HPDF_REAL px = static_cast<HPDF_REAL>(X(x) + offsetX_);
    const HPDF_REAL py = static_cast<HPDF_REAL>(Y(y) - offsetY_);
    // A turned text's origin goes into the text matrix, so that libharu's relative move is 0: it divides
    // by the matrix's cosine in single precision, which is nearly 0 at 90 and 270 degrees.
    const bool turned = sin_ != 0;
    TraceHPDF_Page_BeginText(page_);
    TraceHPDF_Page_SetTextMatrix(page_, static_cast<HPDF_REAL>(cos_), static_cast<HPDF_REAL>(sin_),
                                 static_cast<HPDF_REAL>(-sin_), static_cast<HPDF_REAL>(cos_), turned ? px : 0,
                                 turned ? py : 0);
    TraceHPDF_Page_SetRGBFill(page_, 0, 0, 0);
    TraceHPDF_Page_TextOut(page_, px, py, text);
    TraceHPDF_Page_EndText(page_);
}
