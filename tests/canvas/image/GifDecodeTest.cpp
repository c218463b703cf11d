/*
 * Checks the GIF decoder in two ways: against ImageMagick's pixels for the same file, and against
 * exact colours, alphas and error texts for GIFs built by hand. A test fills a GifSpec, codes its
 * indexes with LzwLiterals and has MakeGif lay out the bytes, which go through a TempFolder of the
 * test's own to the decoder. Some tests change a spec and decode again, so fields not set anew
 * carry over. Success is established before pixels are read, because At indexes the buffer without
 * a check.
 */
#include "canvas/image/GifDecode.h"

#include <gtest/gtest.h>

#include "tests/canvas/image/ImageTestSupport.h"

namespace {

TEST(GifDecode, DecodesWhatImageMagickWritesToTheSamePixels) {
    TempFolder dir;
    ASSERT_TRUE(Convert({"-size", "37x23", "-seed", "3", "plasma:", "-depth", "8", dir.File("src.png")}));
    struct Case {
        const char* name;
        std::vector<std::string> options;
    } cases[] = {
        {"plain.gif", {}},
        {"interlaced.gif", {"-interlace", "GIF"}},
        {"two.gif", {"-colors", "2"}},
        {"transparent.gif", {"-fuzz", "20%", "-transparent", "white"}},
    };
    // The reference is the GIF itself, not src.png, so colours lost when convert reduces the
    // picture to a GIF palette do not count as differences.
    for (const Case& c : cases) {
        ASSERT_TRUE(ConvertFile(dir.File("src.png"), c.options, dir.File(c.name))) << c.name;
        EXPECT_TRUE(SameAsMagick(RunDecoder(GifDecode, dir.File(c.name)), dir.File(c.name))) << c.name;
    }
}

TEST(GifDecode, ATableThatStaysFullUntilADeferredClearIsValid) {
    TempFolder dir;
    GifSpec s;
    s.screenWidth = s.width = 100;
    s.screenHeight = s.height = 60; // 6000 literals: the table fills at 4096 and no clear follows
    s.global = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<uint8_t> indexes(6000);
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = uint8_t((i * 7 / 3) % 4);
    // With clearEvery 0 the only clear code is the first. Codes grow from 3 to 12 bits and stay at
    // 12 once the table is full, and the decoder has to follow without adding entries.
    s.data = LzwLiterals(2, indexes, 0);
    dir.Write("full.gif", MakeGif(s));
    RawResult r = RunDecoder(GifDecode, dir.File("full.gif"));
    EXPECT_TRUE(SameAsMagick(r, dir.File("full.gif")));
    ASSERT_TRUE(r.ok);
    // Red is 255 for indexes 0 (red) and 3 (white) only. Here 5999 * 7 / 3 = 13997 and 13997 % 4 =
    // 1, green, so the last pixel's red must be 0.
    EXPECT_EQ(r.At(99, 59)[0], indexes[5999] == 0 ? 255 : indexes[5999] == 3 ? 255 : 0);
}

TEST(GifDecode, AnImageSmallerThanTheScreenKeepsTheScreenSizeOverTransparentBlack) {
    TempFolder dir;
    GifSpec s;
    s.screenWidth = 4;
    s.screenHeight = 3;
    s.left = 1, s.top = 1, s.width = 2, s.height = 1;
    s.global = {0x000000, 0x123456};
    s.data = LzwLiterals(2, {1, 1}, 3);
    RawResult r = DecodeBytes(GifDecode, dir, "small.gif", MakeGif(s));
    ASSERT_TRUE(r.ok) << r.errors;
    ASSERT_EQ(r.width, 4u);
    ASSERT_EQ(r.height, 3u);
    // Pixels outside the 2 x 1 image must have alpha 0. Background index 0 is black in the table
    // too, so only the alpha tells the two apart.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = y == 1 && (x == 1 || x == 2);
            const std::vector<uint8_t> expected =
                inside ? std::vector<uint8_t>{0x12, 0x34, 0x56, 255} : std::vector<uint8_t>{0, 0, 0, 0};
            EXPECT_EQ(std::vector<uint8_t>(r.At(x, y), r.At(x, y) + 4), expected) << x << "," << y;
        }

    // An image passing the right edge moves left onto the picture.
    s.left = 3;
    // Left 3 plus width 2 reaches 5 on a screen 4 wide, so the image is expected at left 2,
    // covering columns 2 and 3 and leaving column 1 empty.
    r = DecodeBytes(GifDecode, dir, "edge.gif", MakeGif(s));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.At(2, 1)[3], 255);
    EXPECT_EQ(r.At(3, 1)[3], 255);
    EXPECT_EQ(r.At(1, 1)[3], 0);
}

TEST(GifDecode, AGraphicControlExtensionNamesTheTransparentIndex) {
    TempFolder dir;
    GifSpec s;
    s.tableBits = 2; // 8 colours
    s.global = {0, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777};
    s.screenWidth = s.width = 3;
    s.extensions = TransparentIndex(5);
    // A clear code comes after the second literal, so the last 5 is decoded with a freshly reset
    // table.
    s.data = LzwLiterals(3, {5, 4, 5}, 2);
    RawResult r = DecodeBytes(GifDecode, dir, "gce.gif", MakeGif(s));
    ASSERT_TRUE(r.ok) << r.errors;
    EXPECT_EQ(r.At(0, 0)[3], 0);
    EXPECT_EQ(r.At(1, 0)[3], 255);
    EXPECT_EQ(r.At(2, 0)[3], 0);

    // A data block too short to hold the index names none.
    s.extensions = {0x21, 0xF9, 2, 0x01, 0, 0};
    // The flag bit is still set, but the block holds two bytes and the index would be its fourth.
    // Pixel 0 still has index 5 and must now be opaque.
    r = DecodeBytes(GifDecode, dir, "gce2.gif", MakeGif(s));
    ASSERT_TRUE(r.ok) << r.errors;
    EXPECT_EQ(r.At(0, 0)[3], 255);
}

TEST(GifDecode, ColoursNoTableDefinesAreOpaqueBlack) {
    TempFolder dir;
    GifSpec s;
    s.global = {0xFFFFFF}; // 4 entries in the file; index 200 is in none
    // Minimum code size 8 makes every index up to 255 a valid literal, whatever the size of the
    // colour table.
    s.data = LzwLiterals(8, {200}, 0);
    RawResult r = DecodeBytes(GifDecode, dir, "unused.gif", MakeGif(s));
    ASSERT_TRUE(r.ok) << r.errors;
    EXPECT_EQ(r.rgba, (std::vector<uint8_t>{0, 0, 0, 255}));
}

TEST(GifDecode, InterlacedRowsComeInTheirFourPasses) {
    TempFolder dir;
    GifSpec s;
    s.tableBits = 3; // 16 colours: row r is coloured r
    for (uint32_t i = 0; i < 16; ++i)
        s.global.push_back(i * 0x101010);
    s.screenWidth = s.width = 1;
    s.screenHeight = s.height = 10;
    s.packed = 0x40;
    // Passes: rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
    s.data = LzwLiterals(4, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}, 4);
    RawResult r = DecodeBytes(GifDecode, dir, "inter.gif", MakeGif(s));
    ASSERT_TRUE(r.ok) << r.errors;
    // Colour r is r * 0x101010, so the red value names the row the data was meant for: row 9 must
    // read 0x90. A row put down in the wrong pass shows its own number.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(r.At(0, y)[0], y * 0x10) << y;
    EXPECT_TRUE(SameAsMagick(r, dir.File("inter.gif")));
}

TEST(GifDecode, FormatErrorsAndTheirTexts) {
    TempFolder dir;
    // The text contains the path, so every case is written to the same bad.gif and one expected
    // string serves them all.
    const std::string formatError = "GIF format error reading '" + dir.File("bad.gif") + "'";
    auto decode = [&](const std::vector<uint8_t>& bytes) {
        return DecodeBytes(GifDecode, dir, "bad.gif", bytes);
    };
    auto withData = [](std::vector<uint8_t> data) {
        GifSpec s;
        s.screenWidth = s.width = 4; // room for more codes than the first
        s.data = std::move(data);
        return MakeGif(s);
    };

    // A GIF87a file whose trailer follows the screen descriptor has no image.
    LeRecord trailerOnly;
    trailerOnly.text("GIF87a").u16(1).u16(1).u8(0).u8(0).u8(0).u8(0x3B);
    RawResult r = decode(trailerOnly.bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errors, formatError);

    // Each data vector is the minimum code size, a block length, the block and a zero terminator.
    // For sizes 0, 9 and 12 the block holds that size's own clear code, such as 1 << 9 = 0x200
    // stored as 00 02, which leaves the size itself as the thing to refuse.
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"minimum code size 0", {0, 1, 0x01, 0}},
        {"minimum code size 9", {9, 2, 0x00, 0x02, 0}},
        {"minimum code size 12", {12, 2, 0x00, 0x10, 0}},
        // 3-bit codes from the lowest bit: clear (4), literal 1, then 7 while the next free entry is 6.
        {"code beyond the next entry", {2, 2, 0xCC, 0x01, 0}},
        // Size 2: clear, then code 6 as a first code.
        {"first code not a colour", {2, 1, 0x34, 0}},
    };
    for (const Case& c : cases) {
        r = decode(withData(c.data));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.errors, formatError) << c.what;
    }

    // An otherwise valid file with an unknown signature fails without any text, unlike the format
    // errors above.
    std::vector<uint8_t> wrong = withData(LzwLiterals(2, {0}, 0));
    wrong[3] = '7';
    wrong[4] = 'b';
    r = decode(wrong);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errors, "");

    // Each side fits its 16-bit field, but the product is 3.6 billion pixels. The text must carry
    // the size, which tells this refusal from a plain format error.
    GifSpec huge;
    huge.screenWidth = huge.screenHeight = 60000;
    r = decode(MakeGif(huge));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errors, formatError + ": size 60000 x 60000");
}

TEST(GifDecode, SizeOnlyStopsAfterTheScreen) {
    TempFolder dir;
    LeRecord r;
    r.text("GIF89a").u16(640).u16(480); // nothing after the screen size
    dir.Write("size.gif", r.bytes);
    unsigned w = 0, h = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;
    std::ostringstream errors;
    EXPECT_TRUE(GifDecode(dir.File("size.gif").c_str(), nullptr, true, &w, &h, &channels, &pixels, errors));
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(h, 480u);
    EXPECT_EQ(channels, 4);
}

TEST(GifDecode, EveryTruncationFailsWithItsTextOrDecodesAsFarAsItGoes) {
    TempFolder dir;
    GifSpec s;
    s.screenWidth = s.width = 5;
    s.screenHeight = s.height = 4;
    s.global = {0xFF0000, 0x00FF00, 0x0000FF};
    s.extensions = TransparentIndex(2);
    s.data = LzwLiterals(2, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1}, 2);
    const std::vector<uint8_t> whole = MakeGif(s);
    const std::string formatError = "GIF format error reading '" + dir.File("cut.gif") + "'";
    for (size_t n = 0; n < whole.size(); ++n) {
        RawResult r =
            DecodeBytes(GifDecode, dir, "cut.gif", std::vector<uint8_t>(whole.begin(), whole.begin() + n));
        // A cut file that still decodes must give the full 5 x 4 x 4 = 80 bytes, however few
        // pixels its data reached.
        if (r.ok)
            EXPECT_EQ(r.rgba.size(), size_t(5 * 4 * 4)) << n;
        else
            EXPECT_TRUE(r.errors.empty() || r.errors == formatError) << n << ": " << r.errors;
    }
}

} // namespace
