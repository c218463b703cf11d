/*
 * Converts between the stored page setup and the texts and choices of the PDF dialog, without
 * touching a window. One paper table supplies the list, the lookups and the standard sizes.
 * PdfDialogStart gives the first field values, PdfDialogUpdate must follow to fill in a standard
 * paper's size, and PdfDialogRead takes the fields back into the setup.
 */
#include "app/pdf/TPDFDialogRules.h"

#include <iterator>

#include "app/ui/Hundredths.h"
#include "core/FileNames.h"

namespace {

const TPDFPaper Papers[] = {
    {0, "LETTER", 21590, 27940},      {1, "LEGAL", 21590, 35560},     {2, "A3", 29700, 42000},
    {3, "A4", 21000, 29700},          {4, "A5", 14800, 21000},        {5, "B4", 25000, 35400},
    {6, "B5", 18200, 25700},          {7, "EXECUTIVE", 18415, 26670}, {8, "US4x6", 10160, 15240},
    {9, "US4x8", 10160, 20320},       {10, "US5x7", 12700, 17780},    {11, "COMM10", 24130, 10795},
    {PdfCustomPaper, "CUSTOM", 0, 0},
};

// False for CUSTOM, for -1 and for unlisted values alike, so these all take the custom-size path.
// True guarantees that FindPdfDialogPaper finds a row, which PdfDialogUpdate relies on when it
// uses the pointer unchecked.
bool IsStandard(int32_t paper) {
    const TPDFPaper* row = FindPdfDialogPaper(paper);
    return row && row->pageSize != PdfCustomPaper;
}

// A number field in hundredths; -1 with its line in errors when it is not a number.
int32_t ReadNumber(const TStr& text, const char* what, TStr& errors) {
    const int32_t value = ParseHundredths(text.c_str(), -1);
    if (value < 0)
        errors.Stream() << "Invalid " << what << " format\n";
    return value;
}

} // namespace

std::span<const TPDFPaper> PdfDialogPapers() {
    return Papers;
}

const TPDFPaper* FindPdfDialogPaper(int32_t pageSize) {
    for (const TPDFPaper& row : Papers)
        if (row.pageSize == pageSize)
            return &row;
    return nullptr;
}

TPDFDialogFields PdfDialogStart(const TPDFPrinterSetup& setup, const char* outputName) {
    TPDFDialogFields fields;
    // One dimension is enough: width 10000 with height -1 selects CUSTOM and leaves the height
    // blank. Testing the sign before each cast keeps -1 from turning into a huge unsigned number.
    if (setup.PageWidth > 0 || setup.PageHeight > 0) {
        fields.paper = PdfCustomPaper;
        fields.width = setup.PageWidth > 0 ? FormatHundredths(uint32_t(setup.PageWidth)) : TStr("");
        fields.height = setup.PageHeight > 0 ? FormatHundredths(uint32_t(setup.PageHeight)) : TStr("");
    } else {
        fields.paper = FindPdfDialogPaper(setup.PageSize) ? setup.PageSize : -1;
        fields.width = fields.height = "";
    }
    fields.portrait = setup.PageOrientation == 0;
    fields.oleDpi = setup.HIDPIforOle >= 0 ? FormatHundredths(uint32_t(setup.HIDPIforOle)) : TStr("");
    fields.output = outputName ? outputName : "";
    return fields;
}

TPDFDialogEnabling PdfDialogUpdate(TPDFDialogFields& fields, bool printAllowed) {
    TPDFDialogEnabling enabling;
    if (IsStandard(fields.paper)) {
        const TPDFPaper* row = FindPdfDialogPaper(fields.paper);
        // A4 is 21000 by 29700, so landscape gives width 29700 and height 21000.
        const int32_t width = fields.portrait ? row->width : row->height;
        const int32_t height = fields.portrait ? row->height : row->width;
        fields.width = FormatHundredths(uint32_t(width));
        fields.height = FormatHundredths(uint32_t(height));
        enabling.orientation = true;
    } else {
        enabling.customSize = true;
    }
    enabling.printPdf = printAllowed && fields.output.Length() > 0;
    return enabling;
}

// Reading goes on after a bad number, so one answer can carry up to three lines. The setup and
// name are written either way; callers must check for an empty answer before using them.
TStr PdfDialogRead(const TPDFDialogFields& fields, TPDFPrinterSetup& setup, TStr& name) {
    TStr errors("");
    if (IsStandard(fields.paper)) {
        // Clearing the custom size matters: a positive value left here would make PdfDialogStart
        // open with CUSTOM instead of this paper.
        setup.PageWidth = -1;
        setup.PageHeight = -1;
        setup.PageSize = fields.paper;
    } else {
        setup.PageWidth = ReadNumber(fields.width, "width", errors);
        setup.PageHeight = ReadNumber(fields.height, "height", errors);
    }
    setup.HIDPIforOle = ReadNumber(fields.oleDpi, "OLE DPI", errors);
    setup.PageOrientation = fields.portrait ? 0 : 1;
    name = fields.output.c_str();
    return errors;
}

TStr PdfOutputWithExtension(const TStr& name) {
    TStr extension;
    FileExtension(extension, name.c_str());
    TStr out(name.c_str());
    if (extension.IsNull())
        out += ".pdf";
    return out;
}
