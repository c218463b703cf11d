#include "app/pdf/TPDFPrinter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/pdf/PDFTrace.h"
#include "tests/app/pdf/PdfTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

namespace {

// How many entries a folder holds: a save leaves its target and nothing else (no temporary).
int EntryCount(const TempFolder& folder) {
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    return entries;
}

// The setup is in hundredths of a millimetre but the expected sizes are in points: 20000 x 72 /
// 2540 = 566.929.
struct PageCase {
    const char* what;
    TPDFPrinterSetup setup;
    float width;  // points, as libharu gives them
    float height; // points
};

// Libharu's page sizes with the custom sides applied as the layout applies them.
const PageCase PageCases[] = {
    {"A4 default", {}, 595.276f, 841.89f},
    {"A5 landscape", {4, 1, -1, -1, 15000}, 595.276f, 419.528f},
    {"width 20000, height 0 unset", {3, 0, 20000, 0, 15000}, 566.929f, 841.89f},
    {"landscape width becomes the height", {3, 1, 20000, -1, 15000}, 841.89f, 566.929f},
    {"size outside 0..11 is A4", {42, 0, -1, -1, 15000}, 595.276f, 841.89f},
    {"B4", {5, 0, -1, -1, 15000}, 708.661f, 1000.63f},
};

// The output keeps qpdf's line end, so callers must compare with the newline included.
std::string PageCount(const std::string& file) {
    return RunTool("qpdf --show-npages '" + file + "'").output;
}

} // namespace

TEST(TPDFPrinter, PagesHaveTheSizeTheLayoutUses) {
    for (const PageCase& c : PageCases) {
        TPDFPrinter printer;
        // The file name can be empty because the Finish below is cancelled and saves nothing.
        printer.Create("", c.setup);
        HPDF_Page page = printer.AddPage();
        EXPECT_EQ(page, printer.Page());
        EXPECT_NEAR(TraceHPDF_Page_GetWidth(page), c.width, 0.01) << c.what;
        EXPECT_NEAR(TraceHPDF_Page_GetHeight(page), c.height, 0.01) << c.what;
        // The layout size of the same setup, converted, is the page within a point.
        int32_t w = 0, h = 0;
        // If the layout size and the page size drifted apart, content laid out for one would not
        // fit the edges of the other.
        c.setup.GetPageSize(w, h);
        EXPECT_NEAR(w * PDFPointsPerHimetric, c.width, 1.0) << c.what;
        EXPECT_NEAR(h * PDFPointsPerHimetric, c.height, 1.0) << c.what;
        printer.Finish(nullptr, true);
        EXPECT_EQ(printer.Document(), nullptr);
    }
}

TEST(TPDFPrinter, ImpossibleCustomSizeIsRefusedAtCreate) {
    TPDFPrinter printer;
    // 50 is 1.42 points, under the minimum of 3. The check belongs to Create, so a bad setup fails
    // before any page is added.
    EXPECT_EQ(
        PdfErrorOf([&] {
            printer.Create("x.pdf", {3, 0, 50, -1, 15000});
        }),
        "PDF ERROR - Page width 50 (hundredths of a millimetre) is outside the PDF page limits of 3 to 14400 "
        "points");
    EXPECT_EQ(printer.Document(), nullptr);
}

TEST(TPDFPrinter, FinishSavesAValidFileAndReportsIt) {
    TempFolder folder;
    const std::string file = folder.File("out.pdf");
    TPDFPrinter printer;
    printer.Create(file.c_str(), TPDFPrinterSetup());
    for (int i = 0; i < 3; ++i)
        printer.AddPage();
    std::ostringstream messages;
    printer.Finish(&messages, false);
    EXPECT_EQ(messages.str(), "Generated PDF file '" + file + "'\n");
    EXPECT_EQ(RunTool("qpdf --check '" + file + "'").status, 0);
    EXPECT_EQ(PageCount(file), "3\n");
    // Nothing but the target is left in the folder, and it has the usual permissions, not mkstemp's.
    EXPECT_EQ(EntryCount(folder), 1);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IRGRP, 0u);
}

TEST(TPDFPrinter, CancelledFinishSavesNothing) {
    TempFolder folder;
    const std::string file = folder.File("out.pdf");
    TPDFPrinter printer;
    printer.Create(file.c_str(), TPDFPrinterSetup());
    printer.AddPage();
    std::ostringstream messages;
    // The second argument cancels: the page is dropped, and neither a file nor the "Generated"
    // message appears.
    printer.Finish(&messages, true);
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(messages.str(), "");
}

TEST(TPDFPrinter, UnwritableTargetGivesAnErrorAndNoFile) {
    TempFolder folder;
    // The parent folder does not exist, so nothing can be created there, and the error ends with
    // the system's own reason.
    const std::string file = folder.File("missing/out.pdf");
    TPDFPrinter printer;
    printer.Create(file.c_str(), TPDFPrinterSetup());
    printer.AddPage();
    std::ostringstream messages;
    EXPECT_EQ(PdfErrorOf([&] { printer.Finish(&messages, false); }),
              "PDF ERROR - Cannot write PDF file '" + file + "': No such file or directory");
    // The document is released although Finish threw, so the printer keeps no stale handle.
    EXPECT_EQ(printer.Document(), nullptr);
    EXPECT_EQ(messages.str(), "");
    EXPECT_FALSE(FileExists(file));
}

TEST(TPDFPrinter, AFolderAsTheTargetIsRefusedAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string target = folder.File("out.pdf");
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    TPDFPrinter printer;
    printer.Create(target.c_str(), TPDFPrinterSetup());
    printer.AddPage();
    EXPECT_EQ(PdfErrorOf([&] { printer.Finish(nullptr, false); }),
              "PDF ERROR - Cannot write PDF file '" + target + "': Is a directory");
    EXPECT_EQ(EntryCount(folder), 1);
    EXPECT_TRUE(std::filesystem::is_directory(target));
}

// A one-page document (well under any write buffer) onto a full disk, stood in for by the file-size
// limit: the save fails with its reason, nothing is reported as generated, and the old output stays.
TEST(TPDFPrinter, AFullDiskFailsTheSaveAndKeepsTheOldOutput) {
    TempFolder folder;
    const std::string file = folder.File("out.pdf");
    folder.Write("out.pdf", "old output");
    TPDFPrinter printer;
    printer.Create(file.c_str(), TPDFPrinterSetup());
    printer.AddPage();
    std::ostringstream messages;
    std::string error;
    {
        ScopedFileSizeLimit full(100);
        if (!full.Ok())
            GTEST_SKIP() << "no file-size limit here";
        error = PdfErrorOf([&] { printer.Finish(&messages, false); });
    }
    EXPECT_EQ(error, "PDF ERROR - Cannot write PDF file '" + file + "': File too large");
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(printer.Document(), nullptr);
    EXPECT_EQ(ReadWholeFile(file), "old output");
    EXPECT_EQ(EntryCount(folder), 1);
}

// The output name is the user's own: OUT.pdf is another file than out.pdf (the case-insensitive match
// is for names a report reads), and a link is written through to its file and stays a link.
TEST(TPDFPrinter, TheOutputIsTheNamedFileThroughLinks) {
    TempFolder folder;
    folder.Write("OUT.pdf", "another file");
    folder.Write("real.pdf", "old output");
    ASSERT_EQ(symlink("real.pdf", folder.File("link.pdf").c_str()), 0);
    for (const char* name : {"out.pdf", "link.pdf"}) {
        TPDFPrinter printer;
        printer.Create(folder.File(name).c_str(), TPDFPrinterSetup());
        printer.AddPage();
        std::ostringstream messages;
        printer.Finish(&messages, false);
        EXPECT_EQ(messages.str(), "Generated PDF file '" + folder.File(name) + "'\n");
    }
    EXPECT_EQ(ReadWholeFile(folder.File("OUT.pdf")), "another file");
    EXPECT_EQ(RunTool("qpdf --check '" + folder.File("out.pdf") + "'").status, 0);
    struct stat st;
    ASSERT_EQ(lstat(folder.File("link.pdf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(RunTool("qpdf --check '" + folder.File("real.pdf") + "'").status, 0);
}

// A device cannot be replaced by a file: it is written in place (a null device of the test's own for
// root, so that a fault cannot replace the machine's; a link to /dev/null for others).
TEST(TPDFPrinter, ADeviceIsWrittenInPlace) {
    TempFolder folder;
    const std::string device = folder.File("null");
    if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        if (geteuid() == 0)
            GTEST_SKIP() << "no device node of our own, and /dev/null is not to be risked";
        ASSERT_EQ(symlink("/dev/null", device.c_str()), 0);
    }
    TPDFPrinter printer;
    printer.Create(device.c_str(), TPDFPrinterSetup());
    printer.AddPage();
    std::ostringstream messages;
    EXPECT_EQ(PdfErrorOf([&] { printer.Finish(&messages, false); }), "(no exception)");
    EXPECT_EQ(messages.str(), "Generated PDF file '" + device + "'\n");
    struct stat st;
    ASSERT_EQ(stat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(EntryCount(folder), 1);
}

TEST(TPDFPrinter, TraceFormNamesDocumentPageSetupAndFile) {
    TPDFPrinter printer;
    std::ostringstream before;
    before << printer;
    // Before Create both handles print as 0, so this text needs no normalising.
    EXPECT_EQ(before.str(),
              "pdf:0 page:0 PrinterSetup:<PageSize=3,PageOrientation=0.PageWidth=-1,PageHeight=-1,"
              "HIDPIforOle=15000> PDFFileName:");
    printer.Create("a.pdf", {4, 1, -1, -1, 200});
    printer.AddPage();
    std::ostringstream after;
    after << printer;
    // The sides still print as -1 after AddPage: the size worked out for the page is not written
    // back to the setup.
    EXPECT_EQ(NormalizePointers(after.str()),
              "pdf:P1 page:P2 PrinterSetup:<PageSize=4,PageOrientation=1.PageWidth=-1,"
              "PageHeight=-1,HIDPIforOle=200> PDFFileName:a.pdf");
}

// A layout stopped by an exception (a runtime error in the report's code) leaves its page with graphics
// states saved, maybe in a text object. libharu frees only a page's top state with it, and on saving
// closes the page itself, but a document freed unsaved (the measuring printer's, always cancelled) lost the
// rest (LeakSanitizer: 200 bytes a state). Each page is closed when the next is added and when the
// document goes: saved, cancelled or never finished.
TEST(TPDFPrinter, PagesLeftWithStatesSavedAreClosed) {
    for (int finish : {0, 1, 2}) { // not finished, cancelled, saved
        SCOPED_TRACE(finish);
        TempFolder folder;
        TPDFPrinter printer;
        printer.Create(folder.File("open.pdf").c_str(), TPDFPrinterSetup());
        HPDF_Page first = printer.AddPage();
        for (int i = 0; i < 3; ++i)
            TraceHPDF_Page_GSave(first);
        TraceHPDF_Page_BeginText(first);
        printer.AddPage();
        EXPECT_EQ(HPDF_Page_GetGStateDepth(first), 1u);
        EXPECT_EQ(HPDF_Page_GetGMode(first), HPDF_GMODE_PAGE_DESCRIPTION);
        TraceHPDF_Page_GSave(printer.Page());
        TraceHPDF_Page_BeginText(printer.Page());
        if (finish)
            printer.Finish(nullptr, finish == 1);
    }
}
