// TKIVModalDialog: a dialog from one of the compiled-in dialog templates (platform/WinResource.h),
// modal or modeless, whose messages go to this object.
//
// Contract:
// - DoModal shows the template modal (the owner disabled meanwhile) and answers the result the dialog
//   ended with, or -1 when it could not be shown (no display, an unknown template). The object is
//   bound from WM_INITDIALOG until the dialog is gone, so it can be shown again afterwards.
// - CreateModeless makes the dialog modeless; the object stays bound to it until DestroyWindow (its
//   destructor destroys it).
// - The dialog procedure: WM_INITDIALOG runs OnInit; IDOK ends the dialog with IDOK when OnOK agrees,
//   IDCANCEL with IDCANCEL when OnCancel agrees (the Escape key and the close box give IDCANCEL); any
//   other control's command runs OnCommand, which ends the dialog with its result unless that is -1.
//   WM_INITDIALOG and WM_COMMAND answer TRUE, every other message FALSE (the dialog's own handling).
#pragma once

#include "app/ui/TKIVWndProc.h"

class TKIVModalDialog : public TKIVWndProc {
public:
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual INT_PTR DoModal(int resourceId, HWND owner);
    virtual void CreateModeless(int resourceId, HWND owner);
    virtual void OnInit() {}
    virtual bool OnOK() { return true; }
    virtual bool OnCancel() { return true; }
    // The result to end the dialog with, or -1 to keep it open.
    virtual INT_PTR OnCommand(int id) { return -1; }
};
