// TKIVPrinterInfo: the view's output device: the selected printer with its DEVMODE, the page size a
// report is laid out for, native-PDF mode, the measuring canvas of a layout, print jobs, and the
// notification target that lays the document out again.
//
// Contract:
// - One instance, owned by the view. It owns the measuring TPDFPrinter of native-PDF mode (one page, no
//   file), the DEVMODE of the printer named last and the installed notification target (a new one
//   deletes the previous one).
// - Page sizes are stored in whole millimetres (hundredths of a millimetre rounded down to 100).
//   SetPaperSize also compares the public DEVMODE fields with the copy of the last ones seen; it tells
//   the target to lay out (Dispose) and, after a change or for a page count of 0, to lay out again from
//   the first page (Relayout), and answers the page count (-1 when the layout failed).
// - UseNativePDF switches to native-PDF mode, making the measuring printer once; a TPDFException on the
//   way leaves no half-made printer and is thrown on. ResetNativePDFPrinter leaves the mode and drops the
//   measuring printer unsaved; every printer selection calls it.
// - GetPrinterDC and CreateCanvas give objects the caller owns: in native-PDF mode the display in
//   MM_HIMETRIC and a PDF canvas bound to the measuring page; otherwise the selected printer's context
//   and a TWinCanvas owning such a context (TExBase "no printer is selected" when none can be made).
//   With no printer selected GetPrinterDC answers null and leaves the last error as the failed selection
//   set it (ERROR_INVALID_PRINTER_NAME when there was none), so the report says why.
// - The page-setup and print dialogs are the common dialogs of platform/CommDlgPrint.h: the DEVMODE they
//   hand back becomes the held one, with the printer their DEVNAMES names. The page-setup dialog lays
//   out for the paper chosen (SetPaperSize); the print dialog gives the pages chosen as 0-based ranges
//   with an exclusive end (all pages, the current page, or the ranges typed) and, after Apply, a page
//   count of -1 (nothing is printed). Without a display they report that no dialog can be shown and
//   select nothing; a Cancel reports nothing. Every failure is reported through TExecutionLog::Error and
//   answered with false, -1 or null; the diagnostic lines go to the error log when it is open.
// - A print job: StartPrintJob gives the context of a started document; the caller plays the pages and
//   ends it with EndPrintJob, which deletes the context and answers whether the job reached the printer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/pdf/TPDFPrinterSetup.h"
#include "app/print/TKIVDevmode.h"
#include "app/print/TKIVPrinterSetup.h"
#include "core/TStr.h"
#include "platform/WinBase.h"
#include "platform/WinSpool.h"
#include "platform/WinTypes.h"

class TCanvasActive;
class TKeyTable;
class TAttachmentList;
class TPDFPrinter;

class TKIVPrinterInfoCallback {
public:
    virtual ~TKIVPrinterInfoCallback() = default;
    // Lays the report out again from the first page, forced; the new page count or -1.
    virtual int Relayout() = 0;
    // Lays the report out when its size or unit mode changed; false when that failed.
    virtual bool Dispose() = 0;
};

// Pages to print: 0-based, end exclusive.
struct TKIVPageRange {
    int first;
    int end;
};
using TKIVPageRanges = std::vector<TKIVPageRange>;

class TKIVPrinterInfo {
public:
    // The size of the public DEVMODEA fields that decide whether a relayout is needed.
    static constexpr size_t DevmodeCopySize = 156;
    // The page ranges the print dialog can hand back.
    static constexpr int MaxDialogRanges = 10;

    TKIVPrinterInfo();
    ~TKIVPrinterInfo();
    TKIVPrinterInfo(const TKIVPrinterInfo&) = delete;
    TKIVPrinterInfo& operator=(const TKIVPrinterInfo&) = delete;

    int SetPaperSize(int32_t width, int32_t height, int pageCount);
    int CalcPagesFromPrinter(HDC printerDC, int pageCount);
    int32_t PageWidth() const { return pageWidth_; }
    int32_t PageHeight() const { return pageHeight_; }

    void UseNativePDF(const TPDFPrinterSetup& setup);
    void ResetNativePDFPrinter();
    bool IsNativePDF() const { return nativePdf_; }
    TPDFPrinter* MeasuringPrinter() const { return measuring_.get(); }

    HDC GetPrinterDC();
    TCanvasActive* CreateCanvas(TKeyTable* keys, TAttachmentList* attachments, bool himetric);

    void SetNotificationTarget(TKIVPrinterInfoCallback* target);

    // stamps, when given, receives the three performance-counter stamps of the selection (entry, log
    // stream fetched, before the DEVMODE).
    void SelectPrinter(HWND owner, const char* name, const TKIVPrinterSetup& setup, LARGE_INTEGER* stamps);
    void SelectPrinterDialog(HWND owner, bool returnDefault);
    HDC PrintDialog(HWND owner, int& pageCount, int currentPage, TKIVPageRanges& ranges);
    HDC PrinterDCByName(HWND owner, int& pageCount, TKIVPageRanges& ranges, const char* name,
                        const TKIVPrinterSetup& setup);
    HDC StartPrintJob(HWND owner, int& pageCount, int currentPage, TKIVPageRanges& ranges,
                      ABORTPROC abortProc, const char* printerName, const char* title,
                      const TKIVPrinterSetup& setup);
    bool EndPrintJob(HDC dc, bool cancelled);

    const TStr& PrinterName() const { return devmode_.PrinterName(); }
    TKIVDevmode& Devmode() { return devmode_; }

private:
    // What a printer dialog handed back: its DEVMODE block becomes the held one, its DEVNAMES names the
    // printer (and is freed).
    void TakeDialogDevmode(HGLOBAL devmode, HGLOBAL devNames);

    std::unique_ptr<TPDFPrinter> measuring_;
    bool nativePdf_ = false;
    int32_t pageWidth_ = 0;
    int32_t pageHeight_ = 0;
    TKIVDevmode devmode_;
    unsigned char devmodeCopy_[DevmodeCopySize] = {};
    std::unique_ptr<TKIVPrinterInfoCallback> target_;
};
