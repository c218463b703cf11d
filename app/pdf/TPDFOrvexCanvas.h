// TPDFOrvexCanvas: the output device that draws canvas operations onto one PDF page.
//
// Contract:
// - Constructed with the report's keys table and attachment list and a messages stream (may be null;
//   font and image warnings go there), then bound with SetPage to its printer's current page before the
//   first drawing call. Everything bound (document, page, caches, setup, screen context) belongs to the
//   printer, which must outlive the canvas; the canvas draws only on the page it was bound to.
// - Coordinates arrive in hundredths of a millimetre, y downwards, in page coordinates (TCanvasActive
//   applies the origins). A length L becomes L x k points and a y becomes H - y x k, with
//   k = PDFPointsPerHimetric and H the page height in whole points, libharu's height truncated (841 on
//   A4, whose page is 841.89 high; the barcode canvas flips against the exact height). An undefined
//   coordinate reads as -12345 and never stops an operation.
// - Every device operation first writes its "PDFCANVAS ..." line to PdfLog (when open); libharu is
//   called through the trace layer, so a libharu failure arrives as TPDFException and ends the page. The
//   operators of glyphs, rules and fills go through the page's TPDFContentWriter, which writes libharu's
//   bytes itself while PdfLog is closed.
// - Fills are always solid in the text colour; recorded text hints are never replayed
//   (AcceptsTextHints is false).
// - Each canvas state pushed saves the page's graphics state (q), up to MaxSavedStates open at once;
//   states pushed deeper save none, which loses nothing: every drawing operation sets the colours, line
//   width and font it draws with, and a text's clip keeps a graphics state of its own.
// - A text measured (not drawn) is kept by the document's font cache (TPDFTextLayouts); written again in
//   the same format and width it is measured or drawn from that layout: the same libharu calls and
//   hints as laying it out again, without the layout (a text only measured, filling no hints, takes
//   its lines alone). Turned texts and texts written while PdfLog is open are always laid out, in one
//   scratch text the canvas keeps for its storage.
#pragma once

#include <hpdf.h>

#include <iosfwd>

#include "app/pdf/TPDFContentWriter.h"
#include "app/pdf/TPDFEmbeddedFont.h"
#include "canvas/TCanvasActive.h"
#include "canvas/text/TDTText.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"

class TPDFImageCache;
class TPDFPrinter;
class TR2DTTextCache;
class TFontCache;
struct TDTLine;
struct TPDFPrinterSetup;

class TPDFOrvexCanvas : public TCanvasActive {
public:
    // The state of a canvas after Reset, and what stands in for what a report leaves out.
    static constexpr const char* DefaultFace = "Helvetica";
    static constexpr int DefaultFontSize = 423;     // hundredths of a millimetre (12 points)
    static constexpr int UnsizedFontSize = 500;     // a SetFont without a size above 0
    static constexpr float LineWidth = 0.25f;       // points: every line drawn
    static constexpr float MissingImageGrey = 0.8f; // the box drawn where an image cannot be had
    static constexpr int DefaultOleDpi = 150;       // OLE pictures rendered without a PDF setup

    TPDFOrvexCanvas(TKeyTable* keys, TAttachmentList* attachments, std::ostream* messages);
    ~TPDFOrvexCanvas() override;

    // Binds the printer's current page and everything of the printer the drawing needs.
    void SetPage(TPDFPrinter& printer);

    bool AcceptsTextHints() override;
    int LineHeight() override;
    // Face DefaultFace, style 0, size DefaultFontSize, escapement 0, background inactive, both colours
    // black; the canvas state stack is left to TCanvasActive.
    void Reset() override;

    HPDF_Page Page() const { return page_; }
    // The bound page's content stream (app/pdf/TPDFContentWriter.h).
    TPDFContentWriter& Content() { return content_; }
    int PageWidthPoints() const { return pageWidth_; }
    int PageHeightPoints() const { return pageHeight_; }
    TPDFEmbeddedFont* Fonts() const { return fonts_; }

protected:
#define CANVAS_DEVICE_OP(result, name, parameters) result name parameters override;
#include "canvas/CanvasDeviceOps.def"

private:
    // Canvas x and y to PDF user space.
    HPDF_REAL X(int32_t x) const;
    HPDF_REAL Y(int32_t y) const;
    // The path of a rectangle in user space, as fills and clips draw it.
    void RectanglePath(const TRect& rect);
    // The background quadrilateral of one laid-out line, turned with it.
    void FillLineBackground(const TDTLine& line);
    // The image stretched into rect, or the grey box of a missing one.
    void DrawImageOrBox(HPDF_Image image, const TRect& rect);

    // The PDF font and the formats of the current face, style and size, as the document's font cache gives
    // them: TextFontEntry first (it resolves the face), then TextFormat. The last few fonts are
    // remembered (a table alternates between a few), until the canvas is bound to a page or the cache is
    // given a new document (its generation changes), and not used while PdfLog is open (the cache's
    // lookups write trace lines of their own, in this order). The cache never changes an answer within
    // one document, so a remembered answer is the answer.
    struct TTextFont {
        static constexpr int AlignmentCount = 4;
        bool valid = false;
        uint64_t generation = 0;
        TStr face;
        int style = 0;
        int size = 0;
        TPDFEmbeddedFontEntry entry;
        TPDFDTFormat* shared = nullptr;
        TPDFDTFormat* variants[AlignmentCount][2] = {}; // FormatVariant's answers, by alignment and underline
    };
    const TPDFEmbeddedFontEntry& TextFontEntry();
    TPDFDTFormat* TextFormat(int alignment, bool underline);

    HPDF_Page page_ = nullptr;
    TPDFContentWriter content_;
    std::ostream* messages_;
    HPDF_Doc document_ = nullptr;
    TPDFEmbeddedFont* fonts_ = nullptr;
    TPDFImageCache* images_ = nullptr;
    const TPDFPrinterSetup* setup_ = nullptr;
    int pageWidth_ = 0;  // points, truncated
    int pageHeight_ = 0; // points, truncated
    HDC screenDC_ = nullptr;
    TR2DTTextCache* rtfTexts_ = nullptr;
    TFontCache* gdiFonts_ = nullptr;

    // libharu (like PDF readers) keeps at most HPDF_LIMIT_MAX_GSTATE graphics states on a page, the page's
    // own first; one more is left for a text's clip or an image, which save one of their own.
    static constexpr int MaxSavedStates = HPDF_LIMIT_MAX_GSTATE - 2;
    int savedStates_ = 0;   // graphics states saved by InternalPushState and not yet restored
    int unsavedStates_ = 0; // canvas states pushed on top of those without a graphics state of their own

    static constexpr int TextFontSlots = 4;
    TTextFont textFonts_[TextFontSlots];
    int textFont_ = 0; // the slot of the current font
    TDTText scratch_;  // the text being laid out, kept for its storage

    // The current face is faces_[face_]; the others are the last few faces set (SetFace).
    static constexpr int FaceSlots = 4;
    TStr faces_[FaceSlots];
    int face_ = 0;
    const TStr& Face() const {
        return faces_[face_];
    }
    void SetFace(const char* face);
    int style_ = 0;              // fst... bits
    int size_ = DefaultFontSize; // hundredths of a millimetre
    int escapement_ = 0;         // tenths of a degree
    float textColor_[3] = {0, 0, 0};
    float bgColor_[3] = {0, 0, 0};
    bool bgActive_ = false;
};
