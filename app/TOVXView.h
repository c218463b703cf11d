// TOVXView: the one view of the program. It owns the document and the printer information, asks for
// layouts at the printer information's page size, and runs the two output roads that play the recorded
// pages: printing and writing a PDF file.
//
// Contract:
// - This is the half of the view that batch runs use; it works without a window (the owner window is
//   null and no dialog is shown). The preview window builds on it.
// - Layout requests (Dispose, Relayout) report a failed layout through TExecutionLog::Error.
// - PrintPDF lays the report out in native-PDF mode and writes every page through a TPDFPrinter, which
//   saves under a temporary name and renames on success. It answers false when no PDF was written: a
//   failed layout, no pages (nothing is written then), or a TPDFException (its text goes to the
//   messages). A cancelled run still saves the pages written so far.
// - PrintDocument prints through the printer information's print job (the printer named, else the print
//   dialog): every page of the ranges the job gives, each on a TWinCanvas of its own between StartPage
//   and EndPage. A failing page, a cancelled job and a document without pages abort the job (the
//   printer gets nothing) and answer false; true only when the job reached the printer.
#pragma once

#include <iosfwd>

#include "app/TOVXDocument.h"
#include "app/pdf/TPDFPrinterSetup.h"
#include "app/print/TKIVPrinterInfo.h"
#include "app/print/TKIVPrinterSetup.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

class TPDFException;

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

    TOVXDocument& Document() { return document_; }
    TKIVPrinterInfo& PrinterInfo() { return printerInfo_; }
    const TStr& PdfOutputName() const { return pdfOutputName_; }
    HWND Window() const { return window_; }

    // The Use HIMETRIC switch of the debug menu.
    bool useHimetric = false;

private:
    TOVXDocument document_;
    TKIVPrinterInfo printerInfo_;
    TStr pdfOutputName_;
    HWND window_ = nullptr;
};

// The abort procedure of print jobs: FALSE (abort) once the print progress dialog's Cancel was pressed.
BOOL PrintAbortProc(HDC dc, int error);

// The exception's message, or "(NULL)" when it has none.
void WriteExceptionText(std::ostream& out, const TPDFException& e);
