// The handler of exceptions that the window layer caught at a callback: reported, never rethrown.
#include "app/ui/ReportCallbackFailure.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/TExBase.h"
#include "platform/WinUser.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

// Passes exceptions to the callback failure handler and compares the message boxes recorded by the
// fixture's member. Two tests call the handler directly, with a normal and with a silent log, and
// the last one reaches it through the window layer. Each test sets up its execution log before the
// first report.
class CallbackFailure : public testing::Test {
protected:
    ScopedBoxRecording boxes_;
};

TEST_F(CallbackFailure, EveryKindIsReportedAsAnError) {
    ScopedExecutionLog log;
    ReportCallbackFailure(std::make_exception_ptr(TExBase("bad page")));
    ReportCallbackFailure(std::make_exception_ptr(std::bad_alloc()));
    // The text of a foreign exception does not reach the box: the third entry has a fixed wording
    // instead.
    ReportCallbackFailure(std::make_exception_ptr(std::runtime_error("a library's own")));
    // A null pointer holds no exception to rethrow and must give no box, so four calls leave three
    // entries.
    ReportCallbackFailure(nullptr);
    EXPECT_EQ(RecordedBoxes(), (std::vector<std::string>{
                                   "ERROR: EXCEPTION: bad page",
                                   "ERROR: Out of memory while handling a window message",
                                   "ERROR: EXCEPTION: unexpected failure while handling a window message",
                               }));
}

TEST_F(CallbackFailure, ASilentRunWritesTheErrorLogOnly) {
    TempFolder dir;
    ScopedExecutionLog log(dir.File("errors.log"));
    log.Log().SetSilent(true);
    ReportCallbackFailure(std::make_exception_ptr(TExBase("bad page")));
    EXPECT_TRUE(RecordedBoxes().empty());
    EXPECT_NE(ReadWholeFile(dir.File("errors.log")).find(" - EXCEPTION: bad page\n"), std::string::npos);
}

// The program installs it as the window layer's handler, which every GTK callback trampoline calls.
TEST_F(CallbackFailure, InstalledInTheWindowLayerItReportsWhatACallbackThrew) {
    ScopedExecutionLog log;
    const WindowExceptionHandler previous = SetWindowExceptionHandler(ReportCallbackFailure);
    // Error 2 is ENOENT, whose system text appears in the expected box.
    ReportWindowException(std::make_exception_ptr(TExFileError(2, "opening file", "a.qdf")));
    // The handler is process-wide, so the previous one goes back before the next test.
    SetWindowExceptionHandler(previous);
    EXPECT_EQ(RecordedBoxes(),
              (std::vector<std::string>{
                  "ERROR: FILE ERROR: 2 (No such file or directory)  WHEN: opening file FILE: [a.qdf]"}));
}

} // namespace
