// Text on PDF pages: VovoDezi layout with the PDF font metrics, checked with poppler's pdftotext and
// pdffonts, and the native-PDF measuring road (text hints).
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "core/TKeyTable.h"
#include "core/TTextHints.h"
#include "tests/app/pdf/PdfPageFixture.h"
#include "tests/app/pdf/PdfTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

class PdfText : public PdfPageFixture {
protected:
    std::vector<TWordBox> Words() {
        printer.Finish(nullptr, false);
        EXPECT_EQ(RunTool("qpdf --check " + ShellQuote(file) + " >/dev/null").status, 0);
        return WordBoxes(file, folder.File("words.html"));
    }
};

constexpr double k = 0.02834645669;

} // namespace

TEST_F(PdfText, WordsLandWhereTheLayoutPutThem) {
    canvas.SetFont(0, "Helvetica", 423, 0);
    const TRect used =
        canvas.WriteText(TRect(2000, 3000, 12000, 6000), "Hello PDF world", cnsOneLine, nullptr);
    canvas.SetFont(fstBold, "Helvetica", 846, 0);
    canvas.WriteText(TRect(2000, 8000, 12000, 9000), "Bold", cnsOneLine, nullptr);
    // The measured extent starts at the rectangle and is as high as one line with its leading.
    EXPECT_EQ(used.p1, TVector(2000, 3000));
    EXPECT_GT(used.p2.x, 2000 + 2000);
    const std::vector<TWordBox> words = Words();
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].word, "Hello");
    EXPECT_EQ(words[2].word, "world");
    EXPECT_EQ(words[3].word, "Bold");
    EXPECT_NEAR(words[0].xMin, 2000 * k, 1.0);
    EXPECT_NEAR(words[3].xMin, 2000 * k, 1.0);
    // Glyphs hang from the cell's top at the layout's y: poppler's box starts a fixed share of the size
    // below it (the font's internal leading), 0.146 of the size: 1.75 points at 423, twice that at 846.
    // The canvas flips y against A4's height in whole points, 841 of 841.89: a y lands 0.89 lower.
    const double flip = 841.89 - 841;
    EXPECT_NEAR(words[0].yMin - 3000 * k - flip, 1.75, 0.5);
    EXPECT_NEAR(words[3].yMin - 8000 * k - flip, 3.5, 0.5);
    // The last word ends where the layout's width ends.
    EXPECT_NEAR(words[2].xMax, used.p2.x * k, 1.0);
    const std::string fonts = RunTool("pdffonts " + ShellQuote(file)).output;
    EXPECT_NE(fonts.find("Helvetica "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Helvetica-Bold "), std::string::npos) << fonts;
}

TEST_F(PdfText, WrappingBreaksLinesWithinTheRectangle) {
    const TRect rect(2000, 2000, 6000, 20000); // 4 cm wide
    canvas.WriteText(rect, "one two three four five six seven eight nine ten", 0, nullptr);
    const std::vector<TWordBox> words = Words();
    ASSERT_EQ(words.size(), 10u);
    double lastY = 0;
    int lines = 0;
    for (const TWordBox& w : words) {
        EXPECT_LE(w.xMax, rect.p2.x * k + 1.0) << w.word;
        EXPECT_GE(w.xMin, rect.p1.x * k - 1.0) << w.word;
        if (w.yMin > lastY + 1) {
            ++lines;
            lastY = w.yMin;
            EXPECT_NEAR(w.xMin, rect.p1.x * k, 1.0) << w.word; // every line starts at the left edge
        }
    }
    std::ostringstream all;
    for (const TWordBox& w : words)
        all << w.word << " " << w.xMin << "," << w.yMin << "-" << w.xMax << "," << w.yMax << "\n";
    EXPECT_EQ(lines, 2) << all.str();
}

TEST_F(PdfText, RightAlignedAndCentredTextEndWhereAsked) {
    canvas.WriteText(TRect(2000, 2000, 12000, 3000), "Right", cnsAlignRight, nullptr);
    canvas.WriteText(TRect(2000, 4000, 12000, 5000), "Centre", cnsAlignCenter, nullptr);
    const std::vector<TWordBox> words = Words();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_NEAR(words[0].xMax, 12000 * k, 1.0);
    EXPECT_NEAR((words[1].xMin + words[1].xMax) / 2, 7000 * k, 1.0);
}

TEST_F(PdfText, MeasuringFillsHintsAtThePositionsDrawingUses) {
    const TRect rect(1500, 2500, 9000, 9000);
    const char* text = "Native PDF measuring gives the hints";
    TTextHints measured;
    canvas.PenUp();
    TPdfTraceCapture trace;
    const TRect first = canvas.WriteText(rect, text, 0, &measured);
    EXPECT_EQ(CountOf(trace.Text(), "HPDF_Page_TextOut"), 0u); // pen up: measured only
    canvas.PenDown();
    TTextHints drawn;
    const TRect second = canvas.WriteText(rect, text, 0, &drawn);
    EXPECT_EQ(first, second);
    ASSERT_EQ(measured.Count(), drawn.Count());
    ASSERT_GT(measured.Count(), 20);
    for (int i = 0; i < measured.Count(); ++i) {
        EXPECT_EQ(measured[i].x, drawn[i].x) << i;
        EXPECT_EQ(measured[i].y, drawn[i].y) << i;
        EXPECT_EQ(measured[i].ch, drawn[i].ch) << i;
    }
    EXPECT_FALSE(canvas.AcceptsTextHints());
    // Each drawn hint is where the glyph is: the first one at the rectangle's corner.
    EXPECT_EQ(drawn[0].x, 1500);
    EXPECT_EQ(drawn[0].y, 2500);
}

TEST_F(PdfText, DisabledOutputDrawsNothing) {
    canvas.DisableOutput();
    TPdfTraceCapture trace;
    TTextHints hints;
    canvas.WriteText(TRect(0, 0, 5000, 5000), "quiet", 0, &hints);
    EXPECT_EQ(CountOf(trace.Text(), "HPDF_Page_TextOut"), 0u);
    EXPECT_EQ(hints.Count(), 5);
}

TEST_F(PdfText, ClipKeepsTheGraphicsStateBalanced) {
    TPdfTraceCapture trace;
    canvas.WriteText(TRect(1000, 1000, 3000, 1500), "clipped text that is long", cnsClip, nullptr);
    EXPECT_EQ(CountOf(trace.Text(), "INVOKED HPDF_Page_GSave"), 1u);
    EXPECT_EQ(CountOf(trace.Text(), "INVOKED HPDF_Page_GRestore"), 1u);
    EXPECT_EQ(CountOf(trace.Text(), "INVOKED HPDF_Page_Clip"), 1u);
}

TEST_F(PdfText, UnderlinedLinesAreStrokedOnceEach) {
    canvas.SetFont(fstUnderline, "Helvetica", 423, 0);
    TPdfTraceCapture trace;
    canvas.WriteText(TRect(1000, 1000, 2600, 9000), "first line second line third", 0, nullptr);
    const std::string text = trace.Text();
    // Three lines, each one text object and one underline stroke.
    EXPECT_EQ(CountOf(text, "INVOKED HPDF_Page_BeginText"), 3u) << text;
    EXPECT_EQ(CountOf(text, "INVOKED HPDF_Page_Stroke"), 3u);
}

TEST_F(PdfText, BackgroundIsFilledBeforeTheGlyphsOfEachLine) {
    canvas.SetBgColor(255, 255, 0);
    canvas.SetBgColorActive(true);
    TPdfTraceCapture trace;
    canvas.WriteText(TRect(1000, 1000, 2600, 9000), "first line second line", 0, nullptr);
    const std::string text = trace.Text();
    EXPECT_EQ(CountOf(text, "r=[1], g=[1], b=[0]"), CountOf(text, "INVOKED HPDF_Page_BeginText")) << text;
    EXPECT_GE(CountOf(text, "INVOKED HPDF_Page_BeginText"), 2u);
    const size_t fill = text.find("r=[1], g=[1], b=[0]");
    EXPECT_LT(fill, text.find("HPDF_Page_TextOut"));
    EXPECT_LT(text.find("HPDF_Page_Fill", fill), text.find("HPDF_Page_BeginText"));
}

TEST_F(PdfText, RotatedTextAndBackgroundTurnTogether) {
    canvas.SetFont(0, "Helvetica", 423, 900);
    canvas.SetBgColor(0, 255, 0);
    canvas.SetBgColorActive(true);
    TPdfTraceCapture trace;
    canvas.WriteText(TRect(5000, 10000, 20000, 11000), "Up", cnsOneLine, nullptr);
    const std::string text = trace.Text();
    // 90 degrees: the text matrix is a quarter turn.
    float a = 9, b = 9, c = 9, d = 9;
    const size_t matrix = text.find("HPDF_Page_SetTextMatrix (");
    ASSERT_NE(matrix, std::string::npos);
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("a=[", matrix), "a=[%f], b=[%f], c=[%f], d=[%f]", &a, &b,
                          &c, &d),
              4);
    EXPECT_NEAR(a, 0, 1e-3);
    EXPECT_NEAR(std::abs(b), 1, 1e-3);
    EXPECT_NEAR(c, -b, 1e-3);
    EXPECT_NEAR(d, 0, 1e-3);
    // The background's corners 4, 1, 2: from 4 to 1 the line's height, from 1 to 2 its length, both
    // turned by 90 degrees, so the first step is along x and the second along y.
    const size_t fill = text.find("r=[0], g=[1], b=[0]");
    ASSERT_NE(fill, std::string::npos);
    float p[3][2];
    size_t at = fill;
    for (int i = 0; i < 3; ++i) {
        at = text.find(i == 0 ? "HPDF_Page_MoveTo" : "HPDF_Page_LineTo", at + 1);
        ASSERT_EQ(std::sscanf(text.c_str() + text.find("x=[", at), "x=[%f], y=[%f]", &p[i][0], &p[i][1]), 2);
    }
    EXPECT_EQ(p[0][1], p[1][1]);
    EXPECT_GT(std::abs(p[0][0] - p[1][0]), 5);
    EXPECT_EQ(p[1][0], p[2][0]);
    EXPECT_GT(std::abs(p[1][1] - p[2][1]), 5);
    EXPECT_LT(fill, text.find("HPDF_Page_BeginText"));
}

TEST_F(PdfText, UnknownFaceFallsBackWithOneWarning) {
    canvas.SetFont(fstItalic, "No Such Face", 423, 0);
    canvas.WriteText(TRect(1000, 1000, 9000, 2000), "a", 0, nullptr);
    canvas.WriteText(TRect(1000, 3000, 9000, 4000), "b", 0, nullptr);
    EXPECT_EQ(messages.str(), "Warning: can't load user font 'No Such Face': not TrueType, replaced with "
                              "default (Helvetica-Oblique)\n");
    Words();
    EXPECT_NE(RunTool("pdffonts " + ShellQuote(file)).output.find("Helvetica-Oblique"), std::string::npos);
}

namespace {

// Two paragraphs in Arial 12 points (each line about 0.5 cm high).
const char* const TwoParagraphs = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello RTF world\\par "
                                  "Second line here\\par}";

} // namespace

TEST_F(PdfText, RtfIsDrawnLineByLineAndContinuesWhereItStopped) {
    folder.Write("text.rtf", TwoParagraphs);
    const std::string rtf = folder.File("text.rtf");
    int last = 99;
    // Too low for the first line: nothing drawn, the text starts again at the first character.
    const TRect none = canvas.WriteRTF(TRect(2000, 2000, 15000, 2100), rtf.c_str(), 0, 0, &last);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(none, TRect(2000, 2000, 2000, 2000));
    // Room for one line: it stops at the second paragraph.
    const TRect first = canvas.WriteRTF(TRect(2000, 3000, 15000, 3700), rtf.c_str(), 0, 0, &last);
    EXPECT_GT(last, 10);
    EXPECT_GT(first.p2.y, 3000);
    EXPECT_LE(first.p2.y, 3700);
    // The rest on its own, to the end.
    int end = 0;
    canvas.WriteRTF(TRect(2000, 6000, 15000, 9000), rtf.c_str(), 0, last, &end);
    EXPECT_EQ(end, -1);
    const std::vector<TWordBox> words = Words();
    std::string text;
    for (const TWordBox& w : words)
        text += w.word + " ";
    EXPECT_EQ(text, "Hello RTF world Second line here ");
    ASSERT_EQ(words.size(), 6u);
    EXPECT_NEAR(words[0].xMin, 2000 * k, 1.0);
    EXPECT_NEAR(words[3].xMin, 2000 * k, 1.0);
    // The continuation starts at the top of its own rectangle (the RTF glyphs hang from the line's top by
    // the PDF font's baseline rule, so their tops may reach a little above it).
    EXPECT_NEAR(words[3].yMin, 6000 * k, 3.0);
    EXPECT_NEAR(words[0].yMin, 3000 * k, 3.0);
}

// A text taller than any PDF font can be (600 points; 30 cm asks for 757) is left out; the page and the
// texts after it are drawn.
TEST_F(PdfText, TextTooTallForAPdfFontIsLeftOutAndThePageGoesOn) {
    canvas.SetFont(0, "Helvetica", 30000, 0);
    TTextHints hints;
    const TRect used = canvas.WriteText(TRect(1000, 1000, 20000, 28000), "Huge", cnsOneLine, &hints);
    EXPECT_EQ(hints.Count(), 4); // measured as ever
    EXPECT_GT(used.Height(), 20000);
    canvas.SetFont(0, "Helvetica", 423, 0);
    canvas.WriteText(TRect(1000, 28000, 20000, 29000), "after", cnsOneLine, nullptr);
    const std::vector<TWordBox> words = Words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].word, "after");
}

namespace {

// One text as measured: the rectangle used and the hints filled.
std::string Measured(TPDFOrvexCanvas& canvas, int style, const char* face, int size, int constraints,
                     const char* text) {
    canvas.SetFont(style, face, size, 0);
    TTextHints hints;
    const TRect used = canvas.WriteText(TRect(1000, 2000, 7000, 9000), text, constraints, &hints);
    std::ostringstream out;
    out << used.p1.x << "," << used.p1.y << "," << used.p2.x << "," << used.p2.y << ":";
    for (int i = 0; i < hints.Count(); ++i)
        out << " " << hints[i].x << "/" << hints[i].y << "/" << hints[i].ch;
    return out.str();
}

struct TFontCase {
    int style;
    const char* face;
    int size;
    int constraints;
};

// More fonts (face, style, size) than the canvas remembers, and every alignment.
const TFontCase FontCases[] = {
    {0, "Arial", 423, 0},
    {fstBold, "Arial", 423, cnsAlignRight},
    {fstItalic | fstUnderline, "Arial", 300, cnsAlignCenter},
    {0, "Courier New", 300, cnsAlignRight},
    {fstBold, "Times New Roman", 500, 0},
    {0, "Arial", 350, cnsOneLine},
    {fstUnderline, "Courier New", 423, 0},
};

} // namespace

// The canvas remembers the PDF fonts and formats of the last few fonts it was given: whatever the order of
// font changes, a text measures and draws as on a canvas that has just been made, in this document and in
// the next one the printer is given.
TEST_F(PdfText, RememberedFontsMeasureAsFreshOnes) {
    for (int document = 0; document < 2; ++document) {
        if (document == 1) {
            printer.Create(file.c_str(), TPDFPrinterSetup());
            printer.AddPage();
            canvas.SetPage(printer);
        }
        for (int round = 0; round < 3; ++round)
            for (size_t i = 0; i < std::size(FontCases); ++i) {
                const TFontCase& c = FontCases[(i * 5 + round) % std::size(FontCases)];
                const char* text = round == 1 ? "A text of several words that wraps" : "Short";
                TPDFOrvexCanvas fresh(&keys, nullptr, nullptr);
                fresh.SetPage(printer);
                fresh.EnableOutput();
                const std::string expected = Measured(fresh, c.style, c.face, c.size, c.constraints, text);
                EXPECT_EQ(Measured(canvas, c.style, c.face, c.size, c.constraints, text), expected)
                    << document << " " << round << " " << c.face;
            }
    }
    printer.Finish(nullptr, false);
    EXPECT_EQ(RunTool("qpdf --check " + ShellQuote(file) + " >/dev/null").status, 0);
    const std::string fonts = RunTool("pdffonts " + ShellQuote(file)).output;
    EXPECT_NE(fonts.find("Courier "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Times-Bold "), std::string::npos) << fonts;
}

// The canvas keeps the last few faces it was given: whichever comes back, in any order, is the face it
// reports and draws with.
TEST_F(PdfText, FacesSetAgainAreTheFacesReported) {
    const char* const faces[] = {"Arial",  "Courier New", "Arial", "Times New Roman", "Verdana", "Georgia",
                                 "Tahoma", "Arial",       "",      "Courier New",     "Tahoma",  ""};
    for (const char* face : faces) {
        canvas.SetFont(0, face, 423, 0);
        int style = -1, size = -1;
        TStr got;
        canvas.GetFont(style, got, size);
        EXPECT_FALSE(got.IsNull()) << face;
        EXPECT_STREQ(got.c_str(), face);
        EXPECT_EQ(size, 423);
    }
}
