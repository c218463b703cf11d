#include "app/pdf/TPDFEmbeddedFont.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "app/pdf/TPDFDTFormat.h"
#include "app/pdf/TPDFPrinter.h"
#include "canvas/TCanvas.h"
#include "canvas/text/TSystemFontTable.h"
#include "canvas/text/TrueTypeNames.h"
#include "tests/app/pdf/PdfPageFixture.h"
#include "tests/app/pdf/PdfTestSupport.h"
#include "tests/support/FontFileBuilder.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

class PdfFonts : public testing::Test {
protected:
    void SetUp() override { printer.Create("", TPDFPrinterSetup()); }
    void TearDown() override { printer.Finish(nullptr, true); }

    TPDFPrinter printer;
    // Bound while the fixture is constructed, before SetUp calls Create, so the tests rely on the
    // printer keeping the same font object through Create. It must be declared after printer.
    TPDFEmbeddedFont& fonts = printer.Fonts();
    std::ostringstream messages;
};

} // namespace

// Bold counts 1 and italic 2, so 3 is both. Underline selects no other font and drops out.
TEST(PDFStyle, FromCanvasStyleWord) {
    EXPECT_EQ(PDFStyleFromCanvasStyle(0), 0);
    EXPECT_EQ(PDFStyleFromCanvasStyle(fstBold), 1);
    EXPECT_EQ(PDFStyleFromCanvasStyle(fstItalic), 2);
    EXPECT_EQ(PDFStyleFromCanvasStyle(fstBold | fstItalic | fstUnderline), 3);
}

TEST_F(PdfFonts, FormatMetricsComeFromTheLibharuFont) {
    // Helvetica: ascent 718, descent -207 thousandths.
    TPDFDTFormat* format =
        fonts.GetDTFormat(&printer.GdiFonts(), printer.ScreenDC(), "Helvetica", 423, 0, nullptr, true);
    ASSERT_NE(format, nullptr);
    // Thousandths are scaled by the height and rounded: 423 * 718 / 1000 = 303.7 gives 304, and
    // 423 * 207 / 1000 = 87.6 gives 88. The descent comes back positive although the font's own
    // value is negative.
    EXPECT_EQ(format->Ascent(), 304);
    EXPECT_EQ(format->Descent(), 88);
    EXPECT_EQ(format->LineGap(), 67);
    // 423 * 833 / 1000 = 352.4 gives 352; for the euro sign 423 * 556 / 1000 = 235.2 gives 235.
    EXPECT_EQ(format->CharWidth('M'), 352);  // 833 thousandths
    EXPECT_EQ(format->CharWidth(0x80), 235); // the euro sign, 556 thousandths, measured by its code point
    EXPECT_STREQ(format->ClassName(), "TPDFDTFormat");
    // Face names match without regard to case, so this finds the existing format and the count
    // stays 1. One unit more in height, below, is already another format.
    EXPECT_EQ(fonts.GetDTFormat(&printer.GdiFonts(), printer.ScreenDC(), "helvetica", 423, 0, nullptr, true),
              format);
    EXPECT_EQ(fonts.FormatCount(), 1);
    EXPECT_NE(fonts.GetDTFormat(&printer.GdiFonts(), printer.ScreenDC(), "Helvetica", 424, 0, nullptr, true),
              format);
}

TEST_F(PdfFonts, CloneSharesTheFontAndKeepsItsOwnSettings) {
    TPDFDTFormat* format =
        fonts.GetDTFormat(&printer.GdiFonts(), printer.ScreenDC(), "Helvetica", 500, 0, nullptr, true);
    // The copy belongs to the caller, hence the unique_ptr; formats from GetDTFormat are not freed
    // here.
    std::unique_ptr<TPDFDTFormat> copy(static_cast<TPDFDTFormat*>(format->Clone()));
    copy->SetAlignment(TDTFormat::AlignRight);
    copy->SetStyleFlags(copy->StyleFlags() | TDTFormat::StyleUnderline);
    EXPECT_EQ(copy->PdfFont(), format->PdfFont());
    EXPECT_EQ(copy->CharWidth('a'), format->CharWidth('a'));
    // Everyone who asks for the same face, height and style gets this same object, so a change to
    // the copy must not show in it.
    EXPECT_EQ(format->Alignment(), TDTFormat::AlignLeft);
    EXPECT_EQ(format->StyleFlags(), 0);
}

TEST_F(PdfFonts, VariantsAreMadeOncePerAlignmentAndUnderlineAndLeaveTheSharedFormat) {
    TPDFDTFormat* shared =
        fonts.GetDTFormat(&printer.GdiFonts(), printer.ScreenDC(), "Helvetica", 500, 0, nullptr, true);
    EXPECT_EQ(fonts.FormatVariant(shared, TDTFormat::AlignLeft, false), shared); // nothing differs
    TPDFDTFormat* right = fonts.FormatVariant(shared, TDTFormat::AlignRight, false);
    TPDFDTFormat* underlined = fonts.FormatVariant(shared, TDTFormat::AlignLeft, true);
    TPDFDTFormat* both = fonts.FormatVariant(shared, TDTFormat::AlignRight, true);
    // Only neighbours are compared here; the alignment and style checks that follow tell the
    // remaining pairs apart.
    EXPECT_NE(right, shared);
    EXPECT_NE(underlined, right);
    EXPECT_NE(both, underlined);
    EXPECT_EQ(right->Alignment(), TDTFormat::AlignRight);
    EXPECT_EQ(right->StyleFlags(), 0);
    EXPECT_EQ(underlined->Alignment(), TDTFormat::AlignLeft);
    EXPECT_EQ(underlined->StyleFlags(), TDTFormat::StyleUnderline);
    EXPECT_EQ(both->Alignment(), TDTFormat::AlignRight);
    EXPECT_EQ(both->StyleFlags(), TDTFormat::StyleUnderline);
    EXPECT_EQ(both->CharWidth('a'), shared->CharWidth('a'));
    // Asked again, in any order: the same copies.
    EXPECT_EQ(fonts.FormatVariant(shared, TDTFormat::AlignLeft, true), underlined);
    EXPECT_EQ(fonts.FormatVariant(shared, TDTFormat::AlignRight, false), right);
    EXPECT_EQ(fonts.FormatVariant(shared, TDTFormat::AlignRight, true), both);
    EXPECT_EQ(shared->Alignment(), TDTFormat::AlignLeft);
    EXPECT_EQ(shared->StyleFlags(), 0);
    // Another shared format has copies of its own.
    TPDFDTFormat* other =
        fonts.GetDTFormat(&printer.GdiFonts(), printer.ScreenDC(), "Helvetica", 600, 0, nullptr, true);
    TPDFDTFormat* otherRight = fonts.FormatVariant(other, TDTFormat::AlignRight, false);
    EXPECT_NE(otherRight, right);
    // A variant keeps the height of the format it was made from.
    EXPECT_EQ(otherRight->Height(), 600);
}

TEST_F(PdfFonts, ManyFacesAndHeightsInTurnEachKeepTheirOwnAnswer) {
    // More faces and heights than the remembered answers hold, asked in turn: every answer stays the
    // one the full lookup gives.
    // Installed faces (fonts-liberation2, fonts-dejavu-core) and one that falls back to Helvetica.
    const char* faces[] = {"Arial", "Times New Roman", "Courier New", "DejaVu Sans", "Missing A"};
    std::vector<TPDFDTFormat*> first;
    // Round 0 records 30 answers (5 faces, 3 styles, 2 heights) in loop order. The later rounds
    // walk the same order, so n finds the earlier answer to the same question.
    for (int round = 0; round < 3; ++round) {
        size_t n = 0;
        for (const char* face : faces)
            for (int style : {0, int(fstBold), int(fstItalic)})
                for (int height : {300, 450}) {
                    TPDFDTFormat* format = fonts.GetDTFormat(&printer.GdiFonts(), printer.ScreenDC(), face,
                                                             height, style, nullptr, true);
                    ASSERT_NE(format, nullptr);
                    EXPECT_EQ(format->Height(), height);
                    EXPECT_EQ(format->StyleFlags(), (style & fstBold ? 1 : 0) + (style & fstItalic ? 2 : 0));
                    if (round == 0)
                        first.push_back(format);
                    else
                        EXPECT_EQ(format, first[n]) << face << " " << style << " " << height;
                    // Resolve knows no height, so both heights of a face and style must share the
                    // font it returns.
                    const TPDFEmbeddedFontEntry entry =
                        fonts.Resolve(face, PDFStyleFromCanvasStyle(style), nullptr);
                    EXPECT_EQ(entry.Font, format->PdfFont()) << face;
                    ++n;
                }
    }
    // Faces of one file share its formats (the key is the LOGFONT), so count the distinct ones.
    std::sort(first.begin(), first.end());
    // std::unique drops only equal neighbours, which is why the pointers are sorted first.
    EXPECT_EQ(fonts.FormatCount(), std::unique(first.begin(), first.end()) - first.begin());
    // Keeps the equality above from being met by a store that merges too much: 30 formats if no
    // face shares, still 24 if one face shares all of its formats with another.
    EXPECT_GE(fonts.FormatCount(), 20);
}

TEST_F(PdfFonts, FallbacksAreCachedPerKeyWithOneWarningEach) {
    const TPDFEmbeddedFontEntry first = fonts.Resolve("Missing Face", 3, &messages);
    // The other spelling finds the cached entry, so no second warning is written.
    const TPDFEmbeddedFontEntry again = fonts.Resolve("MISSING FACE", 3, &messages);
    EXPECT_EQ(first.Font, again.Font);
    // Zero marks a fallback; an entry loaded from a font file has a nonzero value here.
    EXPECT_EQ(first.NameCRC32, 0u);
    EXPECT_EQ(first.LogFont.lfWeight, 700);
    EXPECT_EQ(first.LogFont.lfItalic, 1);
    EXPECT_DOUBLE_EQ(first.WinPositiveRatio, 0.894632);
    EXPECT_EQ(messages.str(),
              "Warning: can't load user font 'Missing Face': not TrueType, replaced with default "
              "(Helvetica-BoldOblique)\n");
    fonts.Resolve("Missing Face", 0, nullptr); // no stream: the warning is dropped
    // The two spellings in style 3 share one entry, and style 0 adds the second.
    EXPECT_EQ(fonts.EntryCount(), 2);
}

namespace {

// FontsToEmbed is process-wide: a test starts from an empty set, and the process state (the set among
// it) comes back at scope end.
class ScopedFontsToEmbed : public ScopedProcessState {
public:
    // The base constructor has already saved the process state when this body runs, so the
    // clearing is undone too.
    ScopedFontsToEmbed() { FontsToEmbed.Clear(); }
};

// The format string has no newline, so the output can be used as a path unchanged. fc-match
// answers with the closest installed font, so an empty result means that it gave no answer at all.
std::string FontFile(const std::string& pattern) {
    std::string file = RunTool("fc-match -f '%{file}' " + ShellQuote(pattern)).output;
    return file;
}

// An installed-font table of given files: face name -> the file of each PDF style ("" for none), and
// the base-14 alternative of the face.
struct FakeFace {
    std::string face;
    // Indexed by PDF style: regular, bold, italic, bold italic.
    std::string files[4];
    std::string alternative;
};

TPDFFaceFinder FinderOf(std::vector<FakeFace> faces) {
    // The table is captured by copy, because the finder is called long after FinderOf has
    // returned. A style without a file counts as not found, which lets the lookup go on to another
    // style.
    return [faces](const char* face, int style, std::ostream*, TPDFInstalledFace& found) {
        for (const FakeFace& f : faces)
            if (strcasecmp(f.face.c_str(), face) == 0 && !f.files[style].empty()) {
                found.FullPath = f.files[style].c_str();
                found.PDFAlternativeFont = f.alternative.c_str();
                std::strncpy(found.LogFont.lfFaceName, face, LF_FACESIZE - 1);
                // Differs from the fallback's 0.894632, so a test can tell that an entry came from
                // this table.
                found.WinPositiveRatio = 0.85;
                return true;
            }
        return false;
    };
}

// A page written with the faces of a fake table, for pdffonts.
class PdfFaces : public PdfPageFixture {
protected:
    void SetUp() override {
        PdfPageFixture::SetUp();
        regular = FontFile("DejaVu Sans");
        bold = FontFile("DejaVu Sans:bold");
        ASSERT_FALSE(regular.empty());
        ASSERT_FALSE(bold.empty());
        // The path is real, so loading fails on the content and not on opening the file.
        folder.Write("notafont.ttf", "this is not a TrueType file");
        printer.Fonts().SetFaceFinder(FinderOf({
            {"Arial", {regular, bold, "", ""}, "Helvetica"}, // Arial: two styles, with its base-14 stand-in
            {"Verdana", {regular, "", "", ""}, ""},          // no stand-in
            {"OnlyBold", {"", bold, "", ""}, ""},            // one style only
            {"Broken", {folder.File("notafont.ttf"), "", "", ""}, ""},
        }));
    }
    // Finishes the printer, so it must come after all drawing and can be used once per test.
    std::string Fonts() {
        printer.Finish(nullptr, false);
        EXPECT_EQ(RunTool("qpdf --check " + ShellQuote(file) + " >/dev/null").status, 0);
        // The first two lines are headings. The embedded column is counted from the end of the row
        // because a font type such as "Type 1" contains a blank.
        return RunTool("pdffonts " + ShellQuote(file) + " | tail -n +3 | awk '{print $1, $(NF-4)}'").output;
    }

    ScopedFontsToEmbed embedGuard;
    std::string regular, bold;
};

} // namespace

TEST_F(PdfFaces, FaceNotToBeEmbeddedUsesItsBase14StandIn) {
    canvas.SetFont(0, "Arial", 423, 0);
    canvas.WriteText(TRect(1000, 1000, 9000, 2000), "Arial text", 0, nullptr);
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(Fonts(), "Helvetica no\nHelvetica no\n"); // the page's own Helvetica 10, and the text's
}

TEST_F(PdfFaces, FaceToBeEmbeddedIsLoadedFromItsFileAndEmbedded) {
    canvas.SetFont(fstEmbed, "Arial", 423, 0); // the canvas puts the face into FontsToEmbed
    canvas.WriteText(TRect(1000, 1000, 9000, 2000), "Embedded text", 0, nullptr);
    EXPECT_EQ(messages.str(), "");
    const std::string fonts = Fonts();
    // An embedded subset's name starts with a tag of six letters and a '+', so searching from the
    // '+' works for any tag.
    EXPECT_NE(fonts.find("+DejaVuSans,Book yes"), std::string::npos) << fonts;
    EXPECT_NE(RunTool("pdftotext " + ShellQuote(file) + " -").output.find("Embedded text"),
              std::string::npos);
}

TEST_F(PdfFaces, FaceWithoutStandInIsReferencedWithoutEmbedding) {
    canvas.SetFont(0, "Verdana", 423, 0);
    canvas.WriteText(TRect(1000, 1000, 9000, 2000), "Verdana", 0, nullptr);
    const std::string fonts = Fonts();
    // The newline directly before the name shows that there is no subset tag. It can be relied on
    // because the page's own Helvetica takes the first row.
    EXPECT_NE(fonts.find("\nDejaVuSans,Book no"), std::string::npos) << fonts;
}

TEST_F(PdfFaces, MissingStyleTakesTheFirstInstalledOneAndSharesItsFile) {
    TPDFEmbeddedFont& fonts = printer.Fonts();
    // Resolve is called directly here, so the test does what the canvas does for fstEmbed.
    FontsToEmbed.Insert(FontEmbedKey("Arial"));
    const TPDFEmbeddedFontEntry boldItalic = fonts.Resolve("Arial", 3, &messages);
    EXPECT_EQ(messages.str(),
              "PDF Warning - Replacing unexisting font 'Arial,Bold+Italic' with 'Arial,Regular'\n");
    const TPDFEmbeddedFontEntry regularEntry = fonts.Resolve("Arial", 0, &messages);
    EXPECT_EQ(regularEntry.Font, boldItalic.Font); // one file, loaded once
    EXPECT_NE(regularEntry.NameCRC32, 0u);
    EXPECT_DOUBLE_EQ(regularEntry.WinPositiveRatio, 0.85);
    // Only bold installed: style 3 and style 1 resolve to the same file.
    const TPDFEmbeddedFontEntry onlyBold3 = fonts.Resolve("OnlyBold", 3, nullptr);
    const TPDFEmbeddedFontEntry onlyBold1 = fonts.Resolve("OnlyBold", 1, nullptr);
    EXPECT_EQ(onlyBold3.Font, onlyBold1.Font);
    // Entries are counted per face and style, not per file: Arial 3 and 0, OnlyBold 3 and 1.
    EXPECT_EQ(fonts.EntryCount(), 4);
}

TEST_F(PdfFaces, FileThatIsNoFontFallsBackToHelveticaAndTheRunGoesOn) {
    canvas.SetFont(fstItalic, "Broken", 423, 0);
    canvas.WriteText(TRect(1000, 1000, 9000, 2000), "still written", 0, nullptr);
    EXPECT_EQ(messages.str(),
              "PDF Warning - Replacing unexisting font 'Broken,Italic' with 'Broken,Regular'\n"
              "Warning: error loading user font 'Broken', file name '" +
                  folder.File("notafont.ttf") +
                  "': truncated table directory Replaced with default (Helvetica-Oblique)\n");
    EXPECT_EQ(Fonts(), "Helvetica no\nHelvetica-Oblique no\n");
}

// The installed-font table of the system: Arial is Liberation Sans here (fonts-liberation2).
TEST_F(PdfPageFixture, InstalledArialIsHelveticaUnlessEmbedded) {
    // This fixture has no guard of its own, and the fstEmbed below changes the process-wide set.
    ScopedFontsToEmbed embedGuard;
    // The plain text comes first on purpose: embedding is asked for by face, so after the fstEmbed
    // call Arial counts as a face to embed in its other styles too.
    canvas.SetFont(0, "Arial", 423, 0);
    canvas.WriteText(TRect(1000, 1000, 9000, 2000), "plain", 0, nullptr);
    canvas.SetFont(fstBold | fstEmbed, "Arial", 423, 0);
    canvas.WriteText(TRect(1000, 3000, 9000, 4000), "embedded", 0, nullptr);
    EXPECT_EQ(messages.str(), "");
    printer.Finish(nullptr, false);
    const std::string fonts = RunTool("pdffonts " + ShellQuote(file)).output;
    EXPECT_NE(fonts.find("Helvetica "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("+LiberationSans-Bold"), std::string::npos) << fonts;
    // tr turns line ends and the form feed after the page into single blanks, hence the blank at
    // the end.
    EXPECT_EQ(RunTool("pdftotext " + ShellQuote(file) + " - | tr -s '\\n\\f' ' '").output, "plain embedded ");
}

// The size ratios of an installed face are the installed-font table's (units per em over the height, and
// minus the descender over line gap plus ascender), whatever the OS/2 table's Windows heights say: Arial
// (Liberation Sans) at 423 is drawn at 10.40 points, DejaVu Math TeX Gyre (huge Windows heights) at 9.98.
TEST_F(PdfPageFixture, InstalledFacesScaleByTheTablesRatios) {
    const struct {
        const char* face;
        const char* family; // as the installed-font table knows it
        double points;      // the size 423 is drawn at
    } cases[] = {{"Arial", "Liberation Sans", 10.40}, {"DejaVu Math TeX Gyre", "DejaVu Math TeX Gyre", 9.98}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        TSystemFontTable::Instance().Load(nullptr);
        const TSystemFontEntry* installed = TSystemFontTable::Instance().Find(c.family, 0);
        ASSERT_NE(installed, nullptr);
        const TPDFEmbeddedFontEntry entry = printer.Fonts().Resolve(c.face, 0, nullptr);
        EXPECT_DOUBLE_EQ(entry.WinPositiveRatio, double(installed->UnitsPerEm) / installed->Height);
        EXPECT_DOUBLE_EQ(entry.WinDescentOnAscentRatio,
                         -double(installed->Descender) / (installed->LineGap + installed->Ascender));
        canvas.SetFont(0, c.face, 423, 0);
        TPdfTraceCapture trace;
        canvas.WriteText(TRect(1000, 1000, 9000, 2000), "Sized", cnsOneLine, nullptr);
        float size = 0;
        const std::string text = trace.Text();
        const size_t at = text.find("HPDF_Page_SetFontAndSize (");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(std::sscanf(text.c_str() + text.find("size=[", at), "size=[%f]", &size), 1);
        EXPECT_NEAR(size, c.points, 0.005);
    }
}

// One face gives one PDF font, in plain text and in RTF: Arial and Times New Roman are their base-14
// stand-ins on both roads, and both embed the installed file once the report asks for it.
TEST(PdfFacesOnBothRoads, RtfAndPlainTextOfAFaceShareItsPdfFont) {
    const char* const rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                            "\\f0\\fs24 Sans words \\f1 Serif words\\par}";
    const struct {
        int style;         // of the plain texts; fstEmbed asks for the files
        const char* fonts; // pdffonts: name and embedded, one font a line
    } cases[] = {
        {0, "Helvetica no\nHelvetica no\nTimes-Roman no\n"}, // the page's own Helvetica, then the texts'
        {fstEmbed, "Helvetica no\nLiberationSans yes\nLiberationSerif yes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        ScopedFontsToEmbed embedGuard;
        TempFolder folder;
        folder.Write("faces.rtf", rtf);
        const std::string file = folder.File("faces.pdf");
        std::ostringstream messages;
        {
            PdfTestPage page(file, TPDFPrinterSetup(), &messages);
            // The faces are asked for (the embedding with them), then RTF comes first: the file a face
            // was loaded from is shared by every later request.
            page.canvas.SetFont(c.style, "Arial", 423, 0);
            page.canvas.SetFont(c.style, "Times New Roman", 423, 0);
            int last = 0;
            const std::string name = folder.File("faces.rtf");
            page.canvas.WriteRTF(TRect(1000, 1000, 19000, 5000), name.c_str(), 0, 0, &last);
            page.canvas.SetFont(c.style, "Arial", 423, 0);
            page.canvas.WriteText(TRect(1000, 6000, 9000, 7000), "Plain sans", cnsOneLine, nullptr);
            page.canvas.SetFont(c.style, "Times New Roman", 423, 0);
            page.canvas.WriteText(TRect(1000, 8000, 9000, 9000), "Plain serif", cnsOneLine, nullptr);
            page.printer.Finish(nullptr, false);
        }
        EXPECT_EQ(messages.str(), "");
        // Subset prefixes ("ABCDEF+") are left out.
        EXPECT_EQ(RunTool("pdffonts " + ShellQuote(file) +
                          " | tail -n +3 | awk '{sub(/^[A-Z]+\\+/, \"\", $1); print $1, $(NF-4)}'")
                      .output,
                  c.fonts);
        EXPECT_EQ(RunTool("pdftotext " + ShellQuote(file) + " - | tr -s '\\n\\f' ' '").output,
                  "Sans words Serif words Plain sans Plain serif ");
    }
}

namespace {

// A font file of the test's own, installed for one face: the finder answers with it as the installed-font
// table would, after the table's own reader and FreeType have taken it (they must).
TPDFFaceFinder FinderOfFile(const std::string& face, const std::string& path) {
    return [face, path](const char* asked, int style, std::ostream*, TPDFInstalledFace& found) {
        if (strcasecmp(asked, face.c_str()) != 0 || style != 0)
            return false;
        FontFileBytes bytes(path.c_str());
        std::string family, error;
        unsigned macStyle = 0;
        EXPECT_TRUE(ReadTrueTypeNames(bytes, &family, &macStyle, &error)) << error;
        TSystemFontEntry entry(family.c_str(), path.c_str(), 0);
        EXPECT_TRUE(entry.LoadMetrics()) << "FreeType refuses " << path;
        found.FullPath = path.c_str();
        found.LogFont = entry.LogFont;
        found.WinPositiveRatio = entry.WinPositiveRatio;
        found.WinDescentOnAscentRatio = entry.WinDescentOnAscentRatio;
        return true;
    };
}

struct DamagedFont {
    const char* what;
    TrueTypeFontSpec spec;
    const char* reason; // the warning's reason; null: a sound font, loaded from its file
};

TrueTypeFontSpec With(void (*change)(TrueTypeFontSpec&)) {
    TrueTypeFontSpec spec;
    change(spec);
    return spec;
}

const DamagedFont DamagedFonts[] = {
    {"sound", {}, nullptr},
    {"more metrics than glyphs", With([](TrueTypeFontSpec& s) { s.numberOfHMetrics = 65535; }),
     "hhea numberOfHMetrics 65535 exceeds maxp numGlyphs 3"},
    {"one metric more than glyphs", With([](TrueTypeFontSpec& s) { s.numberOfHMetrics = 4; }),
     "hhea numberOfHMetrics 4 exceeds maxp numGlyphs 3"},
    {"one glyph, three metrics", With([](TrueTypeFontSpec& s) { s.numGlyphs = 1; }),
     "hhea numberOfHMetrics 3 exceeds maxp numGlyphs 1"},
    {"no metrics", With([](TrueTypeFontSpec& s) { s.numberOfHMetrics = 0; }), "hhea numberOfHMetrics is 0"},
    {"short hmtx", With([](TrueTypeFontSpec& s) { s.hmtxBytes = 8; }),
     "hmtx table of 8 bytes is shorter than its 12"},
    {"OS/2 cut to 10 bytes", With([](TrueTypeFontSpec& s) { s.os2Bytes = 10; }),
     "OS/2 table of 10 bytes is shorter than its 86"},
    {"cut hhea", With([](TrueTypeFontSpec& s) { s.hheaBytes = 30; }),
     "hhea table of 30 bytes is shorter than its 36"},
    {"no hinting tables to copy", With([](TrueTypeFontSpec& s) { s.hintingTables = false; }), nullptr},
};

} // namespace

// A font whose tables contradict each other passes the table's reader and FreeType but would overflow or
// mislead libharu's loader: it is refused before libharu sees it, with the warning of a font libharu
// refuses, and the text is drawn in Helvetica.
TEST(PdfUserFonts, FontsWhoseTablesDisagreeAreReplacedWithAWarning) {
    for (const DamagedFont& c : DamagedFonts)
        for (int style : {0, int(fstEmbed)}) {
            SCOPED_TRACE(testing::Message() << c.what << (style ? ", embedded" : ", referenced"));
            ScopedFontsToEmbed embedGuard;
            TempFolder folder;
            const std::string font = folder.File("user.ttf");
            WriteWholeFile(font, BuildTrueTypeFont(c.spec));
            const std::string file = folder.File("user.pdf");
            std::ostringstream messages;
            {
                PdfTestPage page(file, TPDFPrinterSetup(), &messages);
                page.printer.Fonts().SetFaceFinder(FinderOfFile("Orvex Test Sans", font));
                page.canvas.SetFont(style, "Orvex Test Sans", 423, 0);
                page.canvas.WriteText(TRect(1000, 1000, 9000, 2000), "Still printed", cnsOneLine, nullptr);
                page.printer.Finish(nullptr, false);
            }
            ASSERT_EQ(RunTool("qpdf --check " + ShellQuote(file) + " >/dev/null").status, 0);
            const std::string fonts =
                RunTool("pdffonts " + ShellQuote(file) +
                        " | tail -n +3 | awk '{sub(/^[A-Z]+\\+/, \"\", $1); print $1, $(NF-4)}'")
                    .output;
            if (c.reason) {
                EXPECT_EQ(messages.str(), "Warning: error loading user font 'Orvex Test Sans', file name '" +
                                              font + "': " + c.reason +
                                              " Replaced with default (Helvetica)\n");
                EXPECT_EQ(fonts, "Helvetica no\nHelvetica no\n"); // the page's own, the text's
            } else {
                EXPECT_EQ(messages.str(), "");
                EXPECT_EQ(fonts, std::string("Helvetica no\nOrvexTestSans ") + (style ? "yes\n" : "no\n"));
            }
            EXPECT_EQ(RunTool("pdftotext " + ShellQuote(file) + " - | tr -s '\\n\\f' ' '").output,
                      "Still printed ");
        }
}

// A sound file libharu itself refuses (its licence forbids embedding) gives libharu's error text in the
// same warning; referenced, the same file loads.
TEST(PdfUserFonts, FontLibharuRefusesGivesItsErrorInTheWarning) {
    TempFolder folder;
    const std::string font = folder.File("restricted.ttf");
    TrueTypeFontSpec spec;
    spec.fsType = 0x0002; // restricted licence: no embedding
    WriteWholeFile(font, BuildTrueTypeFont(spec));
    for (int style : {int(fstEmbed), 0}) {
        ScopedFontsToEmbed embedGuard;
        std::ostringstream messages;
        PdfTestPage page(folder.File("restricted.pdf"), TPDFPrinterSetup(), &messages);
        page.printer.Fonts().SetFaceFinder(FinderOfFile("Orvex Test Sans", font));
        page.canvas.SetFont(style, "Orvex Test Sans", 423, 0);
        page.canvas.WriteText(TRect(1000, 1000, 9000, 2000), "Still printed", cnsOneLine, nullptr);
        EXPECT_EQ(messages.str(), style ? "Warning: error loading user font 'Orvex Test Sans', file name '" +
                                              font +
                                              "': PDF ERROR - HPDF_TTF_CANNOT_EMBEDDING_FONT detail_no=0 "
                                              "Replaced with default (Helvetica)\n"
                                        : "");
        page.printer.Finish(nullptr, true);
    }
}
