#include "app/ui/AskSaveFileName.h"

#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVStrings.h"
#include "platform/CommDlg.h"

bool AskSaveFileName(HWND owner, const char* filter, const char* defaultExtension, TStr* name) {
    char file[AskSaveFileNameMaxPath] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrInitialDir = nullptr; // the current directory
    dialog.lpstrTitle = TKIVStrings::Get(strFileDialogTitle, nullptr).c_str();
    dialog.lpstrDefExt = defaultExtension;
    dialog.Flags = OFN_EXPLORER;
    if (!GetSaveFileNameA(&dialog))
        return false;
    *name = file;
    return true;
}
