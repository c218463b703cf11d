// The progress dialogs on a backend that queues messages: their texts, Cancel stopping a layout at its
// next poll and a PDF run before its next page, a new dialog for every run, and silent runs.
#include "app/TOVXProgressDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "app/TOVXView.h"
#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVStrings.h"
#include "core/TStrStream.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedOrvexResources.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TQueueBackend.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kLedger = std::string(ORVEX_EXAMPLES_DIR) + "/ledger.qdf"; // three pages

class ProgressDialogs : public testing::Test {
protected:
    ScopedOrvexResources resources_; // first made, last gone
    void SetUp() override {
        ASSERT_TRUE(resources_.Registered());
        view_.SetProgressSource(std::make_unique<TOVXDialogProgressSource>());
        view_.PrinterInfo().UseNativePDF(TPDFPrinterSetup());
        view_.PrinterInfo().SetPaperSize(21000, 29700, 1);
    }

    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()};
    ScopedProcessState state_;
    ScopedExecutionLog log_;
    ScopedBoxRecording boxes_;
    TQueueBackend backend_;
    TOVXView view_;
};

TEST_F(ProgressDialogs, TheTextNamesThePageAndTheCountOrADash) {
    struct Case {
        bool printing;
        int page, pages;
        const char* text;
    } cases[] = {
        {true, 2, 5, "Stampa in corso della pagina 2 di 5"},
        {true, 0, -1, "Stampa in corso della pagina - di -"},
        {false, 3, 0, "Disposizione in corso (pagina 3)"},
        {false, 0, 7, "Disposizione in corso (pagina -)"},
    };
    TOVXProgressDialog shown;
    shown.CreateShown(nullptr);
    ASSERT_NE(shown.Handle(), nullptr);
    EXPECT_TRUE(IsWindowVisible(shown.Handle()));
    for (const Case& c : cases) {
        shown.SetProgress(c.printing, c.page, c.pages);
        EXPECT_STREQ(shown.Text().c_str(), c.text);
        EXPECT_EQ(backend_.ControlText(shown.Handle(), ctlProgressText), c.text);
    }
    // A text set before the dialog exists is what it shows when it comes.
    TOVXProgressDialog later;
    later.SetProgress(true, 1, 2);
    later.CreateShown(nullptr);
    EXPECT_EQ(backend_.ControlText(later.Handle(), ctlProgressText), "Stampa in corso della pagina 1 di 2");
}

TEST_F(ProgressDialogs, CancelStopsTheLayoutAtItsNextPoll) {
    ASSERT_TRUE(view_.Document().AddFile(kLedger.c_str()));
    backend_.onDialog = [&](HWND dialog, WORD id) {
        EXPECT_EQ(id, resProgress);
        backend_.Click(dialog, IDCANCEL);
    };
    EXPECT_FALSE(view_.Dispose(true));
    EXPECT_EQ(backend_.dialogsMade, 1);
    EXPECT_EQ(backend_.LiveDialog(), nullptr) << "the dialog goes with its layout";
    EXPECT_EQ(view_.Document().Pages().Count(), 0);
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_NE(boxes_.Boxes()[0].find("ABORTED"), std::string::npos) << boxes_.Boxes()[0];

    // Without a Cancel the next layout runs to its end with a dialog of its own.
    backend_.onDialog = nullptr;
    ASSERT_TRUE(view_.Document().AddFile(kLedger.c_str())); // the aborted layout cleared the document
    EXPECT_TRUE(view_.Dispose(true));
    EXPECT_EQ(backend_.dialogsMade, 2);
    EXPECT_EQ(view_.Document().Pages().Count(), 3);
}

TEST_F(ProgressDialogs, TheLayoutShowsThePageItLaysOut) {
    ASSERT_TRUE(view_.Document().AddFile(kLedger.c_str()));
    std::string last;
    backend_.whenIdle = [&] {
        if (HWND dialog = backend_.LiveDialog())
            last = backend_.ControlText(dialog, ctlProgressText);
    };
    EXPECT_TRUE(view_.Dispose(true));
    EXPECT_EQ(last, "Disposizione in corso (pagina 3)");
}

TEST_F(ProgressDialogs, AQuitRequestStopsTheLayoutAndStaysForTheMessageLoop) {
    ASSERT_TRUE(view_.Document().AddFile(kLedger.c_str()));
    backend_.onDialog = [&](HWND, WORD) { PostQuitMessage(3); };
    EXPECT_FALSE(view_.Dispose(true));
    ASSERT_EQ(backend_.queue.size(), 1u);
    EXPECT_EQ(backend_.queue.front().message, WM_QUIT);
    EXPECT_EQ(backend_.queue.front().wParam, 3u);
}

// A quit request met by a print or PDF run's poll (the window was closed) cancels the run and is put back
// for the message loop, which then ends the program.
TEST_F(ProgressDialogs, AQuitRequestCancelsAPrintRunAndStaysForTheMessageLoop) {
    TOVXPrintProgressDialog dialog;
    dialog.CreateShown(nullptr);
    ASSERT_NE(dialog.Handle(), nullptr);
    dialog.Poll();
    EXPECT_FALSE(dialog.Cancelled());
    PostQuitMessage(4);
    dialog.Poll();
    EXPECT_TRUE(dialog.Cancelled());
    ASSERT_EQ(backend_.queue.size(), 1u);
    EXPECT_EQ(backend_.queue.front().message, WM_QUIT);
    EXPECT_EQ(backend_.queue.front().wParam, 4u);
}

// Cancel pressed while the first page is written: no PDF is saved. The next run has a dialog of its own,
// not cancelled, and writes every page.
TEST_F(ProgressDialogs, ACancelledPdfRunWritesNothingAndTheNextRunStartsAfresh) {
    int idle = 0;
    backend_.whenIdle = [&] {
        // Idle once when the dialog shows (its first poll) and then once per page: cancel on the second.
        HWND dialog = backend_.LiveDialog();
        if (dialog && ++idle == 2 && backend_.dialogsMade == 1)
            backend_.Click(dialog, IDCANCEL);
    };
    TStr text("");
    TStrStream messages(&text);
    EXPECT_FALSE(
        view_.PrintPDF(false, dir_.File("cut.pdf").c_str(), TPDFPrinterSetup(), &messages, kLedger.c_str()));
    EXPECT_NE(std::string(text.c_str()).find("Cancelled: PDF file"), std::string::npos) << text.c_str();
    EXPECT_FALSE(FileExists(dir_.File("cut.pdf")));
    EXPECT_EQ(backend_.LiveDialog(), nullptr);
    EXPECT_TRUE(view_.PrintPDF(false, dir_.File("all.pdf").c_str(), TPDFPrinterSetup(), &messages, nullptr))
        << text.c_str();
    EXPECT_EQ(PdfPages(dir_.File("all.pdf")), 3);
    EXPECT_EQ(backend_.dialogsMade, 2);
}

TEST_F(ProgressDialogs, ASilentRunShowsNoDialog) {
    log_.Log().SetSilent(true);
    TStr text("");
    TStrStream messages(&text);
    EXPECT_TRUE(
        view_.PrintPDF(false, dir_.File("all.pdf").c_str(), TPDFPrinterSetup(), &messages, kLedger.c_str()));
    EXPECT_TRUE(view_.Dispose(true));
    EXPECT_EQ(backend_.dialogsMade, 0);
    EXPECT_EQ(PdfPages(dir_.File("all.pdf")), 3);
}

TEST(ProgressDialogsWithoutADisplay, KeepTheirTextAndNeverCancel) {
    TOVXPrintProgressDialog dialog;
    dialog.CreateShown(nullptr);
    EXPECT_EQ(dialog.Handle(), nullptr);
    dialog.SetProgress(1, 3);
    dialog.Poll();
    EXPECT_FALSE(dialog.Cancelled());
    TOVXDisposeProgressDialogCallback layout(nullptr);
    layout.OnBegin();
    EXPECT_FALSE(layout.IsAborted());
    TKIVStrings::Clear();
}

} // namespace
