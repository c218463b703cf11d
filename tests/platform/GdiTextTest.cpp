#include "platform/WinGdi.h"

#include <cmath>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/WinError.h"
#include "platform/WinUser.h"
#include "tests/support/FontFiles.h"
#include "tests/support/MemoryCanvas.h"

namespace {

LOGFONTA Request(const char* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// A font selected into a context for one scope.
class Selected {
public:
    Selected(HDC dc, const LOGFONTA& request) : dc_(dc), font_(CreateFontIndirectA(&request)) {
        old_ = SelectObject(dc, font_);
    }
    ~Selected() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

std::string Face(HDC dc) {
    int length = GetTextFaceA(dc, 0, nullptr);
    std::string name(size_t(length > 0 ? length : 1), '\0');
    EXPECT_EQ(GetTextFaceA(dc, length, name.data()), length);
    name.resize(name.size() - 1);
    return name;
}

// FreeType's own answer for the same face: the file fontconfig gives for the family, and the unscaled
// advance of a code point with its units per em.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    explicit FreeTypeFace(const char* family) {
        FT_Init_FreeType(&library);
        FT_New_Face(library, FontconfigFile(family).c_str(), 0, &face);
    }
    ~FreeTypeFace() {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    long Width(uint32_t codePoint, double em) const {
        FT_Fixed advance = 0;
        FT_Get_Advance(face, FT_Get_Char_Index(face, codePoint), FT_LOAD_NO_SCALE, &advance);
        return std::lround(advance * em / face->units_per_EM);
    }
};

TEST(GdiFonts, WindowsCoreFacesLandOnTheMetricCompatibleFaces) {
    OwnedDC dc(CreateCompatibleDC(nullptr));
    struct Case {
        const char* asked;
        const char* got;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"}, // any case
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Liberation Sans", "Liberation Sans"},
    };
    for (const Case& c : cases) {
        Selected font(dc, Request(c.asked, -12));
        EXPECT_EQ(Face(dc), c.got) << c.asked;
    }
    // The name is cut to the buffer and always terminated.
    Selected font(dc, Request("Arial", -12));
    char small[6];
    EXPECT_EQ(GetTextFaceA(dc, sizeof small, small), 6);
    EXPECT_STREQ(small, "Liber");
}

TEST(GdiFonts, WidthsAndExtentsAreFreeTypeAdvancesAtTheSize) {
    FreeTypeFace reference("Liberation Sans");
    ASSERT_NE(reference.face, nullptr);
    OwnedDC dc(CreateCompatibleDC(nullptr));
    for (LONG em : {12, 37, 1000}) {
        Selected font(dc, Request("Arial", -em));
        INT widths[224];
        ASSERT_TRUE(GetCharWidth32A(dc, 32, 255, widths));
        for (uint32_t c : {uint32_t('A'), uint32_t('i'), uint32_t('W'), uint32_t(' '), uint32_t(0xE9)})
            EXPECT_EQ(widths[c - 32], reference.Width(c, em)) << c << " at " << em;
        const char* text = "Wide and narrow: Illumination";
        long sum = 0;
        for (const char* p = text; *p; ++p)
            sum += reference.Width(uint8_t(*p), em);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size));
        EXPECT_EQ(size.cx, sum) << em;
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(dc, &tm));
        EXPECT_EQ(size.cy, tm.tmHeight);
        // A character height: the em is the size asked for, the cell is taller by the internal leading.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, em);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    }
}

TEST(GdiFonts, CodesFrom128To159AreWindows1252Characters) {
    FreeTypeFace reference("Liberation Sans");
    OwnedDC dc(CreateCompatibleDC(nullptr));
    Selected font(dc, Request("Arial", -1000));
    struct Case {
        uint8_t code;
        uint32_t unicode;
    } cases[] = {{0x80, 0x20AC}, {0x85, 0x2026}, {0x93, 0x201C},
                 {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}};
    for (const Case& c : cases) {
        INT width = 0;
        ASSERT_TRUE(GetCharWidth32A(dc, c.code, c.code, &width));
        EXPECT_EQ(width, reference.Width(c.unicode, 1000)) << int(c.code);
        EXPECT_GT(width, 0);
        char text[] = {char(c.code), 0};
        SIZE size{};
        GetTextExtentPoint32A(dc, text, 1, &size);
        EXPECT_EQ(size.cx, width);
    }
    // The euro sign's real width: 556 of Liberation Sans' 1000 units, like a digit.
    INT euro = 0, zero = 0;
    GetCharWidth32A(dc, 0x80, 0x80, &euro);
    GetCharWidth32A(dc, '0', '0', &zero);
    EXPECT_EQ(euro, zero);
    // TextOutW takes the code point itself.
    const WCHAR wide[] = {0x20AC};
    SIZE w{};
    GetTextExtentPoint32W(dc, wide, 1, &w);
    EXPECT_EQ(w.cx, euro);
}

TEST(GdiFonts, HeightsInHimetricAreLogicalUnits) {
    OwnedDC dc(CreateCompatibleDC(nullptr));
    SetMapMode(dc, MM_HIMETRIC);
    {
        Selected font(dc, Request("Arial", -1000)); // 1 cm character height
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(dc, &tm));
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 1000);
        EXPECT_GT(tm.tmHeight, 1100); // Liberation Sans' cell is 1.149 em
        EXPECT_LT(tm.tmHeight, 1200);
    }
    {
        Selected font(dc, Request("Arial", 1000)); // 1 cm cell height
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        EXPECT_NEAR(tm.tmHeight, 1000, 1);
    }
}

TEST(GdiFonts, StockFontsKeepTheirPixelSizeInEveryMappingMode) {
    // The stock fonts stand for Windows' raster fonts, which come in pixel sizes only: in MM_HIMETRIC the
    // system font is the same 16 pixels high (a page of hints drawn with it can be read), never 16
    // hundredths of a millimetre.
    MemoryCanvas canvas(200, 60);
    TEXTMETRICA pixels{}, himetric{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &pixels));
    EXPECT_EQ(pixels.tmHeight, 16);
    SetMapMode(canvas.dc(), MM_HIMETRIC);
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &himetric));
    EXPECT_NEAR(himetric.tmHeight, 16 * 2540 / 96, 30); // 423 hundredths of a millimetre at 96 dpi
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOutA(canvas.dc(), 0, 0, "Hm", 2);
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            dark += GetRValue(canvas.Pixel(x, y)) < 128;
    EXPECT_GT(dark, 30);
}

// A printer-like device of a given resolution: no surface, only its capabilities.
class DeviceAtDpi : public DeviceContext {
public:
    explicit DeviceAtDpi(int dpi) : dpi_(dpi) {}
    int DeviceCaps(int index) const override {
        return index == LOGPIXELSX || index == LOGPIXELSY ? dpi_
               : index == HORZRES || index == VERTRES     ? 5000
                                                          : 0;
    }

private:
    int dpi_;
};

// The font a context starts with is 16 pixels of a 96-dpi screen (a 12-point cell) on every device and
// in every mapping mode: 100 pixels at 600 dpi, 423 hundredths of a millimetre in MM_HIMETRIC, where 16
// device pixels were 1.9 points on a printer. The stock font itself still says 16, as GetObject does on
// Windows; a font made with CreateFont keeps counting logical units.
TEST(GdiFonts, TheDefaultFontHasOneSizeInPointsOnEveryDevice) {
    struct Case {
        const char* what;
        int dpi;
        int mapMode;
        LONG cell; // the default font's tmHeight
    } cases[] = {
        {"screen", 96, MM_TEXT, 16},
        {"printer at 600 dpi", 600, MM_TEXT, 100},
        {"printer at 300 dpi", 300, MM_TEXT, 50},
        {"screen in HIMETRIC", 96, MM_HIMETRIC, 423},
        {"printer in HIMETRIC", 600, MM_HIMETRIC, 423},
    };
    for (const Case& c : cases) {
        OwnedDC dc = OwnedDC::Register(std::make_shared<DeviceAtDpi>(c.dpi));
        SetMapMode(dc, c.mapMode);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(dc, &tm)) << c.what;
        EXPECT_NEAR(tm.tmHeight, c.cell, 1) << c.what;
        LOGFONTA stock{};
        ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof stock, &stock), int(sizeof stock));
        EXPECT_EQ(stock.lfHeight, 16);
        Selected made(dc, Request("Arial", 16));
        ASSERT_TRUE(GetTextMetricsA(dc, &tm)) << c.what;
        EXPECT_NEAR(tm.tmHeight, 16, 1) << c.what;
    }
}

TEST(GdiFonts, EnumerationReportsTheFamilyAndItsStyles) {
    OwnedDC dc(CreateCompatibleDC(nullptr));
    struct Seen {
        std::vector<LOGFONTA> fonts;
        std::vector<DWORD> types;
    } seen;
    LOGFONTA request{};
    request.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(request.lfFaceName, "Arial");
    auto collect = [](const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data) -> int {
        auto* s = reinterpret_cast<Seen*>(data);
        s->fonts.push_back(*font);
        s->types.push_back(type);
        return 1;
    };
    EXPECT_EQ(EnumFontFamiliesExA(dc, &request, collect, LPARAM(&seen), 0), 1);
    ASSERT_EQ(seen.fonts.size(), 4u); // regular, bold, italic, bold italic
    int bold = 0, italic = 0;
    for (const LOGFONTA& f : seen.fonts) {
        EXPECT_STREQ(f.lfFaceName, "Arial");
        EXPECT_GT(f.lfHeight, 0);
        bold += f.lfWeight == FW_BOLD;
        italic += f.lfItalic != 0;
    }
    EXPECT_EQ(bold, 2);
    EXPECT_EQ(italic, 2);
    EXPECT_EQ(seen.types[0], TRUETYPE_FONTTYPE);
    // The first answer can stop the enumeration.
    int calls = 0;
    auto stop = [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data) -> int {
        ++*reinterpret_cast<int*>(data);
        return 0;
    };
    EXPECT_EQ(EnumFontFamiliesExA(dc, &request, stop, LPARAM(&calls), 0), 0);
    EXPECT_EQ(calls, 1);
    // A face nobody installed is not reported.
    std::strcpy(request.lfFaceName, "No Such Face 42");
    calls = 0;
    EnumFontFamiliesExA(dc, &request, stop, LPARAM(&calls), 0);
    EXPECT_EQ(calls, 0);
}

// The bounding box of the pixels that are not white.
RECT Inked(const MemoryCanvas& canvas, int width, int height) {
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas.Pixel(x, y) != RGB(255, 255, 255)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

TEST(TextOut, DrawsInsideItsCellWithTheColoursAndAlignment) {
    MemoryCanvas canvas(200, 60);
    HDC dc = canvas.dc();
    Selected font(dc, Request("Arial", -20));
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    SIZE size{};
    GetTextExtentPoint32A(dc, "Hello", 5, &size);
    ASSERT_TRUE(TextOutA(dc, 10, 10, "Hello", 5));
    RECT ink = Inked(canvas, 200, 60);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + size.cx + 1);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + size.cy);
    EXPECT_GT(canvas.Count(RGB(255, 0, 0)), 20); // solid red in the strokes

    // Opaque: the whole cell takes the background colour.
    MemoryCanvas opaque(200, 60);
    Selected font2(opaque.dc(), Request("Arial", -20));
    SetBkColor(opaque.dc(), RGB(0, 0, 255));
    SetTextAlign(opaque.dc(), TA_RIGHT | TA_BOTTOM);
    TextOutA(opaque.dc(), 150, 50, "Hello", 5);
    RECT cell = Inked(opaque, 200, 60);
    EXPECT_EQ(cell.right, 150);
    EXPECT_EQ(cell.bottom, 50);
    EXPECT_EQ(cell.left, 150 - size.cx);
    EXPECT_EQ(cell.top, 50 - size.cy);
}

TEST(TextOut, EscapementRotatesCounterClockwise) {
    MemoryCanvas canvas(100, 200);
    LOGFONTA request = Request("Arial", -20);
    request.lfEscapement = 900; // straight up
    Selected font(canvas.dc(), request);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextAlign(canvas.dc(), TA_BASELINE);
    SIZE size{};
    GetTextExtentPoint32A(canvas.dc(), "Rotated", 7, &size);
    TextOutA(canvas.dc(), 50, 180, "Rotated", 7);
    RECT ink = Inked(canvas, 100, 200);
    // The text runs upwards from the reference point, its glyphs standing to the left of it.
    EXPECT_LE(ink.bottom, 181);
    EXPECT_NEAR(ink.top, 180 - size.cx, 3);
    EXPECT_LE(ink.right, 51);
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
}

TEST(DrawText, BreaksWordsWithinTheWidthAndMeasures) {
    OwnedDC dc(CreateCompatibleDC(nullptr));
    Selected font(dc, Request("Arial", -10));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE word{}, two{}, blank{};
    GetTextExtentPoint32A(dc, "alpha", 5, &word);
    GetTextExtentPoint32A(dc, "alpha beta", 10, &two);
    GetTextExtentPoint32A(dc, "alpha ", 6, &blank);
    struct Case {
        const char* text;
        UINT format;
        LONG width;
        int lines;
        LONG right; // the measured right edge, from the left edge 0
    } cases[] = {
        // Three words, room for two: two lines, the widest one measured.
        {"alpha beta gamma", DT_WORDBREAK, two.cx + 2, 2, two.cx},
        // Without word breaking one line, whatever the width.
        {"alpha beta gamma", 0, two.cx + 2, 1, -1},
        // A word wider than the line stays whole on its own line.
        {"alpha beta", DT_WORDBREAK, word.cx / 2, 2, word.cx},
        // The blank at a break is dropped; a blank the text ends with is kept.
        {"alpha beta", DT_WORDBREAK, word.cx + 2, 2, word.cx},
        {"alpha ", DT_WORDBREAK, 1000, 1, blank.cx},
        // Line ends always break, and a final one adds no line.
        {"alpha\nbeta\r\n", 0, 1000, 2, word.cx},
        // Prefixes: "&&" shows one ampersand, unless DT_NOPREFIX keeps both.
        {"a&&b", DT_SINGLELINE, 1000, 1, -2},
    };
    for (const Case& c : cases) {
        RECT r{0, 0, c.width, 0};
        int height = DrawTextA(dc, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * tm.tmHeight) << c.text;
        EXPECT_EQ(r.bottom, c.lines * tm.tmHeight) << c.text;
        if (c.right >= 0) {
            EXPECT_EQ(r.right, c.right) << c.text;
        }
    }
    SIZE amp{}, amps{};
    GetTextExtentPoint32A(dc, "a&b", 3, &amp);
    GetTextExtentPoint32A(dc, "a&&b", 4, &amps);
    RECT r{0, 0, 1000, 0};
    DrawTextA(dc, "a&&b", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.right, amp.cx);
    r = {0, 0, 1000, 0};
    DrawTextA(dc, "a&&b", -1, &r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(r.right, amps.cx);

    // In MM_HIMETRIC the measured bottom lies below the top, i.e. at a smaller y.
    SetMapMode(dc, MM_HIMETRIC);
    Selected himetric(dc, Request("Arial", -500));
    GetTextMetricsA(dc, &tm);
    RECT page{1000, -1000, 3000, -5000};
    int height =
        DrawTextA(dc, "one two three four five six", -1, &page, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_GT(height, tm.tmHeight);
    EXPECT_EQ(page.bottom, -1000 - height);
    EXPECT_LE(page.right, 3000);
}

TEST(DrawText, AlignsAndClipsWhereAsked) {
    MemoryCanvas canvas(200, 40);
    HDC dc = canvas.dc();
    Selected font(dc, Request("Arial", -16));
    SetBkMode(dc, TRANSPARENT);
    SIZE size{};
    GetTextExtentPoint32A(dc, "Right", 5, &size);
    RECT r{0, 0, 200, 40};
    DrawTextA(dc, "Right", -1, &r, DT_RIGHT | DT_NOPREFIX);
    RECT ink = Inked(canvas, 200, 40);
    EXPECT_LE(ink.right, 200);
    EXPECT_GE(ink.left, 200 - size.cx);
    EXPECT_GT(ink.left, 150);

    // Without DT_NOCLIP nothing is drawn outside the rectangle.
    MemoryCanvas clipped(200, 40);
    Selected font2(clipped.dc(), Request("Arial", -16));
    RECT narrow{0, 0, 20, 40};
    DrawTextA(clipped.dc(), "Clipped text", -1, &narrow, DT_NOPREFIX);
    EXPECT_LE(Inked(clipped, 200, 40).right, 20);
    DrawTextA(clipped.dc(), "Clipped text", -1, &narrow, DT_NOPREFIX | DT_NOCLIP);
    EXPECT_GT(Inked(clipped, 200, 40).right, 20);
}

TEST(GdiFonts, MeasuringWithoutAFontFailsCleanly) {
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "x", 1, &size));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
    HDC screen = GetDC(nullptr);
    // The screen's stock font measures too, without a display.
    EXPECT_TRUE(GetTextExtentPoint32A(screen, "x", 1, &size));
    EXPECT_GT(size.cx, 0);
    ReleaseDC(nullptr, screen);
}

} // namespace
