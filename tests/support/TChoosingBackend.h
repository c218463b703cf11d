// TChoosingBackend: a window backend without a display that answers the menus and file dialogs the
// program shows, the way a user would have: the item chosen, the file name typed.
//
// Contract: header-only; installed for its scope (constructor, destructor). TrackPopupMenu answers
// `choice` (0: dismissed) and records where and how it was asked; GetFileName answers `fileName` (empty:
// cancelled) and records the dialog's title, filter and default extension. Every other call is the
// headless backend's.
#pragma once

#include <cstring>
#include <string>

#include "platform/WindowBackend.h"

class TChoosingBackend : public WindowBackend {
public:
    TChoosingBackend() : previous_(SetWindowBackend(this)) {}
    ~TChoosingBackend() override { SetWindowBackend(previous_); }
    const char* Name() const override { return "choosing"; }

    BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND) override {
        shownMenu = menu;
        shownAt = {x, y};
        returnsCommand = (flags & TPM_RETURNCMD) != 0;
        return BOOL(choice);
    }
    BOOL GetFileName(OPENFILENAMEA* dialog, bool save, DWORD* error) override {
        asked = save ? "save" : "open";
        title = dialog->lpstrTitle ? dialog->lpstrTitle : "";
        filter.clear();
        for (const char* p = dialog->lpstrFilter; p && *p; p += std::strlen(p) + 1)
            filter += std::string(p) + "|";
        defaultExtension = dialog->lpstrDefExt ? dialog->lpstrDefExt : "";
        *error = 0;
        if (fileName.empty() || fileName.size() >= dialog->nMaxFile)
            return FALSE;
        std::memcpy(dialog->lpstrFile, fileName.c_str(), fileName.size() + 1);
        return TRUE;
    }

    UINT choice = 0;
    HMENU shownMenu = nullptr;
    POINT shownAt{0, 0};
    bool returnsCommand = false;

    std::string fileName;
    std::string asked, title, filter, defaultExtension;

private:
    WindowBackend* previous_;
};
