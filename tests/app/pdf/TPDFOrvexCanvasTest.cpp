/*
 * Checks how canvas calls in hundredths of a millimetre turn into libharu calls and finally into a
 * PDF on disk. The first test builds its own printer, page and canvas; the others take theirs from
 * the fixture, already bound to a page. Several tests capture the trace around a few calls and
 * compare its text, so the place where the capture is declared decides which calls a comparison
 * sees. The last two save with Finish first and then let command-line PDF tools read the file
 * back.
 */
#include "app/pdf/TPDFOrvexCanvas.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/pdf/TPDFPrinter.h"
#include "core/TKeyTable.h"
#include "tests/app/pdf/PdfPageFixture.h"
#include "tests/app/pdf/PdfTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using PdfPage = PdfPageFixture;

} // namespace

// The libharu calls of a small page, in order: the page set-up, binding, a red line, a filled rectangle
// inside a saved state, and the save.
TEST(TPDFOrvexCanvasTrace, SmallPageMatchesGoldenTrace) {
    TempFolder folder;
    const std::string file = folder.File("small.pdf");
    // Declared before the printer is created, so that the golden text can begin with HPDF_New.
    TPdfTraceCapture trace;
    {
        // The canvas gets this table by address; declared first in the block, it is destroyed
        // after the canvas.
        TKeyTable keys;
        TPDFPrinter printer;
        // Size 4 in orientation 0 with both custom sides unset (-1) gives a page of 419.528 by
        // 595.276 points.
        printer.Create(file.c_str(), {4, 0, -1, -1, 15000});
        printer.AddPage();
        TPDFOrvexCanvas canvas(&keys, nullptr, nullptr);
        // Needs the page from AddPage: binding reads that page's width and height, as the two size
        // calls in the expected trace show.
        canvas.SetPage(printer);
        canvas.EnableOutput();
        canvas.SetColor(255, 0, 0);
        canvas.Line(1000, 2000, 11000, 2000);
        canvas.PushState();
        // 300 is above the colour range on purpose. The trace shows the 300 as passed, but the
        // fill colour reaches libharu as 1, not 300/255 = 1.18. Setting a colour makes no libharu
        // call by itself; the next shape sends it, as stroke or as fill.
        canvas.SetColor(0, 0, 300);
        canvas.RectangleFill(TRect(1000, 3000, 6000, 5000), 1.0);
        canvas.PopState();
        printer.Finish(nullptr, false);
    }
    // Addresses differ from run to run, so they are replaced by the numbered names P1, P2 and so
    // on that the expected text uses.
    std::string text = NormalizePointers(trace.Text());
    // The document's size in bytes is libharu's; everything else is fixed.
    text =
        std::regex_replace(text, std::regex("(HPDF_GetStreamSize \\(pdf=\\[P2\\]\\) => \\[)[0-9]+"), "$1N");
    // The pattern includes the result 0, so a failing read keeps its size and code and the
    // comparison fails.
    text = std::regex_replace(
        text, std::regex("(HPDF_ReadFromStream .pdf=.P2., size=\\[)[0-9]+(\\]\\) => \\[0\\]\\n)"), "$1N$2");
    const std::string small = file;
    // One unit is 72/2540 point and the height 595.276 counts as 595. The line's y is 595 - 2000 x
    // 72/2540 = 538.307. The rectangle starts at its top edge, 595 - 85.039 = 509.961, and its
    // height is negative (-56.6929) because PDF y grows upwards.
    EXPECT_EQ(text,
              "INVOKED HPDF_New (user_error_fn=[P1], user_data=[0]) => [P2]\n"
              "INVOKED HPDF_AddPage (pdf=[P2]) => [P3]\n"
              "INVOKED HPDF_Page_SetFontAndSize (page=[P3], font=[P4], size=[10]) => [0]\n"
              "INVOKED HPDF_Page_SetSize (page=[P3], size=[4], direction=[0]) => [0]\n"
              "PDFCANVAS Reset ()\n"
              "PDFCANVAS SetPage (PDFPrinter=[pdf:P2 page:P3 PrinterSetup:<PageSize=4,PageOrientation=0."
              "PageWidth=-1,PageHeight=-1,HIDPIforOle=15000> PDFFileName:" +
                  small +
                  "])\n"
                  "INVOKED HPDF_Page_GetWidth (page=[P3]) => [419.528]\n"
                  "INVOKED HPDF_Page_GetHeight (page=[P3]) => [595.276]\n"
                  "PDFCANVAS InternalSetColor (Red=[255], Green=[0], Blue=[0])\n"
                  "PDFCANVAS InternalLine (Rect=[{(1000,2000),(11000,2000)}])\n"
                  "INVOKED HPDF_Page_SetLineWidth (page=[P3], line_width=[0.25]) => [0]\n"
                  "INVOKED HPDF_Page_SetRGBStroke (page=[P3], r=[1], g=[0], b=[0]) => [0]\n"
                  "INVOKED HPDF_Page_MoveTo (page=[P3], x=[28.3465], y=[538.307]) => [0]\n"
                  "INVOKED HPDF_Page_LineTo (page=[P3], x=[311.811], y=[538.307]) => [0]\n"
                  "INVOKED HPDF_Page_Stroke (page=[P3]) => [0]\n"
                  "PDFCANVAS InternalPushState ()\n"
                  "INVOKED HPDF_Page_GSave (page=[P3]) => [0]\n"
                  "PDFCANVAS InternalSetColor (Red=[0], Green=[0], Blue=[300])\n"
                  "PDFCANVAS InternalRectangleFill (Rect=[{(1000,3000),(6000,5000)}], FillType=[1])\n"
                  "INVOKED HPDF_Page_SetRGBFill (page=[P3], r=[0], g=[0], b=[1]) => [0]\n"
                  "INVOKED HPDF_Page_Rectangle (page=[P3], x=[28.3465], y=[509.961], width=[141.732], "
                  "height=[-56.6929]) => [0]\n"
                  "INVOKED HPDF_Page_Fill (page=[P3]) => [0]\n"
                  "PDFCANVAS InternalPopState ()\n"
                  "INVOKED HPDF_Page_GRestore (page=[P3]) => [0]\n"
                  "INVOKED HPDF_SaveToStream (pdf=[P2]) => [0]\n"
                  "INVOKED HPDF_GetStreamSize (pdf=[P2]) => [N]\n"
                  "INVOKED HPDF_ResetStream (pdf=[P2]) => [0]\n"
                  "INVOKED HPDF_ReadFromStream (pdf=[P2], size=[N]) => [0]\n"
                  "INVOKED HPDF_Free (pdf=[P2])\n");
    // The trace shows only the calls made; this checks that the saved file itself is well formed.
    EXPECT_EQ(RunTool("qpdf --check '" + file + "'").status, 0);
}

// A4 is 841.89 points high; y is flipped against the height in whole points.
TEST_F(PdfPage, BindingTakesTheTruncatedPageSize) {
    EXPECT_EQ(canvas.Page(), printer.Page());
    EXPECT_EQ(canvas.PageWidthPoints(), 595);
    EXPECT_EQ(canvas.PageHeightPoints(), 841);
    TPdfTraceCapture trace;
    canvas.Line(0, 0, 0, 10000);
    const std::string text = trace.Text();
    // The name of the following call ties the coordinates to one operator: the point before LineTo
    // is MoveTo's, and the one before Stroke is LineTo's.
    EXPECT_NE(text.find("], x=[0], y=[841]) => [0]\nINVOKED HPDF_Page_LineTo"), std::string::npos) << text;
    EXPECT_NE(text.find("], x=[0], y=[557.535]) => [0]\nINVOKED HPDF_Page_Stroke"), std::string::npos)
        << text; // 841 - 10000 k
}

TEST_F(PdfPage, FontStateFollowsSetFontAndReset) {
    // Neither -1 is an expected value, so GetFont must really fill both in.
    int style = -1, size = -1;
    TStr face;
    canvas.GetFont(style, face, size);
    EXPECT_EQ(face, "Helvetica");
    EXPECT_EQ(size, 423);
    EXPECT_EQ(style, 0);
    canvas.SetFont(fstBold, "Times", 0, 900);
    EXPECT_EQ(canvas.LineHeight(), 500); // a size of 0 or less becomes 500
    canvas.SetFont(fstItalic, nullptr, 300, 0);
    canvas.GetFont(style, face, size);
    EXPECT_EQ(face, "Times"); // a null face keeps the current one
    EXPECT_EQ(size, 300);
    // The new style replaces the old one; the earlier bold is not merged in.
    EXPECT_EQ(style, fstItalic);
    canvas.Reset();
    canvas.GetFont(style, face, size);
    EXPECT_EQ(face, "Helvetica");
    EXPECT_EQ(size, 423);
}

TEST_F(PdfPage, SetFontWritesBothTraceLines) {
    // The whole text is compared, so choosing a font must add no libharu call to the trace.
    TPdfTraceCapture trace;
    canvas.SetFont(fstBold, "Arial", 600, 0);
    EXPECT_EQ(trace.Text(),
              "PDFCANVAS InternalSetFont (Style=[2], FaceName=[Arial], Size=[600], Escapement=[0])\n"
              "PDFCANVAS PDFInternalSetFont (Style=[2], FaceName=[Arial], Size=[600], "
              "Escapement=[0])\n");
}

TEST_F(PdfPage, NothingIsDrawnWithThePenUp) {
    // Raised before the capture starts, so the empty trace speaks for the two shapes alone: not
    // even their own canvas lines are written.
    canvas.PenUp();
    TPdfTraceCapture trace;
    canvas.Line(0, 0, 100, 100);
    canvas.RectangleFill(TRect(0, 0, 100, 100), 0);
    EXPECT_EQ(trace.Text(), "");
}

TEST_F(PdfPage, UndefinedCoordinatesReadAsMinus12345) {
    TPdfTraceCapture trace;
    // One undefined x at the start and one undefined y at the end cover both axes in a single
    // line.
    canvas.Line(BadValue, 0, 0, BadValue);
    const std::string text = trace.Text();
    // -12345 x k = -349.937; the y: 841 + 349.937 = 1190.94.
    EXPECT_NE(text.find("x=[-349.937], y=[841]"), std::string::npos) << text;
    EXPECT_NE(text.find("x=[0], y=[1190.94]"), std::string::npos) << text;
}

TEST_F(PdfPage, ShapesLandInTheSavedFile) {
    canvas.SetColor(0, 0, 0);
    canvas.RectangleFill(TRect(2540, 2540, 5080, 5080), 0); // one inch square, one inch from the top left
    // Runs across the full A4 width about 283 points down, well clear of the pixel sampled below.
    canvas.Line(0, 10000, 21000, 10000);
    printer.Finish(&messages, false);
    ASSERT_EQ(RunTool("qpdf --check '" + file + "'").status, 0);
    // Rendered at 72 dpi, one pixel per point: the square covers x and y 72..144 from the top left.
    const std::string ppm = folder.File("page");
    // Crops the page to the single pixel (100, 100), which lies inside the square's 72..144.
    ASSERT_EQ(RunTool("pdftoppm -r 72 -gray -x 100 -y 100 -W 1 -H 1 '" + file + "' '" + ppm + "'").status, 0);
    // In a one-pixel binary PGM the last byte is that pixel's grey value, 0 for black and 255 for
    // bare paper.
    const std::string pixel = ReadWholeFile(ppm + "-1.pgm");
    ASSERT_FALSE(pixel.empty());
    EXPECT_EQ(static_cast<unsigned char>(pixel.back()), 0); // black inside the square
}

// Canvas states nested deeper than the 28 graphics states libharu (and PDF readers) allow: every level
// draws, a clipped text and an image at the deepest one too, and the page's saves and restores stay paired
// and within the limit.
TEST_F(PdfPage, StatesNestedBeyondTheGraphicsStateLimitAllDraw) {
    const std::string image = folder.File("blue.png");
    ASSERT_EQ(RunTool("convert -size 8x8 xc:blue " + ShellQuote(image)).status, 0);
    constexpr int depth = 40;
    for (int level = 1; level <= depth; ++level) {
        canvas.PushState();
        // A different red for each level, up to 240 at level 40, so every saved state differs from
        // the one around it.
        canvas.SetColor(level * 6, 0, 0);
        const std::string text = "level" + std::to_string(level);
        canvas.WriteText(TRect(1000 + (level % 2) * 8000, level * 600, 9000, level * 600 + 500), text.c_str(),
                         cnsOneLine, nullptr);
    }
    canvas.WriteText(TRect(1000, 26000, 9000, 26500), "clipped", cnsClip, nullptr);
    canvas.PaintBitmap(image.c_str(), TRect(12000, 26000, 13000, 27000));
    for (int level = depth; level >= 1; --level)
        canvas.PopState();
    // Written with every push popped again, to show that drawing still works back at the outermost
    // state.
    canvas.WriteText(TRect(1000, 28000, 9000, 28500), "after", cnsOneLine, nullptr);
    printer.Finish(&messages, false);
    ASSERT_EQ(RunTool("qpdf --check " + ShellQuote(file) + " >/dev/null").status, 0) << messages.str();
    const std::string words = RunTool("pdftotext -raw " + ShellQuote(file) + " -").output;
    // The line end in the search keeps "level4" from being found in "level40".
    for (int level = 1; level <= depth; ++level)
        EXPECT_NE(words.find("level" + std::to_string(level) + "\n"), std::string::npos) << level;
    EXPECT_NE(words.find("clipped"), std::string::npos);
    EXPECT_NE(words.find("after"), std::string::npos);
    EXPECT_NE(RunTool("pdfimages -list " + ShellQuote(file)).output.find("image"), std::string::npos);
    // Uncompressed content: one operator a line. Saves and restores pair up, never more than 27 open.
    const std::string content = ReadWholeFile(file);
    int open = 0, deepest = 0;
    // Counts a q or Q only when it stands alone on its line, since the same letters also occur
    // inside other content.
    for (size_t at = 0; (at = content.find_first_of("qQ", at)) != std::string::npos; ++at)
        if (at > 0 && content[at - 1] == '\n' && at + 1 < content.size() && content[at + 1] == '\n') {
            open += content[at] == 'q' ? 1 : -1;
            deepest = std::max(deepest, open);
            EXPECT_GE(open, 0);
        }
    EXPECT_EQ(open, 0);
    // The page's own state counts as one, so 27 open saves already make 28 graphics states.
    EXPECT_LE(deepest, 27);
    // Without a lower bound the test would also pass if the pushes hardly saved any state in the
    // file.
    EXPECT_GE(deepest, 26);
    EXPECT_EQ(CountOf(content, "\nq\n"), CountOf(content, "\nQ\n"));
}
