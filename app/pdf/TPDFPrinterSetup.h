// TPDFPrinterSetup: the page setup of a PDF output file.
//
// Contract:
// - Five signed 32-bit fields in this order (the command line, the PDF dialog and the printer's DEVMODE
//   fill them). PageSize is libharu's page size 0..11; any other value means A4 everywhere (the layout
//   size and the PDF page agree). PageWidth and PageHeight are custom sizes in hundredths of a
//   millimetre; a value of 0 or less means "unset" everywhere (-1 is the default), so GetPageSize and
//   the PDF page never disagree about a size.
// - GetPageSize gives the size the report is laid out at; the PDF page of TPDFPrinter::AddPage has that
//   size within libharu's rounding (the table holds the sizes libharu's pages really have).
// - CheckCustomSize refuses a set custom size that no PDF page can have (3 to 14400 points).
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/TStr.h"
#include "platform/WinGdi.h"

struct TPDFPrinterSetup {
    int32_t PageSize = 3;        // libharu page size 0..11 (3 = A4)
    int32_t PageOrientation = 0; // 0 portrait, 1 landscape
    int32_t PageWidth = -1;      // custom width, hundredths of a millimetre; 0 or less: unset
    int32_t PageHeight = -1;     // custom height, hundredths of a millimetre; 0 or less: unset
    int32_t HIDPIforOle = 15000; // OLE rendering resolution, dots per inch x 100

    // PageSize when it is one of libharu's sizes, else 3 (A4).
    int32_t EffectivePageSize() const;
    // Width and height in hundredths of a millimetre: the table row of PageSize, the custom sizes that are
    // set, then swapped for landscape.
    void GetPageSize(int32_t& width, int32_t& height) const;
    // An empty text, or why a set custom width or height cannot be a PDF page.
    TStr CheckCustomSize() const;

    // Takes width, length and orientation from a printer's DEVMODE, read by the printer information for
    // printerName: null when it could not be read, which leaves the setup unchanged and writes "Error:
    // can't read PDF page setup from printer '<name>'" to the error log when it is open. Width and
    // length are taken from dmPaperWidth and dmPaperLength when their field bits are set and the values
    // are above 0, else from the paper code; each only where the custom size is still -1.
    void ReadFromPrinter(const char* printerName, const DEVMODEA* devmode);

    // "<PageSize=3,PageOrientation=0.PageWidth=-1,PageHeight=-1,HIDPIforOle=15000>"
    void Print(std::ostream& out) const;
};

// The setup's trace form, "(NULL)" for none.
std::ostream& operator<<(std::ostream& out, const TPDFPrinterSetup* setup);

// Points per hundredth of a millimetre (72 / HimetricPerInch, kept to eleven digits), used for every
// conversion of canvas lengths to PDF user space.
constexpr double PDFPointsPerHimetric = 0.02834645669;
