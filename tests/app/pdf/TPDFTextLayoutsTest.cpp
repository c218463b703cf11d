// The laid-out texts of a PDF document: a text written again is drawn and measured from the layout kept
// for it, which must give what laying it out afresh gives, byte for byte in the PDF.
#include "app/pdf/TPDFTextLayouts.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/pdf/TPDFDTFormat.h"
#include "app/pdf/TPDFEmbeddedFont.h"
#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "canvas/TCanvas.h"
#include "core/TTextHints.h"
#include "tests/app/pdf/PdfPageFixture.h"
#include "tests/app/pdf/PdfTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

struct TextCase {
    const char* name;
    int style;        // canvas style word
    int size;         // hundredths of a millimetre
    bool background;  // background colour active
    bool penUp;       // measured only, also the second time
    const char* text; // 1: soft hyphen, \t tab, \n line end
    TRect first;      // where it is written first
    TRect second;     // and again
    int constraints;
};

// clang-format off
const TextCase Cases[] = {
    {"one line", 0, 423, false, false, "Total 1,234.50",
     {2000, 3000, 12000, 3600}, {2000, 9000, 12000, 9600}, cnsOneLine},
    {"right aligned", fstBold, 400, false, false, "1,234.50",
     {2000, 3000, 9000, 3600}, {11000, 4000, 18000, 4600}, cnsAlignRight},
    {"centred", fstItalic, 500, false, false, "Page 3 of 12",
     {1000, 1000, 20000, 1600}, {3000, 25000, 22000, 25600}, cnsAlignCenter},
    {"wrapped and underlined", fstUnderline, 423, false, false,
     "A text long enough to need several lines in this narrow rectangle, underlined",
     {2000, 3000, 7000, 9000}, {9000, 12000, 14000, 18000}, 0},
    {"background on each line", 0, 423, true, false, "Shaded lines of text that wrap once or twice here",
     {2000, 3000, 8000, 9000}, {2500, 15000, 8500, 21000}, 0},
    {"soft hyphens, tabs and line ends", 0, 423, false, false,
     "Hyphen\001ation\001point\001ed words\tand a tab\nnext line\nlast",
     {2000, 3000, 5200, 9000}, {6000, 3000, 9200, 9000}, 0},
    {"clipped", fstBold | fstItalic, 600, false, false, "Clipped to its rectangle",
     {2000, 3000, 4000, 3500}, {5000, 7000, 7000, 7500}, cnsClip},
    {"pen up", 0, 423, false, true, "Measured, never drawn",
     {2000, 3000, 9000, 5000}, {4000, 6000, 11000, 8000}, 0},
    {"undefined rectangle", 0, 423, false, false, "No corner",
     {BadValue, BadValue, BadValue, BadValue}, {BadValue, BadValue, BadValue, BadValue}, 0},
    {"moved near the end of the coordinates", 0, 423, false, false, "Far away",
     {2000, 3000, 9000, 5000}, {INT_MAX - 5000, INT_MAX - 4000, INT_MAX - 10, INT_MAX - 10}, 0},
};
// clang-format on

struct Written {
    TRect first, second;
    std::vector<TTextHint> hints; // of the second write
    std::string pdf;
};

// Writes the case's text twice on one page of a new document; with `forget`, the kept layouts are
// dropped in between, so that the second write lays the text out afresh.
Written WriteTwice(const TextCase& c, bool forget, const std::string& file, size_t* keptBefore = nullptr) {
    PdfTestPage page(file);
    TPDFPrinter& printer = page.printer;
    TPDFOrvexCanvas& canvas = page.canvas;
    canvas.SetFont(c.style, "Arial", c.size, 0);
    canvas.SetColor(20, 40, 200);
    if (c.background) {
        canvas.SetBgColor(255, 255, 0);
        canvas.SetBgColorActive(true);
    }
    // Measured first (what is kept), then drawn, as the layout measures a text before it is played.
    Written w;
    TTextHints hints;
    canvas.PenUp();
    w.first = canvas.WriteText(c.first, c.text, c.constraints, &hints);
    if (forget)
        printer.Fonts().Layouts().Clear();
    if (keptBefore)
        *keptBefore = printer.Fonts().Layouts().LayoutCount();
    if (!c.penUp)
        canvas.PenDown();
    w.second = canvas.WriteText(c.second, c.text, c.constraints, &hints);
    for (TTextHint h : hints)
        w.hints.push_back(h);
    printer.Finish(nullptr, false);
    w.pdf = ReadWholeFile(file);
    return w;
}

} // namespace

TEST(PdfTextLayouts, TextWrittenAgainIsDrawnAndMeasuredAsLaidOutAfresh) {
    TempFolder folder;
    for (const TextCase& c : Cases) {
        SCOPED_TRACE(c.name);
        size_t kept = 0;
        const Written reused = WriteTwice(c, false, folder.File("reused.pdf"), &kept);
        const Written fresh = WriteTwice(c, true, folder.File("fresh.pdf"));
        EXPECT_EQ(kept, 1u); // the second write found the first one's layout
        EXPECT_EQ(reused.first, fresh.first);
        EXPECT_EQ(reused.second, fresh.second);
        EXPECT_EQ(reused.hints, fresh.hints);
        ASSERT_FALSE(fresh.pdf.empty());
        EXPECT_TRUE(reused.pdf == fresh.pdf) << "the two documents differ";
        EXPECT_EQ(RunTool("qpdf --check " + ShellQuote(folder.File("reused.pdf")) + " >/dev/null").status, 0);
    }
}

namespace {

// A page whose canvas measures: the texts it keeps are those it does not draw.
class PdfTextLayoutsPage : public PdfPageFixture {
protected:
    void SetUp() override {
        PdfPageFixture::SetUp();
        canvas.PenUp();
    }
};

} // namespace

TEST_F(PdfTextLayoutsPage, MovedHintsAreTheFirstOnesMoved) {
    // Fixed, for the check above not to pass on two equally wrong writes: the second write's hints are
    // the first's moved by the difference of the corners.
    canvas.SetFont(0, "Arial", 423, 0);
    TTextHints first, second;
    canvas.WriteText(TRect(1000, 2000, 6000, 9000), "two words\nand more", 0, &first);
    canvas.WriteText(TRect(-700, 15000, 4300, 22000), "two words\nand more", 0, &second);
    EXPECT_EQ(printer.Fonts().Layouts().LayoutCount(), 1u);
    ASSERT_EQ(first.Count(), 17);
    ASSERT_EQ(second.Count(), first.Count());
    for (int i = 0; i < first.Count(); ++i) {
        EXPECT_EQ(second[i].x, first[i].x - 1700) << i;
        EXPECT_EQ(second[i].y, first[i].y + 13000) << i;
        EXPECT_EQ(second[i].ch, first[i].ch) << i;
    }
    EXPECT_GT(second[16].y, second[0].y); // two lines
}

TEST_F(PdfTextLayoutsPage, OnlyUnturnedUntracedMovableLayoutsAreKept) {
    TPDFTextLayouts& layouts = printer.Fonts().Layouts();
    canvas.SetFont(0, "Arial", 423, 900); // turned by 90 degrees
    canvas.WriteText(TRect(5000, 5000, 9000, 9000), "turned", 0, nullptr);
    EXPECT_EQ(layouts.LayoutCount(), 0u);
    canvas.SetFont(0, "Arial", 423, 0);
    {
        // Traced: the layout writes its own trace every time.
        TPdfTraceCapture trace;
        canvas.WriteText(TRect(5000, 5000, 9000, 9000), "traced", 0, nullptr);
        canvas.WriteText(TRect(5000, 5000, 9000, 9000), "traced", 0, nullptr);
        EXPECT_EQ(layouts.LayoutCount(), 0u);
        const std::string text = trace.Text();
        size_t starts = 0;
        for (size_t at = text.find("VOVODEZI LAYOUT START"); at != std::string::npos;
             at = text.find("VOVODEZI LAYOUT START", at + 1))
            ++starts;
        EXPECT_EQ(starts, 2u);
    }
    // Glyphs a billion hundredths of a millimetre away cannot be moved without reaching the int range.
    canvas.SetFont(0, "Arial", 10000000, 0);
    canvas.WriteText(TRect(0, 0, INT_MAX - 1, 1000), std::string(300, 'W').c_str(), cnsOneLine, nullptr);
    EXPECT_EQ(layouts.LayoutCount(), 0u);
    canvas.SetFont(0, "Arial", 423, 0);
    canvas.WriteText(TRect(5000, 5000, 9000, 9000), "kept", 0, nullptr);
    EXPECT_EQ(layouts.LayoutCount(), 1u);
    // Drawn texts are not kept: each is drawn once.
    canvas.PenDown();
    canvas.WriteText(TRect(5000, 5000, 9000, 9000), "drawn", 0, nullptr);
    EXPECT_EQ(layouts.LayoutCount(), 1u);
    // A new document drops the layouts with the formats they were made in.
    printer.Finish(nullptr, true);
    printer.Create(folder.File("next.pdf").c_str(), TPDFPrinterSetup());
    EXPECT_EQ(layouts.LayoutCount(), 0u);
}

TEST_F(PdfTextLayoutsPage, ManyMeasuredTextsGiveTheHintsOfAFreshLayout) {
    // Texts of words, blanks, soft hyphens, tabs and line ends in varied fonts, widths and alignments,
    // each measured at one corner and then at another: the second (replayed) measure must give the
    // hints and the size that laying it out afresh at that corner gives.
    std::mt19937 random(20261219); // fixed: the same cases every run
    const char fragments[][8] = {"word", "a", "longer", " ", " ", "\001", "\t", "\n", "12.50", "W"};
    const int constraints[] = {0, cnsAlignRight, cnsAlignCenter, cnsAlignLeftFit, cnsOneLine, cnsClip};
    const int styles[] = {0, fstBold, fstItalic, fstUnderline, fstBold | fstItalic};
    TPDFTextLayouts& layouts = printer.Fonts().Layouts();
    for (int n = 0; n < 300; ++n) {
        std::string text;
        for (int k = int(random() % 12) + 1; k > 0; --k)
            text += fragments[random() % std::size(fragments)];
        const int style = styles[random() % std::size(styles)];
        const int size = 200 + int(random() % 600);
        const int flags = constraints[random() % std::size(constraints)];
        const int width = 300 + int(random() % 9000);
        const int x1 = int(random() % 20000) - 5000, y1 = int(random() % 28000);
        const int x2 = int(random() % 20000) - 5000, y2 = int(random() % 28000);
        SCOPED_TRACE(testing::Message() << "case " << n << " [" << text << "]");
        canvas.SetFont(style, n % 2 ? "Arial" : "Courier New", size, 0);
        TTextHints first, replayed, fresh;
        canvas.WriteText(TRect(x1, y1, x1 + width, y1 + 5000), text.c_str(), flags, &first);
        const TRect used =
            canvas.WriteText(TRect(x2, y2, x2 + width, y2 + 5000), text.c_str(), flags, &replayed);
        layouts.Clear();
        const TRect again =
            canvas.WriteText(TRect(x2, y2, x2 + width, y2 + 5000), text.c_str(), flags, &fresh);
        EXPECT_EQ(used, again);
        ASSERT_EQ(replayed.Count(), fresh.Count());
        for (int i = 0; i < fresh.Count(); ++i)
            ASSERT_EQ(replayed[i], fresh[i]) << i;
    }
}

namespace {

// Records one line of n characters at origin (x, y), as the canvas does.
void RecordLine(TPDFTextLayouts& layouts, const TDTFormat* format, int width, const std::string& text, int x,
                int y) {
    layouts.Begin(format, x, y, text.size());
    layouts.Select(format);
    for (size_t i = 0; i < text.size(); ++i)
        layouts.Char(x + 100 * int(i), y, static_cast<unsigned char>(text[i]));
    layouts.End();
    TDTLine line;
    line.x = x;
    line.y = y;
    line.width = 100 * int(text.size());
    layouts.EndLine(line, y);
    layouts.Commit(width, text.data(), text.size());
}

} // namespace

TEST(PdfTextLayouts, KeyedByFormatWidthAndEveryByte) {
    TPDFTextLayouts layouts;
    const TDTFormat* format = reinterpret_cast<const TDTFormat*>(0x1000); // compared, never read
    const TDTFormat* other = reinterpret_cast<const TDTFormat*>(0x2000);
    RecordLine(layouts, format, 5000, std::string("ab\0c", 4), 300, 400);
    TPDFTextLayouts::TLayout found;
    ASSERT_TRUE(layouts.Find(format, 5000, "ab\0c", 4, found));
    ASSERT_EQ(found.lineCount, 1u);
    EXPECT_EQ(found.lines[0].line.width, 400);
    ASSERT_EQ(found.lines[0].eventCount, 6u); // select, four characters, end
    const TPDFTextLayouts::TEvent* e = found.events + found.lines[0].firstEvent;
    EXPECT_EQ(e[0].kind, TPDFTextLayouts::SelectFontEvent);
    EXPECT_EQ(e[4].kind, TPDFTextLayouts::CharEvent);
    EXPECT_EQ(e[4].dx, 300); // relative to the origin
    EXPECT_EQ(e[4].dy, 0);
    EXPECT_EQ(e[4].c, 'c');
    EXPECT_EQ(e[5].kind, TPDFTextLayouts::EndRunEvent);
    EXPECT_FALSE(layouts.Find(other, 5000, "ab\0c", 4, found));
    EXPECT_FALSE(layouts.Find(format, 5001, "ab\0c", 4, found));
    EXPECT_FALSE(layouts.Find(format, 5000, "ab\0d", 4, found));
    EXPECT_FALSE(layouts.Find(format, 5000, "ab", 2, found));
    // Recorded without Commit: dropped by the next Begin.
    layouts.Begin(format, 0, 0, 1);
    layouts.Char(0, 0, 'x');
    RecordLine(layouts, format, 5000, "x", 0, 0);
    ASSERT_TRUE(layouts.Find(format, 5000, "x", 1, found));
    EXPECT_EQ(found.lines[0].eventCount, 3u);
    layouts.Clear();
    EXPECT_FALSE(layouts.Find(format, 5000, "x", 1, found));
}

TEST(PdfTextLayouts, TableStaysBoundedAndKeepsTheNewest) {
    TPDFTextLayouts layouts;
    const TDTFormat* format = reinterpret_cast<const TDTFormat*>(0x1000);
    const size_t n = TPDFTextLayouts::MaxLayouts * 3 + 7;
    for (size_t i = 0; i < n; ++i) {
        RecordLine(layouts, format, 5000, "text " + std::to_string(i), 0, 0);
        ASSERT_LE(layouts.LayoutCount(), TPDFTextLayouts::MaxLayouts);
        ASSERT_LE(layouts.EventCount(), TPDFTextLayouts::MaxEvents);
    }
    TPDFTextLayouts::TLayout found;
    const std::string last = "text " + std::to_string(n - 1);
    EXPECT_TRUE(layouts.Find(format, 5000, last.data(), last.size(), found));
    // Long texts are never kept.
    const std::string longText(TPDFTextLayouts::MaxTextBytes + 1, 'a');
    RecordLine(layouts, format, 5000, longText, 0, 0);
    EXPECT_FALSE(layouts.Find(format, 5000, longText.data(), longText.size(), found));
}
