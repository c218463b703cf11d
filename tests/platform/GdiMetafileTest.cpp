#include "platform/MetafileDeviceContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/GdiObject.h"
#include "platform/WinError.h"
#include "platform/WinUser.h"
#include "tests/support/MemoryCanvas.h"

namespace {

// A 600-dpi printer page of 210 x 297 mm, the resolution a preview records its pages at.
class PrinterPage : public DeviceContext {
public:
    int DeviceCaps(int index) const override {
        switch (index) {
        case TECHNOLOGY:
            return DT_RASPRINTER;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 600;
        case HORZRES:
            return 4960;
        case VERTRES:
            return 7016;
        default:
            return 0;
        }
    }
};

// A metafile context that deletes itself (unclosed) at scope end unless Close took it.
class Recording {
public:
    Recording(HDC reference, const RECT* frame)
        : dc_(CreateEnhMetaFileA(reference, nullptr, frame, "test")) {}
    ~Recording() {
        if (dc_)
            DeleteDC(dc_);
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    HDC dc() const { return dc_; }
    HENHMETAFILE Close() {
        HENHMETAFILE metafile = CloseEnhMetaFile(dc_);
        dc_ = nullptr;
        return metafile;
    }

private:
    HDC dc_;
};

void FillHimetric(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    RECT r{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// One inch square on the printer page, its top-left quarter black, drawn in MM_HIMETRIC as the preview's
// canvases draw.
HENHMETAFILE QuarterBlackInch(HDC reference) {
    const RECT frame{0, 0, 2540, 2540};
    Recording recording(reference, &frame);
    EXPECT_NE(recording.dc(), nullptr);
    SetMapMode(recording.dc(), MM_HIMETRIC);
    FillHimetric(recording.dc(), 0, 0, 1270, -1270, RGB(0, 0, 0));
    return recording.Close();
}

TEST(EnhMetafile, AnswersAsItsReferenceAndPlaysOntoAnyRectangle) {
    const size_t live = LiveGdiHandleCount();
    OwnedDC printer = OwnedDC::Register(std::make_shared<PrinterPage>());
    HENHMETAFILE metafile = nullptr;
    {
        const RECT frame{0, 0, 21000, 29700};
        Recording recording(printer, &frame);
        ASSERT_NE(recording.dc(), nullptr);
        // A canvas on it measures as on the printer.
        EXPECT_EQ(GetDeviceCaps(recording.dc(), LOGPIXELSX), 600);
        EXPECT_EQ(GetDeviceCaps(recording.dc(), TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(recording.dc(), HORZRES), 4960);
        EXPECT_EQ(GetObjectType(recording.dc()), OBJ_ENHMETADC);
        SetMapMode(recording.dc(), MM_HIMETRIC);
        POINT p{21000, -29700};
        LPtoDP(recording.dc(), &p, 1);
        EXPECT_EQ(p.x, 4961); // 210 mm at 600 dpi
        EXPECT_EQ(p.y, 7016);
        FillHimetric(recording.dc(), 0, 0, 10500, -14850, RGB(0, 0, 0));
        metafile = recording.Close();
    }
    ASSERT_NE(metafile, nullptr);
    EXPECT_EQ(GetObjectType(metafile), OBJ_ENHMETAFILE);

    // Played in MM_TEXT onto 105 x 150 pixels at (10, 20): the black quarter covers the top-left half of
    // each side, the rest of the rectangle and everything around it stays white.
    MemoryCanvas canvas(130, 180);
    const RECT rect{10, 20, 115, 170};
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &rect));
    EXPECT_EQ(canvas.Pixel(12, 22), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(60, 93), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(64, 97), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(12, 100), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(8, 22), RGB(255, 255, 255));
    // 2480 of 4961 printer pixels across (52.49 target pixels: the last column is grey), 3508 of 7016 down.
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 52 * 75);

    // Played again in MM_HIMETRIC onto a 96-dpi memory context, as the preview paints: the page's
    // hundredths of a millimetre become the target's pixels, upright.
    MemoryCanvas screen(800, 1130);
    SetMapMode(screen.dc(), MM_HIMETRIC);
    const RECT page{0, 0, 21000, -29700};
    EXPECT_TRUE(PlayEnhMetaFile(screen.dc(), metafile, &page));
    EXPECT_EQ(GetMapMode(screen.dc()), MM_HIMETRIC); // the target's state is its own
    EXPECT_EQ(screen.Pixel(390, 555), RGB(0, 0, 0));
    EXPECT_EQ(screen.Pixel(400, 570), RGB(255, 255, 255));
    EXPECT_EQ(screen.Pixel(390, 570), RGB(255, 255, 255));

    EXPECT_TRUE(DeleteEnhMetaFile(metafile));
    EXPECT_EQ(LiveGdiHandleCount(), live + 5); // the printer, the two canvases' contexts and bitmaps
}

TEST(EnhMetafile, KeepsTheReferenceCapabilitiesAfterTheReferenceIsGone) {
    HDC printer = RegisterDeviceContext(std::make_shared<PrinterPage>());
    const RECT frame{0, 0, 2540, 2540};
    Recording recording(printer, &frame);
    DeleteDC(printer);
    EXPECT_EQ(GetDeviceCaps(recording.dc(), LOGPIXELSY), 600);
    // Without a reference it answers as the screen.
    Recording onScreen(nullptr, &frame);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(onScreen.dc(), LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSX));
    EXPECT_EQ(GetDeviceCaps(onScreen.dc(), HORZRES), GetDeviceCaps(screen, HORZRES));
    ReleaseDC(nullptr, screen);
}

TEST(EnhMetafile, KeepsNothingOutsideItsFrame) {
    OwnedDC printer = OwnedDC::Register(std::make_shared<PrinterPage>());
    const RECT frame{0, 0, 2540, 2540};
    Recording recording(printer, &frame);
    SetMapMode(recording.dc(), MM_HIMETRIC);
    // Half of it lies to the left of and above the frame.
    FillHimetric(recording.dc(), -1270, 1270, 1270, -1270, RGB(200, 0, 0));
    HENHMETAFILE metafile = recording.Close();

    MemoryCanvas canvas(60, 60);
    const RECT rect{20, 20, 40, 40};
    PlayEnhMetaFile(canvas.dc(), metafile, &rect);
    EXPECT_EQ(canvas.Pixel(25, 25), RGB(200, 0, 0));
    EXPECT_EQ(canvas.Count(RGB(200, 0, 0)), 100);
    EXPECT_EQ(canvas.Pixel(15, 25), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(25, 15), RGB(255, 255, 255));
    DeleteEnhMetaFile(metafile);
}

// Draws "Hx" in DejaVu Sans of the given pixel height at (x, y), transparent.
void WriteHx(HDC dc, int height, int x, int y) {
    LOGFONTA lf{};
    lf.lfHeight = -height;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, y, "Hx", 2);
    SelectObject(dc, old);
    DeleteObject(font);
}

int BlackIn(const MemoryCanvas& canvas, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += canvas.Pixel(x, y) == RGB(0, 0, 0);
    return n;
}

TEST(EnhMetafile, ScalesAsVectorsNotAsPixels) {
    // A one-pixel line and a 12-pixel text recorded at 96 dpi, played four times larger: the line is four
    // pixels thick, and the text looks like the same text written at 48 pixels (blown-up pixels would
    // leave few fully black ones: the 12-pixel stems are grey at their edges).
    const RECT frame{0, 0, 2540, 1270};
    Recording recording(nullptr, &frame);
    MoveToEx(recording.dc(), 0, 10, nullptr);
    LineTo(recording.dc(), 90, 10);
    WriteHx(recording.dc(), 12, 2, 20);
    HENHMETAFILE metafile = recording.Close();

    MemoryCanvas big(384, 192);
    const RECT rect{0, 0, 384, 192};
    PlayEnhMetaFile(big.dc(), metafile, &rect);
    int thick = 0;
    for (int y = 30; y < 50; ++y)
        thick += big.Pixel(100, y) == RGB(0, 0, 0);
    EXPECT_EQ(thick, 4);
    MemoryCanvas direct(384, 192);
    WriteHx(direct.dc(), 48, 8, 80);
    const int played = BlackIn(big, 0, 60, 200, 192), written = BlackIn(direct, 0, 60, 200, 192);
    EXPECT_GT(written, 400);
    EXPECT_NEAR(played, written, written / 10);
    DeleteEnhMetaFile(metafile);
}

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

TEST(EnhMetafile, KeepsTheBitmapsAsTheyWereWhenDrawn) {
    // A 2 x 2 bitmap blitted and alpha-blended into the metafile, then overwritten by the program: the
    // metafile shows the first colours.
    BITMAPINFO info = TopDown32(2, 2);
    uint32_t* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    for (int i = 0; i < 4; ++i)
        bits[i] = 0xFF0000FF; // opaque blue
    OwnedDC source(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(source, bitmap);

    const RECT frame{0, 0, 2540, 2540};
    Recording recording(nullptr, &frame);
    StretchBlt(recording.dc(), 0, 0, 48, 96, source, 0, 0, 2, 2, SRCCOPY);
    AlphaBlend(recording.dc(), 48, 0, 48, 96, source, 0, 0, 2, 2, {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    HENHMETAFILE metafile = recording.Close();
    for (int i = 0; i < 4; ++i)
        bits[i] = 0xFFFF0000; // now opaque red
    // A blit reads the new bits, so the bitmap itself has changed.
    MemoryCanvas now(2, 2);
    BitBlt(now.dc(), 0, 0, 2, 2, source, 0, 0, SRCCOPY);
    EXPECT_EQ(now.Pixel(0, 0), RGB(255, 0, 0));

    MemoryCanvas canvas(96, 96);
    const RECT rect{0, 0, 96, 96};
    PlayEnhMetaFile(canvas.dc(), metafile, &rect);
    EXPECT_EQ(canvas.Pixel(20, 50), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(70, 50), RGB(0, 0, 255));
    SelectObject(source, old);
    DeleteObject(bitmap);
    DeleteEnhMetaFile(metafile);
}

TEST(EnhMetafile, PlaysIntoAnotherMetafile) {
    OwnedDC printer = OwnedDC::Register(std::make_shared<PrinterPage>());
    HENHMETAFILE inner = QuarterBlackInch(printer);
    const RECT frame{0, 0, 5080, 5080};
    Recording outer(nullptr, &frame);
    SetMapMode(outer.dc(), MM_HIMETRIC);
    const RECT place{2540, -2540, 5080, -5080}; // the bottom-right quarter of the outer picture
    EXPECT_TRUE(PlayEnhMetaFile(outer.dc(), inner, &place));
    HENHMETAFILE both = outer.Close();
    DeleteEnhMetaFile(inner); // the outer one keeps what it recorded

    // Two inches on 80 pixels: the inner black quarter is the square from 40 to 60.
    MemoryCanvas canvas(80, 80);
    const RECT rect{0, 0, 80, 80};
    PlayEnhMetaFile(canvas.dc(), both, &rect);
    EXPECT_EQ(canvas.Pixel(45, 45), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(70, 70), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(20, 20), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 400);
    DeleteEnhMetaFile(both);
}

bool SamePixels(const MemoryCanvas& a, int ax, int ay, const MemoryCanvas& b, int bx, int by, int width,
                int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.Pixel(ax + x, ay + y) != b.Pixel(bx + x, by + y))
                return false;
    return true;
}

TEST(EnhMetafile, PlayingAgainAtOneSizeCopiesThePixelsOfTheFirstPlaying) {
    // A page of text and a grey rule, played at 100 x 141 pixels three times: at two places on a top-down
    // canvas and on a bottom-up one. Every playing shows the same pixels.
    const RECT frame{0, 0, 21000, 29700};
    Recording recording(nullptr, &frame);
    SetMapMode(recording.dc(), MM_HIMETRIC);
    WriteHx(recording.dc(), 1000, 2000, -3000);
    FillHimetric(recording.dc(), 1000, -20000, 20000, -20300, RGB(90, 90, 90));
    HENHMETAFILE handle = recording.Close();
    auto metafile = LookUpGdi<GdiEnhMetafile>(handle);
    ASSERT_TRUE(metafile);
    EXPECT_FALSE(metafile->HoldsRaster());

    MemoryCanvas first(120, 160), again(120, 160), upsideUp(120, 160, 32, false);
    const RECT at{0, 0, 100, 141}, moved{17, 9, 117, 150};
    PlayEnhMetaFile(first.dc(), handle, &at);
    EXPECT_TRUE(metafile->HoldsRaster());
    PlayEnhMetaFile(again.dc(), handle, &moved);
    PlayEnhMetaFile(upsideUp.dc(), handle, &at);
    EXPECT_LT(first.Count(RGB(255, 255, 255)), 120 * 160 - 100); // the text and the rule show
    EXPECT_TRUE(SamePixels(first, 0, 0, again, 17, 9, 100, 141));
    EXPECT_TRUE(SamePixels(first, 0, 0, upsideUp, 0, 0, 100, 141));

    // Only the metafiles played last keep their pixels: as many as the budget holds at this size.
    std::vector<HENHMETAFILE> others;
    const int64_t fit = GdiEnhMetafile::MaxRasterBytes / (100 * 141 * 4);
    for (int64_t i = 0; i < fit; ++i) {
        Recording other(nullptr, &frame);
        others.push_back(other.Close());
        PlayEnhMetaFile(first.dc(), others.back(), &at);
    }
    EXPECT_FALSE(metafile->HoldsRaster());
    EXPECT_TRUE(LookUpGdi<GdiEnhMetafile>(others.back())->HoldsRaster());
    for (HENHMETAFILE other : others)
        DeleteEnhMetaFile(other);
    DeleteEnhMetaFile(handle);
}

TEST(EnhMetafile, RefusesWhatItCannotDo) {
    const size_t live = LiveGdiHandleCount();
    const RECT frame{0, 0, 2540, 2540};
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateEnhMetaFileA(nullptr, "page.emf", &frame, "on disk"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // An empty frame, as a document without a page size gives.
    const RECT empty{0, 0, 0, 29700};
    EXPECT_EQ(CreateEnhMetaFileA(nullptr, nullptr, &empty, "empty"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateEnhMetaFileA(reinterpret_cast<HDC>(uintptr_t(0x4321)), nullptr, &frame, "x"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // Only a metafile context closes into a metafile; the context is gone afterwards.
    MemoryCanvas memory(4, 4);
    EXPECT_EQ(CloseEnhMetaFile(memory.dc()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, "x");
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ASSERT_NE(metafile, nullptr);
    EXPECT_EQ(CloseEnhMetaFile(dc), nullptr);
    EXPECT_FALSE(DeleteDC(dc));

    EXPECT_FALSE(PlayEnhMetaFile(memory.dc(), metafile, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // DeleteObject is not how a metafile goes; DeleteEnhMetaFile is, once.
    EXPECT_FALSE(DeleteObject(metafile));
    const RECT rect{0, 0, 4, 4};
    EXPECT_TRUE(PlayEnhMetaFile(memory.dc(), metafile, &rect));
    EXPECT_TRUE(DeleteEnhMetaFile(metafile));
    EXPECT_FALSE(DeleteEnhMetaFile(metafile));
    EXPECT_FALSE(PlayEnhMetaFile(memory.dc(), metafile, &rect));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // A metafile context dropped with DeleteDC leaves nothing behind.
    HDC dropped = CreateEnhMetaFileA(nullptr, nullptr, &frame, "x");
    EXPECT_TRUE(DeleteDC(dropped));
    EXPECT_EQ(LiveGdiHandleCount(), live + 2); // the memory canvas's context and bitmap
}

} // namespace
