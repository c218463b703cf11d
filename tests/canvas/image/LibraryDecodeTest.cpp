// TIFF, JPEG and PNG decoding through their libraries, checked against ImageMagick on files it writes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sstream>

#include "canvas/image/DIBSection.h"
#include "canvas/image/JpegDib.h"
#include "canvas/image/PngImage.h"
#include "canvas/image/TiffDib.h"
#include "core/TAttachmentList.h"
#include "core/TCrc32.h"
#include "core/TExecutionLog.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/JpegScans.h"
#include "tests/support/LeRecord.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

// A 24-bit section holds the picture ImageMagick decodes (after its options), each channel within
// tolerance.
::testing::AssertionResult SectionMatches(const DIBSection& s, const std::string& path, int tolerance,
                                          const std::string& options = "") {
    // Row padding is never looked at, and neither is ImageMagick's fourth channel, since a 24-bit
    // section has no alpha to set against it. The comparison stops at the first pixel outside the
    // tolerance and names it.
    MagickPixels m;
    if (!MagickRgba(path, &m, options))
        return ::testing::AssertionFailure() << "convert cannot decode " << path;
    // The null test and the size test come before the loops: StoredRow needs a picture, and the
    // loops run to ImageMagick's width and height, so a smaller section would be read past its
    // end.
    if (!s.Bits() || s.Width() != m.width || s.Height() != m.height)
        return ::testing::AssertionFailure()
               << "section " << s.Width() << "x" << s.Height() << ", convert " << m.width << "x" << m.height;
    for (int y = 0; y < m.height; ++y) {
        // The section stores its rows bottom-up while ImageMagick gives them top-down. For a
        // picture 23 rows high, y = 0 is stored row 22 and y = 22 is stored row 0.
        const uint8_t* row = s.StoredRow(m.height - 1 - y);
        for (int x = 0; x < m.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Stored pixels are blue, green, red, and ImageMagick's are red, green, blue, so
                // the channel index is mirrored. For x = 1, red (c = 0) is byte 5 of the row and
                // blue (c = 2) is byte 3.
                const int got = row[x * 3 + 2 - c], want = m.At(x, y)[c];
                if (std::abs(got - want) > tolerance)
                    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") channel " << c
                                                         << ": " << got << ", convert " << want;
            }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PngMatches(const PngImage& image, const std::string& path, int tolerance,
                                      const std::string& options = "") {
    // Unlike SectionMatches, this compares alpha too and takes the rows top-down in red, green,
    // blue order, so neither the row nor the channel index is turned round.
    MagickPixels m;
    if (!MagickRgba(path, &m, options))
        return ::testing::AssertionFailure() << "convert cannot decode " << path;
    // Equal sizes are a precondition of the loops below, which index both pictures with
    // ImageMagick's bounds.
    if (image.width != m.width || image.height != m.height)
        return ::testing::AssertionFailure() << "image " << image.width << "x" << image.height << ", convert "
                                             << m.width << "x" << m.height;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            for (int c = 0; c < 4; ++c) {
                // A channel the image lacks counts as 255, so a three-channel image must match an
                // opaque reference. An image of one channel would be compared as 255 in green and
                // blue, so the grey cases pass only if the loader has widened them to RGB.
                const int got = c < image.channels ? image.Row(y)[x * image.channels + c] : 255;
                if (std::abs(got - m.At(x, y)[c]) > tolerance)
                    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") channel " << c
                                                         << ": " << got << ", convert " << int(m.At(x, y)[c]);
            }
    return ::testing::AssertionSuccess();
}

// Fixture for the decoder tests. GoogleTest builds a new object for each test, so each has its own
// folder and its own pair of source pictures, and tests may reuse file names such as d.jpg or
// grey.jpg without meeting each other's files.
class LibraryDecode : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on a source
    // picture that could not be made. The fixed seed keeps the plasma colours the same from run to
    // run.
    void SetUp() override {
        // 37 x 23: odd widths pad every row; plasma gives many colours, the gradient a partial alpha.
        ASSERT_TRUE(Convert({"-size", "37x23", "-seed", "5", "plasma:", "-depth", "8", Src()}));
        // CopyOpacity takes the brightness of the gradient as the alpha of the plasma picture, so
        // alpha falls from opaque in the top row to transparent in the bottom one, with the
        // partial values between them.
        ASSERT_TRUE(Convert({Src(), "(", "-size", "37x23", "gradient:white-black", ")", "-alpha", "off",
                             "-compose", "CopyOpacity", "-composite", Alpha()}));
    }
    std::string Src() const { return dir.File("src.png"); }
    std::string Alpha() const { return dir.File("alpha.png"); }

    // ImageMagick picks the output format from the extension of the target name unless that name
    // carries a format prefix, so the names in the case tables decide what is written.
    bool Write(const std::string& from, const std::vector<std::string>& options, const std::string& to) {
        return ConvertFile(from, options, to);
    }

    TempFolder dir;
};

TEST_F(LibraryDecode, TiffPicturesDecodeToImageMagicksPixels) {
    struct Case {
        const char* name;
        std::string from;
        std::vector<std::string> options;
        std::string compare; // convert options for the reference
        int tolerance;
    } cases[] = {
        {"rgb.tif", Src(), {"-compress", "None"}, "", 0},
        {"lzw.tif", Src(), {"-compress", "LZW"}, "", 0},
        {"grey.tif", Src(), {"-colorspace", "Gray"}, "", 0},
        // The colour map has 16-bit entries, which libtiff and ImageMagick round to 8 bits differently.
        {"palette.tif", Src(), {"-colors", "50", "-type", "Palette"}, "", 1},
        {"bilevel.tif", Src(), {"-monochrome"}, "", 0},
        // libtiff premultiplies: a pixel shows its colour over black, composed once.
        {"alpha.tif", Alpha(), {}, "-background black -alpha remove", 1},
        {"deep.tif", Src(), {"-depth", "16"}, "", 1},
    };
    // A file that cannot be written ends the test, because there is nothing to decode. A wrong
    // decode is an EXPECT, so the remaining formats are still tried and each failure names its
    // file.
    for (const Case& c : cases) {
        ASSERT_TRUE(Write(c.from, c.options, dir.File(c.name))) << c.name;
        DIBSection section;
        // The last argument is the page, counted from 0. A result of 1 means that a picture was
        // made and 0 that none was.
        EXPECT_EQ(TiffReadPageToDib(nullptr, dir.File(c.name).c_str(), nullptr, &section, 0), 1) << c.name;
        EXPECT_TRUE(SectionMatches(section, dir.File(c.name), c.tolerance, c.compare)) << c.name;
    }
}

// White with an opaque alpha channel goes through the same premultiplication as partly transparent
// pixels. A rounding loss there would show as 254, which the tolerance of 1 in the alpha case
// above would let through.
TEST_F(LibraryDecode, TiffOpaqueColoursAreKeptExactly) {
    ASSERT_TRUE(Convert({"-size", "3x2", "xc:white", "-alpha", "set", dir.File("white.tif")}));
    DIBSection section;
    ASSERT_EQ(TiffReadPageToDib(nullptr, dir.File("white.tif").c_str(), nullptr, &section, 0), 1);
    // Two opposite corners are probed: byte 0 of the bottom row is the blue of its first pixel,
    // and byte 8 of the top row is the red of its third and last pixel (2 * 3 + 2).
    EXPECT_EQ(section.StoredRow(0)[0], 255);
    EXPECT_EQ(section.StoredRow(1)[8], 255);
}

// The padding is counted in whole pixels, not bytes: 101 rounds up to 104 pixels, which is 104 * 3
// = 312 bytes. Rounding the 303 bytes of colour up to a multiple of four would give 304, so code
// that steps through rows must use RowBytes and not derive the step from Width.
TEST_F(LibraryDecode, TiffRowsArePaddedToFourPixels) {
    ASSERT_TRUE(Convert({"-size", "101x50", "xc:red", dir.File("w101.tif")}));
    DIBSection section;
    ASSERT_EQ(TiffReadPageToDib(nullptr, dir.File("w101.tif").c_str(), nullptr, &section, 0), 1);
    EXPECT_EQ(section.Width(), 101);
    EXPECT_EQ(section.RowLength(), 104);
    EXPECT_EQ(section.Height(), 50);
    EXPECT_EQ(section.RowBytes(), 312u);
}

// With a unit, the size is pixels / density in hundredths of a millimetre: 600 pixels at 300 per
// inch are 2 inches, so 5080, and 100 pixels at 50 per centimetre are 2 cm, so 2000. Fractions are
// cut: 729 / 72 * 2540 is 25717.5 and gives 25717. Without a unit the pixel counts themselves come
// back.
TEST_F(LibraryDecode, TiffPhysicalSizeFollowsItsResolutionUnit) {
    struct Case {
        const char* size;
        std::vector<std::string> options;
        int width, height; // hundredths of a millimetre
    } cases[] = {
        {"600x300", {"-units", "PixelsPerInch", "-density", "300"}, 5080, 2540},
        {"600x300", {"-units", "PixelsPerInch", "-density", "600x300"}, 2540, 2540},
        {"100x50", {"-units", "PixelsPerCentimeter", "-density", "50"}, 2000, 1000},
        {"729x10", {"-units", "PixelsPerInch", "-density", "72.9"}, 25717, 352}, // 72.9 counts as 72
        {"600x300", {"-units", "Undefined", "-density", "300"}, 600, 300},
    };
    // Each pass overwrites res.tif and reads it into a new section, so no size can carry over from
    // the case before.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-size", c.size, "xc:blue"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(dir.File("res.tif"));
        ASSERT_TRUE(Convert(args));
        DIBSection section;
        ASSERT_EQ(TiffReadPageToDib(nullptr, dir.File("res.tif").c_str(), nullptr, &section, 0), 1);
        EXPECT_EQ(section.PhysicalWidth(), c.width) << c.size << " " << c.options.back();
        EXPECT_EQ(section.PhysicalHeight(), c.height) << c.size << " " << c.options.back();
    }
}

// A minimal uncompressed 8-bit greyscale TIFF whose image size fields say what the test wants; with
// dpi above 0 it also states that resolution, in inches, both ways.
std::vector<uint8_t> HandMadeTiff(uint32_t width, uint32_t height, uint32_t pixelBytes, uint32_t dpi = 0) {
    // The size fields and the number of pixel bytes are separate arguments, so a file can claim a
    // huge picture and still be tiny. The offsets are worked out before anything is written and
    // hold only while the writes below keep the same order.
    LeRecord r;
    r.text("II").u16(42).u32(8); // little-endian header, first directory at 8
    const uint16_t entries = dpi > 0 ? 12 : 9;
    // The directory starts at 8 and takes a 2-byte count, 12 bytes an entry and a 4-byte link.
    // With 9 entries the pixels begin at 122. With 12 entries the rationals begin at 158 and the
    // pixels at 174.
    const uint32_t rationals = 8 + 2 + entries * 12 + 4; // the resolutions' values, 8 bytes each
    const uint32_t dataOffset = rationals + (dpi > 0 ? 16 : 0);
    r.u16(entries);
    // Writes one 12-byte directory entry holding a single value. Type 3 is a 16-bit number, which
    // sits in the first half of the 4-byte value field and is padded with zeros. Types 4 and 5
    // fill the field, type 5 with the file offset of its rational.
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        r.u16(tag).u16(type).u32(1);
        if (type == 3)
            r.u16(uint16_t(value)).u16(0);
        else
            r.u32(value);
    };
    // TIFF wants the entries in ascending tag order, so a new one has to go in at its place by
    // number, and both counts in `entries` must grow with it.
    entry(256, 4, width);          // ImageWidth
    entry(257, 4, height);         // ImageLength
    entry(258, 3, 8);              // BitsPerSample
    entry(259, 3, 1);              // Compression: none
    entry(262, 3, 1);              // Photometric: min-is-black
    entry(273, 4, dataOffset);     // StripOffsets
    entry(277, 3, 1);              // SamplesPerPixel
    entry(278, 4, height);         // RowsPerStrip
    // The product is 32-bit and wraps: 100000 x 100000 states 1410065408 bytes here, while 32768 x
    // 32768 still states its true 2^30.
    entry(279, 4, width * height); // StripByteCounts (what the size claims)
    if (dpi > 0) {
        entry(282, 5, rationals);     // XResolution, at the first rational
        entry(283, 5, rationals + 8); // YResolution
        entry(296, 3, 2);             // ResolutionUnit: inch
    }
    r.u32(0); // no next directory
    // Each resolution is a numerator and a denominator, dpi over 1. These 16 bytes must come
    // straight after the link to the next directory, where `rationals` points.
    if (dpi > 0)
        r.u32(dpi).u32(1).u32(dpi).u32(1);
    // Any byte other than 0 would do as filler. 0x80 lets a test tell decoded pixels from cleared
    // memory.
    r.fill(pixelBytes, 0x80);
    return r.bytes;
}

// 900000 pixels at 1 dpi are some 22.9 m: more hundredths of a millimetre than an int holds, so the
// width is kept at the largest int rather than wrapping round to a negative size.
TEST_F(LibraryDecode, TiffPhysicalSizeStopsAtTheIntRange) {
    dir.Write("wide.tif", HandMadeTiff(900000, 1, 900000, 1));
    DIBSection section;
    ASSERT_EQ(TiffReadPageToDib(nullptr, dir.File("wide.tif").c_str(), nullptr, &section, 0), 1);
    // 900000 * 2540 is 2286000000, above the largest int of 2147483647. The height, one pixel at 1
    // dpi, is an inch and stays exact, so the two directions are limited separately.
    EXPECT_EQ(section.PhysicalWidth(), INT_MAX);
    EXPECT_EQ(section.PhysicalHeight(), 2540);
}

TEST_F(LibraryDecode, TiffRefusesSizesItCannotHold) {
    struct Case {
        // The cases cover an empty picture in either direction, a pixel count that still fits 32
        // bits but is refused, a count that does not fit, and a width that would be -1 as an int.
        // Each file carries just 16 pixel bytes.
        uint32_t width, height;
    } cases[] = {{0, 10}, {10, 0}, {32768, 32768} /* 2^30 pixels */, {100000, 100000}, {0xFFFFFFFF, 2}};
    for (const Case& c : cases) {
        dir.Write("huge.tif", HandMadeTiff(c.width, c.height, 16));
        DIBSection section;
        EXPECT_EQ(TiffReadPageToDib(nullptr, dir.File("huge.tif").c_str(), nullptr, &section, 0), 0)
            << c.width << "x" << c.height;
        EXPECT_EQ(section.Bits(), nullptr);
    }
    // The same builder with an honest 4 x 4 size decodes, which shows that the refusals above come
    // from the sizes and not from the shape of the hand-made file.
    dir.Write("ok.tif", HandMadeTiff(4, 4, 16));
    DIBSection section;
    EXPECT_EQ(TiffReadPageToDib(nullptr, dir.File("ok.tif").c_str(), nullptr, &section, 0), 1);
    EXPECT_EQ(section.StoredRow(0)[0], 0x80);
    // The section still holds the picture from the call before, so the result alone has to tell
    // the caller that a missing page or file gave nothing new.
    EXPECT_EQ(TiffReadPageToDib(nullptr, dir.File("ok.tif").c_str(), nullptr, &section, 1), 0); // no page 1
    EXPECT_EQ(TiffReadPageToDib(nullptr, dir.File("missing.tif").c_str(), nullptr, &section, 0), 0);
}

// Both sides decode the same JPEG, so the loss of compression is not part of the difference. The
// tolerance of 2 leaves room only for rounding between two decoders.
TEST_F(LibraryDecode, JpegPicturesDecodeWithinJpegTolerance) {
    ASSERT_TRUE(Write(Src(), {"-quality", "95"}, dir.File("q95.jpg")));
    ASSERT_TRUE(Write(Src(), {"-quality", "60", "-interlace", "JPEG"}, dir.File("progressive.jpg")));
    for (const char* name : {"q95.jpg", "progressive.jpg"}) {
        DIBSection section;
        int pixelWidth = 0;
        EXPECT_EQ(JpegReadToDib(nullptr, dir.File(name).c_str(), nullptr, &section, &pixelWidth), 1) << name;
        // The width reported apart from the section is the picture's own 37, not a padded row
        // length.
        EXPECT_EQ(pixelWidth, 37);
        EXPECT_TRUE(SectionMatches(section, dir.File(name), 2)) << name;
    }
}

// Grey has one component and CMYK four. Both files open and parse, so the result is 0 and not
// kJpegOpenFailed, which is kept for files that cannot be opened.
TEST_F(LibraryDecode, JpegWithoutThreeComponentsMakesNoSection) {
    ASSERT_TRUE(Write(Src(), {"-colorspace", "Gray"}, dir.File("grey.jpg")));
    ASSERT_TRUE(Write(Src(), {"-colorspace", "CMYK"}, dir.File("cmyk.jpg")));
    for (const char* name : {"grey.jpg", "cmyk.jpg"}) {
        DIBSection section;
        int pixelWidth = 0;
        EXPECT_EQ(JpegReadToDib(nullptr, dir.File(name).c_str(), nullptr, &section, &pixelWidth), 0) << name;
        EXPECT_EQ(section.Bits(), nullptr) << name;
    }
}

// At 96 per inch, 960 pixels are 10 inches, or 25400. At 40 per centimetre they are 24 cm, or
// 24000. A density without a unit states only an aspect ratio, and the size falls back to the
// pixel counts.
TEST_F(LibraryDecode, JpegPhysicalSizeFollowsTheJfifDensity) {
    struct Case {
        std::vector<std::string> options;
        int width, height;
    } cases[] = {
        {{"-units", "PixelsPerInch", "-density", "96"}, 25400, 2540},
        {{"-units", "PixelsPerCentimeter", "-density", "40"}, 24000, 2400},
        {{"-units", "Undefined", "-density", "1"}, 960, 96},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-size", "960x96", "xc:green"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(dir.File("d.jpg"));
        ASSERT_TRUE(Convert(args));
        DIBSection section;
        int pixelWidth = 0;
        ASSERT_EQ(JpegReadToDib(nullptr, dir.File("d.jpg").c_str(), nullptr, &section, &pixelWidth), 1);
        EXPECT_EQ(section.PhysicalWidth(), c.width) << c.options.back();
        EXPECT_EQ(section.PhysicalHeight(), c.height) << c.options.back();
    }
}

// A progressive file can repeat a scan thousands of times, each a pass over the picture: past the limit
// the decoder stops with a logged reason; the header alone still gives the size.
TEST_F(LibraryDecode, JpegScansAreBoundedAndTheHeaderNeedsNone) {
    ASSERT_TRUE(Write(Src(), {"-quality", "60", "-interlace", "JPEG"}, dir.File("progressive.jpg")));
    const std::string file = ReadWholeFile(dir.File("progressive.jpg"));
    // The scans already in the file count towards the total, so only the difference is added
    // below. More than two of them also shows that ImageMagick really wrote a progressive file.
    const int scans = int(JpegScanRanges(file).size());
    ASSERT_GT(scans, 2);
    ScopedExecutionLog log(dir.File("errors.log"));
    const struct {
        // The limit is inclusive: a file with exactly kJpegMaxScans scans decodes and one more
        // scan makes it fail. The last case goes far beyond the edge.
        int total; // scans in the file
        int decoded;
    } cases[] = {{kJpegMaxScans, 1}, {kJpegMaxScans + 1, 0}, {4 * kJpegMaxScans, 0}};
    for (const auto& c : cases) {
        const std::string many = WithLastScanRepeated(file, c.total - scans);
        // Checks the helper before the decoder: a file with the wrong number of scans would make
        // the results at the edge meaningless.
        ASSERT_EQ(int(JpegScanRanges(many).size()), c.total);
        WriteWholeFile(dir.File("many.jpg"), many);
        DIBSection section;
        int pixelWidth = 0;
        EXPECT_EQ(JpegReadToDib(nullptr, dir.File("many.jpg").c_str(), nullptr, &section, &pixelWidth),
                  c.decoded)
            << c.total;
        JpegSize size;
        // The size must come back even for the files that were just refused, because reading the
        // header does not go through the scans.
        ASSERT_TRUE(JpegReadSize(dir.File("many.jpg").c_str(), nullptr, &size)) << c.total;
        EXPECT_EQ(size.pixelWidth, 37);
        EXPECT_EQ(size.pixelHeight, 23);
    }
    EXPECT_NE(ReadWholeFile(dir.File("errors.log")).find("libjpeg: too many scans"), std::string::npos);
}

TEST_F(LibraryDecode, JpegHeaderGivesTheSizesTheDecoderGives) {
    ASSERT_TRUE(Convert(
        {"-size", "960x96", "xc:green", "-units", "PixelsPerInch", "-density", "96", dir.File("d.jpg")}));
    ASSERT_TRUE(Write(Src(), {"-colorspace", "Gray"}, dir.File("grey.jpg")));
    JpegSize size;
    ASSERT_TRUE(JpegReadSize(dir.File("d.jpg").c_str(), nullptr, &size));
    EXPECT_EQ(size.pixelWidth, 960);
    EXPECT_EQ(size.pixelHeight, 96);
    EXPECT_EQ(size.physicalWidth, 25400);
    EXPECT_EQ(size.physicalHeight, 2540);
    // No 3-component output, no picture, no size; nor for a file that is not there.
    for (const char* name : {"grey.jpg", "missing.jpg"}) {
        // `size` still holds the 25400 of the successful read, so finding -1 after the first
        // failure proves that a failed call resets the field rather than leaving the old value.
        EXPECT_FALSE(JpegReadSize(dir.File(name).c_str(), nullptr, &size)) << name;
        EXPECT_EQ(size.physicalWidth, -1) << name;
    }
}

TEST_F(LibraryDecode, JpegOpenFailureIsItsOwnResult) {
    DIBSection section;
    int pixelWidth = 0;
    // Cleared first so that the ENOENT checked below can only come from this call. The decoder has
    // to leave errno intact through its own clean-up for a caller to report the reason.
    errno = 0;
    EXPECT_EQ(JpegReadToDib(nullptr, dir.File("missing.jpg").c_str(), nullptr, &section, &pixelWidth),
              kJpegOpenFailed);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(LibraryDecode, JpegWriteIsReadBackByImageMagick) {
    // A smooth picture: what the writer loses to chroma subsampling stays small.
    ASSERT_TRUE(Convert({"-size", "37x23", "gradient:orange-navy", "-quality", "100", dir.File("in.jpg")}));
    DIBSection section;
    int pixelWidth = 0;
    ASSERT_EQ(JpegReadToDib(nullptr, dir.File("in.jpg").c_str(), nullptr, &section, &pixelWidth), 1);
    // Copies the whole buffer, row padding included. A writer that swaps blue and red for libjpeg
    // inside the section's own rows, or touches the padding, would be caught by the comparison
    // after the write.
    const std::vector<uint8_t> before(section.Bits(), section.Bits() + section.RowBytes() * section.Height());
    ASSERT_TRUE(JpegWriteFromDib(dir.File("out.jpg").c_str(), &section, 90));
    EXPECT_EQ(std::vector<uint8_t>(section.Bits(), section.Bits() + before.size()), before); // left unchanged
    // The section is compared with a file encoded again at quality 90, so this tolerance, unlike
    // the 2 for decoding, has to cover real compression loss.
    EXPECT_TRUE(SectionMatches(section, dir.File("out.jpg"), 12));
    std::string kind;
    // The format name is printed first, which is why the first four characters are compared below.
    // The sampling factor is not checked and merely appears in the failure text.
    ASSERT_TRUE(RunCapture(
        "identify -format '%m %[jpeg:sampling-factor] %[interlace]' " + dir.File("out.jpg"), &kind));
    EXPECT_EQ(kind.substr(0, 4), "JPEG");
    EXPECT_NE(kind.find("None"), std::string::npos) << kind; // baseline, not progressive
}

// Four causes are tried in turn: a section without a picture, one that is not 24-bit, a folder
// that does not exist, and a device that takes no data. The first two must be refused without
// leaving even an empty file behind.
TEST_F(LibraryDecode, JpegWriteFailuresLeaveNoFile) {
    DIBSection empty;
    EXPECT_FALSE(JpegWriteFromDib(dir.File("empty.jpg").c_str(), &empty, 75));
    EXPECT_FALSE(FileExists(dir.File("empty.jpg")));

    DIBSection wide;
    ASSERT_TRUE(wide.Create(nullptr, 4, 4, 32, 0));
    EXPECT_FALSE(JpegWriteFromDib(dir.File("wide.jpg").c_str(), &wide, 75));
    EXPECT_FALSE(FileExists(dir.File("wide.jpg")));

    // This section has the depth the writer accepts, so the failures that follow are due to the
    // target and not to the picture.
    DIBSection ok;
    ASSERT_TRUE(ok.Create(nullptr, 4, 4, 24, 0));
    EXPECT_FALSE(JpegWriteFromDib(dir.File("no/such/folder.jpg").c_str(), &ok, 75));
    // A full disk: /dev/full accepts the open and fails every write.
    if (FileExists("/dev/full")) {
        // A 4 x 4 picture makes so small a file that a buffered writer may meet the error only at
        // its last flush, so success cannot be reported before that.
        EXPECT_FALSE(JpegWriteFromDib("/dev/full", &ok, 75));
    }
}

TEST_F(LibraryDecode, PngPicturesDecodeToImageMagicksPixels) {
    // A background chunk makes the loader compose the picture and drop its alpha, as the next test
    // shows. Leaving the chunk out keeps the alpha cases comparable channel by channel.
    const std::vector<std::string> noBackground = {"-define", "png:exclude-chunks=bKGD"};
    // Puts the shared options in front, so that a format prefix such as "PNG32:" stays last, where
    // the loop below looks for it. The list is taken by value and can be changed freely.
    auto with = [&](std::vector<std::string> options) {
        options.insert(options.begin(), noBackground.begin(), noBackground.end());
        return options;
    };
    struct Case {
        const char* name;
        std::string from;
        std::vector<std::string> options;
        int tolerance;
    } cases[] = {
        {"rgb.png", Src(), with({}), 0},
        {"grey.png", Src(), with({"-colorspace", "Gray"}), 0},
        {"bilevel.png", Src(), with({"-monochrome"}), 0},
        {"palette.png", Src(), with({"-colors", "40", "PNG8:"}), 0},
        {"alpha.png", Alpha(), with({"PNG32:"}), 0},
        {"greyalpha.png", Alpha(), with({"-colorspace", "Gray"}), 0},
        {"interlaced.png", Src(), with({"-interlace", "PNG"}), 0},
        {"deep.png", Alpha(), with({"-depth", "16", "PNG64:"}), 1}, // 16 bits are cut to 8
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        // convert takes an output format prefix ("PNG8:") on the file name itself.
        std::string out = dir.File(c.name);
        // An option ending in a colon is moved from the list to the front of the output name, so
        // "PNG8:" and a path become "PNG8:path". The image is still loaded under the plain name.
        // back().back() needs the last option to be a non-empty string.
        if (!options.empty() && options.back().back() == ':') {
            out = options.back() + out;
            options.pop_back();
        }
        ASSERT_TRUE(Write(c.from, options, out)) << c.name;
        PngImage image;
        std::ostringstream errors;
        ASSERT_TRUE(PngLoadImage(dir.File(c.name).c_str(), nullptr, &image, errors)) << c.name;
        EXPECT_TRUE(PngMatches(image, dir.File(c.name), c.tolerance)) << c.name;
    }
}

TEST_F(LibraryDecode, PngBackgroundChunkComposesThePicture) {
    // Without gamma chunks libpng composes in the file's own values, as ImageMagick does.
    ASSERT_TRUE(Write(Alpha(), {"-background", "#3060C0", "-define", "png:exclude-chunks=gAMA,cHRM,sRGB"},
                      dir.File("bkgd.png")));
    PngImage image;
    std::ostringstream errors;
    ASSERT_TRUE(PngLoadImage(dir.File("bkgd.png").c_str(), nullptr, &image, errors));
    // Composing uses up the alpha, so three channels remain. PngMatches then takes alpha as 255,
    // which is what the reference has after its own alpha removal.
    EXPECT_EQ(image.channels, 3);
    EXPECT_TRUE(PngMatches(image, dir.File("bkgd.png"), 1, "-background '#3060C0' -alpha remove"));
}

// PNG stores whole pixels per metre: 37.8 per centimetre is 3780, and 378 / 3780 is 0.1 m, or
// 10000 hundredths of a millimetre. With an unknown unit or no density the pixel counts are
// returned.
TEST_F(LibraryDecode, PngPhysicalSizeFromThePhysChunk) {
    struct Case {
        std::vector<std::string> options;
        int width, height;
    } cases[] = {
        {{"-units", "PixelsPerCentimeter", "-density", "37.8"}, 10000, 5000}, // 3780 pixels per metre
        {{"-units", "Undefined", "-density", "37.8"}, 378, 189},
        {{}, 378, 189},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-size", "378x189", "xc:red"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(dir.File("phys.png"));
        ASSERT_TRUE(Convert(args));
        PngImage image;
        std::ostringstream errors;
        ASSERT_TRUE(PngLoadImage(dir.File("phys.png").c_str(), nullptr, &image, errors));
        // No option is printed with these checks as in the TIFF and JPEG tests: the last case has
        // an empty list, on which options.back() must not be called.
        EXPECT_EQ(image.physicalWidth, c.width);
        EXPECT_EQ(image.physicalHeight, c.height);
    }
}

// A PNG whose IHDR states the size (with a correct CRC) and whose data end there.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height) {
    LeRecord r;
    r.raw({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    // The chunk is built apart because its length and its CRC cover different bytes: the 13 counts
    // the data alone (4 + 4 + 5), while the CRC runs over the type "IHDR" and the data, 17 bytes.
    LeRecord chunk;
    chunk.text("IHDR");
    chunk.u32be(width);
    chunk.u32be(height);
    chunk.u8(8).u8(2).u8(0).u8(0).u8(0); // 8-bit RGB, no interlace
    r.u32be(13);
    r.raw(chunk.bytes);
    r.u32be(TCrc32::Of(chunk.bytes.data(), chunk.bytes.size()));
    return r.bytes;
}

// Failures are reported in two ways. A file that cannot be opened puts its text into the caller's
// stream, while a file that opens but does not decode returns false and leaves the stream empty.
TEST_F(LibraryDecode, PngFailuresAndTheirTexts) {
    PngImage image;
    std::ostringstream errors;
    EXPECT_FALSE(PngLoadImage(dir.File("missing.png").c_str(), nullptr, &image, errors));
    EXPECT_EQ(errors.str(), "Error opening '" + dir.File("missing.png") + "': No such file or directory");

    dir.Write("notpng.png", std::string("GIF89a and more bytes"));
    std::ostringstream none;
    EXPECT_FALSE(PngLoadImage(dir.File("notpng.png").c_str(), nullptr, &image, none));
    // The sizes are well formed, with a valid CRC, so the loader must refuse them for what they
    // ask: 20000 x 20000 in RGB is already 1.2 billion bytes, and 0x7FFFFFFF is the largest
    // dimension PNG allows.
    for (uint32_t size : {100000u, 20000u, 0x7FFFFFFFu}) {
        dir.Write("huge.png", PngHeaderOnly(size, size));
        EXPECT_FALSE(PngLoadImage(dir.File("huge.png").c_str(), nullptr, &image, none)) << size;
        EXPECT_EQ(image.data, nullptr);
    }
    dir.Write("short.png", PngHeaderOnly(4, 4)); // a real size, no image data
    EXPECT_FALSE(PngLoadImage(dir.File("short.png").c_str(), nullptr, &image, none));
    // One stream collected the failures of the foreign file, the huge sizes and the short file, so
    // a text from any of them would show here.
    EXPECT_EQ(none.str(), "");
}

// Tries each proper prefix of four small files, from the empty file to one byte short. A prefix
// may fail or still give a picture; what is required is that a picture has the true width. The 9 x
// 7 size keeps the files short, since there is one decode for each byte.
TEST_F(LibraryDecode, EveryTruncationOfEachKindFailsOrDecodesCleanly) {
    ASSERT_TRUE(Convert({"-size", "9x7", "-seed", "2", "plasma:", "-depth", "8", dir.File("small.png")}));
    ASSERT_TRUE(Convert({dir.File("small.png"), "-compress", "LZW", dir.File("small.tif")}));
    ASSERT_TRUE(Convert({dir.File("small.png"), "-quality", "80", dir.File("small.jpg")}));
    ASSERT_TRUE(
        Convert({dir.File("small.png"), "-quality", "80", "-interlace", "JPEG", dir.File("prog.jpg")}));
    for (const char* name : {"small.png", "small.tif", "small.jpg", "prog.jpg"}) {
        const std::string whole = ReadWholeFile(dir.File(name));
        ASSERT_FALSE(whole.empty());
        const std::string cut = dir.File(std::string("cut-") + name);
        for (size_t n = 0; n < whole.size(); ++n) {
            WriteWholeFile(cut, whole.substr(0, n));
            // The targets are new for each prefix, so a picture left from a longer or shorter cut
            // cannot pass for the result of this one.
            DIBSection section;
            int pixelWidth = 0;
            std::ostringstream errors;
            PngImage image;
            // Picks the decoder by the second last letter of the name: 'n' in png, 'i' in tif, and
            // 'p' in jpg, which takes the default branch for both JPEG files.
            switch (name[std::string(name).size() - 2]) {
            case 'n': // .png
                if (PngLoadImage(cut.c_str(), nullptr, &image, errors)) {
                    EXPECT_EQ(image.width, 9) << n;
                }
                break;
            case 'i': // .tif
                if (TiffReadPageToDib(nullptr, cut.c_str(), nullptr, &section, 0) == 1) {
                    EXPECT_EQ(section.Width(), 9) << n;
                }
                break;
            default: // .jpg
                // The result is not looked at, because libjpeg can fill in the missing rest of a
                // cut picture. The section's bits tell whether there is anything to check.
                JpegReadToDib(nullptr, cut.c_str(), nullptr, &section, &pixelWidth);
                if (section.Bits()) {
                    EXPECT_EQ(section.Width(), 9) << n;
                }
                break;
            }
        }
    }
}

// The pictures differ in width, 5 on disk and 6 in the attachments, so the width alone tells which
// source was read.
TEST_F(LibraryDecode, AttachmentsAreReadBeforeDiskFiles) {
    ASSERT_TRUE(Convert({"-size", "5x4", "xc:red", dir.File("disk.png")}));
    ASSERT_TRUE(Convert({"-size", "6x3", "xc:blue", dir.File("att.png")}));
    ASSERT_TRUE(Convert({dir.File("disk.png"), dir.File("same.tif")}));
    ASSERT_TRUE(Convert({dir.File("disk.png"), dir.File("same.jpg")}));
    ASSERT_TRUE(Convert({dir.File("disk.png"), dir.File("same.png")}));
    ASSERT_TRUE(Convert({dir.File("att.png"), dir.File("att.tif")}));
    ASSERT_TRUE(Convert({dir.File("att.png"), dir.File("att.jpg")}));
    TAttachmentList list;
    for (const char* kind : {"tif", "jpg", "png"}) {
        const std::string bytes = ReadWholeFile(dir.File(std::string("att.") + kind));
        // The attachment is filed under the full path of an existing disk file, the same string
        // that the decoders are given below. With another name the disk file would be found and
        // the width would be 5.
        list.Add(dir.File(std::string("same.") + kind).c_str(), bytes.data(), int32_t(bytes.size()));
    }
    DIBSection tiff, jpeg;
    int pixelWidth = 0;
    ASSERT_EQ(TiffReadPageToDib(nullptr, dir.File("same.tif").c_str(), &list, &tiff, 0), 1);
    EXPECT_EQ(tiff.Width(), 6);
    ASSERT_EQ(JpegReadToDib(nullptr, dir.File("same.jpg").c_str(), &list, &jpeg, &pixelWidth), 1);
    EXPECT_EQ(jpeg.Width(), 6);
    PngImage png;
    std::ostringstream errors;
    ASSERT_TRUE(PngLoadImage(dir.File("same.png").c_str(), &list, &png, errors));
    EXPECT_EQ(png.width, 6);
}

} // namespace

namespace {

// Found by fuzz_tif: a TIFF whose first directory cannot be read fails in TIFFClientOpen, which does not
// call the close procedure, so the VFile handle leaked (LeakSanitizer) until the opener closed it itself.
TEST(TiffOpenVFile, AFailedOpenClosesItsHandle) {
    TempFolder dir;
    LeRecord r;
    // The file is these 8 bytes alone, while the directory is said to start at 80, so the header
    // is accepted and reading the directory fails.
    r.text("II").u16(42).u32(0x50); // a little-endian header whose directory lies past the end
    dir.Write("nodir.tif", r.bytes);
    EXPECT_EQ(TiffOpenVFile(dir.File("nodir.tif").c_str(), "rbm", nullptr), nullptr);
    TAttachmentList list;
    // The same bytes as an attachment take the failing open through the other source. A leaked
    // handle fails no check here; it shows only when the test runs under a leak checker.
    list.Add("nodir.tif", r.bytes.data(), int32_t(r.bytes.size()));
    DIBSection section;
    EXPECT_EQ(TiffReadPageToDib(nullptr, "nodir.tif", &list, &section, 0), 0);
    EXPECT_EQ(section.Bits(), nullptr);
}

} // namespace

namespace {

TEST(ImageLibraryMessages, GoToTheErrorLog) {
    TempFolder dir;
    {
        // The inner block ends the log's scope before the file is read back. Both failures happen
        // inside it, one from the JPEG writer and one from libpng, and must end up in the same
        // log.
        ScopedExecutionLog log(dir.File("errors.log"));
        DIBSection ok;
        ASSERT_TRUE(ok.Create(nullptr, 2, 2, 24, 0));
        EXPECT_FALSE(JpegWriteFromDib(dir.File("no/such.jpg").c_str(), &ok, 75));
        dir.Write("bad.png", PngHeaderOnly(4, 4));
        PngImage image;
        std::ostringstream errors;
        EXPECT_FALSE(PngLoadImage(dir.File("bad.png").c_str(), nullptr, &image, errors));
    }
    const std::string text = ReadWholeFile(dir.File("errors.log"));
    EXPECT_NE(text.find("JPEG writer: can't open " + dir.File("no/such.jpg")), std::string::npos) << text;
    // Just the prefix is checked, because the words after it are libpng's own.
    EXPECT_NE(text.find("libpng error: "), std::string::npos) << text;
}

} // namespace
