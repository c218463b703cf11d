// TOVXView: the one view of the program. It owns the document and the printer information, asks for
// layouts at the printer information's page size, and runs the two output roads that play the recorded
// pages: printing and writing a PDF file.
//
// Contract:
// - This is the half of the view that batch runs use; it works without a window (the owner window is
//   null and no dialog is shown). The preview window builds on it.
// - The commands below (Dispose, Relayout, PrintDocument, PrintPDF, ApplyPdfSetup) are refused while
//   another run polls window messages (a layout, a print job or a PDF run: core/BusyScope.h): they change
//   nothing and answer false (-1 for Relayout). Otherwise each runs as one busy run, so that what its own
//   polls dispatch is refused or waits for its end (RunWhenIdle). The layouts that a road causes itself
//   (the printer information's notifications while a job starts) are part of that road, never refused.
// - Every road runs inside the error boundary (app/RunCatching.h): a failure of the program ends the
//   road with its text (TExecutionLog::Error for the layout requests, the print road and ApplyPdfSetup;
//   the messages for the PDF road) and answers false; it never ends the program.
// - Layout requests (Dispose, Relayout) report a failed layout through TExecutionLog::Error.
// - PrintPDF lays the report out in native-PDF mode and writes every page through a TPDFPrinter, which
//   saves under a temporary name and renames on success. It answers false when no PDF was written: a
//   failed layout, no pages (nothing is written then), or a failure while writing (its text goes to the
//   messages). A cancelled run still saves the pages written so far and answers true.
// - PrintDocument prints through the printer information's print job (the printer named, else the print
//   dialog): every page of the ranges the job gives, each on a TWinCanvas of its own between StartPage
//   and EndPage. A failing page, a cancelled job and a document without pages abort the job (the
//   printer gets nothing) and answer false; true only when the job reached the printer.
// - The progress of its runs comes from the installed TOVXProgressSource (app/TOVXProgress.h); without
//   one nothing shows progress and nothing cancels. Silent runs show no print progress.
#pragma once

#include <iosfwd>
#include <memory>

#include "app/TOVXDocument.h"
#include "app/TOVXProgress.h"
#include "app/pdf/TPDFPrinterSetup.h"
#include "app/print/TKIVPrinterInfo.h"
#include "app/print/TKIVPrinterSetup.h"
#include "core/BusyScope.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

class TOVXView {
public:
    TOVXView();
    ~TOVXView();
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

    // Replaces the source of the runs' progress (null: none).
    void SetProgressSource(std::unique_ptr<TOVXProgressSource> source) {
        progressSource_ = std::move(source);
    }

    TOVXDocument& Document() { return document_; }
    TKIVPrinterInfo& PrinterInfo() { return printerInfo_; }
    const TStr& PdfOutputName() const { return pdfOutputName_; }
    HWND Window() const { return window_; }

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

    // The roads themselves, run by the commands above and by the notifications of a road's own layouts.
    bool DisposeNow(bool force);
    int RelayoutNow();
    bool PrintDocumentNow(const char* report, const char* printerName, const TKIVPrinterSetup& setup);
    bool PrintPagesNow(const char* printerName, const TKIVPrinterSetup& setup);
    bool PrintPDFNow(bool fromDialog, const char* outputName, const TPDFPrinterSetup& setup,
                     std::ostream* messages, const char* report);
    bool WritePdfNow(bool fromDialog, const TPDFPrinterSetup& setup, std::ostream* messages);
    bool ApplyPdfSetupNow(const TPDFPrinterSetup& setup);
    std::unique_ptr<TOVXPrintProgress> PrintProgress();

    TOVXDocument document_;
    TKIVPrinterInfo printerInfo_;
    TStr pdfOutputName_;
    HWND window_ = nullptr;
    std::unique_ptr<TOVXProgressSource> progressSource_;
};

// The abort procedure of print jobs: handles the current print progress's messages, then FALSE (abort)
// once its Cancel was pressed.
BOOL PrintAbortProc(HDC dc, int error);

// The view whose printer settings the canvas trace header dumps (the last one made that still exists),
// or null.
TOVXView* TracedView();
