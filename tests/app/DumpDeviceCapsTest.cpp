#include "app/DumpDeviceCaps.h"

#include <gtest/gtest.h>
#include <sstream>

#include "app/PerfCounterMilliseconds.h"
#include "core/PerfCounter.h"
#include "platform/DeviceContext.h"
#include "platform/WinUser.h"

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
    OddModeDevice() { mapMode_ = 42; }
    int DeviceCaps(int) const override { return 1; }
};

TEST(DumpDeviceCaps, UnknownMappingModeIsNumbered) {
    OddModeDevice dc;
    std::ostringstream os;
    DumpDeviceCaps(os, &dc);
    std::string s = os.str();
    EXPECT_EQ(s.substr(s.size() - 22), "\nMAPMODE=unknown (42)\n");
}

TEST(PerfCounterMilliseconds, InitialisesTheRateWhenStartUpHasNot) {
    PerfCounterTicksPerMs = 0; // as before start-up
    uint64_t first = PerfCounterMilliseconds();
    EXPECT_EQ(PerfCounterTicksPerMs, 1000000);
    EXPECT_GE(PerfCounterMilliseconds(), first);
}

} // namespace
