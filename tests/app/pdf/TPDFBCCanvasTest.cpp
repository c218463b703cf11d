#include "app/pdf/TPDFBCCanvas.h"

#include <gtest/gtest.h>

#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "canvas/barcode/DrawBarCode.h"
#include "tests/app/pdf/PdfPageFixture.h"
#include "tests/app/pdf/PdfTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

struct SymbolCase {
    const char* what;
    int codeType;
    const char* text;
    int options;         // 0x02: no check character
    int rotation;        // tenths of a degree
    const char* decoder; // the command that reads the rendered page, and what it must print
    const char* expected;
};

const SymbolCase SymbolCases[] = {
    {"codabar", bctCodabar, "4711", 0, 0, "zbarimg -q --nodbus --raw -Scodabar.min-length=1", "A47112B\n"},
    {"code 128", bctCode128, "ORVEX-42", 0, 0, "zbarimg -q --raw", "ORVEX-42\n"},
    {"code 39 rotated", bctCode39, "PDF42", 0x02, 900, "zbarimg -q --raw", "PDF42\n"},
    {"data matrix", bctDataMatrix, "Orvex PDF", 0, 0, "dmtxread", "Orvex PDF"},
};

} // namespace

// Each symbol drawn on its own page and rendered by poppler is read back by a decoder nobody here wrote.
TEST(TPDFBCCanvas, DrawnSymbolsDecode) {
    for (const SymbolCase& c : SymbolCases) {
        TempFolder folder;
        const std::string file = folder.File("code.pdf");
        PdfTestPage page(file);
        TPDFPrinter& printer = page.printer;
        TPDFOrvexCanvas& canvas = page.canvas;
        const TRect used = canvas.WriteBarCode(TVector(3000, 5000), c.codeType, c.text, c.options, 40, 2.5,
                                               2000, -1, c.rotation, 0);
        EXPECT_TRUE(used.IsValid()) << c.what;
        printer.Finish(nullptr, false);
        ASSERT_EQ(RunTool("qpdf --check '" + file + "'").status, 0) << c.what;
        ASSERT_EQ(RunTool("pdftoppm -r 100 -gray -png '" + file + "' '" + folder.File("page") + "'").status,
                  0);
        const TToolResult read = RunTool(std::string(c.decoder) + " '" + folder.File("page-1.png") + "'");
        EXPECT_EQ(read.output, c.expected) << c.what;
    }
}

TEST(TPDFBCCanvas, FontHeightFollowsTheBoxRatio) {
    TPDFPrinter printer;
    printer.Create("", TPDFPrinterSetup());
    HPDF_Page page = printer.AddPage();
    TPDFBCCanvas bc(printer.Document(), page);
    // Helvetica's box (-166,-225)-(1000,931): ratio 1156 / 1166. An explicit height is divided by it.
    EXPECT_EQ(bc.SetFont(1000, 0, true), 1008);
    EXPECT_NEAR(bc.FontSize(), 1008 * (1156.0 / 1166.0) * 0.02834645669, 1e-9);
    EXPECT_EQ(bc.SetFont(1000, 0, false), 1000);
    // A size no PDF font can have draws no text instead of failing the page.
    EXPECT_EQ(bc.SetFont(0, 0, false), 0);
    EXPECT_NO_THROW(bc.TextOut(100, 100, "1"));
    printer.Finish(nullptr, true);
}

// The caption of a symbol, turned with it, starts where the trace puts its first glyph (poppler's word box
// of the caption, within 0.05 points), written as one text or character by character.
TEST(TPDFBCCanvas, TurnedCaptionsLandAtTheirTracedOrigins) {
    // 0x02: no check character; 0x08: the text character by character, under the bars of each.
    for (int options : {0x02, 0x02 | 0x08})
        for (int rotation : {0, 900, 1800, 2700}) {
            SCOPED_TRACE(testing::Message() << "options " << options << " rotation " << rotation);
            TempFolder folder;
            const std::string file = folder.File("caption.pdf");
            std::string trace;
            {
                PdfTestPage page(file);
                TPdfTraceCapture capture;
                page.canvas.WriteBarCode(TVector(8000, 12000), bctCode39, "PDF42", options, 40, 2.5, 2000, -1,
                                         rotation, 400);
                trace = capture.Text();
                page.printer.Finish(nullptr, false);
            }
            const std::vector<TTracedTextOut> glyphs = TracedTextOuts(trace);
            ASSERT_FALSE(glyphs.empty());
            double height = 0;
            const std::vector<TWordBox> boxes = WordBoxes(file, folder.File("caption.html"), &height);
            ASSERT_FALSE(boxes.empty()); // the caption's words, the first one first
            const TWritingStart start = WritingStart(boxes[0], glyphs[0], height, rotation);
            EXPECT_NEAR(start.box, start.origin, 0.05);
        }
}
