// The debug menu's items without a display: its marks, the switches and trace files its items turn,
// what waits for a running layout, the tree script through the save dialog, and the two boxes.
#include "app/TOVXDebugData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TOVXView.h"
#include "app/ui/OrvexResources.h"
#include "core/BusyScope.h"
#include "core/TraceState.h"
#include "platform/MenuTable.h"
#include "tests/support/RecordedBoxes.h"
#include "tests/support/ScopedOrvexResources.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TChoosingBackend.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kLedger = std::string(ORVEX_EXAMPLES_DIR) + "/ledger.qdf";

// Blanks and angle brackets get names, since the marks themselves are written in angle brackets.
// Other escaped bytes appear as two uppercase hex digits, so the tab is <x09>.
TEST(PrinterNameText, EscapesBlanksBracketsAndBytesOutsideAscii) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"My <Printer>", "Current printer name: [My<SPC><LT>Printer<GT>]"},
        {"a\tb", "Current printer name: [a<x09>b]"},
        {"caf\xe9", "Current printer name: [caf<xE9>]"},
        {"\x7f\x80\x1f", "Current printer name: [\x7f<x80><x1F>]"}, // 127 is itself, 128 and 31 are not
        {"", "Current printer name: []"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(TOVXDebugData::PrinterNameText(c.name).c_str(), c.text) << c.name;
}

class DebugData : public testing::Test {
protected:
    ScopedOrvexResources resources_; // first made, last gone
    // An assertion that fails in SetUp keeps the test body from running, so no test goes on
    // without its menus and strings.
    void SetUp() override { ASSERT_TRUE(resources_.Registered()); }

    // The marks of the menu as "id flags" for the items that have one: c checked, g greyed.
    std::vector<std::string> Marks() {
        std::vector<std::string> out;
        // The menu is prepared anew on each call, so the marks show the switches as they are now
        // and not as they were at an earlier call.
        for (const MenuItem& item : *LookUpMenu(debug_.PrepareMenu())) {
            std::string marks =
                std::string(item.flags & MF_CHECKED ? "c" : "") + (item.flags & MF_GRAYED ? "g" : "");
            if (!marks.empty())
                out.push_back(std::to_string(item.id) + " " + marks);
        }
        return out;
    }

    TempFolder dir_;
    ScopedCurrentDir cwd_{dir_.Path()}; // the trace files land here
    ScopedExecutionLog log_;
    ScopedBoxRecording boxes_;
    // Both switches are globals; they start at 0 so that the first marks do not depend on an
    // earlier test.
    ScopedValue<int> qdl_{QdlTraceOn, 0};
    ScopedValue<int> logCommand_{LogCommandOn, 0};
    // Must stay above debug_, which is built from a reference to it and has to be destroyed first.
    TOVXView view_;
    TOVXDebugData debug_{view_};
};

TEST_F(DebugData, TheMarksFollowTheSwitchesAndTheQdlTraceNeedsTheTracePlace) {
    EXPECT_EQ(Marks(), (std::vector<std::string>{"32772 g"}));
    debug_.RunCommand(cmdTraceQdl); // switched on, but without trace.log it shows greyed and unchecked
    EXPECT_EQ(QdlTraceOn, 1);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"32772 g"}));
    debug_.RunCommand(cmdTracePlace);
    ASSERT_NE(PlaceLog, nullptr);
    EXPECT_TRUE(FileExists(dir_.File("trace.log")));
    // One command changes two items: with the place trace open, the QDL switch turned on earlier
    // shows as checked and is no longer greyed.
    EXPECT_EQ(Marks(), (std::vector<std::string>{"32771 c", "32772 c"}));
    for (UINT command : {cmdTraceCanvas, cmdTracePdf, cmdEnableLogCommand, cmdUseHimetric})
        debug_.RunCommand(command);
    EXPECT_EQ(Marks(),
              (std::vector<std::string>{"32771 c", "32772 c", "32774 c", "32775 c", "32778 c", "32781 c"}));
    EXPECT_TRUE(view_.useHimetric);
    EXPECT_EQ(LogCommandOn, 1);
    EXPECT_TRUE(FileExists(dir_.File("canvas.log")));
    EXPECT_TRUE(FileExists(dir_.File("pdftrace.log")));
    // The same commands again turn their items off. cmdTraceQdl is left out on purpose of the
    // check: its item, 32772, must lose its check and turn grey just because the place trace has
    // closed.
    for (UINT command : {cmdTracePlace, cmdTraceCanvas, cmdTracePdf, cmdEnableLogCommand, cmdUseHimetric})
        debug_.RunCommand(command);
    EXPECT_EQ(PlaceLog, nullptr);
    EXPECT_EQ(CanvasLog, nullptr);
    EXPECT_EQ(PdfLog, nullptr);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"32772 g"}));
}

TEST_F(DebugData, DeletingItClosesTheTraces) {
    {
        // A second object in its own block, so that its destructor runs before the checks. The log
        // pointers are globals and would otherwise outlive the object that opened them.
        TOVXDebugData other(view_);
        other.RunCommand(cmdTracePlace);
        other.RunCommand(cmdTraceCanvas);
        ASSERT_NE(PlaceLog, nullptr);
    }
    EXPECT_EQ(PlaceLog, nullptr);
    EXPECT_EQ(CanvasLog, nullptr);
}

TEST_F(DebugData, WhileARunPollsTheTreeScriptIsRefusedAndHimetricWaits) {
    TChoosingBackend backend;
    backend.fileName = dir_.File("tree.tre");
    // With a report loaded, an empty document cannot be the reason why no script is written.
    ASSERT_TRUE(view_.Document().AddFile(kLedger.c_str()));
    {
        // Stands for a running layout until the block ends. The two commands differ: the tree
        // script is dropped, so no dialog comes even afterwards, while the HIMETRIC switch is put
        // off and takes effect when the scope closes.
        TBusyScope busy;
        debug_.RunCommand(cmdGenerateMakeTree);
        debug_.RunCommand(cmdUseHimetric);
        EXPECT_FALSE(view_.useHimetric);
    }
    EXPECT_TRUE(view_.useHimetric) << "switched when the run ended";
    EXPECT_EQ(backend.asked, "");
    EXPECT_FALSE(FileExists(dir_.File("tree.tre")));
}

TEST_F(DebugData, TheTreeScriptGoesWhereTheSaveDialogSays) {
    TChoosingBackend backend;
    ASSERT_TRUE(view_.Document().AddFile(kLedger.c_str()));
    // The backend has no file name yet, which plays the user's Cancel; the dialog is still asked
    // for, with its title and filter.
    debug_.RunCommand(cmdGenerateMakeTree); // cancelled: nothing written
    EXPECT_EQ(backend.asked, "save");
    EXPECT_EQ(backend.title, "Open an QDF file"); // string 110
    EXPECT_EQ(backend.filter, "TRE Files|*.tre|All Files|*.*|");
    backend.fileName = dir_.File("tree.tre");
    debug_.RunCommand(cmdGenerateMakeTree);
    const std::string script = ReadWholeFile(dir_.File("tree.tre"));
    EXPECT_NE(script.find("START"), std::string::npos) << script;
}

TEST_F(DebugData, TheBoxesShowThePrinterNameAndTheDisplay) {
    debug_.RunCommand(cmdShowPrinterName);
    debug_.RunCommand(cmdVideoInformation);
    ASSERT_EQ(boxes_.Boxes().size(), 2u);
    EXPECT_EQ(boxes_.Boxes()[0], "Printer name: Current printer name: []"); // no printer selected
    // The rest of the text depends on the display, so only its beginning and one label are
    // checked.
    EXPECT_EQ(boxes_.Boxes()[1].rfind("Display info: ", 0), 0u) << boxes_.Boxes()[1];
    EXPECT_NE(boxes_.Boxes()[1].find("MAPMODE="), std::string::npos) << boxes_.Boxes()[1];
}

TEST_F(DebugData, TheMenuRunsTheItemChosen) {
    TChoosingBackend backend;
    // With no choice set in the backend the menu returns without an item, and no command may run.
    debug_.ShowMenu(nullptr, 5, 7); // dismissed
    EXPECT_EQ(PlaceLog, nullptr);
    // The backend now answers with this command, and ShowMenu must carry it out just as RunCommand
    // would.
    backend.choice = cmdTracePlace;
    debug_.ShowMenu(nullptr, 5, 7);
    EXPECT_NE(PlaceLog, nullptr);
    EXPECT_TRUE(backend.returnsCommand);
    debug_.RunCommand(cmdTracePlace);
}

} // namespace
