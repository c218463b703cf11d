// The sample reports through the orvex program's PDF road onto the PDF canvas, checked with the PDF
// tools.
#include <gtest/gtest.h>

#include <string>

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

TEST(SampleReports, EmbeddedImageIsListedWithItsSize) {
    TempFolder folder;
    const std::string pdf = SamplePdf(folder, "image");
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(
        RunTool("pdfimages -list " + ShellQuote(pdf) + " | tail -n +3 | awk '{print $1, $4, $5}'").output,
        "1 4 4\n");
}
