#include "app/pdf/TPDFPrinter.h"

#include <hpdf_doc.h>
#include <hpdf_streams.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/pdf/PDFErrorHandler.h"
#include "app/pdf/PDFTrace.h"
#include "app/pdf/TPDFException.h"
#include "canvas/text/TR2DTTextWin32.h"
#include "core/ReportPath.h"
#include "core/TAtomicFile.h"
#include "core/TStrStream.h"
#include "core/TraceState.h"
#include "platform/WinUser.h"

namespace {

// The document goes to the file in pieces of this size.
constexpr HPDF_UINT32 SaveChunk = 1 << 20;

[[noreturn]] void ThrowWriteError(const std::string& target, int error) {
    TStr message;
    message.Stream() << "PDF ERROR - Cannot write PDF file '" << target << "': " << std::strerror(error);
    throw TPDFException(message);
}

// The stream libharu saves into when nothing is traced: the bytes are gathered into pieces of SaveChunk
// and written to the file as they come, so the document is never held twice in memory. The first write
// that fails ends the save: libharu is told with an I/O error, the file's errno is kept.
class TFileSink {
public:
    explicit TFileSink(TAtomicFile& file) : file_(file) { piece_.reserve(SaveChunk); }

    static HPDF_STATUS HPDF_STDCALL Write(HPDF_Stream stream, const HPDF_BYTE* bytes, HPDF_UINT size) {
        TFileSink& sink = *static_cast<TFileSink*>(stream->attr);
        while (size > 0 && sink.error_ == 0) {
            const HPDF_UINT room = static_cast<HPDF_UINT>(SaveChunk - sink.piece_.size());
            const HPDF_UINT n = std::min(room, size);
            sink.piece_.insert(sink.piece_.end(), bytes, bytes + n);
            bytes += n;
            size -= n;
            if (sink.piece_.size() == SaveChunk)
                sink.Flush();
        }
        return sink.error_ == 0 ? HPDF_OK : HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, sink.error_);
    }
    int Flush() {
        if (error_ == 0 && !piece_.empty())
            error_ = file_.Write(piece_.data(), piece_.size());
        piece_.clear();
        return error_;
    }
    int Error() const { return error_; }

private:
    TAtomicFile& file_;
    std::vector<HPDF_BYTE> piece_;
    int error_ = 0;
};

} // namespace

// The RTF texts are built from the screen context, which works because screenDC_ is declared, and
// so initialised, before rtfTexts_.
TPDFPrinter::TPDFPrinter() : screenDC_(GetDC(nullptr)), rtfTexts_(Win32RtfFactory(screenDC_)) {}

TPDFPrinter::~TPDFPrinter() {
    ClosePage();
    if (document_)
        TraceHPDF_Free(document_);
    // The GDI fonts and the RTF texts' fonts were made on the screen context: they go before it.
    gdiFonts_.Clear();
    rtfTexts_.Clear();
    if (screenDC_)
        ReleaseDC(nullptr, screenDC_);
}

void TPDFPrinter::Create(const char* fileName, const TPDFPrinterSetup& setup) {
    const TStr refused = setup.CheckCustomSize();
    if (refused.Length() > 0)
        throw TPDFException(refused);
    if (document_) {
        ClosePage();
        TraceHPDF_Free(document_);
        document_ = nullptr;
        page_ = nullptr;
    }
    fonts_.SetDocument(nullptr);
    images_.SetDocument(nullptr, screenDC_);
    setup_ = setup;
    fileName_ = fileName ? fileName : "";
    document_ = TraceHPDF_New(PDFErrorHandler, nullptr);
    if (!document_)
        throw TPDFException("PDF ERROR - Cannot create PdfDoc object");
    fonts_.SetDocument(document_);
    images_.SetDocument(document_, screenDC_);
}

HPDF_Page TPDFPrinter::AddPage() {
    ClosePage();
    page_ = TraceHPDF_AddPage(document_);
    // Every page starts with Helvetica 10 selected; this one lookup is not traced.
    HPDF_Font helvetica = HPDF_GetFont(document_, "Helvetica", nullptr);
    ThrowPendingPDFError(&document_->error);
    TraceHPDF_Page_SetFontAndSize(page_, helvetica, 10);
    TraceHPDF_Page_SetSize(page_, static_cast<HPDF_PageSizes>(setup_.EffectivePageSize()),
                           setup_.PageOrientation == 1 ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT);
    // The custom sides are given for the portrait sheet: in landscape the height is the page's width.
    if (setup_.PageHeight > 0) {
        const HPDF_REAL v = static_cast<HPDF_REAL>(setup_.PageHeight * PDFPointsPerHimetric);
        if (setup_.PageOrientation == 1)
            TraceHPDF_Page_SetWidth(page_, v);
        else
            TraceHPDF_Page_SetHeight(page_, v);
    }
    if (setup_.PageWidth > 0) {
        const HPDF_REAL v = static_cast<HPDF_REAL>(setup_.PageWidth * PDFPointsPerHimetric);
        if (setup_.PageOrientation == 1)
            TraceHPDF_Page_SetHeight(page_, v);
        else
            TraceHPDF_Page_SetWidth(page_, v);
    }
    return page_;
}

void TPDFPrinter::Finish(std::ostream* messages, bool cancelled) {
    if (!document_)
        return;
    ClosePage();
    try {
        if (!cancelled) {
            SaveThroughTemporary();
            if (messages)
                *messages << "Generated PDF file '" << fileName_.c_str() << "'" << std::endl;
        }
    } catch (...) {
        TraceHPDF_Free(document_);
        document_ = nullptr;
        page_ = nullptr;
        throw;
    }
    TraceHPDF_Free(document_);
    document_ = nullptr;
    page_ = nullptr;
}

// A layout stopped by an exception leaves the page with graphics states saved, maybe inside a text object:
// libharu frees only the top state with a page (and closes it only when it saves), so the page is closed
// here, in the order a content stream wants. Direct calls, as nothing here is traced; what fails is
// dropped, the page being done either way.
void TPDFPrinter::ClosePage() {
    if (!document_ || !page_)
        return;
    if (HPDF_Page_GetGMode(page_) == HPDF_GMODE_TEXT_OBJECT)
        HPDF_Page_EndText(page_);
    while (HPDF_Page_GetGStateDepth(page_) > 1)
        if (HPDF_Page_GRestore(page_) != HPDF_OK)
            break;
    ClearPendingPDFError();
    HPDF_ResetError(document_);
}

void TPDFPrinter::SaveThroughTemporary() {
    // The output name is the user's: only its separators are read the report's way, so an existing file
    // whose name differs in case is never taken for it.
    const std::string target = OutputPath(fileName_.c_str());
    TAtomicFile file;
    if (const int err = file.Open(target))
        ThrowWriteError(target, err);
    // The file is written here, every write, the sync and the close checked, so that a full disk cannot
    // pass for a saved file.
    if (PdfLog)
        SaveThroughMemory(file, target);
    else
        SaveStraight(file, target);
    if (const int err = file.Commit())
        ThrowWriteError(target, err);
}

// libharu writes the document into its memory stream, which is then read out: every step is traced.
void TPDFPrinter::SaveThroughMemory(TAtomicFile& file, const std::string& target) {
    TraceHPDF_SaveToStream(document_);
    HPDF_UINT32 left = TraceHPDF_GetStreamSize(document_);
    TraceHPDF_ResetStream(document_);
    std::vector<HPDF_BYTE> chunk(std::min(left, SaveChunk));
    while (left > 0) {
        HPDF_UINT32 size = std::min(left, SaveChunk);
        TraceHPDF_ReadFromStream(document_, chunk.data(), &size);
        if (size == 0)
            throw TPDFException("PDF ERROR - The document stream ended early");
        if (const int err = file.Write(chunk.data(), size))
            ThrowWriteError(target, err);
        left -= size;
    }
}

// libharu saves into a stream of ours that writes the file (TFileSink): the same bytes, without the
// document's copy in memory. Untraced, as PdfLog is closed; the document's own stream is put back before
// anything can throw.
void TPDFPrinter::SaveStraight(TAtomicFile& file, const std::string& target) {
    TFileSink sink(file);
    HPDF_Stream stream = HPDF_CallbackWriter_New(document_->mmgr, &TFileSink::Write, &sink);
    if (!stream)
        ThrowPendingPDFError(&document_->error);
    HPDF_Stream held = document_->stream;
    document_->stream = stream;
    HPDF_STATUS status = HPDF_SaveToStream(document_);
    document_->stream = held;
    HPDF_Stream_Free(stream);
    if (status == HPDF_OK)
        sink.Flush();
    if (const int err = sink.Error()) {
        ClearPendingPDFError();
        HPDF_ResetError(document_);
        ThrowWriteError(target, err);
    }
    ThrowPDFErrorOnFailure(&document_->error, status);
}

void TPDFPrinter::Print(std::ostream& out) const {
    out << "pdf:" << static_cast<const void*>(document_) << " page:" << static_cast<const void*>(page_)
        << " PrinterSetup:" << &setup_ << " PDFFileName:" << fileName_.c_str();
}

std::ostream& operator<<(std::ostream& out, const TPDFPrinter& printer) {
    printer.Print(out);
    return out;
}
