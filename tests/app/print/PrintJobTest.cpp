// Printing through a CUPS scheduler of the test's own: the batch roads of the orvex program, the
// printer's DEVMODE under command-line overrides, cancelled and aborted jobs, and no scheduler at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/print/TKIVPrinterInfo.h"
#include "platform/WinSpool.h"
#include "tests/support/CupsServerScope.h"
#include "tests/support/SuiteCupsScheduler.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace {

// Prints a sample report through a private CUPS scheduler and looks at the exit status, the
// messages and the job files that come out. Some tests start the program as a child process, which
// gets the scheduler's address as a variable in front of its command. Others call TKIVPrinterInfo
// in this process, which is pointed at the same scheduler while each test runs. One scheduler
// serves the whole PrintJobs suite, so its jobs pile up from test to test and counts are compared
// with values taken beforehand. The last tests replace it with a loopback port that serves no
// scheduler.
const std::string Ledger = std::string(ORVEX_EXAMPLES_DIR) + "/ledger.qdf";
constexpr const char* Printer = "orvex-test";

class PrintJobs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SuiteCupsScheduler::Start({Printer}); }
    static void TearDownTestSuite() { SuiteCupsScheduler::Stop(); }
    static PrivateCupsScheduler& Scheduler() { return SuiteCupsScheduler::Get(); }
    void SetUp() override {
        ASSERT_TRUE(SuiteCupsScheduler::IsUp()) << SuiteCupsScheduler::Error();
        server_ = std::make_unique<CupsServerScope>(Scheduler().Server());
    }
    void TearDown() override { server_.reset(); }

    // Runs the program against the scheduler; its exit status and everything it printed.
    static TToolResult Orvex(const std::string& arguments) {
        return RunTool(Scheduler().Env() + ShellQuote(ORVEX_PROGRAM) + " " + arguments + " 2>&1");
    }
    static int CompletedJobs() {
        return std::stoi(
            RunTool(Scheduler().Env() + "lpstat -W completed -o " + Printer + " 2>/dev/null | wc -l").output);
    }

    std::unique_ptr<CupsServerScope> server_;
};

TEST_F(PrintJobs, BatchPrintsLandAsJobsWithTheReportsTextAndPages) {
    // /pt names the printer, /p takes the default one.
    for (const std::string& arguments :
         {"/silent /pt " + ShellQuote(Ledger) + " " + Printer, "/silent /p " + ShellQuote(Ledger)}) {
        const size_t before = Scheduler().JobFiles().size();
        const TToolResult run = Orvex(arguments);
        ASSERT_EQ(run.status, 0) << arguments << "\n" << run.output;
        ASSERT_TRUE(Scheduler().WaitForJobFiles(before + 1)) << arguments;
        const std::string job = Scheduler().JobFiles().back();
        EXPECT_EQ(RunTool("qpdf --check " + ShellQuote(job) + " >/dev/null 2>&1").status, 0);
        EXPECT_EQ(RunTool("pdfinfo " + ShellQuote(job) + " | awk '/^Pages:/ {print $2}'").output, "3\n");
        const std::string text = RunTool("pdftotext " + ShellQuote(job) + " -").output;
        EXPECT_NE(text.find("Quarterly ledger"), std::string::npos) << text;
        EXPECT_NE(text.find("01 Office rent"), std::string::npos) << text;
        // The footer's right-aligned "Page N of " keeps its blank before the page total.
        EXPECT_NE(text.find("Page 1 of 3"), std::string::npos) << text;
    }
}

TEST_F(PrintJobs, CommandLineOverridesReachTheDevmodeAndThePage) {
    TKIVPrinterInfo info;
    TKIVPrinterSetup setup;
    setup.Copies = 2;
    setup.Orientation = DMORIENT_LANDSCAPE;
    info.SelectPrinter(nullptr, Printer, setup, nullptr);
    const DEVMODEA* dm = info.Devmode().Devmode();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(info.PrinterName(), Printer);
    EXPECT_EQ(dm->dmCopies, 2);
    // A DEVMODE value counts only when its bit in dmFields is set, so the number of copies alone
    // would not be enough.
    EXPECT_NE(dm->dmFields & DM_COPIES, 0u);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dm->dmDeviceName)), Printer);
    // The page the report is laid out for is the landscape page, in whole millimetres.
    EXPECT_EQ(info.PageWidth(), dm->dmPaperLength / 10 * 100);
    // DEVMODE paper sizes are in tenths of a millimetre and stay those of the upright sheet, so
    // landscape swaps them. The integer division drops the odd tenths: 2159 becomes 215 mm, then
    // 21500 hundredths.
    EXPECT_EQ(info.PageHeight(), dm->dmPaperWidth / 10 * 100);
    std::ostringstream dump;
    info.Devmode().Dump(dump);
    EXPECT_NE(dump.str().find("\n  Copies............: 2\n"), std::string::npos) << dump.str();
    // DMORIENT_LANDSCAPE has the value 2; the dump prints the number.
    EXPECT_NE(dump.str().find("\n  Orientation.......: 2\n"), std::string::npos) << dump.str();
}

// A paper named on the command line is the paper printed on, although the printer's own DEVMODE comes
// with the sides of its default paper marked as set (they must not override the new paper); sides given
// as well still override it.
TEST_F(PrintJobs, APaperSizeFromTheCommandLineIsThePaperPrinted) {
    TKIVPrinterInfo info;
    TKIVPrinterSetup a5;
    a5.PaperSize = DMPAPER_A5;
    info.SelectPrinter(nullptr, Printer, a5, nullptr);
    const DEVMODEA* dm = info.Devmode().Devmode();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(dm->dmPaperWidth, 1480);
    EXPECT_EQ(dm->dmPaperLength, 2100);
    EXPECT_EQ(info.PageWidth(), 14800);
    EXPECT_EQ(info.PageHeight(), 21000);

    TKIVPrinterInfo custom;
    TKIVPrinterSetup narrow = a5;
    narrow.PaperWidth = 1000;
    custom.SelectPrinter(nullptr, Printer, narrow, nullptr);
    EXPECT_EQ(custom.PageWidth(), 10000);
    EXPECT_EQ(custom.PageHeight(), 21000);

    // The printed job has A5 pages (419.53 x 595.28 points, to whole device pixels).
    const size_t before = Scheduler().JobFiles().size();
    const TToolResult run = Orvex("/silent /papersize A5 /pt " + ShellQuote(Ledger) + " " + Printer);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(Scheduler().WaitForJobFiles(before + 1));
    const std::string job = Scheduler().JobFiles().back();
    EXPECT_EQ(
        RunTool("pdfinfo " + ShellQuote(job) + " | awk '/^Page size:/ {printf \"%.0f %.0f\\n\", $3, $5}'")
            .output,
        "420 595\n");
}

TEST_F(PrintJobs, TheDefaultPrinterComesWithoutADialogAndTheErrorLogFollowsTheSelection) {
    TKIVPrinterInfo info;
    info.SelectPrinterDialog(nullptr, true);
    EXPECT_EQ(info.PrinterName(), Printer);
    ASSERT_NE(info.Devmode().Devmode(), nullptr);
    EXPECT_GT(info.PageWidth(), 0);
    // Page sizes are in hundredths of a millimetre, so a multiple of 100 is a whole millimetre.
    EXPECT_EQ(info.PageWidth() % 100, 0);

    TempFolder folder;
    const std::string log = folder.File("errors.log");
    ASSERT_EQ(
        Orvex("/silent /errorlog " + ShellQuote(log) + " /pt " + ShellQuote(Ledger) + " " + Printer).status,
        0);
    const std::string text = ReadWholeFile(log);
    // Each line is searched for on its own, so their order in the log is not checked.
    for (const char* line : {"Entered 'TKIVPrinterInfo::SelectPrinter'",
                             "Starting execution of 'OpenPrinter' for printer 'orvex-test'",
                             "Terminated execution of 'OpenPrinter' for printer 'orvex-test' Result=1",
                             "Done 'DocumentProperties' (length = 156)", "Executing 'CalcPagesFromPrinter'",
                             "Exiting 'TKIVPrinterInfo::SelectPrinter'"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(PrintJobs, CancelledOrAbortedJobsLeaveNoCompletedJob) {
    const int completed = CompletedJobs();
    const size_t files = Scheduler().JobFiles().size();
    TKIVPrinterInfo info;
    TKIVPrinterSetup setup;
    {
        // Cancelled after its first page: the job is aborted and nothing reaches the scheduler.
        int pages = 3;
        TKIVPageRanges ranges;
        HDC dc = info.StartPrintJob(nullptr, pages, 0, ranges, nullptr, Printer, "cancelled", setup);
        ASSERT_NE(dc, nullptr);
        ASSERT_GT(StartPage(dc), 0);
        TextOutA(dc, 100, 100, "first page", 10);
        ASSERT_GT(EndPage(dc), 0);
        EXPECT_FALSE(info.EndPrintJob(dc, true));
    }
    {
        // An abort procedure that answers FALSE ends the document at the next EndPage.
        int pages = 3;
        TKIVPageRanges ranges;
        auto refuse = [](HDC, int) -> BOOL { return FALSE; };
        HDC dc = info.StartPrintJob(nullptr, pages, 0, ranges, nullptr, Printer, "aborted", setup);
        ASSERT_NE(dc, nullptr);
        ASSERT_GT(StartPage(dc), 0);
        SetAbortProc(dc, refuse);
        EXPECT_EQ(EndPage(dc), SP_APPABORT);
        EXPECT_EQ(StartPage(dc), SP_ERROR); // the document is gone
        EXPECT_FALSE(info.EndPrintJob(dc, false));
    }
    EXPECT_EQ(CompletedJobs(), completed);
    EXPECT_EQ(Scheduler().JobFiles().size(), files);
}

// A queue whose name is UTF-8 (as a command line gives it) is found by those bytes.
TEST_F(PrintJobs, APrinterNamedInUtf8IsFound) {
    const std::string name = "B\xC3\xBCro-\xC3\xA9t\xC3\xA9"; // "Büro-été"
    ASSERT_TRUE(Scheduler().AddPrinter(name, false)) << Scheduler().Error();
    const size_t before = Scheduler().JobFiles().size();
    const TToolResult run = Orvex("/silent /pt " + ShellQuote(Ledger) + " " + ShellQuote(name));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Scheduler().WaitForJobFiles(before + 1));
}

// A job the scheduler refuses is reported with the scheduler's own reason: a queue that rejects jobs,
// and more copies than it allows.
TEST_F(PrintJobs, ARefusedJobGivesTheSchedulersReason) {
    ASSERT_TRUE(Scheduler().AddPrinter("orvex-rejecting", false)) << Scheduler().Error();
    ASSERT_EQ(RunTool(Scheduler().Env() + "/usr/sbin/cupsreject orvex-rejecting 2>&1").status, 0);
    struct Case {
        std::string arguments;
        const char* reason; // part of the scheduler's text
    } cases[] = {
        {"/pt " + ShellQuote(Ledger) + " orvex-rejecting", "not accepting jobs"},
        {"/copies 10000 /pt " + ShellQuote(Ledger) + " " + Printer, "copies"},
    };
    for (const Case& c : cases) {
        const size_t before = Scheduler().JobFiles().size();
        const TToolResult run = Orvex(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("The print scheduler (CUPS) refused the job: "), std::string::npos)
            << c.arguments << "\n"
            << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_EQ(run.output.find("A device attached to the system is not functioning."), std::string::npos)
            << run.output;
        EXPECT_EQ(Scheduler().JobFiles().size(), before);
    }
}

TEST_F(PrintJobs, UnknownPrinterIsReportedAndNothingPrinted) {
    const TToolResult run = Orvex("/pt " + ShellQuote(Ledger) + " no-such-printer");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Error executing 'OpenPrinter' of printer 'no-such-printer'"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("NOT PRINTED"), std::string::npos) << run.output;
}

// With /silent the printer's errors (the DEVMODE ones included) show nothing: the error log has them.
TEST_F(PrintJobs, ASilentRunWritesThePrinterErrorsToTheErrorLogOnly) {
    TempFolder folder;
    const std::string log = folder.File("errors.log");
    const TToolResult run =
        Orvex("/silent /errorlog " + ShellQuote(log) + " /pt " + ShellQuote(Ledger) + " no-such-printer");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    const std::string text = ReadWholeFile(log);
    EXPECT_NE(text.find("Error executing 'OpenPrinter' of printer 'no-such-printer'"), std::string::npos)
        << text;
    EXPECT_NE(text.find("NOT PRINTED"), std::string::npos) << text;
}

TEST(PrintWithoutScheduler, BatchPrintsFailWithAClearMessage) {
    const std::string env = "CUPS_SERVER=127.0.0.1:" + std::to_string(FreeLoopbackPort()) + " ";
    for (const std::string& arguments :
         {"/pt " + ShellQuote(Ledger) + " anything", "/p " + ShellQuote(Ledger)}) {
        const TToolResult run = RunTool(env + ShellQuote(ORVEX_PROGRAM) + " " + arguments + " 2>&1");
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_NE(run.output.find("NOT PRINTED"), std::string::npos) << run.output;
    }
    const TToolResult named =
        RunTool(env + ShellQuote(ORVEX_PROGRAM) + " /pt " + ShellQuote(Ledger) + " x 2>&1");
    EXPECT_NE(named.output.find(
                  "RPC_S_SERVER_UNAVAILABLE: No print scheduler (CUPS) could be reached at 127.0.0.1:"),
              std::string::npos)
        << named.output;
}

// A "scheduler" that accepts connections and never says a word: a listening loopback socket whose
// connections are held open until the object goes.
class SilentScheduler {
public:
    SilentScheduler() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        holder_ = std::thread([this] {
            for (;;) {
                const int connection = accept(listener_, nullptr, nullptr);
                if (connection < 0)
                    return; // the listener was shut down
                held_.push_back(connection);
            }
        });
    }
    ~SilentScheduler() {
        if (listener_ >= 0)
            shutdown(listener_, SHUT_RDWR); // ends the accepting thread
        if (holder_.joinable())
            holder_.join();
        for (int connection : held_)
            close(connection);
        if (listener_ >= 0)
            close(listener_);
    }
    SilentScheduler(const SilentScheduler&) = delete;
    SilentScheduler& operator=(const SilentScheduler&) = delete;

    int Port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread holder_;
    std::vector<int> held_;
};

// Every wait on such a scheduler is bounded: the run ends (in tens of seconds, not minutes) and says that
// the scheduler does not answer, not that the printer's name is invalid.
TEST(PrintWithoutScheduler, ASchedulerThatNeverAnswersIsReportedAsSuch) {
    SilentScheduler silent;
    ASSERT_NE(silent.Port(), 0);
    const std::string env = "CUPS_SERVER=127.0.0.1:" + std::to_string(silent.Port()) + " ";
    const TToolResult run =
        RunTool(env + ShellQuote(ORVEX_PROGRAM) + " /pt " + ShellQuote(Ledger) + " orvex-test 2>&1");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("ERROR_TIMEOUT: The print scheduler (CUPS) at 127.0.0.1:" +
                              std::to_string(silent.Port()) + " does not answer"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("The printer name is invalid."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("NOT PRINTED"), std::string::npos) << run.output;
}

// The server variable points at the same kind of dead port, so success shows that writing a PDF
// does not depend on a scheduler.
TEST(PrintWithoutScheduler, PdfRoadNeedsNoPrinter) {
    TempFolder folder;
    const std::string env = "CUPS_SERVER=127.0.0.1:" + std::to_string(FreeLoopbackPort()) + " ";
    const TToolResult run = RunTool(env + ShellQuote(ORVEX_PROGRAM) + " /silent /pdf " + ShellQuote(Ledger) +
                                    " " + ShellQuote(folder.File("out.pdf")) + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(FileExists(folder.File("out.pdf")));
}

} // namespace
