// OLE objects from PDF and SVG documents written at test time: status texts, extents, drawing on memory
// contexts (inside the rectangle, nothing outside), the cache's keys and retries, and the GDI device.
#include "canvas/ole/TOleObject.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "canvas/gdi/TWinCanvas.h"
#include "canvas/ole/TOleObjectCache.h"
#include "core/TKeyTable.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/OleDocuments.h"
#include "tests/support/ProcessStateListener.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr double PixelsPerHimetric = 96.0 / 2540.0; // a memory context's pixels per 0.01 mm

// A report folder holding every kind of document the tests open, entered for the test's scope.
class OleDocuments : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteRedPdf(folder.File("red.pdf"), 144, 72));  // 5080 x 2540, 192 x 96 pixels
        ASSERT_TRUE(WriteBlueSvg(folder.File("blue.svg"), 50, 25)); // 5000 x 2500
        ASSERT_TRUE(WriteBlueSvg(folder.File("Case.svg"), 10, 10)); // differs from case.svg in case only
        ASSERT_TRUE(WriteBlueSvg(folder.File("case.svg"), 20, 20));
        ASSERT_TRUE(WriteDamagedPdf(folder.File("damaged.pdf")));
        ASSERT_TRUE(WriteText(folder.File("letter.doc"), "Dear reader,\n"));
        ASSERT_TRUE(WriteText(folder.File("broken.svg"), "<svg xmlns='http://www.w3.org/2000/svg'"));
        // A drawing claiming a kilometre: taken as damage, not rendered at any size.
        ASSERT_TRUE(WriteBlueSvg(folder.File("huge.svg"), 1000000000, 10));
    }

    TempFolder folder;
    ScopedCurrentDir inFolder{folder.Path()};
};

TEST(OleStatusText, TableAndSignedDecimalOtherwise) {
    const struct {
        uint32_t status;
        const char* reason;
    } cases[] = {
        {0x80030002u, "File not found"},
        {0x80030070u, "The medium is full"},
        {0x8004000Au, "Not able to bind to source"},
        {0x80040064u, "Invalid FORMATETC structure"},
        {0x80040068u, "Invalid LINDEX"},
        {0x80040069u, "Invalid TYMED"},
        {0x8007000Eu, "Out of memory"},
        {0x80040154u, "unknown error; sc=-2147221164"},
        {0x00000001u, "unknown error; sc=1"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(OleStatusText(OleStatus(c.status)).c_str(), c.reason) << std::hex << c.status;
}

TEST_F(OleDocuments, LoadGivesTheExtentOrTheReason) {
    const struct {
        const char* file;
        bool loads;
        int width, height;  // hundredths of a millimetre when it loads
        const char* reason; // when it does not
    } cases[] = {
        {"red.pdf", true, 5080, 2540, ""},
        {"blue.svg", true, 5000, 2500, ""},
        {"RED.PDF", true, 5080, 2540, ""}, // the wrong case still finds the file
        {"missing.pdf", false, -1, -1, "File not found"},
        {"letter.doc", false, -1, -1, "unknown error; sc=-2147221164"},
        {"damaged.pdf", false, -1, -1, "unknown error; sc=-2147467259"},
        {"broken.svg", false, -1, -1, "unknown error; sc=-2147467259"},
        {"huge.svg", false, -1, -1, "unknown error; sc=-2147467259"},
    };
    for (const auto& c : cases) {
        TOleObject object;
        TStr reason;
        EXPECT_EQ(object.Load(c.file, reason), c.loads) << c.file;
        EXPECT_STREQ(reason.c_str(), c.reason) << c.file;
        EXPECT_STREQ(object.Name().c_str(), c.file);
        int w = 0, h = 0;
        object.GetExtent(w, h);
        EXPECT_EQ(w, c.width) << c.file;
        EXPECT_EQ(h, c.height) << c.file;
    }
}

// The object drawn at scale 1 fills its natural size from the rectangle's corner, clipped to the
// rectangle; the origin moves the whole drawing and a scale shrinks it, nothing leaving the rectangle.
TEST_F(OleDocuments, DrawFillsTheScaledExtentInsideTheRectangleOnly) {
    TOleObject object;
    TStr reason;
    ASSERT_TRUE(object.Load("red.pdf", reason));
    const RECT rect{10, 10, 110, 60};
    const struct {
        POINT origin;
        double scale;
        POINT red[2];   // pixels the drawing covers
        POINT white[4]; // pixels it must not touch
    } cases[] = {
        // 192 x 96 pixels, clipped to the 100 x 50 rectangle.
        {{0, 0}, 1.0, {{10, 10}, {109, 59}}, {{9, 9}, {110, 30}, {60, 60}, {5, 5}}},
        // 48 x 24 pixels from (30, 20): the far corner follows the origin, the size stays.
        {{20, 10}, 0.25, {{30, 20}, {77, 43}}, {{29, 30}, {78, 30}, {50, 44}, {12, 12}}},
        // 96 x 48 from the corner: the rest of the rectangle stays white.
        {{0, 0}, 0.5, {{10, 10}, {105, 57}}, {{106, 30}, {50, 58}, {111, 20}, {9, 30}}},
    };
    for (const auto& c : cases) {
        MemoryCanvas memory(200, 100);
        object.Draw(memory.dc(), PixelsPerHimetric, PixelsPerHimetric, rect, c.origin, c.scale, c.scale);
        for (const POINT& p : c.red)
            EXPECT_EQ(memory.Pixel(p.x, p.y), Red) << c.scale << " at " << p.x << "," << p.y;
        for (const POINT& p : c.white)
            EXPECT_EQ(memory.Pixel(p.x, p.y), White) << c.scale << " at " << p.x << "," << p.y;
        // The context's clip is back: a fill over the whole surface reaches every pixel again.
        RECT all{0, 0, 200, 100};
        HBRUSH brush = CreateSolidBrush(Blue);
        FillRect(memory.dc(), &all, brush);
        DeleteObject(brush);
        EXPECT_EQ(memory.Pixel(199, 99), Blue);
    }
}

TEST_F(OleDocuments, DrawAtDpiFillsTheExtentAtThatResolution) {
    TOleObject object;
    TStr reason;
    ASSERT_TRUE(object.Load("blue.svg", reason)); // 50 x 25 mm: 295 x 148 pixels at 150 dpi
    MemoryCanvas memory(320, 160);
    object.DrawAtDpi(memory.dc(), 150);
    EXPECT_EQ(memory.Pixel(0, 0), Blue);
    EXPECT_EQ(memory.Pixel(294, 147), Blue);
    EXPECT_EQ(memory.Pixel(296, 20), White);
    EXPECT_EQ(memory.Pixel(20, 149), White);
}

TEST_F(OleDocuments, CacheKeysByTheFileFoundAndRetriesFailures) {
    TOleObjectCache cache;
    EXPECT_EQ(cache.GetSize("red.pdf"), TVector(5080, 2540));
    EXPECT_EQ(cache.GetSize("Red.Pdf"), TVector(5080, 2540)); // the same file: no second object
    EXPECT_EQ(cache.Count(), 1);
    // Names differing only in case are two files here.
    EXPECT_EQ(cache.GetSize("Case.svg"), TVector(1000, 1000));
    EXPECT_EQ(cache.GetSize("case.svg"), TVector(2000, 2000));
    EXPECT_EQ(cache.Count(), 3);
    // A failure is not kept: once the file exists, the next request loads it.
    EXPECT_EQ(cache.GetSize("later.svg"), TVector(-1, -1));
    EXPECT_EQ(cache.Count(), 3);
    ASSERT_TRUE(WriteBlueSvg(folder.File("later.svg"), 30, 30));
    EXPECT_EQ(cache.GetSize("later.svg"), TVector(3000, 3000));
    EXPECT_EQ(cache.Count(), 4);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
}

// Counts the pixels of the area that are not white.
int Inked(const MemoryCanvas& memory, int left, int top, int right, int bottom) {
    int inked = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            inked += memory.Pixel(x, y) != White;
    return inked;
}

TEST_F(OleDocuments, GdiDevicePaintsDocumentsAndFailureTexts) {
    ScopedProcessState keep; // the OLE cache factory
    InstallOleObjectCache();
    MemoryCanvas memory(400, 300);
    TKeyTable keys;
    TWinCanvas canvas(&keys, nullptr, memory.dc(), false);
    canvas.EnableOutput();
    EXPECT_EQ(canvas.GetOLESize("red.pdf"), TVector(5080, 2540));
    EXPECT_EQ(canvas.GetOLESize("blue.svg"), TVector(5000, 2500));
    EXPECT_EQ(canvas.GetOLESize("missing.pdf"), TVector(-1, -1));
    // 0.01 mm rectangles: the PDF at (0, 0) - (50 mm, 20 mm), clipped; the SVG below it at half size.
    canvas.PaintOLE("red.pdf", TRect(0, 0, 5000, 2000), TVector(0, 0), 1.0, 1.0);
    canvas.PaintOLE("blue.svg", TRect(0, 3000, 5000, 6000), TVector(0, 0), 0.5, 0.5);
    EXPECT_EQ(memory.Pixel(1, 1), Red);
    EXPECT_EQ(memory.Pixel(186, 74), Red);   // 50 x 20 mm is 189 x 76 pixels
    EXPECT_EQ(memory.Pixel(192, 40), White); // the page goes on to 192, the rectangle stops at 189
    EXPECT_EQ(memory.Pixel(2, 115), Blue);
    EXPECT_EQ(memory.Pixel(90, 155), Blue); // 25 x 12.5 mm from (0, 113)
    EXPECT_EQ(memory.Pixel(97, 130), White);
    // Each failure writes its text at its rectangle's corner and nothing beyond the text's line.
    const struct {
        const char* file;
        int top; // pixels
    } failures[] = {{"missing.pdf", 230}, {"letter.doc", 250}, {"damaged.pdf", 270}};
    for (const auto& f : failures) {
        const int tenths = int(f.top * 2540 / 96);
        canvas.PaintOLE(f.file, TRect(0, tenths, 10000, tenths + 500), TVector(0, 0), 1.0, 1.0);
        EXPECT_GT(Inked(memory, 0, f.top, 400, f.top + 18), 20) << f.file;
    }
    EXPECT_EQ(Inked(memory, 0, 180, 400, 228), 0);
}

// The installed factory is process-wide state: a test that installs the OLE library's cache and leaves
// it is failed by the binary's check, and the check puts the earlier factory back.
TEST(OleFactoryState, LeftInstalledFailsTheTestAndIsPutBack) {
    ProcessStateListener listener(TestProcessState());
    listener.Start();
    const TWinOleCacheFactory before = WinOleCacheFactory();
    InstallOleObjectCache();
    EXPECT_NONFATAL_FAILURE(listener.Check(), "process-wide state left changed: OLE cache factory was");
    EXPECT_EQ(WinOleCacheFactory(), before);
}

} // namespace
