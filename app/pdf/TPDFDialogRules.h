// The rules of the PDF dialog (TPDFDialog) over the values its controls show, apart from the controls:
// the paper list, what the dialog shows at its start, the update step, and reading the values back.
//
// Contract:
// - TPDFDialogFields holds what the controls show: the paper selected (its item data, the libharu page
//   size; PdfCustomPaper for "CUSTOM", -1 for none), the custom width and height in millimetres, the
//   orientation, the OLE resolution in dots per inch and the output name, as texts where the user
//   types them.
// - PdfDialogStart: CUSTOM when the setup has a custom width or height (above 0, TPDFPrinterSetup),
//   each set one shown in its edit; otherwise the setup's paper. Lengths and the resolution are shown
//   with FormatHundredths (the setup holds hundredths: of a millimetre, of a dot per inch).
// - PdfDialogUpdate: with no paper or CUSTOM the custom edits are enabled and the orientation is not;
//   with a standard paper its size fills the edits (width and height swapped in landscape), the edits
//   are disabled and the orientation enabled. "Print PDF" is enabled when printing is allowed and the
//   output name is not empty.
// - PdfDialogRead reads the fields into the setup and the name: a custom size (or none) from the edits,
//   the PageSize kept; a standard paper as PageSize with no custom size; the resolution; the orientation
//   (0 portrait, 1 landscape). Numbers are read with ParseHundredths; one that is not a number is stored
//   as -1 and gives its line: "Invalid width format", "Invalid height format", "Invalid OLE DPI format",
//   each ended by "\n". The answer is those lines, empty when every value was read.
// - PdfOutputWithExtension: the name with ".pdf" appended when its last part has no extension.
#pragma once

#include <cstdint>
#include <span>

#include "app/pdf/TPDFPrinterSetup.h"
#include "core/TStr.h"

struct TPDFPaper {
    int32_t pageSize;      // the item data: libharu's page size
    const char* name;      // the combo box's text
    int32_t width, height; // portrait, hundredths of a millimetre; 0 for CUSTOM
};

constexpr int32_t PdfCustomPaper = 12;

// The combo box's list, in order, CUSTOM last.
std::span<const TPDFPaper> PdfDialogPapers();
// The row of a page size; null for -1 and anything not listed.
const TPDFPaper* FindPdfDialogPaper(int32_t pageSize);

struct TPDFDialogFields {
    int32_t paper = -1;
    TStr width, height; // millimetres
    bool portrait = true;
    TStr oleDpi; // dots per inch
    TStr output;
};

struct TPDFDialogEnabling {
    bool customSize = false;  // edits 1005 and 1006
    bool orientation = false; // radio buttons 1007 and 1008
    bool printPdf = false;    // button IDOK
};

TPDFDialogFields PdfDialogStart(const TPDFPrinterSetup& setup, const char* outputName);
TPDFDialogEnabling PdfDialogUpdate(TPDFDialogFields& fields, bool printAllowed);
TStr PdfDialogRead(const TPDFDialogFields& fields, TPDFPrinterSetup& setup, TStr& name);
TStr PdfOutputWithExtension(const TStr& name);
