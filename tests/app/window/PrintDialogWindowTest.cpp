// The print dialog on the screen with a scheduler of the test's own: it lists the scheduler's queues,
// and the pages typed into it are the pages that arrive at the queue chosen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TOVXView.h"
#include "tests/app/window/AppWindowTestSupport.h"
#include "tests/support/CupsServerScope.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedState.h"
#include "tests/support/SuiteCupsScheduler.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kLedger = std::string(ORVEX_EXAMPLES_DIR) + "/ledger.qdf"; // three pages
constexpr const char* First = "orvex-first";                                 // the default queue
constexpr const char* Second = "orvex-second";

class PrintDialogWindow : public AppWindowTest {
protected:
    static void SetUpTestSuite() { SuiteCupsScheduler::Start({First, Second}); }
    static void TearDownTestSuite() { SuiteCupsScheduler::Stop(); }
    void SetUp() override {
        AppWindowTest::SetUp();
        ASSERT_TRUE(SuiteCupsScheduler::IsUp()) << SuiteCupsScheduler::Error();
        server_ = std::make_unique<CupsServerScope>(SuiteCupsScheduler::Get().Server());
    }
    void TearDown() override {
        server_.reset();
        AppWindowTest::TearDown();
    }

    std::unique_ptr<CupsServerScope> server_;
    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()}; // the layout moves into the report's folder
    ScopedExecutionLog log_;
    ScopedBoxRecording boxes_;
};

XvfbDisplay* printDisplay = nullptr;

TEST_F(PrintDialogWindow, TheQueueSelectedGetsThePagesTyped) {
    TOVXView view;
    // The queue that is not the default one, selected as /pt selects it.
    view.PrinterInfo().SelectPrinter(nullptr, Second, TKIVPrinterSetup(), nullptr);
    ASSERT_STREQ(view.PrinterInfo().PrinterName().c_str(), Second);
    ASSERT_TRUE(view.Document().AddFile(kLedger.c_str()));
    ASSERT_TRUE(view.Dispose(true));
    ASSERT_EQ(view.Document().Pages().Count(), 3);
    const size_t before = SuiteCupsScheduler::Get().JobFiles().size();
    printDisplay = display_;
    // Once GTK's print dialog shows (on the queue selected last, found in its list): the pages typed into
    // "Pages:", then Print.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        const std::string window = printDisplay->VisibleWindow("^Print$");
        if (window.empty())
            return;
        KillTimer(nullptr, id);
        PlayInBackground(*printDisplay, {{"windowfocus", "--sync", window},
                                         {"key", "alt+e"},
                                         {"type", "--delay", "30", "2-3"},
                                         {"key", "--delay", "60", "alt+p"}});
    });
    EXPECT_TRUE(view.PrintDocument(nullptr, nullptr, TKIVPrinterSetup()))
        << (boxes_.Boxes().empty() ? "" : boxes_.Boxes()[0]);
    ASSERT_TRUE(SuiteCupsScheduler::Get().WaitForJobFiles(before + 1));
    EXPECT_EQ(
        RunTool(SuiteCupsScheduler::Get().Env() + "lpstat -W completed -o " + Second + " | wc -l").output,
        "1\n");
    const std::string job = SuiteCupsScheduler::Get().JobFiles().back();
    EXPECT_TRUE(QpdfAccepts(job));
    EXPECT_EQ(PdfPages(job), 2);
    const std::string text = RunTool("pdftotext " + ShellQuote(job) + " -").output;
    EXPECT_NE(text.find("Page 2 of 3"), std::string::npos) << text;
    EXPECT_EQ(text.find("Page 1 of 3"), std::string::npos) << text;
    EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Boxes()[0];
}

} // namespace
