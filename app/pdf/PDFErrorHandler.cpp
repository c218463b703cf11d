/*
 * Carries a libharu failure out of the library's callback to the calling code through the single
 * record Pending. The handler fills it during a call, and the check after that call turns it into
 * text and throws. All documents share the record, so it has to be checked or cleared before the
 * next call, or the error would be blamed on the wrong one.
 */
#include "app/pdf/PDFErrorHandler.h"

#include "app/pdf/TPDFException.h"
#include "core/TStrStream.h"

namespace {

struct TPendingError {
    bool set = false;
    HPDF_STATUS errorNo = 0;
    HPDF_STATUS detailNo = 0;
};

TPendingError Pending;

} // namespace

void HPDF_STDCALL PDFErrorHandler(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* /*userData*/) {
    // libharu may report the same failure again while it unwinds its own call; the first one says why.
    if (Pending.set)
        return;
    Pending.set = true;
    Pending.errorNo = errorNo;
    Pending.detailNo = detailNo;
}

const char* PDFErrorName(HPDF_STATUS errorNo) {
    switch (errorNo) {
#define PDF_ERROR(code, name)                                                                                \
    case code:                                                                                               \
        return name;
#include "app/pdf/PDFErrorNames.def"
#undef PDF_ERROR
    default:
        return nullptr;
    }
}

TStr PDFErrorText(HPDF_STATUS errorNo, HPDF_STATUS detailNo) {
    TStr text;
    TStrStream out = text.Stream();
    out << "PDF ERROR - ";
    if (const char* name = PDFErrorName(errorNo))
        out << name;
    else
        out << "UNKNOWN ERROR (" << static_cast<unsigned long>(errorNo) << ")";
    out << " detail_no=" << static_cast<unsigned long>(detailNo);
    // Flushed so that text is complete before it is returned.
    out.flush();
    return text;
}

void ClearPendingPDFError() {
    Pending = TPendingError{};
}

void ThrowPendingPDFError(HPDF_Error error) {
    if (!Pending.set)
        return;
    // Copied and cleared before the throw, so that the next check does not raise the same error
    // again.
    const TPendingError raised = Pending;
    ClearPendingPDFError();
    if (error)
        HPDF_Error_Reset(error);
    throw TPDFException(PDFErrorText(raised.errorNo, raised.detailNo));
}

void ThrowPDFErrorOnFailure(HPDF_Error error, HPDF_STATUS status) {
    ThrowPendingPDFError(error);
    if (status != HPDF_OK) {
        if (error)
            HPDF_Error_Reset(error);
        throw TPDFException(PDFErrorText(status, 0));
    }
}
