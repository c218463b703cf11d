// The VovoDezi line layout on fake formats (every character 100 wide, ascent 80, descent 20).
#include "canvas/text/TDTText.h"

#include "tests/canvas/text/FakeDTFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One laid-out line: what was drawn ("C <char> <x>,<y>" per character) and the line record.
struct LaidLine {
    std::vector<std::string> chars;
    TDTLine line;
};

// Lays the whole text out line after line from cell 0 at (0, 0), drawing each line.
std::vector<LaidLine> LayoutAll(const TDTText& text, int width, const TDTLayoutOptions* options = nullptr) {
    std::vector<LaidLine> lines;
    int start = 0;
    while (start != -1 && lines.size() < 50) {
        TRecordingDTCanvas canvas;
        LaidLine laid;
        text.LineLayout(start, 0, 0, width, &canvas, &laid.line, options);
        for (const std::string& c : canvas.calls)
            if (c[0] == 'C')
                laid.chars.push_back(c.substr(2));
        start = laid.line.next;
        lines.push_back(laid);
    }
    return lines;
}

// The drawn characters of each line, joined by '|'.
std::string Texts(const std::vector<LaidLine>& lines) {
    std::string s;
    for (const LaidLine& l : lines) {
        if (!s.empty())
            s += '|';
        for (const std::string& c : l.chars)
            s += c[0];
    }
    return s;
}

// The x positions of the drawn characters of one line, "x1 x2 ...".
std::string Xs(const LaidLine& l) {
    std::string s;
    for (const std::string& c : l.chars) {
        const std::string pos = c.substr(2);
        s += (s.empty() ? "" : " ") + pos.substr(0, pos.find(','));
    }
    return s;
}

struct LayoutCase {
    const char* name;
    const char* text; // \x01 is the soft hyphen
    int width;
    int alignment;
    bool keepWords;
    std::vector<int> tabStops;
    const char* lines;     // the drawn characters per line
    const char* firstXs;   // the x of each drawn character of the first line
    int firstWidth;        // the first line's width
    int firstNext;         // where the second line starts
    int firstOverflow = 0; // the first line's overflow
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, LinesAndPositions) {
    const LayoutCase& c = GetParam();
    TDTText text;
    auto* format = new TFakeDTFormat;
    format->SetAlignment(c.alignment);
    for (int stop : c.tabStops)
        format->AddTabStop(stop);
    text.AppendText(c.text, text.AddFormat(format, true));
    TDTLayoutOptions options;
    options.keepWords = c.keepWords;
    const std::vector<LaidLine> lines = LayoutAll(text, c.width, &options);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Texts(lines), c.lines);
    EXPECT_EQ(Xs(lines[0]), c.firstXs);
    EXPECT_EQ(lines[0].line.width, c.firstWidth);
    EXPECT_EQ(lines[0].line.next, c.firstNext);
    EXPECT_EQ(lines[0].line.overflow, c.firstOverflow);
    EXPECT_EQ(lines.back().line.next, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTable,
    ::testing::Values(
        // ab, space and c fit in 400, d does not: the break is the space, which the next line skips.
        LayoutCase{"WrapAtSpace", "ab cd", 400, 0, false, {}, "ab|cd", "0 100", 200, 3},
        // abc plus a hyphen fit in 450; e would not: the line breaks at the soft hyphen and draws it.
        LayoutCase{"SoftHyphenAtBreak",
                   "abc\x01"
                   "def",
                   450,
                   0,
                   false,
                   {},
                   "abc-|def",
                   "0 100 200 300",
                   400,
                   4},
        LayoutCase{"SoftHyphenElsewhere",
                   "ab\x01"
                   "cd",
                   1000,
                   0,
                   false,
                   {},
                   "abcd",
                   "0 100 200 300",
                   400,
                   -1},
        LayoutCase{"LongWordCut", "abcdef", 350, 0, false, {}, "abc|def", "0 100 200", 300, 3},
        LayoutCase{
            "LongWordKept", "abcdef", 350, 0, true, {}, "abcdef", "0 100 200 300 400 500", 600, -1, 600},
        LayoutCase{"KeptWordStillBreaksAtSpace",
                   "abcdef gh",
                   350,
                   0,
                   true,
                   {},
                   "abcdef|gh",
                   "0 100 200 300 400 500",
                   600,
                   7,
                   600},
        LayoutCase{"TabToDefault", "a\tb", 5000, 0, false, {}, "ab", "0 2000", 2100, -1},
        LayoutCase{"TabToCustomStop", "a\tb\tc", 5000, 0, false, {700, 300}, "abc", "0 300 700", 800, -1},
        LayoutCase{"TabPastCustomStops", "ab\tc", 5000, 0, false, {100}, "abc", "0 100 2000", 2100, -1},
        // Justified: 5 cells of 100 in 750 give a step of 62 and a rest of 2 for the first two gaps.
        LayoutCase{"JustifiedStepAndRest",
                   "ab cd efgh",
                   750,
                   3,
                   false,
                   {},
                   "ab cd|efgh",
                   "0 163 326 488 650",
                   750,
                   6},
        LayoutCase{"JustifiedTwoChars", "ab cd", 350, 3, false, {}, "ab|cd", "0 250", 350, 3},
        LayoutCase{"JustifiedHardLineEnd", "ab\ncd", 1000, 3, false, {}, "ab|cd", "0 100", 1000, 3},
        LayoutCase{"JustifiedEndOfText", "ab", 1000, 3, false, {}, "ab", "0 100", 1000, -1},
        LayoutCase{"Centred", "ab", 1000, 1, false, {}, "ab", "400 500", 1000, -1},
        LayoutCase{"Right", "ab", 1000, 2, false, {}, "ab", "800 900", 1000, -1},
        // No wrapping: one line to the line end, left-aligned whatever the format says.
        LayoutCase{"NoWrapIsLeft",
                   "abc def\nxy",
                   INT_MAX,
                   2,
                   false,
                   {},
                   "abc def|xy",
                   "0 100 200 300 400 500 600",
                   700,
                   8},
        // Blanks at the start of a line are never break points: the line ends before the a that overflows.
        LayoutCase{"LeadingBlanks", "  ab", 250, 0, false, {}, "  |ab", "0 100", 200, 2},
        // The first character is wider than the width: the line takes no cell and ends the text.
        LayoutCase{"NoCellEndsText", "abc", 50, 0, false, {}, "", "", 0, -1}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(TDTTextLayout, StartOutsideTheCellsGivesTheResetLine) {
    TDTText text;
    text.AppendText("abc", text.AddFormat(new TFakeDTFormat, true));
    for (int start : {-1, -2, INT_MIN, 3, 100}) {
        TRecordingDTCanvas canvas;
        TDTLine line;
        line.next = 7;
        line.height = 5;
        text.LineLayout(start, 10, 20, 1000, &canvas, &line, nullptr);
        EXPECT_EQ(line.next, -1) << start;
        EXPECT_EQ(line.height, 0) << start;
        EXPECT_EQ(line.x, 10);
        EXPECT_TRUE(canvas.calls.empty());
    }
}

TEST(TDTTextLayout, Rotation900TurnsEveryCharacterAboutTheOrigin) {
    TDTText text;
    text.AppendText("abc", text.AddFormat(new TFakeDTFormat, true));
    TDTLayoutOptions options;
    options.rotation = 900;
    TRecordingDTCanvas canvas;
    TDTLine line;
    text.LineLayout(0, 1000, 2000, INT_MAX, &canvas, &line, &options);
    // The angle uses 3.141592, so sin is a hair below 1 and 100 along the line truncates to 99 down.
    EXPECT_EQ(canvas.calls,
              (std::vector<std::string>{"F fake", "C a 1000,2000", "C b 1000,2099", "C c 1000,2199", "E"}));
    EXPECT_NEAR(line.sin, 1.0, 1e-6);
    EXPECT_NEAR(line.cos, 0.0, 1e-6);
}

TEST(TDTTextLayout, MixedFormatsShareOneBaseline) {
    TDTText text;
    auto* small = new TFakeDTFormat("small");
    auto* big = new TFakeDTFormat("big");
    big->ascent = 120;
    big->descent = 30;
    text.AppendText("a", text.AddFormat(small, true));
    text.AppendText("B", text.AddFormat(big, true));
    text.AppendText("c", 0);
    TRecordingDTCanvas canvas;
    TDTLine line;
    text.LineLayout(0, 0, 1000, 5000, &canvas, &line, nullptr);
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"F small", "C a 0,1040", "F big", "C B 100,1000",
                                                      "F small", "C c 200,1040", "E"}));
    EXPECT_EQ(line.height, 150);
}

TEST(TDTTextLayout, GapRule) {
    struct GapCase {
        std::vector<std::pair<int, int>> formats; // (line gap, descent) per cell
        int gap;
    };
    const GapCase cases[] = {
        {{{10, 20}}, 0},            // one format, gap below its descent
        {{{30, 20}}, 30},           // one format, gap above its descent
        {{{30, 20}, {25, 20}}, 25}, // the last cell whose gap exceeds the descent so far
        {{{30, 20}, {35, 40}}, 30}, // the second cell's larger descent hides its gap
        {{{35, 40}, {30, 20}}, 0},  // the descent so far includes the first cell's 40
    };
    for (const GapCase& c : cases) {
        TDTText text;
        for (auto [gap, descent] : c.formats) {
            auto* f = new TFakeDTFormat("f", gap);
            f->descent = descent;
            text.AppendText("x", text.AddFormat(f, true));
        }
        TDTLine line;
        text.LineLayout(0, 0, 0, 5000, nullptr, &line, nullptr);
        EXPECT_EQ(line.gap, c.gap) << c.formats.size() << " " << c.formats[0].first;
    }
}

TEST(TDTTextLayout, KerningAddsToTheSecondAdvance) {
    TDTText text;
    auto* f = new TFakeDTFormat;
    f->kernPairs[{'A', 'V'}] = -30;
    text.AppendText("AVA", text.AddFormat(f, true));
    TRecordingDTCanvas canvas;
    TDTLine line;
    text.LineLayout(0, 0, 0, 5000, &canvas, &line, nullptr);
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"F fake", "C A 0,0", "C V 100,0", "C A 170,0", "E"}));
    EXPECT_EQ(line.width, 270);
}

TEST(TDTTextLayout, TraceLines) {
    TDTText text;
    auto* f = new TFakeDTFormat;
    text.AppendText("a\tb", text.AddFormat(f, true));
    std::ostringstream trace;
    TDTLayoutOptions options;
    options.trace = &trace;
    TRecordingDTCanvas canvas;
    TDTLine line;
    text.LineLayout(0, 5, 6, 3000, &canvas, &line, &options);
    std::ostringstream address;
    address << static_cast<const void*>(f);
    const std::string rule(53, '=');
    EXPECT_EQ(trace.str(),
              rule + "\n  VOVODEZI LAYOUT START\n" + rule +
                  "\n"
                  "TDTText::LineLayout START X=5 Y=6 Width=3000\n"
                  "CALC Format=" +
                  address.str() +
                  " 0: [a] Prev=[\\x00] Offset=0 Width=100 CharWidth=100 Kern=0\n"
                  "CALC Format=" +
                  address.str() +
                  " 1: [\\t] Prev=[a] Offset=2000 Width=0 CharWidth=100 Kern=0\n"
                  "CALC Format=" +
                  address.str() +
                  " 2: [b] Prev=[\\t] Offset=2000 Width=100 CharWidth=100 Kern=0\n"
                  "TDTText::LineLayout PRINTING X=5 Y=6\n"
                  "  Width............:2100\n"
                  "  Offset...........:0\n"
                  "  IncrementalOffset:0\n"
                  "  IncrementalRest..:0\n"
                  "  PrintableChars...:2\n"
                  "PRNT 0: [a] Prev=[\\x00] Offset=0 CharWidth=100 Kern=0 Remaining IncrementalRest=0\n"
                  "PRNT 2: [b] Prev=[\\x00] Offset=2000 CharWidth=100 Kern=0 Remaining "
                  "IncrementalRest=0\n" +
                  rule + "\n");
}

TEST(TDTTextLayout, MeasuringWithoutCanvasMatchesDrawing) {
    TDTText text;
    text.AppendText("one two three four five", text.AddFormat(new TFakeDTFormat, true));
    int start = 0;
    while (start != -1) {
        TDTLine measured;
        TDTLine drawn;
        TRecordingDTCanvas canvas;
        text.LineLayout(start, 0, 0, 900, nullptr, &measured, nullptr);
        text.LineLayout(start, 0, 0, 900, &canvas, &drawn, nullptr);
        EXPECT_EQ(measured.next, drawn.next);
        EXPECT_EQ(measured.width, drawn.width);
        EXPECT_EQ(measured.height, drawn.height);
        start = drawn.next;
    }
}

TEST(TDTTextLayout, HugeWidthsSaturateInsteadOfOverflowing) {
    TDTText text;
    auto* f = new TFakeDTFormat;
    f->charWidth = INT_MAX / 2;
    text.AppendText("abcd", text.AddFormat(f, true));
    TRecordingDTCanvas canvas;
    TDTLine line;
    text.LineLayout(0, INT_MAX - 10, 0, INT_MAX, &canvas, &line, nullptr);
    EXPECT_EQ(line.width, INT_MAX);
    EXPECT_EQ(line.next, -1);
    EXPECT_EQ(canvas.Chars(), "abcd");
}

TEST(TDTText, FormatsAndCells) {
    TDTText text;
    TFakeDTFormat shared;
    EXPECT_EQ(text.AddFormat(&shared, false), 0);
    EXPECT_EQ(text.AddFormat(new TFakeDTFormat, true), 1);
    text.AppendText("a\r\nb", 1);
    text.AppendText("zz", 2); // no such format: refused
    EXPECT_FALSE(text.AppendCell('q', -1));
    ASSERT_EQ(text.CellCount(), 3);
    EXPECT_EQ(text.CellAt(1).character, 10);
    EXPECT_EQ(text.CellAt(2).format, 1);
    text.Clear(); // deletes the owned format only; `shared` stays ours
    EXPECT_EQ(text.FormatCount(), 0);
    EXPECT_EQ(text.CellCount(), 0);
}

// AppendText of a whole text is the cells one AppendCell at a time would make: runs split where the
// format changes, carriage returns left out.
TEST(TDTText, AppendTextMakesTheCellsOfItsBytes) {
    TFakeDTFormat a, b;
    const char* const texts[] = {"", "plain", "with\r\ncarriage\rreturns\r", "\r", "\xE9\xFF high"};
    for (const char* t : texts) {
        TDTText whole, cells;
        for (TDTText* x : {&whole, &cells}) {
            x->AddFormat(&a, false);
            x->AddFormat(&b, false);
        }
        whole.AppendText("ab", 0);
        whole.AppendText(t, 1);
        whole.AppendText(t, 1);
        whole.AppendText("c", 0);
        const std::pair<const char*, int> parts[] = {{"ab", 0}, {t, 1}, {t, 1}};
        for (const auto& [part, format] : parts)
            for (const char* p = part; *p; ++p)
                cells.AppendCell(static_cast<unsigned char>(*p), format);
        ASSERT_EQ(whole.CellCount(), cells.CellCount() + 1) << t;
        for (int i = 0; i < cells.CellCount(); ++i) {
            EXPECT_EQ(whole.CellAt(i).character, cells.CellAt(i).character) << t << " " << i;
            EXPECT_EQ(whole.CellAt(i).format, i < 2 ? 0 : 1) << t << " " << i;
        }
        EXPECT_EQ(whole.CellAt(whole.CellCount() - 1).format, 0) << t;
    }
}

// A text emptied and built again lays out as a new one; its owned formats go with Empty, the others stay.
TEST(TDTText, AnEmptiedTextIsANewOne) {
    TFakeDTFormat shared;
    shared.charWidth = 50;
    TDTText reused;
    reused.AddFormat(new TFakeDTFormat, true);
    reused.AppendText("a first and longer text", 0);
    reused.Empty();
    EXPECT_EQ(reused.FormatCount(), 0);
    EXPECT_EQ(reused.CellCount(), 0);
    TDTText fresh;
    for (TDTText* t : {&reused, &fresh}) {
        t->AddFormat(&shared, false);
        t->AppendText("second", 0);
    }
    TDTLine a, b;
    reused.LineLayout(0, 0, 0, 1000, nullptr, &a, nullptr);
    fresh.LineLayout(0, 0, 0, 1000, nullptr, &b, nullptr);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.width, 300);
    EXPECT_EQ(a.next, b.next);
    EXPECT_EQ(reused.CellCount(), 6);
}

TEST(TDTText, MoreThanTheLastFormatIndexIsRefused) {
    TDTText text;
    TFakeDTFormat shared;
    for (int i = 0; i < TDTText::MaxFormats; ++i)
        ASSERT_EQ(text.AddFormat(&shared, false), i);
    EXPECT_EQ(text.AddFormat(&shared, false), -1);
    EXPECT_EQ(text.FormatCount(), 0xFFFF);
}

TEST(TDTFormatTabbed, NextTabAndDump) {
    TFakeDTFormat f;
    EXPECT_EQ(f.NextTab(0), 2000);
    EXPECT_EQ(f.NextTab(1999), 2000);
    EXPECT_EQ(f.NextTab(2000), 4000);
    EXPECT_EQ(f.NextTab(INT_MAX - 5), INT_MAX);
    f.AddTabStop(900);
    f.AddTabStop(300);
    EXPECT_EQ(f.NextTab(0), 300);
    EXPECT_EQ(f.NextTab(300), 900);
    EXPECT_EQ(f.NextTab(900), 2000);
    std::ostringstream os;
    f.Dump(os);
    EXPECT_EQ(os.str(), "Fake fake Default tab: 2000 Custom tabs: 900, 300\n");
    f.SetDefaultTab(0);
    EXPECT_EQ(f.NextTab(5000), 5000);
}

TEST(TDTLine, RotateAboutTheOrigin) {
    TDTLine line;
    line.x = 100;
    line.y = 200;
    line.sin = 1;
    line.cos = 0;
    int x = 0;
    int y = 0;
    line.Rotate(150, 200, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 250);
    line.RotateVector(10, 20, &x, &y);
    EXPECT_EQ(x, -20);
    EXPECT_EQ(y, 10);
}

} // namespace
