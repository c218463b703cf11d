// The interactive start-up in-process, on backends that cannot give it a window: what it asks for, what
// it reports, and that no message loop ever runs without the window. The window itself, up and closed,
// is OrvexWindowProgramTest's, with the real program on a display.
#include "app/OrvexApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/TOVXView.h"
#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVBitmapped.h"
#include "app/ui/TKIVWindowBase.h"
#include "core/TExBase.h"
#include "platform/WinError.h"
#include "platform/WindowBackend.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedConfigHome.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

// A backend with a display that makes no window: it records the window asked for (with the icons of its
// class) and counts what the message loop would read and what would be shown.
class TRefusingBackend : public WindowBackend {
public:
    // previous_ is initialised from the backend that SetWindowBackend hands back, so this object
    // is in use as soon as it is constructed. previous_ is declared last, so the counters and
    // asked are already initialised by then. The destructor puts the former backend back, so
    // nested backends must be destroyed in reverse order.
    TRefusingBackend() : previous_(SetWindowBackend(this)) {}
    ~TRefusingBackend() override { SetWindowBackend(previous_); }
    const char* Name() const override { return "refusing"; }

    HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                        int width, int height, HWND parent, HMENU menu, HINSTANCE, LPVOID) override {
        ++created;
        // The icons are copied during the call, while the class is still registered; the test
        // reads them after the window request has failed. If the class name is not found, both
        // stay null.
        if (const WNDCLASSEXA* windowClass = FindWindowClass(className)) {
            icon = windowClass->hIcon;
            smallIcon = windowClass->hIconSm;
        }
        // The values follow the field order of Asked. A null name becomes an empty string because
        // std::string cannot be built from a null pointer.
        asked = {exStyle,
                 className ? className : "",
                 windowName ? windowName : "",
                 style,
                 x,
                 y,
                 width,
                 height,
                 parent,
                 menu};
        // Win32 callers learn the reason for a null window from GetLastError, so the error is set
        // before returning.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    BOOL ShowWindow(HWND, int) override {
        ++shown;
        return FALSE;
    }
    // Answers with WM_QUIT at once, so a loop started by mistake ends instead of hanging the test,
    // and reads shows that it ran.
    BOOL GetMessage(MSG* message, HWND, UINT, UINT) override {
        ++reads;
        *message = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
        return FALSE;
    }

    struct Asked {
        DWORD exStyle = 0;
        std::string className, title;
        DWORD style = 0;
        int x = 0, y = 0, width = 0, height = 0;
        HWND parent = nullptr;
        HMENU menu = nullptr;
    } asked;
    int created = 0, shown = 0, reads = 0;
    HICON icon = nullptr, smallIcon = nullptr;

private:
    WindowBackend* previous_;
};

class Interactive : public testing::Test {
protected:
    void SetUp() override {
        // The old table is saved before the new one is registered. A failed ASSERT here skips the
        // test body but not TearDown, which then still has the right table to restore.
        saved_ = RegisteredResources();
        ASSERT_TRUE(RegisterOrvexResources());
    }
    // Runs before the fixture's members are destroyed, so the toolkit shuts down with backend_
    // still installed. It also follows a test that has already shut the toolkit down and one that
    // never got a window, so ShutDownToolkit must accept both.
    void TearDown() override {
        ShutDownToolkit();
        RegisterResources(saved_);
    }
    std::string Log() const { return ReadWholeFile(dir_.File("error.log")); }

    ScopedConfigHome config_; // the recent files of the window's menus
    // Must stay ahead of cwd_ and log_: their initialisers read its path, and reverse destruction
    // keeps the folder until both are gone.
    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()};
    ScopedProcessState state_;
    ScopedExecutionLog log_{dir_.File("error.log")};
    ScopedBoxRecording boxes_;
    TRefusingBackend backend_;

private:
    const ResourceTable* saved_ = nullptr;
};

TEST_F(Interactive, AWindowThatCannotBeMadeIsReportedAndNoMessageLoopRuns) {
    {
        TOVXView view;
        // The callback answers whether there is a display. With true, the run gets as far as
        // asking for the window, and the refusal makes it return 1.
        EXPECT_EQ(RunInteractive(view, [] { return true; }), 1);
        EXPECT_EQ(view.Handle(), nullptr);
    }
    ASSERT_EQ(backend_.created, 1);
    EXPECT_EQ(backend_.asked.className, TKIVWindowBase::ClassName);
    EXPECT_EQ(backend_.asked.title, "Orvex 2.0.0.49-x32");
    EXPECT_EQ(backend_.asked.exStyle, 0u);
    EXPECT_EQ(backend_.asked.style, WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL);
    for (int value : {backend_.asked.x, backend_.asked.y, backend_.asked.width, backend_.asked.height})
        EXPECT_EQ(value, CW_USEDEFAULT);
    EXPECT_EQ(backend_.asked.parent, nullptr);
    EXPECT_EQ(backend_.asked.menu, nullptr);
    EXPECT_EQ(backend_.icon, LoadIconA(nullptr, MAKEINTRESOURCEA(resProgramIcon)));
    EXPECT_EQ(backend_.smallIcon, LoadIconA(nullptr, MAKEINTRESOURCEA(resProgramSmallIcon)));
    // The comparison above would also hold if both icons were null, so this check rules that out.
    EXPECT_NE(backend_.icon, nullptr);
    EXPECT_TRUE(TKIVBitmapped::VariantsBuilt());

    EXPECT_EQ(backend_.shown, 0);
    EXPECT_EQ(backend_.reads, 0) << "no message loop without the window";
    // Stops the test here if there is no box, since the next line indexes the first one.
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix.
    EXPECT_EQ(RecordedBoxes()[0].rfind("CreateWindowEx: ", 0), 0u) << RecordedBoxes()[0];
    const std::string log = Log();
    EXPECT_NE(log.find("Exec 'TKIVBitmapped::Initialize ()'"), std::string::npos) << log;
    EXPECT_NE(log.find("Error: the main window could not be created; the program ends"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("PrepareMainWindow"), std::string::npos) << log;

    // The shut-down of the toolkit undoes the start: no class, no variants.
    ShutDownToolkit();
    EXPECT_FALSE(TKIVWindowBase::IsClassRegistered());
    EXPECT_FALSE(TKIVBitmapped::VariantsBuilt());
}

// Differs from the refused window in how far the start gets: with no display, CreateWindowEx is
// not called and the window class is not registered.
TEST_F(Interactive, WithoutADisplayNothingIsMadeAndTheRunFails) {
    TOVXView view;
    EXPECT_EQ(RunInteractive(view, [] { return false; }), 1);
    EXPECT_EQ(backend_.created, 0);
    EXPECT_EQ(backend_.reads, 0);
    EXPECT_FALSE(TKIVWindowBase::IsClassRegistered());
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].rfind("ERROR: Error: no display to show the preview window on", 0), 0u)
        << RecordedBoxes()[0];
    EXPECT_NE(Log().find("no display"), std::string::npos);
}

} // namespace

namespace {

// A backend whose queue holds what the test put there, then the quit message; its window procedure
// is the test's, reached through DispatchMessage.
class TScriptedQueue : public WindowBackend {
public:
    TScriptedQueue() : previous_(SetWindowBackend(this)) {}
    ~TScriptedQueue() override { SetWindowBackend(previous_); }
    const char* Name() const override { return "scripted queue"; }
    BOOL GetMessage(MSG* message, HWND, UINT, UINT) override {
        // Once the queue is used up, every further read gives WM_QUIT. next_ is not reset, so one
        // object serves one pass.
        if (next_ == queue.size()) {
            *message = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
            return FALSE;
        }
        *message = queue[next_++];
        return TRUE;
    }
    BOOL TranslateMessage(const MSG*) override { return FALSE; }
    // An exception from the procedure passes straight through to the message loop. The procedure
    // must be set before the loop runs, because calling an empty std::function throws
    // std::bad_function_call.
    LRESULT DispatchMessage(const MSG* message) override { return procedure(*message); }

    std::vector<MSG> queue;
    std::function<LRESULT(const MSG&)> procedure;

private:
    size_t next_ = 0;
    WindowBackend* previous_;
};

TEST(MessageLoop, AMessageWhoseProcedureThrowsIsReportedAndTheLoopGoesOn) {
    TempFolder dir;
    ScopedProcessState state;
    ScopedExecutionLog log(dir.File("error.log"));
    ScopedBoxRecording boxes;
    TScriptedQueue backend;
    // The paint throws TExBase, command 808 returns normally and command 809 throws
    // std::bad_alloc. That makes three handled messages but two reports, and the commands after
    // the paint prove that the loop survived the first exception.
    backend.queue = {MSG{nullptr, WM_PAINT, 0, 0, 0, {0, 0}}, MSG{nullptr, WM_COMMAND, 808, 0, 0, {0, 0}},
                     MSG{nullptr, WM_COMMAND, 809, 0, 0, {0, 0}}};
    std::vector<UINT> handled;
    backend.procedure = [&](const MSG& message) -> LRESULT {
        // Recorded before any throw, so failing messages are counted too.
        handled.push_back(message.message);
        if (message.message == WM_PAINT)
            throw TExBase("a page that cannot be drawn");
        if (message.wParam == 809)
            throw std::bad_alloc();
        return 0;
    };
    EXPECT_EQ(RunMessageLoop(nullptr), 0);
    EXPECT_EQ(handled, (std::vector<UINT>{WM_PAINT, WM_COMMAND, WM_COMMAND})); // none was lost
    const std::string text = ReadWholeFile(dir.File("error.log"));
    EXPECT_NE(text.find("a page that cannot be drawn"), std::string::npos) << text;
    EXPECT_NE(text.find("Out of memory while handling a window message"), std::string::npos) << text;
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

} // namespace
