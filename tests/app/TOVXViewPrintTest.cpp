// The view's print road in-process, against a CUPS scheduler of the test's own: the progress it shows,
// a Cancel while it prints, a failure on the way, and commands from its polls.
#include "app/TOVXView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/TOVXCommandLine.h"
#include "app/TraceFiles.h"
#include "core/BusyScope.h"
#include "core/TraceState.h"
#include "platform/WinUser.h"
#include "platform/WindowBackend.h"
#include "tests/app/TScriptedProgress.h"
#include "tests/support/CupsServerScope.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedState.h"
#include "tests/support/SuiteCupsScheduler.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kLedger = std::string(ORVEX_EXAMPLES_DIR) + "/ledger.qdf"; // three pages
constexpr const char* kPrinter = "orvex-view";

class ViewPrint : public testing::Test {
protected:
    static void SetUpTestSuite() { SuiteCupsScheduler::Start({kPrinter}); }
    static void TearDownTestSuite() { SuiteCupsScheduler::Stop(); }
    static PrivateCupsScheduler& Scheduler() { return SuiteCupsScheduler::Get(); }
    void SetUp() override {
        ASSERT_TRUE(SuiteCupsScheduler::IsUp()) << SuiteCupsScheduler::Error();
        server_ = std::make_unique<CupsServerScope>(Scheduler().Server());
        view_ = std::make_unique<TOVXView>();
        progress_ = new TScriptedProgress();
        view_->SetProgressSource(std::unique_ptr<TOVXProgressSource>(progress_));
        view_->PrepareMainWindow(); // the default printer, and the notifications that lay out for it
        jobs_ = Scheduler().JobFiles().size();
        // Reading a report makes its folder the current one (the trace files land there): the report is
        // a copy in the test's own folder, so nothing is written beside the examples.
        std::filesystem::copy_file(kLedger, ledger_);
    }
    void TearDown() override {
        view_.reset();
        server_.reset();
    }
    bool Print() { return view_->PrintDocument(ledger_.c_str(), kPrinter, TKIVPrinterSetup()); }

    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()};
    const std::string ledger_ = dir_.File("ledger.qdf");
    ScopedExecutionLog log_;
    ScopedBoxRecording boxes_;
    std::unique_ptr<CupsServerScope> server_;
    std::unique_ptr<TOVXView> view_;
    TScriptedProgress* progress_ = nullptr;
    size_t jobs_ = 0;
};

TEST_F(ViewPrint, EveryPageIsShownAndTheJobLands) {
    ASSERT_TRUE(Print()) << (RecordedBoxes().empty() ? "" : RecordedBoxes()[0]);
    EXPECT_EQ(progress_->shown, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_GE(progress_->polls, 3); // the job's abort procedure handled the messages between pages
    ASSERT_TRUE(Scheduler().WaitForJobFiles(jobs_ + 1));
    EXPECT_EQ(PdfPages(Scheduler().JobFiles().back()), 3);
    EXPECT_TRUE(RecordedBoxes().empty()) << RecordedBoxes()[0];
}

TEST_F(ViewPrint, ACancelWhilePrintingAbortsTheJob) {
    progress_->cancelAfter = 2; // Cancel pressed while the second page prints
    EXPECT_FALSE(Print());
    EXPECT_EQ(progress_->shown, (std::vector<std::string>{"1/3", "2/3"}));
    EXPECT_TRUE(RecordedBoxes().empty()) << RecordedBoxes()[0]; // a cancel is no error
    // A job that was aborted is never handed to the scheduler; a later one still lands.
    progress_->cancelAfter = 0;
    ASSERT_TRUE(Print());
    ASSERT_TRUE(Scheduler().WaitForJobFiles(jobs_ + 1));
    EXPECT_EQ(Scheduler().JobFiles().size(), jobs_ + 1);
}

TEST_F(ViewPrint, AFailureWhilePrintingIsReportedAndAbortsTheJob) {
    progress_->throwAt = 2;
    EXPECT_FALSE(Print());
    EXPECT_EQ(RecordedBoxes(), (std::vector<std::string>{"ERROR: EXCEPTION: progress failed"}));
    EXPECT_EQ(CurrentPrintProgress(), nullptr);
    EXPECT_FALSE(IsBusy());
    EXPECT_FALSE(view_->Document().InUse());
}

// StartPage or EndPage failing for the spooler's own reasons (not a Cancel) aborts the job, which never
// reaches the printer, and says which page and call failed.
TEST_F(ViewPrint, APageThatFailsAbortsTheJobAndIsReported) {
    struct Case {
        int poll; // the abort procedure is asked at StartPage and EndPage of every page
        const char* failure;
    } cases[] = {{3, "Error printing page 2: 'StartPage' failed: "},
                 {4, "Error printing page 2: 'EndPage' failed: "}};
    for (const Case& c : cases) {
        progress_->polls = 0;
        progress_->shown.clear();
        progress_->refuseAtPoll = c.poll;
        ScopedBoxRecording boxes;
        EXPECT_FALSE(Print()) << c.failure;
        ASSERT_EQ(RecordedBoxes().size(), 1u) << c.failure;
        EXPECT_EQ(RecordedBoxes()[0].rfind(std::string("ERROR: ") + c.failure, 0), 0u) << RecordedBoxes()[0];
        EXPECT_EQ(progress_->shown, (std::vector<std::string>{"1/3", "2/3"}));
    }
    progress_->refuseAtPoll = 0;
    ASSERT_TRUE(Print()); // the next job lands, and is the only one that did
    ASSERT_TRUE(Scheduler().WaitForJobFiles(jobs_ + 1));
    EXPECT_EQ(Scheduler().JobFiles().size(), jobs_ + 1);
    EXPECT_EQ(PdfPages(Scheduler().JobFiles().back()), 3);
}

// Nothing to print: the job is aborted before any page, and no empty document is sent.
TEST_F(ViewPrint, ADocumentWithoutPagesSendsNoJob) {
    EXPECT_FALSE(view_->PrintDocument(nullptr, kPrinter, TKIVPrinterSetup()));
    EXPECT_EQ(RecordedBoxes(),
              (std::vector<std::string>{"ERROR: Error printing: the document has no pages to print"}));
    EXPECT_TRUE(progress_->shown.empty());
    ASSERT_TRUE(Print());
    ASSERT_TRUE(Scheduler().WaitForJobFiles(jobs_ + 1));
    EXPECT_EQ(Scheduler().JobFiles().size(), jobs_ + 1);
}

TEST_F(ViewPrint, CommandsFromThePrintsPollsAreRefusedOrWait) {
    std::vector<std::string> seen;
    progress_->onPoll = [&] {
        if (progress_->shown.size() != 2 || !seen.empty())
            return; // once, during the second page
        seen.push_back(std::string("print ") + (Print() ? "ran" : "refused"));
        seen.push_back(std::string("close ") + (view_->Document().Close() ? "ran" : "refused"));
        RunWhenIdle(
            [&] { seen.push_back("deferred after " + std::to_string(progress_->shown.size()) + " pages"); });
        ToggleCanvasLog();
        seen.push_back(std::string("canvas trace ") + (CanvasLog ? "on" : "off"));
    };
    ASSERT_TRUE(Print());
    const bool traced = CanvasLog != nullptr;
    ToggleCanvasLog();
    EXPECT_EQ(seen, (std::vector<std::string>{"print refused", "close refused", "canvas trace off",
                                              "deferred after 3 pages"}));
    EXPECT_TRUE(traced);
    EXPECT_TRUE(FileExists(dir_.File("canvas.log"))) << "the trace opened in the report's folder";
    EXPECT_TRUE(Scheduler().WaitForJobFiles(jobs_ + 1));
}

// The print dialog's "current page" is the page the preview shows, not the first one.
TEST_F(ViewPrint, TheCurrentPageChosenInThePrintDialogIsThePageShown) {
    // The user leaves the print dialog with Print and "current page".
    struct CurrentPageBackend : WindowBackend {
        CurrentPageBackend() : previous(SetWindowBackend(this)) {}
        ~CurrentPageBackend() override { SetWindowBackend(previous); }
        const char* Name() const override { return "current page"; }
        PrintDialogAnswer PrintDialog(HWND, PrintDialogSettings* settings) override {
            settings->pages = PrintDialogPages::Current;
            return PrintDialogAnswer::Print;
        }
        WindowBackend* previous;
    } backend;
    ASSERT_TRUE(view_->Document().AddFile(ledger_.c_str()));
    view_->GotoPage(1); // lays the report out and shows its second page
    ASSERT_EQ(view_->CurrentPage(), 1);
    ASSERT_TRUE(view_->PrintDocument(nullptr, nullptr, TKIVPrinterSetup()))
        << (RecordedBoxes().empty() ? "" : RecordedBoxes()[0]);
    ASSERT_TRUE(Scheduler().WaitForJobFiles(jobs_ + 1));
    const std::string job = Scheduler().JobFiles().back();
    EXPECT_EQ(PdfPages(job), 1);
    const std::string text = RunTool("pdftotext " + ShellQuote(job) + " -").output;
    EXPECT_NE(text.find("Page 2 of 3"), std::string::npos) << text;
}

// A machine without printers: no scheduler to reach, or one with no queue. The interactive preparation
// reports why there is no default printer, once, and lays the report out for the PDF page, so the window
// has pages to show; the print command says there is no printer instead of showing an empty dialog.
TEST(ViewWithoutPrinters, TheReportIsLaidOutForThePdfPageAndPrintingSaysWhy) {
    PrivateCupsScheduler empty; // a scheduler with no queue
    ASSERT_TRUE(empty.Start()) << empty.Error();
    struct Case {
        std::string server;
        const char* reason;
        const char* printing; // the print command's error, or null when the dialog is shown
    } cases[] = {
        {"127.0.0.1:" + std::to_string(FreeLoopbackPort()), "RPC_S_SERVER_UNAVAILABLE: No print scheduler",
         "ERROR: Error printing: no printer can be had: RPC_S_SERVER_UNAVAILABLE"},
        {empty.Server(), "ERROR_INVALID_PRINTER_NAME", nullptr},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        ScopedCurrentDir cwd(dir.Path());
        ScopedProcessState state; // the command line
        ScopedExecutionLog log;
        ScopedBoxRecording boxes;
        CupsServerScope server(c.server);
        CommandLine.ReportFile = kLedger.c_str(); // an interactive start on a report
        TOVXView view;
        view.PrepareMainWindow();
        ASSERT_EQ(RecordedBoxes().size(), 1u) << c.server << ": " << RecordedBoxes().back();
        EXPECT_EQ(RecordedBoxes()[0].rfind(std::string("ERROR: Error: no default printer: ") + c.reason, 0),
                  0u)
            << RecordedBoxes()[0];
        EXPECT_TRUE(view.PrinterInfo().IsNativePDF());
        EXPECT_EQ(view.PrinterInfo().PageWidth(), 21000); // A4, the default PDF setup
        EXPECT_EQ(view.PrinterInfo().PageHeight(), 29700);
        EXPECT_EQ(view.Document().Pages().Count(), 3);

        RecordedBoxes().clear();
        EXPECT_FALSE(view.PrintDocument(nullptr, nullptr, TKIVPrinterSetup()));
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        if (c.printing)
            EXPECT_EQ(RecordedBoxes()[0].rfind(c.printing, 0), 0u) << RecordedBoxes()[0];
        else // reached: the dialog would list what there is (none can be shown here)
            EXPECT_NE(RecordedBoxes()[0].find("no print dialog can be shown"), std::string::npos)
                << RecordedBoxes()[0];
    }
}

} // namespace
