/*
 * Runs pictures written by ImageMagick, and deliberately broken files, through TBitMap's loading,
 * error texts, copying and JPEG writing, then through the cache that shares loaded images by name.
 * Tests that need a file write it to a temporary folder, load it by path and compare sizes, pixels
 * or texts with values worked out from what was written. The kind follows from the name, so the
 * extension given to a file decides which class reads it. An image that fails to load is still an
 * object: it reports itself invalid, has a physical size of -1 and carries a text for its error
 * box.
 */
#include "canvas/image/TBitMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "canvas/image/JpegDib.h"
#include "canvas/image/TBitMapCache.h"
#include "canvas/image/TBitMapPNG.h"
#include "canvas/image/TBitMapRaw.h"
#include "canvas/image/TBitMapTIFF.h"
#include "core/TAttachmentList.h"
#include "tests/canvas/image/ImageTestSupport.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/JpegScans.h"
#include "tests/support/PngFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

// The caller owns what Create returns, so the raw pointer goes straight into a unique_ptr. A
// failed load still gives a non-null image, so tests check IsValid as well as the pointer.
std::unique_ptr<TBitMap> Make(const std::string& path, TAttachmentProvider* provider = nullptr) {
    return std::unique_ptr<TBitMap>(TBitMap::Create(path.c_str(), provider, nullptr));
}

// The comparison ignores case and looks at exactly four characters. "photo.jpeg" ends in "jpeg"
// without the dot and is unknown, "png" is one character too short, ".png" is just long enough,
// and "dir.png/file" ends in "file".
TEST(TBitMap, KindComesFromTheLastFourCharactersOfTheName) {
    struct Case {
        const char* name;
        int kind;
    } cases[] = {
        {"a.tif", TBitMap::KindTiff},         {"A.TIF", TBitMap::KindTiff},
        {"x.bmp", TBitMap::KindBmp},          {"logo.PNG", TBitMap::KindPng},
        {"photo.JPG", TBitMap::KindJpeg},     {"anim.GiF", TBitMap::KindGif},
        {"photo.jpeg", TBitMap::KindUnknown}, {"scan.tiff", TBitMap::KindUnknown},
        {"png", TBitMap::KindUnknown},        {".png", TBitMap::KindPng},
        {"", TBitMap::KindUnknown},           {"dir.png/file", TBitMap::KindUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBitMap::KindFromPath(c.name), c.kind) << c.name;
}

// Each kind's picture, its physical size and its pixel size, from files ImageMagick writes.
TEST(TBitMap, EachKindLoadsItsPictureAndPhysicalSize) {
    TempFolder dir;
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int kind;
        // In hundredths of a millimetre where the resolution counts: 600 pixels at 300 per inch
        // are 2 inches, 50.8 mm, so 5080; at 60 per centimetre they are 10 cm, so 10000. BMP and
        // GIF report their pixel counts instead, and the BMP does so although a density is asked
        // for when it is written.
        int physicalWidth, physicalHeight;
    } cases[] = {
        {"a.tif", {"-units", "PixelsPerInch", "-density", "300"}, TBitMap::KindTiff, 5080, 2540},
        {"a.jpg", {"-units", "PixelsPerInch", "-density", "600"}, TBitMap::KindJpeg, 2540, 1270},
        {"a.png", {"-units", "PixelsPerCentimeter", "-density", "60"}, TBitMap::KindPng, 10000, 5000},
        {"a.bmp", {"-units", "PixelsPerInch", "-density", "300"}, TBitMap::KindBmp, 600, 300},
        {"a.gif", {}, TBitMap::KindGif, 600, 300},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-size", "600x300", "xc:teal"};
        // The options differ in number from case to case, so they are inserted as a range; the
        // output name has to come last on convert's command line.
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(dir.File(c.name));
        ASSERT_TRUE(Convert(args)) << c.name;
        auto image = Make(dir.File(c.name));
        ASSERT_TRUE(image) << c.name;
        EXPECT_TRUE(image->IsValid()) << c.name << ": " << image->ErrorBoxText().c_str();
        EXPECT_EQ(image->GetKind(), c.kind) << c.name;
        EXPECT_EQ(image->PhysicalWidth(), c.physicalWidth) << c.name;
        EXPECT_EQ(image->PhysicalHeight(), c.physicalHeight) << c.name;
        int w = 0, h = 0;
        image->GetPixelSize(&w, &h);
        EXPECT_EQ(w, 600) << c.name;
        EXPECT_EQ(h, 300) << c.name;
        EXPECT_TRUE(image->ErrorText().IsNull()) << c.name;
        EXPECT_EQ(image->Path(), dir.File(c.name).c_str());
    }
}

TEST(TBitMap, RawImagesKeepTheDecodedPixelsInTheirSection) {
    TempFolder dir;
    ASSERT_TRUE(Convert(
        {"-size", "3x2", "xc:red", "-fill", "blue", "-draw", "point 0,0", "BMP3:" + dir.File("p.bmp")}));
    auto image = Make(dir.File("p.bmp"));
    // The static_cast checks nothing at run time. It holds because a .bmp name makes Create build
    // a TBitMapRaw.
    const DIBSection* s = static_cast<TBitMapRaw*>(image.get())->Section();
    ASSERT_TRUE(s && s->Bits());
    EXPECT_EQ(s->BitsPerPixel(), 32);
    const uint8_t* top = s->StoredRow(1); // bottom-up: stored row 1 is the top
    // Samples are stored as B, G, R, A: the blue point at (0, 0) gives 255, 0, 0, 255 and the red
    // pixel next to it 0, 0, 255, 255.
    EXPECT_EQ(std::vector<uint8_t>(top, top + 8), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
}

TEST(TBitMap, FailedImagesShowTheirTexts) {
    TempFolder dir;
    dir.Write("broken.jpg", std::string("not a jpeg at all"));
    // The BMP has the right first two letters but is too short for a header, so it gets past the
    // signature and fails on the header. The GIF below already fails on its version letters.
    dir.Write("broken.bmp", std::string("BMnot enough"));
    dir.Write("broken.gif", std::string("GIF00a......"));
    // A well-formed JPEG, but with a single grey channel. It is refused with the same text as a
    // file that is no JPEG at all.
    ASSERT_TRUE(Convert({"-size", "4x4", "xc:grey", "-colorspace", "Gray", dir.File("grey.jpg")}));
    // A progressive file of far more scans than the decoder takes.
    ASSERT_TRUE(Convert({"-size", "8x8", "plasma:", "-interlace", "JPEG", dir.File("progressive.jpg")}));
    // Repeating the scan four times as often as the limit keeps the file over it whatever value
    // kJpegMaxScans has.
    dir.Write("scans.jpg",
              WithLastScanRepeated(ReadWholeFile(dir.File("progressive.jpg")), 4 * kJpegMaxScans));
    dir.Write("lying.png", PngWithLyingTextLength());
    const std::string missing = dir.File("missing");
    struct Case {
        std::string name;
        // For a PNG the box shows "NO IMAGE", then whatever the reader wrote, then a space and the
        // path. The lying PNG opens and the reader writes nothing, so only "NO IMAGE " and the
        // path remain; a missing file puts its "Error opening" text in between, with no space
        // before it.
        std::string text; // what the error box shows
    } cases[] = {
        {missing + ".tif", "TIFF IMAGE ERROR"},
        {missing + ".jpg", "JPEG OPEN ERROR: No such file or directory (2)"},
        {dir.File("broken.jpg"), "JPEG LOAD ERROR (error decoding)"},
        {dir.File("grey.jpg"), "JPEG LOAD ERROR (error decoding)"},
        {dir.File("scans.jpg"), "JPEG LOAD ERROR (error decoding)"},
        {dir.File("lying.png"), "NO IMAGE " + dir.File("lying.png")},
        {missing + ".png",
         "NO IMAGEError opening '" + missing + ".png': No such file or directory " + missing + ".png"},
        {dir.File("broken.jpg").substr(0, dir.File("broken.jpg").size() - 4) + ".png",
         "NO IMAGEError opening '" + dir.File("broken.png") + "': No such file or directory " +
             dir.File("broken.png")},
        {missing + ".bmp", "Error opening '" + missing + ".bmp': No such file or directory"},
        {dir.File("broken.bmp"), "Error: invalid BMP header"},
        {dir.File("broken.gif"), "RAW IMAGE ERROR"}, // a wrong signature writes no text
        {"a.jpeg", "Image format not supported: a.jpeg"},
        {"b.tiff", "Image format not supported: b.tiff"},
    };
    for (const Case& c : cases) {
        auto image = Make(c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_FALSE(image->IsValid()) << c.name;
        EXPECT_EQ(image->PhysicalWidth(), -1) << c.name;
        EXPECT_EQ(image->PhysicalHeight(), -1) << c.name;
        EXPECT_EQ(std::string(image->ErrorBoxText().c_str()), c.text) << c.name;
        // No device context is passed: an invalid image has to return -1 even then.
        EXPECT_EQ(image->Draw(nullptr, TRect(0, 0, 100, 100)), -1) << c.name;
        // The box's text stays once set, whatever a later default says.
        EXPECT_EQ(std::string(image->ErrorText().c_str()), c.text) << c.name;
        EXPECT_FALSE(image->SaveAsJpeg(dir.File("never.jpg").c_str(), 75, 150)) << c.name;
        // All cases share this one output name, so a file left behind by one case would also fail
        // the cases after it.
        EXPECT_FALSE(FileExists(dir.File("never.jpg"))) << c.name;
    }
}

TEST(TBitMap, AnInvalidPngHasNoImageAndAPngErrorText) {
    TempFolder dir;
    // One object is loaded three times: from a missing file, a damaged one and a good one. Each
    // Load has to replace the state of the one before, so the last must clear the error text.
    TBitMapPNG png(nullptr, dir.File("x.png").c_str(), nullptr);
    EXPECT_FALSE(png.IsValid());
    // Unlike the error box's text, this one does not end with a space and the path.
    EXPECT_EQ(std::string(png.PngErrorText().c_str()),
              "NO IMAGEError opening '" + dir.File("x.png") + "': No such file or directory");
    // The length of 20 keeps the 8 signature bytes and 12 characters of the filler. The file opens
    // and looks like a PNG, so the failure comes later and adds no "Error opening" text.
    dir.Write("x.png", std::string("\x89PNG\r\n\x1a\n but no chunks", 20));
    png.Load(nullptr, dir.File("x.png").c_str(), nullptr);
    EXPECT_EQ(std::string(png.PngErrorText().c_str()), "NO IMAGE");
    ASSERT_TRUE(Convert({"-size", "2x2", "xc:red", dir.File("x.png")}));
    png.Load(nullptr, dir.File("x.png").c_str(), nullptr);
    EXPECT_TRUE(png.IsValid());
    EXPECT_TRUE(png.PngErrorText().IsNull());
}

TEST(TBitMap, PngTransparencyShowsOverWhite) {
    TempFolder dir;
    // Left pixel fully transparent red, right half-transparent blue.
    ASSERT_TRUE(
        Convert({"-size", "2x1", "xc:none", "-fill", "#FF000000", "-draw", "point 0,0", "-fill", "#0000FF80",
                 "-draw", "point 1,0", "-define", "png:exclude-chunks=bKGD", "PNG32:" + dir.File("t.png")}));
    TBitMapPNG png(nullptr, dir.File("t.png").c_str(), nullptr);
    ASSERT_TRUE(png.IsValid());
    // DisplayPixel writes blue, green, red. Alpha 0 leaves pure white; alpha 0x80 is 128, so red
    // and green become 255 * (255 - 128) / 255 = 127 while blue stays 255.
    uint8_t bgr[3];
    png.DisplayPixel(0, 0, bgr);
    EXPECT_EQ(std::vector<uint8_t>(bgr, bgr + 3), (std::vector<uint8_t>{255, 255, 255}));
    png.DisplayPixel(1, 0, bgr);
    EXPECT_EQ(std::vector<uint8_t>(bgr, bgr + 3), (std::vector<uint8_t>{255, 127, 127}));
}

TEST(TBitMap, CloneCopiesTiffAndJpegOnly) {
    TempFolder dir;
    for (const char* name : {"c.tif", "c.jpg", "c.png", "c.bmp"})
        ASSERT_TRUE(Convert(
            {"-size", "5x3", "xc:orange", "-units", "PixelsPerInch", "-density", "254", dir.File(name)}));
    for (const char* name : {"c.tif", "c.jpg"}) {
        auto image = Make(dir.File(name));
        std::unique_ptr<TBitMap> copy(image->Clone());
        ASSERT_TRUE(copy) << name;
        EXPECT_TRUE(copy->IsValid());
        EXPECT_EQ(copy->GetKind(), image->GetKind());
        // At 254 pixels per inch a pixel is 0.1 mm, or 10 units, so 5 x 3 pixels give 50 x 30.
        EXPECT_EQ(copy->PhysicalWidth(), 50) << name;
        EXPECT_EQ(copy->PhysicalHeight(), 30) << name;
        // The original is destroyed before the copy's pixels are used, so a copy that merely
        // pointed at the original's data would be reading freed memory below.
        image.reset(); // the copy owns its own picture
        int w = 0, h = 0;
        copy->GetPixelSize(&w, &h);
        EXPECT_EQ(w, 5);
        EXPECT_TRUE(copy->SaveAsJpeg(dir.File("copy.jpg").c_str(), 75, 150));
    }
    // Clone returns null for these kinds even though the image itself loaded, so a caller must
    // check the result before using it.
    EXPECT_EQ(Make(dir.File("c.png"))->Clone(), nullptr);
    EXPECT_EQ(Make(dir.File("c.bmp"))->Clone(), nullptr);
}

TEST(TBitMap, SaveAsJpegIsReadBackByImageMagick) {
    TempFolder dir;
    ASSERT_TRUE(Convert({"-size", "40x20", "gradient:yellow-purple", "-depth", "8", dir.File("g.png")}));
    ASSERT_TRUE(Convert({dir.File("g.png"), dir.File("g.tif")}));
    ASSERT_TRUE(Convert({dir.File("g.png"), "-quality", "100", dir.File("g.jpg")}));
    ASSERT_TRUE(Convert({dir.File("g.png"), "-type", "TrueColor", "BMP3:" + dir.File("g.bmp")}));
    ASSERT_TRUE(Convert({dir.File("g.png"), dir.File("g.gif")}));
    // Every kind is compared with the PNG's pixels, not with its own file, so loss from making the
    // source counts too. That is why the source JPEG is written at quality 100.
    MagickPixels reference;
    ASSERT_TRUE(MagickRgba(dir.File("g.png"), &reference));
    for (const char* name : {"g.png", "g.tif", "g.jpg", "g.bmp", "g.gif"}) {
        auto image = Make(dir.File(name));
        ASSERT_TRUE(image->IsValid()) << name;
        const std::string out = dir.File(std::string(name) + ".out.jpg");
        ASSERT_TRUE(image->SaveAsJpeg(out.c_str(), 75, 150)) << name;
        MagickPixels back;
        ASSERT_TRUE(MagickRgba(out, &back)) << name;
        // The loop below uses one index for both pictures, so the sizes must match or it would
        // read past the reference.
        ASSERT_EQ(back.width, 40);
        ASSERT_EQ(back.height, 20);
        // Quality 75 over the picture (a GIF only has its palette colours): close on average.
        long total = 0;
        for (size_t i = 0; i < back.rgba.size(); ++i)
            if (i % 4 != 3)
                total += std::abs(int(back.rgba[i]) - int(reference.rgba[i]));
        // 40 x 20 pixels with 3 colour samples make 2400 samples, so the summed difference has to
        // stay below 19200. Alpha, every fourth byte, is left out because JPEG has none.
        EXPECT_LT(double(total) / (40 * 20 * 3), 8.0) << name;
    }
}

// Found by fuzz_tif: a valid picture taller than JPEG's 65500 pixels cannot be written; the write fails
// and leaves no file.
TEST(TBitMap, SaveAsJpegOfAPictureBeyondJpegsSizeFails) {
    TempFolder dir;
    GifSpec s;
    s.screenHeight = 65535; // one pixel of image data on a 1 x 65535 screen
    s.data = LzwLiterals(2, {1}, 0);
    dir.Write("tall.gif", MakeGif(s));
    auto image = Make(dir.File("tall.gif"));
    // The screen size, not the one pixel of data, sets the picture's height. The image must load
    // as valid, or the failed write below would prove nothing about the 65500 limit, which it
    // passes by 35.
    ASSERT_TRUE(image->IsValid());
    EXPECT_FALSE(image->SaveAsJpeg(dir.File("tall.jpg").c_str(), 75, 150));
    EXPECT_FALSE(FileExists(dir.File("tall.jpg")));
}

TEST(TBitMapCache, NamesDifferingInCaseShareOneEntryAndFailuresAreCached) {
    TempFolder dir;
    ASSERT_TRUE(Convert({"-size", "378x189", "xc:red", "-units", "PixelsPerCentimeter", "-density", "37.8",
                         dir.File("logo.png")}));
    TBitMapCache cache;
    int w = 0, h = 0;
    cache.GetSize(dir.File("logo.png").c_str(), nullptr, nullptr, &w, &h);
    // 378 pixels at 37.8 per centimetre are 10 cm, so 10000, and 189 are 5 cm, so 5000.
    EXPECT_EQ(w, 10000);
    EXPECT_EQ(h, 5000);
    // GetSize has already made the entry, so Get finds it and the count stays at 1. The pointer
    // belongs to the cache, and the test does not delete it.
    TBitMap* first = cache.Get(dir.File("logo.png").c_str(), nullptr, nullptr);
    EXPECT_EQ(cache.Get(dir.File("LOGO.PNG").c_str(), nullptr, nullptr), first);
    EXPECT_EQ(cache.Count(), 1);
    {
        // The relative name only opens from inside the folder. Entries go by the name as given,
        // not by the file it leads to, so the same picture under "./logo.png" becomes a second
        // image.
        ScopedCurrentDir here(dir.Path());
        TBitMap* relative = cache.Get("./logo.png", nullptr, nullptr);
        EXPECT_NE(relative, first);
        EXPECT_TRUE(relative->IsValid());
    }
    EXPECT_EQ(cache.Count(), 2);

    // A failure is an entry: the file is not tried again even once it exists.
    cache.GetSize(dir.File("late.bmp").c_str(), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    ASSERT_TRUE(Convert({"-size", "2x2", "xc:red", "BMP3:" + dir.File("late.bmp")}));
    EXPECT_EQ(cache.Draw(dir.File("late.bmp").c_str(), nullptr, nullptr, TRect(0, 0, 10, 10)), -1);
    EXPECT_EQ(cache.Count(), 3);

    // An unsupported extension makes an entry too: the 3 from above and these 40 give 43.
    for (int i = 0; i < 40; ++i)
        cache.Get(("n" + std::to_string(i) + ".xyz").c_str(), nullptr, nullptr);
    EXPECT_EQ(cache.Count(), 43);
    EXPECT_EQ(cache.Capacity(), 64);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    // Clear gives up the table's room as well as its entries.
    EXPECT_EQ(cache.Capacity(), 0);
}

TEST(TBitMapCache, AnAttachmentIsFoundBeforeTheDiskFile) {
    TempFolder dir;
    ASSERT_TRUE(Convert({"-size", "8x8", "xc:red", dir.File("pic.gif")}));
    ASSERT_TRUE(Convert({"-size", "3x5", "xc:blue", dir.File("attached.gif")}));
    const std::string bytes = ReadWholeFile(dir.File("attached.gif"));
    TAttachmentList list;
    // The attachment is filed under the disk file's full path but holds the other picture. A GIF's
    // physical size is its pixel size, so 3 x 5 shows the attachment was read and 8 x 8 would mean
    // the disk file.
    list.Add(dir.File("pic.gif").c_str(), bytes.data(), int32_t(bytes.size()));
    TBitMapCache cache;
    int w = 0, h = 0;
    cache.GetSize(dir.File("pic.gif").c_str(), &list, nullptr, &w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 5);
}

} // namespace
