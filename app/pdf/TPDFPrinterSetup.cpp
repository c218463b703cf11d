#include "app/pdf/TPDFPrinterSetup.h"

#include <ostream>

#include "core/TExecutionLog.h"
#include "core/TStrStream.h"
#include "platform/PaperSizes.h"

namespace {

struct TPageExtent {
    int32_t width;  // hundredths of a millimetre
    int32_t height; // hundredths of a millimetre
};

// Layout sizes by libharu page size: the sizes libharu's pages really have, to the hundredth of a
// millimetre, so that the layout never reaches past the PDF page's edge. COMM10 is the one row wider
// than high: libharu's envelope page is portrait, and landscape runs swap it like any other.
constexpr TPageExtent PageExtents[12] = {
    {21590, 27940}, // 0 LETTER
    {21590, 35560}, // 1 LEGAL
    {29700, 42000}, // 2 A3
    {21000, 29700}, // 3 A4
    {14800, 21000}, // 4 A5
    {25000, 35300}, // 5 B4
    {17600, 25000}, // 6 B5
    {18415, 26670}, // 7 EXECUTIVE
    {10160, 15240}, // 8 US4x6
    {10160, 20320}, // 9 US4x8
    {12700, 17780}, // 10 US5x7
    {10478, 24130}, // 11 COMM10
};

// A PDF page side must lie within 3 to 14400 points (libharu refuses anything else).
constexpr double MinPageSidePoints = 3.0;
constexpr double MaxPageSidePoints = 14400.0;

void CheckSide(TStrStream& out, const char* name, int32_t value) {
    if (value <= 0)
        return;
    const double points = value * PDFPointsPerHimetric;
    if (points < MinPageSidePoints || points > MaxPageSidePoints)
        out << "PDF ERROR - Page " << name << " " << value << " (hundredths of a millimetre) is outside "
            << "the PDF page limits of 3 to 14400 points";
}

} // namespace

int32_t TPDFPrinterSetup::EffectivePageSize() const {
    return PageSize >= 0 && PageSize < 12 ? PageSize : 3;
}

void TPDFPrinterSetup::GetPageSize(int32_t& width, int32_t& height) const {
    const TPageExtent& row = PageExtents[EffectivePageSize()];
    width = PageWidth > 0 ? PageWidth : row.width;
    height = PageHeight > 0 ? PageHeight : row.height;
    if (PageOrientation == 1) {
        const int32_t swap = width;
        width = height;
        height = swap;
    }
}

TStr TPDFPrinterSetup::CheckCustomSize() const {
    TStr message;
    TStrStream out = message.Stream();
    CheckSide(out, "width", PageWidth);
    if (message.Length() == 0)
        CheckSide(out, "height", PageHeight);
    return message;
}

void TPDFPrinterSetup::ReadFromPrinter(const char* printerName, const DEVMODEA* devmode) {
    if (!devmode) {
        if (ExecutionLog && ExecutionLog->IsOpen())
            if (std::ostream* log = ExecutionLog->GetStream())
                *log << "Error: can't read PDF page setup from printer '" << (printerName ? printerName : "")
                     << "'" << std::endl;
        return;
    }
    // Drivers leave the size fields at 0 (or stale) unless their bits say otherwise; the paper code is
    // then what names the sheet.
    int32_t width =
        (devmode->dmFields & DM_PAPERWIDTH) && devmode->dmPaperWidth > 0 ? devmode->dmPaperWidth : 0;
    int32_t length =
        (devmode->dmFields & DM_PAPERLENGTH) && devmode->dmPaperLength > 0 ? devmode->dmPaperLength : 0;
    if (width == 0 || length == 0)
        if (const TPaperSize* paper = FindPaperSize(devmode->dmPaperSize)) {
            if (width == 0)
                width = paper->width;
            if (length == 0)
                length = paper->length;
        }
    if (PageWidth == -1 && width > 0)
        PageWidth = width * 10;
    if (PageHeight == -1 && length > 0)
        PageHeight = length * 10;
    PageOrientation = devmode->dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0;
}

void TPDFPrinterSetup::Print(std::ostream& out) const {
    out << "<PageSize=" << PageSize << ",PageOrientation=" << PageOrientation << ".PageWidth=" << PageWidth
        << ",PageHeight=" << PageHeight << ",HIDPIforOle=" << HIDPIforOle << ">";
}

std::ostream& operator<<(std::ostream& out, const TPDFPrinterSetup* setup) {
    if (setup)
        setup->Print(out);
    else
        out << "(NULL)";
    return out;
}
