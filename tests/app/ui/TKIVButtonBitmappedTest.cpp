// A bitmapped button's four looks, painted on a memory bitmap and read back pixel by pixel.
#include "app/ui/TKIVButtonBitmapped.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/app/ui/UiTestSupport.h"

namespace {

// An 80 x 80 white memory bitmap, top-down BGRA.
class WhiteBitmap {
public:
    WhiteBitmap() {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSide, -kSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        std::memset(bits_, 255, size_t(kSide) * kSide * 4);
    }
    ~WhiteBitmap() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    // Red, green, blue of a pixel.
    COLORREF At(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(bits_) + (size_t(y) * kSide + size_t(x)) * 4;
        return RGB(p[2], p[1], p[0]);
    }

    static constexpr int kSide = 80;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    void* bits_ = nullptr;
};

struct LookCase {
    const char* name;
    int state;
    COLORREF image;  // the middle of the image
    COLORREF margin; // 4 pixels out from the image, left, top, right and bottom
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kHighlight = RGB(230, 200, 100);

// The image is opaque red 200. Normal: red at the button's alpha 180 over white; hot: lighter (240) on
// the highlight; pressed: darker (140) on it; disabled: grey (200 / 3 - 30 = 36) at 79 over white.
const LookCase kLooks[] = {
    {"Normal", TKIVButton::Normal, RGB(216, 75, 75), kWhite},
    {"Hot", TKIVButton::Hot, RGB(240, 0, 0), kHighlight},
    {"Pressed", TKIVButton::Pressed, RGB(140, 0, 0), kHighlight},
    {"Disabled", TKIVButton::Disabled, RGB(187, 187, 187), kWhite},
};

bool Near(COLORREF a, COLORREF b) {
    auto close = [](int x, int y) { return x - y <= 1 && y - x <= 1; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}

class ButtonLook : public testing::TestWithParam<LookCase> {};

TEST_P(ButtonLook, PaintsItsState) {
    const LookCase& c = GetParam();
    TKIVBitmapped image(1100, 48, 48, SolidPixels(48, 48, 0, 0, 200, 255));
    TKIVBitmapped::Initialize();
    TKIVButtonBitmapped button(7, &image, "tip", 180, nullptr);
    button.SetPosition(10, 12);
    button.SetState(c.state);
    WhiteBitmap target;
    // Painted with an offset, as a window paints its objects onto a part of its buffer.
    button.Paint(target.dc(), 2, 3);
    EXPECT_FALSE(button.IsDirty());
    int left = 12, top = 15, right = 12 + 48, bottom = 15 + 48; // the image, right and bottom exclusive
    EXPECT_PRED2(Near, target.At(left + 24, top + 24), c.image);
    EXPECT_PRED2(Near, target.At(left, top), c.image);
    EXPECT_PRED2(Near, target.At(right - 1, bottom - 1), c.image);
    for (POINT p : {POINT{left - 4, top - 4}, POINT{right + 3, top}, POINT{left, bottom + 3},
                    POINT{right + 3, bottom + 3}})
        EXPECT_EQ(target.At(p.x, p.y), c.margin) << "at " << p.x << "," << p.y;
    for (POINT p : {POINT{left - 5, top + 10}, POINT{right + 4, top + 10}, POINT{left + 10, top - 5},
                    POINT{left + 10, bottom + 4}})
        EXPECT_EQ(target.At(p.x, p.y), kWhite) << "at " << p.x << "," << p.y;
    TKIVBitmapped::FreeAll();
}

INSTANTIATE_TEST_SUITE_P(Looks, ButtonLook, testing::ValuesIn(kLooks),
                         [](const testing::TestParamInfo<LookCase>& info) { return info.param.name; });

TEST(ButtonBitmapped, SizeIsTheImagesAndNoImageIsNeverHit) {
    TKIVBitmapped image(1101, 30, 20, {});
    TKIVButtonBitmapped button(1, &image, "", 180, nullptr);
    EXPECT_EQ(button.GetWidth(), 30);
    EXPECT_EQ(button.GetHeight(), 20);
    TKIVButtonBitmapped none(2, nullptr, "", 180, nullptr);
    EXPECT_EQ(none.GetWidth(), 0);
    EXPECT_FALSE(none.Contains(0, 0));
    WhiteBitmap target;
    none.Paint(target.dc(), 0, 0);
    EXPECT_EQ(target.At(0, 0), kWhite);
}

} // namespace
