/*
 * Turns canvas operations into PDF page content: text, rules, fills, images and bar codes. SetPage
 * comes first, as it supplies the page, caches and page height that the rest relies on. The
 * setters merely store face, style, size, colours and background; the drawing operations read that
 * state later and write the operators. Text takes the longest path: the current font is resolved,
 * a layout format derived, and each line is either replayed from a kept layout or laid out afresh,
 * with both ways sharing one advance step. Measuring runs the same path with drawing switched off.
 */
#include "app/pdf/TPDFOrvexCanvas.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "app/pdf/PDFTrace.h"
#include "app/pdf/TDTCanvasPDF.h"
#include "app/pdf/TPDFBCCanvas.h"
#include "app/pdf/TPDFDTFormat.h"
#include "app/pdf/TPDFEmbeddedFont.h"
#include "app/pdf/TPDFImageCache.h"
#include "app/pdf/TPDFPrinter.h"
#include "app/pdf/TPDFPrinterSetup.h"
#include "app/pdf/TPDFTextLayouts.h"
#include "app/pdf/TPDFTraceLine.h"
#include "canvas/barcode/DrawBarCode.h"
#include "canvas/text/LayOutRtfBlock.h"
#include "canvas/text/TDTLine.h"
#include "canvas/text/TDTText.h"
#include "canvas/text/TR2DTTextCache.h"
#include "canvas/text/TR2DTTextFile.h"
#include "core/TTextHints.h"

namespace {

// One "PDFCANVAS ..." line.
class TCanvasTrace : public TPDFTraceLine {
public:
    explicit TCanvasTrace(const char* operation) : TPDFTraceLine("PDFCANVAS ", operation) {}
};

// Lets a null string be traced, measured and looked up as an empty one.
const char* TextOrEmpty(const char* text) {
    return text ? text : "";
}

float ColorComponent(int value) {
    // Clamping comes before the division, so the result stays within 0 to 1: 128 gives about
    // 0.502, 300 gives 1 and -5 gives 0.
    return static_cast<float>(std::clamp(value, 0, 255)) / 255.0f;
}

// A length in user space; undefined ends read as -12345, in 64 bits so that no difference overflows.
HPDF_REAL Length(int32_t from, int32_t to) {
    // The sign is kept, so a rectangle given right to left has a negative length. From 1000 to
    // 3540 is 2540 units, one inch, or about 72 points.
    const double d = static_cast<double>(PlainCoord(to)) - static_cast<double>(PlainCoord(from));
    return static_cast<HPDF_REAL>(d * PDFPointsPerHimetric);
}

} // namespace

TPDFOrvexCanvas::TPDFOrvexCanvas(TKeyTable* keys, TAttachmentList* attachments, std::ostream* messages)
    : TCanvasActive(keys, attachments), messages_(messages) {
    // The qualified name binds the call to this class, as virtual dispatch inside a constructor
    // would in any case. Reset touches no page, so it can run before SetPage.
    TPDFOrvexCanvas::Reset();
}

TPDFOrvexCanvas::~TPDFOrvexCanvas() = default;

// Font, colours and background carry over from the page before; what belongs to the page or the
// printer is replaced.
void TPDFOrvexCanvas::SetPage(TPDFPrinter& printer) {
    TCanvasTrace("SetPage").Arg("PDFPrinter", printer).End();
    page_ = printer.Page();
    content_.Bind(page_);
    document_ = printer.Document();
    fonts_ = &printer.Fonts();
    images_ = &printer.Images();
    setup_ = &printer.Setup();
    screenDC_ = printer.ScreenDC();
    rtfTexts_ = &printer.RtfTexts();
    gdiFonts_ = &printer.GdiFonts();
    // A slot is matched by generation, face, style and size, not by the cache that filled it, so
    // binding drops them all before a different cache could be taken for the same one.
    for (TTextFont& f : textFonts_)
        f.valid = false;
    // Needs page_ set above. Y flips against this truncated height, so every vertical position
    // depends on it.
    pageWidth_ = static_cast<int>(TraceHPDF_Page_GetWidth(page_));
    pageHeight_ = static_cast<int>(TraceHPDF_Page_GetHeight(page_));
    // Graphics states belong to a page, so the counts start again with it.
    savedStates_ = 0;
    unsavedStates_ = 0;
}

bool TPDFOrvexCanvas::AcceptsTextHints() {
    return false;
}

int TPDFOrvexCanvas::LineHeight() {
    if (std::ostream* log = PdfLog)
        *log << "PDFCANVAS LineHeight () - Returns: " << size_ << std::endl;
    // This is the font size as set, not a height measured from the font.
    return size_;
}

void TPDFOrvexCanvas::Reset() {
    TCanvasTrace("Reset").End();
    // The font slots need no clearing here: they are looked up by face, style and size, so an old
    // entry cannot match the new state by mistake.
    SetFace(DefaultFace);
    style_ = 0;
    size_ = DefaultFontSize;
    escapement_ = 0;
    bgActive_ = false;
    std::fill(std::begin(textColor_), std::end(textColor_), 0.0f);
    std::fill(std::begin(bgColor_), std::end(bgColor_), 0.0f);
}

HPDF_REAL TPDFOrvexCanvas::X(int32_t x) const {
    return static_cast<HPDF_REAL>(PlainCoord(x) * PDFPointsPerHimetric);
}

HPDF_REAL TPDFOrvexCanvas::Y(int32_t y) const {
    // PDF's y axis points up, hence the subtraction. On A4, y = 0 gives 841 and y = 29700, the
    // bottom edge, gives about -0.89, because the page height has lost its fraction.
    return static_cast<HPDF_REAL>(pageHeight_ - PlainCoord(y) * PDFPointsPerHimetric);
}

void TPDFOrvexCanvas::RectanglePath(const TRect& rect) {
    // The path starts at the top left corner and the negated height makes it run downwards. It is
    // left open for the caller to fill or clip, so colours have to be set before this call.
    content_.Rectangle(X(rect.p1.x), Y(rect.p1.y), Length(rect.p1.x, rect.p2.x),
                       -Length(rect.p1.y, rect.p2.y));
}

// ---- text -------------------------------------------------------------------------------------------

TRect TPDFOrvexCanvas::InternalWriteText(const TRect& rect, const char* text, int constraints,
                                         TTextHints* hints) {
    text = TextOrEmpty(text);
    TCanvasTrace("InternalWriteText")
        .Arg("Rect", rect)
        .Arg("Str", text)
        .Arg("Constraints", constraints)
        .Arg("TextHints", hints)
        .End();
    // This call must come before TextFormat, which works on the slot selected here. The format is
    // made r times as high as the font size, and the glyph canvas gets the inverse, 1 / r, as its
    // scale.
    const double r = TextFontEntry().WinPositiveRatio;
    if (hints) {
        hints->Clear();
        hints->Reserve(static_cast<int32_t>(std::strlen(text)));
    }
    const bool clip = (constraints & cnsClip) != 0;
    // The clip operator takes effect with the next path-ending operator, so EndPath finishes the
    // rectangle without painting it. A clip can't be widened again within one graphics state,
    // hence the save here and the restore after the last line.
    if (clip) {
        TraceHPDF_Page_GSave(page_);
        RectanglePath(rect);
        TraceHPDF_Page_Clip(page_);
        TraceHPDF_Page_EndPath(page_);
    }

    // When several alignment bits are set the first match wins: left fit before right, right
    // before centre. No bit at all means left.
    const int alignment = (constraints & cnsAlignLeftFit)  ? TDTFormat::AlignLeft
                          : (constraints & cnsAlignRight)  ? TDTFormat::AlignRight
                          : (constraints & cnsAlignCenter) ? TDTFormat::AlignCenter
                                                           : TDTFormat::AlignLeft;
    // The aligned or underlined copy is kept by the font cache for the document: a text only reads it.
    TPDFDTFormat* format = TextFormat(alignment, (style_ & fstUnderline) != 0);

    // With the pen up or output disabled the text still goes through layout, so the used size and
    // the hints come out the same.
    const bool draw = IsPenDown() && IsOutputEnabled();
    TDTCanvasPDF glyphs(this, hints, draw, messages_);
    glyphs.SetColor(textColor_);
    glyphs.SetScale(1.0 / r);

    const int x = PlainCoord(rect.p1.x);
    int y = PlainCoord(rect.p1.y);
    // The largest int as width keeps a one-line text from being wrapped for lack of room.
    const int width = (constraints & cnsOneLine) ? 2147483647 : rect.IsValid() ? rect.Width() : BadValuePlain;
    TDTLayoutOptions options;
    options.rotation = escapement_;
    options.keepWords = true;
    options.trace = PdfLog;

    int64_t total = 0;
    int widest = 0;
    // After each line: the occupied size, and the next line's top.
    auto advance = [&](const TDTLine& line) {
        // The extra 24 % of the height is truncated. Two lines of height 500 and gap 50 get 120
        // each: the first adds 670 and the last 620, without its gap, so total is 1290 while the
        // second top lies 670 below the first.
        const int g = static_cast<int>(line.height * 0.24);
        total += line.height + g + (line.next != -1 ? line.gap : 0);
        widest = std::max(widest, line.width);
        // The sum is formed in 64 bits and then clamped, so a very long text sticks at the end of
        // the int range instead of wrapping round.
        y = static_cast<int>(
            std::clamp<int64_t>(int64_t(y) + line.height + line.gap + g, INT32_MIN, INT32_MAX));
    };

    // A text laid out before in this format and width is drawn from what that layout handed the glyph
    // canvas, moved to this origin. Only unturned, untraced layouts are kept (TPDFTextLayouts), and only
    // of measured texts: layout measures each text several times, a drawn one is drawn once.
    TPDFTextLayouts& layouts = fonts_->Layouts();
    const size_t length = std::strlen(text);
    const bool reusable = escapement_ == 0 && !options.trace && length <= TPDFTextLayouts::MaxTextBytes &&
                          TPDFTextLayouts::MovableOrigin(x, y);
    TPDFTextLayouts::TLayout held;
    if (reusable && layouts.Find(format, width, text, length, held)) {
        // Event offsets are relative to the origin of the whole text, not to their line. The start
        // is therefore fixed here, before advance moves y down.
        const int x0 = x;
        const int y0 = y;
        for (size_t i = 0; i < held.lineCount; ++i) {
            // A copy, because its position is overwritten while the kept layout has to stay as
            // recorded for the next use.
            TDTLine line = held.lines[i].line;
            line.x = x0;
            line.y = y;
            // The background goes first, or it would cover the glyphs of its own line.
            if (bgActive_ && draw)
                FillLineBackground(line);
            // A text only measured, with no hints to fill, needs the lines alone: the glyph canvas would
            // neither draw nor keep anything of its calls.
            const TPDFTextLayouts::TEvent* e = held.events + held.lines[i].firstEvent;
            if (draw || hints)
                for (const TPDFTextLayouts::TEvent* end = e + held.lines[i].eventCount; e != end; ++e)
                    switch (e->kind) {
                    case TPDFTextLayouts::SelectFontEvent:
                        glyphs.SelectFont(format, &line);
                        break;
                    case TPDFTextLayouts::CharEvent:
                        glyphs.WriteChar(x0 + e->dx, y0 + e->dy, e->c, &line);
                        break;
                    case TPDFTextLayouts::EndRunEvent:
                        glyphs.EndRun(&line);
                        break;
                    }
            advance(line);
        }
    } else {
        TDTText& layout = scratch_;
        // The scratch text still holds the previous text and format, so it is emptied before
        // either is added.
        layout.Empty();
        layout.AddFormat(format, false);
        layout.AppendText(text, 0);
        const bool record = reusable && !draw;
        if (record) {
            // Recording has a fixed order: Begin, one EndLine per line with that line's top, then
            // Commit. An exception during layout skips Commit.
            layouts.Begin(format, x, y, length);
            glyphs.RecordInto(&layouts);
        }
        TDTLine line;
        // The body runs at least once, so an empty text also passes through LineLayout and counts
        // as one line.
        for (int start = 0; start != -1; start = line.next) {
            if (bgActive_ && draw) {
                // The line's extent is not known until it is laid out. This first pass has no
                // glyph canvas and just measures; the second one writes the glyphs over the filled
                // background.
                layout.LineLayout(start, x, y, width, nullptr, &line, &options);
                FillLineBackground(line);
            }
            layout.LineLayout(start, x, y, width, &glyphs, &line, &options);
            if (record)
                layouts.EndLine(line, y);
            advance(line);
        }
        if (record)
            layouts.Commit(width, text, length);
    }
    if (clip)
        TraceHPDF_Page_GRestore(page_);

    // The box is built from the caller's own corner, not from the -12345 that stands in for an
    // undefined one during layout. A left edge of 1000 and a widest line of 3000 give a right edge
    // of 4000; an undefined coordinate leaves its axis unset here.
    TRect used;
    if (rect.p1.x != BadValue) {
        used.p1.x = rect.p1.x;
        used.p2.x =
            static_cast<int32_t>(std::clamp<int64_t>(int64_t(rect.p1.x) + widest, INT32_MIN, INT32_MAX));
    }
    if (rect.p1.y != BadValue) {
        used.p1.y = rect.p1.y;
        used.p2.y =
            static_cast<int32_t>(std::clamp<int64_t>(int64_t(rect.p1.y) + total, INT32_MIN, INT32_MAX));
    }
    return used;
}

// Selects or fills the slot for the current font and makes it the current slot. The reference
// points into that slot, so it holds until the slot is filled again.
const TPDFEmbeddedFontEntry& TPDFOrvexCanvas::TextFontEntry() {
    // The lookups write trace lines of their own while PdfLog is open: then they are made every time.
    const uint64_t generation = fonts_->Generation();
    if (!PdfLog) {
        for (int i = 0; i < TextFontSlots; ++i) {
            // The search starts at the current slot and wraps round, so a run of texts in one font
            // matches at the first comparison.
            TTextFont& f = textFonts_[(textFont_ + i) % TextFontSlots];
            if (f.valid && f.generation == generation && f.style == style_ && f.size == size_ &&
                std::strcmp(f.face.c_str(), Face().c_str()) == 0) {
                textFont_ = (textFont_ + i) % TextFontSlots;
                return f.entry;
            }
        }
        // On a miss the slot after the current one is given up: with four slots, 3 is followed by
        // 0.
        textFont_ = (textFont_ + 1) % TextFontSlots;
    }
    TTextFont& f = textFonts_[textFont_];
    // Clearing the slot first drops the formats of the old font and its valid flag. If Resolve
    // throws, the half-filled slot can't be matched later, as valid is set last.
    f = TTextFont();
    f.entry = fonts_->Resolve(Face().c_str(), PDFStyleFromCanvasStyle(style_), messages_);
    f.face = Face();
    f.style = style_;
    f.size = size_;
    f.generation = generation;
    f.valid = true;
    return f.entry;
}

// Works in two steps: one shared format per slot, then a variant of it for each alignment and
// underline pair. TextFontEntry must have run for the current face, style and size.
TPDFDTFormat* TPDFOrvexCanvas::TextFormat(int alignment, bool underline) {
    TTextFont& f = textFonts_[textFont_];
    // An alignment outside the table is still passed to the cache, but its answer is not stored,
    // which keeps the index within bounds.
    const bool remembered = !PdfLog && alignment >= 0 && alignment < TTextFont::AlignmentCount;
    if (remembered && f.variants[alignment][underline])
        return f.variants[alignment][underline];
    if (!f.shared || PdfLog) {
        // Size 423 with a ratio of 1.2 gives 507.6, truncated to 507.
        const int height = static_cast<int>(size_ * f.entry.WinPositiveRatio);
        f.shared = fonts_->GetDTFormat(gdiFonts_, screenDC_, Face().c_str(), height, style_, messages_, true);
    }
    TPDFDTFormat* variant = fonts_->FormatVariant(f.shared, alignment, underline);
    if (remembered)
        f.variants[alignment][underline] = variant;
    return variant;
}

void TPDFOrvexCanvas::SetFace(const char* face) {
    // A report sets the font of nearly every text, switching between a few faces: the face is copied
    // only when it is none of the last few.
    if (std::strcmp(faces_[face_].c_str(), face) == 0 && !faces_[face_].IsNull())
        return;
    // The comparison is exact, so two spellings that differ in case take two slots. The null test
    // keeps a slot never set from passing for an empty face name.
    for (int i = 0; i < FaceSlots; ++i)
        if (!faces_[i].IsNull() && std::strcmp(faces_[i].c_str(), face) == 0) {
            face_ = i;
            return;
        }
    face_ = (face_ + 1) % FaceSlots;
    faces_[face_] = face;
}

void TPDFOrvexCanvas::FillLineBackground(const TDTLine& line) {
    // The corners run from top left to top right, bottom right and bottom left. The offset moves
    // just the left edge; the right edge is line.x plus width.
    const int cornersX[4] = {line.x + line.offset, line.x + line.width, line.x + line.width,
                             line.x + line.offset};
    const int cornersY[4] = {line.y, line.y, line.y + line.height, line.y + line.height};
    HPDF_REAL px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        int rx = 0, ry = 0;
        line.Rotate(cornersX[i], cornersY[i], &rx, &ry);
        // Corners are cut to whole points after turning: x = 1000 is about 28.35 points and
        // becomes 28.
        px[i] = static_cast<HPDF_REAL>(static_cast<int>(X(rx)));
        py[i] = static_cast<HPDF_REAL>(static_cast<int>(Y(ry)));
    }
    // PDF allows no colour operator between building a path and painting it, so the colour
    // precedes MoveTo.
    content_.SetRGBFill(bgColor_[0], bgColor_[1], bgColor_[2]);
    // Starting at the last corner lets the four LineTo calls end where the path began, which
    // closes it.
    content_.MoveTo(px[3], py[3]);
    for (int i = 0; i < 4; ++i)
        content_.LineTo(px[i], py[i]);
    content_.Fill();
}

// Draws nothing; the operation leaves just its trace line.
void TPDFOrvexCanvas::InternalWriteTextHints(const TTextHints* /*hints*/) {
    if (std::ostream* log = PdfLog)
        *log << "PDFCANVAS InternalWriteTextHints (TextHints=[...])" << std::endl;
}

// When the file yields no text, nothing is drawn, the returned rectangle stays as constructed and
// lastCharId receives startCharId, so the caller sees no progress.
TRect TPDFOrvexCanvas::InternalWriteRTF(const TRect& rect, const char* file, int constraints, int startCharId,
                                        int* lastCharId) {
    TCanvasTrace("InternalWriteRTF")
        .Arg("Rect", rect)
        .Arg("FileName", TextOrEmpty(file))
        .Arg("Constraints", constraints)
        .Arg("StartCharId", startCharId)
        .Arg("LastCharId", lastCharId ? *lastCharId : 0)
        .End();
    int last = startCharId;
    TRect used;
    const TDTText* text = nullptr;
    if (rtfTexts_)
        if (TR2DTTextFile* entry = rtfTexts_->Get(TextOrEmpty(file)))
            text = &entry->DTText();
    if (text) {
        // MM_HIMETRIC makes one GDI unit a hundredth of a millimetre, the canvas's own unit. The
        // context is shared with the printer, so the old mode is put back afterwards; a result of
        // 0 means the switch failed and there is nothing to restore.
        const int previousMode = screenDC_ ? SetMapMode(screenDC_, MM_HIMETRIC) : 0;
        TDTCanvasPDF glyphs(this, nullptr, true, messages_);
        // RTF text is drawn whether the pen is up or down.
        used = LayOutRtfBlock(*text, rect, startCharId, IsOutputEnabled() ? &glyphs : nullptr, &last);
        if (screenDC_ && previousMode)
            SetMapMode(screenDC_, previousMode);
    }
    if (lastCharId)
        *lastCharId = last;
    return used;
}

TRect TPDFOrvexCanvas::InternalWriteBarCode(const TVector& position, int codeType, const char* text,
                                            int options, int moduleWidth, double ratio, int barHeight,
                                            int interSpace, int rotation, int fontHeight) {
    {
        // The inner block ends the trace object's life before the bar code is drawn.
        TCanvasTrace line("InternalWriteBarCode");
        BarCodeTraceItems(line, position, codeType, text, options, moduleWidth, ratio, barHeight, interSpace,
                          rotation, fontHeight)
            .End();
    }
    TPDFBCCanvas bc(document_, page_);
    return DrawBarCode(*this, &bc, position, codeType, text, options, moduleWidth, ratio, barHeight,
                       interSpace, rotation, fontHeight);
}

// ---- lines and fills --------------------------------------------------------------------------------

void TPDFOrvexCanvas::InternalLine(const TRect& fromTo) {
    TCanvasTrace("InternalLine").Arg("Rect", fromTo).End();
    // Width and colour are set for each line, since they may have been changed or restored since
    // the last one. Both must come before MoveTo opens the path.
    content_.SetLineWidth(LineWidth);
    content_.SetRGBStroke(textColor_[0], textColor_[1], textColor_[2]);
    content_.MoveTo(X(fromTo.p1.x), Y(fromTo.p1.y));
    content_.LineTo(X(fromTo.p2.x), Y(fromTo.p2.y));
    content_.Stroke();
}

void TPDFOrvexCanvas::InternalRectangleFill(const TRect& rect, double fillType) {
    // fillType goes no further than this trace line.
    TCanvasTrace("InternalRectangleFill").Arg("Rect", rect).Arg("FillType", fillType).End();
    content_.SetRGBFill(textColor_[0], textColor_[1], textColor_[2]);
    RectanglePath(rect);
    content_.Fill();
}

void TPDFOrvexCanvas::InternalPushState() {
    TCanvasTrace("InternalPushState").End();
    // With libharu's limit of 28, 26 states are really saved. After 28 pushes two are merely
    // counted, and the first two pops just take those off again.
    if (savedStates_ < MaxSavedStates) {
        TraceHPDF_Page_GSave(page_);
        ++savedStates_;
    } else {
        ++unsavedStates_;
    }
}

void TPDFOrvexCanvas::InternalPopState() {
    TCanvasTrace("InternalPopState").End();
    // The uncounted-for states lie on top of the saved ones, so they go first; restoring here
    // would undo the state of an outer push.
    if (unsavedStates_ > 0) {
        --unsavedStates_;
        return;
    }
    TraceHPDF_Page_GRestore(page_);
    if (savedStates_ > 0)
        --savedStates_;
}

// ---- images and OLE objects -------------------------------------------------------------------------

void TPDFOrvexCanvas::DrawImageOrBox(HPDF_Image image, const TRect& rect) {
    if (image) {
        const HPDF_REAL height = Length(rect.p1.y, rect.p2.y);
        // libharu places an image by its lower left corner, so the height is taken off the top
        // edge. On A4, a rectangle from y = 1000 to 3000 has its top at about 812.65 and is 56.69
        // high, which puts the corner at about 755.96.
        TraceHPDF_Page_DrawImage(page_, image, X(rect.p1.x), Y(rect.p1.y) - height,
                                 Length(rect.p1.x, rect.p2.x), height);
        return;
    }
    content_.SetRGBFill(MissingImageGrey, MissingImageGrey, MissingImageGrey);
    RectanglePath(rect);
    content_.Fill();
}

void TPDFOrvexCanvas::InternalPaintBitmap(const char* file, const TRect& rect) {
    TCanvasTrace("InternalPaintBitmap").Arg("FileName", TextOrEmpty(file)).Arg("Rect", rect).End();
    if (!images_)
        return;
    // The picture's own size is not used afterwards: the image is stretched to the rectangle.
    int width = -1, height = -1;
    DrawImageOrBox(images_->GetImage(file, GetAttachments(), messages_, width, height), rect);
}

void TPDFOrvexCanvas::InternalPaintOLE(const char* file, const TRect& rect, const TVector& origin,
                                       double scaleX, double scaleY) {
    TCanvasTrace("InternalPaintOLE")
        .Arg("FileName", TextOrEmpty(file))
        .Arg("Rect", rect)
        .Arg("Origin", origin)
        .Arg("ScalingX", scaleX)
        .Arg("ScalingY", scaleY)
        .End();
    if (!images_)
        return;
    // The setup value is a hundred times the resolution passed on: 30000 gives 300. Origin and
    // scaling are traced but play no part in the picture, which is fetched for the rectangle's
    // size.
    const int dpi = setup_ ? setup_->HIDPIforOle / 100 : DefaultOleDpi;
    DrawImageOrBox(images_->GetOLEImage(file, rect.Width(), rect.Height(), dpi, messages_), rect);
}

TVector TPDFOrvexCanvas::InternalGetOLESize(const char* file) {
    TCanvasTrace("InternalGetOLESize").Arg("FileName", TextOrEmpty(file)).End();
    // Without a bound image cache the size reads as -1 by -1.
    return images_ ? images_->GetOLESize(file) : TVector(-1, -1);
}

TVector TPDFOrvexCanvas::InternalGetBitmapSize(const char* file) {
    TCanvasTrace("InternalGetBitmapSize").Arg("FileName", TextOrEmpty(file)).End();
    return images_ ? images_->GetBitmapSize(file, GetAttachments()) : TVector(-1, -1);
}

// ---- font, colours ----------------------------------------------------------------------------------

void TPDFOrvexCanvas::InternalSetFont(int style, const char* face, int size, int escapement) {
    // One call writes two trace lines with the same values, and they show the size as passed,
    // before any replacement.
    for (const char* name : {"InternalSetFont", "PDFInternalSetFont"})
        TCanvasTrace(name)
            .Arg("Style", style)
            .Arg("FaceName", TextOrEmpty(face))
            .Arg("Size", size)
            .Arg("Escapement", escapement)
            .End();
    // A null face keeps the current one. No font is looked up here; that waits for the next text,
    // so setting a font that is never used costs no lookup.
    if (face)
        SetFace(face);
    style_ = style;
    // Zero and negative sizes both become 500, and LineHeight and InternalGetFont then report 500.
    size_ = size > 0 ? size : UnsizedFontSize;
    escapement_ = escapement;
}

void TPDFOrvexCanvas::InternalSetColor(int red, int green, int blue) {
    TCanvasTrace("InternalSetColor").Arg("Red", red).Arg("Green", green).Arg("Blue", blue).End();
    // This one colour serves text, rules and filled rectangles alike.
    textColor_[0] = ColorComponent(red);
    textColor_[1] = ColorComponent(green);
    textColor_[2] = ColorComponent(blue);
}

void TPDFOrvexCanvas::InternalSetBgColor(int red, int green, int blue) {
    TCanvasTrace("InternalSetBgColor").Arg("Red", red).Arg("Green", green).Arg("Blue", blue).End();
    bgColor_[0] = ColorComponent(red);
    bgColor_[1] = ColorComponent(green);
    bgColor_[2] = ColorComponent(blue);
}

void TPDFOrvexCanvas::InternalSetBgColorActive(bool active) {
    TCanvasTrace("InternalSetBgColorActive").Arg("Active", active).End();
    // The colour is kept while the background is off, so switching it on again needs no new
    // colour.
    bgActive_ = active;
}

void TPDFOrvexCanvas::InternalGetFont(int& style, TStr& face, int& size) {
    // The trace shows what the caller passed in, so it has to come before the three values are
    // overwritten.
    TCanvasTrace("InternalGetFont").Arg("Style", style).Arg("FaceName", face.c_str()).Arg("Size", size).End();
    style = style_;
    face = Face();
    size = size_;
}
