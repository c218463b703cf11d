/*
 * Checks how a page setup becomes a layout size, which custom sides it refuses, and what it takes
 * over from a printer's DEVMODE. A setup holds a size code, an orientation and two optional sides
 * in hundredths of a millimetre; a side of 0 or less is unset and comes from the size code.
 * ReadFromPrinter stores the printer's paper in the custom sides and leaves the size code alone.
 * Orientation is kept apart from the sides, and GetPageSize applies it last by swapping them.
 */
#include "app/pdf/TPDFPrinterSetup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "core/TExecutionLog.h"
#include "tests/support/Printed.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

// The setup is initialised as size code, orientation, width, height and HIDPIforOle; the expected
// width and height are those after any landscape swap.
struct SizeCase {
    TPDFPrinterSetup setup;
    int32_t width;
    int32_t height;
};

const SizeCase SizeCases[] = {
    {{0, 0, -1, -1, 15000}, 21590, 27940},       // letter
    {{2, 0, -1, -1, 15000}, 29700, 42000},       // A3
    {{4, 1, -1, -1, 15000}, 21000, 14800},       // A5 landscape: swapped
    {{5, 0, -1, -1, 15000}, 25000, 35300},       // B4 as libharu's page has it
    {{6, 0, -1, -1, 15000}, 17600, 25000},       // B5 as libharu's page has it
    {{11, 0, -1, -1, 15000}, 10478, 24130},      // COMM10, portrait like libharu's page
    {{11, 1, -1, -1, 15000}, 24130, 10478},      // COMM10 landscape
    {{12, 0, -1, -1, 15000}, 21000, 29700},      // outside 0..11: A4
    {{-1, 0, -1, -1, 15000}, 21000, 29700},      // outside 0..11: A4
    {{3, 0, 20000, 0, 15000}, 20000, 29700},     // height 0 is unset
    {{3, 0, 20000, -7, 15000}, 20000, 29700},    // negative is unset
    {{3, 1, 20000, -1, 15000}, 29700, 20000},    // custom width in landscape becomes the height
    {{0, 0, 10000, 12000, 15000}, 10000, 12000}, // both custom
};

} // namespace

TEST(TPDFPrinterSetup, LayoutSizeFollowsPageSizeCustomSidesAndOrientation) {
    for (const SizeCase& c : SizeCases) {
        int32_t width = 0, height = 0;
        c.setup.GetPageSize(width, height);
        EXPECT_EQ(width, c.width) << Printed(c.setup);
        EXPECT_EQ(height, c.height) << Printed(c.setup);
    }
}

TEST(TPDFPrinterSetup, TraceFormAndNullForm) {
    const TPDFPrinterSetup setup;
    std::ostringstream out;
    // The operator takes a pointer, so a null setup can be printed too.
    out << &setup << " " << static_cast<const TPDFPrinterSetup*>(nullptr);
    EXPECT_EQ(out.str(),
              "<PageSize=3,PageOrientation=0.PageWidth=-1,PageHeight=-1,HIDPIforOle=15000> (NULL)");
}

TEST(TPDFPrinterSetup, CustomSidesOutsidePdfLimitsAreRefused) {
    // 3 points are 105.8 hundredths of a millimetre, 14400 points 508000.
    EXPECT_EQ(TPDFPrinterSetup({3, 0, 106, 508000, 15000}).CheckCustomSize(), "");
    // Unset sides pass, because the size code supplies them.
    EXPECT_EQ(TPDFPrinterSetup({3, 0, -1, 0, 15000}).CheckCustomSize(), "");
    // 100 is 2.83 points, just under the minimum of 3.
    EXPECT_EQ(
        TPDFPrinterSetup({3, 0, 100, -1, 15000}).CheckCustomSize(),
        "PDF ERROR - Page width 100 (hundredths of a millimetre) is outside the PDF page limits of 3 to "
        "14400 points");
    // 600000 is about 17008 points. The width is unset, so the message names the height.
    EXPECT_EQ(
        TPDFPrinterSetup({3, 0, -1, 600000, 15000}).CheckCustomSize(),
        "PDF ERROR - Page height 600000 (hundredths of a millimetre) is outside the PDF page limits of 3 "
        "to 14400 points");
}

namespace {

// DEVMODE gives the paper length and width in tenths of a millimetre, length first. Members not
// passed in are zero, and dmFields tells the reader which ones count.
DEVMODEA Devmode(DWORD fields, SHORT orientation, SHORT paper, SHORT length, SHORT width) {
    DEVMODEA dm;
    std::memset(&dm, 0, sizeof dm);
    dm.dmSize = sizeof dm;
    dm.dmFields = fields;
    dm.dmOrientation = orientation;
    dm.dmPaperSize = paper;
    dm.dmPaperLength = length;
    dm.dmPaperWidth = width;
    return dm;
}

struct DevmodeCase {
    const char* what;
    DEVMODEA devmode;
    TPDFPrinterSetup before;
    int32_t width;       // PageWidth afterwards
    int32_t height;      // PageHeight afterwards
    int32_t orientation; // PageOrientation afterwards
};

} // namespace

TEST(TPDFPrinterSetup, ReadFromPrinterTakesSizeFromFieldsOrPaperCode) {
    const DWORD sized = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    // Tenths become hundredths: length 2000 gives PageHeight 20000 and width 1500 gives PageWidth
    // 15000. Landscape does not swap them here, it only sets PageOrientation to 1. The last case
    // keeps its own sides but still takes the orientation, which goes from 1 back to 0.
    const DevmodeCase cases[] = {
        {"fields set", Devmode(sized, DMORIENT_PORTRAIT, 9, 2000, 1500), {}, 15000, 20000, 0},
        {"landscape", Devmode(sized, DMORIENT_LANDSCAPE, 9, 2000, 1500), {}, 15000, 20000, 1},
        {"bits missing: A4 from the code", Devmode(DM_PAPERSIZE, 1, 9, 1234, 567), {}, 21000, 29700, 0},
        {"zero sizes: letter from the code", Devmode(sized, 1, 1, 0, 0), {}, 21590, 27940, 0},
        {"unknown code, no sizes: unchanged", Devmode(DM_PAPERSIZE, 1, 999, 0, 0), {}, -1, -1, 0},
        {"custom sides kept", Devmode(sized, 1, 9, 2000, 1500), {3, 1, 100, 200, 15000}, 100, 200, 0},
    };
    for (const DevmodeCase& c : cases) {
        TPDFPrinterSetup setup = c.before;
        setup.ReadFromPrinter("printer", &c.devmode);
        EXPECT_EQ(setup.PageWidth, c.width) << c.what;
        EXPECT_EQ(setup.PageHeight, c.height) << c.what;
        EXPECT_EQ(setup.PageOrientation, c.orientation) << c.what;
        // The paper code is not copied to PageSize: letter arrives as sides of 21590 by 27940 with
        // PageSize still 3.
        EXPECT_EQ(setup.PageSize, 3) << c.what;
    }
}

TEST(TPDFPrinterSetup, UnreadablePrinterIsLoggedAndChangesNothing) {
    TempFolder folder;
    TPDFPrinterSetup setup;
    {
        // The block ends the scoped log before its file is read below.
        ScopedExecutionLog log(folder.File("error.log"));
        setup.ReadFromPrinter("Office", nullptr);
    }
    EXPECT_EQ(setup.PageWidth, -1);
    EXPECT_EQ(setup.PageOrientation, 0);
    const std::string text = ReadWholeFile(folder.File("error.log"));
    EXPECT_NE(text.find(" - Error: can't read PDF page setup from printer 'Office'\n"), std::string::npos)
        << text;
}
