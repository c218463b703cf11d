#include "app/DumpDeviceCaps.h"

#include <gtest/gtest.h>
#include <sstream>

#include "app/PerfCounterMilliseconds.h"
#include "core/PerfCounter.h"
#include "platform/DeviceContext.h"
#include "platform/WinUser.h"
#include "tests/support/GroupingLocale.h"
#include "tests/support/MemoryCanvas.h"

namespace {

TEST(DumpDeviceCaps, ScreenDeviceContext) {
    HDC dc = GetDC(nullptr);
    SetMapMode(dc, MM_LOMETRIC);
    std::ostringstream os;
    DumpDeviceCaps(os, dc);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(
        os.str(),
        "HORZSIZE=508\nVERTSIZE=286\nHORZRES=1920\nVERTRES=1080\nLOGPIXELSX=96\nLOGPIXELSY=96\n"
        "BITSPIXEL=32\nPLANES=1\nASPECTX=36\nASPECTY=36\nASPECTXY=51\nPHYSICALWIDTH=0\nPHYSICALHEIGHT=0\n"
        "PHYSICALOFFSETX=0\nPHYSICALOFFSETY=0\nDESKTOPHORZRES=1920\nDESKTOPVERTRES=1080\n"
        "SCALINGFACTORX=0\nSCALINGFACTORY=0\nMAPMODE=LOMETRIC\n");
}

// A device whose mapping mode is outside the known range.
class OddModeDevice : public DeviceContext {
public:
    OddModeDevice() { SetMapModeValue(42); }
    int DeviceCaps(int) const override { return 1; }
};

TEST(DumpDeviceCaps, UnknownMappingModeIsNumbered) {
    OwnedDC dc = OwnedDC::Register(std::make_shared<OddModeDevice>());
    std::ostringstream os;
    DumpDeviceCaps(os, dc);
    std::string s = os.str();
    EXPECT_EQ(s.substr(s.size() - 22), "\nMAPMODE=unknown (42)\n");
}

// The canvas and printing traces dump onto streams that may carry the user's locale; the dump still
// writes plain numbers and leaves the stream's locale as it was.
TEST(DumpDeviceCaps, WritesTheCLocaleOnAnyStream) {
    HDC dc = GetDC(nullptr);
    std::ostringstream os;
    os.imbue(GroupingLocale());
    DumpDeviceCaps(os, dc);
    os << 1920;
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(os.str().rfind("HORZSIZE=508\nVERTSIZE=286\nHORZRES=1920\n", 0), 0u) << os.str();
    EXPECT_EQ(os.str().substr(os.str().size() - 5), "1.920"); // the caller's own number, in its locale
}

TEST(PerfCounterMilliseconds, InitialisesTheRateWhenStartUpHasNot) {
    PerfCounterTicksPerMs = 0; // as before start-up
    uint64_t first = PerfCounterMilliseconds();
    EXPECT_EQ(PerfCounterTicksPerMs, 1000000);
    EXPECT_GE(PerfCounterMilliseconds(), first);
}

} // namespace
