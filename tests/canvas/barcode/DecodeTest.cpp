// The coders' symbols read back by decoders nobody here wrote: every symbology painted at 0 and 90
// degrees into an image and decoded by zbarimg (linear codes) and dmtxread (Data Matrix).
#include "canvas/barcode/DrawBarCode.h"

#include "tests/canvas/barcode/BarcodeTestSupport.h"
#include "tests/canvas/barcode/TRasterBCCanvas.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CoderDecodes : public testing::TestWithParam<TDecodeCase> {};

TEST_P(CoderDecodes, AtRightAngles) {
    const TDecodeCase& c = GetParam();
    TempFolder folder;
    for (int rotation : {0, 900}) {
        std::unique_ptr<TBCBarBase> coder = MakeBarCoder(c.type);
        // Text hidden: this canvas paints bars only.
        BarCodeSettingsFromOptions(*coder, c.options | 0x04, 100, 2.5, 1500, -1, rotation, 0);
        ASSERT_TRUE(coder->Encode(c.text, (c.options & 0x01) != 0, BarCodeModeFromOptions(c.options)));
        int w = 0;
        int h = 0;
        coder->GetSize(&w, &h);
        constexpr double scale = 0.04; // 4 pixels per narrow module of 1 mm
        TRasterBCCanvas canvas(static_cast<int>(w * scale) + 80, static_cast<int>(h * scale) + 80, scale);
        coder->Draw(&canvas, 1000, 1000); // a quiet zone of 40 pixels
        std::string file = folder.Path() + "/symbol.pgm";
        ASSERT_TRUE(canvas.WritePgm(file));
        EXPECT_EQ(DecodeSymbol(c.type, file), c.decoded) << c.text << " at " << rotation;
    }
}

INSTANTIATE_TEST_SUITE_P(Symbologies, CoderDecodes, testing::ValuesIn(kDecodeCases));

} // namespace
