#include "app/TOVXDialogs.h"

#include "app/RunCatching.h"
#include "app/TOVXCommandLine.h"
#include "app/TOVXView.h"
#include "app/pdf/TPDFDialog.h"
#include "app/ui/AskFileName.h"
#include "core/TExecutionLog.h"
#include "core/TStrStream.h"

TOVXDialogs::TOVXDialogs(TOVXView& view) : view_(view), debug_(std::make_unique<TOVXDebugData>(view)) {
    recent_.Load();
}

void TOVXDialogs::RenewDebugData() {
    debug_.reset(); // its trace files are closed before the new one is made
    debug_ = std::make_unique<TOVXDebugData>(view_);
}

TOVXDialogs::~TOVXDialogs() {
    recent_.Save();
}

int TOVXDialogs::OpenMenu(HWND owner, int x, int y, TStr* name) {
    return recent_.Menu(owner, x, y, name);
}

bool TOVXDialogs::OpenDialog(HWND owner, TStr* name) {
    return AskFileName(owner, TFileDialog::Open, "QDF Files\0*.qdf\0All Files\0*.*\0", nullptr, name);
}

void TOVXDialogs::AddRecentFile(const char* name) {
    recent_.Add(name);
}

void TOVXDialogs::DebugMenu(HWND owner, int x, int y) {
    debug_->ShowMenu(owner, x, y);
}

void TOVXDialogs::PrintPdfDialog(TOVXView& view) {
    TStr failure;
    const bool ran = RunCatching(
        " while writing the PDF file",
        [&] {
            HWND owner = view.Window();
            TPDFDialog dialog(CommandLine.PdfSetup, !view.Document().Files().empty());
            dialog.SetOutput(view.PdfOutputName().c_str());
            const INT_PTR chosen = dialog.Execute(owner);
            if (chosen != IDOK && chosen != TPDFDialog::Accept)
                return;
            const bool laidOut = view.ApplyPdfSetup(dialog.Setup());
            view.SetPdfOutputName(dialog.Output().c_str());
            if (chosen != IDOK)
                return;
            TStr text("");
            TStrStream messages(&text);
            // Pages laid out for another setup are never written for this one.
            TOVXPdfRun run = TOVXPdfRun::NotWritten;
            if (!laidOut)
                messages << "The document could not be laid out for this PDF setup\n";
            else if (view.PrintPDF(true, dialog.Output().c_str(), CommandLine.PdfSetup, &messages, nullptr))
                run = TOVXPdfRun::Written;
            else
                run = view.LastPdfRun();
            const char* name = view.PdfOutputName().c_str();
            messages << "\n";
            if (run == TOVXPdfRun::Written)
                messages << "OK, CREATED PDF FILE '" << name << "'";
            else if (run == TOVXPdfRun::Cancelled)
                messages << "CANCELLED, PDF FILE '" << name << "' NOT CREATED!";
            else
                messages << "ERROR, PDF FILE '" << name << "' NOT CREATED!";
            messages << "\n";
            messages.flush();
            if (owner && !IsWindow(owner)) {
                // The window was closed while the pages were written: the program is ending, and the
                // messages go to the error log instead of a dialog that would keep it open.
                LogLine(text);
                return;
            }
            text.ReplaceAll("\n", "\r\n");
            TPDFMessages(text).Execute(owner);
        },
        failure);
    if (!ran && ExecutionLog)
        ExecutionLog->Error(nullptr, failure);
}
