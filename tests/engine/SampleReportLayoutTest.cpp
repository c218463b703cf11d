// The sample reports of examples/, made with the report author and laid out by TPageList::Dispose on a
// logging device: the number of pages, the lines on each page (read from the recorded pages' dump) and
// the "Page N of M" footer, whose total comes from a global key set while the last page is measured.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/TCanvasRec.h"
#include "engine/TPageList.h"
#include "qdl/TNode.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TLoggingCanvas.h"
#include "tests/support/TempFolder.h"
#include "tools/TTestReport.h"

namespace {

std::string Sample(const char* name) {
    return ReadWholeFile(std::string(ORVEX_EXAMPLES_DIR) + "/" + name);
}

std::string Dump(TCanvasRec* page) {
    std::ostringstream s;
    page->Dump(s);
    return s.str();
}

// The texts of the page's WriteText records whose text matches pattern, in recording order.
std::vector<std::string> Texts(const std::string& dump, const char* pattern) {
    std::vector<std::string> found;
    const std::regex text(R"(WriteText Rect=\[[^\]]*\] Str=\[([^\]]*)\])");
    const std::regex want(pattern);
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), text); it != std::sregex_iterator(); ++it)
        if (std::regex_match((*it)[1].str(), want))
            found.push_back((*it)[1].str());
    return found;
}

struct TLaidOut {
    explicit TLaidOut(const char* name) : report(Sample(name)), device(&report.Root().globalKeys) {
        device.DisableOutput();
        ended = list.Dispose(&report.Root(), &device, 21000, 29700, nullptr);
    }
    TTestReport report;
    TLoggingCanvas device;
    TPageList list;
    bool ended = false;
};

} // namespace

TEST(SampleReportLayout, PagesPutFortyFiveLinesOnThePageAndTheRestOnTheNext) {
    EnsureSystemTables();
    TLaidOut run("pages.qdt");
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.list.Outcome(), TDisposeOutcome::Done);
    ASSERT_EQ(run.list.Count(), 2);
    const std::vector<std::string> first = Texts(Dump(run.list.Page(0)), "Line .*");
    const std::vector<std::string> second = Texts(Dump(run.list.Page(1)), "Line .*");
    ASSERT_EQ(first.size(), 45u);
    ASSERT_EQ(second.size(), 15u);
    EXPECT_EQ(first.front(), "Line 1: alpha.");
    EXPECT_EQ(first.back(), "Line 45: sierra.");
    EXPECT_EQ(second.front(), "Line 46: tango.");
    EXPECT_EQ(second.back(), "Line 60: hotel.");
}

TEST(SampleReportLayout, LedgerHasHeaderRowsRulesAndPageNOfM) {
    EnsureSystemTables();
    TLaidOut run("ledger.qdt");
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.list.Count(), 3);
    const size_t rowsPerPage[] = {24, 24, 7};
    int row = 1;
    for (int32_t p = 0; p < 3; ++p) {
        const std::string dump = Dump(run.list.Page(p));
        EXPECT_EQ(Texts(dump, "Quarterly ledger").size(), 1u) << p;
        const std::vector<std::string> rows = Texts(dump, "[0-9][0-9] .*");
        ASSERT_EQ(rows.size(), rowsPerPage[p]) << p;
        for (const std::string& r : rows) {
            char expected[3];
            std::snprintf(expected, sizeof expected, "%02d", row++);
            EXPECT_EQ(r.substr(0, 2), expected) << p;
        }
        // Two header rules, one rule per row, one above the footer.
        size_t lines = 0;
        for (size_t at = dump.find("Line Rect=["); at != std::string::npos;
             at = dump.find("Line Rect=[", at + 1))
            ++lines;
        EXPECT_EQ(lines, rowsPerPage[p] + 3) << p;
        EXPECT_EQ(Texts(dump, "Page .*"), std::vector<std::string>{"Page " + std::to_string(p + 1) + " of "});
        EXPECT_NE(dump.find("WriteGlobalKey Rect=[{(16000,200),(19000,800)}] Key=[PAGES]"),
                  std::string::npos);

        // Played onto a device with the page's own key table, the total is the last page's number.
        TLoggingCanvas player(run.list.Page(p)->GetKeyTable());
        player.EnableOutput();
        run.list.Page(p)->Playback(&player);
        const std::string calls = player.CallsText();
        EXPECT_NE(calls.find("[Page " + std::to_string(p + 1) + " of ]"), std::string::npos) << calls;
        EXPECT_NE(calls.find("InternalWriteText {(16000,27700),(19000,28300)} [3] 16"), std::string::npos)
            << calls;
    }
    EXPECT_EQ(row, 56);
}
