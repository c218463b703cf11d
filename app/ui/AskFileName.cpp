/*
 * Runs the system's open or save dialog on a local buffer and copies the path out only on success.
 */
#include "app/ui/AskFileName.h"

#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVStrings.h"
#include "platform/CommDlg.h"

bool AskFileName(HWND owner, TFileDialog kind, const char* filter, const char* defaultExtension, TStr* name) {
    char file[AskFileNameMaxPath] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrInitialDir = nullptr; // the current directory
    dialog.lpstrTitle = TKIVStrings::Get(strFileDialogTitle, nullptr).c_str();
    dialog.lpstrDefExt = defaultExtension;
    dialog.Flags = OFN_EXPLORER | (kind == TFileDialog::Open ? OFN_FILEMUSTEXIST | OFN_HIDEREADONLY : 0);
    // Both calls answer 0 for a Cancel and for an error, such as a path too long for the buffer,
    // so callers cannot tell these apart.
    if (!(kind == TFileDialog::Open ? GetOpenFileNameA(&dialog) : GetSaveFileNameA(&dialog)))
        return false;
    *name = file;
    return true;
}
