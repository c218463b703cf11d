// RTF files read once per cache into VovoDezi texts, and the text a failure leaves.
#include "canvas/text/TR2DTTextCache.h"

#include "core/TCrc32.h"

#include "tests/canvas/text/TextTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Each call of the factory makes one new file object, so `made` counts the cache's misses. The
// lambda keeps the pointer, so the counter must outlive the cache; null turns counting off.
TR2DTTextCache FakeCache(int* made = nullptr) {
    return TR2DTTextCache([made]() -> TR2DTTextFile* {
        if (made)
            ++*made;
        return new TFakeRtfFile;
    });
}

// Needs a file system that tells case apart: elsewhere the second Write would replace the first
// file's content.
TEST(TR2DTTextCache, SameObjectPerNameAndNamesDifferingInCaseAreTwo) {
    TempFolder folder;
    ScopedCurrentDir inFolder(folder.Path());
    folder.Write("Report.rtf", "{\\rtf1 upper}");
    folder.Write("report.rtf", "{\\rtf1 lower}");
    int made = 0;
    TR2DTTextCache cache = FakeCache(&made);
    TR2DTTextFile* upper = cache.Get("Report.rtf");
    TR2DTTextFile* lower = cache.Get("report.rtf");
    EXPECT_NE(upper, lower);
    EXPECT_EQ(cache.Get("Report.rtf"), upper);
    // Three Get calls, two objects: the repeated name is answered from the cache without the
    // factory.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(Describe(upper->DTText()), "{'Arial',24}upper");
    EXPECT_EQ(Describe(lower->DTText()), "{'Arial',24}lower");
    EXPECT_EQ(upper->FileName(), "Report.rtf");
    EXPECT_EQ(upper->Key(), TCrc32::Of("Report.rtf"));
}

TEST(TR2DTTextCache, FailuresAreCachedAsTheirMessage) {
    TempFolder folder;
    ScopedCurrentDir inFolder(folder.Path());
    folder.Write("plain.rtf", "just text");
    folder.Write("hex.rtf", "{\\rtf1 a\\'zz}");
    TR2DTTextCache cache = FakeCache();
    struct Case {
        const char* file;
        const char* text;
    };
    // A missing file and one without an RTF header end in the same message. In hex.rtf the "a"
    // read before the bad escape must not survive beside the message.
    const Case cases[] = {
        {"missing.rtf", "{error}Error: not a RTF file"},
        {"plain.rtf", "{error}Error: not a RTF file"},
        {"hex.rtf", "{error}Invalid character in \\'xx sequence"},
    };
    for (const Case& c : cases) {
        TR2DTTextFile* entry = cache.Get(c.file);
        EXPECT_EQ(Describe(entry->DTText()), c.text) << c.file;
        // Only the message's own format may remain, none from the part parsed before the failure.
        EXPECT_EQ(entry->DTText().FormatCount(), 1) << c.file;
    }
    // Read once: the file appearing later does not change the cached failure.
    folder.Write("missing.rtf", "{\\rtf1 now here}");
    EXPECT_EQ(Describe(cache.Get("missing.rtf")->DTText()), "{error}Error: not a RTF file");
}

TEST(TR2DTTextCache, ReportNamesResolveLikeEveryOtherFile) {
    TempFolder folder;
    ScopedCurrentDir inFolder(folder.Path());
    folder.Write("Notes.RTF", "{\\rtf1 found}");
    TR2DTTextCache cache = FakeCache();
    // Differs from the file on disk in case and has a Windows-style prefix, yet must find
    // Notes.RTF.
    EXPECT_EQ(Describe(cache.Get(".\\notes.rtf")->DTText()), "{'Arial',24}found");
}

TEST(TR2DTTextCache, LoadingAgainStartsFromScratch) {
    TempFolder folder;
    ScopedCurrentDir inFolder(folder.Path());
    folder.Write("a.rtf", "{\\rtf1{\\fonttbl{\\f0 Times;}}\\pard\\b x}");
    folder.Write("b.rtf", "{\\rtf1 y}");
    TFakeRtfFile file;
    file.Load("a.rtf");
    EXPECT_EQ(Describe(file.DTText()), "{'Times',24,bold}x");
    file.Load("b.rtf");
    EXPECT_EQ(Describe(file.DTText()), "{'Arial',24}y");
    // The Arial above is therefore a fallback, not a table entry, and the Times of a.rtf is gone.
    EXPECT_EQ(file.FontTable().Count(), 0);
    EXPECT_EQ(file.FileName(), "b.rtf");
}

TEST(TR2DTText, FontHeightInHimetric) {
    // The size counts half-points, 10 twips each: the default 24 gives 240 x 1.764 = 423.36,
    // truncated.
    TFakeR2DText conv;
    TRTFCharFormat cf;
    EXPECT_EQ(conv.FontHeight(cf), 423); // \fs24: 240 twips x 1.764
    cf.size = 20;
    EXPECT_EQ(conv.FontHeight(cf), 352); // 352.8 truncated
    cf.size = TRTFText::MaxFontSize;
    // 32760 x 1.764 = 57788.64, truncated as well.
    EXPECT_EQ(conv.FontHeight(cf), 57788); // the largest size: 32760 twips
}

} // namespace
