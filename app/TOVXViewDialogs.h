// TOVXViewDialogs: the menus and dialogs around the preview window that its commands call into: the open
// menu with the recent files, the open dialog, the debug menu and the PDF dialog road. The interactive
// program installs them (TOVXView::SetDialogs); without them the commands that need them do nothing.
//
// Contract:
// - Positions are screen coordinates (the bottom-left corner of the button that opened the menu); the
//   owner is the view's window.
// - OpenMenu answers cmdOpenFile or cmdPrintPdf for those items, 0 when the menu was dismissed, or the
//   index of the recent file chosen, whose name it puts in *name (which is left empty otherwise).
// - OpenDialog answers true with the name of the report chosen; the view opens it.
// - AddRecentFile puts a name at the front of the recent files (once, without regard to case).
// - PrintPdfDialog runs the PDF dialog road of the view (its dialog, the PDF run, the messages).
// - RenewDebugData replaces the debug menu's data with a fresh one (the old one's trace files closed), as
//   the view's preparation asks.
#pragma once

#include "core/TStr.h"
#include "platform/WinUser.h"

class TOVXView;

class TOVXViewDialogs {
public:
    virtual ~TOVXViewDialogs() = default;
    virtual int OpenMenu(HWND owner, int x, int y, TStr* name) = 0;
    virtual bool OpenDialog(HWND owner, TStr* name) = 0;
    virtual void AddRecentFile(const char* name) = 0;
    virtual void DebugMenu(HWND owner, int x, int y) = 0;
    virtual void PrintPdfDialog(TOVXView& view) = 0;
    virtual void RenewDebugData() {}
};
