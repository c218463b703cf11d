/*
 * Wraps libharu's functions so that a failure becomes an exception and a success leaves a trace
 * line. A wrapper makes the call, checks the error that PDFErrorHandler recorded, writes the line
 * and returns libharu's result unchanged. Because the check comes before the line, a call that
 * throws is not traced. Functions that return a status are checked by ThrowPDFErrorOnFailure,
 * those that return a value or handle by ThrowPendingPDFError. Creating, freeing and resetting a
 * document only clear the record and do not throw.
 */
#include "app/pdf/PDFTrace.h"

#include <ostream>

#include "app/pdf/PDFErrorHandler.h"
#include "app/pdf/PDFFileAccess.h"
#include "app/pdf/TPDFTraceLine.h"

// The traced form of a font's bounding box. Global, not in the unnamed namespace: the trace line's
// template finds it by argument-dependent lookup.
static std::ostream& operator<<(std::ostream& out, const HPDF_Box& box) {
    // The top is written before the bottom: left -10, bottom -20, right 100, top 80 gives
    // (-10,80)-(100,-20).
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

namespace {

// One "INVOKED ..." line of a call that has succeeded.
class TTraceLine : public TPDFTraceLine {
public:
    // A line is built as a temporary: the arguments are chained with Arg, and Result or End closes
    // it.
    explicit TTraceLine(const char* function) : TPDFTraceLine("INVOKED ", function) {}
};

// The error state a handle's failures are recorded in: the document's, which its pages, fonts and images
// share.
HPDF_Error ErrorOf(HPDF_Doc pdf) {
    // A null document gives a null state, which the throwing functions accept: a recorded error is
    // still thrown, there is just nothing to reset.
    return pdf ? &pdf->error : nullptr;
}
// Serves pages and fonts alike, since both are dictionaries to libharu. The object must still be
// alive, as its error pointer is read from it.
HPDF_Error ErrorOf(HPDF_Dict object) {
    return object ? object->error : nullptr;
}

// The page operations that return a status and take nothing but the page.
HPDF_STATUS PageCall(const char* name, HPDF_STATUS (*call)(HPDF_Page), HPDF_Page page) {
    const HPDF_STATUS status = call(page);
    // Looks at the status as well as the record, because libharu returns a bare status for a null
    // or foreign page without calling the handler.
    ThrowPDFErrorOnFailure(ErrorOf(page), status);
    TTraceLine(name).Arg("page", page).Result(status);
    return status;
}

// For the path operations that take one point, MoveTo and LineTo.
HPDF_STATUS PagePointCall(const char* name, HPDF_STATUS (*call)(HPDF_Page, HPDF_REAL, HPDF_REAL),
                          HPDF_Page page, HPDF_REAL x, HPDF_REAL y) {
    const HPDF_STATUS status = call(page, x, y);
    ThrowPDFErrorOnFailure(ErrorOf(page), status);
    TTraceLine(name).Arg("page", page).Arg("x", x).Arg("y", y).Result(status);
    return status;
}

// argName is the label in the trace, since the parameter is called differently from function to
// function: "value" for the page size, "line_width" for the pen.
HPDF_STATUS PageValueCall(const char* name, const char* argName, HPDF_STATUS (*call)(HPDF_Page, HPDF_REAL),
                          HPDF_Page page, HPDF_REAL value) {
    const HPDF_STATUS status = call(page, value);
    ThrowPDFErrorOnFailure(ErrorOf(page), status);
    TTraceLine(name).Arg("page", page).Arg(argName, value).Result(status);
    return status;
}

// Shared by fill and stroke colour. The components go to libharu and into the trace in the order
// r, g, b.
HPDF_STATUS PageColorCall(const char* name, HPDF_STATUS (*call)(HPDF_Page, HPDF_REAL, HPDF_REAL, HPDF_REAL),
                          HPDF_Page page, HPDF_REAL r, HPDF_REAL g, HPDF_REAL b) {
    const HPDF_STATUS status = call(page, r, g, b);
    ThrowPDFErrorOnFailure(ErrorOf(page), status);
    TTraceLine(name).Arg("page", page).Arg("r", r).Arg("g", g).Arg("b", b).Result(status);
    return status;
}

// A getter has no status, so a returned 0 does not tell a failure from a real value; only the
// recorded error does.
HPDF_REAL PageGetCall(const char* name, HPDF_REAL (*call)(HPDF_Page), HPDF_Page page) {
    const HPDF_REAL value = call(page);
    ThrowPendingPDFError(ErrorOf(page));
    TTraceLine(name).Arg("page", page).Result(value);
    return value;
}

// As PageGetCall, but the error state is reached through the font. It is the document's state
// either way.
HPDF_INT FontGetCall(const char* name, HPDF_INT (*call)(HPDF_Font), HPDF_Font font) {
    const HPDF_INT value = call(font);
    ThrowPendingPDFError(ErrorOf(font));
    TTraceLine(name).Arg("font", font).Result(value);
    return value;
}

// The caller has already loaded the image, so any error is on record by now. A null image without
// a recorded error, as for a null document, is traced and returned, and the caller has to test for
// it.
HPDF_Image ImageResult(const char* name, HPDF_Doc pdf, const char* filename, HPDF_Image image) {
    ThrowPendingPDFError(ErrorOf(pdf));
    TTraceLine(name).Arg("pdf", pdf).Arg("filename", filename).Result(image);
    return image;
}

} // namespace

// Does not throw when the document cannot be made: the result is null, and the record is cleared
// so that the next checked call does not report this failure as its own.
HPDF_Doc TraceHPDF_New(HPDF_Error_Handler user_error_fn, void* user_data) {
    HPDF_Doc pdf = HPDF_New(user_error_fn, user_data);
    // A document that could not be made has no error state left to reset; the caller reports the null.
    ClearPendingPDFError();
    // The handler is a function pointer, which a stream would print as a bool; the cast makes it
    // an address.
    TTraceLine("HPDF_New")
        .Arg("user_error_fn", reinterpret_cast<const void*>(user_error_fn))
        .Arg("user_data", user_data)
        .Result(pdf);
    return pdf;
}

// The document is gone after the first line, so ErrorOf(pdf) must not be used here. Clearing the
// record needs no document, and the trace gets only the old handle.
void TraceHPDF_Free(HPDF_Doc pdf) {
    HPDF_Free(pdf);
    ClearPendingPDFError();
    TTraceLine("HPDF_Free").Arg("pdf", pdf).End();
}

// Two things hold an error, libharu's state in the document and the handler's record. Both must
// go, or the next checked call would throw for the old error.
void TraceHPDF_ResetError(HPDF_Doc pdf) {
    HPDF_ResetError(pdf);
    ClearPendingPDFError();
    TTraceLine("HPDF_ResetError").Arg("pdf", pdf).End();
}

// Writes the document into libharu's memory stream; the size, reset and read calls below work on
// that stream, so this one comes first.
HPDF_STATUS TraceHPDF_SaveToStream(HPDF_Doc pdf) {
    const HPDF_STATUS status = HPDF_SaveToStream(pdf);
    ThrowPDFErrorOnFailure(ErrorOf(pdf), status);
    TTraceLine("HPDF_SaveToStream").Arg("pdf", pdf).Result(status);
    return status;
}

// Returns no status, so a size of 0 is a failure only when an error was recorded.
HPDF_UINT32 TraceHPDF_GetStreamSize(HPDF_Doc pdf) {
    const HPDF_UINT32 size = HPDF_GetStreamSize(pdf);
    ThrowPendingPDFError(ErrorOf(pdf));
    TTraceLine("HPDF_GetStreamSize").Arg("pdf", pdf).Result(size);
    return size;
}

// Puts the read position back to the start, so that reading begins with the first byte.
HPDF_STATUS TraceHPDF_ResetStream(HPDF_Doc pdf) {
    const HPDF_STATUS status = HPDF_ResetStream(pdf);
    ThrowPDFErrorOnFailure(ErrorOf(pdf), status);
    TTraceLine("HPDF_ResetStream").Arg("pdf", pdf).Result(status);
    return status;
}

HPDF_STATUS TraceHPDF_ReadFromStream(HPDF_Doc pdf, HPDF_BYTE* buf, HPDF_UINT32* size) {
    // size goes in as the room in buf and comes back as the bytes read, so the request is kept
    // before the call. If 4096 is asked for and fewer arrive, the trace still says 4096, while the
    // caller finds the real count in *size.
    const HPDF_UINT32 asked = size ? *size : 0;
    const HPDF_STATUS status = HPDF_ReadFromStream(pdf, buf, size);
    ThrowPDFErrorOnFailure(ErrorOf(pdf), status);
    TTraceLine("HPDF_ReadFromStream").Arg("pdf", pdf).Arg("size", asked).Result(status);
    return status;
}

// There is no page yet to take an error state from, so the document's is used.
HPDF_Page TraceHPDF_AddPage(HPDF_Doc pdf) {
    HPDF_Page page = HPDF_AddPage(pdf);
    ThrowPendingPDFError(ErrorOf(pdf));
    TTraceLine("HPDF_AddPage").Arg("pdf", pdf).Result(page);
    return page;
}

// font_name is a built-in font's name or the one TraceHPDF_LoadTTFontFromFile returned. An unknown
// font or encoding ends in the exception.
HPDF_Font TraceHPDF_GetFont(HPDF_Doc pdf, const char* font_name, const char* encoding_name) {
    HPDF_Font font = HPDF_GetFont(pdf, font_name, encoding_name);
    ThrowPendingPDFError(ErrorOf(pdf));
    TTraceLine("HPDF_GetFont")
        .Arg("pdf", pdf)
        .Arg("font_name", font_name)
        .Arg("encoding_name", encoding_name)
        .Result(font);
    return font;
}

// The returned name, not the file name, is what TraceHPDF_GetFont needs. The string belongs to
// libharu and must not be freed.
const char* TraceHPDF_LoadTTFontFromFile(HPDF_Doc pdf, const char* file_name, HPDF_BOOL embedding) {
    const char* name = HPDF_LoadTTFontFromFile(pdf, file_name, embedding);
    ThrowPendingPDFError(ErrorOf(pdf));
    TTraceLine("HPDF_LoadTTFontFromFile")
        .Arg("pdf", pdf)
        .Arg("file_name", file_name)
        .Arg("embedding", static_cast<int>(embedding))
        .Result(name);
    return name;
}

// The file is read by the program's own loader, which looks in the attachments too, but the trace
// line carries libharu's function name. ImageResult does the checking and tracing.
HPDF_Image TraceHPDF_LoadJpegImageFromFile(HPDF_Doc pdf, const char* filename, TAttachmentList* attachments) {
    HPDF_Image image = LoadJpegImageFromFile(pdf, filename, attachments);
    return ImageResult("HPDF_LoadJpegImageFromFile", pdf, filename, image);
}

// Takes the same path as the JPEG wrapper. The picture may reach libharu as decoded pixels, which
// the trace line does not show.
HPDF_Image TraceHPDF_LoadPngImageFromFile2(HPDF_Doc pdf, const char* filename, TAttachmentList* attachments) {
    HPDF_Image image = LoadPngImageFromFile(pdf, filename, attachments);
    return ImageResult("HPDF_LoadPngImageFromFile2", pdf, filename, image);
}

// The width is in thousandths of the font size: 500 at size 12 is 6 points. The code is traced as
// a number, so the letter A appears as 65.
HPDF_INT TraceHPDF_Font_GetUnicodeWidth(HPDF_Font font, HPDF_UNICODE code) {
    const HPDF_INT width = HPDF_Font_GetUnicodeWidth(font, code);
    ThrowPendingPDFError(ErrorOf(font));
    TTraceLine("HPDF_Font_GetUnicodeWidth")
        .Arg("font", font)
        .Arg("code", static_cast<int>(code))
        .Result(width);
    return width;
}

// The box is traced through the operator at the top of this file.
HPDF_Box TraceHPDF_Font_GetBBox(HPDF_Font font) {
    const HPDF_Box box = HPDF_Font_GetBBox(font);
    ThrowPendingPDFError(ErrorOf(font));
    TTraceLine("HPDF_Font_GetBBox").Arg("font", font).Result(box);
    return box;
}

HPDF_INT TraceHPDF_Font_GetAscent(HPDF_Font font) {
    return FontGetCall("HPDF_Font_GetAscent", HPDF_Font_GetAscent, font);
}

// A descent is normally negative, as it lies below the baseline, so the sign says nothing about
// failure.
HPDF_INT TraceHPDF_Font_GetDescent(HPDF_Font font) {
    return FontGetCall("HPDF_Font_GetDescent", HPDF_Font_GetDescent, font);
}

HPDF_STATUS TraceHPDF_Page_SetWidth(HPDF_Page page, HPDF_REAL value) {
    return PageValueCall("HPDF_Page_SetWidth", "value", HPDF_Page_SetWidth, page, value);
}

HPDF_STATUS TraceHPDF_Page_SetHeight(HPDF_Page page, HPDF_REAL value) {
    return PageValueCall("HPDF_Page_SetHeight", "value", HPDF_Page_SetHeight, page, value);
}

// Both enumerations are traced as their plain numbers.
HPDF_STATUS TraceHPDF_Page_SetSize(HPDF_Page page, HPDF_PageSizes size, HPDF_PageDirection direction) {
    const HPDF_STATUS status = HPDF_Page_SetSize(page, size, direction);
    ThrowPDFErrorOnFailure(ErrorOf(page), status);
    TTraceLine("HPDF_Page_SetSize")
        .Arg("page", page)
        .Arg("size", static_cast<int>(size))
        .Arg("direction", static_cast<int>(direction))
        .Result(status);
    return status;
}

HPDF_REAL TraceHPDF_Page_GetWidth(HPDF_Page page) {
    return PageGetCall("HPDF_Page_GetWidth", HPDF_Page_GetWidth, page);
}

HPDF_REAL TraceHPDF_Page_GetHeight(HPDF_Page page) {
    return PageGetCall("HPDF_Page_GetHeight", HPDF_Page_GetHeight, page);
}

HPDF_STATUS TraceHPDF_Page_SetLineWidth(HPDF_Page page, HPDF_REAL line_width) {
    return PageValueCall("HPDF_Page_SetLineWidth", "line_width", HPDF_Page_SetLineWidth, page, line_width);
}

// Saves the graphics state, clipping included, until the matching TraceHPDF_Page_GRestore.
HPDF_STATUS TraceHPDF_Page_GSave(HPDF_Page page) {
    return PageCall("HPDF_Page_GSave", HPDF_Page_GSave, page);
}

// Needs an earlier save on the same page; without one libharu reports an error, which is thrown
// here.
HPDF_STATUS TraceHPDF_Page_GRestore(HPDF_Page page) {
    return PageCall("HPDF_Page_GRestore", HPDF_Page_GRestore, page);
}

// Starts a path. Until the path is painted or ended, libharu refuses operations that do not belong
// to one, such as beginning text.
HPDF_STATUS TraceHPDF_Page_MoveTo(HPDF_Page page, HPDF_REAL x, HPDF_REAL y) {
    return PagePointCall("HPDF_Page_MoveTo", HPDF_Page_MoveTo, page, x, y);
}

// Needs a path begun by MoveTo; otherwise libharu raises an error.
HPDF_STATUS TraceHPDF_Page_LineTo(HPDF_Page page, HPDF_REAL x, HPDF_REAL y) {
    return PagePointCall("HPDF_Page_LineTo", HPDF_Page_LineTo, page, x, y);
}

HPDF_STATUS TraceHPDF_Page_Rectangle(HPDF_Page page, HPDF_REAL x, HPDF_REAL y, HPDF_REAL width,
                                     HPDF_REAL height) {
    const HPDF_STATUS status = HPDF_Page_Rectangle(page, x, y, width, height);
    ThrowPDFErrorOnFailure(ErrorOf(page), status);
    TTraceLine("HPDF_Page_Rectangle")
        .Arg("page", page)
        .Arg("x", x)
        .Arg("y", y)
        .Arg("width", width)
        .Arg("height", height)
        .Result(status);
    return status;
}

// Paints the path and ends it, so the next line needs a new MoveTo.
HPDF_STATUS TraceHPDF_Page_Stroke(HPDF_Page page) {
    return PageCall("HPDF_Page_Stroke", HPDF_Page_Stroke, page);
}

HPDF_STATUS TraceHPDF_Page_Fill(HPDF_Page page) {
    return PageCall("HPDF_Page_Fill", HPDF_Page_Fill, page);
}

// Ends the path without painting it, which is how a path used only for clipping is closed.
HPDF_STATUS TraceHPDF_Page_EndPath(HPDF_Page page) {
    return PageCall("HPDF_Page_EndPath", HPDF_Page_EndPath, page);
}

// Takes effect only with the painting or ending call that follows, and can be undone only by
// restoring a state saved before it.
HPDF_STATUS TraceHPDF_Page_Clip(HPDF_Page page) {
    return PageCall("HPDF_Page_Clip", HPDF_Page_Clip, page);
}

// Text blocks do not nest: a second begin before TraceHPDF_Page_EndText is an error.
HPDF_STATUS TraceHPDF_Page_BeginText(HPDF_Page page) {
    return PageCall("HPDF_Page_BeginText", HPDF_Page_BeginText, page);
}

HPDF_STATUS TraceHPDF_Page_EndText(HPDF_Page page) {
    return PageCall("HPDF_Page_EndText", HPDF_Page_EndText, page);
}

// The page's error state also covers a font that libharu refuses, since page and font share the
// document's.
HPDF_STATUS TraceHPDF_Page_SetFontAndSize(HPDF_Page page, HPDF_Font font, HPDF_REAL size) {
    const HPDF_STATUS status = HPDF_Page_SetFontAndSize(page, font, size);
    ThrowPDFErrorOnFailure(ErrorOf(page), status);
    TTraceLine("HPDF_Page_SetFontAndSize")
        .Arg("page", page)
        .Arg("font", font)
        .Arg("size", size)
        .Result(status);
    return status;
}

// a to d scale and turn the text, x and y place it: 0, 1, -1, 0 turns it a quarter anticlockwise.
// Valid only between BeginText and EndText.
HPDF_STATUS TraceHPDF_Page_SetTextMatrix(HPDF_Page page, HPDF_REAL a, HPDF_REAL b, HPDF_REAL c, HPDF_REAL d,
                                         HPDF_REAL x, HPDF_REAL y) {
    const HPDF_STATUS status = HPDF_Page_SetTextMatrix(page, a, b, c, d, x, y);
    ThrowPDFErrorOnFailure(ErrorOf(page), status);
    TTraceLine("HPDF_Page_SetTextMatrix")
        .Arg("page", page)
        .Arg("a", a)
        .Arg("b", b)
        .Arg("c", c)
        .Arg("d", d)
        .Arg("x", x)
        .Arg("y", y)
        .Result(status);
    return status;
}

// Components run from 0 to 1, not to 255: 1, 0, 0 is red. libharu raises an error outside that
// range.
HPDF_STATUS TraceHPDF_Page_SetRGBFill(HPDF_Page page, HPDF_REAL r, HPDF_REAL g, HPDF_REAL b) {
    return PageColorCall("HPDF_Page_SetRGBFill", HPDF_Page_SetRGBFill, page, r, g, b);
}

HPDF_STATUS TraceHPDF_Page_SetRGBStroke(HPDF_Page page, HPDF_REAL r, HPDF_REAL g, HPDF_REAL b) {
    return PageColorCall("HPDF_Page_SetRGBStroke", HPDF_Page_SetRGBStroke, page, r, g, b);
}

// x and y give the lower left corner, and the image is stretched to width by height whatever its
// size in pixels.
HPDF_STATUS TraceHPDF_Page_DrawImage(HPDF_Page page, HPDF_Image image, HPDF_REAL x, HPDF_REAL y,
                                     HPDF_REAL width, HPDF_REAL height) {
    const HPDF_STATUS status = HPDF_Page_DrawImage(page, image, x, y, width, height);
    ThrowPDFErrorOnFailure(ErrorOf(page), status);
    TTraceLine("HPDF_Page_DrawImage")
        .Arg("page", page)
        .Arg("image", image)
        .Arg("x", x)
        .Arg("y", y)
        .Arg("width", width)
        .Arg("height", height)
        .Result(status);
    return status;
}

// Needs an open text block and a font already set. The text is bytes in that font's encoding, and
// the trace is given the same bytes.
HPDF_STATUS TraceHPDF_Page_TextOut(HPDF_Page page, HPDF_REAL xpos, HPDF_REAL ypos, const char* text) {
    const HPDF_STATUS status = HPDF_Page_TextOut(page, xpos, ypos, text);
    ThrowPDFErrorOnFailure(ErrorOf(page), status);
    TTraceLine("HPDF_Page_TextOut")
        .Arg("page", page)
        .Arg("xpos", xpos)
        .Arg("ypos", ypos)
        .Arg("text", text)
        .Result(status);
    return status;
}
