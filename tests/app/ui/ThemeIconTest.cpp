// Toolbar icons from the icon theme: found through $XDG_DATA_DIRS, read as ImageMagick reads them,
// rendered at 48 x 48, and the drawn fallback for whatever is missing or unreadable.
#include "app/ui/ThemeIcon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/ToolbarImages.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace {

// A theme folder of the test's own: <root>/icons/Adwaita/48x48/legacy/.
class FakeTheme {
public:
    // legacy_ is built from folder_, so folder_ must stay declared first.
    FakeTheme() : legacy_(folder_.Path() + "/icons/Adwaita/48x48/legacy") {
        std::filesystem::create_directories(legacy_);
    }
    std::string Root() const { return folder_.Path(); }
    // Only forms the path; the test writes the file.
    std::string File(const std::string& name) const { return legacy_ + "/" + name + ".png"; }

private:
    TempFolder folder_;
    std::string legacy_;
};

// ImageMagick's reading of a file, premultiplied into our byte order.
std::vector<uint8_t> MagickPremultiplied(const std::string& file) {
    MagickPixels pixels;
    // The empty result fails the caller's size check.
    if (!MagickRgba(file, &pixels))
        return {};
    std::vector<uint8_t> out;
    for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
        int a = pixels.rgba[i + 3];
        // Adding 127 rounds to nearest: colour 150 at alpha 100 gives 15127 / 255 = 59, where
        // plain division would give 58.
        auto pre = [a](int c) { return uint8_t((c * a + 127) / 255); };
        out.insert(out.end(),
                   {pre(pixels.rgba[i + 2]), pre(pixels.rgba[i + 1]), pre(pixels.rgba[i]), uint8_t(a)});
    }
    return out;
}

// The largest difference between two bytes at the same place. Two empty vectors give 0, so callers
// must check the size first.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

// Needs the icon theme installed on the machine, as it leaves XDG_DATA_DIRS alone.
TEST(ThemeIcon, EveryToolbarNameIsInTheInstalledTheme) {
    for (int key = 0; key < ToolbarImageCount; ++key)
        EXPECT_NE(FindThemeIcon(ToolbarImageName(key), 48), "") << ToolbarImageName(key);
}

TEST(ThemeIcon, PixelsAreTheFilesAsImageMagickReadsThem) {
    for (const char* name : {"document-open", "zoom-in", "document-print"}) {
        std::string path = FindThemeIcon(name, 48);
        ASSERT_NE(path, "") << name;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(LoadThemeIcon(name, 48, &pixels)) << name;
        std::vector<uint8_t> want = MagickPremultiplied(path);
        // Also catches a failed ImageMagick read, which comes back empty.
        ASSERT_EQ(want.size(), 48u * 48u * 4u) << path;
        // One step of difference is allowed for rounding in the premultiplication.
        EXPECT_LE(LargestDifference(pixels, want), 1) << path;
    }
}

TEST(ThemeIcon, TheFirstDataFolderThatHasTheNameWins) {
    FakeTheme first, second;
    ASSERT_TRUE(Convert({"-size", "48x48", "xc:#0000ff", first.File("go-next")}));
    ASSERT_TRUE(Convert({"-size", "48x48", "xc:#00ff00", second.File("go-next")}));
    // The order in the colon-separated list decides which folder is searched first.
    ScopedEnv dirs("XDG_DATA_DIRS", first.Root() + ":" + second.Root());
    EXPECT_EQ(FindThemeIcon("go-next", 48), first.File("go-next"));
    // The first folder stays in the list but lacks the name now, so the search has to move on to
    // the second. A remembered path would fail here.
    std::filesystem::remove(first.File("go-next"));
    EXPECT_EQ(FindThemeIcon("go-next", 48), second.File("go-next"));
}

TEST(ThemeIcon, AnIconOfAnotherSizeIsRenderedAt48) {
    FakeTheme theme;
    // 24 x 24: the left half red, the right half transparent.
    ASSERT_TRUE(Convert({"-size", "24x24", "xc:none", "-fill", "#ff0000", "-draw", "rectangle 0,0 11,23",
                         "PNG32:" + theme.File("zoom-in")}));
    ScopedEnv dirs("XDG_DATA_DIRS", theme.Root());
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(LoadThemeIcon("zoom-in", 48, &pixels));
    ASSERT_EQ(pixels.size(), 48u * 48u * 4u);
    // Row 24, column 5, four bytes per pixel. Doubled in size, the red half covers columns 0..23,
    // so column 5 is well inside it and column 40 well outside, both away from the blended edge.
    const uint8_t* left = &pixels[(24 * 48 + 5) * 4];
    const uint8_t* right = &pixels[(24 * 48 + 40) * 4];
    // Bytes are in BGRA order: index 2 is red and index 3 alpha.
    EXPECT_EQ(left[2], 255);
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(right[3], 0);
}

TEST(ThemeIcon, UnreadableFilesAreSkipped) {
    FakeTheme theme;
    WriteWholeFile(theme.File("not-png"), std::string("GIF89a this is no PNG at all, padded out"));
    // The explicit length is needed because the data contains zero bytes, at which a plain C
    // string would end.
    WriteWholeFile(theme.File("truncated"),
                   std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x30", 24));
    // A header that claims 100000 x 100000 pixels: refused before anything is decoded.
    WriteWholeFile(theme.File("huge"),
                   std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0"
                               "\x08\x06\0\0\0garbage",
                               36));
    ScopedEnv dirs("XDG_DATA_DIRS", theme.Root());
    // Besides the three bad files: a name with no file, a name that climbs out of the folder and
    // back to the huge file, and an empty name.
    for (const char* name : {"not-png", "truncated", "huge", "missing", "../legacy/huge", ""}) {
        // Starts with three bytes so that a failed load which cleared or resized the vector would
        // be noticed.
        std::vector<uint8_t> pixels = {1, 2, 3};
        EXPECT_FALSE(LoadThemeIcon(name, 48, &pixels)) << name;
        EXPECT_EQ(pixels.size(), 3u) << name << ": untouched";
    }
    // The search itself passes over unreadable files, not just the loader, so a caller never gets
    // a path it cannot load.
    EXPECT_EQ(FindThemeIcon("huge", 48), "");
    EXPECT_EQ(FindThemeIcon("not-png", 48), "");
}

TEST(ThemeIcon, AMissingIconGetsTheFallback) {
    // Has the folders of a theme but no icon in them.
    FakeTheme empty;
    ScopedEnv dirs("XDG_DATA_DIRS", empty.Root());
    std::vector<uint8_t> fallback = FallbackIconPixels(48);
    ASSERT_EQ(fallback.size(), 48u * 48u * 4u);
    // A sample of keys: the fallback is one picture, whatever the icon that is missing.
    for (int key : {0, 9, 13})
        EXPECT_EQ(ToolbarImagePixels(key), fallback) << key;
    // A framed, filled square: opaque in the middle, transparent in the corner.
    EXPECT_EQ(fallback[(24 * 48 + 24) * 4 + 3], 255);
    // The alpha byte of the first pixel, the top left corner.
    EXPECT_EQ(fallback[3], 0);
    // Premultiplied: no colour above its alpha.
    for (size_t i = 0; i < fallback.size(); i += 4)
        ASSERT_LE(std::max({fallback[i], fallback[i + 1], fallback[i + 2]}), fallback[i + 3]) << i / 4;
}

TEST(ThemeIcon, TheInstalledIconIsUsedWhenPresent) {
    std::vector<uint8_t> theme;
    // Runs against the installed theme and fails if it lacks the icon of key 1.
    ASSERT_TRUE(LoadThemeIcon(ToolbarImageName(1), 48, &theme));
    EXPECT_EQ(ToolbarImagePixels(1), theme);
    // Without this, a loader that handed out the fallback drawing itself would pass the comparison
    // above.
    EXPECT_NE(theme, FallbackIconPixels(48));
}

} // namespace
