#include "app/pdf/TDTCanvasPDF.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/pdf/PDFTrace.h"
#include "app/pdf/TPDFContentWriter.h"
#include "app/pdf/TPDFEmbeddedFont.h"
#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinterSetup.h"
#include "app/pdf/TPDFTextLayouts.h"
#include "canvas/text/TDTFormat.h"
#include "canvas/text/TDTLine.h"
#include "core/TTextHints.h"
#include "core/TraceState.h"
#include "platform/Cp1252.h"

TDTCanvasPDF::TDTCanvasPDF(TPDFOrvexCanvas* owner, TTextHints* hints, bool draw, std::ostream* messages)
    : owner_(owner), hints_(hints), draw_(draw), messages_(messages) {}

// Glyphs take the colour when the next text object opens and underlines take it in EndRun; a text
// object already open keeps its fill colour.
void TDTCanvasPDF::SetColor(const float color[3]) {
    std::copy(color, color + 3, color_);
}

void TDTCanvasPDF::OpenText(TDTLine* line) {
    if (textOpen_)
        return;
    underlineX_ = INT_MAX;
    underlineY_ = INT_MAX;
    TPDFContentWriter& content = owner_->Content();
    content.BeginText();
    textOpen_ = true;
    const HPDF_REAL c = static_cast<HPDF_REAL>(line->cos);
    const HPDF_REAL s = static_cast<HPDF_REAL>(line->sin);
    content.SetTextMatrix(c, -s, s, c, 0, 0);
    content.SetRGBFill(color_[0], color_[1], color_[2]);
}

void TDTCanvasPDF::SelectFont(TDTFormat* format, TDTLine* line) {
    if (layouts_)
        layouts_->Select(format);
    if (!draw_)
        return;
    OpenText(line);
    const int flags = format->StyleFlags();
    underlineOn_ = (flags & TDTFormat::StyleUnderline) != 0;
    // The format's bold (1) and italic (2) flags are the PDF style's bits.
    const int pdfStyle = flags & 3;
    const TPDFEmbeddedFontEntry entry = owner_->Fonts()->Resolve(format->FaceName(), pdfStyle, messages_);
    const int height = format->Height();
    const double size = height * PDFPointsPerHimetric;
    if (std::ostream* log = PdfLog)
        *log << "RTF - SelectFont DTFormat=" << format->ClassName() << " FaceName=[" << format->FaceName()
             << "] PDFStyle=" << pdfStyle << " Underline=" << underlineOn_
             << " PDFFont=" << static_cast<const void*>(entry.Font) << " RealSize=" << height << std::endl;
    // Font and size are graphics state, kept across text objects and restored by GRestore (libharu keeps
    // its copy the same way): most texts of a page use the font already set, and repeating it only
    // lengthens the content stream.
    HPDF_Page page = owner_->Page();
    const HPDF_REAL pdfSize = static_cast<HPDF_REAL>(size);
    // A size no PDF font can have (a text taller than 21 cm, a damaged face's ratio) draws nothing of this
    // run instead of failing the page.
    sizeAllowed_ = PDFFontSizeAllowed(pdfSize);
    if (sizeAllowed_ &&
        (HPDF_Page_GetCurrentFont(page) != entry.Font || HPDF_Page_GetCurrentFontSize(page) != pdfSize))
        owner_->Content().SetFontAndSize(entry.Font, pdfSize);
    // Glyphs are placed by the top of their cell and drawn at their baseline.
    const int d = static_cast<int>(scale_ * height - height * entry.WinDescentOnAscentRatio);
    int ox = 0, oy = 0;
    line->RotateVector(0, d, &ox, &oy);
    offsetX_ = ox;
    offsetY_ = oy;
}

void TDTCanvasPDF::WriteChar(int x, int y, uint16_t c, TDTLine* line) {
    if (layouts_)
        layouts_->Char(x, y, c);
    if (hints_)
        hints_->Push(x, y, c);
    if (!draw_ || !sizeAllowed_)
        return;
    OpenText(line);
    // Cells below 256 are the report's Windows-1252 bytes, which the CP1252 encoder draws as they are;
    // only a code point beyond them is mapped back to the code page.
    const char text[2] = {static_cast<char>(c < 256 ? c : UnicodeToCp1252(c)), '\0'};
    const double k = PDFPointsPerHimetric;
    const HPDF_REAL px = static_cast<HPDF_REAL>((x + offsetX_) * k);
    const HPDF_REAL py = static_cast<HPDF_REAL>(owner_->PageHeightPoints() - (y + offsetY_) * k);
    TPDFContentWriter& content = owner_->Content();
    // libharu turns the position into a move relative to the text matrix, dividing by its first entry
    // in single precision: on a turned line (the cosine of 90 degrees here is 3.27e-7, not 0) the glyph
    // would land points away. The matrix itself carries a turned glyph's origin, so the move is 0.
    if (line->sin != 0) {
        const HPDF_REAL c = static_cast<HPDF_REAL>(line->cos);
        const HPDF_REAL s = static_cast<HPDF_REAL>(line->sin);
        content.SetTextMatrix(c, -s, s, c, px, py);
    }
    content.TextOut(px, py, text);
    if (underlineOn_ && underlineX_ == INT_MAX) {
        underlineX_ = x;
        underlineY_ = static_cast<int32_t>(y + offsetY_);
    } else if (!underlineOn_ && underlineX_ != INT_MAX) {
        CloseUnderline(x, line);
    }
}

void TDTCanvasPDF::CloseUnderline(int x, TDTLine* line) {
    // Both ends use the first character's baseline, lowered by a tenth of the line height, so the
    // stroke stays straight when the font changes along it.
    const int32_t y = underlineY_ + static_cast<int32_t>(line->height * 0.1);
    TSegment segment;
    line->Rotate(underlineX_, y, &segment.x1, &segment.y1);
    line->Rotate(x, y, &segment.x2, &segment.y2);
    segments_.push_back(segment);
    underlineX_ = INT_MAX;
    underlineY_ = INT_MAX;
}

void TDTCanvasPDF::EndRun(TDTLine* line) {
    if (layouts_)
        layouts_->End();
    if (!draw_)
        return;
    TPDFContentWriter& content = owner_->Content();
    if (textOpen_) {
        content.EndText();
        textOpen_ = false;
    }
    if (underlineX_ != INT_MAX)
        CloseUnderline(line->x + line->width, line);
    if (segments_.empty())
        return;
    const double k = PDFPointsPerHimetric;
    const double h = owner_->PageHeightPoints();
    content.SetLineWidth(static_cast<HPDF_REAL>(std::max(0.25, line->height * 0.05 * k)));
    content.SetRGBStroke(color_[0], color_[1], color_[2]);
    for (const TSegment& s : segments_) {
        content.MoveTo(static_cast<HPDF_REAL>(s.x1 * k), static_cast<HPDF_REAL>(h - s.y1 * k));
        content.LineTo(static_cast<HPDF_REAL>(s.x2 * k), static_cast<HPDF_REAL>(h - s.y2 * k));
        content.Stroke();
    }
    segments_.clear();
}
