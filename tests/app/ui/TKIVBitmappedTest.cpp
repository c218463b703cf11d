// The built-in images: the four variants pixel by pixel, the constant alphas, the process-wide list,
// and the variants as DIB sections.
#include "app/ui/TKIVBitmapped.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/ui/ToolbarImages.h"
#include "platform/WinUser.h"
#include "tests/app/ui/UiTestSupport.h"

namespace {

// Checks the built-in images from the arithmetic on one pixel up to blending on a memory bitmap.
// Pixels are four bytes in the order blue, green, red, alpha, as in a 32-bit DIB section. An image
// enters a process-wide list when it is constructed and leaves it when destroyed. Initialize
// builds the variant bitmaps of the images on that list, so a test constructs its image first, and
// it calls FreeAll at the end to release the bitmaps.
struct Pixel {
    uint8_t b, g, r, a;
};

struct VariantCase {
    const char* name;
    Pixel in;
    // Grey is the mean of the three colours less 30: (30 + 60 + 90) / 3 - 30 = 30 for the first
    // case. Darker is 0.7 times and lighter 1.2 times each colour, with the fraction cut off.
    // Alpha is the same in every variant.
    Pixel grey, darker, lighter; // the normal variant is the pixel itself
};

const VariantCase kPixels[] = {
    {"Opaque", {30, 60, 90, 255}, {30, 30, 30, 255}, {21, 42, 63, 255}, {36, 72, 108, 255}},
    // Grey below 0 stays 0; darker truncates (1 x 0.7); lighter of 0 stays 0.
    {"Dark", {1, 2, 0, 255}, {0, 0, 0, 255}, {0, 1, 0, 255}, {1, 2, 0, 255}},
    // Lighter clamps at 255 for an opaque pixel...
    {"Bright", {250, 213, 100, 255}, {157, 157, 157, 255}, {175, 149, 70, 255}, {255, 255, 120, 255}},
    // ...and at the alpha of a translucent one: 200 x 1.2 = 240 would be above alpha 220, which a
    // premultiplied pixel cannot be.
    {"TranslucentClampsToAlpha",
     {200, 100, 210, 220},
     {140, 140, 140, 220},
     {140, 70, 147, 220},
     {220, 120, 220, 220}},
    {"Transparent", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
};

class VariantPixels : public testing::TestWithParam<VariantCase> {};

Pixel Apply(TKIVBitmapped::Variant variant, Pixel in) {
    uint8_t from[4] = {in.b, in.g, in.r, in.a}, to[4];
    // The last argument counts pixels, not bytes, so both buffers need four bytes for each.
    TKIVBitmapped::MakeVariant(variant, from, to, 1);
    return {to[0], to[1], to[2], to[3]};
}

void ExpectPixel(Pixel got, Pixel want, const char* what) {
    EXPECT_EQ(got.b, want.b) << what << " blue";
    EXPECT_EQ(got.g, want.g) << what << " green";
    EXPECT_EQ(got.r, want.r) << what << " red";
    EXPECT_EQ(got.a, want.a) << what << " alpha";
}

TEST_P(VariantPixels, EachVariant) {
    const VariantCase& c = GetParam();
    ExpectPixel(Apply(TKIVBitmapped::Normal, c.in), c.in, "normal");
    ExpectPixel(Apply(TKIVBitmapped::Grey, c.in), c.grey, "grey");
    ExpectPixel(Apply(TKIVBitmapped::Darker, c.in), c.darker, "darker");
    ExpectPixel(Apply(TKIVBitmapped::Lighter, c.in), c.lighter, "lighter");
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Pixels, VariantPixels, testing::ValuesIn(kPixels),
                         [](const testing::TestParamInfo<VariantCase>& info) { return info.param.name; });

// Normal takes the given alpha, held within 0 to 255, and grey is at 79 whatever is given. The
// darker and lighter cases fit adding 32 with a limit of 255: 180 gives 212, 0 gives 32, and 223
// just reaches 255.
TEST(BitmappedVariants, ConstantAlphaPerVariant) {
    struct {
        TKIVBitmapped::Variant variant;
        int alpha, constant;
    } const cases[] = {
        {TKIVBitmapped::Normal, 180, 180}, {TKIVBitmapped::Normal, 300, 255},
        {TKIVBitmapped::Normal, -5, 0},    {TKIVBitmapped::Grey, 180, 79},
        {TKIVBitmapped::Grey, 255, 79},    {TKIVBitmapped::Darker, 180, 212},
        {TKIVBitmapped::Darker, 255, 255}, {TKIVBitmapped::Lighter, 223, 255},
        {TKIVBitmapped::Lighter, 0, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TKIVBitmapped::ConstantAlpha(c.variant, c.alpha), c.constant)
            << "variant " << c.variant << " alpha " << c.alpha;
}

TEST(BitmappedList, LatestFirstAndFoundByKey) {
    // Other images may already be on the list, so the end of the test compares with this head and
    // not with null.
    TKIVBitmapped* before = TKIVBitmapped::First();
    {
        TKIVBitmapped a(1001, 2, 2, SolidPixels(2, 2, 1, 2, 3, 255));
        TKIVBitmapped b(1002, 2, 2, SolidPixels(2, 2, 1, 2, 3, 255));
        EXPECT_EQ(TKIVBitmapped::First(), &b);
        EXPECT_EQ(b.Next(), &a);
        EXPECT_EQ(TKIVBitmapped::Find(1001), &a);
        EXPECT_EQ(TKIVBitmapped::Find(1002), &b);
        EXPECT_EQ(TKIVBitmapped::Find(1003), nullptr);
    }
    EXPECT_EQ(TKIVBitmapped::First(), before) << "deleted images leave the list";
    EXPECT_EQ(TKIVBitmapped::Find(1001), nullptr);
}

TEST(BitmappedList, ShortPixelDataIsPaddedTransparent) {
    // One pixel is given where 2 x 2 need 16 bytes. Byte 3 is the alpha of the given pixel and
    // byte 7 that of the first one filled in.
    TKIVBitmapped image(1004, 2, 2, {10, 20, 30, 255});
    ASSERT_EQ(image.Pixels().size(), 16u);
    EXPECT_EQ(image.Pixels()[3], 255);
    EXPECT_EQ(image.Pixels()[7], 0);
}

// Initialize makes the 14 toolbar images and builds every variant of every image; FreeAll deletes them.
TEST(BitmappedList, InitializeBuildsTheVariantsOfEveryImage) {
    // Made before Initialize, so it is on the list Initialize walks.
    TKIVBitmapped image(1005, 3, 2, SolidPixels(3, 2, 200, 100, 210, 220));
    TKIVBitmapped::Initialize();
    EXPECT_TRUE(ToolbarImagesMade());
    for (int key = 0; key < ToolbarImageCount; ++key) {
        TKIVBitmapped* toolbar = TKIVBitmapped::Find(key);
        ASSERT_NE(toolbar, nullptr) << "key " << key;
        EXPECT_EQ(toolbar->Width(), 48);
        EXPECT_EQ(toolbar->Height(), 48);
        EXPECT_NE(toolbar->VariantBitmap(TKIVBitmapped::Lighter), nullptr) << "key " << key;
    }
    for (int v = 0; v < TKIVBitmapped::VariantCount; ++v) {
        auto variant = TKIVBitmapped::Variant(v);
        BITMAP info{};
        // The call returns 0 for a null handle, and the fatal check then stops the test before the
        // bits are read.
        ASSERT_EQ(GetObjectA(image.VariantBitmap(variant), sizeof info, &info), int(sizeof info)) << v;
        EXPECT_EQ(info.bmWidth, 3);
        EXPECT_EQ(info.bmHeight, 2);
        EXPECT_EQ(info.bmBitsPixel, 32);
        std::vector<uint8_t> want(image.Pixels().size());
        TKIVBitmapped::MakeVariant(variant, image.Pixels().data(), want.data(), 6);
        ASSERT_NE(info.bmBits, nullptr);
        // Rows of 3 pixels take 12 bytes, a multiple of four, so the section has no row padding
        // and its 24 bytes can be compared in one go.
        EXPECT_EQ(std::memcmp(info.bmBits, want.data(), want.size()), 0) << "variant " << v;
    }
    TKIVBitmapped::FreeAll();
    EXPECT_EQ(image.VariantBitmap(TKIVBitmapped::Normal), nullptr);
    // The toolbar image is still found by its key after FreeAll, and only its variant bitmap is
    // gone.
    EXPECT_EQ(TKIVBitmapped::Find(3)->VariantBitmap(TKIVBitmapped::Grey), nullptr);
}

// Drawn on a white memory bitmap: each variant with its constant alpha over the white.
TEST(BitmappedDraw, BlendsTheVariantWithItsConstantAlpha) {
    TKIVBitmapped image(1006, 4, 4, SolidPixels(4, 4, 0, 0, 200, 255)); // opaque red 200
    TKIVBitmapped::Initialize();
    struct {
        TKIVBitmapped::Variant variant;
        int alpha;
        int red, green; // of the blended pixel; blue is as green
    } const cases[] = {
        // white x (1 - 180/255) + source x 180/255
        {TKIVBitmapped::Normal, 180, 216, 75},
        {TKIVBitmapped::Normal, 255, 200, 0},
        // grey (200 / 3 - 30 = 36) at 79: 36 x 79/255 + 255 x 176/255
        {TKIVBitmapped::Grey, 255, 187, 187},
        {TKIVBitmapped::Darker, 255, 140, 0},
        {TKIVBitmapped::Lighter, 223, 240, 0},
    };
    for (const auto& c : cases) {
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        // The negative height makes the section top-down, so pixel (x, y) starts at byte (y * 8 +
        // x) * 4.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, target);
        std::memset(bits, 255, 8 * 8 * 4);
        image.Draw(dc, 2, 2, c.variant, c.alpha);
        // The 4 x 4 image drawn at (2, 2) covers 2 to 5 in both directions, so (3, 3) lies inside
        // it and (1, 1) just outside.
        const uint8_t* inside = static_cast<uint8_t*>(bits) + (3 * 8 + 3) * 4;
        const uint8_t* outside = static_cast<uint8_t*>(bits) + (1 * 8 + 1) * 4;
        // One step of tolerance leaves room for rounding in the blend: the normal case at 180
        // works out at 216.2 for red.
        EXPECT_NEAR(inside[2], c.red, 1) << "variant " << c.variant << " alpha " << c.alpha;
        EXPECT_NEAR(inside[1], c.green, 1) << "variant " << c.variant << " alpha " << c.alpha;
        EXPECT_NEAR(inside[0], c.green, 1) << "variant " << c.variant << " alpha " << c.alpha;
        EXPECT_EQ(outside[2], 255);
        EXPECT_EQ(outside[1], 255);
        // GDI does not delete a bitmap that is still selected into a context, so the old one goes
        // back first.
        SelectObject(dc, old);
        DeleteObject(target);
        DeleteDC(dc);
    }
    TKIVBitmapped::FreeAll();
}

TEST(BitmappedDraw, NothingBeforeInitialize) {
    TKIVBitmapped image(1007, 4, 4, SolidPixels(4, 4, 0, 0, 200, 255));
    HDC dc = CreateCompatibleDC(nullptr);
    image.Draw(dc, 0, 0, TKIVBitmapped::Normal, 255); // no variant yet: no call reaches the context
    // The value 7 is beyond the four variants and must be turned away as well. There is no result
    // to compare, so the test passes when both calls return.
    image.Draw(dc, 0, 0, TKIVBitmapped::Variant(7), 255);
    DeleteDC(dc);
}

} // namespace
