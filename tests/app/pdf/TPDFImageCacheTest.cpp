#include "app/pdf/TPDFImageCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "canvas/image/JpegDib.h"
#include "core/TAttachmentList.h"
#include "core/TKeyTable.h"
#include "tests/app/pdf/PdfTestSupport.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/JpegScans.h"
#include "tests/support/OleDocuments.h"
#include "tests/support/PngFileBuilder.h"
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
        return RunTool("pdfimages -list '" + file +
                       "' 2>/dev/null | tail -n +3 | awk '{print $1, $4, $5, $9}'")
            .output;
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

// Every failure writes its message once and draws a grey box; the page goes on. A JPEG or PNG the loaders
// refuse carries the loader's reason after ": ".
TEST_F(PdfImages, FailedFilesGiveTheirMessageOnceAndAGreyBox) {
    folder.Write("broken.png", std::string("\x89PNG\r\n\x1a\n garbage", 17));
    folder.Write("lying.png", PngWithLyingTextLength());
    ASSERT_TRUE(WriteText(folder.File("letter.jpg"), "Dear reader,\n")); // a .jpg that is no JPEG
    ASSERT_EQ(RunTool("cp '" + folder.File("red.png") + "' '" + folder.File("png.jpg") + "'").status, 0);
    TPdfTraceCapture trace;
    const char* const files[] = {"missing.bmp", "missing.bmp", "broken.png", "lying.png",
                                 "nothere.jpg", "nothere.png", "letter.jpg", "png.jpg"};
    int y = 1000;
    for (const char* file : files) {
        canvas.PaintBitmap(file, TRect(1000, y, 2000, y + 500));
        y += 600;
    }
    canvas.PaintBitmap("red.png", TRect(1000, y, 5000, y + 2000)); // the rest of the page
    EXPECT_EQ(messages.str(),
              "PDF Error loading image 'missing.bmp'\n"
              "PDF Error loading image 'broken.png': PDF ERROR - HPDF_INVALID_PNG_IMAGE detail_no=0\n"
              "PDF Error loading image 'lying.png': PDF ERROR - HPDF_INVALID_PNG_IMAGE detail_no=0\n"
              "PDF Error loading image 'nothere.jpg': PDF ERROR - HPDF_FILE_OPEN_ERROR detail_no=2\n"
              "PDF Error loading image 'nothere.png': PDF ERROR - HPDF_FILE_OPEN_ERROR detail_no=2\n"
              "PDF Error loading image 'letter.jpg': PDF ERROR - HPDF_INVALID_JPEG_DATA detail_no=0\n"
              "PDF Error loading image 'png.jpg': PDF ERROR - HPDF_INVALID_JPEG_DATA detail_no=0\n");
    EXPECT_EQ(canvas.GetBitmapSize("missing.bmp"), TVector(-1, -1));
    EXPECT_EQ(canvas.GetBitmapSize("letter.jpg"), TVector(-1, -1));
    // Every failed image is a grey box.
    size_t boxes = 0;
    for (size_t at = trace.Text().find("r=[0.8], g=[0.8], b=[0.8]"); at != std::string::npos;
         at = trace.Text().find("r=[0.8], g=[0.8], b=[0.8]", at + 1))
        ++boxes;
    EXPECT_EQ(boxes, 8u);
    // The document went on after libharu's errors.
    EXPECT_EQ(ImageList(), "1 40 20 image\n");
}

// Found by fuzz_pdf_png: libharu's loader takes any libpng warning as its error and then frees the soft
// mask of a picture with alpha twice (abort in HPDF_FreeDoc). Files libpng warns about go as pixels.
TEST_F(PdfImages, PngFilesLibpngWarnsAboutGoAsPixels) {
    const std::vector<uint8_t> rgba = MakePng(PictureOfKind(PngKind{6, 8, false, false})); // 13 x 11
    // The IHDR says 3 rows, the image data hold 11: "Too much image data".
    std::vector<uint8_t> tall = rgba;
    const std::vector<uint8_t> header = PngHeaderChunk(13, 3, 8, 6, false);
    std::copy(header.begin(), header.end(), tall.begin() + 8);
    folder.Write("tall.png", tall);
    // A text chunk whose CRC is wrong, after the IHDR.
    std::vector<uint8_t> text = PngChunk("tEXt", LeRecord().text(std::string("Comment\0hello", 13)).bytes);
    text.back() ^= 0xFF;
    std::vector<uint8_t> crc = rgba;
    crc.insert(crc.begin() + 33, text.begin(), text.end());
    folder.Write("crc.png", crc);
    canvas.PaintBitmap("tall.png", TRect(1000, 1000, 2300, 1300));
    canvas.PaintBitmap("crc.png", TRect(1000, 2000, 2300, 3100));
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(ImageList(),
              "1 13 3 image\n1 13 3 image\n1 13 11 image\n1 13 11 image\n"); // each with its mask
}

// A JPEG goes as it is and its size comes from its header: a file of more scans than the decoder takes
// still has its physical size, without a scan decoded.
TEST_F(PdfImages, JpegSizeComesFromTheHeader) {
    ASSERT_EQ(RunTool("convert -size 40x20 plasma: -units PixelsPerInch -density 100 -interlace JPEG '" +
                      folder.File("progressive.jpg") + "'")
                  .status,
              0);
    const std::string file = ReadWholeFile(folder.File("progressive.jpg"));
    folder.Write("scans.jpg", WithLastScanRepeated(file, 4 * kJpegMaxScans));
    canvas.PaintBitmap("scans.jpg", TRect(1000, 1000, 5000, 3000));
    EXPECT_EQ(canvas.GetBitmapSize("scans.jpg"), TVector(1016, 508));
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(ImageList(), "1 40 20 jpeg\n");
}

TEST_F(PdfImages, OlePicturesFailWithTheOleReasonAtEveryAttemptAndAreTriedAgain) {
    canvas.PaintOLE("chart.svg", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    canvas.PaintOLE("chart.svg", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    canvas.PaintOLE("letter.doc", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    ASSERT_TRUE(WriteText(folder.File("letter.doc"), "Dear reader,\n"));
    canvas.PaintOLE("letter.doc", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    EXPECT_EQ(messages.str(), "PDF Error loading OLE 'chart.svg' (File not found)\n"
                              "PDF Error loading OLE 'chart.svg' (File not found)\n"
                              "PDF Error loading OLE 'letter.doc' (File not found)\n"
                              "PDF Error loading OLE 'letter.doc' (unknown error; sc=-2147221164)\n");
    EXPECT_EQ(canvas.GetOLESize("chart.svg"), TVector(-1, -1));
    EXPECT_EQ(printer.Images().Count(), 0);
    // Not remembered: once the drawing exists, the next page renders it.
    ASSERT_TRUE(WriteBlueSvg(folder.File("chart.svg"), 50, 25));
    canvas.PaintOLE("chart.svg", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    EXPECT_EQ(printer.Images().Count(), 1);
}

// A rectangle of 5080 x 2540 at HIDPIforOle 15000 is 300 x 150 pixels; the same file at another size is a
// second rendering, the same size under another spelling of the name is not.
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
    // page, width, height, encoding: one line per use; each rendering is the rectangle's size at 150 dpi.
    EXPECT_EQ(ImageList(), "1 300 150 jpeg\n1 300 150 jpeg\n1 150 75 jpeg\n1 295 148 jpeg\n");
    // Placed at its own extent, the first rendering shows at the asked 150 dpi.
    EXPECT_EQ(RunTool("pdfimages -list '" + file + "' | sed -n 3p | awk '{print $13, $14}'").output,
              "150 150\n");
}

// The document keeps its natural size from the rectangle's top-left corner: a rectangle smaller than the
// 50.8 x 25.4 mm page shows its corner, a larger one the whole page and white beyond it; nothing is
// stretched. An empty rectangle shows nothing and says nothing.
TEST_F(PdfImages, OlePicturesKeepTheirNaturalSizeInsideTheRectangle) {
    ASSERT_TRUE(WriteRedPdf(folder.File("red.pdf"), 144, 72));
    canvas.PaintOLE("red.pdf", TRect(1000, 1000, 3540, 2270), TVector(0, 0), 1.0, 1.0);  // 25.4 x 12.7 mm
    canvas.PaintOLE("red.pdf", TRect(1000, 3000, 11160, 8080), TVector(0, 0), 1.0, 1.0); // 101.6 x 50.8 mm
    canvas.PaintOLE("red.pdf", TRect(1000, 9000, 1000, 9000), TVector(0, 0), 1.0, 1.0);
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(ImageList(), "1 150 75 jpeg\n1 600 300 jpeg\n");
    ASSERT_EQ(RunTool("pdfimages -png '" + file + "' '" + folder.File("ole") + "'").status, 0);
    const struct {
        const char* image;
        int x, y;
        bool red; // else white
    } samples[] = {
        {"ole-000.png", 2, 2, true},     {"ole-000.png", 147, 72, true},  // all of the small one
        {"ole-001.png", 2, 2, true},     {"ole-001.png", 296, 147, true}, // the page at 150 dpi
        {"ole-001.png", 304, 20, false}, {"ole-001.png", 20, 153, false}, {"ole-001.png", 597, 297, false},
    };
    for (const auto& s : samples) {
        MagickPixels m;
        ASSERT_TRUE(MagickRgba(folder.File(s.image), &m)) << s.image;
        const uint8_t* p = m.At(s.x, s.y);
        const bool looksRed = p[0] > 230 && p[1] < 30 && p[2] < 30;
        const bool looksWhite = p[0] > 230 && p[1] > 230 && p[2] > 230;
        EXPECT_TRUE(s.red ? looksRed : looksWhite) << s.image << " " << s.x << "," << s.y;
    }
}

TEST_F(PdfImages, DamagedOleDocumentsFailWithTheirReason) {
    ASSERT_TRUE(WriteDamagedPdf(folder.File("damaged.pdf")));
    canvas.PaintOLE("damaged.pdf", TRect(1000, 1000, 6080, 3540), TVector(0, 0), 1.0, 1.0);
    EXPECT_EQ(messages.str(), "PDF Error loading OLE 'damaged.pdf' (unknown error; sc=-2147467259)\n");
    EXPECT_EQ(ImageList(), "");
}

namespace {

// Every kind of PNG file reaches the page as ImageMagick decodes it: the image and its soft mask, taken
// out of the PDF by pdfimages, hold the file's pixels and alpha (samples of 16 bits within one step).
class EveryPngKindOnThePage : public testing::TestWithParam<PngKind> {};

TEST_P(EveryPngKindOnThePage, AsImageMagickDecodesIt) {
    const PngKind kind = GetParam();
    TempFolder folder;
    folder.Write("kind.png", MakePng(PictureOfKind(kind)));
    const std::string pdf = folder.File("kind.pdf");
    {
        TPDFPrinter printer;
        printer.Create(pdf.c_str(), TPDFPrinterSetup());
        printer.AddPage();
        TKeyTable keys;
        std::ostringstream messages;
        TPDFOrvexCanvas canvas(&keys, nullptr, &messages);
        canvas.SetPage(printer);
        canvas.EnableOutput();
        canvas.PaintBitmap(folder.File("kind.png").c_str(), TRect(1000, 1000, 14000, 12000));
        EXPECT_EQ(canvas.GetBitmapSize(folder.File("kind.png").c_str()), TVector(13, 11));
        EXPECT_EQ(messages.str(), "");
        printer.Finish(nullptr, false);
    }
    ASSERT_EQ(RunTool("qpdf --check '" + pdf + "' >/dev/null").status, 0);
    const std::string types = RunTool("pdfimages -list '" + pdf + "' | tail -n +3 | awk '{print $3}'").output;
    ASSERT_TRUE(types == "image\n" || types == "image\nsmask\n") << types;
    ASSERT_EQ(RunTool("pdfimages -png '" + pdf + "' '" + folder.File("out") + "'").status, 0);
    MagickPixels want, image, mask;
    ASSERT_TRUE(MagickRgba(folder.File("kind.png"), &want));
    ASSERT_TRUE(MagickRgba(folder.File("out-000.png"), &image));
    const bool masked = types != "image\n";
    if (masked) {
        ASSERT_TRUE(MagickRgba(folder.File("out-001.png"), &mask));
    }
    ASSERT_EQ(image.width, want.width);
    ASSERT_EQ(image.height, want.height);
    const int tolerance = kind.depth == 16 ? 1 : 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            const int got[4] = {image.At(x, y)[0], image.At(x, y)[1], image.At(x, y)[2],
                                masked ? mask.At(x, y)[0] : 255};
            for (int c = 0; c < 4; ++c)
                ASSERT_LE(std::abs(got[c] - want.At(x, y)[c]), tolerance)
                    << "pixel (" << x << "," << y << ") channel " << c << ": " << got[c] << ", convert "
                    << int(want.At(x, y)[c]);
        }
}

INSTANTIATE_TEST_SUITE_P(Png, EveryPngKindOnThePage, testing::ValuesIn(EveryPngKind()),
                         [](const testing::TestParamInfo<PngKind>& info) { return info.param.Name(); });

} // namespace
