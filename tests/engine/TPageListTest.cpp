// TPageList::Dispose on scripted report trees: measuring attempts, the final run on a page recorder, the
// shared key table, abort, stall and the page limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/TCanvasRec.h"
#include "core/TFlag.h"
#include "engine/TPageList.h"
#include "engine/TPlacePar.h"
#include "qdl/QdlAbort.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "tests/engine/ScriptedTree.h"
#include "tests/support/TLoggingCanvas.h"
#include "tests/support/ThrownText.h"
#include "tests/support/TraceCapture.h"

namespace {

// Records what the loop tells it; aborts at the poll numbered abortAt (1 = the first poll).
class TRecordingCallback : public TPrintedPagesCallback {
public:
    void OnBegin() override { events.push_back("begin"); }
    void OnPage(int32_t page) override { events.push_back("page " + std::to_string(page)); }
    void OnEnd(int32_t pages) override { events.push_back("end " + std::to_string(pages)); }
    // The counter rises before the comparison, so polls are numbered from 1. The default abortAt
    // of -1 is never met by a count that climbs from 0, and a run with it is polled but not
    // stopped.
    bool IsAborted() override { return ++polls == abortAt; }

    std::vector<std::string> events;
    int polls = 0;
    int abortAt = -1;
};

// One root placement as the root's PrePrintNode saw it: its pass and whether it ran on a page recorder.
struct TSeen {
    int32_t pass;
    bool final;
    // EXPECT_EQ needs this for single entries and for whole vectors of placements.
    bool operator==(const TSeen& o) const { return pass == o.pass && final == o.final; }
};

// A report of class "Report" (port "Body", no children) that has `pages` pages: its port says "not
// finished" until the page count, kept by the node's StorePageState, reaches it. The root's PrePrintNode
// logs every placement; `changing` makes each placement occupy another rectangle, `greedy` asks for more.
class PageListTest : public ::testing::Test {
protected:
    // Builds the class first, then the root, then the device, because the device is given the
    // address of the root's key table. Scripts reach the fixture through the captured this, so a
    // test may set changing or greedy after this call and before Dispose.
    void MakeReport(int32_t pages) {
        TNodeClass* report = tree.AddClass("Report", {"Body"});
        // The counter goes up once per page, ahead of the root's placements, so it reads 1
        // throughout page 1. The fixture holds it and Dispose does not reset it, so a second run
        // in the same test would count on from there.
        report->codes.Append(Store("StorePageState", [this](TScriptedCall&) { ++page; }));
        report->codes.Append(PrePrint([this](TScriptedCall& call) {
            // Measuring runs draw on the device and the final run on a TCanvasRec, so the canvas
            // type alone tells them apart.
            const bool final = dynamic_cast<TCanvasRec*>(call.Canvas()) != nullptr;
            seen.push_back({call.Node().lastPass, final});
            // The entry was pushed just above, so the heights run 1, 2, 3 and so on. No two
            // attempts agree, and measuring cannot stop early for want of a change.
            const int32_t h = changing ? static_cast<int32_t>(seen.size()) : 100;
            call.Result().SetRect(TRect(0, 0, 100, h));
            if (greedy)
                call.Arg(1).AsFlag().Set(0x02);
            call.Canvas()->Line(0, 0, 100, page); // one drawing per placement
            // Two key names show which run wrote last. The value is the page number as text, which
            // lets the key test tell page 1's entry from page 2's.
            call.Node().globalKeys.Set(final ? "FINAL" : "MEASURED", std::to_string(page).c_str());
        }));
        report->Port(0)->codes.Append(FindFirst([this, pages](TScriptedCall& call) {
            // With pages = 2, page 1 tests 1 < 2 and raises the flag; page 2 tests 2 < 2, leaves
            // it alone, and the run ends there.
            if (page < pages)
                call.Arg(0).AsFlag().Set(0x02);
            // The root has no children, so the search answers -1 whether or not the flag was
            // raised.
            call.Result().SetId(TId(-1));
        }));
        root = tree.MakeRoot(0, 1);
        device = std::make_unique<TLoggingCanvas>(&root->globalKeys);
    }

    TScriptedTree tree;
    TNode* root = nullptr;
    std::unique_ptr<TLoggingCanvas> device;
    TPageList list;
    TRecordingCallback callback;
    std::vector<TSeen> seen;
    int32_t page = 0;
    bool changing = false;
    bool greedy = false;
};

} // namespace

// The rectangle stays 100 by 100, so the second attempt confirms the first and measuring stops.
// Passes 1 and 2 measure and pass 3 records; the final run takes a pass number of its own.
TEST_F(PageListTest, ADoneRootGivesOnePageAfterTwoMeasuringAttempts) {
    MakeReport(1);
    EXPECT_TRUE(list.Dispose(root, device.get(), 21000, 29700, &callback));
    EXPECT_EQ(callback.events, (std::vector<std::string>{"begin", "page 1", "end 1"}));
    EXPECT_EQ(seen, (std::vector<TSeen>{{1, false}, {2, false}, {3, true}}));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Outcome(), TDisposeOutcome::Done);
    EXPECT_EQ(list.StalledText(), "");
    EXPECT_EQ(list.PageWidth(), 21000);
    EXPECT_EQ(list.PageHeight(), 29700);
    EXPECT_EQ(list.KeyTableCount(), 1);
    TCanvasRec* p = list.Page(0);
    EXPECT_EQ(p->Target(), nullptr); // play-only
    EXPECT_EQ(p->RecordCount(), 3);  // PushState, the line, PopState
    // An index past the last page gives null, so callers can probe without checking Count first.
    EXPECT_EQ(list.Page(1), nullptr);
}

// Each page costs ten measuring attempts and one final run, so two pages make 22 placements. Pass
// numbers run on across pages: page 1 uses 1 to 11 and page 2 uses 12 to 22, with the final runs
// at indexes 10 and 21.
TEST_F(PageListTest, AChangingRootGetsTenMeasuringAttemptsPerPage) {
    MakeReport(2);
    changing = true;
    // The callback is optional; this run passes none.
    EXPECT_TRUE(list.Dispose(root, device.get(), 21000, 29700, nullptr));
    ASSERT_EQ(seen.size(), 22u);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(seen[i], (TSeen{1 + i, false})) << i;
        EXPECT_EQ(seen[11 + i], (TSeen{12 + i, false})) << i;
    }
    EXPECT_EQ(seen[10], (TSeen{11, true}));
    EXPECT_EQ(seen[21], (TSeen{22, true}));
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(PageListTest, AbortOnTheFirstPollRecordsNothing) {
    MakeReport(1);
    callback.abortAt = 1;
    EXPECT_FALSE(list.Dispose(root, device.get(), 21000, 29700, &callback));
    // The page is announced before the poll, so "page 1" appears although nothing was placed. An
    // aborted run sends no "end".
    EXPECT_EQ(callback.events, (std::vector<std::string>{"begin", "page 1"}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(list.Outcome(), TDisposeOutcome::Aborted);
}

TEST_F(PageListTest, AbortBeforeTheFinalAttemptAndThroughTheQdlHook) {
    MakeReport(3);
    callback.abortAt = 3; // two measuring attempts, then the poll before the final one
    EXPECT_FALSE(list.Dispose(root, device.get(), 21000, 29700, &callback));
    EXPECT_EQ(seen.size(), 2u);
    // The abort comes after measuring but before a page is recorded, so the list stays empty.
    EXPECT_EQ(list.Count(), 0);

    struct TAbortNow : TQdlAbortHook {
        bool IsAborted() override { return true; }
    } hook;
    SetQdlAbortHook(&hook);
    const bool ended = list.Dispose(root, device.get(), 21000, 29700, nullptr);
    // The hook is a local object, so it is taken out before the function ends and before later
    // tests can poll it.
    SetQdlAbortHook(nullptr);
    EXPECT_FALSE(ended);
    // Still the two placements of the first run: the hook stopped the second run before its first
    // attempt.
    EXPECT_EQ(seen.size(), 2u);
}

// A stalled run still counts as ended: Dispose returns true, OnEnd is sent and the pages are kept.
// Only Outcome and StalledText tell it from a finished one. Pages 1 to 33 use 99 placements, so
// the 101st is the second attempt of page 34, whose final run is still carried out.
TEST_F(PageListTest, AStalledRunEndsAfterItsPageAndSaysSo) {
    MakeReport(1000);
    greedy = true;
    TPlaceTraceCapture log;
    EXPECT_TRUE(list.Dispose(root, device.get(), 21000, 29700, &callback));
    // Three placements a page (the second attempt is unchanged); the 101st placement is on page 34.
    EXPECT_EQ(list.Count(), 34);
    EXPECT_EQ(callback.events.back(), "end 34");
    EXPECT_EQ(list.Outcome(), TDisposeOutcome::Stalled);
    EXPECT_EQ(list.OutcomePage(), 34);
    EXPECT_EQ(list.StalledText(), "Given up at page 34 because stalled");
    const std::string text = log.Text();
    EXPECT_NE(text.find("\n\nGiven up at page 34 because stalled\n"), std::string::npos);
    EXPECT_NE(text.find("\n\nPassing page 34 for printing\n"), std::string::npos);
}

TEST_F(PageListTest, ARunThatNeverEndsStopsAtThePageLimit) {
    MakeReport(1000);
    // Lowered for this list only. Without greedy the run does not stall, so the limit is what
    // stops it.
    list.pageLimit = 5;
    std::string text;
    EXPECT_TRUE(Threw([&] { list.Dispose(root, device.get(), 21000, 29700, &callback); }, &text));
    EXPECT_EQ(text, "Error placing nodes: page limit reached at page 5");
    // The five recorded pages survive the exception, and the loop below checks that each has let
    // go of the device.
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(callback.events.back(), "page 5"); // no OnEnd: not a normal end
    for (int32_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Page(i)->Target(), nullptr) << i;
    EXPECT_GE(TPageList::MaxPages, 100000);
}

TEST_F(PageListTest, KeysOfTheLastFinalAttemptShowOnNoPage) {
    MakeReport(2);
    EXPECT_TRUE(list.Dispose(root, device.get(), 21000, 29700, nullptr));
    // Must hold before going on, since Page(1) would be null otherwise and is dereferenced below.
    ASSERT_EQ(list.Count(), 2);
    const TKeyTable* keys = list.Page(0)->GetKeyTable();
    EXPECT_EQ(keys, list.Page(1)->GetKeyTable()); // one table for the run
    // The root's keys are copied before each final run. Page 1 copies MEASURED 1, then sets FINAL
    // 1 on the root; page 2 copies MEASURED 2 together with that FINAL 1.
    EXPECT_STREQ(keys->Get("MEASURED"), "2");
    EXPECT_STREQ(keys->Get("FINAL"), "1"); // page 2's final run set "2" after the copy
    EXPECT_STREQ(root->globalKeys.Get("FINAL"), "2");
}

TEST_F(PageListTest, AFailingFinalRunLeavesAPlayOnlyPage) {
    TNodeClass* report = tree.AddClass("Report");
    report->codes.Append(PrePrint([](TScriptedCall& call) {
        // Throws on the recorder only, so measuring succeeds and the failure falls in the final
        // run, when the page is already in the list.
        if (dynamic_cast<TCanvasRec*>(call.Canvas()))
            throw TExBase("final run failed");
        call.Result().SetRect(TRect(0, 0, 1, 1));
    }));
    root = tree.MakeRoot(0, 1);
    device = std::make_unique<TLoggingCanvas>(&root->globalKeys);
    EXPECT_TRUE(Threw([&] { list.Dispose(root, device.get(), 100, 100, nullptr); }));
    ASSERT_EQ(list.Count(), 1);
    // The device goes first, to show that the page kept after the failure has no need of it.
    device.reset();
    EXPECT_EQ(list.Page(0)->Target(), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.KeyTableCount(), 0);
}

TEST_F(PageListTest, TraceTextsOfARun) {
    MakeReport(1);
    TTraceCapture canvasLog(CanvasLog);
    TPlaceTraceCapture placeLog;
    EXPECT_TRUE(list.Dispose(root, device.get(), 210, 297, nullptr));
    const std::string canvasText = canvasLog.Text();
    const char* inOrder[] = {"ORVEX VERSION ",
                             "START DISPOSITION PageWidth=210 PageHeight=297\n\n",
                             "DISPOSING PAGE 1 ATTEMPT 0\n\n",
                             "DISPOSING PAGE 1 ATTEMPT 1\n\n",
                             "DISPOSING PAGE 1 FINAL ATTEMPT\n\n",
                             "TERMINATED DISPOSITION\n\n"};
    size_t at = 0;
    // Each search starts where the last match began, so the texts must appear in this order,
    // though others may stand between them. Pages count from 1 and attempts from 0.
    for (const char* line : inOrder) {
        at = canvasText.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << canvasText;
    }
    // Attempt 1 repeats the rectangle of attempt 0, so there is no third attempt.
    EXPECT_EQ(canvasText.find("ATTEMPT 2"), std::string::npos);
    const std::string placeText = placeLog.Text();
    at = 0;
    for (const char* line :
         {"\n\nPassing page 1 attempt 0\nPlacing Report UniqId:1 ", "\n\nPassing page 1 attempt 1\n",
          "\n\nPassing page 1 for printing\nPlacing Report "}) {
        at = placeText.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << placeText;
    }
}
