// The PDF dialog: its rules as tables (what it shows at the start, what the update step enables, how the
// values read back), then the dialog itself on a backend without a display, played by a script.
#include "app/pdf/TPDFDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ui/OrvexResources.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedOrvexResources.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TQueueBackend.h"
#include "tests/support/TempFolder.h"

namespace {

// Lengths are hundredths of a millimetre and the resolution is hundredths of a DPI: 20000 is shown
// as "200" and 15050 as "150.5". A width or height of -1 means that no own size is given.
TPDFPrinterSetup MakeSetup(int32_t size, int32_t orientation, int32_t width, int32_t height, int32_t dpi) {
    TPDFPrinterSetup setup;
    setup.PageSize = size;
    setup.PageOrientation = orientation;
    setup.PageWidth = width;
    setup.PageHeight = height;
    setup.HIDPIforOle = dpi;
    return setup;
}

TEST(PdfDialogRules, ThePaperListEndsWithCustom) {
    std::vector<std::string> names;
    for (const TPDFPaper& row : PdfDialogPapers())
        names.push_back(std::to_string(row.pageSize) + " " + row.name);
    // Number and name are compared together and in order, so a moved, renumbered or renamed paper
    // fails here. The tables below use the same numbers, 12 being the custom size.
    EXPECT_EQ(names, (std::vector<std::string>{"0 LETTER", "1 LEGAL", "2 A3", "3 A4", "4 A5", "5 B4", "6 B5",
                                               "7 EXECUTIVE", "8 US4x6", "9 US4x8", "10 US5x7", "11 COMM10",
                                               "12 CUSTOM"}));
    // The numbers just outside 0 to 12 find no paper. -1 is also what the fields hold when the
    // setup's page size is not in the list.
    EXPECT_EQ(FindPdfDialogPaper(-1), nullptr);
    EXPECT_EQ(FindPdfDialogPaper(13), nullptr);
}

TEST(PdfDialogRules, StartShowsTheSetupAndUpdateEnablesByThePaper) {
    // One given size is enough to select the custom paper: 12550 by -1 starts on paper 12 with
    // "125.5" and an empty height. For a listed paper the texts come from its own size, swapped in
    // landscape, so A5 (148 by 210) reads 210 by 148. An unlisted size such as 40 selects nothing,
    // leaves both texts empty and lets the user type a size, as for custom.
    struct Case {
        const char* what;
        TPDFPrinterSetup setup;
        const char* output;
        // Print PDF needs this flag and an output name. The custom width case has the flag but an
        // empty name, the last case has a name but not the flag, and both expect the button off.
        bool printAllowed;
        // shown after the start and its update step:
        int32_t paper;
        const char *width, *height, *dpi;
        bool portrait, customSize, orientation, printPdf;
    } cases[] = {
        {"the default: A4 portrait", TPDFPrinterSetup(), "r.pdf", true, 3, "210", "297", "150", true, false,
         true, true},
        {"a custom size", MakeSetup(3, 0, 20000, 25000, 15000), "r.pdf", true, 12, "200", "250", "150", true,
         true, false, true},
        {"a custom width only", MakeSetup(3, 1, 12550, -1, 30000), "", true, 12, "125.5", "", "300", false,
         true, false, false},
        {"A5 landscape: the sizes swap", MakeSetup(4, 1, -1, -1, 15050), "r.pdf", true, 4, "210", "148",
         "150.5", false, false, true, true},
        {"COMM10 is wider than high", MakeSetup(11, 0, -1, -1, 15000), "r.pdf", true, 11, "241.3", "107.95",
         "150", true, false, true, true},
        {"a page size not listed", MakeSetup(40, 0, -1, -1, 15000), "r.pdf", true, -1, "", "", "150", true,
         true, false, true},
        {"no report: Print PDF stays off", TPDFPrinterSetup(), "r.pdf", false, 3, "210", "297", "150", true,
         false, true, false},
    };
    for (const Case& c : cases) {
        TPDFDialogFields fields = PdfDialogStart(c.setup, c.output);
        // The fields are compared after this call, so the expected texts are what the start and
        // the update step leave together.
        const TPDFDialogEnabling enabling = PdfDialogUpdate(fields, c.printAllowed);
        EXPECT_EQ(fields.paper, c.paper) << c.what;
        EXPECT_STREQ(fields.width.c_str(), c.width) << c.what;
        EXPECT_STREQ(fields.height.c_str(), c.height) << c.what;
        EXPECT_STREQ(fields.oleDpi.c_str(), c.dpi) << c.what;
        EXPECT_STREQ(fields.output.c_str(), c.output) << c.what;
        EXPECT_EQ(fields.portrait, c.portrait) << c.what;
        EXPECT_EQ(enabling.customSize, c.customSize) << c.what;
        EXPECT_EQ(enabling.orientation, c.orientation) << c.what;
        EXPECT_EQ(enabling.printPdf, c.printPdf) << c.what;
    }
}

// A comma or a point separates the decimals and blanks around the number are ignored. Values are
// multiplied by 100 and rounded: "12,5" gives 1250, and "12.345" gives 1234.5 and so 1235. An
// empty text is 0 without an error, while a malformed, negative or too large size gives -1 and an
// error line.
TEST(PdfDialogRules, ReadingTheFieldsGivesTheSetupOrTheErrorLines) {
    struct Case {
        int32_t paper;
        const char *width, *height, *dpi;
        // The orientation is read for a custom size too, although the dialog disables its buttons
        // there: false gives 1 with paper 12 as well as with A5.
        bool portrait;
        // read back:
        int32_t size, orientation, pageWidth, pageHeight, oleDpi;
        // One line per rejected field, in the order width, height, DPI, each closed by a line
        // feed. An empty string means that the fields were read without an error.
        const char* errors;
    } cases[] = {
        {12, "12,5", "297", "300", true, 3, 0, 1250, 29700, 30000, ""},
        {12, "12.345", " 20 ", "72.5", false, 3, 1, 1235, 2000, 7250, ""},
        {12, "12a", "1.2.3", "300", true, 3, 0, -1, -1, 30000,
         "Invalid width format\nInvalid height format\n"},
        {-1, "", "100", "x", true, 3, 0, 0, 10000, -1, "Invalid OLE DPI format\n"}, // no paper: as custom
        {4, "junk", "junk", "150", false, 4, 1, -1, -1, 15000, ""}, // a standard paper ignores the edits
        {12, "-5", "99999999999", "", true, 3, 0, -1, -1, 0, "Invalid width format\nInvalid height format\n"},
    };
    for (const Case& c : cases) {
        TPDFDialogFields fields;
        fields.paper = c.paper;
        fields.width = c.width;
        fields.height = c.height;
        fields.oleDpi = c.dpi;
        fields.portrait = c.portrait;
        fields.output = "out";
        TPDFPrinterSetup setup; // PageSize 3, kept by a custom size
        TStr name;
        const TStr errors = PdfDialogRead(fields, setup, name);
        EXPECT_STREQ(errors.c_str(), c.errors) << c.width;
        EXPECT_EQ(setup.PageSize, c.size) << c.width;
        EXPECT_EQ(setup.PageOrientation, c.orientation) << c.width;
        EXPECT_EQ(setup.PageWidth, c.pageWidth) << c.width;
        EXPECT_EQ(setup.PageHeight, c.pageHeight) << c.width;
        EXPECT_EQ(setup.HIDPIforOle, c.oleDpi) << c.width;
        // The name comes back as typed, also when a number was rejected. The extension is not
        // added in this step.
        EXPECT_STREQ(name.c_str(), "out");
    }
}

TEST(PdfDialogRules, ANameWithoutExtensionGetsPdf) {
    EXPECT_STREQ(PdfOutputWithExtension("report").c_str(), "report.pdf");
    // A dot in a folder name does not count as an extension; the last part of the path decides.
    EXPECT_STREQ(PdfOutputWithExtension("/d.x/report").c_str(), "/d.x/report.pdf");
    EXPECT_STREQ(PdfOutputWithExtension("report.PDF").c_str(), "report.PDF");
    // An extension other than pdf is kept, not replaced or followed by a second one.
    EXPECT_STREQ(PdfOutputWithExtension("report.txt").c_str(), "report.txt");
}

// AnswerBox is a free function and cannot reach the fixture, so its reply and its record of
// questions live here. SetUp resets both, so that one test does not see what another left.
int answer = IDOK;
std::vector<std::string> asked;
int AnswerBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    asked.push_back(std::string(caption) + ": " + text);
    // The reply is read at the moment of the question, so a script can change it while the dialog
    // is open.
    return answer;
}

// The dialog on a backend that plays the user: the script runs once the dialog exists.
class PdfDialog : public testing::Test {
protected:
    ScopedOrvexResources resources_; // first made, last gone
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no dialog is opened
        // without its resources.
        ASSERT_TRUE(resources_.Registered());
        asked.clear();
        answer = IDOK;
    }
    // Returns what Execute returns, which is the id of the button that ended the dialog. The
    // script therefore has to end with a click that closes it.
    INT_PTR Run(TPDFDialog& dialog, std::function<void(HWND)> script) {
        backend_.onDialog = [&, script](HWND handle, WORD id) {
            EXPECT_EQ(id, resPdfPrint);
            // Set before the script runs, because Enabled and Text look up their controls through
            // this handle.
            shown_ = handle;
            script(handle);
        };
        return dialog.Execute(nullptr);
    }
    bool Enabled(int id) { return backend_.IsWindowEnabled(backend_.GetDlgItem(shown_, id)); }
    std::string Text(int id) { return backend_.ControlText(shown_, id); }

    TempFolder dir_;
    ScopedMessageBoxHandler boxes_{AnswerBox};
    TQueueBackend backend_;
    HWND shown_ = nullptr;
};

TEST_F(PdfDialog, ACustomSetupOpensOnCustomWithItsSizeAndNoOrientation) {
    TPDFDialog dialog(MakeSetup(3, 0, 20000, 25000, 15000), true);
    dialog.SetOutput("r.pdf");
    std::string paper;
    // Both start as the opposite of what is expected, so a script that did not run fails the test.
    bool custom = false, portrait = true;
    const INT_PTR result = Run(dialog, [&](HWND d) {
        const auto& combo = backend_.Find(backend_.GetDlgItem(d, ctlPdfPrintPaper))->items;
        const LRESULT selected = backend_.Find(backend_.GetDlgItem(d, ctlPdfPrintPaper))->selected;
        ASSERT_EQ(combo.size(), 13u);
        // The selection is an index into the items, and the number stored with the item is the
        // page size. Checking both shows that the selected row carries the right paper.
        paper = combo[size_t(selected)].first + " " + std::to_string(combo[size_t(selected)].second);
        custom = Enabled(ctlPdfPrintWidth) && Enabled(ctlPdfPrintHeight);
        // Joined with "or", so the false expected below proves that both buttons are off. The
        // sizes above are joined with "and", since both must be on.
        portrait = Enabled(ctlPdfPrintPortrait) || Enabled(ctlPdfPrintLandscape);
        backend_.Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(paper, "CUSTOM 12");
    EXPECT_TRUE(custom);
    EXPECT_FALSE(portrait);
}

TEST_F(PdfDialog, ChoosingA5InLandscapeShowsItsSizeAndAcceptGivesTheSetup) {
    TPDFDialog dialog(TPDFPrinterSetup(), true);
    dialog.SetOutput("r.pdf");
    std::string size;
    const INT_PTR result = Run(dialog, [&](HWND d) {
        backend_.Select(d, ctlPdfPrintPaper, "A5");
        backend_.Check(d, {ctlPdfPrintPortrait, ctlPdfPrintLandscape}, ctlPdfPrintLandscape);
        backend_.Type(d, ctlPdfPrintOleDpi, "300");
        // The sizes are read later, from the idle hook, when the dialog has had its turn to react
        // to the paper and orientation chosen above.
        backend_.whenIdle = [&, d] {
            backend_.whenIdle = nullptr;
            size = Text(ctlPdfPrintWidth) + " x " + Text(ctlPdfPrintHeight) +
                   (Enabled(ctlPdfPrintWidth) ? " enabled" : " disabled");
            backend_.Click(d, TPDFDialog::Accept);
        };
    });
    EXPECT_EQ(result, TPDFDialog::Accept);
    EXPECT_EQ(size, "210 x 148 disabled");
    EXPECT_EQ(dialog.Setup().PageSize, 4);
    EXPECT_EQ(dialog.Setup().PageOrientation, 1);
    // The 210 shown is the paper's own width and is not stored as a custom one; the setup keeps
    // -1.
    EXPECT_EQ(dialog.Setup().PageWidth, -1);
    EXPECT_EQ(dialog.Setup().HIDPIforOle, 30000);
    EXPECT_STREQ(dialog.Output().c_str(), "r.pdf");
    EXPECT_TRUE(asked.empty());
}

TEST_F(PdfDialog, InvalidNumbersKeepTheDialogOpenWithTheirMessage) {
    TPDFDialog dialog(MakeSetup(3, 0, 20000, 25000, 15000), true);
    dialog.SetOutput("r.pdf");
    const INT_PTR result = Run(dialog, [&](HWND d) {
        backend_.Type(d, ctlPdfPrintWidth, "12a");
        backend_.Type(d, ctlPdfPrintOleDpi, "many");
        // Accept and Print PDF both check the numbers first. Each click brings the same message
        // and leaves the dialog open, so two entries are expected and Cancel gives the result. The
        // height stays at a valid 250 and adds no line.
        backend_.Click(d, TPDFDialog::Accept);
        backend_.Click(d, IDOK);
        backend_.Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(asked, (std::vector<std::string>{"Error: Invalid width format\nInvalid OLE DPI format\n",
                                               "Error: Invalid width format\nInvalid OLE DPI format\n"}));
}

TEST_F(PdfDialog, PrintPdfAddsTheExtensionAndAsksBeforeOverwriting) {
    dir_.Write("exists.pdf", "old");
    TPDFDialog dialog(TPDFPrinterSetup(), true);
    dialog.SetOutput(dir_.File("fresh").c_str());
    EXPECT_EQ(Run(dialog, [&](HWND d) { backend_.Click(d, IDOK); }), IDOK);
    EXPECT_EQ(dialog.Output().c_str(), dir_.File("fresh.pdf"));
    EXPECT_TRUE(asked.empty());

    // An existing file: No (any answer but Yes) keeps the dialog open, Yes ends it.
    TPDFDialog again(TPDFPrinterSetup(), true);
    // The folder holds exists.pdf but no file named exists, so the question shows that the
    // extension is added before the dialog looks for the file.
    again.SetOutput(dir_.File("exists").c_str());
    answer = IDNO;
    std::string shownName;
    EXPECT_EQ(Run(again,
                  [&](HWND d) {
                      backend_.Click(d, IDOK);
                      backend_.whenIdle = [&, d] {
                          backend_.whenIdle = nullptr;
                          shownName = Text(ctlPdfPrintOutput); // the name with its extension, shown
                          answer = IDYES;
                          backend_.Click(d, IDOK);
                      };
                  }),
              IDOK);
    const std::string question =
        "Warning: Are you sure you want to overwrite '" + dir_.File("exists.pdf") + "'?";
    // Asked twice, once per click on Print PDF. The second click starts from the name already
    // completed, and the same question shows that the extension is not added again.
    EXPECT_EQ(asked, (std::vector<std::string>{question, question}));
    EXPECT_EQ(shownName, dir_.File("exists.pdf"));
}

TEST_F(PdfDialog, WithoutAReportPrintPdfIsOffAndAcceptStillWorks) {
    TPDFDialog dialog(TPDFPrinterSetup(), false);
    dialog.SetOutput("r.pdf");
    bool printPdf = true;
    const INT_PTR result = Run(dialog, [&](HWND d) {
        // An output name is set, so the false passed to the constructor is what keeps the button
        // off.
        printPdf = Enabled(IDOK);
        backend_.Click(d, IDOK); // Enter: nothing while the button is off
        backend_.Click(d, TPDFDialog::Accept);
    });
    EXPECT_FALSE(printPdf);
    // Had the click on IDOK ended the dialog, the result would be IDOK and not Accept.
    EXPECT_EQ(result, TPDFDialog::Accept);
}

TEST_F(PdfDialog, BrowseTakesTheNameTheSaveDialogGives) {
    TPDFDialog dialog(TPDFPrinterSetup(), true);
    dialog.SetOutput("");
    // Set before the dialog runs, as this is the name the backend's save dialog hands back on
    // Browse.
    backend_.fileName = dir_.File("chosen.pdf");
    bool before = true, after = false;
    const INT_PTR result = Run(dialog, [&](HWND d) {
        before = Enabled(IDOK); // no name yet
        backend_.Click(d, ctlPdfPrintBrowse);
        backend_.whenIdle = [&, d] {
            backend_.whenIdle = nullptr;
            // Print PDF comes on without any typing, so taking over the chosen name must run the
            // update step again.
            after = Enabled(IDOK);
            // The chosen file does not exist, so no question comes up. One would be answered with
            // IDOK, which is not Yes, and the dialog would stay open.
            backend_.Click(d, IDOK);
        };
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_EQ(dialog.Output().c_str(), dir_.File("chosen.pdf"));
}

TEST_F(PdfDialog, TheMessagesDialogShowsItsText) {
    TPDFMessages messages("first line\r\nOK, CREATED PDF FILE 'r.pdf'\r\n");
    std::string shown;
    // The hook is set directly because Run takes a TPDFDialog and expects the id of the print
    // dialog.
    backend_.onDialog = [&](HWND d, WORD id) {
        EXPECT_EQ(id, resPdfMessages);
        shown = backend_.ControlText(d, ctlPdfMessagesText);
        backend_.Click(d, ctlPdfMessagesClose);
    };
    // Closing with the dialog's own button gives IDCANCEL too, so this result does not signal a
    // failure.
    EXPECT_EQ(messages.Execute(nullptr), IDCANCEL);
    EXPECT_EQ(shown, "first line\r\nOK, CREATED PDF FILE 'r.pdf'\r\n");
}

} // namespace
