/*
 * Drives the execution log with a controlled clock, process id and message box, then compares the
 * exact text of the log file and the boxes recorded. The log reads its time and process id through
 * FixedNow and FixedPid, which return two file-level variables, so a test moves time by assigning
 * to them. Errors reach RecordBox, which stores them in boxes. These variables outlive a single
 * test, so SetUp resets them before each one and hands the clock to the log before anything is
 * opened.
 */
#include "core/TExecutionLog.h"

#include <gtest/gtest.h>
#include <locale>
#include <string>
#include <vector>

#include "platform/WinUser.h"
#include "tests/support/GroupingLocale.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnblockedFifo.h"

namespace {

// The fixed clock and process id the prefixed lines are checked against.
SYSTEMTIME fixedTime = {2024, 3, 2, 5, 7, 8, 9, 0}; // Tuesday 2024-03-05 07:08:09
DWORD fixedPid = 255;

// Reads fixedTime afresh on each call, so a later assignment shows up at the log's next refresh.
void FixedNow(SYSTEMTIME* t) {
    *t = fixedTime;
}
DWORD FixedPid() {
    return fixedPid;
}

// Holds copies of the texts, so a check stays valid after the caller's strings are gone.
struct Box {
    std::string text, caption;
    UINT type;
};
std::vector<Box> boxes;

// Answers IDOK at once, so no test waits for a user. Both texts must be non-null, because they are
// turned into std::string.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    boxes.push_back({text, caption, type});
    return IDOK;
}

class ExecutionLog : public testing::Test {
protected:
    // A new fixture object does not reset file-level variables: without this, a changed minute or
    // process id would leak into the next test.
    void SetUp() override {
        fixedTime = {2024, 3, 2, 5, 7, 8, 9, 0};
        fixedPid = 255;
        boxes.clear();
        log_.SetClock(FixedNow, FixedPid);
    }

    // Often called while the log is still open, so it sees just the lines that have already
    // reached the file.
    std::string LogText() const { return ReadWholeFile(dir_.File("error.log")); }

    // Members are destroyed in reverse order, so log_ goes before the folder that holds its file.
    TempFolder dir_;
    TExecutionLog log_;
    ScopedMessageBoxHandler boxes_{RecordBox};
};

const char* const P = "2024-03-05 07:08:09 0x00FF - "; // the prefix of the fixed clock and process id

TEST_F(ExecutionLog, RunWritesStartVersionAndEndLines) {
    log_.OpenForRun(dir_.File("error.log").c_str());
    ASSERT_TRUE(log_.IsOpen());
    // Second 1 differs from the clock's second 9, which proves that the bracketed start time comes
    // from the argument and the prefix from the clock.
    SYSTEMTIME start = {2024, 3, 2, 5, 7, 8, 1, 0};
    log_.WriteVersionLine(TExecutionLog::FormatStamp(start).c_str(), "/errorlog error.log /silent a.qdf");
    // Changed after two lines are written, so just the TERMINATED line shows 07:08:30.
    fixedTime.wSecond = 30;
    log_.WriteTerminated();
    EXPECT_EQ(LogText(), std::string(P) + "EXECUTION STARTED 2.0.0.49\n" + P +
                             "VERSION 2.0.0.49 [Start:2024-03-05 07:08:01] - Command line: "
                             "/errorlog error.log /silent a.qdf\n"
                             "2024-03-05 07:08:30 0x00FF - EXECUTION TERMINATED\n");
}

TEST_F(ExecutionLog, ErrorLinesArePrefixedEach) {
    log_.SetSilent(true);
    log_.Open(dir_.File("error.log").c_str());
    log_.Error(nullptr, "first line\nsecond line");
    log_.Error(nullptr, "ends with newline\n"); // gets no second newline
    log_.Error(nullptr, "");                    // writes nothing
    log_.Error(nullptr, "a\n\nb");              // an empty line keeps its prefix
    EXPECT_EQ(LogText(), std::string(P) + "first line\n" + P + "second line\n" + P + "ends with newline\n" +
                             P + "a\n" + P + "\n" + P + "b\n");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExecutionLog, NonSilentErrorShowsTheBoxAndLogs) {
    log_.Open(dir_.File("error.log").c_str());
    log_.Error(nullptr, "Error initializing OLE\nline two");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error initializing OLE\nline two"); // the box shows both lines
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
    // The file splits the text at the newline and prefixes both parts, while the box received it
    // as one string.
    EXPECT_EQ(LogText(), std::string(P) + "Error initializing OLE\n" + P + "line two\n");
}

TEST_F(ExecutionLog, WithoutErrorLogErrorsStillShowBoxesUnlessSilent) {
    log_.Error(nullptr, "shown");
    // With no log open there is no stream, so callers must check for null before writing.
    EXPECT_EQ(log_.GetStream(), nullptr);
    log_.SetSilent(true);
    log_.Error(nullptr, "hidden");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "shown");
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path())); // no file written
}

TEST_F(ExecutionLog, WithoutDisplayTheBoxGoesToStderr) {
    SetMessageBoxHandler(nullptr);
    // Capture has to start before Error, or the text would go to the real stderr.
    testing::internal::CaptureStderr();
    log_.Error(nullptr, "Missing OLE file: x.doc");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Missing OLE file: x.doc\n");
}

TEST_F(ExecutionLog, UnopenableFileLeavesNoLog) {
    log_.Open(dir_.File("no/such/folder/error.log").c_str());
    EXPECT_FALSE(log_.IsOpen());
    EXPECT_EQ(log_.GetStream(), nullptr);
    // A failed Open does not swallow errors: the log is not silent, so the box still appears.
    log_.Error(nullptr, "still reported");
    EXPECT_EQ(boxes.size(), 1u);
}

// A log named on the command line that is a FIFO without a reader gives no log at once, instead of
// waiting for a reader in the stream's open.
TEST_F(ExecutionLog, AFifoGivesNoLogWithoutWaiting) {
    UnblockedFifo fifo(dir_.File("fifo.log"));
    log_.Open(fifo.Path().c_str());
    EXPECT_FALSE(log_.IsOpen());
    EXPECT_FALSE(fifo.Rescued());
    log_.Open(dir_.Path().c_str()); // a folder
    EXPECT_FALSE(log_.IsOpen());
}

TEST_F(ExecutionLog, SeveralRunsAccumulate) {
    for (int run = 0; run < 2; ++run) {
        // Each run has its own log object, destroyed at the end of the round, so the second one
        // opens a file that already has content and must append to it.
        TExecutionLog log;
        log.SetClock(FixedNow, FixedPid);
        log.OpenForRun(dir_.File("error.log").c_str());
        log.WriteTerminated();
    }
    std::string once = std::string(P) + "EXECUTION STARTED 2.0.0.49\n" + P + "EXECUTION TERMINATED\n";
    EXPECT_EQ(LogText(), once + once);
}

// Lines written through a fetched stream carry the time of the latest refresh, by whoever made it.
TEST_F(ExecutionLog, PrefixIsRefreshedByGetStreamAndError) {
    log_.SetSilent(true);
    log_.Open(dir_.File("error.log").c_str());
    // The pointer is fetched once and kept, since another GetStream call would refresh the prefix
    // and hide what is tested here.
    std::ostream* lines = log_.GetStream();
    ASSERT_NE(lines, nullptr);
    *lines << "A" << std::endl;
    // The stream keeps its stored prefix, so B still shows 07:08; Error then refreshes it to 07:59
    // for C and for D.
    fixedTime.wMinute = 59;
    *lines << "B" << std::endl; // no refresh yet
    log_.Error(nullptr, "C");
    *lines << "D" << std::endl; // refreshed by Error
    const std::string later = "2024-03-05 07:59:09 0x00FF - ";
    EXPECT_EQ(LogText(), std::string(P) + "A\n" + P + "B\n" + later + "C\n" + later + "D\n");
}

TEST_F(ExecutionLog, ProcessIdIsHexWithAtLeastFourDigits) {
    struct Case {
        DWORD pid;
        const char* shown;
    } cases[] = {{255, "0x00FF"}, {0, "0x0000"}, {0xABCDE, "0xABCDE"}, {0xFFFFFFFF, "0xFFFFFFFF"}};
    log_.Open(dir_.File("error.log").c_str());
    std::string expected;
    for (const Case& c : cases) {
        // Takes effect through the GetStream call below, which rebuilds the prefix. 255 is padded
        // to 00FF, while 0xABCDE keeps its five digits uncut.
        fixedPid = c.pid;
        *log_.GetStream() << "x" << std::endl;
        expected += std::string("2024-03-05 07:08:09 ") + c.shown + " - x\n";
    }
    EXPECT_EQ(LogText(), expected);
}

TEST_F(ExecutionLog, NumbersAreWrittenInTheCLocale) {
    // Set before Open, because a C++ stream takes the global locale when it is constructed. With
    // grouping in force, 1234567 would come out with separators.
    std::locale previous = std::locale::global(GroupingLocale());
    log_.Open(dir_.File("error.log").c_str());
    *log_.GetStream() << 1234567 << " " << 2.5 << std::endl;
    // Put back before the check, so that neither the comparison nor later tests run under the
    // grouping locale.
    std::locale::global(previous);
    EXPECT_EQ(LogText(), std::string(P) + "1234567 2.5\n");
}

} // namespace
