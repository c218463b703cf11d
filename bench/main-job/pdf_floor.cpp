// The floor of the main-job benchmark: the pages of the generated table report written by calling
// libharu directly, with no report, no layout and no recording. Same texts, fonts, positions and rules
// as the report (bench/main-job/make_table_report.py), in one of two forms:
//
//     pdf_floor glyph TABLE.tsv OUT.pdf   one text-showing call per glyph at its own position
//     pdf_floor cell  TABLE.tsv OUT.pdf   one text-showing call per cell (the least libharu can do)
//
// Page compression stays off, as in the program's own output.
#include <hpdf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double K = 0.02834645669; // points per hundredth of a millimetre
constexpr int RowsPerPage = 50;

struct Column {
    int left, right;
    bool rightAligned;
};
const Column kColumns[5] = {{200, 7800, false},
                            {8000, 10500, true},
                            {10700, 13200, true},
                            {13400, 15900, true},
                            {16100, 18800, true}};
const char* const kHeads[5] = {"Item", "Quantity", "Price", "Discount", "Total"};

bool perGlyph = true;
float pageHeight = 0;

void ErrorHandler(HPDF_STATUS error, HPDF_STATUS detail, void*) {
    std::fprintf(stderr, "libharu error 0x%04X (detail %u)\n", unsigned(error), unsigned(detail));
}

// Text in a rectangle of canvas units (y down), its baseline at the rectangle's top plus the ascent.
void Text(HPDF_Page page, HPDF_Font font, double size, int left, int right, int top, bool rightAligned,
          const std::string& text) {
    HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(size));
    const double width = HPDF_Page_TextWidth(page, text.c_str());
    double x = rightAligned ? right * K - width : left * K;
    const double y = pageHeight - top * K - size * HPDF_Font_GetAscent(font) / 1000.0;
    HPDF_Page_BeginText(page);
    if (!perGlyph) {
        HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), text.c_str());
    } else {
        char glyph[2] = {0, 0};
        for (char c : text) {
            glyph[0] = c;
            HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), glyph);
            x += HPDF_Page_TextWidth(page, glyph);
        }
    }
    HPDF_Page_EndText(page);
}

void Rule(HPDF_Page page, int y, int x1 = 0, int x2 = 19000) {
    HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(x1 * K), static_cast<HPDF_REAL>(pageHeight - y * K));
    HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(x2 * K), static_cast<HPDF_REAL>(pageHeight - y * K));
    HPDF_Page_Stroke(page);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "glyph") != 0 && std::strcmp(argv[1], "cell") != 0)) {
        std::fprintf(stderr, "usage: pdf_floor glyph|cell TABLE.tsv OUT.pdf\n");
        return 2;
    }
    perGlyph = std::strcmp(argv[1], "glyph") == 0;
    std::ifstream in(argv[2]);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');)
            cells.push_back(cell);
        cells.resize(5);
        rows.push_back(cells);
    }
    HPDF_Doc pdf = HPDF_New(ErrorHandler, nullptr);
    if (!pdf)
        return 1;
    HPDF_Font regular = HPDF_GetFont(pdf, "Helvetica", "CP1252");
    HPDF_Font bold = HPDF_GetFont(pdf, "Helvetica-Bold", "CP1252");
    HPDF_Font italic = HPDF_GetFont(pdf, "Helvetica-Oblique", "CP1252");
    HPDF_Font mono = HPDF_GetFont(pdf, "Courier-Bold", "CP1252");
    const size_t pages = (rows.size() + RowsPerPage - 1) / RowsPerPage;
    const std::string total = std::to_string(pages);
    for (size_t p = 0; p < pages; ++p) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        pageHeight = HPDF_Page_GetHeight(page);
        HPDF_Page_SetLineWidth(page, 0);
        Text(page, bold, 500 * K, 200, 12000, 0, false, "Sales ledger");
        Text(page, regular, 350 * K, 12000, 17400, 200, true, "Page " + std::to_string(p + 1) + " of ");
        Text(page, regular, 350 * K, 17400, 18800, 200, false, total);
        for (int c = 0; c < 5; ++c)
            Text(page, bold, 350 * K, kColumns[c].left, kColumns[c].right, 1500, kColumns[c].rightAligned,
                 kHeads[c]);
        Rule(page, 2300);
        Rule(page, 2400);
        for (size_t r = p * RowsPerPage; r < rows.size() && r < (p + 1) * RowsPerPage; ++r) {
            const int top = 2600 + static_cast<int>(r - p * RowsPerPage) * 500;
            for (int c = 0; c < 5; ++c)
                Text(page, c == 0 ? regular : mono, 300 * K, kColumns[c].left, kColumns[c].right, top + 80,
                     kColumns[c].rightAligned, rows[r][c]);
            Rule(page, top + 500);
        }
        Rule(page, 27800);
        Text(page, italic, 300 * K, 200, 18800, 27950, false, "Generated table for the main-job benchmark");
    }
    const HPDF_STATUS status = HPDF_SaveToFile(pdf, argv[3]);
    HPDF_Free(pdf);
    return status == HPDF_OK ? 0 : 1;
}
