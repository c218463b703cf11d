// The recent files over a scratch settings file: the list's order and size, what is stored and read
// back, and the open menu they fill.
#include "app/TOVXRecentFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/OrvexResources.h"
#include "platform/MenuTable.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "tests/support/ScopedConfigHome.h"
#include "tests/support/ScopedOrvexResources.h"
#include "tests/support/TChoosingBackend.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* Key = TOVXRecentFiles::RegistryKey;

std::vector<std::string> Names(const TOVXRecentFiles& files) {
    std::vector<std::string> out;
    for (const TStr& entry : files.Entries())
        out.push_back(entry.c_str());
    return out;
}

// A value written the way another program (or a hand) might: any type, any bytes.
void SetValue(const char* name, DWORD type, const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(
        RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

// The stored value's type and bytes; "missing" when there is none.
std::string Stored(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, Key, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "missing";
    char data[512];
    DWORD size = sizeof data, type = REG_NONE;
    const LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return "missing";
    return std::to_string(type) + ":" + std::string(data, size);
}

class RecentFiles : public testing::Test {
protected:
    ScopedConfigHome config_; // the settings file is this test's own
    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()};
};

TEST_F(RecentFiles, AddMovesToTheFrontIgnoringCaseAndTheFifthEvicts) {
    TOVXRecentFiles files;
    for (const char* name : {"/r/a.qdf", "/r/b.qdf", "/r/c.qdf", "/r/d.qdf"})
        files.Add(name);
    EXPECT_EQ(Names(files), (std::vector<std::string>{"/r/d.qdf", "/r/c.qdf", "/r/b.qdf", "/r/a.qdf"}));
    files.Add("/R/C.QDF"); // second in the list, in another case: moved to the front, spelled as now
    EXPECT_EQ(Names(files), (std::vector<std::string>{"/R/C.QDF", "/r/d.qdf", "/r/b.qdf", "/r/a.qdf"}));
    files.Add("/r/e.qdf"); // a fifth name: the oldest goes
    EXPECT_EQ(Names(files), (std::vector<std::string>{"/r/e.qdf", "/R/C.QDF", "/r/d.qdf", "/r/b.qdf"}));
    files.Add("x/../f.qdf"); // relative names are made absolute against the current directory
    EXPECT_EQ(files.Entries().front().c_str(), dir_.Path() + "/f.qdf");
    files.Add("");
    EXPECT_EQ(files.Entries().size(), 4u);
}

TEST_F(RecentFiles, SaveStoresTheNewestAndLoadReadsThemBack) {
    TOVXRecentFiles files;
    for (const char* name : {"/r/a.qdf", "/r/b.qdf", "/r/c.qdf", "/r/d.qdf", "/r/e.qdf"})
        files.Add(name);
    files.Save();
    // REG_BINARY (3), the path's bytes without a terminator.
    EXPECT_EQ(Stored("MRU0"), "3:/r/e.qdf");
    EXPECT_EQ(Stored("MRU3"), "3:/r/b.qdf");
    EXPECT_EQ(Stored("MRU4"), "missing");
    TOVXRecentFiles again;
    again.Load();
    EXPECT_EQ(Names(again), Names(files));
}

// A list read shorter than the values stored (MRU1 is skipped) must not leave its old values behind: Save
// deletes the values from the entry count to MRU3, so the stale MRU3 never comes back as a duplicate.
TEST_F(RecentFiles, SaveDeletesTheValuesPastTheList) {
    SetValue("MRU0", REG_BINARY, "/r/a.qdf");
    SetValue("MRU1", REG_SZ, std::string("/r/b.qdf", 9));
    SetValue("MRU2", REG_BINARY, "/r/c.qdf");
    SetValue("MRU3", REG_BINARY, "/r/d.qdf");
    TOVXRecentFiles files;
    files.Load();
    ASSERT_EQ(Names(files), (std::vector<std::string>{"/r/a.qdf", "/r/c.qdf", "/r/d.qdf"}));
    files.Add("/r/c.qdf");
    files.Save();
    EXPECT_EQ(Stored("MRU2"), "3:/r/d.qdf");
    EXPECT_EQ(Stored("MRU3"), "missing");
    TOVXRecentFiles again;
    again.Load();
    EXPECT_EQ(Names(again), (std::vector<std::string>{"/r/c.qdf", "/r/a.qdf", "/r/d.qdf"}));
}

TEST_F(RecentFiles, LoadSkipsWhatIsNoPath) {
    struct Case {
        const char* value;
        DWORD type;
        std::string bytes;
    } cases[] = {
        {"MRU0", REG_BINARY, "/r/a.qdf"},
        {"MRU1", REG_SZ, std::string("/r/text.qdf", 12)},                  // a text value: not an entry
        {"MRU2", REG_BINARY, ""},                                          // empty: not an entry
        {"MRU3", REG_BINARY, std::string(TStr::MaxStoredLength + 1, 'x')}, // longer than a text can be
        {"MRU4", REG_BINARY, "/r/past.qdf"},                               // past the maximum
    };
    for (const Case& c : cases)
        SetValue(c.value, c.type, c.bytes);
    TOVXRecentFiles files;
    files.Load();
    EXPECT_EQ(Names(files), (std::vector<std::string>{"/r/a.qdf"}));
}

TEST_F(RecentFiles, ABrokenSettingsFileReadsAsNoEntriesAndSavingFailsQuietly) {
    TOVXRecentFiles files;
    files.Add("/r/a.qdf");
    std::filesystem::create_directories(config_.Path() + "/orvex");
    WriteWholeFile(config_.Path() + "/orvex/registry.ini", "[unterminated\n");
    files.Load();
    EXPECT_TRUE(files.Entries().empty());
    files.Add("/r/b.qdf");
    files.Save(); // the damaged file is never overwritten
    EXPECT_EQ(ReadWholeFile(config_.Path() + "/orvex/registry.ini"), "[unterminated\n");
}

// The open menu: its two fixed items and separator, then one item per entry, the long paths cut.
class OpenMenu : public RecentFiles {
protected:
    ScopedOrvexResources resources_; // first made, last gone
    void SetUp() override { ASSERT_TRUE(resources_.Registered()); }

    static std::vector<std::string> Items(HMENU menu) {
        std::vector<std::string> out;
        for (const MenuItem& item : *LookUpMenu(menu))
            out.push_back(item.flags & MF_SEPARATOR
                              ? "--"
                              : std::to_string(item.id) + (item.flags & MF_GRAYED ? " grey " : " ") +
                                    item.text);
        return out;
    }
};

TEST_F(OpenMenu, EntriesFollowTheSeparatorAndLongPathsShowTheirLastTwentyCharacters) {
    TOVXRecentFiles files;
    files.Add("/r/short.qdf");
    files.Add("/a/b/c/very-long-folder-name/report.qdf");
    HMENU menu = files.PrepareMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<std::string> expected{"32776 &Apri...", "32780 Stampa &PDF", "--",
                                            "620 ...lder-name/report.qdf", "621 /r/short.qdf"};
    EXPECT_EQ(Items(menu), expected);
    // Shown again after a change: the old items are replaced, not added to.
    files.Add("/r/short.qdf");
    EXPECT_EQ(Items(files.PrepareMenu()),
              (std::vector<std::string>{"32776 &Apri...", "32780 Stampa &PDF", "--", "620 /r/short.qdf",
                                        "621 ...lder-name/report.qdf"}));
    EXPECT_STREQ(TOVXRecentFiles::MenuText("C:\\a\\b\\c\\very-long-folder-name\\report.qdf").c_str(),
                 "...lder-name\\report.qdf");
    EXPECT_STREQ(TOVXRecentFiles::MenuText("12345678901234567890").c_str(), "12345678901234567890");
    EXPECT_STREQ(TOVXRecentFiles::MenuText("012345678901234567890").c_str(), "...12345678901234567890");
}

TEST_F(OpenMenu, MenuAnswersTheCommandOrTheEntryChosen) {
    TOVXRecentFiles files;
    files.Add("/r/a.qdf");
    files.Add("/r/b.qdf");
    {
        TStr name;
        EXPECT_EQ(files.Menu(nullptr, 10, 20, &name), 0) << "no display: nothing chosen";
        EXPECT_TRUE(name.IsNull());
    }
    TChoosingBackend backend;
    struct Case {
        UINT choice;
        int answer;
        const char* name;
    } cases[] = {
        {0, 0, ""}, // dismissed
        {cmdOpenFile, int(cmdOpenFile), ""},
        {cmdPrintPdf, int(cmdPrintPdf), ""},
        {620, 0, "/r/b.qdf"}, // the first entry: index 0
        {621, 1, "/r/a.qdf"},
    };
    for (const Case& c : cases) {
        backend.choice = c.choice;
        TStr name;
        EXPECT_EQ(files.Menu(nullptr, 10, 20, &name), c.answer) << c.choice;
        EXPECT_STREQ(name.c_str(), c.name) << c.choice;
    }
    EXPECT_EQ(backend.shownAt.x, 10);
    EXPECT_EQ(backend.shownAt.y, 20);
    EXPECT_TRUE(backend.returnsCommand);
}

} // namespace
