// PDFErrorHandler: the error handler of every PDF document, and the PDF error texts.
//
// Contract:
// - libharu calls the handler from inside its own functions, so the handler never throws: it records the
//   first error number and detail since the last check and returns. The trace layer (app/pdf/PDFTrace.h)
//   checks after every call with ThrowPendingPDFError, which clears the record and libharu's error state
//   of the document and throws TPDFException with the text of PDFErrorText. Nothing else reads the
//   record, so it never outlives the call that raised it.
// - PDFErrorText: "PDF ERROR - " + the name of libharu's error constant + " detail_no=" + the detail in
//   decimal; a code without a name gives "UNKNOWN ERROR (" + the code in decimal + ")" as the name.
// - One thread; no locks.
#pragma once

#include <hpdf.h>

#include "core/TStr.h"

void HPDF_STDCALL PDFErrorHandler(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData);

// The name of libharu's error constant, or null for a code it does not define.
const char* PDFErrorName(HPDF_STATUS errorNo);
TStr PDFErrorText(HPDF_STATUS errorNo, HPDF_STATUS detailNo);

// When the handler has recorded an error: clears the record, resets the error state that `error` points
// to (a document's, shared by its pages, fonts and images; null is allowed) and throws TPDFException.
void ThrowPendingPDFError(HPDF_Error error);
// The same for a call that reports failure by its status alone (libharu does not call the handler for a
// null or foreign page): a recorded error wins, else a status other than HPDF_OK is thrown with detail 0.
void ThrowPDFErrorOnFailure(HPDF_Error error, HPDF_STATUS status);
// Drops a recorded error without throwing (used where a failure is already being handled).
void ClearPendingPDFError();
