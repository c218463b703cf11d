// TDTCanvasPDF: the VovoDezi output canvas of a PDF page.
//
// Contract:
// - Lives on the stack for one InternalWriteText or InternalWriteRTF of its TPDFOrvexCanvas, whose bound
//   page it draws on. The layout (TDTText::LineLayout) calls SelectFont, WriteChar per character and
//   EndRun per line; glyphs arrive by the top-left corner of their cell in canvas coordinates and are
//   drawn at their baseline.
// - WriteChar appends every character to the hints (when given), drawing or not; nothing is drawn unless
//   the draw flag is set. Every line opens its own text object, which EndRun closes; EndRun then strokes
//   the underline segments of the line, each once. On a turned line every glyph's origin is set in the
//   text matrix before it is drawn, so it lands exactly where its TextOut says. A run whose size no PDF
//   font can have (PDFFontSizeAllowed) draws no glyphs, and the page goes on.
// - Characters are cell codes: Windows-1252 bytes, drawn as they are, or code points beyond 255, mapped
//   back to the code page.
#pragma once

#include <climits>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "canvas/text/TDTCanvas.h"

class TPDFOrvexCanvas;
class TPDFTextLayouts;
class TTextHints;

class TDTCanvasPDF : public TDTCanvas {
public:
    TDTCanvasPDF(TPDFOrvexCanvas* owner, TTextHints* hints, bool draw, std::ostream* messages);
    ~TDTCanvasPDF() override = default;

    void SelectFont(TDTFormat* format, TDTLine* line) override;
    void WriteChar(int x, int y, uint16_t c, TDTLine* line) override;
    void EndRun(TDTLine* line) override;

    void SetColor(const float color[3]);
    void SetScale(double scale) { scale_ = scale; }
    // Every call from here on is also recorded into layouts (null: none), drawing or not.
    void RecordInto(TPDFTextLayouts* layouts) { layouts_ = layouts; }

private:
    struct TSegment {
        int32_t x1, y1, x2, y2;
    };

    void OpenText(TDTLine* line);
    void CloseUnderline(int x, TDTLine* line);

    double scale_ = 1.0;
    float color_[3] = {0, 0, 0};
    TPDFOrvexCanvas* owner_;
    bool textOpen_ = false;
    double offsetX_ = 0; // glyph offset from the cell's top-left corner to its baseline, canvas units
    double offsetY_ = 0;
    int32_t underlineX_ = INT_MAX; // INT_MAX: no underline open
    int32_t underlineY_ = INT_MAX;
    bool underlineOn_ = false;
    bool sizeAllowed_ = true; // the run's font size is one a PDF page can have: its glyphs are drawn
    std::vector<TSegment> segments_;
    TTextHints* hints_;
    bool draw_;
    std::ostream* messages_;
    TPDFTextLayouts* layouts_ = nullptr;
};
