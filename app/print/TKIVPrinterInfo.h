// TKIVPrinterInfo: the view's output device: the page size a report is laid out for, native-PDF mode, the
// measuring canvas of a layout, and the notification target that lays the document out again.
//
// Contract:
// - One instance, owned by the view. It owns the measuring TPDFPrinter of native-PDF mode (one page, no
//   file) and the installed notification target (a new one deletes the previous one).
// - Page sizes are stored in whole millimetres (hundredths of a millimetre rounded down to 100).
//   SetPaperSize tells the target to lay out (Dispose) and, after a change or for a page count of 0, to
//   lay out again from the first page (Relayout), and answers the page count.
// - UseNativePDF switches to native-PDF mode, making the measuring printer once; a TPDFException on the
//   way leaves no half-made printer and is thrown on. ResetNativePDFPrinter leaves the mode and drops the
//   measuring printer unsaved.
// - CreateCanvas gives the measuring canvas of a layout, owned by the caller: in native-PDF mode a PDF
//   canvas bound to the measuring page, so that text is measured with the PDF fonts. The printer road
//   (a GDI canvas on the selected printer's device context) throws TExBase "no printer is selected" while
//   no printer device exists.
#pragma once

#include <cstdint>
#include <memory>

#include "app/pdf/TPDFPrinterSetup.h"
#include "app/print/TKIVPrinterSetup.h"
#include "core/TStr.h"
#include "platform/WinBase.h"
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

class TKIVPrinterInfo {
public:
    TKIVPrinterInfo();
    ~TKIVPrinterInfo();
    TKIVPrinterInfo(const TKIVPrinterInfo&) = delete;
    TKIVPrinterInfo& operator=(const TKIVPrinterInfo&) = delete;

    int SetPaperSize(int32_t width, int32_t height, int pageCount);
    int32_t PageWidth() const { return pageWidth_; }
    int32_t PageHeight() const { return pageHeight_; }

    void UseNativePDF(const TPDFPrinterSetup& setup);
    void ResetNativePDFPrinter();
    bool IsNativePDF() const { return nativePdf_; }
    TPDFPrinter* MeasuringPrinter() const { return measuring_.get(); }

    TCanvasActive* CreateCanvas(TKeyTable* keys, TAttachmentList* attachments, bool himetric);

    void SetNotificationTarget(TKIVPrinterInfoCallback* target);

    // Printer selection. Until the printing system is reachable these know no printer: the name stays
    // empty and nothing is selected, and the page size stays as it is. stamps, when given, receives the
    // three performance-counter stamps of the selection (entry, log stream fetched, before the DEVMODE).
    void SelectPrinter(HWND owner, const char* name, const TKIVPrinterSetup& setup, LARGE_INTEGER* stamps);
    void SelectPrinterDialog(HWND owner, bool returnDefault);
    const TStr& PrinterName() const { return printerName_; }

private:
    std::unique_ptr<TPDFPrinter> measuring_;
    bool nativePdf_ = false;
    int32_t pageWidth_ = 0;
    int32_t pageHeight_ = 0;
    std::unique_ptr<TKIVPrinterInfoCallback> target_;
    TStr printerName_;
};
