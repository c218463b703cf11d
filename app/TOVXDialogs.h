// TOVXDialogs: the menus and dialogs of the preview window (TOVXViewDialogs): the open menu with the
// recent files, the open dialog, the debug menu, and the PDF dialog road.
//
// Contract:
// - Made by the interactive program for its one view and installed in it (TOVXView::SetDialogs). It
//   owns the recent files, read from the settings file when it is made and written back when it goes,
//   and the view's debug data (whose going closes the trace files).
// - OpenDialog is the open dialog of reports ("QDF Files" *.qdf, "All Files"), existing files only.
// - PrintPdfDialog: the PDF dialog on a copy of the current PDF setup (CommandLine.PdfSetup) with the
//   view's PDF name, "Print PDF" allowed when the document has files. "Print PDF" makes the setup
//   current (TOVXView::ApplyPdfSetup), takes the name, writes the PDF (TOVXView::PrintPDF) and shows the
//   run's messages followed by "OK, CREATED PDF FILE '<name>'" only when the file was written, else
//   "CANCELLED, PDF FILE '<name>' NOT CREATED!" (Cancel pressed while writing) or "ERROR, PDF FILE
//   '<name>' NOT CREATED!" (no pages, a layout for the setup that failed, a failure while writing), in
//   the messages dialog; once the window is gone (closed during the run) they go to the error log
//   instead. "Accept" makes the setup and the name current and writes nothing;
//   Cancel changes nothing. A failure on the way is reported through TExecutionLog::Error.
// - One thread, the window thread.
#pragma once

#include <memory>

#include "app/TOVXDebugData.h"
#include "app/TOVXRecentFiles.h"
#include "app/TOVXViewDialogs.h"

class TOVXDialogs : public TOVXViewDialogs {
public:
    explicit TOVXDialogs(TOVXView& view);
    ~TOVXDialogs() override;

    int OpenMenu(HWND owner, int x, int y, TStr* name) override;
    bool OpenDialog(HWND owner, TStr* name) override;
    void AddRecentFile(const char* name) override;
    void DebugMenu(HWND owner, int x, int y) override;
    void PrintPdfDialog(TOVXView& view) override;
    void RenewDebugData() override;

    TOVXRecentFiles& RecentFiles() { return recent_; }
    TOVXDebugData& DebugData() { return *debug_; }

private:
    TOVXView& view_;
    TOVXRecentFiles recent_;
    std::unique_ptr<TOVXDebugData> debug_;
};
