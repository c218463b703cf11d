// The printer information without a printer: page sizes, the DEVMODE comparison, the layout requests it
// makes of its target, native-PDF mode and the DEVMODE dump.
#include "app/print/TKIVPrinterInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "app/pdf/TPDFOrvexCanvas.h"
#include "canvas/TCanvasActive.h"
#include "core/TKeyTable.h"

namespace {

// Counts the layout requests; Relayout answers a fixed page count.
class CountingTarget : public TKIVPrinterInfoCallback {
public:
    CountingTarget(int* disposes, int* relayouts, bool disposeOk)
        : disposes_(disposes), relayouts_(relayouts), disposeOk_(disposeOk) {}
    int Relayout() override {
        ++*relayouts_;
        return 7;
    }
    bool Dispose() override {
        ++*disposes_;
        return disposeOk_;
    }

private:
    int* disposes_;
    int* relayouts_;
    bool disposeOk_;
};

TEST(TKIVPrinterInfo, SetPaperSizeKeepsWholeMillimetresAndAsksForLayouts) {
    TKIVPrinterInfo info;
    EXPECT_EQ(info.SetPaperSize(21099, 29799, 3), 3); // no target: the count comes back
    EXPECT_EQ(info.PageWidth(), 21000);
    EXPECT_EQ(info.PageHeight(), 29700);

    int disposes = 0, relayouts = 0;
    info.SetNotificationTarget(new CountingTarget(&disposes, &relayouts, true));
    EXPECT_EQ(info.SetPaperSize(21000, 29700, 5), 5); // same size, same (no) DEVMODE: Dispose only
    EXPECT_EQ(disposes, 1);
    EXPECT_EQ(relayouts, 0);
    EXPECT_EQ(info.SetPaperSize(21000, 29700, 0), 7); // page count 0: a forced relayout as well
    EXPECT_EQ(relayouts, 1);
    EXPECT_EQ(info.SetPaperSize(14800, 21000, 5), 7); // a new size: relayout
    EXPECT_EQ(disposes, 3);
    EXPECT_EQ(relayouts, 2);

    int failedDisposes = 0, failedRelayouts = 0;
    info.SetNotificationTarget(new CountingTarget(&failedDisposes, &failedRelayouts, false));
    EXPECT_EQ(info.SetPaperSize(21000, 29700, 5), -1); // a failed layout is -1, with no relayout
    EXPECT_EQ(failedRelayouts, 0);
}

TEST(TKIVPrinterInfo, DevmodeDumpWithoutAPrinterIsOneLine) {
    TKIVPrinterInfo info;
    std::ostringstream os;
    info.Devmode().Dump(os);
    EXPECT_EQ(os.str(), "DEVMODE: NULL");
    EXPECT_EQ(info.Devmode().Devmode(), nullptr);
}

TEST(TKIVPrinterInfo, NativePdfModeMeasuresOnPdfAndTheDisplay) {
    TKIVPrinterInfo info;
    info.UseNativePDF(TPDFPrinterSetup());
    EXPECT_TRUE(info.IsNativePDF());
    ASSERT_NE(info.MeasuringPrinter(), nullptr);
    TKeyTable keys;
    std::unique_ptr<TCanvasActive> canvas(info.CreateCanvas(&keys, nullptr, true));
    EXPECT_NE(dynamic_cast<TPDFOrvexCanvas*>(canvas.get()), nullptr);
    canvas.reset();
    HDC dc = info.GetPrinterDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetMapMode(dc), MM_HIMETRIC);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_TRUE(DeleteDC(dc));

    info.ResetNativePDFPrinter();
    EXPECT_FALSE(info.IsNativePDF());
    EXPECT_EQ(info.MeasuringPrinter(), nullptr);
}

} // namespace
