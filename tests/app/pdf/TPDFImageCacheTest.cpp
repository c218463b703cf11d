#include "app/pdf/TPDFImageCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "core/TAttachmentList.h"
#include "core/TKeyTable.h"
#include "tests/app/pdf/PdfTestSupport.h"
#include "tests/support/OleDocuments.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace {

// A report folder with images made by ImageMagick, a printer and a canvas on its first page. The images
// are 100 dpi, so 40 x 20 pixels are 1016 x 508 hundredths of a millimetre.
class PdfImages : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"red.png", "green.jpg", "blue.bmp"}) {
            const char* colour = name[0] == 'r' ? "red" : name[0] == 'g' ? "green" : "blue";
            ASSERT_EQ(RunTool(std::string("convert -size 40x20 xc:") + colour +
                              " -units PixelsPerInch -density 100 '" + folder.File(name) + "'")
                          .status,
                      0);
        }
        printer.Create(file.c_str(), TPDFPrinterSetup());
        printer.AddPage();
        canvas.SetPage(printer);
        canvas.EnableOutput();
    }

    std::string ImageList() {
        printer.Finish(nullptr, false);
        EXPECT_EQ(RunTool("qpdf --check '" + file + "'").status, 0);
        return RunTool("pdfimages -list '" + file + "' | tail -n +3 | awk '{print $1, $4, $5, $9}'").output;
    }

    TempFolder folder;
    TempFolder temp;
    ScopedEnv tmpdir{"TMPDIR", temp.Path()};
    ScopedCurrentDir inFolder{folder.Path()};
    std::string file = folder.File("images.pdf");
    TKeyTable keys;
    TPDFPrinter printer;
    std::ostringstream messages;
    TAttachmentList* attachments = new TAttachmentList; // owned by the canvas's reference
    TPDFOrvexCanvas canvas{&keys, attachments, &messages};
};

} // namespace

TEST_F(PdfImages, EveryKindIsEmbeddedWithItsSize) {
    canvas.PaintBitmap("red.png", TRect(1000, 1000, 5000, 3000));
    canvas.PaintBitmap("green.jpg", TRect(1000, 4000, 5000, 6000));
    canvas.PaintBitmap("blue.bmp", TRect(1000, 7000, 5000, 9000));
    EXPECT_EQ(canvas.GetBitmapSize("red.png"), TVector(1016, 508));
    EXPECT_EQ(canvas.GetBitmapSize("RED.PNG"), TVector(1016, 508)); // the same entry, by lower-cased key
    EXPECT_EQ(messages.str(), "");
    // Page, width, height, encoding: the PNG as its pixels, the JPEG as it is, the BMP through a JPEG.
    EXPECT_EQ(ImageList(), "1 40 20 image\n1 40 20 jpeg\n1 40 20 jpeg\n");
    // The conversion's temporary file is gone.
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

TEST_F(PdfImages, OneImageObjectServesEveryPage) {
    canvas.PaintBitmap("red.png", TRect(1000, 1000, 5000, 3000));
    printer.AddPage();
    TPDFOrvexCanvas second(&keys, nullptr, &messages);
    second.SetPage(printer);
    second.EnableOutput();
    second.PaintBitmap("Red.PNG", TRect(0, 0, 2000, 1000));
    EXPECT_EQ(printer.Images().Count(), 1);
    printer.Finish(nullptr, false);
    const std::string objects =
        RunTool("pdfimages -list '" + file + "' | tail -n +3 | awk '{print $1, $11}'").output;
    std::istringstream rows(objects);
    std::string page1, object1, page2, object2;
    rows >> page1 >> object1 >> page2 >> object2;
    EXPECT_EQ(page1, "1");
    EXPECT_EQ(page2, "2");
    EXPECT_EQ(object1, object2) << objects;
}

TEST_F(PdfImages, AttachmentIsUsedBeforeTheDiskFile) {
    // A 40 x 20 JPEG embedded and an 8 x 8 one on disk, both called logo.jpg.
    const std::string green = ReadWholeFile(folder.File("green.jpg"));
    attachments->Add("logo.jpg", green.data(), static_cast<int32_t>(green.size()));
    ASSERT_EQ(RunTool("convert -size 8x8 xc:blue '" + folder.File("logo.jpg") + "'").status, 0);
    canvas.PaintBitmap("LOGO.JPG", TRect(1000, 1000, 5000, 3000));
    EXPECT_EQ(ImageList(), "1 40 20 jpeg\n");
}

TEST_F(PdfImages, MissingAndBrokenFilesGiveOneMessageAndAGreyBox) {
    folder.Write("broken.png", std::string("\x89PNG\r\n\x1a\n garbage", 17));
    TPdfTraceCapture trace;
    canvas.PaintBitmap("missing.bmp", TRect(1000, 1000, 2000, 2000));
    canvas.PaintBitmap("missing.bmp", TRect(3000, 1000, 4000, 2000));
    canvas.PaintBitmap("broken.png", TRect(1000, 3000, 2000, 4000));
    canvas.PaintBitmap("nothere.jpg", TRect(1000, 5000, 2000, 6000));
    const std::string text = messages.str();
    EXPECT_EQ(text.find("PDF Error loading image 'missing.bmp'\n"), 0u) << text;
    EXPECT_EQ(text.find("missing.bmp", text.find('\n')), std::string::npos) << text; // the failure is cached
    EXPECT_NE(text.find("PDF Error loading image 'broken.png'\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find("PDF Error loading image 'nothere.jpg': PDF ERROR - HPDF_FILE_OPEN_ERROR detail_no=2\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(canvas.GetBitmapSize("missing.bmp"), TVector(-1, -1));
    // Every failed image is a grey box.
    size_t boxes = 0;
    for (size_t at = trace.Text().find("r=[0.8], g=[0.8], b=[0.8]"); at != std::string::npos;
         at = trace.Text().find("r=[0.8], g=[0.8], b=[0.8]", at + 1))
        ++boxes;
    EXPECT_EQ(boxes, 4u);
    // The document went on after libharu's errors.
    EXPECT_EQ(ImageList(), "");
}

TEST_F(PdfImages, OlePicturesFailWithTheOleReasonOnceAndAreTriedAgain) {
    canvas.PaintOLE("chart.svg", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    canvas.PaintOLE("chart.svg", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    canvas.PaintOLE("letter.doc", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    ASSERT_TRUE(WriteText(folder.File("letter.doc"), "Dear reader,\n"));
    canvas.PaintOLE("letter.doc", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    EXPECT_EQ(messages.str(), "PDF Error loading OLE 'chart.svg' (File not found)\n"
                              "PDF Error loading OLE 'letter.doc' (File not found)\n");
    EXPECT_EQ(canvas.GetOLESize("chart.svg"), TVector(-1, -1));
    EXPECT_EQ(printer.Images().Count(), 0);
    // Not remembered: once the drawing exists, the next page renders it.
    ASSERT_TRUE(WriteBlueSvg(folder.File("chart.svg"), 50, 25));
    canvas.PaintOLE("chart.svg", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    EXPECT_EQ(printer.Images().Count(), 1);
}

// 5080 x 2540 at HIDPIforOle 15000 is 300 x 150 pixels; the same file at another size is a second
// rendering, the same size under another spelling of the name is not.
TEST_F(PdfImages, OlePicturesAreRenderedAtTheSetupResolution) {
    ASSERT_TRUE(WriteRedPdf(folder.File("red.pdf"), 144, 72));
    ASSERT_TRUE(WriteBlueSvg(folder.File("blue.svg"), 50, 25));
    EXPECT_EQ(canvas.GetOLESize("red.pdf"), TVector(5080, 2540));
    canvas.PaintOLE("red.pdf", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    canvas.PaintOLE("RED.pdf", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    canvas.PaintOLE("red.pdf", TRect(1000, 5000, 3540, 6270), TVector(0, 0), 1.0, 1.0);
    canvas.PaintOLE("blue.svg", TRect(1000, 8000, 6000, 10500), TVector(0, 0), 1.0, 1.0);
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(printer.Images().Count(), 3);
    // page, width, height, encoding: one line per use; the rendering keeps its pixel size, the page
    // places it.
    EXPECT_EQ(ImageList(), "1 300 150 jpeg\n1 300 150 jpeg\n1 300 150 jpeg\n1 295 148 jpeg\n");
    // Placed at its own extent, the first rendering shows at the asked 150 dpi.
    EXPECT_EQ(RunTool("pdfimages -list '" + file + "' | sed -n 3p | awk '{print $13, $14}'").output,
              "150 150\n");
}

TEST_F(PdfImages, DamagedOleDocumentsFailWithTheirReason) {
    ASSERT_TRUE(WriteDamagedPdf(folder.File("damaged.pdf")));
    canvas.PaintOLE("damaged.pdf", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    EXPECT_EQ(messages.str(), "PDF Error loading OLE 'damaged.pdf' (unknown error; sc=-2147467259)\n");
    EXPECT_EQ(ImageList(), "");
}
