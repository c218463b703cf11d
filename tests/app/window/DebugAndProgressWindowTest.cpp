// The debug menu and the layout's progress dialog on the screen: an item chosen with the keyboard
// switches its trace file, and Cancel clicked in the progress dialog stops a long layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TOVXDebugData.h"
#include "app/TOVXProgressDialog.h"
#include "app/TOVXView.h"
#include "core/TraceState.h"
#include "tests/app/window/AppWindowTestSupport.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kLedger = std::string(ORVEX_EXAMPLES_DIR) + "/ledger.qdf"; // three pages

class DebugAndProgress : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "DebugMenuOwner";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        owner_ = CreateWindowExA(0, "DebugMenuOwner", "Owner", WS_OVERLAPPEDWINDOW, 40, 40, 320, 240, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
        ShowWindow(owner_, SW_SHOW);
        ASSERT_TRUE(PumpUntil([this] { return WindowShowsItsPaint(owner_); }));
    }
    void TearDown() override {
        DestroyWindow(owner_);
        UnregisterClassA("DebugMenuOwner", nullptr);
        AppWindowTest::TearDown();
    }

    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()};
    ScopedExecutionLog log_;
    ScopedBoxRecording boxes_;
    HWND owner_ = nullptr;
};

XvfbDisplay* keysDisplay = nullptr;

TEST_F(DebugAndProgress, TheDebugMenuSwitchesTheTracePlaceFile) {
    TOVXView view;
    TOVXDebugData debug(view);
    keysDisplay = display_;
    for (bool on : {true, false}) {
        // The menu holds the keyboard from the start: the keys go once its loop runs.
        SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            keysDisplay->Xdotool(
                {"key", "--delay", "30", "Down", "Return"}); // the first item, "&Trace place"
        });
        POINT at{60, 60};
        ClientToScreen(owner_, &at);
        debug.ShowMenu(owner_, at.x, at.y);
        EXPECT_EQ(PlaceLog != nullptr, on);
    }
    EXPECT_TRUE(FileExists(dir_.File("trace.log")));
}

// The view's progress source, keeping the layout's progress of the run so that the test finds its dialog.
class WatchedProgress : public TOVXDialogProgressSource {
public:
    std::unique_ptr<TPrintedPagesCallback> LayoutProgress(HWND owner) override {
        auto progress = std::make_unique<TOVXDisposeProgressDialogCallback>(owner);
        layout = progress.get();
        return progress;
    }
    TOVXDisposeProgressDialogCallback* layout = nullptr;
};

WatchedProgress* watched = nullptr;
XvfbDisplay* clickDisplay = nullptr;

TEST_F(DebugAndProgress, CancelInTheProgressDialogStopsALongLayout) {
    // Three thousand ledgers of three pages: seconds of work, far longer than a click takes.
    std::string list;
    for (int i = 0; i < 3000; ++i)
        list += kLedger + "\n";
    dir_.Write("many.lst", list);
    TOVXView view;
    watched = new WatchedProgress();
    view.SetProgressSource(std::unique_ptr<TOVXProgressSource>(watched));
    view.PrinterInfo().UseNativePDF(TPDFPrinterSetup());
    view.PrinterInfo().SetPaperSize(21000, 29700, 1);
    ASSERT_TRUE(view.Document().AddFile(("@" + dir_.File("many.lst")).c_str()));
    clickDisplay = display_;
    // The layout's polls dispatch this timer's messages: once the dialog shows, Cancel is clicked.
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
        TOVXDisposeProgressDialog* dialog = watched->layout ? watched->layout->Dialog() : nullptr;
        if (!dialog || !WindowShowsItsPaint(dialog->Handle()))
            return;
        KillTimer(nullptr, id);
        PlayInBackground(*clickDisplay, {ClickOn(dialog->Handle(), IDCANCEL)});
    });
    EXPECT_FALSE(view.Dispose(true));
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_NE(boxes_.Boxes()[0].find("ABORTED"), std::string::npos) << boxes_.Boxes()[0];
    EXPECT_EQ(view.Document().Pages().Count(), 0);
    watched = nullptr;
}

} // namespace
