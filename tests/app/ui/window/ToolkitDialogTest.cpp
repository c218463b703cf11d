// The toolkit's dialogs on a real display: a modal dialog from a template ended by its buttons and keys
// with the right result (xdotool clicks and keys), and the toolkit's own message box when a window
// cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/TKIVModalDialog.h"
#include "platform/WinResource.h"
#include "tests/app/ui/window/UiWindowTestSupport.h"

namespace {

constexpr WORD kDialog = 900;
constexpr int kOther = 1013, kKeepOpen = 1014;

const DialogTemplate kDialogs[] = {
    {kDialog, "Toolkit dialog", 0, 0, 200, 80, DS_CENTER | WS_CAPTION | WS_SYSMENU}};
// OK comes first in the tab order, so it has the focus when the dialog opens and Return presses it.
const DialogControl kControls[] = {
    {kDialog, IDC_STATIC, DialogControlKind::CentredText, "Stampa in corso", 10, 10, 180, 10, 0},
    {kDialog, IDOK, DialogControlKind::DefPushButton, "OK", 150, 56, 40, 14, WS_TABSTOP},
    {kDialog, IDCANCEL, DialogControlKind::PushButton, "Annulla", 100, 56, 44, 14, WS_TABSTOP},
    {kDialog, kOther, DialogControlKind::PushButton, "Altro", 10, 56, 40, 14, WS_TABSTOP},
    {kDialog, kKeepOpen, DialogControlKind::PushButton, "Resta", 56, 56, 40, 14, WS_TABSTOP},
};
const ResourceTable kResources{{}, kDialogs, kControls};

// xdotool runs, one after the other.
using Script = std::vector<std::vector<std::string>>;

// The centre of a control, in screen coordinates.
std::vector<std::string> ClickOn(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return {"mousemove", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
            "click", "1"};
}

// A dialog that, once it is on the screen, plays xdotool runs on itself in the background (the nested
// loop of the dialog has to run meanwhile). "Altro" ends it with 42, "Resta" keeps it open.
class ScriptedDialog : public TKIVModalDialog {
public:
    static constexpr UINT_PTR ScriptTimer = 1, GiveUpTimer = 2;

    ScriptedDialog(const XvfbDisplay* display, HWND owner, std::function<Script(HWND)> script)
        : display_(display), owner_(owner), script_(std::move(script)) {}

    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_TIMER)
            return TKIVModalDialog::WndProc(window, message, wParam, lParam);
        if (wParam == GiveUpTimer) {
            EndDialog(window, -2); // a script that went wrong fails, never hangs
        } else if (!scripted && WindowShowsItsPaint(window)) {
            scripted = true;
            ownerEnabled = IsWindowEnabled(owner_);
            KillTimer(window, ScriptTimer);
            std::string commands;
            for (const std::vector<std::string>& run : script_(window)) {
                commands += (commands.empty() ? "" : "; ") + std::string("DISPLAY=") + display_->Display() +
                            " " + XvfbDisplay::XdotoolPath;
                for (const std::string& a : run)
                    commands += " " + ShellQuote(a);
            }
            RunTool("(" + commands + ") >/dev/null 2>&1 &");
        }
        return TRUE;
    }
    void OnInit() override {
        SetTimer(Handle(), ScriptTimer, 20, nullptr);
        SetTimer(Handle(), GiveUpTimer, 20000, nullptr);
    }
    bool OnOK() override {
        ++oks;
        return okAgrees;
    }
    INT_PTR OnCommand(int id) override { return id == kOther ? 42 : -1; }

    bool scripted = false;
    bool ownerEnabled = true;
    bool okAgrees = true;
    int oks = 0;

private:
    const XvfbDisplay* display_;
    HWND owner_;
    std::function<Script(HWND)> script_;
};

class ToolkitDialog : public UiWindowTest {
protected:
    void SetUp() override {
        UiWindowTest::SetUp();
        saved_ = RegisteredResources();
        ASSERT_TRUE(RegisterResources(&kResources));
    }
    void TearDown() override {
        RegisterResources(saved_);
        UiWindowTest::TearDown();
    }

private:
    const ResourceTable* saved_ = nullptr;
};

TEST_F(ToolkitDialog, AModalDialogEndsWithTheResultOfWhatEndedIt) {
    ButtonWindow owner(&image_);
    ASSERT_TRUE(owner.Show());
    struct Case {
        const char* what;
        std::function<Script(HWND)> script;
        bool okAgrees;
        INT_PTR result;
        int oks;
    } const cases[] = {
        {"OK clicked", [](HWND d) { return Script{ClickOn(d, IDOK)}; }, true, IDOK, 1},
        {"Cancel clicked", [](HWND d) { return Script{ClickOn(d, IDCANCEL)}; }, true, IDCANCEL, 0},
        {"Return on the focused default button",
         [](HWND d) {
             return Script{{"key", "Return"}};
         },
         true, IDOK, 1},
        {"Escape",
         [](HWND) {
             return Script{{"key", "Escape"}};
         },
         true, IDCANCEL, 0},
        {"another button's result",
         [](HWND d) {
             return Script{ClickOn(d, kKeepOpen), ClickOn(d, kOther)};
         },
         true, 42, 0},
        {"OK refused, then Cancel",
         [](HWND d) {
             return Script{ClickOn(d, IDOK), ClickOn(d, IDCANCEL)};
         },
         false, IDCANCEL, 1},
    };
    for (const Case& c : cases) {
        ScriptedDialog dialog(display_, owner.Handle(), c.script);
        dialog.okAgrees = c.okAgrees;
        EXPECT_EQ(dialog.DoModal(kDialog, owner.Handle()), c.result) << c.what;
        EXPECT_TRUE(dialog.scripted) << c.what;
        EXPECT_EQ(dialog.oks, c.oks) << c.what;
        EXPECT_FALSE(dialog.ownerEnabled) << c.what << ": the owner is disabled while it runs";
        EXPECT_TRUE(IsWindowEnabled(owner.Handle())) << c.what;
        EXPECT_EQ(dialog.Handle(), nullptr) << c.what << ": unbound once gone";
    }
    owner.DestroyWindow();
}

// The toolkit's failure box: a window of a class that is not registered cannot be made, and the box
// captioned "CreateWindowEx" comes up on the screen until it is answered.
TEST_F(ToolkitDialog, AWindowThatCannotBeMadeShowsItsErrorBox) {
    TKIVWindowBase::UnregisterClass();
    static const XvfbDisplay* display;
    static std::string shotFile;
    static MagickPixels* shot;
    static bool seen;
    MagickPixels pixels;
    display = display_;
    shotFile = folder_.File("box.png");
    shot = &pixels;
    seen = false;
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
        const std::string box = display->VisibleWindow("^CreateWindowEx$");
        if (box.empty())
            return;
        KillTimer(nullptr, id);
        seen = true;
        unsigned long xid = std::stoul(box);
        FlushDisplay();
        if (display->Capture(xid, shotFile))
            MagickRgba(shotFile, shot);
        display->Xdotool({"windowfocus", "--sync", std::to_string(xid), "key", "Return"});
    });
    TKIVWindowBase object;
    object.Create(0, "never", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(object.Handle(), nullptr);
    ASSERT_GT(pixels.width, 50);
    int dark = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            dark += pixels.At(x, y)[0] < 100;
    EXPECT_GT(dark, 30) << "the box shows its text";
    TKIVWindowBase::RegisterClass(nullptr, 107, 108);
}

} // namespace
