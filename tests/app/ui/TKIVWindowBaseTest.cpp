// The toolkit's window procedure and window base: binding objects to windows and dialogs, the routing
// of mouse, paint and command messages, double-buffered painting, and class registration. Run on a
// window backend without a display (FakeWindowBackend) and on the headless one.
#include "app/ui/TKIVWindowBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/TKIVModalDialog.h"
#include "app/ui/TKIVObject.h"
#include "core/Win32ErrorText.h"
#include "platform/WinError.h"
#include "tests/app/ui/FakeWindowBackend.h"
#include "tests/support/ScopedState.h"

namespace {

// Global because RecordBox is a plain function with no object to write to. Tests outside the
// fixture have to clear it themselves.
std::vector<std::string> boxes;
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    boxes.push_back(std::string(caption) + ": " + text);
    // Answers as if OK had been pressed, so a test that raises a box does not wait for anyone.
    return IDOK;
}

// A window that records what reaches it.
class Probe : public TKIVWindowBase {
public:
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        // Recorded before the base sees it, so the list holds the messages in order of arrival,
        // including those sent while the base is still handling an earlier one.
        messages.push_back(message);
        return TKIVWindowBase::WndProc(window, message, wParam, lParam);
    }
    void OnAttach() override { ++attached; }
    void OnMouse(int x, int y, int flags) override { mice.push_back({x, y, flags}); }
    void OnCommand(int id, int code, LPARAM lParam) override {
        commands.push_back({id, code, int(lParam)});
        // Passed on after recording, so the base's own handling of the command still runs.
        TKIVWindowBase::OnCommand(id, code, lParam);
    }
    void PaintBackground(HDC dc, int x, int y, int width, int height) override {
        painted.push_back({x, y, width, height});
        // The rectangle is built from the arguments, so the red area shows exactly what the window
        // asked to have painted.
        RECT all{x, y, x + width, y + height};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &all, red);
        DeleteObject(red);
    }
    void PaintObjects(HDC dc, int x, int y, int width, int height) override {
        // FillRect leaves out the right and bottom edges, so this covers pixels 2 to 4 both ways:
        // (3, 3) turns blue while (0, 0) and (11, 8) keep the background.
        RECT square{2, 2, 5, 5};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &square, blue);
        DeleteObject(blue);
    }

    struct Triple {
        int a, b, c;
        bool operator==(const Triple&) const = default;
    };
    struct Quad {
        int a, b, c, d;
        bool operator==(const Quad&) const = default;
    };
    std::vector<UINT> messages;
    std::vector<Triple> mice, commands;
    std::vector<Quad> painted;
    int attached = 0;
};

class WindowBase : public testing::Test {
protected:
    void SetUp() override {
        boxes.clear();
        TKIVWindowBase::RegisterClass(nullptr, 107, 108);
    }
    void TearDown() override {
        TKIVWindowBase::UnregisterClass();
        // The locals of a test body are gone before TearDown runs, so a window still listed here
        // was not destroyed by its object's destructor either.
        EXPECT_TRUE(backend.windows.empty()) << "a window was left";
    }
    // Declared first: the objects below go before the backend does.
    FakeWindowBackend backend;
    ScopedMessageBoxHandler boxes_{RecordBox};
};

TEST_F(WindowBase, CreateBindsAtWmCreateAndAttachesOnce) {
    Probe probe;
    probe.Create(0, "title", WS_OVERLAPPEDWINDOW, 10, 20, 200, 100, nullptr, nullptr);
    ASSERT_NE(probe.Handle(), nullptr);
    EXPECT_FALSE(probe.IsDialog());
    // The window is sent its creation messages inside Create, so the object is already attached
    // when the call returns.
    EXPECT_EQ(probe.attached, 1);
    // WM_NCCREATE came before the object was stored in the window: the default procedure had it.
    ASSERT_FALSE(probe.messages.empty());
    EXPECT_EQ(probe.messages.front(), WM_CREATE);
    EXPECT_EQ(backend.defaultCalls.front(), WM_NCCREATE);
    // The window stores the address as a TKIVWndProc pointer. An integer carries no type, so the
    // cast has to name that same base, whose address need not equal the Probe's.
    EXPECT_EQ(GetWindowLongPtrA(probe.Handle(), GWLP_USERDATA), LONG_PTR(static_cast<TKIVWndProc*>(&probe)));
    // Any later message finds the object bound already and must not attach it a second time.
    SendMessageA(probe.Handle(), WM_SIZE, 0, 0);
    EXPECT_EQ(probe.attached, 1);
    EXPECT_EQ(probe.messages.back(), WM_SIZE);
    // Bound already: a second Create makes nothing.
    HWND first = probe.Handle();
    probe.Create(0, "again", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr);
    EXPECT_EQ(probe.Handle(), first);
    EXPECT_EQ(backend.windows.size(), 1u);
    probe.DestroyWindow();
}

TEST_F(WindowBase, DestroyWindowDeliversTheLastMessagesAndUnbinds) {
    Probe probe;
    probe.Create(0, "", 0, 0, 0, 50, 50, nullptr, nullptr);
    // Kept aside because Handle() is null once the window is destroyed.
    HWND window = probe.Handle();
    probe.DestroyWindow();
    EXPECT_EQ(probe.Handle(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    ASSERT_GE(probe.messages.size(), 2u);
    // Both messages still reach the object, so the unbinding may not happen before WM_NCDESTROY,
    // the last message a window gets, has been handled.
    EXPECT_EQ(probe.messages[probe.messages.size() - 2], WM_DESTROY);
    EXPECT_EQ(probe.messages.back(), WM_NCDESTROY);
    probe.DestroyWindow(); // unbound: nothing
}

TEST_F(WindowBase, AWindowDestroyedByOthersUnbindsItsObject) {
    Probe probe;
    probe.Create(0, "", 0, 0, 0, 50, 50, nullptr, nullptr);
    ::DestroyWindow(probe.Handle()); // the close box, say
    // Probe's own DestroyWindow was not called, so the handle is cleared by the messages of the
    // dying window alone.
    EXPECT_EQ(probe.Handle(), nullptr);
    // It can have a new window afterwards, and is attached to it anew.
    probe.Create(0, "", 0, 0, 0, 50, 50, nullptr, nullptr);
    EXPECT_NE(probe.Handle(), nullptr);
    // OnAttach runs once for each window, not once for each object: one call for the destroyed
    // window and one for the new one.
    EXPECT_EQ(probe.attached, 2);
}

TEST_F(WindowBase, TheDestructorDestroysTheWindow) {
    // Declared outside the block because the handle is checked after the probe is gone.
    HWND window;
    {
        Probe probe;
        probe.Create(0, "", 0, 0, 0, 50, 50, nullptr, nullptr);
        window = probe.Handle();
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowBase, MessagesOfAWindowWithoutObjectGoToTheDefaultProcedure) {
    // The last argument, which would carry the object to bind, is null, so this window stays
    // without one.
    HWND plain = CreateWindowExA(0, TKIVWindowBase::ClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(plain, nullptr);
    // Drops the messages of the creation, leaving only the click to compare.
    backend.defaultCalls.clear();
    SendMessageA(plain, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(backend.defaultCalls, (std::vector<UINT>{WM_LBUTTONDOWN}));
    ::DestroyWindow(plain);
}

TEST_F(WindowBase, MouseCommandAndOtherMessagesThenReachTheDefaultProcedure) {
    Probe probe;
    probe.Create(0, "", 0, 0, 0, 50, 50, nullptr, nullptr);
    HWND w = probe.Handle();
    backend.defaultCalls.clear();
    // WORD(-5) travels as 0xFFFB in the high word of lParam. The coordinate must be read back as a
    // signed 16-bit value: read as unsigned it would arrive as 65531.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(10, WORD(-5)));
    SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(7, 8));
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 1)); // not a mouse message here
    SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(1, 1));
    // The low word is the control's id and the high word its notification code, so OnCommand gets
    // 805, 3 and the lParam 77.
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(805, 3), 77);
    SendMessageA(w, WM_KEYDOWN, 0x21, 0);
    // Four mouse messages were sent but two arrive: the double click and the wheel do not reach
    // OnMouse.
    EXPECT_EQ(probe.mice,
              (std::vector<Probe::Triple>{{10, -5, KIV_LBUTTONDOWN | KIV_LBUTTON | KIV_SHIFT}, {7, 8, 0}}));
    EXPECT_EQ(probe.commands, (std::vector<Probe::Triple>{{805, 3, 77}}));
    // All six are here, so a call to OnMouse or OnCommand does not use a message up; the default
    // procedure gets it as well.
    EXPECT_EQ(backend.defaultCalls, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONDBLCLK,
                                                       WM_MOUSEWHEEL, WM_COMMAND, WM_KEYDOWN}));
    probe.DestroyWindow();
}

TEST(WindowBaseMouseFlags, Table) {
    struct {
        UINT message;
        WPARAM keys;
        int flags; // -1: not a mouse message
    } const cases[] = {
        {WM_MOUSEMOVE, 0, 0},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL, 2 | 8 | 4 | 16 | 1},
        {WM_LBUTTONDOWN, MK_LBUTTON, 32 | 2},
        {WM_LBUTTONUP, 0, 64},
        {WM_MBUTTONDOWN, MK_MBUTTON, 128 | 4},
        {WM_MBUTTONUP, MK_CONTROL, 256 | 1},
        {WM_RBUTTONDOWN, MK_RBUTTON, 512 | 8},
        {WM_RBUTTONUP, 0, 1024},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, -1},
        {WM_RBUTTONDBLCLK, 0, -1},
        {WM_MOUSEWHEEL, 0, -1},
        {WM_TIMER, 0, -1},
    };
    for (const auto& c : cases) {
        // A value no case expects. A plain WM_MOUSEMOVE has to overwrite it with 0, so a function
        // that answers true without setting the flags is noticed.
        int flags = 12345;
        bool mouse = TKIVWindowBase::MouseFlags(c.message, c.keys, &flags);
        // For a message that is not a mouse message only the answer is checked; what flags holds
        // then is not part of the contract.
        EXPECT_EQ(mouse, c.flags >= 0) << std::hex << c.message;
        if (mouse) {
            EXPECT_EQ(flags, c.flags) << std::hex << c.message;
        }
    }
}

TEST_F(WindowBase, PaintGoesThroughOneBufferOfTheClientSize) {
    Probe probe;
    // Placed at (30, 40) so that painting in screen coordinates would show: the rectangle expected
    // below starts at (0, 0).
    probe.Create(0, "", 0, 30, 40, 12, 9, nullptr, nullptr);
    SendMessageA(probe.Handle(), WM_PAINT, 0, 0);
    // One entry means one call for the whole client area, not one for each strip or object.
    EXPECT_EQ(probe.painted, (std::vector<Probe::Quad>{{0, 0, 12, 9}}));
    EXPECT_EQ(backend.Pixel(probe.Handle(), 0, 0), RGB(255, 0, 0));
    // The last pixel of a 12 x 9 area, which a buffer one pixel short would miss.
    EXPECT_EQ(backend.Pixel(probe.Handle(), 11, 8), RGB(255, 0, 0));
    EXPECT_EQ(backend.Pixel(probe.Handle(), 3, 3), RGB(0, 0, 255)) << "the objects over the background";
    probe.DestroyWindow();
}

TEST_F(WindowBase, InvalidateAsksForTheWholeClientArea) {
    Probe probe;
    probe.Invalidate(); // unbound: nothing
    probe.Create(0, "", 0, 0, 0, 10, 10, nullptr, nullptr);
    probe.Invalidate();
    EXPECT_EQ(backend.Find(probe.Handle())->invalidated, 1);
    probe.DestroyWindow();
}

TEST_F(WindowBase, RegisteringTwiceKeepsTheFirst) {
    EXPECT_TRUE(TKIVWindowBase::IsClassRegistered());
    // The instance is a made-up value that is only compared. Were it taken over, Instance() would
    // return 0x40 instead of the null given in SetUp.
    TKIVWindowBase::RegisterClass(reinterpret_cast<HINSTANCE>(0x40), 1, 2);
    EXPECT_EQ(TKIVWindowBase::Instance(), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowBase, ARegistrationThatFailsShowsItsError) {
    // The fixture has registered the class already, and a second registration is silently ignored,
    // so without this the failing call would never be tried.
    TKIVWindowBase::UnregisterClass();
    WNDCLASSEXA other{};
    other.cbSize = sizeof other;
    other.lpfnWndProc = DefWindowProcA;
    other.lpszClassName = "tkivwindowbase"; // the same name: class names ignore case
    ASSERT_NE(RegisterClassExA(&other), 0);
    TKIVWindowBase::RegisterClass(nullptr, 107, 108);
    EXPECT_FALSE(TKIVWindowBase::IsClassRegistered());
    ASSERT_EQ(boxes.size(), 1u);
    // With start position 0, rfind can match only at the beginning, which makes this a prefix
    // test; the error text after it is left open.
    EXPECT_EQ(boxes[0].rfind("RegisterClassEx: ", 0), 0u) << boxes[0];
    // The foreign class would otherwise keep the name taken, and the next test's SetUp could not
    // register its own.
    UnregisterClassA("tkivwindowbase", nullptr);
}

// Outside the fixture, so no FakeWindowBackend exists here and the creation of the window itself
// fails.
TEST(WindowBaseHeadless, CreateFailsWithItsErrorInABox) {
    boxes.clear();
    ScopedMessageBoxHandler recorder(RecordBox);
    TKIVWindowBase::RegisterClass(nullptr, 107, 108);
    Probe probe;
    probe.Create(0, "Orvex", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                 nullptr, nullptr);
    EXPECT_EQ(probe.Handle(), nullptr);
    EXPECT_EQ(probe.attached, 0);
    // Comparing the whole list also proves that the registration before it raised no box.
    EXPECT_EQ(boxes, (std::vector<std::string>{std::string("CreateWindowEx: ") +
                                               Win32ErrorText(ERROR_INVALID_WINDOW_HANDLE)}));
    TKIVWindowBase::UnregisterClass();
}

// A dialog that ends as the table of its commands says.
class ProbeDialog : public TKIVModalDialog {
public:
    void OnAttach() override { ++attached; }
    void OnInit() override { ++inits; }
    // False refuses the closing: the dialog stays open and waits for further commands.
    bool OnOK() override { return okAgrees; }
    bool OnCancel() override { return cancelAgrees; }
    INT_PTR OnCommand(int id) override {
        commands.push_back(id);
        // -1 keeps the dialog open and 42 becomes its result. OK and Cancel go to their own
        // handlers and are not recorded here.
        return id == 1013 ? 42 : -1;
    }
    int attached = 0, inits = 0;
    bool okAgrees = true, cancelAgrees = true;
    std::vector<int> commands;
};

void Click(HWND dialog, int id) {
    // Sent, not posted, so the handlers have finished when this returns and the caller can look at
    // the dialog's state at once.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), 0);
}

TEST_F(WindowBase, ModalDialogEndsWithWhatItsHandlersSay) {
    struct {
        const char* what;
        std::vector<int> clicks;
        bool okAgrees, cancelAgrees;
        INT_PTR result; // -2: still open when the clicks ran out
    } const cases[] = {
        {"OK", {IDOK}, true, true, IDOK},
        {"Cancel", {IDCANCEL}, true, true, IDCANCEL},
        {"OK refused, then Cancel", {IDOK, IDCANCEL}, false, true, IDCANCEL},
        {"Cancel refused", {IDCANCEL}, true, false, -2},
        {"another control keeps it open", {1011}, true, true, -2},
        {"a control's result ends it", {1011, 1013}, true, true, 42},
    };
    for (const auto& c : cases) {
        ProbeDialog dialog;
        dialog.okAgrees = c.okAgrees;
        dialog.cancelAgrees = c.cancelAgrees;
        // Set by the script and checked at the end: if the script never ran, the expectations
        // inside it would be skipped unnoticed.
        HWND seen = nullptr;
        backend.dialogScript = [&](HWND window) {
            seen = window;
            EXPECT_EQ(dialog.Handle(), window) << c.what << ": bound at WM_INITDIALOG";
            // The clicks stop once the dialog has ended. With OK refused, the first click leaves
            // it open and the second ends it with IDCANCEL.
            for (int id : c.clicks)
                if (!backend.Find(window)->ended)
                    Click(window, id);
        };
        EXPECT_EQ(dialog.DoModal(131, nullptr), c.result) << c.what;
        // Still true although the window is gone: the object remembers how it was bound, and only
        // the handle is cleared.
        EXPECT_TRUE(dialog.IsDialog()) << c.what;
        EXPECT_EQ(dialog.inits, 1) << c.what;
        EXPECT_EQ(dialog.attached, 1) << c.what;
        EXPECT_EQ(dialog.Handle(), nullptr) << c.what << ": the ended dialog is gone";
        EXPECT_NE(seen, nullptr);
    }
}

TEST_F(WindowBase, AModalDialogCanBeShownAgain) {
    ProbeDialog dialog;
    // Runs while DoModal is active; the click is what lets each of the two calls return.
    backend.dialogScript = [](HWND window) { Click(window, IDOK); };
    EXPECT_EQ(dialog.DoModal(103, nullptr), IDOK);
    EXPECT_EQ(dialog.DoModal(103, nullptr), IDOK);
    EXPECT_EQ(dialog.inits, 2);
    // Each showing makes a new window, so the same object is attached and initialized anew every
    // time.
    EXPECT_EQ(dialog.attached, 2);
}

TEST_F(WindowBase, DialogProcedureAnswers) {
    ProbeDialog dialog;
    backend.dialogScript = [&](HWND window) {
        // A notification other than a click still reaches OnCommand with the id alone, and the
        // answer is TRUE even though the handler returned -1.
        EXPECT_EQ(SendMessageA(window, WM_COMMAND, MAKEWPARAM(1011, 0x300), 0), TRUE);
        // FALSE leaves a message to the dialog manager. That holds for WM_PAINT too, so a dialog
        // does not go through the buffered painting of the windows.
        EXPECT_EQ(SendMessageA(window, WM_SIZE, 0, 0), FALSE);
        EXPECT_EQ(SendMessageA(window, WM_PAINT, 0, 0), FALSE);
        Click(window, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(135, nullptr), IDCANCEL);
    // The IDCANCEL that ended the dialog is missing because OnCancel took it.
    EXPECT_EQ(dialog.commands, (std::vector<int>{1011}));
}

TEST_F(WindowBase, ModelessDialogStaysBoundUntilDestroyed) {
    HWND window;
    {
        ProbeDialog dialog;
        dialog.CreateModeless(131, nullptr);
        window = dialog.Handle();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(dialog.IsDialog());
        EXPECT_EQ(dialog.inits, 1);
        Click(window, IDCANCEL); // ends it: a modeless dialog is only hidden
        EXPECT_FALSE(IsWindowVisible(window));
        // Hidden is not destroyed: the binding has to last, or the destructor would have no window
        // to destroy.
        EXPECT_EQ(dialog.Handle(), window);
    }
    EXPECT_FALSE(IsWindow(window)) << "the destructor destroys it";
}

TEST_F(WindowBase, AWindowBoundAsADialogEndsWithOkAndCancel) {
    for (int id : {IDOK, IDCANCEL}) {
        Probe probe;
        // Probe is no TKIVModalDialog, so the dialog is made by hand. The lParam carries the
        // object to WindowProc, cast to the TKIVWndProc base because the type is lost on the way.
        HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(131), nullptr, TKIVWindowBase::WindowProc,
                                         reinterpret_cast<LPARAM>(static_cast<TKIVWndProc*>(&probe)));
        ASSERT_EQ(probe.Handle(), dialog);
        EXPECT_TRUE(probe.IsDialog());
        Click(dialog, id);
        EXPECT_TRUE(backend.Find(dialog)->ended);
        // With no handler of its own for OK or Cancel, the window ends the dialog with the id of
        // the button as its result.
        EXPECT_EQ(backend.Find(dialog)->result, id);
        probe.DestroyWindow();
    }
}

TEST(ModalDialogHeadless, DoModalAnswersMinusOne) {
    ProbeDialog dialog;
    // The dialog could not be made, and -1 reports that. OnInit was not called, so code there
    // cannot count on running for every DoModal.
    EXPECT_EQ(dialog.DoModal(131, nullptr), -1);
    EXPECT_EQ(dialog.inits, 0);
    dialog.CreateModeless(131, nullptr);
    // CreateModeless has its failure checked through the handle: null means that no dialog was
    // made.
    EXPECT_EQ(dialog.Handle(), nullptr);
}

} // namespace
