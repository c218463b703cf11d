// TOVXView: the one view of the program. It owns the document and the printer information, asks for
// layouts at the printer information's page size, runs the two output roads that play the recorded
// pages (printing and writing a PDF file), and is the preview window that shows them.
//
// Contract:
// - Batch runs use it without a window (the owner window is null and no dialog is shown): the roads and
//   the layout requests below. The preview window is the TKIVWindow it is once Create made its window
//   (the window half: app/TOVXViewWindow.cpp, app/TOVXViewPages.cpp, contract below).
// - The commands below (Dispose, Relayout, PrintDocument, PrintPDF, ApplyPdfSetup) are refused while
//   another run polls window messages (a layout, a print job or a PDF run: core/BusyScope.h): they change
//   nothing and answer false (-1 for Relayout). Otherwise each runs as one busy run, so that what its own
//   polls dispatch is refused or waits for its end (RunWhenIdle). The layouts that a road causes itself
//   (the printer information's notifications while a job starts) are part of that road, never refused.
// - Every road runs inside the error boundary (app/RunCatching.h): a failure of the program ends the
//   road with its text (TExecutionLog::Error for the layout requests, the print road and ApplyPdfSetup;
//   the messages for the PDF road) and answers false; it never ends the program.
// - Layout requests (Dispose, Relayout) report a failed layout through TExecutionLog::Error; once the
//   window is gone (closed during the layout, whose polls then met the quit message and aborted it) the
//   text goes to the error log only.
// - PrepareMainWindow, once, after the window is made (or without one in a batch run): selects the printer
//   (none for a batch PDF run), installs the printer information's notifications, renews the debug data
//   of the window's dialogs, and in an interactive run opens the report the command line names, lays it
//   out and shows its first page fitted into the window. No default printer (no scheduler, none set) is
//   one error with the reason; an interactive run left without a printer lays out for the PDF page of
//   the current PDF setup (native-PDF mode, until a printer is selected), so the window still shows
//   the pages the PDF road writes.
// - PrintPDF lays the report out in native-PDF mode and writes every page through a TPDFPrinter, which
//   saves under a temporary name and renames on success. It answers false when no PDF was written: a
//   failed layout, no pages (nothing is written then), a failure while writing (its text goes to the
//   messages), or a Cancel: a cancelled run writes no file (the pages written so far are dropped) and
//   says so in the messages. Before each page it handles the window's pending messages (the progress's
//   Poll), so the progress dialog repaints and its Cancel is seen. In a batch run
//   (CommandLine.IsBatch) each page's records are dropped once it is played: the pages stay, empty.
// - PrintDocument prints through the printer information's print job (the printer named, else the print
//   dialog, whose current page is the page shown): every page of the ranges the job gives, each on a
//   TWinCanvas of its own between StartPage and EndPage. A failing page, a cancelled job and a document
//   without pages abort the job (the printer gets nothing) and answer false; true only when the job reached
//   the printer. Without a printer name and with no print scheduler to reach, the error says so and no dialog
//   is shown.
// - The progress of its runs comes from the installed TOVXProgressSource (app/TOVXProgress.h); without
//   one nothing shows progress and nothing cancels. Silent runs show no print progress.
// - The preview window: a toolbar of bitmapped buttons (commands 801 to 813, app/ui/OrvexToolbar.def)
//   and the page-number box over a grey background with one or two pages. Each shown page is played once
//   into an enhanced metafile, kept per page until the pages change (a layout, a closed or opened
//   document) and painted at any zoom and position; a page whose metafile could not be made is reported
//   once and stays blank until then. Zoom (0.2 to 4.0), fitting, scroll bars, dragging, the wheel, the
//   page keys and click-zoom follow app/TOVXViewRules.h. The page shown is the recorded page the printer
//   and the PDF get, played by the GDI canvas the printer uses.
// - Commands that free or replace the document or its pages (open, printer setup, print, the PDF road)
//   are refused while a layout, print job or PDF run polls messages, and closing the window waits for
//   its end (CommandWhenBusy, app/ui/OrvexResources.h); showing pages, zooming and scrolling go on.
// - The menus and dialogs around the window come from the installed TOVXViewDialogs; without them the
//   open and debug menus do nothing.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>

#include "app/TOVXDocument.h"
#include "app/TOVXProgress.h"
#include "app/TOVXViewDialogs.h"
#include "app/TOVXViewRules.h"
#include "app/pdf/TPDFPrinterSetup.h"
#include "app/print/TKIVPrinterInfo.h"
#include "app/print/TKIVPrinterSetup.h"
#include "app/ui/TKIVToolbarLogic.h"
#include "app/ui/TKIVWindow.h"
#include "core/BusyScope.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

class TOVXInfoBox;

// What a PDF run came to.
enum class TOVXPdfRun {
    Written,    // the file is saved
    Cancelled,  // Cancel was pressed: no file written
    NotWritten, // no pages, a failed layout, a failure while writing (the messages say which)
};

class TOVXView : public TKIVWindow {
public:
    // SetZoom's anchor for "centred".
    static constexpr int Centred = INT32_MAX;

    TOVXView();
    ~TOVXView() override;
    TOVXView(const TOVXView&) = delete;
    TOVXView& operator=(const TOVXView&) = delete;

    bool Dispose(bool force);
    int Relayout();
    void PrepareMainWindow();
    bool PrintDocument(const char* report, const char* printerName, const TKIVPrinterSetup& setup);
    bool PrintPDF(bool fromDialog, const char* outputName, const TPDFPrinterSetup& setup,
                  std::ostream* messages, const char* report);
    bool ApplyPdfSetup(const TPDFPrinterSetup& setup);
    void DefaultPdfName();
    // What the last PDF run came to (PrintPDF answers whether it is Written); NotWritten before any.
    TOVXPdfRun LastPdfRun() const { return lastPdfRun_; }

    // Replaces the source of the runs' progress (null: none).
    void SetProgressSource(std::unique_ptr<TOVXProgressSource> source) {
        progressSource_ = std::move(source);
    }

    TOVXDocument& Document() { return document_; }
    TKIVPrinterInfo& PrinterInfo() { return printerInfo_; }
    const TStr& PdfOutputName() const { return pdfOutputName_; }
    void SetPdfOutputName(const char* name) { pdfOutputName_ = name ? name : ""; }
    HWND Window() const { return Handle(); }

    // The preview window.
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnAttach() override;
    void OnPaint(HDC dc, int width, int height) override;
    void PaintBackground(HDC dc, int x, int y, int width, int height) override;
    void OnMouse(int x, int y, int flags) override;
    void OnCommand(int id, int notification, LPARAM lParam) override;
    void OnResize(int width, int height) override;

    void GotoPage(int page);
    void GotoFirstPage() { GotoPage(0); }
    void SetZoom(double zoom, int anchorX = Centred, int anchorY = Centred);
    void FitPages(int shown);
    void ResetView(bool resetZoom);
    void UpdateScrollBars();
    void UpdateButtons();
    void PlaceInfoBox();
    HENHMETAFILE RemakeMetafile(int page);
    void DeleteMetafiles();
    // Opens a report in place of the document and shows its first page fitted into the window, as the
    // open command does with the name its dialog or menu gave; nothing while the document is in use.
    void OpenReport(const char* name);
    void SetDialogs(std::unique_ptr<TOVXViewDialogs> dialogs) { dialogs_ = std::move(dialogs); }

    int CurrentPage() const { return currentPage_; }
    int ShownPages() const { return shownPages_; }
    double Zoom() const { return zoom_; }
    bool FitMode() const { return fitMode_; }
    const RECT& Highlight() const { return highlight_; }
    TOVXInfoBox* InfoBox() const { return infoBox_; }
    const TKIVToolbarLogic& Toolbar() const { return toolbar_; }
    // The cached metafiles, by page (a null one could not be made).
    const std::map<int, HENHMETAFILE>& Metafiles() const { return metafiles_; }

    // The Use HIMETRIC switch of the debug menu.
    bool useHimetric = false;

private:
    friend class TOVXViewPrinterInfoCallback;

    // A command: refused (the answer given) while a run polls messages, else the road as one busy run.
    template <class R, class Road> static R Command(R refused, Road&& road) {
        if (IsBusy())
            return refused;
        TBusyScope busy;
        return road();
    }

    // The preparation's printer: the default one by name, with the start-up's timing line; or, when
    // there is none, the PDF page of the current PDF setup to lay out for.
    void SelectDefaultPrinter(const TStr& name);
    void MeasureOnThePdfPage();

    // The roads themselves, run by the commands above and by the notifications of a road's own layouts.
    bool DisposeNow(bool force);
    int RelayoutNow();
    bool PrintDocumentNow(const char* report, const char* printerName, const TKIVPrinterSetup& setup);
    bool PrintPagesNow(const char* printerName, const TKIVPrinterSetup& setup);
    TOVXPdfRun PrintPDFNow(bool fromDialog, const char* outputName, const TPDFPrinterSetup& setup,
                           std::ostream* messages, const char* report);
    TOVXPdfRun WritePdfNow(bool fromDialog, const TPDFPrinterSetup& setup, std::ostream* messages);
    bool ApplyPdfSetupNow(const TPDFPrinterSetup& setup);
    std::unique_ptr<TOVXPrintProgress> PrintProgress();
    // A road's failure through TExecutionLog::Error; once the window the road began with is gone (closed
    // while it polled: the program is ending) to the error log only, so that no box holds the program.
    void ReportRoadFailure(HWND began, const TStr& failure) const;

    // The window half.
    void RunCommand(int id);
    void RefreshAfterOpening();
    void OpenMenuCommand();
    void OnScroll(int bar, int request, int thumb);
    void OnWheel(int delta);
    POINT BelowButton(int32_t id) const;
    OVXView::TOVXScreen Screen() const;
    SIZE ClientSize() const;
    void WritePaintTrace(HDC dc, const RECT& logical, const RECT& device) const;

    TOVXDocument document_;
    TKIVPrinterInfo printerInfo_;
    TStr pdfOutputName_;
    TOVXPdfRun lastPdfRun_ = TOVXPdfRun::NotWritten;
    std::unique_ptr<TOVXProgressSource> progressSource_;

    TKIVToolbarLogic toolbar_;
    std::map<int, HENHMETAFILE> metafiles_;
    uint64_t metafilesOf_ = 0; // the pages' generation the cached metafiles were made from
    bool dragging_ = false;
    int32_t dragStartX_ = 0, dragStartY_ = 0;
    int32_t dragOffsetX_ = 0, dragOffsetY_ = 0;
    int currentPage_ = -1;
    int shownPages_ = 1;
    double zoom_ = 1.0;
    int32_t originX_ = 0, originY_ = 0;
    bool fitMode_ = false;
    OVXView::TOVXScrollLimits limits_;
    RECT highlight_{0, 0, 0, 0};
    uint64_t dragStartTime_ = 0;
    TOVXInfoBox* infoBox_ = nullptr; // one of the window's objects
    std::unique_ptr<TOVXViewDialogs> dialogs_;
};

// The abort procedure of print jobs: handles the current print progress's messages, then FALSE (abort)
// once its Cancel was pressed.
BOOL PrintAbortProc(HDC dc, int error);

// The view whose printer settings the canvas trace header dumps (the last one made that still exists),
// or null.
TOVXView* TracedView();
