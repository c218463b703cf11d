/*
 * Checks the text DumpDC writes for a device context: row names, order and values, the fallback
 * for unknown codes, the null handle and the stream's locale. A fake device registered as a
 * context supplies chosen technology and mapping mode values, while GetDC(nullptr) supplies the
 * screen. The tests dump into a string stream and search the result. A row begins with a newline
 * and does not end with one, so a pattern that closes with a newline needs another row after it.
 */
#include "platform/DumpDC.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/DeviceContext.h"
#include "platform/WinUser.h"
#include "tests/support/GroupingLocale.h"
#include "tests/support/MemoryCanvas.h"

namespace {

// A device that answers every capability with its index, or with a chosen technology and mapping mode.
class FakeDevice : public DeviceContext {
public:
    // The mapping mode is state of the context and is not asked through DeviceCaps, so it is set
    // here; odd values such as 0 and 9 must reach the dump unchanged.
    FakeDevice(int technology, int mapMode) : technology_(technology) { SetMapModeValue(mapMode); }
    int DeviceCaps(int index) const override { return index == TECHNOLOGY ? technology_ : index; }

private:
    int technology_;
};

TEST(DumpDC, DeviceContextRowsInOrder) {
    OwnedDC dc = OwnedDC::Register(std::make_shared<FakeDevice>(DT_RASPRINTER, MM_HIMETRIC));
    std::ostringstream os;
    DumpDC(dc, os);
    std::string s = os.str();
    // With position 0, rfind can match just at the start, so this is a prefix test.
    EXPECT_EQ(s.rfind("\nMAPMODE..........: MM_HIMETRIC"
                      "\nDRIVERVERSION....: 0"
                      "\nTECHNOLOGY.......: DT_RASPRINTER\n",
                      0),
              0u)
        << s;
    EXPECT_NE(
        s.find(
            "\nVERTRES..........: 10\nLOGPIXELSX.......: 88\nLOGPIXELSY.......: 90\nBITSPIXEL........: 12"),
        std::string::npos);
    // The fake's values are the indices asked for, so swapped rows would show: the width is 118,
    // the height 117.
    EXPECT_NE(s.find("\nVREFRESH.........: 116\nDESKTOPHORZRES...: 118\nDESKTOPVERTRES...: 117\n"),
              std::string::npos);
    // Ends with the last row and no newline.
    size_t tail = s.size() - std::strlen("\nTEXTCAPS.........: 34");
    EXPECT_EQ(s.substr(tail), "\nTEXTCAPS.........: 34");
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 37); // the mapping mode and 36 capabilities
}

TEST(DumpDC, DeviceContextNamesAndUnknownValues) {
    struct Case {
        int technology, mapMode;
        const char* technologyText;
        const char* mapModeText;
    } cases[] = {
        {DT_PLOTTER, MM_TEXT, "DT_PLOTTER", "MM_TEXT"},
        {DT_DISPFILE, MM_ANISOTROPIC, "DT_DISPFILE", "MM_ANISOTROPIC"},
        {7, 0, "7", "UNKNOWN (0)"},
        {-1, 9, "-1", "UNKNOWN (9)"},
    };
    for (const Case& c : cases) {
        OwnedDC dc = OwnedDC::Register(std::make_shared<FakeDevice>(c.technology, c.mapMode));
        std::ostringstream os;
        DumpDC(dc, os);
        EXPECT_NE(os.str().find(std::string("MAPMODE..........: ") + c.mapModeText + "\n"),
                  std::string::npos);
        // The closing newline makes the match exact; without it 7 would also match a row saying
        // 72.
        EXPECT_NE(os.str().find(std::string("TECHNOLOGY.......: ") + c.technologyText + "\n"),
                  std::string::npos);
    }
}

TEST(DumpDC, NullDeviceContext) {
    std::ostringstream os;
    DumpDC(nullptr, os);
    EXPECT_EQ(os.str(), "NULL HDC");
}

// Trace streams may carry the user's locale; the dump still writes plain numbers and leaves the stream's
// locale as it was.
TEST(DumpDC, WritesTheCLocaleOnAnyStream) {
    HDC dc = GetDC(nullptr);
    std::ostringstream os;
    os.imbue(GroupingLocale());
    DumpDC(dc, os);
    // Written after the dump to show that the grouping locale is still in force.
    os << " " << 1920;
    ReleaseDC(nullptr, dc);
    std::string s = os.str();
    EXPECT_NE(s.find("HORZRES..........: 1920\n"), std::string::npos) << s;
    EXPECT_EQ(s.substr(s.size() - 6), " 1.920"); // the caller's own number, in its locale
}

TEST(DumpDC, ScreenDumpShows96Dpi) {
    HDC dc = GetDC(nullptr);
    std::ostringstream os;
    DumpDC(dc, os);
    ReleaseDC(nullptr, dc);
    EXPECT_NE(os.str().find("\nTECHNOLOGY.......: DT_RASDISPLAY\n"), std::string::npos);
    EXPECT_NE(os.str().find("\nLOGPIXELSX.......: 96\n"), std::string::npos);
}

} // namespace
