#include "app/pdf/TPDFContentWriter.h"

#include <gtest/gtest.h>

#include <hpdf.h>
#include <hpdf_consts.h>
#include <hpdf_gstate.h>
#include <hpdf_pages.h>
#include <hpdf_utils.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/pdf/PDFTrace.h"
#include "app/pdf/TPDFPrinter.h"
#include "tests/app/pdf/PdfPageFixture.h"
#include "tests/app/pdf/PdfTestSupport.h"
#include "tests/support/FontFiles.h"

namespace {

std::string Formatted(float value) {
    char out[32];
    return std::string(out, FormatPDFReal(out, value));
}

std::string LibharuFormatted(float value) {
    char out[HPDF_TMP_BUF_SIZ] = {};
    return std::string(out, HPDF_FToA(out, value, out + HPDF_TMP_BUF_SIZ - 1));
}

float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

// The number form is libharu's to the character (checked once over every float below 40000 in magnitude;
// here a spread of all bit patterns and every float of the ranges where the rounding turns).
TEST(FormatPDFReal, WritesEveryNumberAsLibharuDoes) {
    std::vector<float> values;
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 9973)
        values.push_back(FromBits(static_cast<uint32_t>(bits)));
    // Just below whole numbers, where the fraction rounds up to 1 and libharu loses the carry, and around
    // the clamp at 32767.
    for (float start : {0.99990f, 9.9999f, 99.999f, 841.889f, 32766.99f, -1.00001f, -0.00001f}) {
        float f = start;
        for (int i = 0; i < 3000; ++i, f = std::nextafter(f, 1e9f))
            values.push_back(f);
    }
    for (float f : {0.0f, -0.0f, 32767.0f, 32767.5f, -32767.5f, 1e30f, -1e30f, INFINITY, -INFINITY, NAN,
                    0.000005f, 0.0000049f, 5.66929f, 841.89f, 0.02834646f})
        values.push_back(f);
    int differ = 0;
    for (float f : values)
        if (Formatted(f) != LibharuFormatted(f) && ++differ <= 5)
            ADD_FAILURE() << "value " << std::hexfloat << f << ": [" << Formatted(f)
                          << "] against libharu's [" << LibharuFormatted(f) << "]";
    EXPECT_EQ(differ, 0);
}

namespace {

// One document with one page and the fonts the operator runs choose from: base-14 fonts, an embedded
// TrueType font (whose subset records the glyphs shown) and a font of two-byte codes (libharu's own).
struct TWriterDocument {
    TWriterDocument() {
        printer.Create("", TPDFPrinterSetup());
        page = printer.AddPage();
        HPDF_Doc doc = printer.Document();
        fonts.push_back(TraceHPDF_GetFont(doc, "Helvetica", "CP1252"));
        fonts.push_back(TraceHPDF_GetFont(doc, "Courier-Bold", "CP1252"));
        const std::string file = FontconfigFile("Liberation Sans");
        if (!file.empty()) {
            const char* name = TraceHPDF_LoadTTFontFromFile(doc, file.c_str(), HPDF_TRUE);
            fonts.push_back(TraceHPDF_GetFont(doc, name, "CP1252"));
        }
        HPDF_UseJPFonts(doc);
        HPDF_UseJPEncodings(doc);
        fonts.push_back(TraceHPDF_GetFont(doc, "MS-Gothic", "90ms-RKSJ-H"));
        writer.Bind(page);
    }

    HPDF_PageAttr Attr() const { return static_cast<HPDF_PageAttr>(page->attr); }

    std::string Saved() {
        TraceHPDF_SaveToStream(printer.Document());
        HPDF_UINT32 size = TraceHPDF_GetStreamSize(printer.Document());
        std::string bytes(size, '\0');
        TraceHPDF_ResetStream(printer.Document());
        TraceHPDF_ReadFromStream(printer.Document(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
        bytes.resize(size);
        return bytes;
    }

    TPDFPrinter printer;
    HPDF_Page page = nullptr;
    std::vector<HPDF_Font> fonts;
    TPDFContentWriter writer;
};

// The page state an operator leaves, field by field (floats compared by their bits).
std::string StateOf(const TWriterDocument& d) {
    const HPDF_PageAttr a = d.Attr();
    const HPDF_GState g = a->gstate;
    std::ostringstream out;
    out << std::hexfloat << "gmode " << a->gmode << " tm " << a->text_matrix.a << " " << a->text_matrix.b
        << " " << a->text_matrix.c << " " << a->text_matrix.d << " " << a->text_matrix.x << " "
        << a->text_matrix.y << " text_pos " << a->text_pos.x << " " << a->text_pos.y << " cur_pos "
        << a->cur_pos.x << " " << a->cur_pos.y << " str_pos " << a->str_pos.x << " " << a->str_pos.y
        << " line_width " << g->line_width << " fill " << g->cs_fill << " " << g->rgb_fill.r << " "
        << g->rgb_fill.g << " " << g->rgb_fill.b << " stroke " << g->cs_stroke << " " << g->rgb_stroke.r
        << " " << g->rgb_stroke.g << " " << g->rgb_stroke.b << " font " << (g->font ? 1 : 0) << " size "
        << g->font_size << " mode " << g->writing_mode;
    return out.str();
}

// A run of operators, the same on two documents: one through libharu (the trace layer), one through the
// writer. Mostly what the canvas writes, with values, texts and modes that libharu refuses mixed in.
class TOperatorRun {
public:
    explicit TOperatorRun(unsigned seed) : random_(seed) {}

    // One operator on both: a fatal failure when their answers or states differ.
    void Step(TWriterDocument& libharu, TWriterDocument& writer, int step) {
        const int op = Pick(libharu);
        const float x = Coordinate(), y = Coordinate(), w = Coordinate(), h = Coordinate();
        const float r = Colour(), g = Colour(), b = Colour();
        const float width = Uniform(-1, 6);
        const int font = static_cast<int>(random_() % libharu.fonts.size());
        const float size = random_() % 20 == 0 ? Uniform(-5, 700) : Uniform(4, 30);
        const float angle = Uniform(0, 6.3f);
        const bool turned = random_() % 6 == 0;
        const bool degenerate = random_() % 25 == 0;
        char text[3] = {static_cast<char>(random_() % 256), '\0', '\0'};
        if (random_() % 30 == 0)
            text[1] = 'x'; // two bytes: libharu's own
        const bool nullText = random_() % 200 == 0;
        auto run = [&](TWriterDocument& d, bool direct) {
            HPDF_Page p = d.page;
            TPDFContentWriter& c = d.writer;
            const float cs = turned ? std::cos(angle) : 1, sn = turned ? std::sin(angle) : 0;
            switch (op) {
            case 0:
                direct ? c.BeginText() : (void)TraceHPDF_Page_BeginText(p);
                break;
            case 1:
                direct ? c.EndText() : (void)TraceHPDF_Page_EndText(p);
                break;
            case 2:
                if (degenerate)
                    direct ? c.SetTextMatrix(0, 1, 0, 0, x, y)
                           : (void)TraceHPDF_Page_SetTextMatrix(p, 0, 1, 0, 0, x, y);
                else
                    direct ? c.SetTextMatrix(cs, -sn, sn, cs, x, y)
                           : (void)TraceHPDF_Page_SetTextMatrix(p, cs, -sn, sn, cs, x, y);
                break;
            case 3:
                direct ? c.TextOut(x, y, nullText ? nullptr : text)
                       : (void)TraceHPDF_Page_TextOut(p, x, y, nullText ? nullptr : text);
                break;
            case 4:
                direct ? c.SetFontAndSize(d.fonts[font], size)
                       : (void)TraceHPDF_Page_SetFontAndSize(p, d.fonts[font], size);
                break;
            case 5:
                direct ? c.SetRGBFill(r, g, b) : (void)TraceHPDF_Page_SetRGBFill(p, r, g, b);
                break;
            case 6:
                direct ? c.SetRGBStroke(r, g, b) : (void)TraceHPDF_Page_SetRGBStroke(p, r, g, b);
                break;
            case 7:
                direct ? c.SetLineWidth(width) : (void)TraceHPDF_Page_SetLineWidth(p, width);
                break;
            case 8:
                direct ? c.MoveTo(x, y) : (void)TraceHPDF_Page_MoveTo(p, x, y);
                break;
            case 9:
                direct ? c.LineTo(x, y) : (void)TraceHPDF_Page_LineTo(p, x, y);
                break;
            case 10:
                direct ? c.Rectangle(x, y, w, h) : (void)TraceHPDF_Page_Rectangle(p, x, y, w, h);
                break;
            case 11:
                direct ? c.Stroke() : (void)TraceHPDF_Page_Stroke(p);
                break;
            default:
                direct ? c.Fill() : (void)TraceHPDF_Page_Fill(p);
                break;
            }
        };
        const std::string expected = PdfErrorOf([&] { run(libharu, false); });
        const std::string got = PdfErrorOf([&] { run(writer, true); });
        ASSERT_EQ(got, expected) << "step " << step << " operator " << op;
        ASSERT_EQ(StateOf(writer), StateOf(libharu)) << "step " << step << " operator " << op;
    }

private:
    // Mostly an operator the page's mode takes; now and then any.
    int Pick(const TWriterDocument& d) {
        if (random_() % 12 == 0)
            return static_cast<int>(random_() % 13);
        switch (d.Attr()->gmode) {
        case HPDF_GMODE_TEXT_OBJECT: {
            static const int ops[] = {3, 3, 3, 3, 3, 3, 3, 3, 4, 5, 2, 1, 1};
            return ops[random_() % std::size(ops)];
        }
        case HPDF_GMODE_PATH_OBJECT: {
            static const int ops[] = {9, 9, 11, 12, 8};
            return ops[random_() % std::size(ops)];
        }
        default: {
            static const int ops[] = {0, 0, 0, 4, 5, 6, 7, 8, 10};
            return ops[random_() % std::size(ops)];
        }
        }
    }
    float Uniform(float from, float to) { return std::uniform_real_distribution<float>(from, to)(random_); }
    float Coordinate() {
        switch (random_() % 8) {
        case 0:
            return static_cast<float>(static_cast<int>(Uniform(-100, 900)));
        case 1:
            return Uniform(-40000, 40000);
        default:
            return Uniform(0, 842);
        }
    }
    float Colour() { return random_() % 15 == 0 ? Uniform(-0.5f, 1.5f) : Uniform(0, 1); }

    std::mt19937 random_;
};

} // namespace

// Operator after operator, the writer leaves the page as libharu does and fails where libharu fails, with
// its error; the saved documents are the same bytes (the embedded font's subset included).
TEST(TPDFContentWriter, WritesWhatLibharuWritesAndLeavesItsState) {
    for (unsigned seed : {1u, 2u, 3u}) {
        TWriterDocument libharu, writer;
        TOperatorRun run(seed);
        for (int step = 0; step < 4000; ++step) {
            run.Step(libharu, writer, step);
            if (testing::Test::HasFatalFailure())
                return;
        }
        // A text object is written whole when it ends.
        if (writer.Attr()->gmode == HPDF_GMODE_TEXT_OBJECT) {
            TraceHPDF_Page_EndText(libharu.page);
            writer.writer.EndText();
        }
        EXPECT_TRUE(libharu.Saved() == writer.Saved()) << "seed " << seed;
    }
}

// While the PDF trace is on, every operator is libharu's own call through the trace layer: the same lines.
TEST(TPDFContentWriter, TracedOperatorsAreLibharusCalls) {
    auto draw = [](TWriterDocument& d, bool direct) {
        TPDFContentWriter& c = d.writer;
        if (direct) {
            c.BeginText();
            c.SetTextMatrix(1, 0, 0, 1, 0, 0);
            c.SetFontAndSize(d.fonts[0], 12);
            c.SetRGBFill(0, 0, 0);
            c.TextOut(10, 800, "A");
            c.EndText();
            c.SetLineWidth(0.25f);
            c.SetRGBStroke(1, 0, 0);
            c.MoveTo(0, 10);
            c.LineTo(100, 10);
            c.Stroke();
            c.Rectangle(5, 5, 20, 20);
            c.Fill();
        } else {
            TraceHPDF_Page_BeginText(d.page);
            TraceHPDF_Page_SetTextMatrix(d.page, 1, 0, 0, 1, 0, 0);
            TraceHPDF_Page_SetFontAndSize(d.page, d.fonts[0], 12);
            TraceHPDF_Page_SetRGBFill(d.page, 0, 0, 0);
            TraceHPDF_Page_TextOut(d.page, 10, 800, "A");
            TraceHPDF_Page_EndText(d.page);
            TraceHPDF_Page_SetLineWidth(d.page, 0.25f);
            TraceHPDF_Page_SetRGBStroke(d.page, 1, 0, 0);
            TraceHPDF_Page_MoveTo(d.page, 0, 10);
            TraceHPDF_Page_LineTo(d.page, 100, 10);
            TraceHPDF_Page_Stroke(d.page);
            TraceHPDF_Page_Rectangle(d.page, 5, 5, 20, 20);
            TraceHPDF_Page_Fill(d.page);
        }
    };
    std::string traces[2];
    for (int direct = 0; direct < 2; ++direct) {
        TWriterDocument d;
        TPdfTraceCapture trace;
        draw(d, direct == 1);
        traces[direct] = NormalizePointers(trace.Text());
    }
    EXPECT_EQ(CountOf(traces[1], "INVOKED "), 13u) << traces[1];
    EXPECT_EQ(traces[1], traces[0]);
}

// A page drawn through the canvas is the same document with the PDF trace on (libharu's calls) and off
// (the writer): texts in several fonts, underlined, on a background, turned, clipped, rules and fills.
TEST(TPDFContentWriter, APageIsTheSameWithTheTraceOnAndOff) {
    TempFolder folder;
    std::string bytes[2];
    for (int traced = 0; traced < 2; ++traced) {
        const std::string file = folder.File("page" + std::to_string(traced) + ".pdf");
        {
            PdfTestPage page(file);
            TPdfTraceCapture* trace = traced ? new TPdfTraceCapture : nullptr;
            TPDFOrvexCanvas& canvas = page.canvas;
            canvas.SetFont(0, "Arial", 423, 0);
            canvas.WriteText(TRect(1000, 1000, 9000, 3000),
                             "Plain text (with) \\escapes\\ and \xE9\xE8 bytes", 0, nullptr);
            canvas.SetFont(fstUnderline | fstBold, "Courier New", 300, 0);
            canvas.SetColor(200, 30, 40);
            canvas.WriteText(TRect(1000, 4000, 6000, 9000),
                             "Underlined and wrapped over several lines of a box", cnsAlignRight, nullptr);
            canvas.SetBgColor(220, 220, 255);
            canvas.SetBgColorActive(true);
            canvas.WriteText(TRect(1000, 10000, 15000, 12000), "On a background", cnsAlignCenter | cnsClip,
                             nullptr);
            canvas.SetBgColorActive(false);
            canvas.SetFont(fstItalic, "Times New Roman", 500, 450);
            canvas.WriteText(TRect(8000, 15000, 18000, 20000), "Turned by 45 degrees", 0, nullptr);
            canvas.SetFont(0, "Arial", 423, 0);
            canvas.Line(0, 21000, 19000, 21000);
            canvas.RectangleFill(TRect(1000, 22000, 5000, 24000), 1);
            canvas.WriteText(TRect(1000, 25000, 18000, 27000), "", 0, nullptr);
            delete trace;
            page.printer.Finish(nullptr, false);
        }
        bytes[traced] = ReadWholeFile(file);
    }
    ASSERT_GT(bytes[0].size(), 1000u);
    EXPECT_TRUE(bytes[0] == bytes[1]);
}
