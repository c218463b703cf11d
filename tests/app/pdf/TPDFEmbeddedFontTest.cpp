#include "app/pdf/TPDFEmbeddedFont.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/pdf/TPDFDTFormat.h"
#include "app/pdf/TPDFPrinter.h"
#include "canvas/TCanvas.h"

namespace {

class PdfFonts : public testing::Test {
protected:
    void SetUp() override { printer.Create("", TPDFPrinterSetup()); }
    void TearDown() override { printer.Finish(nullptr, true); }

    TPDFPrinter printer;
    TPDFEmbeddedFont& fonts = printer.Fonts();
    std::ostringstream messages;
};

} // namespace

TEST(PDFStyle, FromCanvasStyleWord) {
    EXPECT_EQ(PDFStyleFromCanvasStyle(0), 0);
    EXPECT_EQ(PDFStyleFromCanvasStyle(fstBold), 1);
    EXPECT_EQ(PDFStyleFromCanvasStyle(fstItalic), 2);
    EXPECT_EQ(PDFStyleFromCanvasStyle(fstBold | fstItalic | fstUnderline), 3);
}

TEST_F(PdfFonts, FormatMetricsComeFromTheLibharuFont) {
    // Helvetica: ascent 718, descent -207 thousandths.
    TPDFDTFormat* format = fonts.GetDTFormat(printer.ScreenDC(), "Helvetica", 423, 0, nullptr, true);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->Ascent(), 304);
    EXPECT_EQ(format->Descent(), 88);
    EXPECT_EQ(format->LineGap(), 67);
    EXPECT_EQ(format->CharWidth('M'), 352);  // 833 thousandths
    EXPECT_EQ(format->CharWidth(0x80), 235); // the euro sign, 556 thousandths, measured by its code point
    EXPECT_STREQ(format->ClassName(), "TPDFDTFormat");
    EXPECT_EQ(fonts.GetDTFormat(printer.ScreenDC(), "helvetica", 423, 0, nullptr, true), format);
    EXPECT_EQ(fonts.FormatCount(), 1);
    EXPECT_NE(fonts.GetDTFormat(printer.ScreenDC(), "Helvetica", 424, 0, nullptr, true), format);
}

TEST_F(PdfFonts, CloneSharesTheFontAndKeepsItsOwnSettings) {
    TPDFDTFormat* format = fonts.GetDTFormat(printer.ScreenDC(), "Helvetica", 500, 0, nullptr, true);
    std::unique_ptr<TPDFDTFormat> copy(static_cast<TPDFDTFormat*>(format->Clone()));
    copy->SetAlignment(TDTFormat::AlignRight);
    copy->SetStyleFlags(copy->StyleFlags() | TDTFormat::StyleUnderline);
    EXPECT_EQ(copy->Font(), format->Font());
    EXPECT_EQ(copy->CharWidth('a'), format->CharWidth('a'));
    EXPECT_EQ(format->Alignment(), TDTFormat::AlignLeft);
    EXPECT_EQ(format->StyleFlags(), 0);
}

TEST_F(PdfFonts, FallbacksAreCachedPerKeyWithOneWarningEach) {
    const TPDFEmbeddedFontEntry first = fonts.Resolve("Missing Face", 3, &messages);
    const TPDFEmbeddedFontEntry again = fonts.Resolve("MISSING FACE", 3, &messages);
    EXPECT_EQ(first.Font, again.Font);
    EXPECT_EQ(first.NameCRC32, 0u);
    EXPECT_EQ(first.LogFont.lfWeight, 700);
    EXPECT_EQ(first.LogFont.lfItalic, 1);
    EXPECT_DOUBLE_EQ(first.WinPositiveRatio, 0.894632);
    EXPECT_EQ(messages.str(),
              "Warning: can't load user font 'Missing Face': not TrueType, replaced with default "
              "(Helvetica-BoldOblique)\n");
    fonts.Resolve("Missing Face", 0, nullptr); // no stream: the warning is dropped
    EXPECT_EQ(fonts.EntryCount(), 2);
}
