// The printing road: the recorded pages played onto a print job of the printer information.
#include "app/TOVXView.h"

#include <ostream>
#include <vector>

#include "app/DumpDeviceCaps.h"
#include "canvas/TCanvasRec.h"
#include "canvas/gdi/TWinCanvas.h"
#include "core/TExBase.h"
#include "core/TExecutionLog.h"
#include "core/TraceState.h"
#include "core/Win32ErrorText.h"
#include "engine/TPageList.h"
#include "platform/WinSpool.h"

namespace {

// The print progress dialog of an interactive job; batch runs show none, so nothing cancels them but
// a failing page.
struct TPrintProgress {
    bool cancelled = false;
};
TPrintProgress* currentProgress = nullptr;

void ReportPageFailure(HWND owner, const char* call, int page) {
    if (!ExecutionLog)
        return;
    TStr text("");
    text.Stream() << "Error printing page " << page + 1 << ": '" << call << "' failed: " << LastErrorText();
    ExecutionLog->Error(owner, text);
}

} // namespace

BOOL PrintAbortProc(HDC, int) {
    // The window's messages are dispatched by the preview's loop; without it there is nothing to pump.
    return currentProgress && currentProgress->cancelled ? FALSE : TRUE;
}

bool TOVXView::PrintDocument(const char* report, const char* printerName, const TKIVPrinterSetup& setup) {
    if (report) {
        document_.Close();
        document_.AddFile(report);
    }
    TKIVPageRanges ranges;
    int pageCount = document_.Pages().Count();
    const TStr title = document_.Title();
    HDC dc = printerInfo_.StartPrintJob(window_, pageCount, 0, ranges, PrintAbortProc, printerName,
                                        title.c_str(), setup);
    if (!dc)
        return false;

    TPrintProgress progress;
    currentProgress = &progress;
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
        ExecutionLog->Error(window_, "Error printing: the document has no pages to print");
    for (size_t n = 0; n < list.size() && !failed && !progress.cancelled; ++n) {
        const int index = list[n];
        TCanvasRec* page = pages.Page(index);
        try {
            TWinCanvas canvas(page->GetKeyTable(), page->GetAttachments(), dc, false);
            canvas.EnableOutput(); // output is not recorded: the playing device draws
            if (StartPage(dc) <= 0) {
                ReportPageFailure(window_, "StartPage", index);
                failed = true;
                break;
            }
            const int mode = GetMapMode(dc);
            if (CanvasLog)
                *CanvasLog << "TOVXView::PrintDocument Page " << index << std::endl;
            page->Playback(&canvas);
            SetMapMode(dc, mode);
            if (EndPage(dc) <= 0) {
                ReportPageFailure(window_, "EndPage", index);
                failed = true;
                break;
            }
        } catch (const TExBase& e) {
            if (ExecutionLog)
                ExecutionLog->Error(window_, e.Text());
            failed = true;
        }
    }
    if (CanvasLog)
        *CanvasLog << "TOVXView::PrintDocument DONE PRINTING" << std::endl;
    currentProgress = nullptr;
    // A failed or cancelled job is aborted: the printer gets nothing, and the run does not count as printed.
    const bool printed = printerInfo_.EndPrintJob(dc, failed || progress.cancelled);
    return printed && !failed && !progress.cancelled;
}
