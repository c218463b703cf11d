#include "app/TOVXDialogs.h"

#include "app/RunCatching.h"
#include "app/TOVXCommandLine.h"
#include "app/TOVXView.h"
#include "app/pdf/TPDFDialog.h"
#include "app/ui/AskFileName.h"
#include "core/TExecutionLog.h"
#include "core/TStrStream.h"

TOVXDialogs::TOVXDialogs(TOVXView& view) : debug_(view) {
    recent_.Load();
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
    debug_.ShowMenu(owner, x, y);
}

void TOVXDialogs::PrintPdfDialog(TOVXView& view) {
    TStr failure;
    const bool ran = RunCatching(
        " while writing the PDF file",
        [&] {
            TPDFDialog dialog(CommandLine.PdfSetup, !view.Document().Files().empty());
            dialog.SetOutput(view.PdfOutputName().c_str());
            const INT_PTR chosen = dialog.Execute(view.Window());
            if (chosen != IDOK && chosen != TPDFDialog::Accept)
                return;
            view.ApplyPdfSetup(dialog.Setup());
            view.SetPdfOutputName(dialog.Output().c_str());
            if (chosen != IDOK)
                return;
            TStr text("");
            TStrStream messages(&text);
            const bool written =
                view.PrintPDF(true, dialog.Output().c_str(), CommandLine.PdfSetup, &messages, nullptr);
            const char* name = view.PdfOutputName().c_str();
            messages << "\n";
            if (written)
                messages << "OK, CREATED PDF FILE '" << name << "'";
            else
                messages << "ERROR, PDF FILE '" << name << "' NOT CREATED!";
            messages << "\n";
            messages.flush();
            text.ReplaceAll("\n", "\r\n");
            TPDFMessages(text).Execute(view.Window());
        },
        failure);
    if (!ran && ExecutionLog)
        ExecutionLog->Error(nullptr, failure);
}
