#include "canvas/text/TSystemFontTable.h"

#include <gtest/gtest.h>
#include <sstream>

#include "canvas/text/TrueTypeNames.h"
#include "platform/InstalledFontsKey.h"
#include "platform/RegistryProvider.h"
#include "platform/WinRegistry.h"
#include "tests/support/FontFileBuilder.h"
#include "tests/support/FontFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// The font list of a test: mounted in place of fontconfig's for one scope, with the table emptied before
// and after, so that no test sees another's table and the process's own list comes back.
class ScopedFontList {
public:
    explicit ScopedFontList(std::string systemRoot) : systemRoot_(std::move(systemRoot)) {
        TSystemFontTable::Instance().ResetForTests();
        version_ = std::make_shared<Fixed>(
            std::vector<RegistryValue>{StringRegistryValue("SystemRoot", systemRoot_)});
        fonts_ = std::make_shared<Fixed>(std::vector<RegistryValue>{});
        previousVersion_ = MountRegistryKey(WindowsVersionKeyPath, version_);
        previousFonts_ = MountRegistryKey(InstalledFontsKeyPath, fonts_);
    }
    ~ScopedFontList() {
        MountRegistryKey(WindowsVersionKeyPath, previousVersion_);
        MountRegistryKey(InstalledFontsKeyPath, previousFonts_);
        TSystemFontTable::Instance().ResetForTests();
    }
    void Add(const std::string& name, const std::string& data, DWORD type = REG_SZ) {
        RegistryValue value = StringRegistryValue(name, data);
        value.type = type;
        fonts_->values.push_back(value);
    }

private:
    struct Fixed : RegistryKeyProvider {
        explicit Fixed(std::vector<RegistryValue> v) : values(std::move(v)) {}
        std::vector<RegistryValue> Values() override { return values; }
        std::vector<RegistryValue> values;
    };
    std::string systemRoot_;
    std::shared_ptr<Fixed> version_, fonts_;
    std::shared_ptr<RegistryKeyProvider> previousVersion_, previousFonts_;
};

FontNameRecord MacFamily(const char* family) {
    return {1, 0, 0, 1, family};
}

TEST(TSystemFontTable, ListsTheInstalledTrueTypeFamiliesWithTheirStyles) {
    TSystemFontTable::Instance().ResetForTests();
    std::ostringstream messages;
    ASSERT_TRUE(TSystemFontTable::Instance().Load(&messages)) << messages.str();
    TSystemFontTable& table = TSystemFontTable::Instance();
    // Liberation Sans is Arial here: it prints as Arial does, in Helvetica of its style.
    const char* helvetica[4] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"};
    for (int style = 0; style < 4; ++style) {
        TSystemFontEntry* entry = table.Find("Liberation Sans", style);
        ASSERT_NE(entry, nullptr) << style;
        EXPECT_STREQ(entry->FamilyName.c_str(), "liberation sans");
        EXPECT_EQ(entry->Style, style);
        EXPECT_STREQ(entry->PDFAlternativeFont.c_str(), helvetica[style]);
    }
    EXPECT_STREQ(table.Find("Liberation Serif", 1)->PDFAlternativeFont.c_str(), "Times-Bold");
    EXPECT_STREQ(table.Find("Liberation Mono", 2)->PDFAlternativeFont.c_str(), "Courier-Oblique");
    EXPECT_STREQ(table.Find("DejaVu Sans", 0)->PDFAlternativeFont.c_str(), "");
    EXPECT_STREQ(WindowsCoreFace("LIBERATION SANS"), "arial");
    EXPECT_STREQ(WindowsCoreFace("liberation serif"), "times new roman");
    EXPECT_EQ(WindowsCoreFace("arial"), nullptr); // the core face itself stands in for nothing
    EXPECT_EQ(WindowsCoreFace("DejaVu Sans"), nullptr);
    // Families are found without regard to case; styles must match.
    EXPECT_NE(table.Find("LIBERATION SERIF", 1), nullptr);
    EXPECT_NE(table.Find("dejavu sans", 0), nullptr);
    EXPECT_EQ(table.Find("no such family", 0), nullptr);
    // Sorted by family without regard to case, then by style.
    for (int i = 1; i < table.Count(); ++i) {
        const TSystemFontEntry &a = table.Entry(i - 1), &b = table.Entry(i);
        int c = strcasecmp(a.FamilyName.c_str(), b.FamilyName.c_str());
        EXPECT_TRUE(c < 0 || (c == 0 && unsigned(a.Style) <= unsigned(b.Style))) << i;
    }
    TSystemFontTable::Instance().ResetForTests();
}

TEST(TSystemFontTable, MetricsComeFromFreeTypeOnceFound) {
    TSystemFontTable::Instance().ResetForTests();
    TSystemFontTable& table = TSystemFontTable::Instance();
    table.Load(nullptr);
    TSystemFontEntry* entry = table.Find("liberation sans", 0);
    ASSERT_NE(entry, nullptr);
    // Liberation Sans has the metrics of the face it stands in for.
    EXPECT_EQ(entry->UnitsPerEm, 2048);
    EXPECT_EQ(entry->Ascender, 1854);
    EXPECT_EQ(entry->Descender, -434);
    EXPECT_EQ(entry->Height, 2355);
    EXPECT_EQ(entry->LineGap, 67);
    EXPECT_DOUBLE_EQ(entry->WinPositiveRatio, 2048.0 / 2355);
    EXPECT_DOUBLE_EQ(entry->WinDescentOnAscentRatio, 434.0 / 1921);
    EXPECT_EQ(entry->Advances['A' - 32], 1366);
    // Code 0x80 is the euro sign, as wide as a digit: never the width of a control character.
    EXPECT_EQ(entry->Advances[0x80 - 32], entry->Advances['0' - 32]);
    EXPECT_EQ(entry->Advances[0x96 - 32], entry->Advances['0' - 32]); // en dash
    EXPECT_EQ(entry->LogFont.lfHeight, -1000);
    EXPECT_STREQ(entry->LogFont.lfFaceName, "liberation sans");
    EXPECT_EQ(table.Find("Liberation Sans", 0), entry); // found again without loading again
    TSystemFontTable::Instance().ResetForTests();
}

TEST(TSystemFontTable, TakesTrueTypeValuesAndReadsTheirFiles) {
    TempFolder folder;
    ScopedFontList list(folder.Path());
    std::filesystem::create_directories(folder.Path() + "/fonts");
    // arial.ttf in the system's fonts folder: family "Arial" from its Mac name record, macStyle 1 (bold).
    WriteWholeFile(folder.Path() + "/fonts/arial.ttf", BuildFontFile({MacFamily("Arial")}, 1));
    list.Add("Arial Bold (TrueType)", "arial.ttf");
    // A full path is used as it is; only Windows-platform names: the family still comes through.
    std::string windowsOnly = folder.File("win.ttf");
    folder.Write("win.ttf", BuildFontFile({{3, 1, 0x409, 1, Utf16BigEndian("Win Only")}}, 2));
    list.Add("whatever (truetype)", windowsOnly); // the suffix in any case
    // Not TrueType by name, or only the suffix, or not a string: ignored.
    std::string other = folder.File("other.ttf");
    folder.Write("other.ttf", BuildFontFile({MacFamily("Other")}, 0));
    list.Add("Other (OpenType)", other);
    list.Add(" (TrueType)", other);
    list.Add("Binary (TrueType)", other, REG_BINARY);
    // A missing file is left out silently; a truncated one with its error.
    list.Add("Missing (TrueType)", folder.Path() + "/missing.ttf");
    std::vector<uint8_t> cut = BuildFontFile({MacFamily("Cut")}, 0);
    cut.resize(cut.size() - 3);
    std::string truncated = folder.File("cut.ttf");
    folder.Write("cut.ttf", cut);
    list.Add("Cut (TrueType)", truncated);
    // A real face, so that Find can load its metrics.
    list.Add("Liberation Sans Bold (TrueType)", FontconfigFile("Liberation Sans:style=Bold"));

    std::ostringstream messages;
    TSystemFontTable& table = TSystemFontTable::Instance();
    EXPECT_TRUE(table.Load(&messages));
    EXPECT_EQ(messages.str(),
              "Error reading font file " + truncated + ": name string past the end of the file\n");
    ASSERT_EQ(table.Count(), 3);
    EXPECT_STREQ(table.Entry(0).FamilyName.c_str(), "arial");
    EXPECT_EQ(table.Entry(0).Style, 1);
    EXPECT_EQ(table.Entry(0).FullPath.c_str(), folder.Path() + "/fonts/arial.ttf");
    EXPECT_STREQ(table.Entry(0).PDFAlternativeFont.c_str(), "Helvetica-Bold");
    EXPECT_EQ(table.Entry(0).WinPositiveRatio, -1); // not loaded until found
    EXPECT_EQ(table.Entry(0).UnitsPerEm, INT_MAX);
    EXPECT_STREQ(table.Entry(1).FamilyName.c_str(), "liberation sans");
    EXPECT_STREQ(table.Entry(2).FamilyName.c_str(), "win only");
    EXPECT_EQ(table.Entry(2).Style, 2);

    EXPECT_EQ(table.Find("ARIAL", 2), nullptr);
    // Our arial.ttf has no glyphs: FreeType cannot use it, so it is not found rather than measured as 0.
    EXPECT_EQ(table.Find("ARIAL", 1), nullptr);
    EXPECT_EQ(table.Find("arial", 1), nullptr);
    TSystemFontEntry* bold = table.Find("Liberation Sans", 1);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->LogFont.lfWeight, 700);
    EXPECT_GT(bold->WinPositiveRatio, 0);
    // The table is built once: a second Load reads nothing.
    list.Add("Late (TrueType)", other);
    EXPECT_TRUE(table.Load(&messages));
    EXPECT_EQ(table.Count(), 3);
}

TEST(TrueTypeNames, EveryOffsetIsCheckedAgainstTheFile) {
    std::vector<uint8_t> good = BuildFontFile({MacFamily("Fine"), {1, 0, 1, 1, "Later Wins"}}, 3);
    std::string family, error;
    unsigned style = 0;
    FontMemoryBytes whole(good.data(), good.size());
    ASSERT_TRUE(ReadTrueTypeNames(whole, &family, &style, &error));
    EXPECT_EQ(family, "Later Wins");
    EXPECT_EQ(style, 3u);
    // Every cut of the file fails with a text, never reads past the end.
    for (size_t n = 0; n < good.size(); ++n) {
        FontMemoryBytes cut(good.data(), n);
        EXPECT_FALSE(ReadTrueTypeNames(cut, &family, &style, &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
    // A table count far beyond the file.
    std::vector<uint8_t> many = good;
    many[4] = 0xFF;
    FontMemoryBytes bad(many.data(), many.size());
    EXPECT_FALSE(ReadTrueTypeNames(bad, &family, &style, &error));
    EXPECT_EQ(error, "truncated table directory");
    // A long family is cut to 127 bytes.
    std::vector<uint8_t> longName = BuildFontFile({MacFamily(std::string(300, 'x').c_str())}, 0);
    FontMemoryBytes longBytes(longName.data(), longName.size());
    ASSERT_TRUE(ReadTrueTypeNames(longBytes, &family, &style, &error));
    EXPECT_EQ(family.size(), 127u);
}

} // namespace

namespace {

// Faces whose horizontal header gives a line FreeType takes but no text can be scaled by: not found.
TEST(TSystemFontTable, FacesWithoutAUsableLineHeightAreNotFound) {
    TempFolder folder;
    ScopedFontList list(folder.Path());
    const struct {
        const char* family;
        int16_t ascender, descender, lineGap; // hhea, of a 1000-unit em
        bool found;
    } cases[] = {
        {"Sound Line", 800, -200, 0, true},
        {"Tenth Line", 100, 0, 0, true},         // a tenth of the em: the least taken
        {"Sliver Line", 50, 0, 0, false},        // text at 423 would be drawn some 250 points high
        {"Negative Line", -300, -200, 0, false}, // upside down
        {"No Ascent", 0, -1000, 0, false},       // the descent share would divide by zero
    };
    for (const auto& c : cases) {
        TrueTypeFontSpec spec;
        spec.family = c.family;
        spec.ascender = c.ascender;
        spec.descender = c.descender;
        spec.lineGap = c.lineGap;
        const std::string file = folder.File(std::string(c.family) + ".ttf");
        WriteWholeFile(file, BuildTrueTypeFont(spec));
        list.Add(std::string(c.family) + " (TrueType)", file);
    }
    TSystemFontTable& table = TSystemFontTable::Instance();
    ASSERT_TRUE(table.Load(nullptr));
    for (const auto& c : cases) {
        const TSystemFontEntry* entry = table.Find(c.family, 0);
        EXPECT_EQ(entry != nullptr, c.found) << c.family;
        if (entry) {
            EXPECT_DOUBLE_EQ(entry->WinPositiveRatio, 1000.0 / (c.ascender - c.descender + c.lineGap));
        }
    }
}

} // namespace
