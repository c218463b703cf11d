// Drawing images onto a memory context, read back from the bitmap drawn on.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "canvas/image/DIBSection.h"
#include "canvas/image/TBitMap.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/TempFolder.h"

namespace {

// A white 24-bit bitmap selected into a memory context of its own.
class Target {
public:
    Target(int width, int height) {
        EXPECT_TRUE(bitmap_.Create(nullptr, width, height, 24, 0));
        std::memset(bitmap_.Bits(), 255, bitmap_.RowBytes() * size_t(height));
        dc_ = CreateCompatibleDC(nullptr);
        previous_ = SelectObject(dc_, bitmap_.Bitmap());
        EXPECT_NE(previous_, nullptr);
    }
    ~Target() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    // Red, green, blue of the pixel shown at (x, y), y from the top.
    std::vector<int> Rgb(int x, int y) const {
        const uint8_t* p = bitmap_.StoredRow(bitmap_.Height() - 1 - y) + size_t(x) * 3;
        return {p[2], p[1], p[0]};
    }

private:
    DIBSection bitmap_;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

std::vector<int> MagickRgb(const MagickPixels& m, int x, int y) {
    return {m.At(x, y)[0], m.At(x, y)[1], m.At(x, y)[2]};
}

TEST(TBitMapDraw, EachKindDrawsItsPixelsOneToOneAndStretched) {
    TempFolder dir;
    ASSERT_TRUE(Convert({"-size", "7x5", "-seed", "9", "plasma:", "-depth", "8", dir.File("src.png")}));
    const char* names[] = {"d.png", "d.tif", "d.bmp", "d.gif", "d.jpg"};
    for (const char* name : names) {
        // A BMP as the decoder reads it: uncompressed 24 bits (convert would pick 4 bits or RLE here).
        const std::string out = name[2] == 'b' ? "BMP3:" + dir.File(name) : dir.File(name);
        ASSERT_TRUE(Convert({dir.File("src.png"), "-type", "TrueColor", "-quality", "100", out}));
        MagickPixels m;
        ASSERT_TRUE(MagickRgba(dir.File(name), &m));
        std::unique_ptr<TBitMap> image(TBitMap::Create(dir.File(name).c_str(), nullptr, nullptr));
        ASSERT_TRUE(image->IsValid()) << name;
        const int tolerance = name[2] == 'j' ? 2 : 0;

        Target same(7, 5);
        EXPECT_EQ(image->Draw(same.Dc(), TRect(0, 0, 7, 5)), 0) << name;
        Target twice(14, 10);
        SetStretchBltMode(twice.Dc(), COLORONCOLOR);
        EXPECT_EQ(image->Draw(twice.Dc(), TRect(0, 0, 14, 10)), 0) << name;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                for (int c = 0; c < 3; ++c) {
                    EXPECT_NEAR(same.Rgb(x, y)[c], MagickRgb(m, x, y)[c], tolerance)
                        << name << " " << x << "," << y;
                    EXPECT_NEAR(twice.Rgb(2 * x + 1, 2 * y + 1)[c], MagickRgb(m, x, y)[c], tolerance) << name;
                }
    }
}

TEST(TBitMapDraw, ATiffIsDrawnFromItsOwnColumnsWithoutThePadding) {
    TempFolder dir;
    ASSERT_TRUE(Convert({"-size", "101x3", "xc:red", dir.File("w.tif")}));
    std::unique_ptr<TBitMap> image(TBitMap::Create(dir.File("w.tif").c_str(), nullptr, nullptr));
    Target target(202, 3);
    SetStretchBltMode(target.Dc(), COLORONCOLOR);
    ASSERT_EQ(image->Draw(target.Dc(), TRect(0, 0, 202, 3)), 0);
    EXPECT_EQ(target.Rgb(201, 1), (std::vector<int>{255, 0, 0})); // not a black padding column
}

TEST(TBitMapDraw, RawImagesBlitColourOnColourAndRestoreTheMode) {
    TempFolder dir;
    ASSERT_TRUE(Convert(
        {"-size", "2x1", "xc:blue", "-fill", "yellow", "-draw", "point 1,0", "BMP3:" + dir.File("r.bmp")}));
    std::unique_ptr<TBitMap> image(TBitMap::Create(dir.File("r.bmp").c_str(), nullptr, nullptr));
    Target target(8, 1);
    SetStretchBltMode(target.Dc(), HALFTONE);
    ASSERT_EQ(image->Draw(target.Dc(), TRect(0, 0, 8, 1)), 0);
    EXPECT_EQ(GetStretchBltMode(target.Dc()), HALFTONE);
    EXPECT_EQ(target.Rgb(3, 0), (std::vector<int>{0, 0, 255})); // nearest pixel, no blend at the seam
    EXPECT_EQ(target.Rgb(4, 0), (std::vector<int>{255, 255, 0}));
}

TEST(TBitMapDraw, PngTransparencyIsDrawnOverWhite) {
    TempFolder dir;
    ASSERT_TRUE(Convert({"-size", "1x1", "xc:#FF000000", "-define", "png:exclude-chunks=bKGD",
                         "PNG32:" + dir.File("t.png")}));
    std::unique_ptr<TBitMap> image(TBitMap::Create(dir.File("t.png").c_str(), nullptr, nullptr));
    Target target(1, 1);
    ASSERT_EQ(image->Draw(target.Dc(), TRect(0, 0, 1, 1)), 0);
    EXPECT_EQ(target.Rgb(0, 0), (std::vector<int>{255, 255, 255}));
}

TEST(TBitMapDraw, AnInvalidImageDrawsItsErrorBox) {
    TempFolder dir;
    std::unique_ptr<TBitMap> image(TBitMap::Create(dir.File("missing.tif").c_str(), nullptr, nullptr));
    Target target(200, 100);
    EXPECT_EQ(image->Draw(target.Dc(), TRect(2, 2, 198, 98)), -1);
    EXPECT_EQ(std::string(image->ErrorText().c_str()), "TIFF IMAGE ERROR");
    // The frame, with the default black pen, where the text's background does not reach.
    EXPECT_EQ(target.Rgb(197, 50), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(target.Rgb(100, 97), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(target.Rgb(0, 0), (std::vector<int>{255, 255, 255}));
    // The text: a 3 mm font at 96 dpi is 11 pixels high, so dark pixels in the first line and none below
    // the second.
    int dark = 0, below = 0;
    for (int y = 3; y < 90; ++y)
        for (int x = 3; x < 196; ++x)
            if (target.Rgb(x, y)[0] < 128)
                ++(y < 14 ? dark : y > 30 ? below : dark);
    EXPECT_GT(dark, 20);
    EXPECT_EQ(below, 0);
}

} // namespace
