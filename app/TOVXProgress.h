// TOVXProgressSource and TOVXPrintProgress: how the view's runs show their progress and learn of a
// Cancel. The interactive program installs a source that makes the progress dialogs; a batch run has
// none (no window, so nothing to show and no message to poll).
//
// Contract:
// - The view asks its source once per run: LayoutProgress for every layout it starts (the pagination
//   loop polls it; the disposal deletes it when it ends), PrintProgress for every print job and PDF run
//   that is not silent (owned by the run). Either may be null: no progress shown, nothing cancels.
// - A print progress is told the position (1-based) of the page about to be written and the number of
//   pages to write, before each page (it shows from its making; the first page's text follows at once); Poll
//   handles the window's pending messages (the print job's abort procedure and the PDF road call it between
//   pages); once Cancelled answers true the run stops before its next page.
// - While a print job runs, its progress is the current one (TOVXPrintProgressScope), which the abort
//   procedure of the job reads; the scope puts the previous one back when it ends.
#pragma once

#include <memory>

#include "engine/TPageList.h"
#include "platform/WinTypes.h"

class TOVXPrintProgress {
public:
    virtual ~TOVXPrintProgress() = default;
    virtual void SetProgress(int position, int count) = 0;
    virtual void Poll() = 0;
    virtual bool Cancelled() const = 0;
};

class TOVXProgressSource {
public:
    virtual ~TOVXProgressSource() = default;
    virtual std::unique_ptr<TPrintedPagesCallback> LayoutProgress(HWND owner) = 0;
    virtual std::unique_ptr<TOVXPrintProgress> PrintProgress(HWND owner) = 0;
};

class TOVXPrintProgressScope {
public:
    explicit TOVXPrintProgressScope(TOVXPrintProgress* progress);
    ~TOVXPrintProgressScope();
    TOVXPrintProgressScope(const TOVXPrintProgressScope&) = delete;
    TOVXPrintProgressScope& operator=(const TOVXPrintProgressScope&) = delete;

private:
    TOVXPrintProgress* previous_;
};

// The progress of the print job running now, or null.
TOVXPrintProgress* CurrentPrintProgress();
