// The preview window's menus and dialogs together: the PDF dialog road (print, accept, cancel, a run
// that writes nothing), the open dialog, and the recent files kept across the object's life.
#include "app/TOVXDialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "app/TOVXCommandLine.h"
#include "app/TOVXProgressDialog.h"
#include "app/TOVXView.h"
#include "app/pdf/TPDFDialog.h"
#include "app/ui/OrvexResources.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedConfigHome.h"
#include "tests/support/ScopedOrvexResources.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TChoosingBackend.h"
#include "tests/support/TQueueBackend.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kLedger = std::string(ORVEX_EXAMPLES_DIR) + "/ledger.qdf"; // three pages

// Plays dialogs without a display: the backend calls onDialog for a dialog it makes, and the
// handler types and clicks in the user's place. Members are made in the order written and
// destroyed in reverse, so the view and dialogs go before the folders and the backend they work
// with.
class ViewDialogs : public testing::Test {
protected:
    ScopedOrvexResources resources_; // first made, last gone
    void SetUp() override {
        ASSERT_TRUE(resources_.Registered());
        // Layouts are measured on the PDF page, so the tests need no selected printer. The paper
        // is A4 in hundredths of a millimetre: 21000 by 29700.
        view_.PrinterInfo().UseNativePDF(TPDFPrinterSetup());
        view_.PrinterInfo().SetPaperSize(21000, 29700, 1);
    }
    // Plays the PDF dialog with `pdf` and notes what the messages dialog shows, then closes it.
    void Play(std::function<void(HWND)> pdf) {
        // The handler must be in place before PrintPdfDialog runs, since it is called from within
        // that call. The print dialog goes to the test's own steps; any other dialog must be the
        // messages dialog, whose text is read before the click closes it.
        backend_.onDialog = [this, pdf](HWND dialog, WORD id) {
            if (id == resPdfPrint) {
                pdf(dialog);
            } else {
                EXPECT_EQ(id, resPdfMessages);
                messages_ = backend_.ControlText(dialog, ctlPdfMessagesText);
                backend_.Click(dialog, ctlPdfMessagesClose);
            }
        };
        dialogs_.PrintPdfDialog(view_);
    }

    // Must be made before dialogs_ and outlive it: the recent files are read when a TOVXDialogs is
    // made and written when it is destroyed.
    ScopedConfigHome config_;
    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()};
    ScopedProcessState state_; // the current PDF setup
    ScopedExecutionLog log_;
    ScopedBoxRecording boxes_;
    TQueueBackend backend_;
    TOVXView view_;
    TOVXDialogs dialogs_{view_};
    std::string messages_;
};

TEST_F(ViewDialogs, PrintPdfWritesTheFileAndShowsItsMessages) {
    ASSERT_TRUE(view_.Document().AddFile(kLedger.c_str()));
    // Given without an extension: the file written, the name kept in the view and the name in the
    // messages must all have .pdf added.
    const std::string name = dir_.File("out");
    Play([&](HWND d) {
        backend_.Type(d, ctlPdfPrintOutput, name);
        backend_.Click(d, IDOK);
    });
    EXPECT_TRUE(QpdfAccepts(name + ".pdf"));
    EXPECT_EQ(PdfPages(name + ".pdf"), 3);
    EXPECT_EQ(view_.PdfOutputName().c_str(), name + ".pdf");
    const std::string ending = "\r\nOK, CREATED PDF FILE '" + name + ".pdf'\r\n";
    // Must be an ASSERT: with a shorter text the unsigned subtraction below would wrap, and substr
    // would throw.
    ASSERT_GE(messages_.size(), ending.size()) << messages_;
    EXPECT_EQ(messages_.substr(messages_.size() - ending.size()), ending) << messages_;
    EXPECT_EQ(messages_.find("\n\n"), std::string::npos) << "every line end is CR LF";
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ViewDialogs, AcceptMakesTheSetupAndTheNameCurrentAndWritesNothing) {
    ASSERT_TRUE(view_.Document().AddFile(kLedger.c_str()));
    const std::string name = dir_.File("later.pdf");
    Play([&](HWND d) {
        // A5 is page size 4 in the PDF setup and 148 mm wide, which gives the page width of 14800
        // checked below.
        backend_.Select(d, ctlPdfPrintPaper, "A5");
        backend_.Type(d, ctlPdfPrintOutput, name);
        backend_.Click(d, TPDFDialog::Accept);
    });
    EXPECT_EQ(CommandLine.PdfSetup.PageSize, 4);
    EXPECT_EQ(view_.PdfOutputName().c_str(), name);
    EXPECT_EQ(view_.Document().Pages().PageWidth(), 14800); // laid out for the A5 page
    EXPECT_FALSE(FileExists(name));
    EXPECT_EQ(messages_, "");
    // Only the print dialog was made; Accept opens no messages dialog, as there was no run to
    // report.
    EXPECT_EQ(backend_.dialogsMade, 1);
}

TEST_F(ViewDialogs, CancelChangesNothing) {
    ASSERT_TRUE(view_.Document().AddFile(kLedger.c_str()));
    // A name set beforehand shows that Cancel leaves it alone; the page size likewise stays at the
    // default 3 although A3 was selected.
    view_.SetPdfOutputName("kept.pdf");
    Play([&](HWND d) {
        backend_.Select(d, ctlPdfPrintPaper, "A3");
        backend_.Click(d, IDCANCEL);
    });
    EXPECT_EQ(CommandLine.PdfSetup.PageSize, 3);
    EXPECT_STREQ(view_.PdfOutputName().c_str(), "kept.pdf");
    EXPECT_EQ(backend_.dialogsMade, 1);
}

TEST_F(ViewDialogs, APdfThatCannotBeWrittenIsReportedAsNotCreated) {
    ASSERT_TRUE(view_.Document().AddFile(kLedger.c_str()));
    // The folders do not exist, so the file cannot be created. The name already ends in .pdf and
    // is reported unchanged.
    const std::string name = dir_.File("no/such/folder/out.pdf");
    Play([&](HWND d) {
        backend_.Type(d, ctlPdfPrintOutput, name);
        backend_.Click(d, IDOK);
    });
    EXPECT_NE(messages_.find("\r\nERROR, PDF FILE '" + name + "' NOT CREATED!\r\n"), std::string::npos)
        << messages_;
    EXPECT_FALSE(FileExists(name));
}

// Nothing written is never reported as created: Cancel pressed in the progress dialog before the first
// page is done, and a report that cannot be laid out for the setup.
TEST_F(ViewDialogs, ARunThatWritesNothingIsNeverReportedAsCreated) {
    // Makes runs show the progress dialog, which the first case needs for its Cancel.
    view_.SetProgressSource(std::make_unique<TOVXDialogProgressSource>());
    // The content is no report, but Open still succeeds: the damage comes to light only when the
    // document is laid out.
    dir_.Write("damaged.qdf", std::string(300, 'x'));
    struct Case {
        std::string report;
        bool cancel;
        std::string ending;
    } cases[] = {
        {kLedger, true,
         "Cancelled: PDF file '" + dir_.File("out.pdf") + "' not written\r\n\r\nCANCELLED, PDF FILE '" +
             dir_.File("out.pdf") + "' NOT CREATED!\r\n"},
        {dir_.File("damaged.qdf"), false,
         "The document could not be laid out for this PDF setup\r\n\r\nERROR, PDF FILE '" +
             dir_.File("out.pdf") + "' NOT CREATED!\r\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(view_.Document().Open(c.report.c_str()));
        // Cleared for each case, so a run that shows no messages dialog cannot pass with the text
        // of the case before.
        messages_.clear();
        // A handler of its own instead of Play, which knows no progress dialog. It is set again in
        // each pass because it refers to the current case.
        backend_.onDialog = [&](HWND dialog, WORD id) {
            if (id == resPdfPrint) {
                backend_.Type(dialog, ctlPdfPrintOutput, dir_.File("out.pdf"));
                backend_.Click(dialog, IDOK);
            } else if (id == resProgress) {
                if (c.cancel)
                    backend_.Click(dialog, IDCANCEL); // seen before the first page is written
            } else {
                messages_ = backend_.ControlText(dialog, ctlPdfMessagesText);
                backend_.Click(dialog, ctlPdfMessagesClose);
            }
        };
        ScopedBoxRecording boxes;
        dialogs_.PrintPdfDialog(view_);
        ASSERT_GE(messages_.size(), c.ending.size()) << messages_;
        // The reason comes first, then the closing line, which says CANCELLED for the user's
        // Cancel and ERROR for a failed layout.
        EXPECT_EQ(messages_.substr(messages_.size() - c.ending.size()), c.ending) << messages_;
        // Both cases aim at the same file, so it must be absent after each of them.
        EXPECT_FALSE(FileExists(dir_.File("out.pdf"))) << c.report;
    }
}

TEST_F(ViewDialogs, TheOpenDialogAsksForReports) {
    TChoosingBackend files;
    // The name the dialog will answer with; OpenDialog must return true and hand it over
    // unchanged.
    files.fileName = dir_.File("r.qdf");
    TStr name;
    EXPECT_TRUE(dialogs_.OpenDialog(nullptr, &name));
    EXPECT_EQ(name.c_str(), dir_.File("r.qdf"));
    EXPECT_EQ(files.asked, "open");
    EXPECT_EQ(files.filter, "QDF Files|*.qdf|All Files|*.*|");
    EXPECT_EQ(files.title, "Open an QDF file");
}

TEST_F(ViewDialogs, TheRecentFilesAreReadWhenMadeAndWrittenWhenGone) {
    {
        // The block ends the life of the first object, and that writes the list. The second object
        // has to be made after it, since it reads the list only while being made.
        TOVXDialogs first(view_);
        first.AddRecentFile("/r/a.qdf");
        first.AddRecentFile("/r/b.qdf");
    }
    TOVXDialogs second(view_);
    ASSERT_EQ(second.RecentFiles().Entries().size(), 2u);
    // The file added last comes first.
    EXPECT_STREQ(second.RecentFiles().Entries()[0].c_str(), "/r/b.qdf");
}

} // namespace
