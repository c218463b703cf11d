#include "app/TOVXDocument.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/print/TKIVPrinterInfo.h"
#include "core/TExecutionLog.h"
#include "core/TStrStream.h"
#include "platform/RegularFile.h"
#include "platform/WinUser.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnblockedFifo.h"

namespace {

const std::string kExamples = ORVEX_EXAMPLES_DIR;

std::vector<std::string> boxes;
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
    boxes.push_back(text);
    return IDOK;
}

class DocumentTest : public testing::Test {
protected:
    void SetUp() override { boxes.clear(); }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const TStr& f : doc_.Files())
            out.push_back(f.c_str());
        return out;
    }
    TOVXDisposal Dispose(TStr& messages, bool force,
                         std::unique_ptr<TPrintedPagesCallback> callback = nullptr) {
        TStrStream out(&messages);
        return doc_.Dispose(&out, 21000, 29700, printer_, false, std::move(callback), force);
    }

    // The order matters: cwd_ is built from the path of dir_, and since members are destroyed in
    // reverse, the directory change ends before the folder goes.
    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()};
    TOVXDocument doc_;
    TKIVPrinterInfo printer_;
    ScopedExecutionLog log_;
    ScopedMessageBoxHandler boxes_{RecordBox};
};

// A nested list is expanded where it stands, so the order is a, then b and c through more.txt and
// inner.txt, then d. Empty lines are skipped, a CR is dropped, and a last line without a line end
// still counts. The title is the list's name without the @.
TEST_F(DocumentTest, ListsAddTheirNamesInPlace) {
    dir_.Write("more.txt", "b.qdf\n\n@inner.txt\n");
    dir_.Write("inner.txt", "c.qdf");
    dir_.Write("all.txt", "a.qdf\r\n@more.txt\nd.qdf\n\n");
    doc_.AddFile("@all.txt");
    EXPECT_EQ(Files(), (std::vector<std::string>{dir_.File("a.qdf"), dir_.File("b.qdf"), dir_.File("c.qdf"),
                                                 dir_.File("d.qdf")}));
    EXPECT_EQ(doc_.Title(), "all.txt");
    EXPECT_TRUE(boxes.empty());
}

// A line of 254 characters ends the reading, so b.qdf after it is not added, but a.qdf stays. With
// 253, the longest line accepted, both names are added.
TEST_F(DocumentTest, ALongLineEndsTheListAndTheNamesBeforeItStay) {
    dir_.Write("long.txt", "a.qdf\n" + std::string(254, 'x') + "\nb.qdf\n");
    doc_.AddFile("@long.txt");
    EXPECT_EQ(Files(), (std::vector<std::string>{dir_.File("a.qdf")}));

    TOVXDocument exact;
    dir_.Write("exact.txt", std::string(253, 'y') + "\nb.qdf\n");
    exact.AddFile("@exact.txt");
    EXPECT_EQ(exact.Files().size(), 2u);
}

TEST_F(DocumentTest, ListsThatCannotBeReadAreReported) {
    dir_.Write("self.txt", "a.qdf\n@self.txt\nb.qdf\n");
    doc_.AddFile("@self.txt");
    // The entry that names its own list is reported and skipped, and reading goes on to b.qdf, so
    // there is neither endless recursion nor a lost name.
    EXPECT_EQ(Files(), (std::vector<std::string>{dir_.File("a.qdf"), dir_.File("b.qdf")}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error: list file 'self.txt' names itself");

    boxes.clear();
    doc_.AddFile("@missing.txt");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error No such file or directory opening file missing.txt");
}

TEST_F(DocumentTest, TitleIsTheFirstNameAsGiven) {
    EXPECT_EQ(doc_.Title(), "ORVEX");
    doc_.AddFile("r1.qdf");
    doc_.AddFile("r2.qdf");
    // The title keeps the name as it was passed, while Files holds absolute paths. Adding more
    // files doesn't change it; Close brings back the default.
    EXPECT_EQ(doc_.Title(), "r1.qdf");
    doc_.Close();
    EXPECT_EQ(doc_.Title(), "ORVEX");
    EXPECT_TRUE(doc_.Files().empty());
}

TEST_F(DocumentTest, LaysOutOnceForTheSameSizeAndMode) {
    printer_.UseNativePDF(TPDFPrinterSetup());
    doc_.AddFile((kExamples + "/pages.qdf").c_str());
    TStr messages("");
    ASSERT_EQ(Dispose(messages, false), TOVXDisposal::LaidOut) << messages.c_str();
    EXPECT_EQ(doc_.Pages().Count(), 2);
    ASSERT_EQ(Dispose(messages, false), TOVXDisposal::Kept);
    EXPECT_EQ(doc_.Pages().Count(), 2);
    ASSERT_EQ(Dispose(messages, true), TOVXDisposal::LaidOut);
}

// The unit mode is the measuring device and, on a printer, HIMETRIC. A layout on the PDF page is never
// taken for a printer layout of the same size (no printer is selected here: a layout that runs for the
// printer fails with its reason, one that is kept does not), and HIMETRIC does not change a PDF layout.
TEST_F(DocumentTest, APdfLayoutAndAPrinterLayoutOfOneSizeAreEachMade) {
    struct Request {
        bool nativePdf, himetric;
        TOVXDisposal expected;
    } requests[] = {
        {true, true, TOVXDisposal::LaidOut},  // PDF measuring, HIMETRIC switched on
        {true, false, TOVXDisposal::Kept},    // HIMETRIC off: the same PDF layout
        {false, true, TOVXDisposal::Failed},  // the printer's HIMETRIC layout is another one
        {true, false, TOVXDisposal::LaidOut}, // (the failure cleared the document; added again)
        {false, false, TOVXDisposal::Failed}, // the printer's own units: another layout again
    };
    for (const Request& r : requests) {
        if (r.nativePdf)
            printer_.UseNativePDF(TPDFPrinterSetup());
        else
            printer_.ResetNativePDFPrinter();
        if (doc_.Files().empty())
            doc_.AddFile((kExamples + "/pages.qdf").c_str());
        TStr messages("");
        TStrStream out(&messages);
        EXPECT_EQ(doc_.Dispose(&out, 21000, 29700, printer_, r.himetric, nullptr, false), r.expected)
            << r.nativePdf << r.himetric << ": " << messages.c_str();
        if (r.expected == TOVXDisposal::Failed)
            EXPECT_NE(std::string(messages.c_str()).find("no printer is selected"), std::string::npos);
        else
            EXPECT_TRUE(doc_.Mode()); // pages measured on the PDF page are played in HIMETRIC
    }
    boxes.clear();
}

// The progress callback belongs to the call: deleted when the pages are kept and when the layout is
// refused, as when it runs.
TEST_F(DocumentTest, TheProgressCallbackIsDeletedOnEveryPath) {
    struct Counted : TPrintedPagesCallback {
        explicit Counted(int& deleted) : deleted(deleted) {}
        ~Counted() override { ++deleted; }
        int& deleted;
    };
    printer_.UseNativePDF(TPDFPrinterSetup());
    doc_.AddFile((kExamples + "/pages.qdf").c_str());
    int deleted = 0;
    TStr messages("");
    ASSERT_EQ(Dispose(messages, false, std::make_unique<Counted>(deleted)), TOVXDisposal::LaidOut);
    EXPECT_EQ(deleted, 1);
    ASSERT_EQ(Dispose(messages, false, std::make_unique<Counted>(deleted)), TOVXDisposal::Kept);
    EXPECT_EQ(deleted, 2);
    {
        const TOVXDocument::TInUse playing(doc_);
        ASSERT_EQ(Dispose(messages, true, std::make_unique<Counted>(deleted)), TOVXDisposal::Failed);
    }
    EXPECT_EQ(deleted, 3);
}

// Close and Open forget the size of the last layout: another report of the same size is laid out, not
// taken for the pages of the one before.
TEST_F(DocumentTest, AReportOpenedInPlaceOfAnotherIsLaidOut) {
    printer_.UseNativePDF(TPDFPrinterSetup());
    doc_.AddFile((kExamples + "/pages.qdf").c_str());
    TStr messages("");
    ASSERT_EQ(Dispose(messages, false), TOVXDisposal::LaidOut) << messages.c_str();
    ASSERT_EQ(doc_.Pages().Count(), 2);
    ASSERT_TRUE(doc_.Open((kExamples + "/hello.qdf").c_str()));
    EXPECT_EQ(doc_.Pages().PageWidth(), 0);
    EXPECT_EQ(Dispose(messages, false), TOVXDisposal::LaidOut) << messages.c_str();
    EXPECT_EQ(doc_.Pages().Count(), 1);
    ASSERT_TRUE(doc_.Close());
    ASSERT_TRUE(doc_.AddFile((kExamples + "/pages.qdf").c_str()));
    EXPECT_EQ(Dispose(messages, false), TOVXDisposal::LaidOut) << messages.c_str();
    EXPECT_EQ(doc_.Pages().Count(), 2);
}

TEST_F(DocumentTest, AFailingFileClearsTheWholeDocument) {
    printer_.UseNativePDF(TPDFPrinterSetup());
    dir_.Write("bad.qdf", std::string(256, '\xff'));
    doc_.AddFile((kExamples + "/pages.qdf").c_str());
    doc_.AddFile("bad.qdf");
    doc_.AddFile((kExamples + "/hello.qdf").c_str());
    TStr messages("");
    EXPECT_EQ(Dispose(messages, true), TOVXDisposal::Failed);
    EXPECT_NE(std::string(messages.c_str()).find("EXCEPTION"), std::string::npos) << messages.c_str();
    EXPECT_EQ(doc_.Pages().Count(), 0);
    EXPECT_TRUE(doc_.Files().empty());
}

TEST_F(DocumentTest, WithoutAMeasuringDeviceTheLayoutFails) {
    doc_.AddFile((kExamples + "/hello.qdf").c_str());
    TStr messages("");
    EXPECT_EQ(Dispose(messages, true), TOVXDisposal::Failed);
    EXPECT_NE(std::string(messages.c_str()).find("no printer is selected"), std::string::npos);
}

struct AbortAtOnce : TPrintedPagesCallback {
    // Asks for the abort at the first question.
    bool IsAborted() override { return true; }
};

TEST_F(DocumentTest, AnAbortWritesAbortedAndClears) {
    printer_.UseNativePDF(TPDFPrinterSetup());
    doc_.AddFile((kExamples + "/pages.qdf").c_str());
    doc_.AddFile((kExamples + "/hello.qdf").c_str());
    TStr messages("");
    EXPECT_EQ(Dispose(messages, true, std::make_unique<AbortAtOnce>()), TOVXDisposal::Failed);
    EXPECT_EQ(messages, "ABORTED");
    EXPECT_TRUE(doc_.Files().empty());
}

TEST_F(DocumentTest, ExportMakeTreeWritesTheLastFilesTree) {
    doc_.AddFile((kExamples + "/pages.qdf").c_str());
    doc_.AddFile((kExamples + "/hello.qdf").c_str());
    // No Dispose comes before this, so the export has to work without a layout and without a
    // measuring device.
    doc_.ExportMakeTree(dir_.File("tree.txt").c_str());
    const std::string script = ReadWholeFile(dir_.File("tree.txt"));
    EXPECT_NE(script.find("START"), std::string::npos) << script;
    EXPECT_TRUE(boxes.empty());

    TOVXDocument missing;
    missing.AddFile("nowhere.qdf");
    missing.ExportMakeTree(dir_.File("tree2.txt").c_str());
    // The vector was still empty above, so this one box belongs to the missing report.
    EXPECT_EQ(boxes.size(), 1u);
}

} // namespace

// A list file, and an entry of one, that is a FIFO fails at once with its message in the error log;
// the list's other names are still added. The run is silent, so no message box is shown.
TEST(TOVXDocument, AFifoNamedAsAListFailsAtOnceWithItsMessage) {
    TempFolder dir;
    UnblockedFifo fifo(dir.File("names.lst"));
    dir.Write("r.qdf", "x");
    dir.Write("outer.lst", "@" + fifo.Path() + "\n" + dir.File("r.qdf") + "\n");
    TOVXDocument document;
    {
        // The log lives in an inner scope so that it is closed before its file is read below.
        ScopedExecutionLog log(dir.File("error.log"));
        log.Log().SetSilent(true);
        document.AddFile(("@" + fifo.Path()).c_str());
        EXPECT_TRUE(document.Files().empty());
        // This reaches the FIFO a second time, now as an entry of a regular list. Its failure must
        // not keep r.qdf on the next line from being added.
        document.AddFile(("@" + dir.File("outer.lst")).c_str());
    }
    ASSERT_EQ(document.Files().size(), 1u);
    EXPECT_STREQ(document.Files()[0].c_str(), dir.File("r.qdf").c_str());
    const std::string text = ReadWholeFile(dir.File("error.log"));
    const std::string message =
        std::string("Error ") + std::strerror(kNotRegularFile) + " opening file " + fifo.Path();
    // The second search starts one character after the first hit. If there was no hit, npos is
    // passed on as it is, because npos + 1 would wrap to 0.
    size_t first = text.find(message),
           second = first == std::string::npos ? first : text.find(message, first + 1);
    EXPECT_NE(second, std::string::npos) << text; // once for each road to it
    EXPECT_FALSE(fifo.Rescued());
}

namespace {

// While its pages are played or it lays itself out, the document refuses whatever would free them, and
// a refused layout keeps the document as it was.
TEST_F(DocumentTest, InUseItRefusesToChangeAndKeepsItsPages) {
    printer_.UseNativePDF(TPDFPrinterSetup());
    doc_.AddFile((kExamples + "/pages.qdf").c_str());
    TStr messages("");
    ASSERT_EQ(Dispose(messages, true), TOVXDisposal::LaidOut) << messages.c_str();
    {
        const TOVXDocument::TInUse playing(doc_);
        EXPECT_TRUE(doc_.InUse());
        EXPECT_FALSE(doc_.Close());
        EXPECT_FALSE(doc_.Open((kExamples + "/hello.qdf").c_str()));
        EXPECT_FALSE(doc_.AddFile((kExamples + "/hello.qdf").c_str()));
        EXPECT_EQ(Dispose(messages, true), TOVXDisposal::Failed);
        EXPECT_EQ(messages, "Refused: the document is being laid out or printed\n");
    }
    EXPECT_FALSE(doc_.InUse());
    EXPECT_EQ(doc_.Files().size(), 1u);
    EXPECT_EQ(doc_.Pages().Count(), 2);
    EXPECT_TRUE(doc_.Close());
    EXPECT_TRUE(boxes.empty());
}

} // namespace
