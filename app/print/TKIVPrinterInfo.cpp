/*
 * Selects a printer by name or by dialog, lays the report out for its page and runs print jobs. A
 * selection fills devmode_, a context is opened from it by GetPrinterDC or by the print dialog
 * itself, and CalcPagesFromPrinter passes that context's size to SetPaperSize, the one place that
 * stores the page size and calls the notification target. StartPrintJob builds on PrinterDCByName
 * or PrintDialog and reads a page count of -1 as nothing to print.
 */
#include "app/print/TKIVPrinterInfo.h"

#include <cstring>
#include <string>

#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "app/print/PrintLog.h"
#include "canvas/gdi/TWinCanvas.h"
#include "core/TExBase.h"
#include "core/Win32ErrorText.h"
#include "platform/CommDlgPrint.h"
#include "platform/WinError.h"
#include "platform/WinGdi.h"

namespace {

TStr Line() {
    return TStr("");
}

// Reads the thread's last error, so call it directly after the failure, before another system call
// can replace that error.
void ReportOpenFailure(HWND owner, const char* name) {
    // The misspelling is the program's own message text.
    TStr text = Line();
    text.Stream() << "Error opeining printer '" << (name ? name : "") << "': " << LastErrorText();
    PrintError(owner, text);
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares
// TPDFPrinter, and unique_ptr needs the complete type to delete it.
TKIVPrinterInfo::TKIVPrinterInfo() = default;

TKIVPrinterInfo::~TKIVPrinterInfo() {
    // The target goes first, so the measuring printer and the DEVMODE still exist while its
    // destructor runs.
    target_.reset();
    measuring_.reset(); // its document is freed unsaved
}

// Sizes are compared after rounding, so a difference within the same millimetre causes no new
// layout: 21590 by 27940 is stored as 21500 by 27900, and a later 21510 by 27900 counts as
// unchanged.
int TKIVPrinterInfo::SetPaperSize(int32_t width, int32_t height, int pageCount) {
    bool changed = false;
    width = width / 100 * 100;
    height = height / 100 * 100;
    if (width != pageWidth_ || height != pageHeight_) {
        pageWidth_ = width;
        pageHeight_ = height;
        changed = true;
    }
    if (const DEVMODEA* devmode = devmode_.Devmode()) {
        // The held block is never smaller than the public fields (TKIVDevmode allocates at least those).
        if (std::memcmp(devmodeCopy_, devmode, DevmodeCopySize) != 0) {
            // The copy starts as zeros, so the first DEVMODE with a non-zero byte among these
            // fields counts as a change.
            std::memcpy(devmodeCopy_, devmode, DevmodeCopySize);
            changed = true;
        }
    }
    // Without a target the new size and DEVMODE copy are still kept, and the caller's count comes
    // back as it was.
    if (!target_)
        return pageCount;
    // Dispose runs on every call, changed or not; the change only decides whether Relayout
    // follows.
    if (!target_->Dispose())
        return -1;
    if (changed || pageCount == 0)
        return target_->Relayout();
    return pageCount;
}

// GetDeviceCaps answers in whole millimetres, so a width of 210 becomes 21000 hundredths.
int TKIVPrinterInfo::CalcPagesFromPrinter(HDC printerDC, int pageCount) {
    return SetPaperSize(GetDeviceCaps(printerDC, HORZSIZE) * 100, GetDeviceCaps(printerDC, VERTSIZE) * 100,
                        pageCount);
}

void TKIVPrinterInfo::UseNativePDF(const TPDFPrinterSetup& setup) {
    nativePdf_ = true;
    if (measuring_)
        return;
    // Built in a local and moved into measuring_ only once the page exists, so an exception from
    // Create or AddPage destroys the printer and leaves measuring_ empty.
    auto printer = std::make_unique<TPDFPrinter>();
    printer->Create("", setup);
    printer->AddPage();
    measuring_ = std::move(printer);
}

void TKIVPrinterInfo::ResetNativePDFPrinter() {
    nativePdf_ = false;
    if (!measuring_)
        return;
    // Moved out first, so measuring_ is already empty should Finish throw, and the local deletes
    // the printer either way.
    std::unique_ptr<TPDFPrinter> printer = std::move(measuring_);
    printer->Finish(nullptr, true);
}

HDC TKIVPrinterInfo::GetPrinterDC() {
    if (nativePdf_) {
        HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        if (dc)
            SetMapMode(dc, MM_HIMETRIC);
        return dc;
    }
    // No printer selected: the last error is still why selecting one failed (a scheduler that does not
    // answer, say), which an empty name given to CreateDCA would only turn into "name invalid".
    if (devmode_.PrinterName().Length() == 0) {
        if (GetLastError() == ERROR_SUCCESS)
            SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    // Devmode() locks the block again if a dialog call left it unlocked, so the context opens with
    // the settings now held.
    return CreateDCA("WINSPOOL", devmode_.PrinterName().c_str(), nullptr, devmode_.Devmode());
}

TCanvasActive* TKIVPrinterInfo::CreateCanvas(TKeyTable* keys, TAttachmentList* attachments, bool himetric) {
    // Both tests are needed because the canvas dereferences measuring_. With the mode on but no
    // measuring printer, control falls through and GetPrinterDC supplies the display.
    if (nativePdf_ && measuring_) {
        std::ostream* messages = ExecutionLog ? ExecutionLog->GetStream() : nullptr;
        auto canvas = std::make_unique<TPDFOrvexCanvas>(keys, attachments, messages);
        canvas->SetPage(*measuring_);
        return canvas.release();
    }
    HDC dc = GetPrinterDC();
    if (!dc)
        throw TExBase("no printer is selected");
    SetMapMode(dc, himetric ? MM_HIMETRIC : MM_TEXT);
    // The canvas owns the context from here on, also when its constructor throws.
    return new TWinCanvas(keys, attachments, dc, true);
}

// Takes ownership, and null just removes the installed target. The pointer must come from new and
// must not be the one already installed, because reset deletes that one.
void TKIVPrinterInfo::SetNotificationTarget(TKIVPrinterInfoCallback* target) {
    target_.reset(target);
}

// A name that cannot be read falls back to the default printer, without the overrides in setup; a
// driver that refuses the overrides is only reported, and selection goes on. A given stamps array
// needs room for three entries.
void TKIVPrinterInfo::SelectPrinter(HWND owner, const char* name, const TKIVPrinterSetup& setup,
                                    LARGE_INTEGER* stamps) {
    LARGE_INTEGER ignored[3];
    LARGE_INTEGER* t = stamps ? stamps : ignored;
    QueryPerformanceCounter(&t[0]);
    if (ExecutionLog)
        ExecutionLog->GetStream();
    QueryPerformanceCounter(&t[1]);
    PrintLog("Entered 'TKIVPrinterInfo::SelectPrinter'");
    PrintLog("Executing 'Devmode.GetPrinterInfo'");
    QueryPerformanceCounter(&t[2]);
    if (devmode_.GetPrinterInfo(owner, name)) {
        PrintLog("Executing 'PrinterSetup.TransferToDevmode'");
        setup.TransferToDevmode(devmode_.Devmode());
        PrintLog("Executing 'Devmode.SetPrinterInfo'");
        if (!devmode_.SetPrinterInfo(owner)) {
            TStr text = Line();
            text.Stream() << "Error setting up the parameters for printer '" << (name ? name : "")
                          << "': " << LastErrorText();
            PrintError(owner, text);
        }
    } else {
        PrintLog("Getting default printer");
        // On success this has already left native-PDF mode and laid out for the default printer's
        // paper; the steps below then run again for the printer now held.
        SelectPrinterDialog(owner, true);
    }
    PrintLog("Executing 'ResetNativePDFPrinter'");
    // Must come before GetPrinterDC, which in native-PDF mode would open the display and give its
    // size as the page.
    ResetNativePDFPrinter();
    PrintLog("Executing 'GetPrinterDC'");
    if (HDC dc = GetPrinterDC()) {
        PrintLog("Executing 'CalcPagesFromPrinter'");
        // A count of 0 makes SetPaperSize call Relayout even when neither size nor DEVMODE
        // changed.
        CalcPagesFromPrinter(dc, 0);
        PrintLog("Executing 'DeleteDC (PrinterDC)'");
        DeleteDC(dc);
    } else {
        TStr text = Line();
        text.Stream() << "Error opening printer '" << (name ? name : "") << "': " << LastErrorText();
        PrintError(owner, text);
    }
    PrintLog("Exiting 'TKIVPrinterInfo::SelectPrinter'");
}

// The present name stays unless DEVNAMES holds a non-empty device. The device is copied out before
// the DEVNAMES block is freed, and without a DEVMODE the held block and its name stay as they are.
void TKIVPrinterInfo::TakeDialogDevmode(HGLOBAL devmode, HGLOBAL devNames) {
    TStr name = devmode_.PrinterName();
    if (devNames) {
        const std::string device = DevNamesDevice(devNames);
        if (!device.empty())
            name.Assign(device.c_str());
        GlobalFree(devNames);
    }
    if (devmode)
        devmode_.Adopt(devmode, name.c_str());
}

void TKIVPrinterInfo::SelectPrinterDialog(HWND owner, bool returnDefault) {
    PrintLog("Entered 'TKIVPrinterInfo::SelectPrinterDialog'");
    PAGESETUPDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    if (returnDefault) {
        // PSD_RETURNDEFAULT fails unless hDevMode and hDevNames are null, so the held block is not
        // passed. It fills in the default printer without showing a dialog.
        dialog.Flags = PSD_RETURNDEFAULT | PSD_INHUNDREDTHSOFMILLIMETERS;
    } else {
        // The dialog may resize or replace the movable block, so it must be unlocked; a pointer
        // taken from Devmode() earlier is no longer valid.
        devmode_.Unlock();
        dialog.hDevMode = devmode_.Handle();
        dialog.Flags = PSD_INHUNDREDTHSOFMILLIMETERS | PSD_DISABLEMARGINS;
    }
    PrintLog("Executing 'PageSetupDlg'");
    const BOOL chosen = PageSetupDlgA(&dialog);
    // A default printer that cannot be had (there is none) is the dialog answering 0: nothing changes.
    const DWORD error = CommDlgExtendedError();
    // Done after a Cancel as well, so a handle the dialog gave back is never lost. An unchanged
    // DEVMODE handle stays held.
    TakeDialogDevmode(dialog.hDevMode, dialog.hDevNames);
    if (chosen) {
        PrintLog("Executing 'ResetNativePDFPrinter'");
        ResetNativePDFPrinter();
        PrintLog("Executing 'GetPrinterDC'");
        HDC dc = GetPrinterDC();
        PrintLog("Done executing 'GetPrinterDC'");
        if (dc) {
            PrintLog("Executing 'CalcPagesFromPrinter'");
            CalcPagesFromPrinter(dc, 0);
            PrintLog("Executing 'DeleteDC (PrinterDC)'");
            DeleteDC(dc);
            PrintLog("Done executing 'DeleteDC (PrinterDC)'");
        } else {
            ReportOpenFailure(owner, devmode_.PrinterName().c_str());
        }
        PrintLog("Executing 'SetPaperSize'");
        // Set last so that the chosen paper replaces the size CalcPagesFromPrinter took from the
        // device. The flag for hundredths of a millimetre makes A4 arrive as 21000 by 29700.
        SetPaperSize(dialog.ptPaperSize.x, dialog.ptPaperSize.y, 0);
        PrintLog("Done executing 'SetPaperSize'");
    } else if (!returnDefault && error == CDERR_DIALOGFAILURE) {
        PrintError(owner,
                   "Error executing 'PageSetupDlg': no dialog can be shown without the preview window");
    }
    PrintLog("Exiting 'TKIVPrinterInfo::SelectPrinterDialog'");
}

HDC TKIVPrinterInfo::PrintDialog(HWND owner, int& pageCount, int currentPage, TKIVPageRanges& ranges) {
    ranges.clear();
    PRINTPAGERANGE buffer[MaxDialogRanges] = {};
    PRINTDLGEXA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    devmode_.Unlock();
    dialog.hDevMode = devmode_.Handle();
    dialog.Flags = PD_USEDEVMODECOPIESANDCOLLATE | PD_RETURNDC | PD_NOSELECTION;
    dialog.nMaxPageRanges = MaxDialogRanges;
    dialog.lpPageRanges = buffer;
    dialog.nMinPage = 1;
    dialog.nMaxPage = DWORD(pageCount > 0 ? pageCount : 0);
    dialog.nCopies = 1;
    dialog.nStartPage = START_PAGE_GENERAL;
    const HRESULT result = PrintDlgExA(&dialog);
    const DWORD error = CommDlgExtendedError();
    TakeDialogDevmode(dialog.hDevMode, dialog.hDevNames);
    // A Cancel also gives S_OK and is told apart by dwResultAction, so it does not land here as an
    // error.
    if (result != S_OK) {
        PrintError(owner,
                   error == CDERR_DIALOGFAILURE
                       ? "Error starting print job: no printer was named and no print dialog can be shown "
                         "without the preview window"
                       : "Error starting print job: the printer chosen cannot be used");
        pageCount = -1;
        return nullptr;
    }
    const bool chosen = dialog.dwResultAction == PD_RESULT_PRINT || dialog.dwResultAction == PD_RESULT_APPLY;
    // The layout runs before the ranges are built, so that "all pages" below uses the count for
    // the printer just chosen.
    if (chosen && dialog.hDC)
        pageCount = CalcPagesFromPrinter(dialog.hDC, pageCount);
    if (dialog.Flags & PD_CURRENTPAGE) {
        ranges.push_back({currentPage, currentPage + 1});
    } else if (dialog.Flags & (PD_PAGENUMS | PD_SELECTION)) {
        // The dialog counts from 1 with an inclusive end, so typed pages 2 to 4 become {1, 4},
        // which covers indexes 1, 2 and 3.
        for (DWORD i = 0; i < dialog.nPageRanges && i < MaxDialogRanges; ++i)
            ranges.push_back({int(buffer[i].nFromPage) - 1, int(buffer[i].nToPage)});
    }
    if (ranges.empty())
        ranges.push_back({0, pageCount});
    if (dialog.dwResultAction == PD_RESULT_APPLY)
        pageCount = -1; // the settings are kept, nothing is printed
    return dialog.hDC;
}

// Unlike SelectPrinter, this never falls back to another printer: a failed step answers null. The
// context can still come back with a page count of -1 when the layout failed, and StartPrintJob
// then deletes it.
HDC TKIVPrinterInfo::PrinterDCByName(HWND owner, int& pageCount, TKIVPageRanges& ranges, const char* name,
                                     const TKIVPrinterSetup& setup) {
    if (!devmode_.GetPrinterInfo(owner, name))
        return nullptr;
    setup.TransferToDevmode(devmode_.Devmode());
    if (!devmode_.SetPrinterInfo(owner))
        return nullptr;
    ResetNativePDFPrinter();
    HDC dc = GetPrinterDC();
    if (!dc) {
        ReportOpenFailure(owner, name);
        return nullptr;
    }
    pageCount = CalcPagesFromPrinter(dc, pageCount);
    ranges.assign(1, TKIVPageRange{0, pageCount});
    return dc;
}

HDC TKIVPrinterInfo::StartPrintJob(HWND owner, int& pageCount, int currentPage, TKIVPageRanges& ranges,
                                   ABORTPROC abortProc, const char* printerName, const char* title,
                                   const TKIVPrinterSetup& setup) {
    HDC dc = printerName ? PrinterDCByName(owner, pageCount, ranges, printerName, setup)
                         : PrintDialog(owner, pageCount, currentPage, ranges);
    // Covers a failed dialog, Apply and a failed layout; in the last two a context may already be
    // open and has to be deleted here.
    if (pageCount == -1) {
        if (dc)
            DeleteDC(dc);
        return nullptr;
    }
    if (!dc)
        return nullptr;
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = title;
    // GDI expects the abort procedure to be set before StartDoc.
    if (abortProc)
        SetAbortProc(dc, abortProc);
    if (StartDocA(dc, &info) > 0)
        return dc;
    TStr text = Line();
    // The error text is taken before DeleteDC, which could change the last error.
    text.Stream() << "Error starting print job: " << LastErrorText();
    PrintError(owner, text);
    DeleteDC(dc);
    return nullptr;
}

// The context is deleted on every path, so the caller must not use it afterwards. A cancelled job
// answers false without reporting an error.
bool TKIVPrinterInfo::EndPrintJob(HDC dc, bool cancelled) {
    bool printed = false;
    if (cancelled) {
        AbortDoc(dc);
    } else if (EndDoc(dc) > 0) {
        printed = true;
    } else {
        TStr text = Line();
        text.Stream() << "Error ending print job: " << LastErrorText();
        PrintError(nullptr, text);
    }
    DeleteDC(dc);
    return printed;
}
