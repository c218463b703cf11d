#include "app/ui/TKIVModalDialog.h"

#include "app/ui/TKIVWindowBase.h"

LRESULT TKIVModalDialog::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInit();
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wParam);
    if (id == IDOK) {
        if (OnOK())
            EndDialog(window, IDOK);
    } else if (id == IDCANCEL) {
        if (OnCancel())
            EndDialog(window, IDCANCEL);
    } else {
        INT_PTR result = OnCommand(id);
        if (result != -1)
            EndDialog(window, result);
    }
    return TRUE;
}

INT_PTR TKIVModalDialog::DoModal(int resourceId, HWND owner) {
    return DialogBoxParamA(TKIVWindowBase::Instance(), MAKEINTRESOURCEA(WORD(resourceId)), owner,
                           TKIVWindowBase::WindowProc,
                           reinterpret_cast<LPARAM>(static_cast<TKIVWndProc*>(this)));
}

void TKIVModalDialog::CreateModeless(int resourceId, HWND owner) {
    HWND dialog = CreateDialogParamA(TKIVWindowBase::Instance(), MAKEINTRESOURCEA(WORD(resourceId)), owner,
                                     TKIVWindowBase::WindowProc,
                                     reinterpret_cast<LPARAM>(static_cast<TKIVWndProc*>(this)));
    if (dialog)
        Bind(dialog, true);
}
