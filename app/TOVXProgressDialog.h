// TOVXProgressDialog and its two kinds: the modeless progress dialog 131 of a layout
// (TOVXDisposeProgressDialog) and of a print job or PDF run (TOVXPrintProgressDialog), and the progress
// source that makes them for the view's runs (TOVXDialogProgressSource, app/TOVXProgress.h).
//
// Contract:
// - A progress dialog shows one line in control 1003 and a Cancel button. SetProgress builds the line
//   from string 111 (printing: "... pagina %PAGENUM% di %PAGES%") or 112 (layout), each number "-" when
//   not positive, and shows it once the dialog exists. CreateShown makes the dialog modeless, owned by
//   the owner window, shows and paints it; without a display nothing is made and the object still
//   keeps its text. Destroying the object destroys its window.
// - Cancel of the layout's dialog posts the private message 1257 (msgCancelLayout) to the dialog, which
//   the layout's next poll turns into an abort. Cancel of the print dialog sets Cancelled; its Poll
//   handles every pending message of the thread (the dialog's keys first) before the next page. A
//   WM_QUIT met by a poll is posted again and stops the run, so closing the program ends a long layout
//   or job.
// - One dialog object per run: the source makes a new one for every layout and every print or PDF run,
//   and the run deletes it on every path, so a Cancel never reaches the next run. A silent run shows
//   no layout progress (the view asks for no print progress then).
// - One thread, the window thread; the dialogs' messages come through the runs' polls.
#pragma once

#include <memory>

#include "app/TOVXProgress.h"
#include "app/ui/TKIVModalDialog.h"
#include "core/TStr.h"
#include "engine/TPageList.h"

class TOVXProgressDialog : public TKIVModalDialog {
public:
    void OnAttach() override;
    void SetProgress(bool printing, int page, int pages);
    void CreateShown(HWND owner);
    const TStr& Text() const { return text_; }

private:
    TStr text_;
};

class TOVXDisposeProgressDialog : public TOVXProgressDialog {
public:
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

class TOVXPrintProgressDialog : public TOVXProgressDialog, public TOVXPrintProgress {
public:
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    using TOVXProgressDialog::SetProgress;
    void SetProgress(int position, int count) override { SetProgress(true, position, count); }
    void Poll() override;
    bool Cancelled() const override { return cancelled_; }

private:
    bool cancelled_ = false;
};

// The layout's progress: the dispose progress dialog, shown when the layout begins.
class TOVXDisposeProgressDialogCallback : public TPrintedPagesCallback {
public:
    explicit TOVXDisposeProgressDialogCallback(HWND owner) : owner_(owner) {}
    ~TOVXDisposeProgressDialogCallback() override;

    void OnBegin() override;
    void OnPage(int32_t page) override;
    bool IsAborted() override;

    TOVXDisposeProgressDialog* Dialog() const { return dialog_.get(); }

private:
    HWND owner_;
    std::unique_ptr<TOVXDisposeProgressDialog> dialog_;
};

class TOVXDialogProgressSource : public TOVXProgressSource {
public:
    std::unique_ptr<TPrintedPagesCallback> LayoutProgress(HWND owner) override;
    std::unique_ptr<TOVXPrintProgress> PrintProgress(HWND owner) override;
};
