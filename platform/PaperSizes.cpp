#include "platform/PaperSizes.h"

#include <cstdlib>

namespace {

constexpr TPaperSize Papers[] = {
    {1, 2159, 2794},  // letter
    {2, 2159, 2794},  // letter small
    {3, 2794, 4318},  // tabloid
    {4, 4318, 2794},  // ledger
    {5, 2159, 3556},  // legal
    {6, 1397, 2159},  // statement
    {7, 1842, 2667},  // executive
    {8, 2970, 4200},  // A3
    {9, 2100, 2970},  // A4
    {10, 2100, 2970}, // A4 small
    {11, 1480, 2100}, // A5
    {12, 2570, 3640}, // B4 (JIS)
    {13, 1820, 2570}, // B5 (JIS)
    {14, 2159, 3302}, // folio
    {15, 2150, 2750}, // quarto
    {16, 2540, 3556}, // 10 x 14 in
    {17, 2794, 4318}, // 11 x 17 in
    {20, 1048, 2413}, // envelope #10
    {27, 1100, 2200}, // envelope DL
    {28, 1620, 2290}, // envelope C5
    {34, 1760, 2500}, // envelope B5
    {42, 2500, 3530}, // B4 (ISO)
    {66, 4200, 5940}, // A2
    {70, 1050, 1480}, // A6
};

} // namespace

const TPaperSize* FindPaperSize(int16_t code) {
    for (const TPaperSize& paper : Papers)
        if (paper.code == code)
            return &paper;
    return nullptr;
}

int16_t FindPaperCode(int32_t width, int32_t length) {
    for (const TPaperSize& paper : Papers) {
        const bool portrait = std::abs(paper.width - width) <= 10 && std::abs(paper.length - length) <= 10;
        const bool landscape = std::abs(paper.width - length) <= 10 && std::abs(paper.length - width) <= 10;
        if (portrait || landscape)
            return paper.code;
    }
    return 0;
}
