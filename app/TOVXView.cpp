#include "app/TOVXView.h"

#include <memory>
#include <ostream>

#include "app/RunCatching.h"
#include "app/TOVXCommandLine.h"
#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "core/BusyScope.h"
#include "core/FileNames.h"
#include "core/PerfCounter.h"
#include "core/TExecutionLog.h"
#include "core/TStrStream.h"
#include "core/TraceState.h"
#include "core/Win32ErrorText.h"
#include "platform/WinBase.h"

// The printer information's notification target: its layout requests are part of the road that caused
// them (a job's printer selection, a new PDF setup), so they go to the roads themselves, never refused.
class TOVXViewPrinterInfoCallback : public TKIVPrinterInfoCallback {
public:
    explicit TOVXViewPrinterInfoCallback(TOVXView& view) : view_(view) {}
    int Relayout() override { return view_.RelayoutNow(); }
    bool Dispose() override { return view_.DisposeNow(false); }

private:
    TOVXView& view_;
};

namespace {

// The view whose printer DEVMODE the canvas trace header dumps.
TOVXView* tracedView = nullptr;

// The dumper receives nothing but the stream, so the view has to come from tracedView; without one
// nothing is written.
void DumpViewDevmode(std::ostream& os) {
    if (tracedView)
        tracedView->PrinterInfo().Devmode().Dump(os);
}

} // namespace

TOVXView* TracedView() {
    return tracedView;
}

TOVXView::TOVXView() {
    tracedView = this;
    SetCanvasTracePrinterDumper(DumpViewDevmode);
}

TOVXView::~TOVXView() {
    DeleteMetafiles();
    ResetView(true);
    if (tracedView == this) {
        tracedView = nullptr;
        SetCanvasTracePrinterDumper(nullptr);
    }
}

bool TOVXView::Dispose(bool force) {
    return Command(false, [&] { return DisposeNow(force); });
}

int TOVXView::Relayout() {
    return Command(-1, [&] { return RelayoutNow(); });
}

void TOVXView::ReportRoadFailure(HWND began, const TStr& failure) const {
    if (!ExecutionLog)
        return;
    if (began && !Handle())
        ExecutionLog->Write(failure.c_str());
    else
        ExecutionLog->Error(Handle(), failure);
}

bool TOVXView::DisposeNow(bool force) {
    HWND began = Handle();
    TOVXDisposal result = TOVXDisposal::Failed;
    TStr failure;
    const bool ran = RunCatching(
        " while laying out the report",
        [&] {
            TStr text("");
            TStrStream messages(&text);
            result = document_.Dispose(
                &messages, printerInfo_.PageWidth(), printerInfo_.PageHeight(), printerInfo_, useHimetric,
                progressSource_ ? progressSource_->LayoutProgress(Handle()) : nullptr, force);
            if (result == TOVXDisposal::Failed)
                ReportRoadFailure(began, text);
        },
        failure);
    if (!ran)
        ReportRoadFailure(began, failure);
    if (result == TOVXDisposal::LaidOut)
        DeleteMetafiles();
    UpdateButtons();
    return ran && result != TOVXDisposal::Failed;
}

int TOVXView::RelayoutNow() {
    return DisposeNow(true) ? document_.Pages().Count() : -1;
}

void TOVXView::PrepareMainWindow() {
    LogLine("Entered 'TKIVPrinterInfo::PrepareMainWindow'");
    // The PDF road lays out for the PDF page, never for a printer, so a batch PDF run selects none: a
    // machine without printers must be able to write PDF files.
    if (!(CommandLine.IsBatch() && CommandLine.PdfOutput)) {
        if (CommandLine.PrinterName.IsNull()) {
            LogLine("Calling 'PrinterInfo.SelectPrinterDialog'/2");
            printerInfo_.SelectPrinterDialog(Handle(), true);
            // Why there is no default printer (no scheduler, none set), before anything else is called.
            const TStr noDefault = printerInfo_.PrinterName().Length() == 0 ? TStr(LastErrorText()) : TStr();
            LogLine("Done calling 'PrinterInfo.SelectPrinterDialog'/2");
            LogLine("Calling 'PrinterInfo.GetPrinterName'");
            const TStr name = printerInfo_.PrinterName();
            TStr line;
            line.Stream() << "Done calling 'PrinterInfo.GetPrinterName' (PrinterName=" << name.c_str() << ")";
            LogLine(line.c_str());
            if (name.Length() == 0) {
                // No name to open: one error that says why, not the failures of opening an empty name.
                TStr text("");
                text.Stream() << "Error: no default printer: " << noDefault.c_str();
                LogError(Handle(), text);
            } else {
                SelectDefaultPrinter(name);
            }
        } else {
            LogLine("Calling 'PrinterInfo.SelectPrinter'/1");
            printerInfo_.SelectPrinter(Handle(), CommandLine.PrinterName.c_str(),
                                       CommandLine.GetPrinterSetup(), nullptr);
            LogLine("Done calling 'PrinterInfo.SelectPrinter'/1");
        }
        // Without a printer to measure on, the window still shows the report: laid out for the PDF page
        // of the current PDF setup, as the PDF road writes it.
        if (!CommandLine.IsBatch() && (printerInfo_.PageWidth() == 0 || printerInfo_.PageHeight() == 0))
            MeasureOnThePdfPage();
    }
    LogLine("Calling 'PrinterInfo.SetNotificationTarget'");
    printerInfo_.SetNotificationTarget(new TOVXViewPrinterInfoCallback(*this));
    LogLine("Done calling 'PrinterInfo.SetNotificationTarget'");
    if (dialogs_) { // the debug menu is the window's
        LogLine("Creating 'DebugData'");
        dialogs_->RenewDebugData();
        LogLine("Done creating 'DebugData'");
    }
    // The report of the command line is opened in the window as one opened from the menu is: laid out,
    // shown from its first page fitted in, with its default PDF name.
    if (!CommandLine.ReportFile.IsNull() && !CommandLine.IsBatch()) {
        document_.AddFile(CommandLine.ReportFile.c_str());
        RefreshAfterOpening();
    }
    LogLine("Exiting 'TKIVPrinterInfo::PrepareMainWindow'");
}

void TOVXView::SelectDefaultPrinter(const TStr& name) {
    LogLine("Instancing 'KIVPrinterSetup'");
    LogLine("Calling 'CommandLine.GetPrinterSetup ()'");
    const TKIVPrinterSetup setup = CommandLine.GetPrinterSetup();
    LARGE_INTEGER stamps[6];
    QueryPerformanceCounter(&stamps[0]);
    LogLine("Calling 'PrinterInfo.SelectPrinter'/2");
    QueryPerformanceCounter(&stamps[1]);
    printerInfo_.SelectPrinter(Handle(), name.c_str(), setup, &stamps[2]);
    QueryPerformanceCounter(&stamps[5]);
    TStr done("Done calling 'PrinterInfo.SelectPrinter'/2");
    TStrStream out(&done);
    for (int k = 1; k <= 5; ++k) {
        const double ticksPerMs = PerfCounterTicksPerMsExact > 0 ? PerfCounterTicksPerMsExact : 1.0;
        out << " t" << k << "=" << double(stamps[k].QuadPart - stamps[k - 1].QuadPart) / ticksPerMs;
    }
    LogLine(done.c_str());
}

void TOVXView::MeasureOnThePdfPage() {
    LogLine("No printer is selected: the report is laid out for the PDF page");
    TStr failure;
    const bool ran = RunCatching(
        " while preparing the PDF page",
        [&] {
            printerInfo_.UseNativePDF(CommandLine.PdfSetup);
            int32_t width = 0, height = 0;
            CommandLine.PdfSetup.GetPageSize(width, height);
            printerInfo_.SetPaperSize(width, height, 0);
        },
        failure);
    if (!ran)
        LogError(Handle(), failure);
}

void TOVXView::DefaultPdfName() {
    pdfOutputName_ = document_.Title();
    ChangeFileExt(pdfOutputName_, ".pdf", false);
}

bool TOVXView::PrintPDF(bool fromDialog, const char* outputName, const TPDFPrinterSetup& setup,
                        std::ostream* messages, const char* report) {
    lastPdfRun_ = TOVXPdfRun::NotWritten; // also when refused
    return Command(false, [&] {
        lastPdfRun_ = PrintPDFNow(fromDialog, outputName, setup, messages, report);
        return lastPdfRun_ == TOVXPdfRun::Written;
    });
}

TOVXPdfRun TOVXView::PrintPDFNow(bool fromDialog, const char* outputName, const TPDFPrinterSetup& setup,
                                 std::ostream* messages, const char* report) {
    TOVXPdfRun run = TOVXPdfRun::NotWritten;
    TStr failure;
    const bool ran = RunCatching(
        " while writing the PDF file",
        [&] {
            if (report) {
                document_.Close();
                document_.AddFile(report);
            }
            if (outputName && *outputName)
                pdfOutputName_ = outputName;
            else
                DefaultPdfName();
            run = WritePdfNow(fromDialog, setup, messages);
        },
        failure);
    if (!ran && messages)
        *messages << failure.c_str() << "\n";
    return ran ? run : TOVXPdfRun::NotWritten;
}

TOVXPdfRun TOVXView::WritePdfNow(bool fromDialog, const TPDFPrinterSetup& setup, std::ostream* messages) {
    if (!fromDialog) {
        int32_t width = 0, height = 0;
        setup.GetPageSize(width, height);
        printerInfo_.UseNativePDF(setup);
        if (width == 0 || height == 0)
            return TOVXPdfRun::NotWritten;
        if (document_.Dispose(messages, width, height, printerInfo_, useHimetric, nullptr, true) ==
            TOVXDisposal::Failed)
            return TOVXPdfRun::NotWritten; // the layout's messages say why; no PDF is written
    }
    TPageList& pages = document_.Pages();
    if (pages.Count() == 0) {
        if (messages)
            *messages << "The document has no pages: PDF file '" << pdfOutputName_.c_str()
                      << "' not written\n";
        return TOVXPdfRun::NotWritten;
    }
    const TOVXDocument::TInUse use(document_);
    std::unique_ptr<TOVXPrintProgress> progress = PrintProgress();
    // A batch run ends with its output: a page played into the PDF is not needed again, and its records
    // go at once, so that the run does not hold every recorded page beside the PDF document to the end.
    const bool releasePlayed = CommandLine.IsBatch();
    TPDFPrinter printer;
    printer.Create(pdfOutputName_.c_str(), setup);
    bool cancelled = false;
    for (int32_t i = 0; i < pages.Count(); ++i) {
        if (progress) {
            // Nothing else pumps the window's messages while the pages are written: before each page the
            // progress dialog repaints and its Cancel is seen, as the print job's abort procedure does.
            progress->Poll();
            if ((cancelled = progress->Cancelled()))
                break;
            progress->SetProgress(i + 1, pages.Count());
        }
        TCanvasRec* page = pages.Page(i);
        TPDFOrvexCanvas canvas(page->GetKeyTable(), page->GetAttachments(), messages);
        canvas.EnableOutput(); // output is not recorded: the playing device draws
        printer.AddPage();
        canvas.SetPage(printer);
        if (CanvasLog)
            *CanvasLog << "TOVXView::PrintPDF Page " << i << std::endl;
        page->Playback(&canvas);
        if (releasePlayed)
            page->Reset(); // play-only: this drops the records
    }
    // A cancelled run writes nothing: a part of the document is no output to present as done.
    printer.Finish(messages, cancelled);
    if (CanvasLog)
        *CanvasLog << "TOVXView::PrintPDF DONE PRINTING" << std::endl;
    if (cancelled) {
        if (messages)
            *messages << "Cancelled: PDF file '" << pdfOutputName_.c_str() << "' not written\n";
        return TOVXPdfRun::Cancelled;
    }
    return TOVXPdfRun::Written;
}

bool TOVXView::ApplyPdfSetup(const TPDFPrinterSetup& setup) {
    return Command(false, [&] { return ApplyPdfSetupNow(setup); });
}

bool TOVXView::ApplyPdfSetupNow(const TPDFPrinterSetup& setup) {
    bool laidOut = false;
    TStr failure;
    const bool ran = RunCatching(
        " while applying the PDF setup",
        [&] {
            CommandLine.PdfSetup = setup;
            printerInfo_.UseNativePDF(CommandLine.PdfSetup);
            if (CommandLine.PdfSetup.PageWidth == 0)
                CommandLine.PdfSetup.PageWidth = -1;
            if (CommandLine.PdfSetup.PageHeight == 0)
                CommandLine.PdfSetup.PageHeight = -1;
            int32_t width = 0, height = 0;
            CommandLine.PdfSetup.GetPageSize(width, height);
            printerInfo_.SetPaperSize(width, height, 0);
            // A failure of this last layout goes to the error log only.
            std::ostream* log = ExecutionLog ? ExecutionLog->GetStream() : nullptr;
            laidOut = document_.Dispose(log, width, height, printerInfo_, useHimetric, nullptr, true) !=
                      TOVXDisposal::Failed;
        },
        failure);
    if (!ran)
        LogError(nullptr, failure);
    return ran && laidOut;
}

std::unique_ptr<TOVXPrintProgress> TOVXView::PrintProgress() {
    if (!progressSource_ || (ExecutionLog && ExecutionLog->IsSilent()))
        return nullptr;
    return progressSource_->PrintProgress(Handle());
}
