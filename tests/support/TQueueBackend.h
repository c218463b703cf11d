// TQueueBackend: a window backend without a display for the program's dialogs: dialogs made from their
// templates' procedure with the texts of their controls, a message queue with posting, peeking and
// dispatching, and a hook that plays the user once a dialog exists.
//
// Contract: header-only; installed for its scope, its windows in the table of
// tests/support/TFakeWindowTable.h. A dialog gets WM_INITDIALOG when made and WM_DESTROY, WM_NCDESTROY
// when destroyed; its controls are the ids of its template, each a window with a text (GetDlgItem,
// SetWindowText, GetWindowText), a check state (BM_SETCHECK, BM_GETCHECK) and combo-box items with their
// data and selection (CB_ADDSTRING, CB_SETITEMDATA, CB_GETITEMDATA, CB_SETCURSEL, CB_GETCURSEL,
// CB_GETCOUNT); nothing is sent when the program changes them (no EN_CHANGE, no BN_CLICKED). The queue
// is the thread's: PostMessage appends, PeekMessage takes the first (PM_REMOVE) or looks at it,
// DispatchMessage calls the dialog procedure of the message's window (messages for other windows are
// dropped). onDialog runs when a dialog has been made and shown (the test posts the user's clicks
// there); a modal dialog is ended by what onDialog sends it. whenIdle runs when PeekMessage finds the
// queue empty, before it answers (what the user does while the program works). Live dialogs at the end
// are dropped without messages. GetFileName answers fileName (empty: cancelled).
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/WinResource.h"
#include "tests/support/TFakeWindowTable.h"

struct TQueueWindow {
    DLGPROC procedure = nullptr; // dialogs; null for controls
    HWND dialog = nullptr;       // a control's dialog
    int id = 0;                  // a control's id, a dialog's template
    LONG_PTR userData = 0;
    std::string text;
    bool visible = false, enabled = true, ended = false;
    INT_PTR result = 0;
    WPARAM check = BST_UNCHECKED;
    std::vector<std::pair<std::string, LPARAM>> items;
    LRESULT selected = CB_ERR;
    bool IsDialog() const { return procedure != nullptr; }
};

class TQueueBackend : public TFakeWindowTable<TQueueWindow> {
public:
    using Window = TQueueWindow;

    TQueueBackend() : TFakeWindowTable(0x20000) {}
    const char* Name() const override { return "queue"; }

    std::function<void(HWND dialog, WORD templateId)> onDialog;
    std::function<void()> whenIdle;
    std::string fileName;
    std::deque<MSG> queue;
    int dialogsMade = 0;

    // The text of control id of a dialog ("" when there is none).
    std::string ControlText(HWND dialog, int id) {
        Window* w = Find(GetDlgItem(dialog, id));
        return w ? w->text : "";
    }
    // The one dialog alive, or null.
    HWND LiveDialog() {
        for (auto& [handle, w] : windows)
            if (w.procedure)
                return handle;
        return nullptr;
    }
    // What a click on a button of the dialog sends.
    void Click(HWND dialog, int id) {
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
    }

    HWND CreateDialogParam(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param) override {
        if (!FindDialogTemplate(templateId))
            return nullptr;
        HWND dialog = NewHandle();
        Window& w = windows[dialog];
        w.procedure = procedure;
        w.id = templateId;
        for (const DialogControl* control : DialogControls(templateId)) {
            if (control->id == IDC_STATIC)
                continue;
            Window& c = windows[NewHandle()];
            c.dialog = dialog;
            c.id = control->id;
            c.text = control->text;
        }
        ++dialogsMade;
        procedure(dialog, WM_INITDIALOG, 0, param);
        if (onDialog)
            onDialog(dialog, templateId);
        return dialog;
    }
    INT_PTR DialogBoxParam(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param) override {
        HWND dialog = CreateDialogParam(templateId, owner, procedure, param);
        if (!dialog)
            return -1;
        // The dialog's own loop: its messages until it ends.
        MSG message;
        while (!Find(dialog)->ended && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&message);
        const INT_PTR result = Find(dialog)->ended ? Find(dialog)->result : -2; // -2: left open
        DestroyWindow(dialog);
        return result;
    }
    BOOL DestroyWindow(HWND window) override {
        Window* w = Find(window);
        if (!w)
            return FALSE;
        if (w->procedure) {
            w->procedure(window, WM_DESTROY, 0, 0);
            w->procedure(window, WM_NCDESTROY, 0, 0);
            for (auto it = windows.begin(); it != windows.end();)
                it = it->second.dialog == window ? windows.erase(it) : std::next(it);
        }
        windows.erase(window);
        return TRUE;
    }
    HWND GetDlgItem(HWND dialog, int id) override {
        for (auto& [handle, w] : windows)
            if (w.dialog == dialog && w.id == id && !w.procedure)
                return handle;
        return nullptr;
    }
    int GetDlgCtrlID(HWND control) override { return Find(control) ? Find(control)->id : 0; }
    BOOL SetWindowText(HWND window, LPCSTR text) override {
        Window* w = Find(window);
        if (!w)
            return FALSE;
        w->text = text ? text : "";
        return TRUE;
    }
    BOOL UpdateWindow(HWND window) override { return Find(window) != nullptr; }
    BOOL EnableWindow(HWND window, BOOL enable) override {
        Window* w = Find(window);
        if (!w)
            return FALSE;
        const bool was = !w->enabled;
        w->enabled = enable != FALSE;
        return was;
    }
    BOOL IsWindowEnabled(HWND window) override { return Find(window) && Find(window)->enabled; }
    BOOL SetForegroundWindow(HWND window) override { return Find(window) != nullptr; }
    LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        queue.push_back({window, message, wParam, lParam, 0, {0, 0}});
        return TRUE;
    }
    void PostQuitMessage(int exitCode) override { PostMessage(nullptr, WM_QUIT, WPARAM(exitCode), 0); }
    BOOL PeekMessage(MSG* message, HWND, UINT, UINT, UINT remove) override {
        if (queue.empty() && whenIdle) {
            const std::function<void()> hook = whenIdle; // the hook may replace itself
            hook();
        }
        if (queue.empty())
            return FALSE;
        *message = queue.front();
        if (remove & PM_REMOVE)
            queue.pop_front();
        return TRUE;
    }
    BOOL TranslateMessage(const MSG*) override { return FALSE; }
    LRESULT DispatchMessage(const MSG* message) override {
        Window* w = Find(message->hwnd);
        if (!w || !w->procedure)
            return 0;
        return w->procedure(message->hwnd, message->message, message->wParam, message->lParam);
    }
    LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        Window* w = Find(window);
        if (!w)
            return 0;
        if (w->procedure)
            return w->procedure(window, message, wParam, lParam);
        const bool item = wParam < w->items.size();
        switch (message) {
        case BM_SETCHECK:
            w->check = wParam;
            return 0;
        case BM_GETCHECK:
            return LRESULT(w->check);
        case CB_ADDSTRING:
            w->items.emplace_back(reinterpret_cast<const char*>(lParam), 0);
            return LRESULT(w->items.size() - 1);
        case CB_SETITEMDATA:
            return item ? (w->items[wParam].second = lParam, TRUE) : CB_ERR;
        case CB_GETITEMDATA:
            return item ? w->items[wParam].second : CB_ERR;
        case CB_SETCURSEL:
            w->selected = item ? LRESULT(wParam) : CB_ERR;
            return w->selected;
        case CB_GETCURSEL:
            return w->selected;
        case CB_GETCOUNT:
            return LRESULT(w->items.size());
        default:
            return 0;
        }
    }
    // What the user's click on a control does before the dialog hears of it: a radio button is checked
    // and the others of its group unchecked, a combo box item selected.
    void Check(HWND dialog, std::initializer_list<int> group, int id) {
        for (int other : group)
            SendMessage(GetDlgItem(dialog, other), BM_SETCHECK, other == id ? BST_CHECKED : BST_UNCHECKED, 0);
        Click(dialog, id);
    }
    void Select(HWND dialog, int id, const std::string& text) {
        Window* w = Find(GetDlgItem(dialog, id));
        for (size_t i = 0; w && i < w->items.size(); ++i)
            if (w->items[i].first == text)
                w->selected = LRESULT(i);
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
    }
    // Typing into an edit: its text replaced, then EN_CHANGE.
    void Type(HWND dialog, int id, const std::string& text) {
        SetWindowText(GetDlgItem(dialog, id), text.c_str());
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), EN_CHANGE), LPARAM(GetDlgItem(dialog, id)));
    }
    BOOL IsDialogMessage(HWND, MSG*) override { return FALSE; }
    BOOL GetFileName(OPENFILENAMEA* dialog, bool, DWORD* error) override {
        *error = 0;
        if (fileName.empty() || fileName.size() >= dialog->nMaxFile)
            return FALSE;
        fileName.copy(dialog->lpstrFile, fileName.size());
        dialog->lpstrFile[fileName.size()] = '\0';
        return TRUE;
    }
};
