// The orvex program with its window, end to end: the real program on an X display of the test's own
// (Xvfb, no window manager) with a CUPS scheduler of its own, driven with xdotool as a person would:
// started on a report, paged through, a PDF written from the PDF dialog, printed, closed; closed during
// a long layout; started without a display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/PdfChecks.h"
#include "tests/support/PrivateCupsScheduler.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/support/XCloseRequest.h"
#include "tests/support/XvfbDisplay.h"

namespace {

const std::string kProgram = ORVEX_PROGRAM;
const std::string kExamples = ORVEX_EXAMPLES_DIR;
const std::string kQdfmake = ORVEX_QDFMAKE;
constexpr const char* kMainWindow = "^Orvex 2\\.0\\.0\\.49-x32$";
constexpr const char* kPrinter = "orvex-window";

// Polls `done` every 50 ms until it answers true or `seconds` have passed.
bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The program running in the background, what it writes in a file; killed at the end if it still runs.
class TProgramRun {
public:
    TProgramRun(const std::string& folder, const std::string& args, const std::string& output) {
        // Under the sanitizers the program's leak check must see through GLib's frames, which keep no
        // frame pointers: only the slow unwinder does, and then the suppressions can name GTK's caches.
        std::string sanitizer;
        if (const char* options = std::getenv("ASAN_OPTIONS"))
            sanitizer = "ASAN_OPTIONS=" + ShellQuote(std::string(options) + ":fast_unwind_on_malloc=0") + " ";
        const std::string command = "cd " + ShellQuote(folder) + " && " + sanitizer + "exec " +
                                    ShellQuote(kProgram) + " " + args + " >" + ShellQuote(output) +
                                    " 2>&1 </dev/null";
        pid_ = fork();
        if (pid_ == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TProgramRun() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    // Waits at most `seconds` for the program to end: true with its exit code (-1 for a signal).
    bool WaitForExit(int seconds, int* code) {
        int status = 0;
        const bool ended = WaitFor(
            [&] {
                if (pid_ <= 0)
                    return true;
                return waitpid(pid_, &status, WNOHANG) == pid_;
            },
            seconds);
        if (ended && pid_ > 0) {
            pid_ = -1;
            *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return ended;
    }

private:
    pid_t pid_ = -1;
};

class OrvexWindowProgram : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.Start(1280, 1024)) << display_.Error();
        ASSERT_TRUE(scheduler_.Start()) << scheduler_.Error();
        ASSERT_TRUE(scheduler_.AddPrinter(kPrinter, true)) << scheduler_.Error();
        // What the program reads besides its arguments: the scheduler, and settings of its own.
        env_.push_back(std::make_unique<ScopedEnv>("CUPS_SERVER", scheduler_.Server()));
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env_.push_back(std::make_unique<ScopedEnv>(variable, home_.Path()));
    }
    void TearDown() override {
        program_.reset();
        env_.clear();
    }

    void Start(const std::string& args) {
        program_ = std::make_unique<TProgramRun>(dir_.Path(), args, dir_.File("output.txt"));
    }
    std::string Output() const { return ReadWholeFile(dir_.File("output.txt")); }
    std::string Log() const { return ReadWholeFile(dir_.File("error.log")); }
    bool Logged(const std::string& line) const { return Log().find(line) != std::string::npos; }
    // What the program printed and logged, for a failure's message.
    std::string Said() const { return "output:\n" + Output() + "\nerror log:\n" + Log(); }

    // The first visible window whose name matches, "" when there is none.
    std::string Window(const std::string& name) const { return display_.VisibleWindow(name); }
    std::string WaitForWindow(const std::string& name, int seconds = 30) const {
        std::string id;
        WaitFor([&] { return !(id = Window(name)).empty(); }, seconds);
        return id;
    }
    bool Gone(const std::string& name, int seconds = 30) const {
        return WaitFor([&] { return Window(name).empty(); }, seconds);
    }
    bool Keys(const std::string& window, const std::vector<std::string>& keys) const {
        std::vector<std::string> args = {"windowfocus", "--sync", window, "key", "--delay", "50"};
        args.insert(args.end(), keys.begin(), keys.end());
        return display_.Xdotool(args);
    }
    // A click at a point of the window's client area.
    bool Click(const std::string& window, int x, int y) const {
        return display_.Xdotool(
            {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
    }
    std::string Shot(const std::string& window, const std::string& name) const {
        const std::string file = dir_.File(name + ".png");
        display_.Capture(std::stoul(window), file);
        return file;
    }
    // A screenshot of the window once it stays as it is (two in a row alike, 10 s at most), the pointer
    // moved off the toolbar first; "" when it never settles.
    std::string Settled(const std::string& window, const std::string& name) const {
        display_.Xdotool({"mousemove", "--window", window, "5", "400"});
        std::string last = Shot(window, name + "-0");
        for (int i = 1; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string next = Shot(window, name + "-" + std::to_string(i % 2));
            if (DifferentPixels(last, next) == 0)
                return next;
            last = next;
        }
        return "";
    }
    // Waits for the window to settle on a picture that differs from `before` (by more than a few
    // pixels: a page, not a button's look) or equals it; that picture's file, "" when it never does.
    std::string SettledOther(const std::string& window, const std::string& name, const std::string& before,
                             bool same = false) const {
        std::string shot;
        WaitFor(
            [&] {
                shot = Settled(window, name);
                const int different = shot.empty() ? -1 : DifferentPixels(before, shot);
                return same ? different == 0 : different > 1000;
            },
            30);
        return shot;
    }

    // How many pixels two screenshots differ in, the scroll bars left out (GTK's fade as the pointer
    // comes and goes); -1 when they cannot be compared.
    static int DifferentPixels(const std::string& a, const std::string& b) {
        for (const std::string* file : {&a, &b})
            if (RunTool("convert " + ShellQuote(*file) + " -gravity SouthEast -chop 24x24 " +
                        ShellQuote(*file + ".page.png"))
                    .status != 0)
                return -1;
        TToolResult r = RunTool("compare -metric AE " + ShellQuote(a + ".page.png") + " " +
                                ShellQuote(b + ".page.png") + " null: 2>&1");
        try {
            return std::stoi(r.output);
        } catch (...) {
            return -1;
        }
    }

    XvfbDisplay display_;
    PrivateCupsScheduler scheduler_;
    TempFolder home_;
    TempFolder dir_;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
    std::unique_ptr<TProgramRun> program_;
};

// The toolbar's buttons (48 pixels, from x = 12, y = 6; groups 20 pixels apart): the centre of the open
// menu's and the print button.
constexpr int kButtonY = 30;
constexpr int kOpenMenuX = 36;
constexpr int kPrintX = 164;
constexpr int kCloseX = 770;

TEST_F(OrvexWindowProgram, TheWindowShowsTheReportAndItsCommandsWork) {
    dir_.Write("ledger.qdf", ReadWholeFile(kExamples + "/ledger.qdf")); // the PDF's default name is beside
    Start("ledger.qdf /errorlog error.log");
    const std::string main = WaitForWindow(kMainWindow);
    ASSERT_FALSE(main.empty()) << Output();
    ASSERT_TRUE(WaitFor([&] { return Logged("Exiting 'TKIVPrinterInfo::PrepareMainWindow'"); }, 30)) << Log();
    EXPECT_TRUE(
        Logged("Done calling 'PrinterInfo.GetPrinterName' (PrinterName=" + std::string(kPrinter) + ")"))
        << Log();

    // Paging: Page Down shows another page, Page Up the first one again.
    const std::string first = Settled(main, "first");
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(Keys(main, {"Next"}));
    const std::string second = SettledOther(main, "second", first);
    EXPECT_FALSE(second.empty());
    ASSERT_TRUE(Keys(main, {"Prior"}));
    EXPECT_FALSE(SettledOther(main, "back", first, true).empty());
    EXPECT_GT(DifferentPixels(first, second), 1000);

    // The PDF dialog from the open menu ("Stampa PDF", its second item): "Print PDF" writes the PDF under
    // its default name, then the messages dialog shows until it is closed.
    std::string pdfDialog;
    for (int attempt = 0; attempt < 3 && pdfDialog.empty(); ++attempt) {
        ASSERT_TRUE(Click(main, kOpenMenuX, kButtonY));
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the menu holds the keyboard once up
        display_.Xdotool({"key", "--delay", "50", "Down", "Down", "Return"});
        pdfDialog = WaitForWindow("^PDF Print$", 5);
    }
    ASSERT_FALSE(pdfDialog.empty()) << Log();
    ASSERT_TRUE(Keys(pdfDialog, {"alt+p"})); // "&Print PDF"
    const std::string messages = WaitForWindow("^PDF generation messages$");
    ASSERT_FALSE(messages.empty()) << Log();
    ASSERT_TRUE(Keys(messages, {"Escape"}));
    EXPECT_TRUE(Gone("^PDF generation messages$"));
    const std::string pdf = dir_.File("ledger.pdf");
    EXPECT_TRUE(QpdfAccepts(pdf));
    EXPECT_EQ(PdfPages(pdf), 3);
    EXPECT_NE(RunTool("pdftotext " + ShellQuote(pdf) + " -").output.find("Quarterly ledger"),
              std::string::npos);

    // Printing from the print dialog (GTK's, on the scheduler's default queue): Print sends every page.
    const size_t jobs = scheduler_.JobFiles().size();
    ASSERT_TRUE(Click(main, kPrintX, kButtonY));
    const std::string print = WaitForWindow("^Print$");
    ASSERT_FALSE(print.empty()) << Log();
    // Print ("&Print") once the dialog has listed the queues, again while the dialog stays.
    int presses = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (scheduler_.JobFiles().size() > jobs)
                return true;
            if (presses++ % 40 == 0 && !Window("^Print$").empty())
                Keys(print, {"alt+p"});
            return false;
        },
        60))
        << Log();
    const std::string job = scheduler_.JobFiles().back();
    EXPECT_TRUE(QpdfAccepts(job));
    EXPECT_EQ(PdfPages(job), 3);
    EXPECT_NE(RunTool("pdftotext " + ShellQuote(job) + " -").output.find("Page 3 of 3"), std::string::npos);

    // Closing the window (its close box) ends the program.
    ASSERT_TRUE(SendCloseRequest(display_.Display(), std::stoul(main)));
    int code = -2;
    ASSERT_TRUE(program_->WaitForExit(30, &code)) << "still running after the window was closed";
    EXPECT_EQ(code, 0) << Output();
    const std::string log = Log();
    for (const char* line :
         {"EXECUTION STARTED 2.0.0.49", "VERSION 2.0.0.49 [Start:", "Exec 'AfxOleInit'",
          "Exec 'TKIVBitmapped::Initialize ()'", "Entered 'TKIVPrinterInfo::PrepareMainWindow'",
          "Creating 'DebugData'", "EXECUTION TERMINATED"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.rfind("EXECUTION TERMINATED"), log.size() - std::string("EXECUTION TERMINATED\n").size());
}

// The shapes of an interactive start: nothing named (the window with no document), and a report with
// /preview, which opens it in the window although /pdf is given (no PDF is written). Each ends when
// its window is closed.
TEST_F(OrvexWindowProgram, APreviewStartOpensTheWindowAndWritesNothing) {
    dir_.Write("ledger.qdf", ReadWholeFile(kExamples + "/ledger.qdf"));
    for (const char* args : {"/errorlog error.log", "/preview /pdf ledger.qdf out.pdf /errorlog error.log"}) {
        Start(args);
        const std::string main = WaitForWindow(kMainWindow);
        ASSERT_FALSE(main.empty()) << args << ": " << Output();
        ASSERT_TRUE(WaitFor([&] { return Logged("Exiting 'TKIVPrinterInfo::PrepareMainWindow'"); }, 30))
            << Log();
        ASSERT_TRUE(SendCloseRequest(display_.Display(), std::stoul(main)));
        int code = -2;
        ASSERT_TRUE(program_->WaitForExit(30, &code)) << args;
        EXPECT_EQ(code, 0) << args << ": " << Output();
        EXPECT_FALSE(FileExists(dir_.File("out.pdf"))) << args;
        EXPECT_EQ(Log().find("ERROR"), std::string::npos) << args << ": " << Log();
        std::remove(dir_.File("error.log").c_str());
    }
}

// A machine with no print scheduler: one box says why there is no printer, and the window shows the
// report laid out for the PDF page (it has pages to turn); Print says there is no printer to be had.
TEST_F(OrvexWindowProgram, WithoutPrintersTheReportIsShownForThePdfPage) {
    const ScopedEnv noScheduler("CUPS_SERVER", "127.0.0.1:" + std::to_string(FreeLoopbackPort()));
    dir_.Write("ledger.qdf", ReadWholeFile(kExamples + "/ledger.qdf"));
    Start("ledger.qdf /errorlog error.log");
    const std::string main = WaitForWindow(kMainWindow);
    ASSERT_FALSE(main.empty()) << Output();
    std::string box = WaitForWindow("^ERROR$");
    ASSERT_FALSE(box.empty()) << Log();
    ASSERT_TRUE(Keys(box, {"Return"}));
    ASSERT_TRUE(WaitFor([&] { return Logged("Exiting 'TKIVPrinterInfo::PrepareMainWindow'"); }, 30)) << Log();
    EXPECT_TRUE(Window("^ERROR$").empty()) << "one box";
    const std::string log = Log();
    EXPECT_NE(log.find("Error: no default printer: RPC_S_SERVER_UNAVAILABLE"), std::string::npos) << log;
    EXPECT_EQ(log.find("OpenPrinter"), std::string::npos) << log;
    EXPECT_NE(log.find("No printer is selected: the report is laid out for the PDF page"), std::string::npos)
        << log;

    const std::string first = Settled(main, "first");
    ASSERT_TRUE(Keys(main, {"Next"}));
    EXPECT_FALSE(SettledOther(main, "second", first).empty()) << "a second page";

    ASSERT_TRUE(Click(main, kPrintX, kButtonY));
    box = WaitForWindow("^ERROR$");
    ASSERT_FALSE(box.empty()) << Log();
    EXPECT_TRUE(Window("^Print$").empty());
    ASSERT_TRUE(Keys(box, {"Return"}));
    EXPECT_NE(Log().find("Error printing: no printer can be had: RPC_S_SERVER_UNAVAILABLE"),
              std::string::npos);

    ASSERT_TRUE(SendCloseRequest(display_.Display(), std::stoul(main)));
    int code = -2;
    ASSERT_TRUE(program_->WaitForExit(30, &code));
    EXPECT_EQ(code, 0) << Output();
}

// Reports opened from the open menu replace the one shown, in the same window: two through the open
// dialog ("&Apri...", GTK's file chooser), then the older of them again from the menu's recent files.
TEST_F(OrvexWindowProgram, OpenedAndRecentReportsAreShownInTheSameWindow) {
    for (const char* name : {"ledger", "hello", "pages"})
        dir_.Write(std::string(name) + ".qdf", ReadWholeFile(kExamples + "/" + name + ".qdf"));
    Start("ledger.qdf /errorlog error.log");
    const std::string main = WaitForWindow(kMainWindow);
    ASSERT_FALSE(main.empty()) << Output();
    ASSERT_TRUE(WaitFor([&] { return Logged("Exiting 'TKIVPrinterInfo::PrepareMainWindow'"); }, 30)) << Log();
    const std::string ledger = Settled(main, "ledger");
    ASSERT_FALSE(ledger.empty()) << Said();

    // The open menu's item `downs` steps down (1: "&Apri...", 2: "Stampa &PDF", 3 and on: the recent
    // files, the separator skipped), chosen; false when the menu did not come.
    auto choose = [&](int downs) {
        std::vector<std::string> keys = {"key", "--delay", "50"};
        keys.insert(keys.end(), size_t(downs), "Down");
        keys.push_back("Return");
        ASSERT_TRUE(Click(main, kOpenMenuX, kButtonY)) << Said();
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the menu holds the keyboard once up
        display_.Xdotool(keys);
    };
    // The open dialog, in the report's folder, lists the reports by name: hello.qdf first, pages.qdf
    // last; one is chosen with the keys (the list's, so no name completion runs) and opened.
    auto open = [&](const char* key) {
        std::string chooser;
        for (int attempt = 0; attempt < 3 && chooser.empty(); ++attempt) {
            choose(1);
            chooser = WaitForWindow("^Open an QDF file$", 5);
        }
        ASSERT_FALSE(chooser.empty()) << Said();
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the folder is read
        ASSERT_TRUE(Keys(chooser, {key, "Return"})) << Said();
        ASSERT_TRUE(Gone("^Open an QDF file$")) << Said();
    };
    open("Home");
    const std::string hello = SettledOther(main, "hello", ledger);
    ASSERT_FALSE(hello.empty()) << "hello.qdf in place of ledger.qdf\n" << Said();
    open("End");
    ASSERT_FALSE(SettledOther(main, "pages", hello).empty()) << "pages.qdf in place of hello.qdf\n" << Said();
    // The recent files, most recent first: pages.qdf, then hello.qdf.
    choose(4);
    EXPECT_FALSE(SettledOther(main, "again", hello, true).empty()) << "hello.qdf from the recent files\n"
                                                                   << Said();

    ASSERT_TRUE(SendCloseRequest(display_.Display(), std::stoul(main)));
    int code = -2;
    ASSERT_TRUE(program_->WaitForExit(30, &code)) << Said();
    EXPECT_EQ(code, 0) << Output();
}

// The sample report of pages (examples/pages.qdt) made slow: 20000 lines, one a page, each counting to
// 300000 before it writes its text. A layout of minutes that polls between the pages.
std::string SlowReport() {
    std::string source = ReadWholeFile(std::string(ORVEX_EXAMPLE_SOURCES) + "/pages.qdt");
    const auto replace = [&source](const std::string& from, const std::string& to) {
        const size_t at = source.find(from);
        if (at != std::string::npos)
            source.replace(at, from.size(), to);
        return at != std::string::npos;
    };
    const bool made =
        replace("var lineHeight : Numeric = 600", "var lineHeight : Numeric = 20000") &&
        replace("    code\n      ; the text with a full stop\n",
                "    var i : Numeric = 0\n    code\n    L0:\n      PushLocal i\n      PushLocal i\n"
                "      PushImmediate 1\n      NumAdd\n      NumAssign\n      PushLocal i\n"
                "      PushImmediate 300000\n      NumLT\n      JNotZero L0\n");
    const size_t nodes = source.find("\nnode Report\n");
    if (!made || nodes == std::string::npos)
        return "";
    source.resize(nodes + 1);
    source += "node Report\n";
    for (int i = 1; i <= 20000; ++i)
        source += "  node Line in Body\n    text = \"Line " + std::to_string(i) + "\"\n  end\n";
    return source + "end\n";
}

// The close box and the toolbar's close button both end the program while a long layout runs: the
// layout meets the quit message at its next poll and stops.
TEST_F(OrvexWindowProgram, ClosingTheWindowDuringALongLayoutEndsTheProgram) {
    const std::string source = SlowReport();
    ASSERT_FALSE(source.empty()) << "examples/pages.qdt is not what this test changes";
    dir_.Write("slow.qdt", source);
    ASSERT_EQ(RunTool(ShellQuote(kQdfmake) + " " + ShellQuote(dir_.File("slow.qdt")) + " -o " +
                      ShellQuote(dir_.File("slow.qdf")))
                  .status,
              0);

    for (const bool button : {false, true}) {
        SCOPED_TRACE(button ? "the close button" : "the close box");
        const std::string log = button ? "button.log" : "box.log";
        Start("slow.qdf /errorlog " + log);
        const std::string main = WaitForWindow(kMainWindow);
        ASSERT_FALSE(main.empty()) << Output();
        // The layout runs: its progress dialog is up, the preparation of the window not done.
        ASSERT_FALSE(WaitForWindow("^Progress$").empty()) << ReadWholeFile(dir_.File(log));
        ASSERT_EQ(ReadWholeFile(dir_.File(log)).find("Exiting 'TKIVPrinterInfo::PrepareMainWindow'"),
                  std::string::npos);

        if (button)
            ASSERT_TRUE(Click(main, kCloseX, kButtonY));
        else
            ASSERT_TRUE(SendCloseRequest(display_.Display(), std::stoul(main)));
        int code = -2;
        // Within a second on any machine; the bound only keeps a broken program from holding the test.
        ASSERT_TRUE(program_->WaitForExit(30, &code)) << "the layout went on after the window was closed";
        EXPECT_EQ(code, 0) << Output();
        const std::string text = ReadWholeFile(dir_.File(log));
        EXPECT_NE(text.find("ABORTED"), std::string::npos) << text; // in the log only: no box holds it
        EXPECT_NE(text.find("EXECUTION TERMINATED"), std::string::npos) << text;
    }
}

} // namespace
