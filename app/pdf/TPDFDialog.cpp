/*
 * Runs the PDF print dialog and the message box shown for a run, keeping window handling here and
 * leaving the decisions to the dialog rules. OnInit turns the setup into control contents; from
 * then on the controls hold the working values, and Update reads them back, applies the rules and
 * writes the result out again. Accepting goes through ReadAndReport, which moves the control
 * values into setup_ and output_. OnInit has to run before the other steps, because it fetches the
 * window handles they use.
 */
#include "app/pdf/TPDFDialog.h"

#include <sys/stat.h>

#include "app/ui/AskFileName.h"
#include "app/ui/GetWindowTextStr.h"
#include "app/ui/OrvexResources.h"

namespace {

bool FileExists(const char* name) {
    struct stat status;
    return stat(name, &status) == 0;
}

} // namespace

INT_PTR TPDFDialog::Execute(HWND owner) {
    return DoModal(resPdfPrint, owner);
}

void TPDFDialog::OnInit() {
    HWND dialog = Handle();
    paper_ = GetDlgItem(dialog, ctlPdfPrintPaper);
    width_ = GetDlgItem(dialog, ctlPdfPrintWidth);
    height_ = GetDlgItem(dialog, ctlPdfPrintHeight);
    portrait_ = GetDlgItem(dialog, ctlPdfPrintPortrait);
    landscape_ = GetDlgItem(dialog, ctlPdfPrintLandscape);
    oleDpi_ = GetDlgItem(dialog, ctlPdfPrintOleDpi);
    outputEdit_ = GetDlgItem(dialog, ctlPdfPrintOutput);
    printPdf_ = GetDlgItem(dialog, ctlPdfPrintPrintPdf);

    // The page size travels as item data, so reading the selection back doesn't depend on list
    // positions. A paper of -1 matches no row and leaves the box without a selection, which
    // ReadControls turns into -1 again.
    const TPDFDialogFields fields = PdfDialogStart(setup_, output_.c_str());
    for (const TPDFPaper& row : PdfDialogPapers()) {
        const LRESULT index = SendMessageA(paper_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.name));
        if (index != CB_ERR)
            SendMessageA(paper_, CB_SETITEMDATA, WPARAM(index), LPARAM(row.pageSize));
        if (row.pageSize == fields.paper)
            SendMessageA(paper_, CB_SETCURSEL, WPARAM(index), 0);
    }
    updating_ = true; // the texts set here report changes; one update follows
    SetWindowTextA(width_, fields.width.c_str());
    SetWindowTextA(height_, fields.height.c_str());
    SetWindowTextA(oleDpi_, fields.oleDpi.c_str());
    SetWindowTextA(outputEdit_, fields.output.c_str());
    CheckDlgButton(dialog, ctlPdfPrintPortrait, fields.portrait ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, ctlPdfPrintLandscape, fields.portrait ? BST_UNCHECKED : BST_CHECKED);
    updating_ = false;
    // For a standard paper the start fields leave width and height blank; this call fills them and
    // sets which controls are enabled.
    Update();
}

TPDFDialogFields TPDFDialog::ReadControls() const {
    TPDFDialogFields fields;
    const LRESULT selected = SendMessageA(paper_, CB_GETCURSEL, 0, 0);
    fields.paper =
        selected == CB_ERR ? -1 : int32_t(SendMessageA(paper_, CB_GETITEMDATA, WPARAM(selected), 0));
    fields.width = GetWindowTextStr(width_);
    fields.height = GetWindowTextStr(height_);
    fields.portrait = IsDlgButtonChecked(Handle(), ctlPdfPrintPortrait) == BST_CHECKED;
    fields.oleDpi = GetWindowTextStr(oleDpi_);
    fields.output = GetWindowTextStr(outputEdit_);
    return fields;
}

// Does nothing while updating_ is set, so texts written by OnInit can't trigger a pass over
// half-filled controls.
void TPDFDialog::Update() {
    if (updating_)
        return;
    updating_ = true;
    TPDFDialogFields fields = ReadControls();
    const TPDFDialogEnabling enabling = PdfDialogUpdate(fields, printAllowed_);
    // Orientation is enabled just when the rules filled in a standard size, so the flag also tells
    // that the size texts are new. With a custom size the user's own text stays untouched.
    if (enabling.orientation) {
        SetWindowTextA(width_, fields.width.c_str());
        SetWindowTextA(height_, fields.height.c_str());
    }
    EnableWindow(width_, enabling.customSize);
    EnableWindow(height_, enabling.customSize);
    EnableWindow(portrait_, enabling.orientation);
    EnableWindow(landscape_, enabling.orientation);
    EnableWindow(printPdf_, enabling.printPdf);
    updating_ = false;
}

// setup_ and output_ are overwritten even when this fails: an unreadable number stays in setup_ as
// -1 until a later read replaces it.
bool TPDFDialog::ReadAndReport() {
    const TStr errors = PdfDialogRead(ReadControls(), setup_, output_);
    if (errors.Length() == 0)
        return true;
    MessageBoxA(Handle(), errors.c_str(), "Error", MB_OK);
    return false;
}

bool TPDFDialog::OnOK() {
    // Enter presses the default button even while it is disabled: without a name or a document there is
    // nothing to print.
    if (!IsWindowEnabled(printPdf_) || !ReadAndReport())
        return false;
    // The extension comes before the existence check, so "report" asks about "report.pdf", the
    // name the caller will get.
    output_ = PdfOutputWithExtension(output_);
    SetWindowTextA(outputEdit_, output_.c_str());
    if (FileExists(output_.c_str())) {
        TStr question("Are you sure you want to overwrite '");
        question += output_.c_str();
        question += "'?";
        if (MessageBoxA(Handle(), question.c_str(), "Warning", MB_YESNO) != IDYES)
            return false;
    }
    return true;
}

// An answer of -1 keeps the dialog open. The width and height edits have no case, since typing
// there changes nothing that Update decides.
INT_PTR TPDFDialog::OnCommand(int id) {
    switch (id) {
    case Accept:
        return ReadAndReport() ? Accept : -1;
    case ctlPdfPrintBrowse:
        Browse();
        return -1;
    case ctlPdfPrintPaper:
    case ctlPdfPrintPortrait:
    case ctlPdfPrintLandscape:
    case ctlPdfPrintOleDpi:
    case ctlPdfPrintOutput:
        Update();
        return -1;
    default:
        return -1;
    }
}

void TPDFDialog::Browse() {
    TStr name;
    if (AskFileName(Handle(), TFileDialog::Save, "PDF Files\0*.pdf\0All Files\0*.*\0", "pdf", &name)) {
        SetWindowTextA(outputEdit_, name.c_str());
        Update();
    }
}

INT_PTR TPDFMessages::Execute(HWND owner) {
    return DoModal(resPdfMessages, owner);
}

void TPDFMessages::OnInit() {
    SetDlgItemTextA(Handle(), ctlPdfMessagesText, text_.c_str());
}
