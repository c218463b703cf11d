// PNG reading through libpng: every colour type, bit depth, tRNS and interlace against ImageMagick's
// decode of the same file, in both the display and the stored reads, and files whose chunk lengths lie.
#include "canvas/image/PngImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/BytePattern.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/PngFileBuilder.h"
#include "tests/support/ResourceBounds.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

// The decoded rows hold ImageMagick's R, G, B, A of the file: grey is repeated into R, G and B, a missing
// alpha is 255. Each sample within tolerance.
::testing::AssertionResult SameAsMagick(const PngImage& image, const std::string& path, int tolerance) {
    MagickPixels m;
    if (!MagickRgba(path, &m))
        return ::testing::AssertionFailure() << "convert cannot decode " << path;
    if (image.width != m.width || image.height != m.height)
        return ::testing::AssertionFailure() << "image " << image.width << "x" << image.height << ", convert "
                                             << m.width << "x" << m.height;
    const bool grey = image.channels < 3;
    const bool alpha = image.channels == 2 || image.channels == 4;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const uint8_t* p = image.Row(y) + size_t(x) * size_t(image.channels);
            const int got[4] = {p[0], grey ? p[0] : p[1], grey ? p[0] : p[2],
                                alpha ? p[image.channels - 1] : 255};
            for (int c = 0; c < 4; ++c)
                if (std::abs(got[c] - m.At(x, y)[c]) > tolerance)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << "," << y << ") channel " << c << ": " << got[c]
                           << ", convert " << int(m.At(x, y)[c]);
        }
    return ::testing::AssertionSuccess();
}

class EveryPngKindDecodes : public ::testing::TestWithParam<PngKind> {};

TEST_P(EveryPngKindDecodes, AsImageMagickDecodesIt) {
    const PngKind kind = GetParam();
    TempFolder dir;
    const std::string path = dir.File(kind.Name() + ".png");
    dir.Write(kind.Name() + ".png", MakePng(PictureOfKind(kind)));
    // 16-bit samples are cut to their high byte, ImageMagick rounds them: one step apart at most.
    const int tolerance = kind.depth == 16 ? 1 : 0;
    const struct {
        PngRead read;
        int channels; // what the read gives
    } reads[] = {
        {PngRead::Display, kind.transparency || kind.colourType >= 4 ? 4 : 3},
        {PngRead::Stored,
         (kind.colourType & 2 ? 3 : 1) + (kind.transparency || kind.colourType >= 4 ? 1 : 0)},
    };
    for (const auto& r : reads) {
        PngImage image;
        std::ostringstream errors;
        ASSERT_TRUE(PngLoadImage(path.c_str(), nullptr, &image, errors, r.read));
        EXPECT_EQ(image.channels, r.channels);
        EXPECT_TRUE(SameAsMagick(image, path, tolerance))
            << (r.read == PngRead::Display ? "display" : "stored");
        EXPECT_EQ(image.format.depth, kind.depth);
        EXPECT_EQ(image.format.colourType, kind.colourType);
        EXPECT_EQ(image.format.interlaced, kind.interlaced);
        EXPECT_EQ(image.format.transparency, kind.transparency);
    }
}

INSTANTIATE_TEST_SUITE_P(Png, EveryPngKindDecodes, ::testing::ValuesIn(EveryPngKind()),
                         [](const ::testing::TestParamInfo<PngKind>& info) { return info.param.Name(); });

// The start of a real PNG: the signature and the IHDR of width x height at 8 bits of the colour type.
std::vector<uint8_t> PngStart(uint32_t width, uint32_t height, int colourType) {
    return LeRecord().raw(PngSignature()).raw(PngHeaderChunk(width, height, 8, colourType, false)).bytes;
}

// Files whose chunk lengths promise far more than the file holds. Each is refused before anything is
// allocated for the chunk, in every read, from a file and from memory.
TEST(PngChunkLengths, LongerThanTheFileAreRefusedUnallocated) {
    const std::vector<uint8_t> rgbText = PngWithLyingTextLength();
    ASSERT_EQ(rgbText.size(), 58u);
    // 256 bytes: signature, IHDR of 4 x 4 palette (25), a PLTE of 64 colours (12 + 192), a tEXt chunk
    // header whose length says 2,097,152,037 (8), and 11 bytes of its text.
    const std::vector<uint8_t> paletteText = LeRecord()
                                                 .raw(PngStart(4, 4, 3))
                                                 .raw(PngChunk("PLTE", BytePattern(192, 1, 3)))
                                                 .u32be(2097152037u) // length
                                                 .text("tEXt")
                                                 .text(std::string("Comment\0abc", 11))
                                                 .bytes;
    ASSERT_EQ(paletteText.size(), 256u);
    // A length within libpng's own limits that still passes the end: an IDAT of 4 KB in a file of 60 bytes.
    const std::vector<uint8_t> shortData = LeRecord()
                                               .raw(PngStart(4, 4, 2))
                                               .u32be(4096) // length
                                               .text("IDAT")
                                               .fill(19, 0)
                                               .bytes;
    TempFolder dir;
    ScopedExecutionLog log(dir.File("errors.log"));
    const long before = PeakAddressSpaceKiB();
    for (const auto& bytes : {rgbText, paletteText, shortData}) {
        dir.Write("lying.png", bytes);
        for (PngRead read : {PngRead::Display, PngRead::Stored, PngRead::Header}) {
            PngImage image;
            std::ostringstream errors;
            EXPECT_FALSE(PngLoadImage(dir.File("lying.png").c_str(), nullptr, &image, errors, read));
            EXPECT_EQ(errors.str(), "");
            EXPECT_FALSE(PngDecodeBytes(bytes.data(), bytes.size(), &image, read));
            EXPECT_EQ(image.data, nullptr);
        }
    }
    EXPECT_LT(PeakAddressSpaceKiB() - before, kGenerousGrowthKiB);
    EXPECT_NE(
        ReadWholeFile(dir.File("errors.log")).find("PNG reader: a chunk is longer than the rest of the file"),
        std::string::npos);
}

// A picture whose text chunks are whole still decodes: they are skipped, not read.
TEST(PngChunkLengths, TextChunksThatFitAreSkipped) {
    PngPicture p = PictureOfKind(PngKind{2, 8, false, false});
    p.early.push_back(PngChunk("tEXt", LeRecord().text(std::string("Comment\0", 8)).fill(300000, 'x').bytes));
    p.late.push_back(PngChunk("zTXt", LeRecord().text(std::string("Title\0\0", 7)).fill(5000, 0xAB).bytes));
    const std::vector<uint8_t> bytes = MakePng(p);
    PngImage image;
    ASSERT_TRUE(PngDecodeBytes(bytes.data(), bytes.size(), &image, PngRead::Stored));
    EXPECT_EQ(image.width, 13);
    EXPECT_EQ(image.Row(0)[0], 0); // the first pixel's samples are 0 (PictureOfKind)
}

} // namespace
