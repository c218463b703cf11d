/*
 * Shows the progress of a layout, print job or PDF run and turns a press of Cancel into a stop.
 * The run's own polls take messages off the thread's queue, so a press is noticed when the run
 * next polls. A layout's Cancel travels as a posted message that the poll recognises; the print
 * dialog's sets a flag that the run reads.
 */
#include "app/TOVXProgressDialog.h"

#include "app/TOVXInfoBox.h"
#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVKeyList.h"
#include "app/ui/TKIVStrings.h"
#include "core/TExecutionLog.h"

namespace {

// One pending message of the thread handled as the dialog's own or dispatched: false when there was
// none. A quit request is put back for the message loop and stops the run (*stop).
bool HandleOneMessage(TKIVWndProc* dialog, UINT stopMessage, bool* stop) {
    MSG message;
    // The null window takes messages for every window of the thread, and WM_QUIT, which belongs to
    // none.
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (message.message == WM_QUIT) {
        // PM_REMOVE has taken the quit request off the queue; unless it is posted again, the outer
        // message loop would not see it.
        PostQuitMessage(int(message.wParam));
        *stop = true;
    } else if (stopMessage != WM_NULL && message.message == stopMessage) {
        *stop = true;
    } else if (!dialog || !dialog->Handle() || !IsDialogMessageA(dialog->Handle(), &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

} // namespace

void TOVXProgressDialog::OnAttach() {
    SetDlgItemTextA(Handle(), ctlProgressText, text_.c_str());
}

void TOVXProgressDialog::SetProgress(bool printing, int page, int pages) {
    TKIVKeyList keys;
    WritePageCount(keys, "PAGENUM", page);
    WritePageCount(keys, "PAGES", pages);
    text_ = TKIVStrings::Get(printing ? strPrintProgress : strLayoutProgress, &keys);
    if (Handle())
        SetDlgItemTextA(Handle(), ctlProgressText, text_.c_str());
}

void TOVXProgressDialog::CreateShown(HWND owner) {
    CreateModeless(resProgress, owner);
    if (!Handle())
        return;
    ShowWindow(Handle(), SW_SHOWNORMAL);
    // Paints at once, since the run may work for a while before its first poll.
    UpdateWindow(Handle());
}

LRESULT TOVXDisposeProgressDialog::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
        PostMessageA(window, msgCancelLayout, 0, 0);
    return TOVXProgressDialog::WndProc(window, message, wParam, lParam);
}

LRESULT TOVXPrintProgressDialog::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
        cancelled_ = true;
    return TOVXProgressDialog::WndProc(window, message, wParam, lParam);
}

void TOVXPrintProgressDialog::Poll() {
    bool stop = false;
    // Runs until the queue is empty or a quit is met. WM_NULL means no private message stops it:
    // Cancel sets cancelled_ in WndProc while a message is handled.
    while (!stop && HandleOneMessage(this, WM_NULL, &stop)) {
    }
    if (stop)
        cancelled_ = true;
}

TOVXDisposeProgressDialogCallback::~TOVXDisposeProgressDialogCallback() {
    if (!dialog_)
        return;
    dialog_.reset(); // its window goes with it
    if (owner_)
        SetForegroundWindow(owner_);
}

void TOVXDisposeProgressDialogCallback::OnBegin() {
    if (dialog_ || (ExecutionLog && ExecutionLog->IsSilent()))
        return;
    dialog_ = std::make_unique<TOVXDisposeProgressDialog>();
    dialog_->CreateShown(owner_);
}

void TOVXDisposeProgressDialogCallback::OnPage(int32_t page) {
    if (dialog_)
        dialog_->SetProgress(false, page, 0);
}

bool TOVXDisposeProgressDialogCallback::IsAborted() {
    bool stop = false;
    // Handles at most one message per call: with three waiting, a Cancel posted behind them is
    // seen on the fourth poll.
    HandleOneMessage(dialog_.get(), msgCancelLayout, &stop);
    return stop;
}

std::unique_ptr<TPrintedPagesCallback> TOVXDialogProgressSource::LayoutProgress(HWND owner) {
    return std::make_unique<TOVXDisposeProgressDialogCallback>(owner);
}

std::unique_ptr<TOVXPrintProgress> TOVXDialogProgressSource::PrintProgress(HWND owner) {
    auto dialog = std::make_unique<TOVXPrintProgressDialog>();
    dialog->CreateShown(owner);
    return dialog;
}
