/*
 * Checks both ways a message box is answered: without a handler it is printed to stderr as
 * caption, colon and text and returns IDOK, and with one installed the handler's return value is
 * the answer. Recorder writes into a single shared record, which is cleared before the handler is
 * installed.
 */
#include "platform/WinUser.h"

#include <gtest/gtest.h>
#include <string>

#include "platform/WinError.h"

namespace {

TEST(WinUser, MessageBoxWithoutDisplayWritesCaptionAndTextToStderr) {
    testing::internal::CaptureStderr();
    int answer = MessageBoxA(nullptr, "line 1\nline 2", "ERROR", MB_OK | MB_ICONERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: line 1\nline 2\n");
    EXPECT_EQ(answer, IDOK);
}

struct Shown {
    std::string text, caption;
    UINT type = 0;
    int count = 0;
} shown;

int Recorder(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    shown.text = text;
    shown.caption = caption;
    shown.type = type;
    ++shown.count;
    return IDCANCEL;
}

TEST(WinUser, AnInstalledHandlerShowsTheBoxesUntilRemoved) {
    shown = {};
    MessageBoxHandler previous = SetMessageBoxHandler(Recorder);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_OKCANCEL), IDCANCEL);
    // Removing the handler returns it, so this both restores the earlier one and proves Recorder
    // was installed.
    EXPECT_EQ(SetMessageBoxHandler(previous), &Recorder);
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.text, "t");
    EXPECT_EQ(shown.caption, "c");
    EXPECT_EQ(shown.type, MB_OKCANCEL);

    testing::internal::CaptureStderr();
    MessageBoxA(nullptr, "after", "C", MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "C: after\n");
    EXPECT_EQ(shown.count, 1);
}

} // namespace
