/*
 * Drives libharu through the TraceHPDF_ wrappers and checks the line a successful call writes
 * while a capture is active, the TPDFException a failing call raises, and that the document still
 * works afterwards. Each test owns a fresh document. A test that compares trace text creates its
 * TPdfTraceCapture after the set-up calls, so that their lines stay out of the comparison.
 */
#include "app/pdf/PDFTrace.h"

#include <gtest/gtest.h>

#include "app/pdf/PDFErrorHandler.h"
#include "tests/app/pdf/PdfTestSupport.h"

namespace {

// A document made through the trace layer and freed at scope end.
class TracedDocument {
public:
    TracedDocument() : pdf(TraceHPDF_New(PDFErrorHandler, nullptr)) {}
    ~TracedDocument() { TraceHPDF_Free(pdf); }
    // Not copyable: two owners would free the same document twice.
    TracedDocument(const TracedDocument&) = delete;
    TracedDocument& operator=(const TracedDocument&) = delete;
    HPDF_Doc pdf;
};

} // namespace

TEST(PDFTrace, AddingAPageWritesOneLineWithDocumentAndPage) {
    TracedDocument doc;
    TPdfTraceCapture trace;
    std::ostringstream expected;
    HPDF_Page page = TraceHPDF_AddPage(doc.pdf);
    // Built after the call, because the address of the page is not known before it.
    expected << "INVOKED HPDF_AddPage (pdf=[" << static_cast<const void*>(doc.pdf) << "]) => ["
             << static_cast<const void*>(page) << "]\n";
    EXPECT_EQ(trace.Text(), expected.str());
}

TEST(PDFTrace, NothingIsWrittenWhileTheTraceIsOff) {
    // An ASSERT, since with a trace left on by another test the rest would prove nothing.
    ASSERT_EQ(PdfLog, nullptr);
    TracedDocument doc;
    EXPECT_NE(TraceHPDF_AddPage(doc.pdf), nullptr);
}

TEST(PDFTrace, LibharuErrorsBecomeExceptionsAndLeaveTheDocumentUsable) {
    TracedDocument doc;
    HPDF_Page page = TraceHPDF_AddPage(doc.pdf);
    TPdfTraceCapture trace;
    EXPECT_EQ(PdfErrorOf([&] { TraceHPDF_GetFont(doc.pdf, "NoSuchFont", nullptr); }),
              "PDF ERROR - HPDF_INVALID_FONT_NAME detail_no=0");
    // libharu takes page sides from 3 to 14400 units, so 2 is just below the range.
    EXPECT_EQ(PdfErrorOf([&] { TraceHPDF_Page_SetWidth(page, 2); }),
              "PDF ERROR - HPDF_PAGE_INVALID_SIZE detail_no=0");
    EXPECT_EQ(PdfErrorOf([&] { TraceHPDF_GetFont(doc.pdf, "Helvetica", "NoSuchEncoding"); }),
              "PDF ERROR - HPDF_INVALID_ENCODING_NAME detail_no=0");
    // Failing calls write no line; the error state was reset, so the next calls work.
    EXPECT_EQ(trace.Text(), "");
    EXPECT_NE(TraceHPDF_GetFont(doc.pdf, "Helvetica", "CP1252"), nullptr);
    EXPECT_NE(TraceHPDF_AddPage(doc.pdf), nullptr);
    // A page operation out of order (text outside a text object) is a libharu error too.
    EXPECT_EQ(PdfErrorOf([&] { TraceHPDF_Page_TextOut(page, 1, 1, "x"); }).rfind("PDF ERROR - HPDF_", 0), 0u);
    EXPECT_NE(TraceHPDF_Page_GetWidth(page), 0);
}

TEST(PDFTrace, MissingImageFileIsAFileOpenError) {
    TracedDocument doc;
    // For a file that can't be opened the detail is the system's error number; 2 is ENOENT.
    EXPECT_EQ(PdfErrorOf([&] { TraceHPDF_LoadPngImageFromFile2(doc.pdf, "/nonexistent/x.png", nullptr); }),
              "PDF ERROR - HPDF_FILE_OPEN_ERROR detail_no=2");
    EXPECT_NE(TraceHPDF_AddPage(doc.pdf), nullptr);
}

TEST(PDFTrace, FontQueriesTraceBoxAndMetrics) {
    TracedDocument doc;
    HPDF_Font font = TraceHPDF_GetFont(doc.pdf, "Helvetica", "CP1252");
    TPdfTraceCapture trace;
    const HPDF_Box box = TraceHPDF_Font_GetBBox(font);
    EXPECT_EQ(TraceHPDF_Font_GetAscent(font), 718);
    EXPECT_EQ(TraceHPDF_Font_GetDescent(font), -207);
    EXPECT_EQ(TraceHPDF_Font_GetUnicodeWidth(font, 'M'), 833);
    std::ostringstream box_text;
    box_text << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
    // The font is the one pointer in these lines, so it is P1 throughout. The character is traced
    // as its code: 'M' is 77.
    EXPECT_EQ(NormalizePointers(trace.Text()), "INVOKED HPDF_Font_GetBBox (font=[P1]) => [" + box_text.str() +
                                                   "]\n"
                                                   "INVOKED HPDF_Font_GetAscent (font=[P1]) => [718]\n"
                                                   "INVOKED HPDF_Font_GetDescent (font=[P1]) => [-207]\n"
                                                   "INVOKED HPDF_Font_GetUnicodeWidth (font=[P1], code=[77]) "
                                                   "=> [833]\n");
}
