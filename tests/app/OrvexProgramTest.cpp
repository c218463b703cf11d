// The orvex program end to end: sample reports built by the build become PDF files that outside tools
// accept, and every failure of a batch run gives its message, exit code 1 and no PDF.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "tests/support/PdfChecks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace {

// The path is kept unquoted; each command line below passes it through ShellQuote, so spaces in it
// do no harm.
const std::string kProgram = ORVEX_PROGRAM;
const std::string kExamples = ORVEX_EXAMPLES_DIR;

// Returns a plain path, not a shell word: it also goes to ReadWholeFile and into list files, where
// quotes would become part of the name. Example("hello") is the examples folder followed by
// "/hello.qdf".
std::string Example(const char* name) {
    return kExamples + "/" + name + ".qdf";
}

// Runs orvex with the arguments (already quoted), standard error folded into the output.
TToolResult Orvex(const std::string& args) {
    // The arguments reach the shell as they are, so callers must quote every path. With /dev/null
    // as input, a read from standard input ends at once instead of holding the test.
    return RunTool(ShellQuote(kProgram) + " " + args + " 2>&1 </dev/null");
}

class OrvexProgram : public testing::Test {
protected:
    // gtest builds a new fixture for every test, so each one works in a TempFolder of its own.
    TempFolder dir_;
};

TEST_F(OrvexProgram, SampleReportsBecomePdfFiles) {
    struct Case {
        const char* report;
        int pages;
    } cases[] = {{"hello", 1}, {"pages", 2}, {"ledger", 3}, {"shapes", 1}};
    for (const Case& c : cases) {
        const std::string out = dir_.File(std::string(c.report) + ".pdf");
        TToolResult run = Orvex("/pdf " + ShellQuote(Example(c.report)) + " " + ShellQuote(out));
        // EXPECT rather than ASSERT, so one bad report does not hide the results of those after
        // it; the report's name in the message tells which failed.
        EXPECT_EQ(run.status, 0) << c.report << ": " << run.output;
        EXPECT_TRUE(QpdfAccepts(out)) << c.report;
        EXPECT_EQ(PdfPages(out), c.pages) << c.report;
    }
}

TEST_F(OrvexProgram, DefaultPdfNameAndRelativeNamesFollowTheStartFolder) {
    // The report is copied here because the run below names no PDF: the default, hello.pdf, is
    // then looked for in this folder and not among the examples.
    dir_.Write("hello.qdf", ReadWholeFile(Example("hello")));
    TToolResult run =
        RunTool("cd " + ShellQuote(dir_.Path()) + " && " + ShellQuote(kProgram) + " -pdf hello.qdf 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(QpdfAccepts(dir_.File("hello.pdf")));

    // The report is given by its full path and the PDF by a relative one, so out/p.pdf must land
    // under the folder the program was started in, not beside the report.
    run = RunTool("mkdir -p " + ShellQuote(dir_.File("out")) + " && cd " + ShellQuote(dir_.Path()) + " && " +
                  ShellQuote(kProgram) + " /pdf " + ShellQuote(Example("pages")) + " out/p.pdf 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(PdfPages(dir_.File("out/p.pdf")), 2);
}

TEST_F(OrvexProgram, ListFileMakesOnePdfOfAllItsReports) {
    dir_.Write("more.txt", Example("hello") + "\n\n");
    // The outer list has a CRLF line end and names a second list with "@"; that one ends in a
    // blank line. The total of 2 + 1 pages holds only if the carriage return stays out of the file
    // name, the nested list is followed and the blank line adds no report.
    dir_.Write("all.txt", Example("pages") + "\r\n@" + dir_.File("more.txt") + "\n");
    const std::string out = dir_.File("all.pdf");
    TToolResult run = Orvex("/pdf " + ShellQuote("@" + dir_.File("all.txt")) + " " + ShellQuote(out));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(PdfPages(out), 2 + 1);
}

TEST_F(OrvexProgram, FailuresGiveTheirMessageExitOneAndNoPdf) {
    // This file exists and can be opened, so its case fails on the content, unlike missing.qdf.
    dir_.Write("damaged.qdf", std::string(300, 'x'));
    struct Case {
        std::string args;
        const char* message;
        // The same path as in args, kept apart so that the loop can check that nothing was left
        // there.
        std::string pdf;
    } cases[] = {
        {"/pdf " + ShellQuote(dir_.File("missing.qdf")) + " " + ShellQuote(dir_.File("m.pdf")), "missing.qdf",
         dir_.File("m.pdf")},
        {"/pdf " + ShellQuote(dir_.File("damaged.qdf")) + " " + ShellQuote(dir_.File("d.pdf")), "NOT CREATED",
         dir_.File("d.pdf")},
        {"/pdf " + ShellQuote(Example("hello")) + " " + ShellQuote(dir_.File("no/such/folder/h.pdf")),
         "NOT CREATED", dir_.File("no/such/folder/h.pdf")},
        {"/pdf " + ShellQuote("@" + dir_.File("nolist.txt")) + " " + ShellQuote(dir_.File("l.pdf")),
         "opening file", dir_.File("l.pdf")},
    };
    for (const Case& c : cases) {
        TToolResult run = Orvex(c.args);
        // Exactly 1, not just any failure: the shell's 127 for a program it cannot start would not
        // pass.
        EXPECT_EQ(run.status, 1) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
        EXPECT_FALSE(FileExists(c.pdf)) << c.args;
    }
}

// A full disk, stood in for by a file-size limit of 1 KiB for the run: the save fails with its reason
// (the limit's signal does not end the run), exit 1, and the old output and the folder are as they were.
TEST_F(OrvexProgram, AFullDiskFailsTheRunAndKeepsTheOldPdf) {
    dir_.Write("out.pdf", "old output");
    // The limit is set in the command's own shell, so it binds the program but not the test
    // process.
    TToolResult run =
        RunTool("ulimit -f 1 && " + ShellQuote(kProgram) + " /pdf " + ShellQuote(Example("ledger")) + " " +
                ShellQuote(dir_.File("out.pdf")) + " 2>&1 </dev/null");
    EXPECT_EQ(run.status, 1) << run.output;
    // "File too large" is the system's text for EFBIG, the error a write past the limit gives once
    // its signal no longer ends the process.
    EXPECT_NE(run.output.find("Cannot write PDF file '" + dir_.File("out.pdf") + "': File too large"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("NOT CREATED"), std::string::npos) << run.output;
    EXPECT_EQ(ReadWholeFile(dir_.File("out.pdf")), "old output");
    // Into a pipe, ls prints one name a line, so a second listed file would break the equality.
    EXPECT_EQ(RunTool("ls " + ShellQuote(dir_.Path())).output, "out.pdf\n");
}

// A report whose page asks for more on every placement and is never done: the layout stalls.
const char* const kNeverDone = R"(class Page
  method PrePrintNode
    result : Rect
    param Size : Point
    param flags : Flag byref
    nparm
    code
      PushLocal RETURN.VALUE
      PushImmediate undefined
      PushImmediate "again"
      SystemCall CanvasWriteText
      GenericAssign
      PushLocal flags
      PushImmediate 2
      SystemCall FlagSet
      Return
  end
end
node Page
end
)";

TEST_F(OrvexProgram, AReportThatNeverFinishesFailsWithNoPdf) {
    dir_.Write("never.qdt", kNeverDone);
    // ASSERT, because without never.qdf the run below would fail for a missing report instead of a
    // stalled layout.
    ASSERT_EQ(RunTool(ShellQuote(ORVEX_QDFMAKE) + " " + ShellQuote(dir_.File("never.qdt")) + " -o " +
                      ShellQuote(dir_.File("never.qdf")))
                  .status,
              0);
    TToolResult run =
        Orvex("/pdf " + ShellQuote(dir_.File("never.qdf")) + " " + ShellQuote(dir_.File("n.pdf")));
    EXPECT_EQ(run.status, 1) << run.output;
    // Exit 1 and no PDF are common to other failures too; this text ties the result to the stall.
    EXPECT_NE(run.output.find("because stalled"), std::string::npos) << run.output;
    EXPECT_FALSE(FileExists(dir_.File("n.pdf")));
}

TEST_F(OrvexProgram, SilentShowsNothingAndWritesTheErrorLog) {
    const std::string log = dir_.File("run.log");
    TToolResult run = Orvex("/pdf " + ShellQuote(dir_.File("missing.qdf")) + " " +
                            ShellQuote(dir_.File("x.pdf")) + " /errorlog " + ShellQuote(log) + " /silent");
    EXPECT_EQ(run.status, 1);
    // Orvex folds standard error in, so an empty output covers both streams.
    EXPECT_EQ(run.output, "");
    const std::string text = ReadWholeFile(log);
    EXPECT_NE(text.find("EXECUTION STARTED 2.0.0.49"), std::string::npos) << text;
    EXPECT_NE(text.find("VERSION 2.0.0.49 [Start:"), std::string::npos) << text;
    EXPECT_NE(text.find("missing.qdf"), std::string::npos) << text;
    EXPECT_NE(text.find("EXECUTION TERMINATED"), std::string::npos) << text;
}

TEST_F(OrvexProgram, ASilentRejectedCommandLineWritesTheUsageToTheErrorLogOnly) {
    const std::string log = dir_.File("run.log");
    // Both log options stand before the bad one, so they must already hold when the command line
    // is rejected.
    TToolResult run = Orvex("/silent /errorlog " + ShellQuote(log) + " /pdf a.qdf -nosuchoption");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    const std::string text = ReadWholeFile(log);
    EXPECT_NE(text.find("Invalid command '-nosuchoption'"), std::string::npos) << text;
    EXPECT_NE(text.find("Usage: ORVEX <parameters>"), std::string::npos) << text;
}

// An interactive start (a report alone, or nothing) needs a display: without one it says so, exits 1 and
// writes the error log's last line; no window, no message loop.
TEST_F(OrvexProgram, AnInteractiveStartWithoutADisplayPrintsItsErrorAndExitsOne) {
    // The empty string is the start with nothing named: only /errorlog and its file are left on
    // the command line.
    for (const std::string& args : {ShellQuote(Example("hello")), std::string()}) {
        const std::string log = dir_.File("run.log");
        // Both display variables are removed, and GDK_BACKEND=x11 keeps GTK from trying another
        // backend, so the outcome does not depend on the desktop the test is run from.
        TToolResult run =
            RunTool("env -u DISPLAY -u WAYLAND_DISPLAY GDK_BACKEND=x11 " + ShellQuote(kProgram) + " " + args +
                    " /errorlog " + ShellQuote(log) + " 2>&1 </dev/null");
        EXPECT_EQ(run.status, 1) << args << ": " << run.output;
        EXPECT_NE(run.output.find("ERROR: Error: no display to show the preview window on"),
                  std::string::npos)
            << run.output;
        const std::string text = ReadWholeFile(log);
        EXPECT_NE(text.find("no display"), std::string::npos) << text;
        EXPECT_NE(text.find("EXECUTION TERMINATED"), std::string::npos) << text;
        // Both passes use the same log name; without the removal, the second could find its lines
        // in what the first wrote.
        std::remove(log.c_str());
    }
}

TEST_F(OrvexProgram, RejectedCommandLineShowsTheUsageAndExitsOne) {
    // The same bad option as in the silent test, here without /silent: the message and the usage
    // must come out on the program's output.
    TToolResult run = Orvex("/pdf a.qdf -nosuchoption");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Invalid command '-nosuchoption'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Usage: ORVEX <parameters>"), std::string::npos) << run.output;
}

} // namespace
