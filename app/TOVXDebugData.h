// TOVXDebugData: the debug menu of the preview window (command 803) and what its items do: the trace
// files, the instruction trace, the report language's Log switch, the HIMETRIC layouts, the tree script,
// and two information boxes.
//
// Contract:
// - Made for one view (its document, printer information and window, read when used) and kept while
//   the view is prepared; deleting it closes every open trace file (app/TraceFiles.h) and the menu.
// - ShowMenu loads the first popup of menu 129 once, sets its check marks and greying from the state
//   now (PrepareMenu), shows it at a screen position and runs the item chosen (RunCommand); without a
//   display nothing is shown and nothing runs.
// - RunCommand follows the items' busy policy (CommandWhenBusy, app/ui/OrvexResources.h): while a
//   layout or print polls messages, the tree script is refused and the HIMETRIC switch waits for the run
//   to end; the trace toggles wait themselves. Use HIMETRIC is the view's useHimetric, and switching it
//   lays the document out again (TOVXView::Relayout).
// - GenerateMakeTree asks for the script's name with the save dialog and writes the script
//   (TOVXDocument::ExportMakeTree, which reports its own failures); a cancelled dialog does nothing.
// - ShowPrinterName and ShowVideoInformation show their text in a message box ("Printer name",
//   "Display info"); PrinterNameText is the first one's text.
// - One thread, the window thread.
#pragma once

#include "app/TOVXPopupMenu.h"
#include "core/TStr.h"
#include "platform/WinUser.h"

class TOVXView;

class TOVXDebugData {
public:
    explicit TOVXDebugData(TOVXView& view) : view_(view), menu_(0) {}
    ~TOVXDebugData();
    TOVXDebugData(const TOVXDebugData&) = delete;
    TOVXDebugData& operator=(const TOVXDebugData&) = delete;

    void ShowMenu(HWND owner, int x, int y);
    // The debug menu with its marks set from the state now; null when the menu resource is missing.
    HMENU PrepareMenu();
    void RunCommand(UINT command);

    void TogglePlaceTrace();
    void ToggleCanvasTrace();
    void TogglePdfTrace();
    void GenerateMakeTree();
    void ShowPrinterName(HWND owner);
    void ShowVideoInformation();

    // "Current printer name: [" and the name with blanks, '<', '>' and bytes outside 32..127 written as
    // <SPC>, <LT>, <GT> and <xNN>, then "]".
    static TStr PrinterNameText(const TStr& name);

private:
    void RunNow(UINT command);

    TOVXView& view_;
    TOVXPopupMenu menu_;
};
