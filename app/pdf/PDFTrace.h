// The PDF library trace layer: one TraceHPDF_ function per libharu function the PDF output calls.
//
// Contract:
// - Each takes and returns what its libharu function takes and returns and calls it with those arguments.
//   The two image loaders also take the report's attachment list: names are looked up among the
//   attachments before the disk (app/pdf/PDFFileAccess.h); the list is not traced.
// - After the call the layer checks for a libharu error (app/pdf/PDFErrorHandler.h): a recorded error, or
//   a failing status, resets the document's error state and throws TPDFException, so no exception ever
//   passes through libharu and the document stays usable after a caught failure.
// - Only then, while PdfLog is open (core/TraceState.h), one line is written and flushed:
//   "INVOKED " name " (" name=[value], ... ")" " => [" result "]"; functions without a result end after
//   ")". Handles print as the standard stream prints a pointer, integers and statuses in decimal, reals as
//   it prints a float, strings as they are. A call that fails writes no line.
#pragma once

#include <hpdf.h>

class TAttachmentList;

// libharu's HPDF_Page_SetFontAndSize refuses sizes outside (0, HPDF_MAX_FONTSIZE] points (600); a text
// at such a size is left undrawn rather than failing the page.
inline bool PDFFontSizeAllowed(double points) {
    return points > 0 && points <= HPDF_MAX_FONTSIZE;
}

HPDF_Doc TraceHPDF_New(HPDF_Error_Handler user_error_fn, void* user_data);
void TraceHPDF_Free(HPDF_Doc pdf);
void TraceHPDF_ResetError(HPDF_Doc pdf);
HPDF_STATUS TraceHPDF_SaveToStream(HPDF_Doc pdf);
HPDF_UINT32 TraceHPDF_GetStreamSize(HPDF_Doc pdf);
HPDF_STATUS TraceHPDF_ResetStream(HPDF_Doc pdf);
// Traced with the buffer's size before the call; *size is then the count read.
HPDF_STATUS TraceHPDF_ReadFromStream(HPDF_Doc pdf, HPDF_BYTE* buf, HPDF_UINT32* size);
HPDF_Page TraceHPDF_AddPage(HPDF_Doc pdf);
HPDF_Font TraceHPDF_GetFont(HPDF_Doc pdf, const char* font_name, const char* encoding_name);
const char* TraceHPDF_LoadTTFontFromFile(HPDF_Doc pdf, const char* file_name, HPDF_BOOL embedding);
HPDF_Image TraceHPDF_LoadJpegImageFromFile(HPDF_Doc pdf, const char* filename, TAttachmentList* attachments);
HPDF_Image TraceHPDF_LoadPngImageFromFile2(HPDF_Doc pdf, const char* filename, TAttachmentList* attachments);

HPDF_INT TraceHPDF_Font_GetUnicodeWidth(HPDF_Font font, HPDF_UNICODE code);
HPDF_Box TraceHPDF_Font_GetBBox(HPDF_Font font);
HPDF_INT TraceHPDF_Font_GetAscent(HPDF_Font font);
HPDF_INT TraceHPDF_Font_GetDescent(HPDF_Font font);

HPDF_STATUS TraceHPDF_Page_SetWidth(HPDF_Page page, HPDF_REAL value);
HPDF_STATUS TraceHPDF_Page_SetHeight(HPDF_Page page, HPDF_REAL value);
HPDF_STATUS TraceHPDF_Page_SetSize(HPDF_Page page, HPDF_PageSizes size, HPDF_PageDirection direction);
HPDF_REAL TraceHPDF_Page_GetWidth(HPDF_Page page);
HPDF_REAL TraceHPDF_Page_GetHeight(HPDF_Page page);
HPDF_STATUS TraceHPDF_Page_SetLineWidth(HPDF_Page page, HPDF_REAL line_width);
HPDF_STATUS TraceHPDF_Page_GSave(HPDF_Page page);
HPDF_STATUS TraceHPDF_Page_GRestore(HPDF_Page page);
HPDF_STATUS TraceHPDF_Page_MoveTo(HPDF_Page page, HPDF_REAL x, HPDF_REAL y);
HPDF_STATUS TraceHPDF_Page_LineTo(HPDF_Page page, HPDF_REAL x, HPDF_REAL y);
HPDF_STATUS TraceHPDF_Page_Rectangle(HPDF_Page page, HPDF_REAL x, HPDF_REAL y, HPDF_REAL width,
                                     HPDF_REAL height);
HPDF_STATUS TraceHPDF_Page_Stroke(HPDF_Page page);
HPDF_STATUS TraceHPDF_Page_Fill(HPDF_Page page);
HPDF_STATUS TraceHPDF_Page_EndPath(HPDF_Page page);
HPDF_STATUS TraceHPDF_Page_Clip(HPDF_Page page);
HPDF_STATUS TraceHPDF_Page_BeginText(HPDF_Page page);
HPDF_STATUS TraceHPDF_Page_EndText(HPDF_Page page);
HPDF_STATUS TraceHPDF_Page_SetFontAndSize(HPDF_Page page, HPDF_Font font, HPDF_REAL size);
HPDF_STATUS TraceHPDF_Page_SetTextMatrix(HPDF_Page page, HPDF_REAL a, HPDF_REAL b, HPDF_REAL c, HPDF_REAL d,
                                         HPDF_REAL x, HPDF_REAL y);
HPDF_STATUS TraceHPDF_Page_SetRGBFill(HPDF_Page page, HPDF_REAL r, HPDF_REAL g, HPDF_REAL b);
HPDF_STATUS TraceHPDF_Page_SetRGBStroke(HPDF_Page page, HPDF_REAL r, HPDF_REAL g, HPDF_REAL b);
HPDF_STATUS TraceHPDF_Page_DrawImage(HPDF_Page page, HPDF_Image image, HPDF_REAL x, HPDF_REAL y,
                                     HPDF_REAL width, HPDF_REAL height);
HPDF_STATUS TraceHPDF_Page_TextOut(HPDF_Page page, HPDF_REAL xpos, HPDF_REAL ypos, const char* text);
