// The window API without a display: every call fails at once, the Windows way, and nothing waits; what
// is data (classes, resources, menus, accelerators) works.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/CommDlg.h"
#include "platform/MenuTable.h"
#include "platform/WinError.h"
#include "platform/WinResource.h"
#include "platform/WinUser.h"
#include "platform/WindowBackend.h"
#include "platform/WindowIcons.h"

namespace {

// Serves as a valid procedure address: the class test registers it and later compares it with the
// one FindWindowClass returns.
LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Gives the two dialog calls in the table a real procedure, so a null one cannot be why they fail.
// FALSE is how a dialog procedure says it did not handle a message.
INT_PTR DialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// A handle that is not null and that no create call returned. The window calls have to look it up
// and reject it; reading memory through 0x4321 would crash the test.
HWND MadeUp() {
    return reinterpret_cast<HWND>(uintptr_t(0x4321));
}

// Each window call with a made-up or null window: the result and the last error.
TEST(WindowHeadless, WindowCallsFailWithInvalidWindowHandle) {
    // Each call is wrapped in a function so that it runs inside the loop, after the last error has
    // been reset, and not while the table is built. Results as different as BOOL, HWND and LRESULT
    // are widened to intptr_t to share one comparison.
    struct Case {
        const char* call;
        std::function<intptr_t()> run;
        intptr_t failed;
    };
    // These locals are captured by reference, so they must outlive the table. Their contents are
    // well formed (cbSize set, range 0 to 10, page 1), which leaves the window as the reason for a
    // failure.
    RECT rect{1, 2, 3, 4};
    POINT point{5, 6};
    SCROLLINFO scroll{sizeof(SCROLLINFO), SIF_ALL, 0, 10, 1, 0, 0};
    PAINTSTRUCT paint{};
    // Starts out non-empty on purpose: the check after the loop that the buffer is empty would
    // otherwise pass even if GetWindowTextA never touched it.
    char text[8] = "x";
    const Case cases[] = {
        {"CreateWindowExA",
         [] {
             // This test registers no such class, yet the row expects the same window-handle error
             // as the others, not an error about the class.
             return intptr_t(CreateWindowExA(0, "AnyClass", "t", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                             nullptr, nullptr, nullptr));
         },
         0},
        {"DestroyWindow", [] { return intptr_t(DestroyWindow(MadeUp())); }, FALSE},
        {"ShowWindow", [] { return intptr_t(ShowWindow(MadeUp(), SW_SHOW)); }, FALSE},
        {"UpdateWindow", [] { return intptr_t(UpdateWindow(MadeUp())); }, FALSE},
        {"MoveWindow", [] { return intptr_t(MoveWindow(MadeUp(), 0, 0, 5, 5, TRUE)); }, FALSE},
        {"SetWindowPos", [] { return intptr_t(SetWindowPos(MadeUp(), nullptr, 0, 0, 5, 5, 0)); }, FALSE},
        {"GetClientRect", [&] { return intptr_t(GetClientRect(MadeUp(), &rect)); }, FALSE},
        {"GetWindowRect", [&] { return intptr_t(GetWindowRect(MadeUp(), &rect)); }, FALSE},
        {"ClientToScreen", [&] { return intptr_t(ClientToScreen(MadeUp(), &point)); }, FALSE},
        {"ScreenToClient", [&] { return intptr_t(ScreenToClient(MadeUp(), &point)); }, FALSE},
        {"InvalidateRect", [] { return intptr_t(InvalidateRect(MadeUp(), nullptr, FALSE)); }, FALSE},
        {"SetWindowLongPtrA", [] { return intptr_t(SetWindowLongPtrA(MadeUp(), GWLP_USERDATA, 7)); }, 0},
        {"GetWindowLongPtrA", [] { return intptr_t(GetWindowLongPtrA(MadeUp(), GWLP_USERDATA)); }, 0},
        {"SetWindowTextA", [] { return intptr_t(SetWindowTextA(MadeUp(), "t")); }, FALSE},
        {"GetWindowTextA", [&] { return intptr_t(GetWindowTextA(MadeUp(), text, sizeof text)); }, 0},
        {"GetWindowTextLengthA", [] { return intptr_t(GetWindowTextLengthA(MadeUp())); }, 0},
        {"EnableWindow", [] { return intptr_t(EnableWindow(MadeUp(), TRUE)); }, FALSE},
        {"SetForegroundWindow", [] { return intptr_t(SetForegroundWindow(MadeUp())); }, FALSE},
        {"SetCapture", [] { return intptr_t(SetCapture(MadeUp())); }, 0},
        {"PostMessageA", [] { return intptr_t(PostMessageA(MadeUp(), WM_USER, 1, 2)); }, FALSE},
        {"SendMessageA", [] { return intptr_t(SendMessageA(MadeUp(), WM_USER, 1, 2)); }, 0},
        {"DefWindowProcA", [] { return intptr_t(DefWindowProcA(MadeUp(), WM_CLOSE, 0, 0)); }, 0},
        {"SetTimer", [] { return intptr_t(SetTimer(MadeUp(), 1, 10, nullptr)); }, 0},
        {"SetTimer without a window", [] { return intptr_t(SetTimer(nullptr, 1, 10, nullptr)); }, 0},
        {"KillTimer", [] { return intptr_t(KillTimer(MadeUp(), 1)); }, FALSE},
        {"BeginPaint", [&] { return intptr_t(BeginPaint(MadeUp(), &paint)); }, 0},
        {"EndPaint", [&] { return intptr_t(EndPaint(MadeUp(), &paint)); }, FALSE},
        {"SetScrollInfo", [&] { return intptr_t(SetScrollInfo(MadeUp(), SB_VERT, &scroll, TRUE)); }, 0},
        {"GetScrollInfo", [&] { return intptr_t(GetScrollInfo(MadeUp(), SB_VERT, &scroll)); }, FALSE},
        {"DialogBoxParamA",
         [] { return intptr_t(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(131), nullptr, DialogProc, 0)); },
         -1},
        {"CreateDialogParamA",
         [] { return intptr_t(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(131), nullptr, DialogProc, 0)); },
         0},
        {"EndDialog", [] { return intptr_t(EndDialog(MadeUp(), IDOK)); }, FALSE},
        {"GetDlgItem", [] { return intptr_t(GetDlgItem(MadeUp(), 1003)); }, 0},
        {"SetDlgItemTextA", [] { return intptr_t(SetDlgItemTextA(MadeUp(), 1003, "t")); }, FALSE},
        {"SendDlgItemMessageA",
         [] { return intptr_t(SendDlgItemMessageA(MadeUp(), 1004, CB_GETCOUNT, 0, 0)); }, 0},
        {"CheckDlgButton", [] { return intptr_t(CheckDlgButton(MadeUp(), 1007, BST_CHECKED)); }, FALSE},
        {"IsDlgButtonChecked", [] { return intptr_t(IsDlgButtonChecked(MadeUp(), 1007)); }, 0},
    };
    for (const Case& c : cases) {
        // The last error keeps its value until something sets it again. Without this reset, a row
        // that sets no error would pass on the value left by the row before.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(c.run(), c.failed) << c.call;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE) << c.call;
    }
    EXPECT_EQ(std::string(text), "") << "GetWindowTextA empties the buffer";
    // These calls stay out of the table because it demands a failure and an error code, while here
    // "no such window" and "nobody has the capture" are proper answers. GetCapture also shows that
    // the failed SetCapture row left nothing behind.
    EXPECT_FALSE(IsWindow(MadeUp()));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), nullptr);
    EXPECT_TRUE(ReleaseCapture());
}

TEST(WindowHeadless, MessageLoopsEndAndPollsFindNothing) {
    PostQuitMessage(3);
    MSG message{};
    // Any value but WM_QUIT would do: the check below then proves that GetMessageA filled the
    // structure in.
    message.message = WM_PAINT;
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE) << "a loop ends instead of waiting";
    EXPECT_EQ(message.message, WM_QUIT);
    // The quit has been taken by GetMessageA, so a poll afterwards reports an empty queue and not
    // a second WM_QUIT.
    EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), FALSE);
    // With no structure to fill, the answer is -1, the error value, which differs from the 0 that
    // means quit.
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
    EXPECT_EQ(DispatchMessageA(&message), 0);
}

TEST(WindowHeadless, PopupMenusAndFileDialogsAnswerNothing) {
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(popup, MF_STRING, 32776, "&Apri..."));
    // With TPM_RETURNCMD the result is the chosen command id, so picking the item would give 32776
    // and 0 means no choice. The item is there so that an empty menu is not the reason.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(DestroyMenu(popup));

    char name[260] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFile = name;
    dialog.nMaxFile = sizeof name;
    EXPECT_FALSE(GetSaveFileNameA(&dialog));
    // An error code tells this failure apart from a user's cancel, which also returns FALSE but
    // leaves the extended error at 0.
    EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
    // 12 bytes is less than the structure needs. The different error below shows that the size is
    // judged before the dialog is attempted.
    dialog.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST(WindowHeadless, ClassesRegisterOnceAndUnregister) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "HeadlessTestClass";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    ATOM atom = RegisterClassExA(&wc);
    EXPECT_NE(atom, 0);
    // The same name again gives atom 0 and leaves the first registration in place, as the lookup
    // below confirms.
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    const WNDCLASSEXA* found = FindWindowClass("headlesstestclass");
    ASSERT_NE(found, nullptr) << "class names ignore case";
    EXPECT_EQ(found->lpfnWndProc, &CountingProc);
    EXPECT_TRUE(UnregisterClassA("HeadlessTestClass", nullptr));
    // The second attempt fails because the first one really removed the class.
    EXPECT_FALSE(UnregisterClassA("HeadlessTestClass", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);

    wc.cbWndExtra = 8; // extra window bytes are not kept
    // The name is free again by now, so the refusal comes from cbWndExtra. Were the class still
    // registered, ERROR_CLASS_ALREADY_EXISTS could hide it.
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(WindowHeadless, StockCursorsAreSharedNamedHandles) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR move = LoadCursorA(nullptr, IDC_SIZEALL);
    ASSERT_NE(arrow, nullptr);
    // Loading the same stock cursor twice gives the same handle, so handles can be compared to
    // tell which cursor is meant.
    EXPECT_EQ(arrow, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_STREQ(CursorName(arrow), "default");
    EXPECT_STREQ(CursorName(move), "move");
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(SetCursor(move), nullptr) << "no display: no previous cursor";
}

TEST(WindowHeadless, MessageBoxesGoToStderr) {
    // Capture has to start before the message box call; GetCapturedStderr then ends it and returns
    // what was written.
    testing::internal::CaptureStderr();
    // The box offers Yes and No, but the answer is IDOK (1), which is neither IDYES (6) nor IDNO
    // (7). A caller that tests for IDYES therefore takes the question as not confirmed.
    EXPECT_EQ(MessageBoxA(nullptr, "Are you sure?", "Warning", MB_YESNO | MB_ICONQUESTION), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: Are you sure?\n");
}

} // namespace
