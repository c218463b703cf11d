/*
 * Pins the binary layout of the GDI structures and the behaviour of device contexts without a real
 * display. A screen context comes from GetDC(nullptr), answers capability and map mode queries,
 * and goes back through ReleaseDC. The failure tests pass a null context, a bad mode or a made-up
 * window and check the result, mostly along with the last error.
 */
#include "platform/WinGdi.h"

#include <cstddef>
#include <gtest/gtest.h>

#include "platform/DeviceContext.h"
#include "platform/WinError.h"
#include "platform/WinUser.h"

namespace {

// The font and printer code hashes and compares these structures byte-wise, and DEVMODE travels to and
// from printer drivers: every field must sit where Windows puts it.
TEST(WinGdi, StructuresHaveTheWindowsLayout) {
    // Five 4-byte fields end at 20, eight single bytes at 28, and the 32-byte face name at 60.
    EXPECT_EQ(sizeof(LOGFONTA), 60u);
    EXPECT_EQ(offsetof(LOGFONTA, lfWeight), 16u);
    EXPECT_EQ(offsetof(LOGFONTA, lfItalic), 20u);
    EXPECT_EQ(offsetof(LOGFONTA, lfPitchAndFamily), 27u);
    EXPECT_EQ(offsetof(LOGFONTA, lfFaceName), 28u);

    // Eleven 4-byte fields take 44 bytes and nine single ones end at 53; alignment to 4 rounds the
    // size up to 56.
    EXPECT_EQ(sizeof(TEXTMETRICA), 56u);
    EXPECT_EQ(offsetof(TEXTMETRICA, tmDigitizedAspectY), 40u);
    EXPECT_EQ(offsetof(TEXTMETRICA, tmFirstChar), 44u);
    EXPECT_EQ(offsetof(TEXTMETRICA, tmCharSet), 52u);

    // The last field in the table starts at 152 and takes 4 bytes, which gives 156, so nothing may
    // follow it.
    EXPECT_EQ(sizeof(DEVMODEA), 156u);
    struct Field {
        const char* name;
        size_t offset, expected;
    } fields[] = {
        {"dmSpecVersion", offsetof(DEVMODEA, dmSpecVersion), 32},
        {"dmFields", offsetof(DEVMODEA, dmFields), 40},
        {"dmOrientation", offsetof(DEVMODEA, dmOrientation), 44},
        {"dmPrintQuality", offsetof(DEVMODEA, dmPrintQuality), 58},
        {"dmColor", offsetof(DEVMODEA, dmColor), 60},
        {"dmCollate", offsetof(DEVMODEA, dmCollate), 68},
        {"dmFormName", offsetof(DEVMODEA, dmFormName), 70},
        {"dmLogPixels", offsetof(DEVMODEA, dmLogPixels), 102},
        {"dmBitsPerPel", offsetof(DEVMODEA, dmBitsPerPel), 104},
        {"dmNup", offsetof(DEVMODEA, dmNup), 116},
        {"dmDisplayFrequency", offsetof(DEVMODEA, dmDisplayFrequency), 120},
        {"dmICMMethod", offsetof(DEVMODEA, dmICMMethod), 124},
        {"dmPanningHeight", offsetof(DEVMODEA, dmPanningHeight), 152},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.offset, f.expected) << f.name;
}

TEST(WinGdi, ScreenIsAHeadless96DpiDisplay) {
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1920);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1080);
    // The physical size agrees with the resolution: 1920 px at 96 dpi are 508 mm, 1080 px 285.75 mm.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 508);
    // 285.75 is rounded to the nearest millimetre, not cut to 285.
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 286);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 0); // printer-only capabilities
    EXPECT_EQ(GetDeviceCaps(dc, 9999), 0);          // unknown index
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
}

TEST(WinGdi, SetMapModeKeepsTheModeOnBadValues) {
    HDC dc = GetDC(nullptr);
    // Returns the mode before the call, MM_TEXT on a fresh context; 0 means failure and is no
    // valid mode.
    EXPECT_EQ(SetMapMode(dc, MM_HIMETRIC), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // This value and the 0 above lie just outside the valid range, one at each end.
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC + 1), 0);
    EXPECT_EQ(GetMapMode(dc), MM_HIMETRIC);
    ReleaseDC(nullptr, dc);
}

// A null window stands for the screen in GetDC, but a null context is an error.
TEST(WinGdi, NullDeviceContextFailsWithInvalidHandle) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetMapMode(nullptr), 0);
    EXPECT_EQ(SetMapMode(nullptr, MM_TEXT), 0);
    EXPECT_FALSE(DeleteDC(nullptr));
}

TEST(WinGdi, GetDcOfAWindowFailsWhileThereAreNoWindows) {
    // Must not be null, which would ask for the screen instead.
    HWND someWindow = reinterpret_cast<HWND>(uintptr_t(0x1234));
    EXPECT_EQ(GetDC(someWindow), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

} // namespace
