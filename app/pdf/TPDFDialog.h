// TPDFDialog: the modal dialog 132 ("PDF Print") that edits a copy of the PDF page setup and the output
// file name; TPDFMessages: the modal dialog 133 that shows the messages of a PDF run.
//
// Contract:
// - TPDFDialog is made with the setup to edit and whether printing is allowed (the document has files);
//   the caller sets Output() before Execute. Execute(owner) runs the dialog and answers IDOK (1, "Print
//   PDF"), 1014 ("Accept"), IDCANCEL, or -1 when no dialog can be shown; after 1 and 1014, Setup() and
//   Output() hold the values accepted.
// - Its rules are those of app/pdf/TPDFDialogRules.h. The update step runs at the start and on every
//   command of the paper, orientation, resolution and output controls. "Accept" and "Print PDF" read
//   the controls; values that are not numbers keep the dialog open with their lines in a box captioned
//   "Error". "Print PDF" (also Enter, while it is enabled) adds ".pdf" to a name without an extension
//   (and shows it), and asks "Are you sure you want to overwrite '<name>'?" (caption "Warning", Yes and
//   No) when that file exists: any answer but Yes keeps the dialog open. "..." (1011) picks the name
//   with the save dialog (PDF files, extension "pdf").
// - TPDFMessages shows its text (CR LF line ends) in the read-only edit 1012 until "Close".
// - Both live on the stack of the command that shows them; one thread, the window thread.
#pragma once

#include "app/pdf/TPDFDialogRules.h"
#include "app/pdf/TPDFPrinterSetup.h"
#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVModalDialog.h"
#include "core/TStr.h"

class TPDFDialog : public TKIVModalDialog {
public:
    static constexpr int Accept = ctlPdfPrintAccept;

    TPDFDialog(const TPDFPrinterSetup& setup, bool printAllowed)
        : setup_(setup), printAllowed_(printAllowed) {}

    INT_PTR Execute(HWND owner);

    const TPDFPrinterSetup& Setup() const { return setup_; }
    const TStr& Output() const { return output_; }
    void SetOutput(const char* name) { output_ = name ? name : ""; }

    void OnInit() override;
    bool OnOK() override;
    INT_PTR OnCommand(int id) override;

private:
    TPDFDialogFields ReadControls() const;
    void Update();
    // Reads the controls into the setup and the name; false after showing the errors.
    bool ReadAndReport();
    void Browse();

    TPDFPrinterSetup setup_;
    TStr output_;
    bool printAllowed_;
    HWND paper_ = nullptr, width_ = nullptr, height_ = nullptr, portrait_ = nullptr, landscape_ = nullptr,
         oleDpi_ = nullptr, outputEdit_ = nullptr, printPdf_ = nullptr;
    bool updating_ = false;
};

class TPDFMessages : public TKIVModalDialog {
public:
    explicit TPDFMessages(const TStr& text) : text_(text) {}
    INT_PTR Execute(HWND owner);
    void OnInit() override;

private:
    TStr text_;
};
