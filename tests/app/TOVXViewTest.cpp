// The view's roads in-process: the busy guard, the error boundary, cancelling a PDF run, and making a
// PDF setup current. The progress dialogs are stood in for by TScriptedProgress.
#include "app/TOVXView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/TOVXCommandLine.h"
#include "app/TraceFiles.h"
#include "core/BusyScope.h"
#include "core/TStrStream.h"
#include "core/TraceState.h"
#include "platform/WinUser.h"
#include "tests/app/TScriptedProgress.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kLedger = std::string(ORVEX_EXAMPLES_DIR) + "/ledger.qdf"; // three pages
const std::string kPages = std::string(ORVEX_EXAMPLES_DIR) + "/pages.qdf";   // two pages

// A view measuring for A4 PDF pages (no printer needed), its progress scripted, its message boxes recorded.
class ViewTest : public testing::Test {
protected:
    void SetUp() override {
        progress_ = new TScriptedProgress();
        view_.SetProgressSource(std::unique_ptr<TOVXProgressSource>(progress_));
        view_.PrinterInfo().UseNativePDF(TPDFPrinterSetup());
        view_.PrinterInfo().SetPaperSize(21000, 29700, 1);
    }
    std::string Pdf(const char* name) const { return dir_.File(name); }

    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()};
    ScopedProcessState state_; // the current PDF setup, which ApplyPdfSetup replaces
    ScopedExecutionLog log_;
    ScopedBoxRecording boxes_;
    TOVXView view_;
    TScriptedProgress* progress_ = nullptr;
};

TEST_F(ViewTest, CommandsFromALayoutsPollsAreRefusedAndDeferredWorkRunsAfterIt) {
    // Reading the report makes its folder the current one, where the trace switched on below opens: a
    // copy in the test's own folder.
    const std::string ledger = dir_.File("ledger.qdf");
    std::filesystem::copy_file(kLedger, ledger);
    ASSERT_TRUE(view_.Document().AddFile(ledger.c_str()));
    std::vector<std::string> seen;
    progress_->onPoll = [&] {
        if (progress_->polls > 1)
            return; // the first poll asks for everything once
        TStr text("");
        TStrStream messages(&text);
        const TPDFPrinterSetup setup;
        seen.push_back("relayout " + std::to_string(view_.Relayout()));
        seen.push_back(std::string("dispose ") + (view_.Dispose(true) ? "ran" : "refused"));
        seen.push_back(std::string("pdf ") +
                       (view_.PrintPDF(false, dir_.File("x.pdf").c_str(), setup, &messages, nullptr)
                            ? "ran"
                            : "refused"));
        seen.push_back(std::string("print ") +
                       (view_.PrintDocument(nullptr, "nowhere", TKIVPrinterSetup()) ? "ran" : "refused"));
        seen.push_back(std::string("setup ") + (view_.ApplyPdfSetup(setup) ? "ran" : "refused"));
        TOVXDocument& document = view_.Document();
        seen.push_back(std::string("close ") + (document.Close() ? "ran" : "refused"));
        seen.push_back(std::string("open ") + (document.Open(kPages.c_str()) ? "ran" : "refused"));
        seen.push_back(std::string("add ") + (document.AddFile(kPages.c_str()) ? "ran" : "refused"));
        seen.push_back("messages [" + std::string(text.c_str()) + "]");
        RunWhenIdle([&] {
            seen.push_back(std::string("deferred, ") + (IsBusy() ? "busy" : "idle") + ", relayout " +
                           std::to_string(view_.Relayout()));
        });
        TogglePlaceLog(); // a trace switched on from the debug menu waits too
        seen.push_back(std::string("trace ") + (PlaceLog ? "on" : "off"));
    };
    ASSERT_TRUE(view_.Dispose(true)) << (RecordedBoxes().empty() ? "" : RecordedBoxes()[0]);
    const bool traced = PlaceLog != nullptr;
    TogglePlaceLog(); // off again
    EXPECT_EQ(seen,
              (std::vector<std::string>{"relayout -1", "dispose refused", "pdf refused", "print refused",
                                        "setup refused", "close refused", "open refused", "add refused",
                                        "messages []", "trace off", "deferred, idle, relayout 3"}));
    EXPECT_TRUE(traced);
    EXPECT_TRUE(FileExists(dir_.File("trace.log"))) << "the trace opened in the report's folder";
    EXPECT_EQ(view_.Document().Files().size(), 1u);
    EXPECT_EQ(view_.Document().Pages().Count(), 3);
    EXPECT_TRUE(RecordedBoxes().empty()) << RecordedBoxes()[0];
    EXPECT_FALSE(FileExists(dir_.File("x.pdf")));
}

// Cancel pressed while the first page is written: nothing is saved (a file already there is left as it
// was) and the messages say the run was cancelled. The next run writes every page.
TEST_F(ViewTest, ACancelledPdfRunWritesNoFile) {
    dir_.Write("cut.pdf", "old output");
    progress_->cancelAfter = 1;
    TStr text("");
    TStrStream messages(&text);
    EXPECT_FALSE(
        view_.PrintPDF(false, Pdf("cut.pdf").c_str(), TPDFPrinterSetup(), &messages, kLedger.c_str()));
    EXPECT_EQ(progress_->shown, (std::vector<std::string>{"1/3"}));
    EXPECT_EQ(std::string(text.c_str()), "Cancelled: PDF file '" + Pdf("cut.pdf") + "' not written\n");
    EXPECT_EQ(ReadWholeFile(Pdf("cut.pdf")), "old output");
    EXPECT_EQ(RunTool("ls " + ShellQuote(dir_.Path())).output, "cut.pdf\n"); // no temporary left either
    EXPECT_TRUE(RecordedBoxes().empty());

    progress_->cancelAfter = 0;
    progress_->shown.clear();
    progress_->polls = 0;
    EXPECT_TRUE(view_.PrintPDF(false, Pdf("all.pdf").c_str(), TPDFPrinterSetup(), &messages, nullptr));
    EXPECT_EQ(progress_->shown, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_EQ(progress_->polls, 3); // the window's messages handled before every page
    EXPECT_EQ(PdfPages(Pdf("all.pdf")), 3);
}

TEST_F(ViewTest, ASilentPdfRunShowsNoProgress) {
    log_.Log().SetSilent(true);
    progress_->cancelAfter = 1;
    TStr text("");
    TStrStream messages(&text);
    EXPECT_TRUE(view_.PrintPDF(false, Pdf("all.pdf").c_str(), TPDFPrinterSetup(), &messages, kPages.c_str()));
    EXPECT_TRUE(progress_->shown.empty());
    EXPECT_EQ(PdfPages(Pdf("all.pdf")), 2);
}

TEST_F(ViewTest, AFailureWhileWritingEndsThePdfRunWithItsText) {
    progress_->throwAt = 2;
    TStr text("");
    TStrStream messages(&text);
    EXPECT_FALSE(
        view_.PrintPDF(false, Pdf("failed.pdf").c_str(), TPDFPrinterSetup(), &messages, kLedger.c_str()));
    EXPECT_EQ(std::string(text.c_str()), "EXCEPTION: progress failed\n");
    EXPECT_FALSE(FileExists(Pdf("failed.pdf"))); // nothing half-written presented as done
    EXPECT_TRUE(RecordedBoxes().empty());
    EXPECT_EQ(view_.Document().Pages().Count(), 3); // the document stays for the next try
}

TEST_F(ViewTest, ApplyPdfSetupMakesTheSetupCurrentAndLaysOutForIt) {
    ASSERT_TRUE(view_.Document().AddFile(kPages.c_str()));
    TPDFPrinterSetup a5;
    a5.PageSize = 4;        // A5, 148 x 210 mm
    a5.PageOrientation = 1; // landscape
    a5.PageWidth = 0;       // 0 is "not set": kept as -1
    a5.HIDPIforOle = 30000;
    EXPECT_TRUE(view_.ApplyPdfSetup(a5)) << (RecordedBoxes().empty() ? "" : RecordedBoxes()[0]);
    EXPECT_EQ(CommandLine.PdfSetup.PageSize, 4);
    EXPECT_EQ(CommandLine.PdfSetup.PageOrientation, 1);
    EXPECT_EQ(CommandLine.PdfSetup.PageWidth, -1);
    EXPECT_EQ(CommandLine.PdfSetup.PageHeight, -1);
    EXPECT_EQ(CommandLine.PdfSetup.HIDPIforOle, 30000);
    EXPECT_TRUE(view_.PrinterInfo().IsNativePDF());
    EXPECT_EQ(view_.PrinterInfo().PageWidth(), 21000);
    EXPECT_EQ(view_.PrinterInfo().PageHeight(), 14800);
    EXPECT_EQ(view_.Document().Pages().PageWidth(), 21000);
    EXPECT_EQ(view_.Document().Pages().PageHeight(), 14800);
    EXPECT_GT(view_.Document().Pages().Count(), 0);
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST(TOVXViewApplyPdfSetup, ASetupNoPdfPageCanHaveIsReported) {
    ScopedProcessState state;
    ScopedExecutionLog log;
    ScopedBoxRecording boxes;
    TOVXView view; // no measuring PDF page yet: the setup makes it
    TPDFPrinterSetup tiny;
    tiny.PageWidth = 50; // half a millimetre
    EXPECT_FALSE(view.ApplyPdfSetup(tiny));
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].rfind("ERROR: PDF ERROR - Page width 50 ", 0), 0u) << RecordedBoxes()[0];
    EXPECT_EQ(view.Document().Pages().Count(), 0);
}

// A batch run ends with its PDF: each page's records go once the page is written, while a run of the
// interactive program keeps them for the preview. Both write the same file.
TEST_F(ViewTest, ABatchPdfRunDropsEachPageOnceItIsWritten) {
    TStr text("");
    TStrStream messages(&text);
    ASSERT_TRUE(
        view_.PrintPDF(false, Pdf("kept.pdf").c_str(), TPDFPrinterSetup(), &messages, kLedger.c_str()))
        << text.c_str();
    TPageList& pages = view_.Document().Pages();
    ASSERT_EQ(pages.Count(), 3);
    for (int32_t i = 0; i < pages.Count(); ++i)
        EXPECT_GT(pages.Page(i)->RecordCount(), 0) << i;

    ScopedValue<TStr> report(CommandLine.ReportFile, TStr(kLedger.c_str()));
    ScopedValue<bool> batch(CommandLine.Batch, true);
    ScopedValue<bool> preview(CommandLine.Preview, false);
    ASSERT_TRUE(CommandLine.IsBatch());
    ASSERT_TRUE(
        view_.PrintPDF(false, Pdf("dropped.pdf").c_str(), TPDFPrinterSetup(), &messages, kLedger.c_str()))
        << text.c_str();
    ASSERT_EQ(pages.Count(), 3);
    for (int32_t i = 0; i < pages.Count(); ++i)
        EXPECT_EQ(pages.Page(i)->RecordCount(), 0) << i;
    EXPECT_TRUE(QpdfAccepts(Pdf("dropped.pdf")));
    EXPECT_EQ(ReadWholeFile(Pdf("dropped.pdf")), ReadWholeFile(Pdf("kept.pdf")));
}

} // namespace
