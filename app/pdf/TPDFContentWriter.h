// TPDFContentWriter: the content operators the PDF canvas writes for nearly every glyph and rule of a page,
// written straight into the page's content stream.
//
// libharu formats each operator in a 512-byte buffer it clears byte by byte first, checks and writes it in
// several small writes: for a page of text that is most of the time a PDF takes. The writer makes the same
// bytes itself and writes a whole text object at once.
//
// Contract:
// - Bound to one page (Bind; null: none) by the canvas that draws on it; the page belongs to its printer.
// - A text object's bytes are held from BeginText to EndText (no one else writes into the page while one
//   is open: the glyph canvas draws a line from its first glyph to its EndRun through the writer) and
//   written before any of libharu's own calls; outside a text object every operator is written at once.
//   A text object that a failure leaves open is dropped with its page (the page is given up). What fits
//   the buffer libharu's memory stream is filling is copied there as its own write would copy it.
// - Each operator is the libharu function of its name, and leaves the content stream and the page state
//   (graphics mode, text matrix and text position, current point, colours, line width) exactly as that
//   function would. While PdfLog is open, and wherever the function would refuse the call (a graphics mode
//   or a value it does not take, no font, a font of two-byte codes, a vertical writing mode, a font name
//   that needs escaping), the function
//   itself is called through the trace layer, so trace lines, errors and their texts stay libharu's. A
//   write that fails throws TPDFException as the trace layer does.
// - Numbers are written in libharu's own form (FormatPDFReal: HPDF_FToA's digits, checked against it for
//   every float below 40000 in magnitude).
// - TextOut shows one glyph, a text of one byte: libharu shows it only when its width is not 0, a width
//   asked of libharu once per font, size, spacing and byte (the answer, and what asking marks in the font,
//   never change). Any other text goes to libharu.
#pragma once

#include <hpdf.h>

#include <cstddef>
#include <cstdint>

// Writes value as HPDF_FToA writes it (at most 12 characters) and returns the end; no terminator.
char* FormatPDFReal(char* out, float value);

class TPDFContentWriter {
public:
    TPDFContentWriter() = default;
    TPDFContentWriter(const TPDFContentWriter&) = delete;
    TPDFContentWriter& operator=(const TPDFContentWriter&) = delete;

    void Bind(HPDF_Page page);

    void BeginText();
    void EndText();
    void SetTextMatrix(HPDF_REAL a, HPDF_REAL b, HPDF_REAL c, HPDF_REAL d, HPDF_REAL x, HPDF_REAL y);
    void SetFontAndSize(HPDF_Font font, HPDF_REAL size);
    void TextOut(HPDF_REAL x, HPDF_REAL y, const char* text);
    void SetRGBFill(HPDF_REAL r, HPDF_REAL g, HPDF_REAL b);
    void SetRGBStroke(HPDF_REAL r, HPDF_REAL g, HPDF_REAL b);
    void SetLineWidth(HPDF_REAL width);
    void MoveTo(HPDF_REAL x, HPDF_REAL y);
    void LineTo(HPDF_REAL x, HPDF_REAL y);
    void Rectangle(HPDF_REAL x, HPDF_REAL y, HPDF_REAL width, HPDF_REAL height);
    void Stroke();
    void Fill();

private:
    // The page's state when the operator may be written here: the page is valid, PdfLog is closed and the
    // graphics mode is one of modes; null otherwise, after what is held was written.
    struct _HPDF_PageAttr_Rec* Direct(unsigned modes);
    // [from, to) after the operator's state change: held while a text object stays open, written with
    // what is held otherwise.
    void Emit(struct _HPDF_PageAttr_Rec* attr, const char* from, const char* to);
    // Writes what is held into the page's content stream, in one write.
    void Flush();
    void SetRGB(HPDF_REAL r, HPDF_REAL g, HPDF_REAL b, bool fill);
    // A path operator of count numbers (the first two its point; starts: it begins the path) written here,
    // or false (nothing done) where libharu's own is to run.
    bool PathPoint(unsigned modes, const HPDF_REAL* values, int count, const char* op, bool starts);
    // A painting operator that ends the path, or false as PathPoint.
    bool PathEnd(const char* op);
    // What libharu's text width of the one byte c is in the current font state (see TextOut).
    HPDF_REAL GlyphWidth(struct _HPDF_PageAttr_Rec* attr, unsigned char c);

    HPDF_Page page_ = nullptr;
    // The bytes of the open text object not written yet: libharu's stream is written once per text object
    // (or per this many bytes), not once per glyph.
    char pending_[4096];
    size_t pendingSize_ = 0;

    // The widths asked so far, by font state; a few states, as a table alternates between a few fonts.
    struct TWidths {
        HPDF_Font font = nullptr; // null: slot unused
        HPDF_REAL size = 0, charSpace = 0, wordSpace = 0;
        HPDF_REAL width[256];
        uint8_t known[256];
    };
    static constexpr int WidthSlots = 4;
    TWidths widths_[WidthSlots];
    int lastWidths_ = 0;
    int nextWidths_ = 0;
};
