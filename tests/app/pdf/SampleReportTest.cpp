// The sample reports through the orvex program's PDF road onto the PDF canvas, checked with the PDF
// tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/FontFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace {

// Writes the PDF of a sample report into folder and gives its path ("" when orvex failed).
std::string SamplePdf(const TempFolder& folder, const std::string& sample) {
    const std::string pdf = folder.File(sample + ".pdf");
    const std::string command = ShellQuote(ORVEX_PROGRAM) + " /silent /pdf " +
                                ShellQuote(std::string(ORVEX_EXAMPLES_DIR) + "/" + sample + ".qdf") + " " +
                                ShellQuote(pdf) + " >/dev/null 2>&1";
    if (RunTool(command).status != 0)
        return "";
    return pdf;
}

} // namespace

TEST(SampleReports, TextReportsGiveValidPdfWithTheirTextAndFonts) {
    TempFolder folder;
    for (const char* sample : {"hello", "ledger"}) {
        const std::string pdf = SamplePdf(folder, sample);
        ASSERT_FALSE(pdf.empty()) << sample;
        EXPECT_EQ(RunTool("qpdf --check " + ShellQuote(pdf) + " >/dev/null").status, 0) << sample;
        EXPECT_NE(RunTool("pdffonts " + ShellQuote(pdf)).output.find("Helvetica "), std::string::npos)
            << sample;
    }
    EXPECT_NE(RunTool("pdftotext " + ShellQuote(folder.File("hello.pdf")) + " -").output.find("Hello, world"),
              std::string::npos);
    EXPECT_NE(
        RunTool("pdftotext " + ShellQuote(folder.File("ledger.pdf")) + " -").output.find("Quarterly ledger"),
        std::string::npos);
}

// The ledger sample with its title font asking to be embedded (style bold + embed instead of bold): the
// face's file is embedded, both styles of it, since embedding is asked for by face.
TEST(SampleReports, FaceTheReportEmbedsIsEmbedded) {
    TempFolder folder;
    std::string text = ReadWholeFile(std::string(ORVEX_EXAMPLES_SOURCE_DIR) + "/ledger.qdt");
    const std::string bold = "      PushImmediate 2\n      PushImmediate \"Arial\"\n";
    const size_t at = text.find(bold);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, bold.size(), "      PushImmediate 10\n      PushImmediate \"Arial\"\n");
    folder.Write("embed.qdt", text);
    const std::string qdf = folder.File("embed.qdf"), pdf = folder.File("embed.pdf");
    ASSERT_EQ(RunTool(ShellQuote(ORVEX_QDFMAKE) + " " + ShellQuote(folder.File("embed.qdt")) + " -o " +
                      ShellQuote(qdf) + " >/dev/null")
                  .status,
              0);
    ASSERT_EQ(RunTool(ShellQuote(ORVEX_PROGRAM) + " /silent /pdf " + ShellQuote(qdf) + " " + ShellQuote(pdf) +
                      " >/dev/null 2>&1")
                  .status,
              0);
    EXPECT_EQ(RunTool("qpdf --check " + ShellQuote(pdf) + " >/dev/null").status, 0);
    const std::string fonts = RunTool("pdffonts " + ShellQuote(pdf)).output;
    EXPECT_NE(fonts.find("+LiberationSans-Bold,Bold"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("+LiberationSans "), std::string::npos) << fonts;
    EXPECT_NE(RunTool("pdftotext " + ShellQuote(pdf) + " -").output.find("Quarterly ledger"),
              std::string::npos);
}

TEST(SampleReports, EmbeddedImageIsListedWithItsSize) {
    TempFolder folder;
    const std::string pdf = SamplePdf(folder, "image");
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(
        RunTool("pdfimages -list " + ShellQuote(pdf) + " | tail -n +3 | awk '{print $1, $4, $5}'").output,
        "1 4 4\n");
}

// The documents sample paints a PDF document and an SVG drawing from beside the report: each becomes a
// JPEG rendered at the setup's 150 dpi (50.8 x 25.4 mm and 50 x 25 mm) showing its own colours.
TEST(SampleReports, DocumentsAreRenderedAtTheOleResolution) {
    TempFolder folder;
    const std::string pdf = SamplePdf(folder, "documents");
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(RunTool("pdfimages -list " + ShellQuote(pdf) +
                      " | tail -n +3 | awk '{print $1, $4, $5, $9, $13, $14}'")
                  .output,
              "1 300 150 jpeg 150 150\n1 295 148 jpeg 150 150\n");
    ASSERT_EQ(RunTool("pdfimages -j " + ShellQuote(pdf) + " " + ShellQuote(folder.File("doc"))).status, 0);
    // The chart's red ground and the white square on it; the drawing's blue ground.
    EXPECT_EQ(RunTool("convert " + ShellQuote(folder.File("doc-000.jpg")) +
                      " -format '%[fx:p{2,2}.r>0.7&&p{2,2}.g<0.3] %[fx:p{40,75}.g>0.9]\\n' info:")
                  .output,
              "1 1\n");
    EXPECT_EQ(RunTool("convert " + ShellQuote(folder.File("doc-001.jpg")) +
                      " -format '%[fx:p{2,2}.b>0.7&&p{2,2}.r<0.3]\\n' info:")
                  .output,
              "1\n");
}

// The bar code sample's Codabar reads back in a scanner (start A, the data, the check digit, stop B).
TEST(SampleReports, BarCodeSampleDecodes) {
    TempFolder folder;
    const std::string pdf = SamplePdf(folder, "barcode");
    ASSERT_FALSE(pdf.empty());
    ASSERT_EQ(
        RunTool("pdftoppm -r 300 -png " + ShellQuote(pdf) + " " + ShellQuote(folder.File("page"))).status, 0);
    EXPECT_EQ(
        RunTool("zbarimg -q --nodbus --raw -Scodabar.min-length=1 " + ShellQuote(folder.File("page-1.png")))
            .output,
        "A47112B\n");
}

// A font in the user's font folder whose metrics outnumber its glyphs passes fontconfig, the installed-font
// table and FreeType; the ledger in that face still prints, in Helvetica, and says why.
TEST(SampleReports, DamagedUserFontIsReplacedAndTheReportPrints) {
    TempFolder folder;
    TrueTypeFontSpec spec;
    spec.numberOfHMetrics = 65535;
    std::filesystem::create_directories(folder.Path() + "/data/fonts");
    WriteWholeFile(folder.Path() + "/data/fonts/orvex-test.ttf", BuildTrueTypeFont(spec));
    std::string text = ReadWholeFile(std::string(ORVEX_EXAMPLES_SOURCE_DIR) + "/ledger.qdt");
    for (size_t at; (at = text.find("\"Arial\"")) != std::string::npos;)
        text.replace(at, 7, "\"Orvex Test Sans\"");
    folder.Write("user.qdt", text);
    const std::string qdf = folder.File("user.qdf"), pdf = folder.File("user.pdf"), log = folder.File("log");
    ASSERT_EQ(RunTool(ShellQuote(ORVEX_QDFMAKE) + " " + ShellQuote(folder.File("user.qdt")) + " -o " +
                      ShellQuote(qdf) + " >/dev/null")
                  .status,
              0);
    // fontconfig finds the user's fonts under XDG_DATA_HOME and caches them under XDG_CACHE_HOME.
    const std::string env = "HOME=" + ShellQuote(folder.Path()) +
                            " XDG_DATA_HOME=" + ShellQuote(folder.Path() + "/data") +
                            " XDG_CACHE_HOME=" + ShellQuote(folder.Path() + "/cache") + " ";
    ASSERT_NE(RunTool(env + "fc-list").output.find("orvex-test.ttf"), std::string::npos);
    EXPECT_EQ(RunTool(env + ShellQuote(ORVEX_PROGRAM) + " /silent /errorlog " + ShellQuote(log) + " /pdf " +
                      ShellQuote(qdf) + " " + ShellQuote(pdf) + " >/dev/null 2>&1")
                  .status,
              0);
    EXPECT_EQ(RunTool("qpdf --check " + ShellQuote(pdf) + " >/dev/null").status, 0);
    EXPECT_NE(RunTool("pdftotext " + ShellQuote(pdf) + " -").output.find("Quarterly ledger"),
              std::string::npos);
    const std::string logged = ReadWholeFile(log);
    EXPECT_NE(logged.find("Warning: error loading user font 'Orvex Test Sans', file name '" + folder.Path() +
                          "/data/fonts/orvex-test.ttf': hhea numberOfHMetrics 65535 exceeds maxp numGlyphs 3 "
                          "Replaced with default (Helvetica"),
              std::string::npos)
        << logged;
}
