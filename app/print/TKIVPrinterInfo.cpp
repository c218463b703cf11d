#include "app/print/TKIVPrinterInfo.h"

#include "app/pdf/TPDFOrvexCanvas.h"
#include "app/pdf/TPDFPrinter.h"
#include "core/TExBase.h"
#include "core/TExecutionLog.h"

TKIVPrinterInfo::TKIVPrinterInfo() = default;

TKIVPrinterInfo::~TKIVPrinterInfo() {
    target_.reset();
    measuring_.reset(); // its document is freed unsaved
}

int TKIVPrinterInfo::SetPaperSize(int32_t width, int32_t height, int pageCount) {
    bool changed = false;
    width = width / 100 * 100;
    height = height / 100 * 100;
    if (width != pageWidth_ || height != pageHeight_) {
        pageWidth_ = width;
        pageHeight_ = height;
        changed = true;
    }
    if (!target_)
        return pageCount;
    if (!target_->Dispose())
        return -1;
    if (changed || pageCount == 0)
        return target_->Relayout();
    return pageCount;
}

void TKIVPrinterInfo::UseNativePDF(const TPDFPrinterSetup& setup) {
    nativePdf_ = true;
    if (measuring_)
        return;
    auto printer = std::make_unique<TPDFPrinter>();
    printer->Create("", setup);
    printer->AddPage();
    measuring_ = std::move(printer);
}

void TKIVPrinterInfo::ResetNativePDFPrinter() {
    nativePdf_ = false;
    if (!measuring_)
        return;
    std::unique_ptr<TPDFPrinter> printer = std::move(measuring_);
    printer->Finish(nullptr, true);
}

TCanvasActive* TKIVPrinterInfo::CreateCanvas(TKeyTable* keys, TAttachmentList* attachments, bool himetric) {
    if (nativePdf_ && measuring_) {
        std::ostream* messages = ExecutionLog ? ExecutionLog->GetStream() : nullptr;
        auto canvas = std::make_unique<TPDFOrvexCanvas>(keys, attachments, messages);
        canvas->SetPage(*measuring_);
        return canvas.release();
    }
    throw TExBase("no printer is selected");
}

void TKIVPrinterInfo::SetNotificationTarget(TKIVPrinterInfoCallback* target) {
    target_.reset(target);
}

void TKIVPrinterInfo::SelectPrinter(HWND owner, const char* name, const TKIVPrinterSetup& setup,
                                    LARGE_INTEGER* stamps) {
    if (stamps)
        for (int i = 0; i < 3; ++i)
            QueryPerformanceCounter(&stamps[i]);
    ResetNativePDFPrinter();
}

void TKIVPrinterInfo::SelectPrinterDialog(HWND owner, bool returnDefault) {
    ResetNativePDFPrinter();
}
