// The program's resources as the platform layer sees them once registered: the texts, menus and
// dialogs the view and its dialogs ask for by id, the toolbar, and the busy policy of the commands.
#include "app/ui/OrvexResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/ThemeIcon.h"
#include "app/ui/ToolbarImages.h"
#include "platform/MenuTable.h"
#include "tests/support/ScopedState.h"

namespace {

// Registers the program's resource table and reads it back through the Win32 calls and the lookup
// functions, so that a changed id, text, control or position shows as a failed comparison. The
// tests on the fixture each start from a fresh registration and share nothing else. Helpers
// flatten a menu or a dialog into one line of text per item, and a single vector comparison then
// covers the content, the number and the order of the items. The toolbar and the busy policy are
// checked without the fixture, as their functions are called with no registration first.
class Resources : public testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to
        // dereference a lookup in a table that was not registered.
        ASSERT_TRUE(RegisterOrvexResources(&problem)) << problem;
    }
    // A member is constructed before SetUp runs and destroyed after the test body, so it encloses
    // the registration even when an assertion ends the test early.
    ScopedProcessState state_; // the registered table goes back
};

std::string LoadedString(UINT id) {
    // Room for 511 characters and the terminator. An id that is not found gives an empty string,
    // which then fails the comparison with the expected text.
    char buffer[512];
    return LoadStringA(nullptr, id, buffer, sizeof buffer) > 0 ? buffer : "";
}

TEST_F(Resources, StringsAreThoseTheViewAndTheDialogsShow) {
    struct Case {
        UINT id;
        // Compared as stored: marks such as %PAGENUM% and %PAGES% are still unexpanded in the
        // loaded text.
        const char* text;
    } cases[] = {
        {110, "Open an QDF file"},
        {111, "Stampa in corso della pagina %PAGENUM% di %PAGES%"},
        {112, "Disposizione in corso (pagina %PAGENUM%)"},
        {113, "Pagina %PAGENUM%/%PAGES%"},
        {116, "Apri documento QDF"},
        {117, "Imposta Stampante"},
        {118, "Stampa"},
        {119, "Mostra una pagina"},
        {120, "Mostra due pagine"},
        {121, "Pagina precedente"},
        {122, "Pagina successiva"},
        {123, "Ingrandisci"},
        {124, "Riduci"},
        {125, "Debug"},
        {126, "Informazioni sul prodotto"},
        {127, "Chiudi documento"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadedString(c.id), c.text) << c.id;
    // The loop looks only at the ids listed here. The size comparison also catches a string that
    // was added to the table without a row in this test.
    EXPECT_EQ(OrvexResources().strings.size(), std::size(cases));
}

// "text id" per item of a popup, "-" for a separator.
std::vector<std::string> Items(HMENU popup) {
    std::vector<std::string> out;
    // The popup has to be a menu that the lookup knows, since the result is dereferenced at once.
    // The separator flag is tested first, so a separator's own text and id never reach the output.
    for (const MenuItem& item : *LookUpMenu(popup))
        out.push_back(item.flags & MF_SEPARATOR ? "-" : item.text + " " + std::to_string(item.id));
    return out;
}

TEST_F(Resources, MenuHoldsTheDebugMenuAndTheOpenMenu) {
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(129));
    ASSERT_NE(menu, nullptr);
    // Fatal, because the lines below index both entries and open both submenus.
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(LookUpMenu(menu)->at(0).text, "Debug menu");
    EXPECT_EQ(LookUpMenu(menu)->at(1).text, "FileOpenMenu");
    EXPECT_EQ(Items(GetSubMenu(menu, 0)),
              (std::vector<std::string>{"&Trace place 32771", "Trace &Qdl 32772", "&Generate maketree 32773",
                                        "&Enable 'Log' command 32774", "&Use HIMETRIC 32775",
                                        "&Video information 32777", "Trace &Canvas 32778",
                                        "&Show printer name 32779", "Trace &PDF 32781"}));
    EXPECT_EQ(Items(GetSubMenu(menu, 1)),
              (std::vector<std::string>{"&Apri... 32776", "Stampa &PDF 32780", "-"}));
    // A menu that is attached to no window belongs to whoever loaded it. Destroying it takes its
    // submenus along, so they need no call of their own.
    DestroyMenu(menu);
    // The message loop's table has no entry: loading it gives none, and the loop translates nothing.
    EXPECT_EQ(LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(109)), nullptr);
}

// "id kind text" per addressed control of a dialog, in template order.
std::vector<std::string> Controls(WORD dialog) {
    std::vector<std::string> out;
    // Controls with the id IDC_STATIC are left out, as that id is shared and cannot address a
    // single one. A control without text still gets the blank after its kind, which is why
    // expected entries such as the one for 1005 end in a space.
    for (const DialogControl* c : DialogControls(dialog))
        if (c->id != IDC_STATIC)
            out.push_back(std::to_string(c->id) + " " + std::to_string(int(c->kind)) + " " + c->text);
    return out;
}
// The expected lists name the enumerators through this helper, so they stay right when the numeric
// values of the kinds change.
std::string Kind(DialogControlKind kind) {
    return std::to_string(int(kind));
}

TEST_F(Resources, DialogsHaveTheControlsTheirCodeAddresses) {
    const std::string edit = Kind(DialogControlKind::Edit), push = Kind(DialogControlKind::PushButton),
                      def = Kind(DialogControlKind::DefPushButton),
                      radio = Kind(DialogControlKind::AutoRadioButton);
    EXPECT_STREQ(FindDialogTemplate(132)->caption, "PDF Print");
    // The order is part of the check, since Windows dialogs move the focus in template order. The
    // ids 1 and 2 are IDOK and IDCANCEL, the commands that the Enter and Esc keys send in a
    // standard dialog.
    EXPECT_EQ(Controls(132),
              (std::vector<std::string>{
                  "1004 " + Kind(DialogControlKind::DropDownList) + " ", "1005 " + edit + " ",
                  "1006 " + edit + " ", "1007 " + radio + " P&ortrait", "1008 " + radio + " &Landscape",
                  "1009 " + edit + " ", "1010 " + edit + " ", "1011 " + push + " &...",
                  "2 " + push + " Cancel", "1 " + def + " &Print PDF", "1014 " + push + " &Accept"}));
    EXPECT_STREQ(FindDialogTemplate(133)->caption, "PDF generation messages");
    EXPECT_EQ(Controls(133), (std::vector<std::string>{"1012 " + edit + " ", "2 " + def + " &Close"}));
    EXPECT_STREQ(FindDialogTemplate(135)->caption, "Orvex Help");
    EXPECT_EQ(Controls(135), (std::vector<std::string>{"1013 " + edit + " ", "1 " + def + " &Close"}));
    const DWORD readOnlyText = ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL | WS_HSCROLL;
    // All five style bits must be set, while further bits are allowed. Index 0 counts every
    // control, static ones included, so the edit field has to stay first in its template.
    EXPECT_EQ(DialogControls(135)[0]->style & readOnlyText, readOnlyText);
    EXPECT_EQ(DialogControls(133)[0]->style & readOnlyText, readOnlyText);
    EXPECT_STREQ(FindDialogTemplate(131)->caption, "Progress");
    EXPECT_EQ(Controls(131), (std::vector<std::string>{"1003 " + Kind(DialogControlKind::CentredText) + " ",
                                                       "2 " + push + " Cancel"}));
    EXPECT_EQ(Controls(103), (std::vector<std::string>{"1 " + def + " OK"}));
    std::vector<std::string> about;
    // This walks all the controls instead of using Controls(), which would drop the static ones.
    // An icon is listed by its resource id and everything else by its text.
    for (const DialogControl* c : DialogControls(103))
        about.push_back(c->kind == DialogControlKind::Icon ? "icon " + std::to_string(c->icon) : c->text);
    EXPECT_EQ(about[0], "icon 107");
    EXPECT_EQ(about[1], "Orvex Version 2.0.0.49");
}

// The height a control takes on the dialog: a drop-down list's includes its list, shown only when open.
int ShownHeight(const DialogControl& c) {
    return c.kind == DialogControlKind::DropDownList ? 14 : c.cy;
}

// Every control inside its dialog, and no two of them on one another unless one is a group's frame.
TEST_F(Resources, ControlsFitTheirDialogsWithoutOverlapping) {
    for (const DialogTemplate& dialog : OrvexResources().dialogs) {
        const std::vector<const DialogControl*> controls = DialogControls(dialog.id);
        for (size_t i = 0; i < controls.size(); ++i) {
            const DialogControl& a = *controls[i];
            // The full cy counts here, so a drop-down list must fit into the dialog with its list
            // open. Touching the right or bottom edge is allowed.
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.cx <= dialog.cx && a.y + a.cy <= dialog.cy)
                << dialog.caption << ": control " << a.id << " " << a.text;
            // Starting at i + 1 compares each pair once and never a control with itself.
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const DialogControl& b = *controls[j];
                if (a.kind == DialogControlKind::GroupBox || b.kind == DialogControlKind::GroupBox)
                    continue;
                // Being clear on one of the four sides is enough. Edges may touch: a control at x
                // 10 with a width of 20 ends at 30, and a neighbour that starts at x 30 is apart
                // from it.
                const bool apart = a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + ShownHeight(a) <= b.y ||
                                   b.y + ShownHeight(b) <= a.y;
                EXPECT_TRUE(apart) << dialog.caption << ": '" << a.text << "' (" << a.id << ") on '" << b.text
                                   << "' (" << b.id << ")";
            }
        }
    }
}

TEST_F(Resources, TheProgramIconComesFromTheIconTheme) {
    for (WORD id : {107, 108}) {
        const IconResource* icon = FindIconResource(id);
        // Fatal, because the theme name is read through this pointer next.
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_NE(FindThemeIcon(icon->themeName, 48), "") << icon->themeName;
    }
}

TEST(OrvexToolbar, ButtonsHaveTheirTooltipsImagesAndGroups) {
    std::vector<std::string> row;
    for (const TOVXToolbarButton& b : OrvexToolbar()) {
        // A plus sign marks a button that opens a new group: command 806 with tooltip 117 becomes
        // "806/117+". The tooltip numbers match the string ids 116 to 127 tested above.
        row.push_back(std::to_string(b.command) + "/" + std::to_string(b.tooltip) + (b.newGroup ? "+" : ""));
        // The image key is the command less 800, so command 813 needs an image under key 13. A
        // command outside that numbering would need another mapping.
        EXPECT_NE(ToolbarImageName(int32_t(b.command) - 800), nullptr) << b.command;
    }
    EXPECT_EQ(row, (std::vector<std::string>{"801/116", "806/117+", "809/118", "810/119+", "804/120",
                                             "807/121+", "808/122", "813/123+", "812/124", "803/125+",
                                             "805/126+", "802/127+"}));
}

TEST(CommandWhenBusy, WhatFreesTheDocumentWaitsOrIsRefused) {
    struct Case {
        UINT command;
        TOVXBusy busy;
    } cases[] = {
        {801, TOVXBusy::Refuse},  {32776, TOVXBusy::Refuse}, {620, TOVXBusy::Refuse},
        {669, TOVXBusy::Refuse},  {809, TOVXBusy::Refuse},   {32780, TOVXBusy::Refuse},
        {806, TOVXBusy::Refuse},  {32773, TOVXBusy::Refuse}, {802, TOVXBusy::Run},
        {32775, TOVXBusy::Defer}, {800, TOVXBusy::Run},      {807, TOVXBusy::Run},
        {813, TOVXBusy::Run},     {32771, TOVXBusy::Run},    {32781, TOVXBusy::Run},
        {670, TOVXBusy::Run},     {619, TOVXBusy::Run},      {1257, TOVXBusy::Run},
    };
    // The same action can arrive under a toolbar id and a menu id, and both need a row: opening is
    // 801 on the toolbar and 32776 in the menu, and both are refused.
    for (const Case& c : cases)
        EXPECT_EQ(CommandWhenBusy(c.command), c.busy) << c.command;
}

} // namespace
