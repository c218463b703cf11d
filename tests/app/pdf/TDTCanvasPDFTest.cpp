// The glyphs the PDF text writer puts on the page: every Windows-1252 character in every kind of PDF
// font, read back by poppler's pdftotext.
#include "app/pdf/TDTCanvasPDF.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "canvas/TCanvas.h"
#include "tests/app/pdf/PdfPageFixture.h"
#include "tests/app/pdf/PdfTestSupport.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

// What each byte of Windows-1252 is, as UTF-8: 0x80..0x9F by the code page's own table ("" for its five
// unassigned bytes), the rest the Latin-1 character of the same number.
std::string Cp1252Character(int byte) {
    static const char* const High[32] = {
        "\u20AC", "",       "\u201A", "\u0192", "\u201E", "\u2026", "\u2020", "\u2021", // 80..87
        "\u02C6", "\u2030", "\u0160", "\u2039", "\u0152", "",       "\u017D", "",       // 88..8F
        "",       "\u2018", "\u2019", "\u201C", "\u201D", "\u2022", "\u2013", "\u2014", // 90..97
        "\u02DC", "\u2122", "\u0161", "\u203A", "\u0153", "",       "\u017E", "\u0178", // 98..9F
    };
    if (byte >= 0x80 && byte < 0xA0)
        return High[byte - 0x80];
    std::string utf8;
    if (byte < 0x80) {
        utf8 += char(byte);
    } else {
        utf8 += char(0xC0 | (byte >> 6));
        utf8 += char(0x80 | (byte & 0x3F));
    }
    return utf8;
}

// The bytes that draw a visible glyph: not the space, DEL, the unassigned five, the no-break space and the
// soft hyphen (drawn, but not text to pdftotext).
std::vector<int> VisibleBytes() {
    std::vector<int> bytes;
    for (int b = 0x21; b <= 0xFF; ++b)
        if (b != 0x7F && b != 0xA0 && b != 0xAD && !Cp1252Character(b).empty())
            bytes.push_back(b);
    return bytes;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// FontsToEmbed is process-wide: each case starts from an empty set, the state comes back at scope end.
class ScopedFontsToEmbed : public ScopedProcessState {
public:
    ScopedFontsToEmbed() { FontsToEmbed.Clear(); }
};

struct FontKind {
    const char* name;
    const char* face;
    int style;               // canvas style word; fstEmbed embeds the face's file
    const char* pdffontsHas; // in pdffonts's listing of the page
};

const FontKind Kinds[] = {
    {"base-14", "Arial", 0, "Helvetica "},                           // Arial's stand-in
    {"referenced TrueType", "DejaVu Sans", 0, "\nDejaVuSans,Book "}, // no stand-in, not embedded
    {"embedded TrueType", "DejaVu Sans", fstEmbed, "+DejaVuSans,Book "},
};

} // namespace

// Every visible byte, sixteen to a line and each its own word, comes back from the page as its character.
TEST(TDTCanvasPDFGlyphs, EveryWindows1252CharacterComesBackInEveryKindOfFont) {
    const std::vector<int> bytes = VisibleBytes();
    for (const FontKind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        ScopedFontsToEmbed embedGuard;
        TempFolder folder;
        const std::string file = folder.File("cp1252.pdf");
        std::ostringstream messages;
        {
            PdfTestPage page(file, TPDFPrinterSetup(), &messages);
            page.canvas.SetFont(kind.style, kind.face, 423, 0);
            for (size_t row = 0; row * 16 < bytes.size(); ++row) {
                std::string line;
                for (size_t i = row * 16; i < bytes.size() && i < row * 16 + 16; ++i)
                    (line += char(bytes[i])) += ' ';
                const int y = 2000 + int(row) * 800;
                page.canvas.WriteText(TRect(2000, y, 19000, y + 700), line.c_str(), cnsOneLine, nullptr);
            }
            page.printer.Finish(nullptr, false);
        }
        EXPECT_EQ(messages.str(), "");
        ASSERT_EQ(RunTool("qpdf --check " + ShellQuote(file) + " >/dev/null").status, 0);
        EXPECT_NE(RunTool("pdffonts " + ShellQuote(file)).output.find(kind.pdffontsHas), std::string::npos);
        const std::string text = RunTool("pdftotext -raw " + ShellQuote(file) + " -").output;
        const std::vector<std::string> words = Words(text);
        EXPECT_EQ(words.size(), bytes.size()) << text;
        for (size_t i = 0; i < bytes.size() && i < words.size(); ++i)
            EXPECT_EQ(words[i], Cp1252Character(bytes[i])) << "byte 0x" << std::hex << bytes[i];
    }
}

// RTF text takes the same road: the bytes of \'xx escapes reach the page as their characters.
TEST(TDTCanvasPDFGlyphs, RtfEscapesOfTheHighBytesComeBackAsTheirCharacters) {
    TempFolder folder;
    // Arial 12 points; the euro, curly quotes, an en and an em dash, an ellipsis and the trademark sign.
    folder.Write("quotes.rtf",
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 "
                 "\\'80 \\'93quoted\\'94 \\'91single\\'92 a\\'96b c\\'97d more\\'85 Name\\'99\\par}");
    const std::string file = folder.File("rtf.pdf");
    {
        PdfTestPage page(file);
        const std::string rtf = folder.File("quotes.rtf");
        int last = 0;
        page.canvas.WriteRTF(TRect(2000, 2000, 19000, 9000), rtf.c_str(), 0, 0, &last);
        EXPECT_EQ(last, -1);
        page.printer.Finish(nullptr, false);
    }
    EXPECT_EQ(RunTool("pdftotext -raw " + ShellQuote(file) + " -").output,
              "\u20AC \u201Cquoted\u201D \u2018single\u2019 a\u2013b c\u2014d more\u2026 Name\u2122\n\f");
}

// Text at every escapement, wrapped over several lines: the edge of each word's box where its writing
// starts lies at the origin the trace gives its first glyph. Each word starts with a capital of its own.
TEST(TDTCanvasPDFGlyphs, TurnedGlyphsLandAtTheirTracedOrigins) {
    const char* words[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel"};
    std::string text;
    for (const char* w : words)
        (text += w) += ' ';
    for (int escapement : {0, 300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700, 3000, 3300, -900}) {
        SCOPED_TRACE(escapement);
        TempFolder folder;
        const std::string file = folder.File("turned.pdf");
        std::string trace;
        {
            PdfTestPage page(file);
            page.canvas.SetFont(0, "Helvetica", 423, escapement);
            TPdfTraceCapture capture;
            // Two words to a line; every line turns about its own start.
            page.canvas.WriteText(TRect(10000, 14000, 13500, 20000), text.c_str(), 0, nullptr);
            trace = capture.Text();
            page.printer.Finish(nullptr, false);
        }
        // The first glyph of each word (after a space or at the start of a line).
        std::vector<TTracedTextOut> starts;
        bool inWord = false;
        for (const TTracedTextOut& g : TracedTextOuts(trace)) {
            if (g.text != " " && (!inWord || g.first))
                starts.push_back(g);
            inWord = g.text != " ";
        }
        double height = 0;
        const std::vector<TWordBox> boxes = WordBoxes(file, folder.File("turned.html"), &height);
        ASSERT_EQ(starts.size(), std::size(words));
        for (size_t i = 0; i < std::size(words); ++i) {
            // Poppler may cut slanted words into pieces; the piece with the word's capital starts it.
            const TWordBox* box = nullptr;
            for (const TWordBox& b : boxes)
                if (b.word[0] == words[i][0])
                    box = &b;
            ASSERT_NE(box, nullptr) << words[i];
            const TWritingStart start = WritingStart(*box, starts[i], height, escapement);
            EXPECT_NEAR(start.box, start.origin, 0.05) << words[i];
        }
    }
}
