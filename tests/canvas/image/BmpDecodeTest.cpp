/*
 * Checks BmpDecode against three references: RGBA bytes worked out by hand, ImageMagick's reading
 * of the same file, and exact error texts. Most inputs are built in memory from a BmpSpec by
 * MakeBmp and decoded through DecodeBytes, which leaves the file in the test's folder under the
 * given name, where SameAsMagick can read it again. A BmpSpec left as it is describes a 1 x 1
 * image of 24 bits, so the tests set just the fields they are about.
 */
#include "canvas/image/BmpDecode.h"

#include <gtest/gtest.h>

#include "core/TAttachmentList.h"
#include "tests/canvas/image/ImageTestSupport.h"

namespace {

// Files ImageMagick writes, decoded by both.
TEST(BmpDecode, DecodesWhatImageMagickWritesToTheSamePixels) {
    TempFolder dir;
    // 13 x 7: odd row sizes at every depth; plasma gives far more than 16 colours, so the palette file
    // has 8 bits per pixel.
    ASSERT_TRUE(Convert({"-size", "13x7", "-seed", "7", "plasma:", "-depth", "8", dir.File("src.png")}));
    struct Case {
        const char* name;
        std::vector<std::string> options; // how convert writes the BMP
    } cases[] = {
        {"rgb24.bmp", {"-type", "TrueColor"}},
        {"palette8.bmp", {"-colors", "200", "-type", "Palette", "-compress", "None"}},
        {"bilevel1.bmp", {"-monochrome"}},
        {"grey8.bmp", {"-colorspace", "Gray", "-type", "Grayscale", "-compress", "None"}},
    };
    for (const Case& c : cases) {
        // The BMP3: prefix fixes the header version to the Windows 3 one, whatever the options and
        // the file name would otherwise lead convert to choose.
        ASSERT_TRUE(ConvertFile(dir.File("src.png"), c.options, "BMP3:" + dir.File(c.name))) << c.name;
        EXPECT_TRUE(SameAsMagick(RunDecoder(BmpDecode, dir.File(c.name)), dir.File(c.name))) << c.name;
    }
}

TEST(BmpDecode, RowsArePaddedToFourBytesAndComeOutTopRowFirst) {
    TempFolder dir;
    BmpSpec s;
    s.width = 3; // 9 bytes of pixels + 3 of padding per row
    s.height = 2;
    // The 0xEE padding differs from every pixel value, so a decoder that took it for pixels would
    // show it in the result or shift the row above.
    s.rows = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0xEE, 0xEE, 0xEE,  // bottom row
              10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE}; // top row
    RawResult r = DecodeBytes(BmpDecode, dir, "w3.bmp", MakeBmp(s));
    ASSERT_TRUE(r.ok) << r.errors;
    EXPECT_EQ(r.channels, 4);
    // The file stores blue, green, red. The top-left pixel is the first of the second stored row,
    // bytes 10, 11, 12, and comes out as 12, 11, 10 with an opaque alpha. The last pixel of the
    // bottom row, bytes 7, 8, 9, becomes 9, 8, 7.
    EXPECT_EQ(std::vector<uint8_t>(r.At(0, 0), r.At(0, 0) + 4), (std::vector<uint8_t>{12, 11, 10, 255}));
    EXPECT_EQ(std::vector<uint8_t>(r.At(2, 1), r.At(2, 1) + 4), (std::vector<uint8_t>{9, 8, 7, 255}));
    EXPECT_TRUE(SameAsMagick(r, dir.File("w3.bmp")));
}

TEST(BmpDecode, NegativeHeightStoresRowsTopDown) {
    TempFolder dir;
    BmpSpec s;
    s.width = 1;
    s.height = -2;
    s.rows = {0, 0, 255, 0, /* top: red */ 255, 0, 0, 0 /* bottom: blue */};
    RawResult r = DecodeBytes(BmpDecode, dir, "topdown.bmp", MakeBmp(s));
    ASSERT_TRUE(r.ok) << r.errors;
    // The height is reported without its sign, and the check must stop the test here, since the
    // lines below read row 1.
    ASSERT_EQ(r.height, 2u);
    EXPECT_EQ(r.At(0, 0)[0], 255); // red on top
    // Index 2 is the blue component: the second stored row is the bottom one.
    EXPECT_EQ(r.At(0, 1)[2], 255);
    EXPECT_TRUE(SameAsMagick(r, dir.File("topdown.bmp")));
}

TEST(BmpDecode, OneBitPixelsUseTheirPaletteMostSignificantBitFirst) {
    TempFolder dir;
    BmpSpec s;
    s.width = 10; // 2 bytes of bits + 2 of padding
    s.height = 1;
    s.bits = 1;
    s.palette = {0xFFFFFF, 0x000000}; // index 0 white, 1 black
    // Pixel 9 lies in byte 9 / 8 = 1 at bit 9 % 8 = 1 counted from the top, which is 0x40.
    s.rows = {0x80, 0x40, 0, 0};      // pixel 0 and pixel 9 set
    RawResult r = DecodeBytes(BmpDecode, dir, "bits.bmp", MakeBmp(s));
    ASSERT_TRUE(r.ok) << r.errors;
    EXPECT_EQ(r.At(0, 0)[0], 0);   // set: palette entry 1, black
    EXPECT_EQ(r.At(1, 0)[0], 255); // clear: entry 0, white
    EXPECT_EQ(r.At(9, 0)[0], 0);
    EXPECT_TRUE(SameAsMagick(r, dir.File("bits.bmp")));
}

TEST(BmpDecode, SixteenAndThirtyTwoBitPixels) {
    TempFolder dir;
    BmpSpec s16;
    s16.bits = 16;
    s16.rows = {0xFF, 0x7F, 0, 0}; // 0x7FFF in 5-5-5
    RawResult r16 = DecodeBytes(BmpDecode, dir, "p16.bmp", MakeBmp(s16));
    ASSERT_TRUE(r16.ok) << r16.errors;
    // Each 5-bit component is shifted up by three bits: 31 * 8 = 248, so full white does not reach
    // 255.
    EXPECT_EQ(r16.rgba, (std::vector<uint8_t>{248, 248, 248, 255}));

    BmpSpec s24, s32;
    s24.width = s32.width = 2;
    // Two pixels of three bytes need two bytes of padding, while the 32-bit row of the same pixels
    // fills its eight bytes exactly.
    s24.rows = {10, 20, 30, 40, 50, 60, 0, 0};
    s32.bits = 32;
    s32.rows = {10, 20, 30, 0x11, 40, 50, 60, 0x22}; // the fourth byte is ignored
    RawResult r24 = DecodeBytes(BmpDecode, dir, "p24.bmp", MakeBmp(s24));
    RawResult r32 = DecodeBytes(BmpDecode, dir, "p32.bmp", MakeBmp(s32));
    ASSERT_TRUE(r24.ok && r32.ok);
    EXPECT_EQ(r24.rgba, r32.rgba);
    EXPECT_EQ(r24.rgba, (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 255}));
}

TEST(BmpDecode, EightBitsReadAtMost256PaletteEntries) {
    TempFolder dir;
    BmpSpec s;
    s.bits = 8;
    // The header claims 300 entries but the file holds 256. Reading all 300 would take 44 * 4 =
    // 176 bytes too many and run over the pixels.
    s.coloursUsed = 300;
    s.palette.assign(256, 0x102030);
    s.palette[255] = 0xABCDEF;
    // Index 255 picks the last entry, the only one with a different colour, so a palette read too
    // short or at the wrong offset shows up as well.
    s.rows = {255, 0, 0, 0}; // after the 256 entries the pixels start
    RawResult r = DecodeBytes(BmpDecode, dir, "c300.bmp", MakeBmp(s));
    ASSERT_TRUE(r.ok) << r.errors;
    EXPECT_EQ(r.rgba, (std::vector<uint8_t>{0xAB, 0xCD, 0xEF, 255}));
}

TEST(BmpDecode, RefusesWhatItCannotDecodeWithItsText) {
    TempFolder dir;
    struct Case {
        const char* what;
        BmpSpec spec;
        size_t keep; // bytes of the file kept (0: all)
        std::string text;
    };
    // Builds a decodable one-pixel image first and then applies the change, so each case fails for
    // the one thing it alters.
    auto with = [](auto change) {
        BmpSpec s;
        s.rows = {1, 2, 3, 0};
        change(s);
        return s;
    };
    // The two size cases guard the arithmetic: 70000 * 70000 is 4.9 billion, more than 32 bits
    // hold, and INT32_MIN has no positive counterpart in int32_t, so its height must be widened
    // before the sign is dropped to be printed as 2147483648.
    const Case cases[] = {
        {"RLE8", with([](BmpSpec& s) { s.bits = 8, s.compression = 1; }), 0,
         "Error: unsupported BMP compression RLE8"},
        {"RLE4", with([](BmpSpec& s) { s.compression = 2; }), 0, "Error: unsupported BMP compression RLE4"},
        {"bitfields", with([](BmpSpec& s) { s.compression = 3; }), 0,
         "Error: unsupported BMP compression BITFIELDS"},
        {"jpeg", with([](BmpSpec& s) { s.compression = 4; }), 0, "Error: unsupported BMP compression JPEG"},
        {"png", with([](BmpSpec& s) { s.compression = 5; }), 0, "Error: unsupported BMP compression PNG"},
        {"other", with([](BmpSpec& s) { s.compression = 9; }), 0, "Error: unsupported BMP compression"},
        {"4 bits", with([](BmpSpec& s) { s.bits = 4; }), 0, "Error: unsupported BMP format (4bpp)"},
        {"2 bits", with([](BmpSpec& s) { s.bits = 2; }), 0, "Error: unsupported BMP format (2bpp)"},
        {"0 bits", with([](BmpSpec& s) { s.bits = 0; }), 0, "Error: unsupported BMP format (0bpp)"},
        {"zero width", with([](BmpSpec& s) { s.width = 0; }), 0, "Error: invalid BMP size 0 x 1"},
        {"zero height", with([](BmpSpec& s) { s.height = 0; }), 0, "Error: invalid BMP size 1 x 0"},
        {"negative width", with([](BmpSpec& s) { s.width = -5; }), 0, "Error: invalid BMP size -5 x 1"},
        {"huge", with([](BmpSpec& s) { s.width = 70000, s.height = 70000; }), 0,
         "Error: BMP image too large (70000 x 70000)"},
        {"lowest height", with([](BmpSpec& s) { s.height = INT32_MIN, s.width = 1; }), 0,
         "Error: BMP image too large (1 x 2147483648)"},
        {"short header", with([](BmpSpec&) {}), 50, "Error: invalid BMP header"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = MakeBmp(c.spec);
        // The file header takes 14 bytes and the info header 40, so keeping 50 bytes cuts the info
        // header short.
        if (c.keep)
            bytes.resize(c.keep);
        RawResult r = DecodeBytes(BmpDecode, dir, "bad.bmp", bytes);
        EXPECT_FALSE(r.ok) << c.what;
        // Comparing the whole text also proves that a refusal reports one message and nothing
        // after it.
        EXPECT_EQ(r.errors, c.text) << c.what;
        EXPECT_TRUE(r.rgba.empty()) << c.what;
    }

    std::vector<uint8_t> noSignature = MakeBmp(BmpSpec{});
    noSignature[0] = 'X';
    EXPECT_EQ(DecodeBytes(BmpDecode, dir, "sig.bmp", noSignature).errors, "Error: invalid BMP header");
    // Byte 14 is the first after the file header: the low byte of the info header's own size.
    std::vector<uint8_t> shortInfo = MakeBmp(BmpSpec{});
    shortInfo[14] = 12; // an OS/2 core header is not a full info header
    EXPECT_EQ(DecodeBytes(BmpDecode, dir, "core.bmp", shortInfo).errors, "Error: invalid BMP header");

    RawResult missing = RunDecoder(BmpDecode, dir.File("missing.bmp"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.errors, "Error opening '" + dir.File("missing.bmp") + "': No such file or directory");
}

TEST(BmpDecode, EveryTruncationFailsOrDecodesWithinItsSize) {
    TempFolder dir;
    BmpSpec s;
    s.width = 3;
    s.height = 3;
    s.bits = 8;
    s.palette = {0x112233, 0x445566, 0x778899};
    s.rows = {0, 1, 2, 0, 1, 2, 0, 0, 2, 1, 0, 0};
    const std::vector<uint8_t> whole = MakeBmp(s);
    // The cut runs from an empty file to one byte short of the whole, so it falls at each position
    // in the headers, the palette and the pixels.
    for (size_t n = 0; n < whole.size(); ++n) {
        RawResult r =
            DecodeBytes(BmpDecode, dir, "cut.bmp", std::vector<uint8_t>(whole.begin(), whole.begin() + n));
        // A file cut short may still decode, but the buffer must then have its full 3 * 3 * 4 = 36
        // bytes; a refusal must use the header text.
        if (r.ok)
            EXPECT_EQ(r.rgba.size(), size_t(3 * 3 * 4)) << n;
        else
            EXPECT_EQ(r.errors, "Error: invalid BMP header") << n;
    }
}

TEST(BmpDecode, AnAttachmentIsReadBeforeTheDiskFile) {
    TempFolder dir;
    BmpSpec onDisk, attached;
    onDisk.rows = {0, 0, 0, 0};
    attached.rows = {1, 2, 3, 0};
    dir.Write("same.bmp", MakeBmp(onDisk));
    const std::vector<uint8_t> bytes = MakeBmp(attached);
    TAttachmentList list;
    // The attachment is filed under the same full path the decoder is given, so both sources could
    // answer the request.
    list.Add(dir.File("same.bmp").c_str(), bytes.data(), int32_t(bytes.size()));
    RawResult r = RunDecoder(BmpDecode, dir.File("same.bmp"), &list);
    ASSERT_TRUE(r.ok) << r.errors;
    // The disk file would give black, 0, 0, 0, 255, so these values can come only from the
    // attachment.
    EXPECT_EQ(r.rgba, (std::vector<uint8_t>{3, 2, 1, 255}));
}

} // namespace
