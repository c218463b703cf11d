// The usage dialog and the usage sink of the interactive program: what the dialog shows, and that a
// silent run or a run without a display never shows it.
#include "app/TOVXHelp.h"

#include <gtest/gtest.h>

#include <string>

#include "app/TOVXCommandLine.h"
#include "app/ui/OrvexResources.h"
#include "tests/support/ScopedOrvexResources.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TQueueBackend.h"
#include "tests/support/TempFolder.h"

namespace {

// Checks where ShowUsageHelp sends the usage text: to a dialog, stderr or the run log. A
// TQueueBackend made in a test stands for the display, while the fixture supplies the resources
// and a log file that tests read back.
class UsageHelp : public testing::Test {
protected:
    ScopedOrvexResources resources_; // first made, last gone
    void SetUp() override { ASSERT_TRUE(resources_.Registered()); }

    // Must stay declared before log_, whose initializer takes its path from here; destruction in
    // reverse order ends the log before its folder.
    TempFolder dir_;
    ScopedExecutionLog log_{dir_.File("run.log")};
};

TEST_F(UsageHelp, TheDialogShowsTheMessageThenTheUsageAndCloseEndsIt) {
    TQueueBackend backend;
    std::string shown;
    backend.onDialog = [&](HWND dialog, WORD id) {
        EXPECT_EQ(id, resHelp);
        // Read before the click, because Close ends the dialog.
        shown = backend.ControlText(dialog, ctlHelpText);
        backend.Click(dialog, ctlHelpClose);
    };
    testing::internal::CaptureStderr();
    ShowUsageHelp("Invalid command '-x'\r\n\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shown, std::string("Invalid command '-x'\r\n\r\n") + UsageText());
    EXPECT_EQ(backend.dialogsMade, 1);
    EXPECT_EQ(backend.LiveDialog(), nullptr);
    EXPECT_NE(ReadWholeFile(dir_.File("run.log")).find("Usage: ORVEX <parameters>"), std::string::npos);
}

TEST_F(UsageHelp, ASilentRunShowsNoDialogAndWritesNothingToStderr) {
    TQueueBackend backend;
    // With a backend present, zero dialogs must come from the silent flag, not from a missing
    // display.
    log_.Log().SetSilent(true);
    testing::internal::CaptureStderr();
    ShowUsageHelp("");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(backend.dialogsMade, 0);
    EXPECT_NE(ReadWholeFile(dir_.File("run.log")).find("Usage: ORVEX <parameters>"), std::string::npos);
}

TEST_F(UsageHelp, WithoutADisplayTheUsageGoesToStderr) {
    testing::internal::CaptureStderr();
    ShowUsageHelp("");
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind from position 0 can match only at the start, so any text ahead of the usage line gives
    // npos.
    EXPECT_EQ(err.rfind("Usage: ORVEX <parameters>\n", 0), 0u) << err;
}

} // namespace
