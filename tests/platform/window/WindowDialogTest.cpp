// Dialogs from templates, clicked and typed into with xdotool: the result of OK and Cancel, the
// controls read back, message boxes, popup menus.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <functional>
#include <stdexcept>

#include "platform/CommDlg.h"
#include "platform/WinResource.h"
#include "platform/window/GtkWindowParts.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace {

constexpr WORD TestDialog = 132;
constexpr int Width = 1005, Paper = 1004, Portrait = 1007, Landscape = 1008, Embed = 1009, Browse = 1011;

const DialogTemplate dialogs[] = {
    {TestDialog, "PDF Print", 0, 0, 220, 110, DS_CENTER | WS_CAPTION | WS_SYSMENU}};
const DialogControl controls[] = {
    {TestDialog, IDC_STATIC, DialogControlKind::GroupBox, "&Paper size", 4, 2, 212, 40, 0},
    {TestDialog, Paper, DialogControlKind::DropDownList, "", 10, 14, 90, 80, WS_TABSTOP},
    {TestDialog, IDC_STATIC, DialogControlKind::LeftText, "&Custom:", 110, 16, 30, 10, 0},
    {TestDialog, Width, DialogControlKind::Edit, "", 140, 14, 60, 14,
     WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {TestDialog, Portrait, DialogControlKind::AutoRadioButton, "P&ortrait", 10, 46, 60, 12,
     WS_GROUP | WS_TABSTOP},
    {TestDialog, Landscape, DialogControlKind::AutoRadioButton, "&Landscape", 80, 46, 60, 12, 0},
    {TestDialog, Embed, DialogControlKind::CheckBox, "&Embed", 150, 46, 60, 12, WS_TABSTOP},
    {TestDialog, Browse, DialogControlKind::PushButton, "&...", 10, 66, 20, 14, WS_TABSTOP | WS_DISABLED},
    {TestDialog, IDCANCEL, DialogControlKind::PushButton, "Cancel", 60, 88, 50, 14, WS_TABSTOP},
    {TestDialog, IDOK, DialogControlKind::DefPushButton, "&Print PDF", 116, 88, 50, 14, WS_TABSTOP},
};
const ResourceTable resources{{}, dialogs, controls};

// What the dialog procedure saw, and the script it plays on the dialog once it is on the screen.
struct Session {
    XvfbDisplay* display = nullptr;
    // xdotool runs, one after the other, given the dialog ("type" takes every argument after it).
    std::function<std::vector<std::vector<std::string>>(HWND)> script;
    std::vector<std::pair<int, int>> commands; // WM_COMMAND: control id, notification
    bool scripted = false;
    std::string width;
    LRESULT paperData = -1;
    UINT embed = 0, portrait = 0, landscape = 0;
    bool browseEnabled = true;
};
Session* session = nullptr;

constexpr UINT_PTR ScriptTimer = 1, GiveUpTimer = 2;

// The centre of a control, in screen coordinates.
std::vector<std::string> ClickOn(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return {"mousemove", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
            "click", "1"};
}

INT_PTR PdfDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        for (auto [text, data] : {std::pair{"A4", 3}, std::pair{"A5", 4}, std::pair{"CUSTOM", 12}}) {
            LRESULT at = SendDlgItemMessageA(dialog, Paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            SendDlgItemMessageA(dialog, Paper, CB_SETITEMDATA, WPARAM(at), data);
        }
        SendDlgItemMessageA(dialog, Paper, CB_SETCURSEL, 1, 0);
        CheckDlgButton(dialog, Portrait, BST_CHECKED);
        SetTimer(dialog, ScriptTimer, 20, nullptr);
        SetTimer(dialog, GiveUpTimer, 20000, nullptr); // a script that went wrong fails, never hangs
        return TRUE;
    case WM_TIMER:
        if (wParam == GiveUpTimer) {
            EndDialog(dialog, -2);
        } else if (!session->scripted && WindowShowsItsPaint(dialog)) {
            session->scripted = true;
            KillTimer(dialog, ScriptTimer);
            // In the background: the nested loop of the dialog has to run while xdotool types.
            std::string commands;
            for (const std::vector<std::string>& run : session->script(dialog)) {
                commands += (commands.empty() ? "" : "; ") + std::string("DISPLAY=") +
                            session->display->Display() + " xdotool";
                for (const std::string& a : run)
                    commands += " " + ShellQuote(a);
            }
            RunTool("(" + commands + ") >/dev/null 2>&1 &");
        }
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        session->commands.push_back({id, HIWORD(wParam)});
        if (id == IDOK || id == IDCANCEL) {
            char text[64];
            GetDlgItemTextA(dialog, Width, text, sizeof text);
            session->width = text;
            LRESULT selected = SendDlgItemMessageA(dialog, Paper, CB_GETCURSEL, 0, 0);
            session->paperData = SendDlgItemMessageA(dialog, Paper, CB_GETITEMDATA, WPARAM(selected), 0);
            session->embed = IsDlgButtonChecked(dialog, Embed);
            session->portrait = IsDlgButtonChecked(dialog, Portrait);
            session->landscape = IsDlgButtonChecked(dialog, Landscape);
            session->browseEnabled = IsWindowEnabled(GetDlgItem(dialog, Browse));
            EndDialog(dialog, id);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

class WindowDialogs : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        saved_ = RegisteredResources();
        ASSERT_TRUE(RegisterResources(&resources));
        state_.display = display_;
        session = &state_;
    }
    void TearDown() override {
        session = nullptr;
        RegisterResources(saved_);
        WindowTest::TearDown();
    }
    const ResourceTable* saved_ = nullptr;
    Session state_;
};

TEST_F(WindowDialogs, OkEndsTheDialogWithWhatTheUserEntered) {
    HWND owner = MakeWindow();
    ASSERT_NE(owner, nullptr);
    state_.script = [](HWND dialog) {
        return std::vector<std::vector<std::string>>{ClickOn(dialog, Width),
                                                     {"type", "--delay", "20", "12,5"},
                                                     ClickOn(dialog, Landscape),
                                                     ClickOn(dialog, Embed),
                                                     ClickOn(dialog, IDOK)};
    };
    INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(TestDialog), owner, PdfDialogProc, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(state_.width, "12,5");
    EXPECT_EQ(state_.paperData, 4) << "the item data of the selection the program made";
    EXPECT_EQ(state_.embed, BST_CHECKED);
    EXPECT_EQ(state_.landscape, BST_CHECKED);
    EXPECT_EQ(state_.portrait, BST_UNCHECKED) << "one radio button of a group at a time";
    EXPECT_FALSE(state_.browseEnabled) << "WS_DISABLED in the template";
    auto has = [&](int id, int code) {
        return std::find(state_.commands.begin(), state_.commands.end(), std::pair{id, code}) !=
               state_.commands.end();
    };
    EXPECT_TRUE(has(Width, EN_CHANGE));
    EXPECT_TRUE(has(Landscape, BN_CLICKED));
    EXPECT_TRUE(has(Embed, BN_CLICKED));
    EXPECT_FALSE(has(Portrait, BN_CLICKED)) << "the button that lost the check says nothing";
    EXPECT_FALSE(has(Paper, CBN_SELCHANGE)) << "the program's own selection is no user choice";
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner comes back when the dialog ends";
    EXPECT_EQ(RecordedOf(owner, {WM_ENABLE}).size(), 2u);
}

// The keys of dialogs: Escape is Cancel, Return in an edit presses the default button.
TEST_F(WindowDialogs, CancelEscapeAndReturnEndItWithTheirButtons) {
    struct Case {
        const char* key; // null: a click on Cancel
        INT_PTR result;
    } cases[] = {{nullptr, IDCANCEL}, {"Escape", IDCANCEL}, {"Return", IDOK}};
    for (const Case& c : cases) {
        state_ = Session{};
        state_.display = display_;
        const char* key = c.key;
        state_.script = [key](HWND dialog) {
            if (!key)
                return std::vector<std::vector<std::string>>{ClickOn(dialog, IDCANCEL)};
            std::vector<std::vector<std::string>> runs = {ClickOn(dialog, Width)}; // the focus in the edit
            runs.push_back({"key", key});
            return runs;
        };
        INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(TestDialog), nullptr, PdfDialogProc, 0);
        const char* what = key ? key : "Cancel";
        EXPECT_EQ(result, c.result) << what;
        EXPECT_EQ(state_.commands.back(), (std::pair{int(c.result), int(BN_CLICKED)})) << what;
        EXPECT_EQ(state_.portrait, BST_CHECKED) << what;
    }
}

TEST_F(WindowDialogs, AnUnknownTemplateFails) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, PdfDialogProc, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(WindowDialogs, ModelessDialogsTakeTheirMessagesThroughIsDialogMessage) {
    state_.script = [](HWND) { return std::vector<std::vector<std::string>>{{"sleep", "0"}}; };
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(TestDialog), nullptr, PdfDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    KillTimer(dialog, GiveUpTimer);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_TRUE(SetDlgItemTextA(dialog, Width, "200"));
    char text[16];
    EXPECT_EQ(GetDlgItemTextA(dialog, Width, text, sizeof text), 3u);
    EXPECT_STREQ(text, "200");
    // A private message posted to the dialog, as the layout progress's Cancel does.
    ASSERT_TRUE(PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0));
    MSG m;
    bool handled = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!handled && std::chrono::steady_clock::now() < end)
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && IsDialogMessageA(dialog, &m))
            handled = m.message == WM_COMMAND;
    EXPECT_TRUE(handled);
    EXPECT_EQ(state_.commands.back(), (std::pair{IDCANCEL, int(BN_CLICKED)}));
    EXPECT_FALSE(IsWindowVisible(dialog)) << "EndDialog hides a modeless dialog";
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(DestroyWindow(dialog));
    EXPECT_EQ(GetDlgItem(dialog, Width), nullptr);
}

// A message box answered with the keyboard: Return takes the default (first) button, Escape closes.
TEST_F(WindowDialogs, MessageBoxesAnswerWithTheirButtons) {
    struct Case {
        UINT type;
        const char* key;
        int answer;
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, "Return", IDYES},
        {MB_YESNO | MB_ICONWARNING, "Escape", IDNO},
        {MB_OKCANCEL, "Escape", IDCANCEL},
        {MB_OK | MB_ICONERROR, "Return", IDOK},
    };
    for (const Case& c : cases) {
        static std::string key;
        static XvfbDisplay* display;
        key = c.key;
        display = display_;
        // Once the box is on the screen (its loop runs the timer), the key goes to it.
        SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
            const std::string box = display->VisibleWindow("^Box title$");
            if (box.empty())
                return;
            KillTimer(nullptr, id);
            display->Xdotool({"windowfocus", "--sync", box, "key", key});
        });
        EXPECT_EQ(MessageBoxA(nullptr, "Are you sure you want to overwrite 'x.pdf'?", "Box title", c.type),
                  c.answer)
            << c.key;
    }
}

// A popup menu chosen with the keyboard returns the chosen id; dismissed, 0.
TEST_F(WindowDialogs, PopupMenusReturnTheChosenCommand) {
    HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW, 30, 30, 300, 200);
    ASSERT_NE(owner, nullptr);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 32776, "&Apri...");
    AppendMenuA(menu, MF_STRING | MF_CHECKED, 32780, "Stampa &PDF");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 620, "greyed");
    AppendMenuA(menu, MF_STRING, 621, "/r/b.qdf");
    struct Case {
        std::vector<std::string> keys;
        BOOL chosen;
    } cases[] = {
        {{"Down", "Down", "Return"}, 32780},
        {{"Down", "Down", "Down", "Return"}, 621}, // the separator and the greyed item are skipped
        {{"Escape"}, 0},
    };
    for (const Case& c : cases) {
        static std::vector<std::string> keys;
        static XvfbDisplay* display;
        keys = c.keys;
        display = display_;
        // The keys go once the menu runs its loop (it holds the keyboard from the start).
        SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            std::vector<std::string> args = {"key", "--delay", "30"};
            args.insert(args.end(), keys.begin(), keys.end());
            display->Xdotool(args);
        });
        POINT at = ScreenPoint(owner, 20, 20);
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr), c.chosen);
    }
    DestroyMenu(menu);
}

} // namespace

namespace {

// The save dialog: a name typed without an extension comes back in the initial folder, with the default
// extension; Escape cancels with no error.
TEST_F(WindowDialogs, TheSaveDialogGivesTheTypedNameWithTheDefaultExtension) {
    for (bool cancel : {false, true}) {
        static bool escape;
        static XvfbDisplay* display;
        escape = cancel;
        display = display_;
        static int phase;
        phase = 0;
        // Once the chooser is on the screen: the name typed, then its Save button clicked (again while the
        // chooser stays: a first click may only close the name's completion popup).
        UINT_PTR timer = SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR, DWORD) {
            const std::string window = display->VisibleWindow("^Save the PDF$");
            if (window.empty())
                return;
            if (escape) {
                display->Xdotool({"windowfocus", "--sync", window, "key", "Escape"});
                phase = 1;
                return;
            }
            if (phase++ == 0) {
                display->Xdotool({"windowfocus", "--sync", window, "key", "ctrl+a"});
                display->Xdotool({"type", "--delay", "20", "report"});
                return;
            }
            // The chooser's Save button, found through GTK and clicked as a user does.
            GList* toplevels = gtk_window_list_toplevels();
            for (GList* t = toplevels; t; t = t->next) {
                if (!GTK_IS_DIALOG(t->data) ||
                    g_strcmp0(gtk_window_get_title(GTK_WINDOW(t->data)), "Save the PDF"))
                    continue;
                GtkWidget* save =
                    gtk_dialog_get_widget_for_response(GTK_DIALOG(t->data), GTK_RESPONSE_ACCEPT);
                if (!save)
                    continue;
                int x = 0, y = 0, ox = 0, oy = 0;
                gtk_widget_translate_coordinates(save, GTK_WIDGET(t->data),
                                                 gtk_widget_get_allocated_width(save) / 2,
                                                 gtk_widget_get_allocated_height(save) / 2, &x, &y);
                gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(t->data)), &ox, &oy);
                display->Xdotool({"mousemove", std::to_string(ox + x), std::to_string(oy + y), "click", "1"});
            }
            g_list_free(toplevels);
        });
        char name[260] = "";
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = "PDF Files\0*.pdf\0All Files\0*.*\0\0";
        ofn.lpstrFile = name;
        ofn.nMaxFile = sizeof name;
        ofn.lpstrInitialDir = folder_.Path().c_str();
        ofn.lpstrTitle = "Save the PDF";
        ofn.lpstrDefExt = "pdf";
        ofn.Flags = OFN_EXPLORER;
        BOOL chosen = GetSaveFileNameA(&ofn);
        KillTimer(nullptr, timer);
        if (cancel) {
            EXPECT_FALSE(chosen);
            EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled is no error";
            continue;
        }
        ASSERT_TRUE(chosen);
        EXPECT_EQ(std::string(name), folder_.File("report.pdf"));
        EXPECT_EQ(std::string(name + ofn.nFileOffset), "report.pdf");
        EXPECT_EQ(std::string(name + ofn.nFileExtension), "pdf");
        EXPECT_EQ(ofn.nFilterIndex, 1u);
    }
}

// The GTK windows on the screen other than the test's own window: a menu, a box or a chooser left open.
int StrayGtkWindows(HWND ours) {
    int stray = 0;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* t = toplevels; t; t = t->next)
        if (gtk_widget_get_visible(GTK_WIDGET(t->data)) && GTK_WINDOW(t->data) != OwnerGtkWindow(ours))
            ++stray;
    g_list_free(toplevels);
    return stray;
}

// A window procedure that throws while a popup menu, a message box or a file dialog runs its loop: the
// exception comes out of the call, and the menu or dialog leaves the screen with it (none stays behind
// waiting for an answer that would be written into the finished call's frame).
TEST_F(WindowDialogs, AnExceptionInTheirLoopTakesMenusBoxesAndDialogsAway) {
    HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW, 30, 30, 300, 200);
    ASSERT_NE(owner, nullptr);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 32776, "&Apri...");
    char name[260] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrInitialDir = folder_.Path().c_str();
    const POINT at = ScreenPoint(owner, 20, 20);
    struct Case {
        const char* what;
        std::function<void()> run;
    } const cases[] = {
        {"popup menu", [&] { TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr); }},
        {"message box", [] { MessageBoxA(nullptr, "Overwrite 'x.pdf'?", "Box title", MB_YESNO); }},
        {"open dialog", [&] { GetOpenFileNameA(&ofn); }},
        {"page-setup dialog",
         [&] {
             PrintDialogSettings settings;
             RunPageSetupDialog(owner, &settings);
         }},
        {"print dialog",
         [&] {
             PrintDialogSettings settings;
             RunPrintDialog(owner, &settings);
         }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(StrayGtkWindows(owner), 0) << c.what;
        // The first message the call's loop dispatches is this timer's, whose procedure throws.
        SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            throw std::runtime_error("failed while the loop ran");
        });
        EXPECT_THROW(c.run(), std::runtime_error) << c.what;
        PumpUntil([] { return false; }, 100); // what GTK still does with it meanwhile
        EXPECT_EQ(StrayGtkWindows(owner), 0) << c.what << " left on the screen";
    }
    DestroyMenu(menu);
}

} // namespace
