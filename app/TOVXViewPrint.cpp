// The printing road: the recorded pages played onto a print job of the printer information.
#include "app/TOVXView.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "app/DumpDeviceCaps.h"
#include "app/RunCatching.h"
#include "canvas/TCanvasRec.h"
#include "canvas/gdi/TWinCanvas.h"
#include "core/BusyScope.h"
#include "core/TExecutionLog.h"
#include "core/TraceState.h"
#include "core/Win32ErrorText.h"
#include "engine/TPageList.h"
#include "platform/WinError.h"
#include "platform/WinSpool.h"

namespace {

TOVXPrintProgress* currentProgress = nullptr;

void ReportPageFailure(HWND owner, const char* call, int page) {
    if (!ExecutionLog)
        return;
    TStr text("");
    text.Stream() << "Error printing page " << page + 1 << ": '" << call << "' failed: " << LastErrorText();
    ExecutionLog->Error(owner, text);
}

// Whether the print dialog has a scheduler to list printers from: false, with the reason, when none can
// be reached (or it does not answer), so that no dialog with nothing to choose is shown.
bool SchedulerReached(TStr* reason) {
    char name[256];
    DWORD size = sizeof name;
    if (GetDefaultPrinterA(name, &size) || GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        return true;
    const DWORD error = GetLastError();
    if (error != RPC_S_SERVER_UNAVAILABLE && error != ERROR_TIMEOUT)
        return true; // reached, with no default printer: the dialog lists what there is
    *reason = LastErrorText();
    return false;
}

// A started print job: ended by End, or aborted when the road leaves it early (a failure thrown).
class TStartedJob {
public:
    TStartedJob(TKIVPrinterInfo& printerInfo, HDC dc) : printerInfo_(printerInfo), dc_(dc) {}
    ~TStartedJob() {
        if (dc_)
            printerInfo_.EndPrintJob(dc_, true);
    }
    TStartedJob(const TStartedJob&) = delete;
    TStartedJob& operator=(const TStartedJob&) = delete;

    HDC DC() const { return dc_; }
    bool End(bool cancelled) {
        HDC dc = dc_;
        dc_ = nullptr;
        return printerInfo_.EndPrintJob(dc, cancelled);
    }

private:
    TKIVPrinterInfo& printerInfo_;
    HDC dc_;
};

} // namespace

TOVXPrintProgressScope::TOVXPrintProgressScope(TOVXPrintProgress* progress) : previous_(currentProgress) {
    currentProgress = progress;
}

TOVXPrintProgressScope::~TOVXPrintProgressScope() {
    currentProgress = previous_;
}

TOVXPrintProgress* CurrentPrintProgress() {
    return currentProgress;
}

BOOL PrintAbortProc(HDC, int) {
    if (!currentProgress)
        return TRUE;
    currentProgress->Poll();
    return currentProgress->Cancelled() ? FALSE : TRUE;
}

bool TOVXView::PrintDocument(const char* report, const char* printerName, const TKIVPrinterSetup& setup) {
    return Command(false, [&] { return PrintDocumentNow(report, printerName, setup); });
}

bool TOVXView::PrintDocumentNow(const char* report, const char* printerName, const TKIVPrinterSetup& setup) {
    HWND began = Handle();
    bool printed = false;
    TStr failure;
    const bool ran = RunCatching(
        " while printing",
        [&] {
            if (report) {
                document_.Close();
                document_.AddFile(report);
            }
            printed = PrintPagesNow(printerName, setup);
        },
        failure);
    if (!ran)
        ReportRoadFailure(began, failure);
    return ran && printed;
}

bool TOVXView::PrintPagesNow(const char* printerName, const TKIVPrinterSetup& setup) {
    TStr unreachable;
    if (!printerName && !SchedulerReached(&unreachable)) {
        TStr text("");
        text.Stream() << "Error printing: no printer can be had: " << unreachable.c_str();
        LogError(Handle(), text);
        return false;
    }
    TKIVPageRanges ranges;
    int pageCount = document_.Pages().Count();
    const TStr title = document_.Title();
    // Selecting the printer may lay the document out again (the notifications of the printer information).
    // The dialog's "current page" is the page shown (the first one while none is).
    HDC dc = printerInfo_.StartPrintJob(Handle(), pageCount, std::max(currentPage_, 0), ranges,
                                        PrintAbortProc, printerName, title.c_str(), setup);
    if (!dc)
        return false;
    TStartedJob job(printerInfo_, dc);
    const TOVXDocument::TInUse use(document_);
    std::unique_ptr<TOVXPrintProgress> progress = PrintProgress();
    const TOVXPrintProgressScope current(progress.get());

    SetMapMode(dc, document_.Mode() ? MM_HIMETRIC : MM_TEXT);
    if (CanvasLog) {
        *CanvasLog << "TOVXView::PrintDocument PRINTDC=\n";
        DumpDeviceCaps(*CanvasLog, dc);
        *CanvasLog << std::endl;
    }
    TPageList& pages = document_.Pages();
    std::vector<int> list;
    for (const TKIVPageRange& range : ranges)
        for (int i = range.first; i < range.end; ++i)
            if (i < pages.Count())
                list.push_back(i);

    // A job without pages would reach the printer as an empty document: none is sent.
    bool failed = list.empty();
    if (failed && ExecutionLog)
        ExecutionLog->Error(Handle(), "Error printing: the document has no pages to print");
    bool cancelled = false;
    for (size_t n = 0; n < list.size() && !failed; ++n) {
        if (progress) {
            if ((cancelled = progress->Cancelled()))
                break;
            progress->SetProgress(int(n) + 1, int(list.size()));
        }
        const int index = list[n];
        TCanvasRec* page = pages.Page(index);
        TWinCanvas canvas(page->GetKeyTable(), page->GetAttachments(), dc, false);
        canvas.EnableOutput(); // output is not recorded: the playing device draws
        if (StartPage(dc) <= 0) {
            // The abort procedure answered FALSE: the job was cancelled, not failed.
            if ((cancelled = progress && progress->Cancelled()))
                break;
            ReportPageFailure(Handle(), "StartPage", index);
            failed = true;
            break;
        }
        const int mode = GetMapMode(dc);
        if (CanvasLog)
            *CanvasLog << "TOVXView::PrintDocument Page " << index << std::endl;
        page->Playback(&canvas);
        SetMapMode(dc, mode);
        if (EndPage(dc) <= 0) {
            if ((cancelled = progress && progress->Cancelled()))
                break;
            ReportPageFailure(Handle(), "EndPage", index);
            failed = true;
            break;
        }
    }
    if (CanvasLog)
        *CanvasLog << "TOVXView::PrintDocument DONE PRINTING" << std::endl;
    // A failed or cancelled job is aborted: the printer gets nothing, and the run does not count as printed.
    const bool printed = job.End(failed || cancelled);
    return printed && !failed && !cancelled;
}
